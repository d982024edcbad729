#pragma once

#include "AccessFieldRules.h"

#include <QString>

#include <functional>

// Registration, step 1: the number and the SMS code, and the server calls
// that ask for the code and check it.
class RegisterViewModel : public PhoneCodeFilter
{
public:
    // The scene context through which step 2 receives the number and the code.
    static inline const QString kContextId = QStringLiteral("phoneInfo");
    static inline const QString kContextKey = QStringLiteral("registParam");

    // "手机格式不正确" when the number is too short to ask for a code, else empty.
    static QString getCodeMessage(const QString &phone);

    // ok: the server sent the code (or accepted it). A failure has been shown.
    static void getRegisterCode(const QString &phone, std::function<void(bool ok)> done);
    static void checkRegisterCode(const QString &phone, const QString &code, std::function<void(bool ok)> done);
    // Leaves {"phone", "code"} under "registParam" in the context "phoneInfo".
    static void saveForNextStep(const QString &phone, const QString &code);
};
