#pragma once

#include <QString>

#include <functional>

class QObject;

// What the gesture grid and the gesture screen need from the store of the
// gesture password. The store itself (AppPwdManageService) belongs to the
// shell, which sits above the shared views, so it hands an implementation
// in through setShared() at start-up; tests hand in their own.
class GesturePasswordStore
{
public:
    virtual ~GesturePasswordStore() = default;

    // Keeps the pattern as the first entry when none is held and answers
    // true; answers false (changing nothing) when a first entry is held.
    virtual bool isFirstInput(const QString &pattern) = 0;
    // The pattern matches the held first entry.
    virtual bool isSecondInputRight(const QString &pattern) = 0;
    // The pattern matches the saved pattern.
    virtual bool valideInputStr(const QString &pattern) = 0;
    // Saves the pattern (and keeps it as the first entry).
    virtual void saveInputPassword(const QString &pattern) = 0;
    // Forgets the saved pattern and the first entry.
    virtual void forgotPsw() = 0;
    // Forgets the first entry only, so the next drawing starts a new pattern.
    virtual void clearFirstInput() = 0;
    // Forgets the last pattern a check matched, kept for the save that
    // follows a success: that success was cancelled. The default keeps none.
    virtual void forgetMatch() {}

    // The three questions a drawing asks, for the grid: a store whose
    // answers are slow to compute (a key derivation) works them out off the
    // main thread and calls `done` later, on the main thread; it then keeps
    // nothing and calls nothing once `context` is gone. These defaults answer
    // at once from the questions above.
    using Answer = std::function<void(bool)>;
    virtual void isFirstInputAsync(const QString &pattern, QObject *context, Answer done);
    virtual void isSecondInputRightAsync(const QString &pattern, QObject *context, Answer done);
    virtual void valideInputStrAsync(const QString &pattern, QObject *context, Answer done);

    // The user-defaults key of the logged-on user's fingerprint-unlock flag,
    // shared by the lock (shell) and the password screens (account).
    static QString touchIdKey();

    // Not owned; nullptr until the shell (or a test) installs one.
    static GesturePasswordStore *shared();
    static void setShared(GesturePasswordStore *store);
};
