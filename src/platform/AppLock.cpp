#include "AppLock.h"

AppLock &AppLock::instance()
{
    static AppLock *lock = new AppLock; // lives for the process, like the app
    return *lock;
}

void AppLock::fallDue()
{
    ++m_asking;
    setState(State::Locked);
}

void AppLock::ask()
{
    if (m_state != State::Unlocked && m_screen.view)
        m_asked = m_asking;
}

AppLock::Proof AppLock::beginProving()
{
    if (!isAsked())
        return Proof::Refused;
    if (m_state == State::Locked)
        setState(State::Proving);
    if (proofOnItsWay())
        return Proof::OnItsWay;
    m_screen.proofSent = true;
    return Proof::ToSend;
}

bool AppLock::proofAnswered()
{
    m_screen.proofSent = false;
    return m_state == State::Proving;
}

void AppLock::release() { setState(State::Unlocked); }

void AppLock::setView(QWidget *view)
{
    if (view == m_screen.view)
        return;
    if (m_screen.view)
        disconnect(m_screen.view, nullptr, this, nullptr);
    // What the screen that goes had sent goes with it.
    m_screen = Screen{view};
    if (!view)
        return;
    // A screen that asks stands for a lock: none without it.
    if (m_state == State::Unlocked)
        fallDue();
    m_asked = m_asking;
    // A screen deleted without leaving first takes its lock with it. Only
    // the screen of the moment is connected; a widget says it is destroyed
    // before the pointers to it are cleared, so the pointer cannot tell.
    connect(view, &QObject::destroyed, this, &AppLock::release);
    Q_EMIT viewShown(view);
}

bool AppLock::owns(const QObject *object) const
{
    if (!m_screen.view)
        return false;
    for (const QObject *o = object; o; o = o->parent()) {
        if (o == m_screen.view)
            return true;
    }
    return false;
}

void AppLock::reset()
{
    if (m_screen.view)
        disconnect(m_screen.view, nullptr, this, nullptr);
    m_screen = {};
    m_state = State::Unlocked;
    m_asked = m_asking;
}

void AppLock::setState(State state)
{
    if (state == m_state)
        return;
    const bool wasLocked = m_state != State::Unlocked;
    m_state = state;
    if (wasLocked != (state != State::Unlocked))
        Q_EMIT lockedChanged(!wasLocked);
    if (state != State::Unlocked)
        return;
    if (m_screen.view)
        disconnect(m_screen.view, nullptr, this, nullptr);
    m_screen = {};
}
