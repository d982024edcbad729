#pragma once

#include <QString>

#include <functional>

class QObject;

// Fingerprint check, standing in for the device-owner biometrics policy.
// Availability comes from Settings::biometricsAvailable(). On the desktop an
// evaluation asks the user to confirm on an alert card in the app's window
// (AlertController, named "biometricsPrompt": 确认指纹 or 取消). The answer is
// always delivered later, on the main thread, through the event loop (the real
// service answers from a queue of its own), never inside evaluate().
//
// Tests switch on the double: it answers with a preset result and records
// what was asked.
class Biometrics
{
public:
    // The platform's published error codes.
    enum Error {
        NoError = 0,
        AuthenticationFailed = -1,
        UserCancel = -2,
        UserFallback = -3,
        SystemCancel = -4,
        PasscodeNotSet = -5,
        NotAvailable = -6,
        NotEnrolled = -7,
    };
    using Callback = std::function<void(bool success, int errorCode)>;

    // Whether an evaluation can run now; errorCode receives why not.
    static bool canEvaluate(int *errorCode = nullptr);
    // Asks for a fingerprint with the given reason text. No callback runs once
    // the context (when given) is destroyed. The prompt lies above the lock
    // screen when the context is the lock's own (AppLock::owns()).
    static void evaluate(const QString &reason, QObject *context, Callback callback);

    // --- test double ---
    static void setTestDouble(bool enabled);           // off: the desktop behaviour
    static void setTestAvailability(bool available, int errorCode = NotAvailable);
    static void setTestAnswer(bool success, int errorCode = NoError);
    static int testEvaluationCount();
    static QString testLastReason();
    static void resetForTests();                        // double off, counters cleared
};
