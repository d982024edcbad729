#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QObject;

// Per-user store of the gesture password, the first drawing of a pattern
// being set and the fingerprint-unlock flag, in the standard user defaults.
// The key of each value carries the current user's id ("password_%@slider",
// "temSliderPwd%@", "touchId%@"; the empty text when nobody is logged on).
//
// Patterns are secrets: neither the saved pattern nor the first drawing is
// ever stored as drawn. Each is kept as "pbkdf2$<iterations>$<salt>$<hash>"
// (PBKDF2-HMAC-SHA256, a random 16-byte salt per value, Base64), and checks
// recompute the hash with the stored salt and compare in constant time.
// A derivation is slow on purpose (a tenth of a second, seconds on a busy
// phone), so the gesture grid asks through the asynchronous variants, which
// derive on a worker thread, and a pattern that a check has just matched is
// saved from the stored form that matched it, without deriving again.
// Main thread only (but for hashPattern and matchesHash); all members are static.
class AppPwdManageService
{
public:
    AppPwdManageService() = delete;

    static QString keyChainWithUserID(); // key of the saved pattern
    static QString temKeyWithUserID();   // key of the first drawing
    static QString TouchIDWithUserID();  // key of the fingerprint flag

    static void setObject(const QVariant &value, const QString &key);
    static QVariant objectForKey(const QString &key); // invalid when missing
    static void removeObjectForKey(const QString &key);

    // A saved pattern counts only when its stored value is a non-empty text.
    static bool isSave();
    // No first drawing held: keeps this one and answers true. Otherwise false.
    static bool isFirstInput(const QString &pattern);
    static bool isSecondInputRight(const QString &pattern);
    static bool valideInputStr(const QString &pattern);
    // Saves the pattern under the saved key and the first-drawing key (one
    // stored form under both).
    static void saveInputPassword(const QString &pattern);
    // Removes the saved pattern and the first drawing; the fingerprint flag stays.
    static void forgotPsw();
    // Saves the pattern under the saved key only.
    static void setPSW(const QString &pattern);
    // Empties the first drawing (the next drawing starts a new pattern).
    static void clearFirstInput();
    // Forgets the pattern a check last matched (its success was cancelled):
    // no drawn pattern stays in memory for a save that will not come.
    static void forgetMatch();

    // The fingerprint flag of the current user (missing = off).
    static bool touchIdEnabled();

    // isFirstInput, isSecondInputRight and valideInputStr with the derivation
    // on a worker thread. The values they read and the keys they write are
    // the current user's when they are called. `done` runs on the main
    // thread, always after the call returns, and only while `context` lives;
    // a first drawing whose context is gone is not kept.
    using Answer = std::function<void(bool)>;
    static void isFirstInputAsync(const QString &pattern, QObject *context, Answer done);
    static void isSecondInputRightAsync(const QString &pattern, QObject *context, Answer done);
    static void valideInputStrAsync(const QString &pattern, QObject *context, Answer done);

    // Makes this store the one the gesture grid and screen use.
    static void installAsGestureStore();

    // The stored form of a pattern, and whether a stored form matches a pattern.
    static QString hashPattern(const QString &pattern);
    static bool matchesHash(const QString &stored, const QString &pattern);
    // Iterations used for new hashes; stored values carry their own count.
    static constexpr int kHashIterations = 100000;

    // Tests: runs before each key derivation, on the thread that derives
    // (to count them, or to hold one). Empty to remove.
    static void setDerivationHook(std::function<void()> hook);
};
