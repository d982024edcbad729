#pragma once

#include "AccessFieldRules.h"
#include "LoginViewModel.h"

#include <QString>

#include <functional>

// Registration, step 2: the login password, the optional invitation, the
// terms link and the registration call.
class NextRegisterViewModel : public NewPasswordFilter
{
public:
    // Reads (and closes) the scene context "phoneInfo" left by step 1.
    void initDataFromSceneContext();
    QString phone() const { return m_phone; }
    QString code() const { return m_code; }

    // "《<display name>服务条款协议》" and the caption "点击注册即同意<terms name>".
    static QString termsName(const QString &displayName);
    static QString termsCaption(const QString &displayName);
    // The caption as rich text: the terms name in white, the rest in dark grey.
    static QString termsCaptionHtml(const QString &displayName);
    static QString termsUrl();
    static QString termsTitle() { return QStringLiteral("注册协议"); }

    // "密码不能为空" for an empty password, else empty.
    static QString registerMessage(const QString &password);

    // Registers with the number and the code of step 1 (the password Base64-
    // encoded, an empty user name, the advertising identifier) and stores
    // the answer like a login. Saved: "LoginScuess" has been posted.
    void registerAccount(const QString &inviter, const QString &password,
                         std::function<void(LoginViewModel::Outcome)> done) const;

private:
    QString m_phone;
    QString m_code;
};
