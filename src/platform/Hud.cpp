#include "Hud.h"

#include "AppLock.h"
#include "MainQueue.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The history keeps the latest states only: a long-running app shows many.
constexpr qsizetype kHistoryLimit = 64;

// A message that waits to be shown, and whether it is a lasting one.
struct Held {
    Hud::State state;
    bool lasting = false;
    QPointer<const QWidget> copy; // the screen's own copy of the words, if any
};

struct HudStore {
    Hud::State state;
    bool lasting = false; // the message on show is one the person must see
    QPointer<const QWidget> copy; // the screen's own copy of the message on show, if any
    QList<Hud::State> history;
    Hud::Presenter presenter;
    quint64 generation = 0; // a newer message cancels the older one's dismissal
    // A spinner asked for while a message is on show: it comes when the
    // message has had its time, unless the work it stands for ends first.
    std::optional<Hud::State> waitingSpinner;
    // A message that waited for the lock to go, due when the message on
    // show has had its time (before the waiting spinner).
    std::optional<Held> waitingMessage;
    // Asked for beneath the lock while it stands.
    std::optional<Hud::State> spinnerBeneath;
    std::optional<Held> messageBeneath;
    QObject context;
};

void lockedChanged(bool locked);

bool isMessage(Hud::Kind kind) { return kind != Hud::Kind::None && kind != Hud::Kind::Spinner; }

HudStore &store()
{
    static HudStore *s = [] {
        auto *made = new HudStore; // lives for the process, like the HUD itself
        QObject::connect(&AppLock::instance(), &AppLock::lockedChanged, &made->context, &lockedChanged);
        return made;
    }();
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

void showWaitingMessage();

// Whether the screen in view shows the message's words itself: then the
// person reads them there, and the HUD does not draw them over it a second
// time.
bool shownByTheScreen(const QWidget *copy) { return copy && copy->isVisible(); }

// A message goes after `seconds`; a spinner (seconds < 0) stays until hidden.
void show(Hud::Kind kind, const QString &text, double seconds, bool lasting = false, const QWidget *copy = nullptr)
{
    auto &s = store();
    s.waitingSpinner.reset();
    s.lasting = lasting;
    s.copy = copy;
    const quint64 generation = ++s.generation;
    present({kind, text});
    if (seconds >= 0) {
        MainQueue::after(seconds, &s.context, [generation] {
            auto &s = store();
            if (s.generation != generation)
                return;
            ++s.generation;
            if (s.waitingMessage) {
                showWaitingMessage();
                return;
            }
            present(std::exchange(s.waitingSpinner, std::nullopt).value_or(Hud::State{}));
        });
    }
}

double durationOf(const Held &message)
{
    return message.lasting ? Hud::kLongestDisplay : Hud::displayDuration(message.state.text);
}

// The message that waited, for its whole time; the spinner that waited with
// it still comes after it.
void showWaitingMessage()
{
    auto &s = store();
    const Held message = *std::exchange(s.waitingMessage, std::nullopt);
    const std::optional<Hud::State> spinner = s.waitingSpinner;
    if (shownByTheScreen(message.copy)) {
        present(std::exchange(s.waitingSpinner, std::nullopt).value_or(Hud::State{}));
        return;
    }
    show(message.state.kind, message.state.text, durationOf(message), message.lasting, message.copy);
    s.waitingSpinner = spinner;
}

// Whether what is asked now is kept from the screen by the lock: asked for
// beneath it while it stands.
bool heldBeneath(Hud::By by)
{
    return by == Hud::By::Screens && !AppLock::instance().isUnlocked();
}

// A message asked for beneath the lock waits for it to go; a passing one
// never takes the place of a lasting one.
void holdMessage(Hud::Kind kind, const QString &text, bool lasting, const QWidget *copy = nullptr)
{
    auto &s = store();
    if (lasting || !s.messageBeneath || !s.messageBeneath->lasting)
        s.messageBeneath = Held{{kind, text}, lasting, copy};
}

} // namespace

namespace {

void lockedChanged(bool locked)
{
    auto &s = store();
    if (locked) {
        // What shows now was asked for beneath the lock.
        if (s.state.kind == Hud::Kind::Spinner)
            s.spinnerBeneath = s.state;
        else if (isMessage(s.state.kind) && s.lasting)
            s.messageBeneath = Held{s.state, true, s.copy};
        if (s.waitingSpinner)
            s.spinnerBeneath = std::exchange(s.waitingSpinner, std::nullopt);
        if (s.waitingMessage)
            s.messageBeneath = std::exchange(s.waitingMessage, std::nullopt);
        if (s.state.kind != Hud::Kind::None) {
            ++s.generation;
            s.lasting = false;
            present({});
        }
        return;
    }
    const std::optional<Hud::State> spinner = std::exchange(s.spinnerBeneath, std::nullopt);
    std::optional<Held> message = std::exchange(s.messageBeneath, std::nullopt);
    // The screen now in view shows the words itself: once is enough.
    if (message && shownByTheScreen(message->copy))
        message.reset();
    // The lock's spinner goes with it; its message stays for its time, and
    // what waited beneath comes after it.
    if (isMessage(s.state.kind)) {
        s.waitingMessage = message;
        s.waitingSpinner = spinner;
        return;
    }
    if (message) {
        s.waitingMessage = message;
        s.waitingSpinner = spinner;
        showWaitingMessage();
        return;
    }
    if (spinner) {
        show(Hud::Kind::Spinner, spinner->text, -1);
        return;
    }
    if (s.state.kind != Hud::Kind::None) {
        ++s.generation;
        present({});
    }
}

} // namespace

void Hud::showSpinner(const QString &text, By by)
{
    auto &s = store();
    if (heldBeneath(by)) {
        s.spinnerBeneath = State{Kind::Spinner, text};
        return;
    }
    // A message the person has not had time to read stays: the next screen's
    // loading must not wipe out "绑卡成功" the moment it starts.
    if (isMessage(s.state.kind)) {
        s.waitingSpinner = State{Kind::Spinner, text};
        return;
    }
    show(Kind::Spinner, text, -1);
}
namespace {

void showMessage(Hud::Kind kind, const QString &text, bool lasting, Hud::By by)
{
    if (heldBeneath(by)) {
        holdMessage(kind, text, lasting);
        return;
    }
    show(kind, text, lasting ? Hud::kLongestDisplay : Hud::displayDuration(text), lasting);
}

} // namespace

void Hud::showText(const QString &text, By by) { showMessage(Kind::Text, text, false, by); }
void Hud::showSuccess(const QString &text, By by) { showMessage(Kind::Success, text, false, by); }
void Hud::showError(const QString &text, By by) { showMessage(Kind::Error, text, false, by); }
void Hud::showInfo(const QString &text, By by) { showMessage(Kind::Info, text, false, by); }
void Hud::showLastingInfo(const QString &text, By by) { showMessage(Kind::Info, text, true, by); }

void Hud::showLastingInfo(const QString &text, const QWidget *copy)
{
    if (heldBeneath(By::Screens)) {
        holdMessage(Kind::Info, text, true, copy);
        return;
    }
    if (shownByTheScreen(copy)) {
        // Read on the screen at once; what the screen was waiting for is over.
        hide(By::Screens);
        return;
    }
    show(Kind::Info, text, kLongestDisplay, true, copy);
}

void Hud::hide(By by)
{
    auto &s = store();
    if (heldBeneath(by)) {
        s.spinnerBeneath.reset();
        return;
    }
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
    s.lasting = false;
    s.waitingSpinner.reset();
    s.waitingMessage.reset();
    s.spinnerBeneath.reset();
    s.messageBeneath.reset();
    ++s.generation;
}

double Hud::displayDuration(const QString &text)
{
    // The card shows a few lines of any text: a longer one does not keep the
    // HUD up for longer (a server's message of a megabyte would for hours).
    return std::min(1.5 + 0.06 * double(text.size()), kLongestDisplay);
}

void Hud::setPresenter(Presenter presenter) { store().presenter = std::move(presenter); }
