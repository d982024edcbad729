/*
 * Turns the account summary and the auto-tender settings into the texts and decisions of the
 * auto-tender home. takeAccount and takeSettings fill the fields as each answer arrives. Every
 * reader derives its result from those fields on each call, so what the table shows matches
 * whatever has loaded so far.
 */
#include "AutoTenderHomepageTableViewViewModel.h"

#include "AutoTenderLook.h"
#include "api/models/Models.h"
#include "core/NSString_FormatNumber.h"
#include "core/TextScan.h"

void AutoTenderHomepageTableViewViewModel::takeAccount(const AccountModel &account)
{
    // Once this is set, balanceTitle shows the formatted amount instead of "--".
    userMoneyStr = FormatNumber::stringFormatNumberWithFloat(account.useMoney);
}

void AutoTenderHomepageTableViewViewModel::takeSettings(const AutoTenderDetail &settings)
{
    // Decimal text of the number: 1 gives "1", which isOn treats as on; 0 gives "0", which
    // switchChanged treats as never set up; any other value is neither.
    autoTenderSwitch = QString::number(settings.enable);
    minUseMoney = TextScan::scanInteger(settings.minUseMoney.value_or(QString())).value;
    userMoney = TextScan::scanDouble(settings.userMoney.value_or(QString())).value;
}

QList<QStringList> AutoTenderHomepageTableViewViewModel::dataArray() const
{
    QStringList status{QStringLiteral("自动投标状态")};
    // The detail row exists only while on, so section 1 has one or two rows.
    if (isOn())
        status << QStringLiteral("投标参数详情");
    return {{balanceTitle()}, status, {QStringLiteral("自动投标记录")}};
}

QString AutoTenderHomepageTableViewViewModel::balanceTitle() const
{
    return QStringLiteral("您的可用余额: %1元").arg(userMoneyStr.value_or(QStringLiteral("--")));
}

QString AutoTenderHomepageTableViewViewModel::balanceTitleHtml() const
{
    // The settings' balance decides the colour: a balance of 0 there stays plain.
    return AutoTenderLook::balanceHtml(userMoneyStr.value_or(QStringLiteral("--")), userMoneyStr && userMoney != 0);
}

QString AutoTenderHomepageTableViewViewModel::notesText(const std::optional<qint64> &minUseMoney)
{
    const QString amount = minUseMoney ? QString::number(*minUseMoney) : QStringLiteral("--");
    return QStringLiteral("注意事项: \n 1.可用余额大于%1元才能开启此功能。\n 2.开启自动投资后，自动投资将功能将在5分钟内生效。\n"
                          " 3.自动投资时不可使用红包等奖励进行投资。\n 4.若设定投资金额区间时，将根据账户可余额和项目剩余可投金额执行投资，投资金额为区间值。")
        .arg(amount);
}

AutoTenderHomepageTableViewViewModel::SwitchOutcome AutoTenderHomepageTableViewViewModel::switchChanged(bool on, qint64 authorizated) const
{
    // Only a state reported as "0" counts as "never set up"; before the
    // settings arrive the change goes to the status page.
    const bool off = autoTenderSwitch == QStringLiteral("0");
    // Example: state "0", settings balance 50.5, minimum 100 gives a refusal whatever the switch
    // position or authorisation.
    if (off && userMoney < double(minUseMoney))
        return SwitchOutcome::RefusedLowBalance;
    if (authorizated == 0)
        return SwitchOutcome::NeedsAuthorization;
    // Only switching on from "0" opens the form; switching off from "0", or any change from
    // another or absent state, goes to the status page.
    if (on && off)
        return SwitchOutcome::OpenForm;
    return SwitchOutcome::OpenStatusPage;
}

QString AutoTenderHomepageTableViewViewModel::statusPageEnable() const
{
    // The page is asked for the opposite of the current state: on gives "false", so it turns
    // automatic investing off.
    return isOn() ? QStringLiteral("false") : QStringLiteral("true");
}

QString AutoTenderHomepageTableViewViewModel::lowBalanceMessage() const
{
    return QStringLiteral("可用余额小于%1元").arg(minUseMoney);
}
