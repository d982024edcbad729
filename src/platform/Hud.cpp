#include "Hud.h"

#include "MainQueue.h"

#include <QObject>

namespace {

// The history keeps the latest states only: a long-running app shows many.
constexpr qsizetype kHistoryLimit = 64;

struct HudStore {
    Hud::State state;
    QList<Hud::State> history;
    Hud::Presenter presenter;
    quint64 generation = 0; // a newer message cancels the older one's dismissal
    QObject context;
};

HudStore &store()
{
    static HudStore *s = new HudStore; // lives for the process, like the HUD itself
    return *s;
}

void show(Hud::Kind kind, const QString &text, bool selfDismiss)
{
    auto &s = store();
    s.state = {kind, text};
    s.history.append(s.state);
    if (s.history.size() > kHistoryLimit)
        s.history.removeFirst();
    const quint64 generation = ++s.generation;
    if (s.presenter)
        s.presenter(s.state);
    if (selfDismiss) {
        MainQueue::after(Hud::displayDuration(text), &s.context, [generation] {
            if (store().generation == generation)
                Hud::hide();
        });
    }
}

} // namespace

void Hud::showSpinner(const QString &text) { show(Kind::Spinner, text, false); }
void Hud::showText(const QString &text) { show(Kind::Text, text, true); }
void Hud::showSuccess(const QString &text) { show(Kind::Success, text, true); }
void Hud::showError(const QString &text) { show(Kind::Error, text, true); }
void Hud::showInfo(const QString &text) { show(Kind::Info, text, true); }

void Hud::hide()
{
    auto &s = store();
    ++s.generation;
    s.state = {};
    if (s.presenter)
        s.presenter(s.state);
}

Hud::State Hud::current() { return store().state; }
QList<Hud::State> Hud::history() { return store().history; }
void Hud::clearHistory() { store().history.clear(); }

void Hud::reset()
{
    auto &s = store();
    s.state = {};
    s.history.clear();
    s.presenter = nullptr;
    ++s.generation;
}

double Hud::displayDuration(const QString &text) { return 1.5 + 0.06 * double(text.size()); }

void Hud::setPresenter(Presenter presenter) { store().presenter = std::move(presenter); }
