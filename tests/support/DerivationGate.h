#pragma once

// Watches the gesture-password derivations (PBKDF2): how many ran, how many
// of them on the main thread; and, when asked, holds the next one a worker
// runs at a gate until the test opens it, so a test can look at the app
// while a hash is under way.
//
// Header-only: it reaches into the shell library, which the
// quorvel_testsupport library does not link.

#include "shell/AppPwdManageService.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>

class DerivationGate
{
public:
    DerivationGate() = default;
    DerivationGate(const DerivationGate &) = delete;
    DerivationGate &operator=(const DerivationGate &) = delete;

    // From initTestCase to cleanupTestCase: the hook outlives every test
    // function, and a worker may still run it after one has ended.
    void install()
    {
        AppPwdManageService::setDerivationHook([this] {
            const bool onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
            ++m_derivations;
            m_onMainThread += onMain;
            // Holding the main thread would hold the test too: only a worker
            // waits, and one asked to hold on the main thread is told.
            if (m_hold.exchange(false)) {
                if (onMain) {
                    m_heldOnMain = true;
                } else {
                    m_held = true;
                    m_gate.tryAcquire(1, 30000);
                }
            }
        });
    }
    void uninstall() { AppPwdManageService::setDerivationHook({}); }

    // Counts from zero, nothing held, the gate shut.
    void reset()
    {
        m_derivations = 0;
        m_onMainThread = 0;
        m_hold = false;
        m_held = false;
        m_heldOnMain = false;
        m_gate.tryAcquire(m_gate.available());
    }
    void countFromZero()
    {
        m_derivations = 0;
        m_onMainThread = 0;
    }

    // The next derivation a worker runs waits at the gate; held() once it does.
    void holdNext() { m_hold = true; }
    bool held() const { return m_held; }
    // Waits until the derivation is held; false at once when it ran on the
    // main thread instead (the hash must not: the test fails in a moment,
    // not at its time limit), or when none came within `ms`.
    bool waitForHold(int ms = 30000)
    {
        QTest::qWaitFor([this] { return m_held || m_heldOnMain; }, ms);
        return m_held;
    }
    bool ranOnMainWhenHeld() const { return m_heldOnMain; }
    // Lets a held derivation go on (in cleanup too: a worker a failed test
    // left waiting goes on).
    void open() { m_gate.release(); }

    int derivations() const { return m_derivations; }
    int onMainThread() const { return m_onMainThread; }

private:
    std::atomic<int> m_derivations{0};
    std::atomic<int> m_onMainThread{0};
    std::atomic<bool> m_hold{false};
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_heldOnMain{false};
    QSemaphore m_gate;
};
