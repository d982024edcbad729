/*
 * Keeps the form's rules as stateless static functions: length limits counted in characters and
 * the identity card's capital X. It also holds the ordered submit checks and the mapping from a
 * security state to a page, a fallback message and page parameters.
 */
#include "AccountRealNameViewModel.h"

#include "core/NSString_NvUtility.h"
#include "core/NSString_Validation.h"

namespace {
constexpr int kRuleIdCard = 2;
constexpr int kRuleChineseName = 10;
} // namespace

bool AccountRealNameViewModel::acceptsName(const QString &proposed)
{
    // For example, an 11-character name is refused against the limit of 10.
    return NvUtility::characterCount(proposed) <= kNameMaxLength;
}

bool AccountRealNameViewModel::acceptsIdCard(const QString &proposed)
{
    return NvUtility::characterCount(proposed) <= kIdCardMaxLength;
}

QString AccountRealNameViewModel::tidyIdCard(const QString &idCard)
{
    QString tidy = idCard;
    // Every lowercase x becomes X: "12x" gives "12X".
    return tidy.replace(QLatin1Char('x'), QLatin1Char('X'));
}

QString AccountRealNameViewModel::validate(const QString &name, const QString &idCard, const QString &bankCard)
{
    if (name.isEmpty())
        return QStringLiteral("请输入姓名");
    // The format checks run before the length checks, so an overlong name that also fails the
    // format rule gets the format message.
    if (!Validation::validationType(name, kRuleChineseName))
        return QStringLiteral("真实姓名仅为中文");
    if (idCard.isEmpty())
        return QStringLiteral("请输入身份证号");
    if (!Validation::validationType(idCard, kRuleIdCard))
        return QStringLiteral("身份证号输入有误");
    if (!acceptsName(name))
        return QStringLiteral("姓名长度过长");
    if (!acceptsIdCard(idCard))
        return QStringLiteral("身份证号码过长");
    if (bankCard.isEmpty())
        return QStringLiteral("请输入银行卡号");
    return {};
}

QString AccountRealNameViewModel::pageFor(const SecurityInfoModel &model)
{
    // A non-zero tppStatus gives no page whatever the real-name status. With tppStatus 0,
    // realnameStatus 0 or 1 picks a page, and any other value gives none.
    if (model.tppStatus != 0)
        return {};
    if (model.realnameStatus == 0)
        return QStringLiteral("/app/account/doRealName.html");
    if (model.realnameStatus == 1)
        return QStringLiteral("/app/account/realnameIdentify.html");
    return {};
}

QString AccountRealNameViewModel::noPageMessage(const SecurityInfoModel &model)
{
    if (model.tppStatus != 0)
        return QStringLiteral("您已开通支付账户");
    return QStringLiteral("暂时无法开通支付账户，请稍后再试");
}

QVariantMap AccountRealNameViewModel::pageParameters(const QString &name, const QString &idCard,
                                                     const QString &bankCard)
{
    return QVariantMap{{QStringLiteral("card_id"), idCard},
                       {QStringLiteral("realname"), name},
                       {QStringLiteral("bankCard"), bankCard},
                       {QStringLiteral("ifweb"), QStringLiteral("1")}};
}
