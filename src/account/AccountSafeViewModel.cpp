/*
 * Keeps the page's decisions in static functions that take the row index and an optional security
 * state. They cover section titles from the bundled plist, row heights, detail texts, disclosure
 * indicators, the action for a tap, and checks on the avatar upload answer and on image URLs. The
 * table view and the page controller call these instead of deciding for themselves.
 */
#include "AccountSafeViewModel.h"

#include "platform/PropertyList.h"

#include <QJsonValue>
#include <QUrl>

QList<QStringList> AccountSafeViewModel::loadSections()
{
    QList<QStringList> sections;
    const QVariant list = PropertyList::readFile(QStringLiteral(":/account/safety/AccountSafe.plist"));
    // A file that is missing or not a list gives no sections; an entry that is not a list becomes
    // an empty section.
    for (const QVariant &section : list.toList()) {
        QStringList titles;
        for (const QVariant &title : section.toList())
            titles << title.toString();
        sections << titles;
    }
    return sections;
}

int AccountSafeViewModel::rowHeight(const QString &title) { return title == kAvatarTitle ? 80 : 44; }

QString AccountSafeViewModel::detailText(const std::optional<SecurityInfoModel> &model, const IndexPath &indexPath)
{
    if (!model)
        return {};
    if (indexPath.section == 1) {
        if (indexPath.row == 0)
            return model->username;
        if (indexPath.row == 1)
            return model->hidePhone;
    }
    if (indexPath.section == 2) {
        if (indexPath.row == 1)
            return model->realnameStatus != 0 ? model->hideRealname : QStringLiteral("去认证");
        if (indexPath.row == 2)
            return model->bankNum != 0 ? QStringLiteral("%1张").arg(model->bankNum) : QStringLiteral("去绑定");
    }
    return {};
}

bool AccountSafeViewModel::hasDisclosure(const std::optional<SecurityInfoModel> &model, const IndexPath &indexPath)
{
    if (indexPath.section != 2)
        return false;
    if (indexPath.row == 1 && model && model->tppStatus != 0)
        return false;
    return true;
}

AccountSafeViewModel::Action AccountSafeViewModel::actionFor(const std::optional<SecurityInfoModel> &model,
                                                             const IndexPath &indexPath)
{
    // Any row of section 3 leads to the logout alert.
    if (indexPath.section == 3)
        return Action::LogoutAlert;
    if (indexPath.section != 2)
        return Action::None;
    // Password management needs no state, so it works even before the first fetch.
    if (indexPath.row == 0)
        return Action::ManagePassword;
    if (!model)
        return indexPath.row == 1 || indexPath.row == 2 ? Action::Refetch : Action::None;
    if (indexPath.row == 1)
        return model->tppStatus == 0 ? Action::RealNameForm : Action::None;
    if (indexPath.row == 2) {
        // Only status 1 counts as verified here; any other value, including 2, shows the alert
        // first.
        if (model->realnameStatus != 1)
            return Action::RealNameAlert;
        return model->bankNum < 1 ? Action::AddBankCard : Action::BankList;
    }
    return Action::None;
}

std::optional<QString> AccountSafeViewModel::uploadedAvatarUrl(const std::optional<QJsonObject> &answer)
{
    if (!answer)
        return std::nullopt;
    const QJsonValue code = answer->value(QLatin1String("res_code"));
    // The image server sends the code as text; a numeric 9999 means the same.
    const bool stored = (code.isString() && code.toString() == QLatin1String("9999")) ||
                        (code.isDouble() && code.toDouble() == 9999);
    if (!stored)
        return std::nullopt;
    // A missing res_data or imgUrl yields an empty string, which the URL check then rejects.
    const QString url = answer->value(QLatin1String("res_data")).toObject().value(QLatin1String("imgUrl")).toString();
    if (!isWebImageUrl(url))
        return std::nullopt;
    return url;
}

bool AccountSafeViewModel::isWebImageUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
