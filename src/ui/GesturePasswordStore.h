#pragma once

#include <QString>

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

    // The user-defaults key of the logged-on user's fingerprint-unlock flag,
    // shared by the lock (shell) and the password screens (account).
    static QString touchIdKey();

    // Not owned; nullptr until the shell (or a test) installs one.
    static GesturePasswordStore *shared();
    static void setShared(GesturePasswordStore *store);
};
