#pragma once

// What tests of a real window do as a person does it, through the window
// rather than to a widget: keys to the window that has the keyboard, a
// finger over the gesture grid's points; and what they ask of what it shows:
// the web page's answers to a script, a widget painted again.
//
// Header-only: it reaches into the ui library, which the
// quorvel_testsupport library does not link.

#include "platform/AlertController.h"
#include "platform/Button.h"
#include "platform/EngineWebView.h"
#include "platform/Window.h"
#include "support/ScreenTest.h"
#include "ui/AliPayItem.h"
#include "ui/AliPayViews.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace WindowInput {

// The page's answer to a question put by script: the script writes it into
// the title, which the view reports.
inline QString askPage(EngineWebView *view, const QString &expression)
{
    static int asked = 0;
    const QString mark = QStringLiteral("answer%1:").arg(++asked);
    view->runJavaScript(QStringLiteral("document.title = '%1' + (%2);").arg(mark, expression));
    if (!ScreenTest::waitUntil([&] { return view->title().startsWith(mark); }, 30000))
        return QStringLiteral("(no answer)");
    return view->title().mid(mark.size());
}

// The page's answer once it is `expected`, asked again while the engine may
// still be passing on keys typed before: the last answer otherwise.
inline QString askPageFor(EngineWebView *view, const QString &expression, const QString &expected)
{
    QString answer;
    for (int asked = 0; asked < 20 && answer != expected; ++asked)
        answer = askPage(view, expression);
    return answer;
}

// Keys as a person types them: to the window that has the keyboard.
inline void typeInWindow(const QList<Qt::Key> &keys)
{
    QWindow *window = QGuiApplication::focusWindow();
    QVERIFY2(window, "no window has the keyboard");
    for (const Qt::Key key : keys)
        QTest::keyClick(window, key);
    ScreenTest::flushEvents();
}

// The keys of a row of digits.
inline QList<Qt::Key> digitKeys(const QString &digits)
{
    QList<Qt::Key> keys;
    for (const QChar c : digits)
        keys.append(Qt::Key(Qt::Key_0 + c.digitValue()));
    return keys;
}

// A finger on the window, where it shows the grid's points (by their
// indexes): whatever the window shows there takes the touches.
inline void drawInWindow(AliPayViews *grid, const QList<int> &points)
{
    QWindow *window = grid->window()->windowHandle();
    auto at = [grid](int point) { return grid->mapTo(grid->window(), grid->items().at(point)->center().toPoint()); };
    QTest::mousePress(window, Qt::LeftButton, {}, at(points.first()));
    for (int point : points.mid(1)) {
        QTest::mouseMove(window, at(point) - QPoint(3, 0));
        QTest::mouseMove(window, at(point));
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(points.last()));
    ScreenTest::flushEvents();
}

// The fingerprint cards on show in the app's window.
inline QList<AlertController *> fingerprintPromptsShown()
{
    QList<AlertController *> shown;
    for (AlertController *alert : Window::instance()->findChildren<AlertController *>(QStringLiteral("biometricsPrompt"))) {
        if (alert->isVisible())
            shown.append(alert);
    }
    return shown;
}

// A button inside `in` with this title (nullptr when none).
inline Button *buttonTitled(QWidget *in, const QString &title)
{
    for (Button *button : in->findChildren<Button *>()) {
        if (button->title() == title)
            return button;
    }
    return nullptr;
}

// What the X server shows of the window.
inline QImage onScreen(QWidget *window)
{
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// How far two pictures of the same area are apart: the mean difference of
// their grey levels (0 the same, 255 black against white).
inline double difference(const QImage &a, const QImage &b)
{
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    if (w <= 0 || h <= 0)
        return 255;
    qint64 sum = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    }
    return double(sum) / (qint64(w) * h);
}

// Returns once the widget has been painted again (and with it what changed
// before the call), flushed to the screen; false when no paint came.
inline bool repainted(QWidget *widget)
{
    class PaintCounter : public QObject
    {
    public:
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    };
    PaintCounter counter;
    widget->installEventFilter(&counter);
    widget->update();
    const bool painted = QTest::qWaitFor([&counter] { return counter.paints > 0; }, 5000);
    widget->removeEventFilter(&counter);
    return painted;
}

} // namespace WindowInput
