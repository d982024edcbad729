#pragma once

#include "CashViewModel.h"
#include "FundsMoney.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The withdraw form's rules, without widgets: the chosen card and its
// real-time limit, the route (real-time "N" or large-amount "Y" through a
// branch), what an edit of the amount does (capping at the balance, switching
// the route at the limit, the fee), the order of the withdraw checks and the
// parameters of the signed withdraw page. Amounts in cents.
class CashFormViewModel
{
public:
    // What an edit of the amount field leads to.
    struct AmountChange {
        std::optional<QString> text; // the field's new text, when the amount was capped at the balance
        bool routeChanged = false;   // the route switched: the form redraws its sections
        bool branchCleared = false;  // back to real time: the branch picker starts over
        QString fee;                 // the fee text of the amount now in the field
    };
    // What a tap on a route button leads to.
    struct RouteChange {
        QString message;            // refused, with this error
        bool changed = false;       // the route switched
        bool branchCleared = false; // the branch picker starts over
    };
    // What the withdraw button leads to, in the order the checks run.
    enum class CashOutcome {
        Nothing, // no preparation yet: the tap does nothing
        Message, // show `message` in the HUD's error style
        Proceed, // open the signed withdraw page
    };
    struct CashCheck {
        CashOutcome outcome = CashOutcome::Nothing;
        QString message;
    };

    // Each appearance: real-time route, no card, no branch, the default limit.
    // The last preparation stays until the next one replaces it.
    void reset();

    const std::optional<CashViewModel> &model() const { return m_model; }
    // A preparation answer; the route and the card stay as they are.
    void setModel(const InitCashModel &model) { m_model.emplace(model); }

    // "%@ 尾号(%@)" of each card of the preparation.
    QStringList cardTitles() const;
    // Chooses the card at `row` with its bank and limit; false (and nothing
    // changes) for a row outside the list.
    bool chooseCard(int row);
    const std::optional<MyBankCardListItemModel> &selectBankCard() const { return m_selectBankCard; }
    QString bankNameType() const { return m_bankNameType; }
    qint64 limitCashMoneyCents() const { return m_limitCents; }

    bool isOpenBranch() const { return m_isOpenBranch; }
    QString routFlag() const { return m_isOpenBranch ? QStringLiteral("Y") : QStringLiteral("N"); }
    const std::optional<QString> &branchNo() const { return m_branchNo; }
    void setBranchNo(const std::optional<QString> &branchNo) { m_branchNo = branchNo; }

    // The fee of the field's text (an amount of any number of whole digits;
    // beyond 64-bit cents the largest one, see NvMoney::typedCents).
    static QString feeText(const QString &amountText)
    {
        return FundsMoney::cashFeeText(NvMoney::typedCents(amountText, true).value_or(0));
    }

    AmountChange amountChanged(const QString &text);
    RouteChange selectRealTime(const QString &amountText);
    RouteChange selectLargeAmount();
    CashCheck cashCheck(const QString &amountText) const;
    // The signed page's parameters, in the page's order; nothing when there
    // is no card or no positive amount to send.
    std::optional<QVariantMap> cashParameters(const QString &amountText,
                                              const std::optional<QString> &payPassword) const;

private:
    void setRoute(bool largeAmount);

    std::optional<CashViewModel> m_model;
    std::optional<MyBankCardListItemModel> m_selectBankCard;
    QString m_bankNameType;
    qint64 m_limitCents = FundsMoney::kDefaultRealTimeLimitCents;
    bool m_isOpenBranch = false;
    std::optional<QString> m_branchNo;
};
