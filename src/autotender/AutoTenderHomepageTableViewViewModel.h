#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct AccountModel;
struct AutoTenderDetail;

// What the auto-tender home shows: the balance, the automatic-investing state
// and the smallest balance with which it may be switched on.
class AutoTenderHomepageTableViewViewModel
{
public:
    // Absent until the account summary has loaded.
    std::optional<QString> userMoneyStr;
    // The settings' "enable" as decimal text; absent until they have loaded.
    std::optional<QString> autoTenderSwitch;
    qint64 minUseMoney = 0; // yuan
    double userMoney = 0;   // yuan, as the settings report it

    void takeAccount(const AccountModel &account);
    void takeSettings(const AutoTenderDetail &settings);

    // Display: only "1" is on; a missing state counts as "0".
    bool isOn() const { return autoTenderSwitch == QStringLiteral("1"); }
    // The sections' row titles, derived anew on every read.
    QList<QStringList> dataArray() const;
    QString balanceTitle() const;
    QString balanceTitleHtml() const;
    // The notes under the rows; "--" in place of the amount before the first load.
    static QString notesText(const std::optional<qint64> &minUseMoney);

    // What a change of the status switch leads to.
    enum class SwitchOutcome {
        RefusedLowBalance,  // "可用余额小于%ld元", the switch goes back off
        NeedsAuthorization, // the authorisation prompt
        OpenForm,           // the parameter form in create mode
        OpenStatusPage,     // the signed status page with statusPageEnable()
    };
    SwitchOutcome switchChanged(bool on, qint64 authorizated) const;
    // "false" while automatic investing is on ("1"), "true" for any other state.
    QString statusPageEnable() const;
    QString lowBalanceMessage() const;
};
