#include "Hud.h"

#include "MainQueue.h"

#include <QObject>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The history keeps the latest states only: a long-running app shows many.
constexpr qsizetype kHistoryLimit = 64;

struct HudStore {
    Hud::State state;
    QList<Hud::State> history;
    Hud::Presenter presenter;
    quint64 generation = 0; // a newer message cancels the older one's dismissal
    // A spinner asked for while a message is on show: it comes when the
    // message has had its time, unless the work it stands for ends first.
    std::optional<Hud::State> waitingSpinner;
    QObject context;
};

bool isMessage(Hud::Kind kind) { return kind != Hud::Kind::None && kind != Hud::Kind::Spinner; }

HudStore &store()
{
    static HudStore *s = new HudStore; // lives for the process, like the HUD itself
    return *s;
}

// Draws the state and, unless it is the empty one, keeps it in the history.
void present(const Hud::State &state)
{
    auto &s = store();
    s.state = state;
    if (state.kind != Hud::Kind::None) {
        s.history.append(state);
        if (s.history.size() > kHistoryLimit)
            s.history.removeFirst();
    }
    if (s.presenter)
        s.presenter(s.state);
}

// A message goes after `seconds`; a spinner (seconds < 0) stays until hidden.
void show(Hud::Kind kind, const QString &text, double seconds)
{
    auto &s = store();
    s.waitingSpinner.reset();
    const quint64 generation = ++s.generation;
    present({kind, text});
    if (seconds >= 0) {
        MainQueue::after(seconds, &s.context, [generation] {
            auto &s = store();
            if (s.generation != generation)
                return;
            ++s.generation;
            present(std::exchange(s.waitingSpinner, std::nullopt).value_or(Hud::State{}));
        });
    }
}

} // namespace

void Hud::showSpinner(const QString &text)
{
    // A message the person has not had time to read stays: the next screen's
    // loading must not wipe out "绑卡成功" the moment it starts.
    auto &s = store();
    if (isMessage(s.state.kind)) {
        s.waitingSpinner = State{Kind::Spinner, text};
        return;
    }
    show(Kind::Spinner, text, -1);
}
void Hud::showText(const QString &text) { show(Kind::Text, text, displayDuration(text)); }
void Hud::showSuccess(const QString &text) { show(Kind::Success, text, displayDuration(text)); }
void Hud::showError(const QString &text) { show(Kind::Error, text, displayDuration(text)); }
void Hud::showInfo(const QString &text) { show(Kind::Info, text, displayDuration(text)); }
void Hud::showLastingInfo(const QString &text) { show(Kind::Info, text, kLongestDisplay); }

void Hud::hide()
{
    auto &s = store();
    // Hiding ends the spinner; a message goes when its time is up.
    s.waitingSpinner.reset();
    if (isMessage(s.state.kind))
        return;
    ++s.generation;
    present({});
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
    s.waitingSpinner.reset();
    ++s.generation;
}

double Hud::displayDuration(const QString &text)
{
    // The card shows a few lines of any text: a longer one does not keep the
    // HUD up for longer (a server's message of a megabyte would for hours).
    return std::min(1.5 + 0.06 * double(text.size()), kLongestDisplay);
}

void Hud::setPresenter(Presenter presenter) { store().presenter = std::move(presenter); }
