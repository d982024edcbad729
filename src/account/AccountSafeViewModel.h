#pragma once

#include "api/models/AccountModels.h"
#include "platform/IndexPath.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the account-and-safety page shows and does, decided without widgets.
// The list's layout comes from the resource "AccountSafe": section 0 the
// avatar, 1 user name and mobile number, 2 password management, payment
// account and bank cards, 3 the log-out row.
class AccountSafeViewModel
{
public:
    static inline const QString kAvatarTitle = QStringLiteral("头像");
    static inline const QString kLogoutTitle = QStringLiteral("退出登录");
    static inline const QString kContextId = QStringLiteral("SecurityInfoModel");

    // The sections of row titles from the resource (empty when unreadable).
    static QList<QStringList> loadSections();

    // Row heights: 80 for the avatar row, 44 for the others.
    static int rowHeight(const QString &title);
    // The right-hand text of a row; empty until a model arrived.
    static QString detailText(const std::optional<SecurityInfoModel> &model, const IndexPath &indexPath);
    // Section 2 has disclosure indicators, except the payment account once
    // the depository account exists.
    static bool hasDisclosure(const std::optional<SecurityInfoModel> &model, const IndexPath &indexPath);

    enum class Action { None, ManagePassword, RealNameForm, RealNameAlert, AddBankCard, BankList, LogoutAlert, Refetch };
    // What a tap on the row leads to. Without a model the rows that depend on
    // the user's state fetch it again (guessing could send a verified user to
    // the real-name form), saying so.
    static Action actionFor(const std::optional<SecurityInfoModel> &model, const IndexPath &indexPath);

    // The stored picture's URL from the image server's answer: only for
    // "res_code" 9999 and an http(s) URL in "res_data"."imgUrl".
    static std::optional<QString> uploadedAvatarUrl(const std::optional<QJsonObject> &answer);
    // Pictures are loaded from the web only; anything else is never fetched.
    static bool isWebImageUrl(const QString &url);

    static QString refetchMessage() { return QStringLiteral("正在重新获取账户信息"); }
    static QString uploadFailedMessage() { return QStringLiteral("头像上传失败，请重试"); }
};
