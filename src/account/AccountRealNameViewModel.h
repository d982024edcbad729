#pragma once

#include "api/models/AccountModels.h"

#include <QString>
#include <QVariantMap>

// The "支付账户" form's rules: field limits, the checks before submitting
// (in their order) and the server page a security state leads to.
class AccountRealNameViewModel
{
public:
    static constexpr int kNameMaxLength = 10;
    static constexpr int kIdCardMaxLength = 18;

    // Whether an edit that would leave this text is accepted.
    // Lengths count characters (NvUtility::characterCount), not UTF-16 units.
    static bool acceptsName(const QString &proposed);
    static bool acceptsIdCard(const QString &proposed);
    // The identity card number as the field keeps it: "x" written "X".
    static QString tidyIdCard(const QString &idCard);
    static bool submitEnabled(const QString &name, const QString &idCard)
    {
        return !name.isEmpty() && !idCard.isEmpty();
    }

    // The first failed check's message, or an empty text when all pass.
    static QString validate(const QString &name, const QString &idCard, const QString &bankCard);

    // The signed page for this state: "/app/account/doRealName.html" (no real
    // name, no depository account), "/app/account/realnameIdentify.html" (real
    // name known, no depository account), else empty.
    static QString pageFor(const SecurityInfoModel &model);
    // Why no page opens for this state (shown instead of doing nothing).
    static QString noPageMessage(const SecurityInfoModel &model);
    static QVariantMap pageParameters(const QString &name, const QString &idCard, const QString &bankCard);

    static QString pageTitle() { return QStringLiteral("实名认证"); }
};
