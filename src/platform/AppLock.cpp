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
    if (m_state != State::Unlocked && m_view)
        m_asked = m_asking;
}

AppLock::Proof AppLock::beginProving()
{
    if (!isAsked())
        return Proof::Refused;
    if (m_state == State::Locked)
        setState(State::Proving);
    if (m_proofSent)
        return Proof::OnItsWay;
    m_proofSent = true;
    return Proof::ToSend;
}

bool AppLock::proofAnswered()
{
    m_proofSent = false;
    return m_state == State::Proving;
}

void AppLock::release() { setState(State::Unlocked); }

void AppLock::setView(QWidget *view)
{
    if (view == m_view)
        return;
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    if (!view)
        return;
    // A screen that asks stands for a lock: none without it.
    if (m_state == State::Unlocked)
        fallDue();
    m_asked = m_asking;
    // A screen deleted without leaving first takes its lock with it.
    connect(view, &QObject::destroyed, this, [this] {
        if (m_view.isNull())
            release();
    });
    Q_EMIT viewShown(view);
}

bool AppLock::owns(const QObject *object) const
{
    if (!m_view)
        return false;
    for (const QObject *o = object; o; o = o->parent()) {
        if (o == m_view)
            return true;
    }
    return false;
}

void AppLock::reset()
{
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = nullptr;
    m_state = State::Unlocked;
    m_asked = m_asking;
    m_proofSent = false;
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
    m_proofSent = false;
    if (m_view) {
        disconnect(m_view, nullptr, this, nullptr);
        m_view = nullptr;
    }
}
