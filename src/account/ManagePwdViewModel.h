#pragma once

#include "api/models/AccountModels.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class NVCountDownButton;

// What the password list decides without widgets: its rows, what a row
// does, the steps of the depository trading password and the fingerprint
// flag in the user defaults.
class ManagePwdViewModel
{
public:
    enum class RowAction { None, ChangeLoginPassword, ChangePayPassword, SetPayPassword, VtqPayPassword, GesturePassword };
    // What the depository trading-password row leads to for a security state.
    enum class VtqStep { NoPaymentAccount, AskSmsCode, OpenSetPage };

    static QString loginPasswordTitle() { return QStringLiteral("修改登录密码"); }
    static QString vtqTitle() { return QStringLiteral("徽商交易密码"); }
    static QString gestureTitle() { return QStringLiteral("手势密码"); }
    static QString fingerTitle() { return QStringLiteral("指纹密码"); }

    // The four rows in use.
    static QStringList titles();
    // The five rows with the older pay password (from a fresh security state).
    static QStringList serverTitles(const SecurityInfoModel &model);
    // Rows are told apart by their titles; unknown titles do nothing.
    static RowAction actionForTitle(const QString &title);

    static VtqStep vtqStep(const SecurityInfoModel &model);
    static QString noPaymentAccountMessage() { return QStringLiteral("请先开通支付账户"); }
    static QString smsCardTitle() { return QStringLiteral("短信验证"); }
    static QString setPayPwdTitle() { return QStringLiteral("设置支付密码"); }
    static QString modifyPayPwdTitle() { return QStringLiteral("修改支付密码"); }
    static QString codeSentMessage() { return QStringLiteral("发送成功"); }

    // The signed depository pages: setting a first password, and changing
    // one once the SMS code was accepted.
    static QString setPayPwdUrl();
    static QString modifyPayPwdUrl();

    // The count-down of the card's get-code button.
    static constexpr int kCountDownSeconds = 180;
    static QString tickTitle(int secondsLeft);
    static QString endTitle() { return QStringLiteral("重新获取"); }

    // The fingerprint-unlock flag of the user logged on now. The gesture
    // store (shell) keeps it under the same key.
    static QString touchIdKey();
    static bool touchIdEnabled();
    static void setTouchIdEnabled(bool enabled);

    // The security state a screen left in the scene context
    // "SecurityInfoModel"; the context is closed by reading it.
    static std::optional<SecurityInfoModel> takeSecurityContext();
    static void storeSecurityContext(const SecurityInfoModel &model);

    // Server calls; ok is errCode 1 (the error object has shown any failure).
    // The security state is ok only with a model; `shown` says whether a
    // message is already on the HUD (a server or transport failure). A success
    // whose data do not map is not ok and shows nothing by itself.
    static void getSecurityInfo(std::function<void(bool ok, const SecurityInfoModel &model, bool shown)> done);
    // What the HUD says when the security state answered without usable data.
    static QString unreadableAnswerMessage() { return QStringLiteral("数据转换错误"); }
    static void getResetPaypwdCode(std::function<void(bool ok)> done);
    static void checkResetPaypwdCode(const QString &code, std::function<void(bool ok)> done);
};
