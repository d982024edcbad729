#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

// For the start-up benchmark (benchmarks/startup.sh): with
// QUORVEL_EXIT_ON_FIRST_PAINT set, the process ends as soon as its first
// top-level window has been painted, so that its run time is its time to a
// visible window. Header-only, so that the benchmark's minimal program is
// measured the same way without linking anything of the app.
class FirstPaintProbe : public QObject
{
public:
    static void installIfAsked()
    {
        if (qEnvironmentVariableIsSet("QUORVEL_EXIT_ON_FIRST_PAINT"))
            QCoreApplication::instance()->installEventFilter(new FirstPaintProbe);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            // Any widget of a shown window: a window covered by opaque
            // children gets no paint event of its own.
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->window()->isVisible()) {
                m_seen = true;
                // After this paint pass has reached the screen; no teardown.
                QTimer::singleShot(0, [] {
                    copyMemoryMap();
                    std::fflush(nullptr);
                    ::_exit(0);
                });
            }
        }
        return false;
    }

private:
    // QUORVEL_MEMORY_MAP_AT_FIRST_PAINT names a file that gets the process's
    // memory map with resident sizes (/proc/self/smaps) as it stands when the
    // window is first painted: where the start-up memory goes, by mapping.
    static void copyMemoryMap()
    {
        const QByteArray out = qgetenv("QUORVEL_MEMORY_MAP_AT_FIRST_PAINT");
        if (out.isEmpty())
            return;
        std::FILE *in = std::fopen("/proc/self/smaps", "rb");
        std::FILE *copy = in ? std::fopen(out.constData(), "wb") : nullptr;
        char buffer[8192];
        for (size_t n; copy && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
            std::fwrite(buffer, 1, n, copy);
        if (copy)
            std::fclose(copy);
        if (in)
            std::fclose(in);
    }

    bool m_seen = false;
};
