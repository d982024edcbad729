/*
 * Holds the withdrawal form's state: the chosen card, its real-time limit, the route and the
 * branch number. It turns typed amounts into balance caps, route switches, fee text, checks and
 * request parameters. An amount above the card's limit switches to the large-amount route, which
 * needs a branch. Dropping back to or under the limit switches back and clears the branch.
 * cashCheck() decides whether the form may go on, and cashParameters() builds the request map.
 */
#include "CashFormViewModel.h"

#include "core/NvAppService.h"
#include "core/NvMoney.h"

void CashFormViewModel::reset()
{
    m_selectBankCard.reset();
    m_bankNameType.clear();
    m_limitCents = FundsMoney::kDefaultRealTimeLimitCents;
    m_isOpenBranch = false;
    m_branchNo.reset();
}

QStringList CashFormViewModel::cardTitles() const
{
    QStringList titles;
    if (m_model)
        for (const MyBankCardListItemModel &card : m_model->bankList)
            titles << FundsMoney::cardTitle(card);
    return titles;
}

bool CashFormViewModel::chooseCard(int row)
{
    // A row out of range changes nothing and returns false.
    if (!m_model || row < 0 || size_t(row) >= m_model->bankList.size())
        return false;
    const MyBankCardListItemModel &card = m_model->bankList.at(size_t(row));
    m_selectBankCard = card;
    m_bankNameType = card.bankName;
    // A card that names no real-time limit keeps the default one.
    m_limitCents = m_model->realTimeLimits.at(size_t(row)).value_or(FundsMoney::kDefaultRealTimeLimitCents);
    return true;
}

void CashFormViewModel::setRoute(bool largeAmount)
{
    m_isOpenBranch = largeAmount;
    // Leaving the large-amount route leaves its branch behind.
    if (!largeAmount)
        m_branchNo.reset();
}

CashFormViewModel::AmountChange CashFormViewModel::amountChanged(const QString &text)
{
    AmountChange change;
    // With no balance there is nothing to cap to: the withdraw check names the problem.
    const qint64 balance = m_model ? m_model->useMoney : 0;
    std::optional<qint64> cents = NvMoney::typedCents(text, true);
    // With a balance of 10000 cents and 150.00 typed (15000), the field text is replaced by the
    // balance and the amount is capped at 10000.
    if (balance != 0 && cents && *cents > balance) {
        change.text = NvMoney::plainText(balance);
        cents = balance;
    }
    const qint64 amount = cents.value_or(0);
    // With a 50000-cent limit, 60000 opens the large-amount route, and a later 40000 closes it
    // again and clears the branch. Exactly 50000 stays real-time.
    if (amount > m_limitCents && !m_isOpenBranch) {
        setRoute(true);
        change.routeChanged = true;
    } else if (amount <= m_limitCents && m_isOpenBranch) {
        setRoute(false);
        change.routeChanged = true;
        change.branchCleared = true;
    }
    // The fee is worked out from the capped amount, not from the typed text.
    change.fee = FundsMoney::cashFeeText(amount);
    return change;
}

CashFormViewModel::RouteChange CashFormViewModel::selectRealTime(const QString &amountText)
{
    RouteChange change;
    // Over the limit, real-time is refused with a message and the route stays as it is.
    if (NvMoney::typedCents(amountText, true).value_or(0) > m_limitCents) {
        change.message = QStringLiteral("提现金额超出实时限额，请使用大额提现");
        return change;
    }
    if (!m_isOpenBranch)
        return change;
    setRoute(false);
    change.changed = true;
    change.branchCleared = true;
    return change;
}

CashFormViewModel::RouteChange CashFormViewModel::selectLargeAmount()
{
    RouteChange change;
    if (m_isOpenBranch)
        return change;
    setRoute(true);
    change.changed = true;
    return change;
}

CashFormViewModel::CashCheck CashFormViewModel::cashCheck(const QString &amountText) const
{
    auto message = [](const QString &text) { return CashCheck{CashOutcome::Message, text}; };
    // Without a model the result is a default-built CashCheck.
    if (!m_model)
        return {};
    if (!m_selectBankCard)
        return message(QStringLiteral("请选择提现银行卡"));
    const std::optional<qint64> cents = NvMoney::typedCents(amountText, true);
    if (cents && *cents > m_model->useMoney)
        return message(QStringLiteral("提现金额大于可用余额"));
    // Nothing to withdraw is no withdrawal: "0" or "0.00" is refused like an empty field.
    if (!cents || *cents <= 0)
        return message(QStringLiteral("请输入提现金额"));
    // The checks run in order: card, balance, amount, then a branch on the large-amount route;
    // only the first failure is reported.
    if (m_isOpenBranch && !m_branchNo)
        return message(QStringLiteral("请获取支行信息"));
    return {CashOutcome::Proceed, QString()};
}

std::optional<QVariantMap> CashFormViewModel::cashParameters(const QString &amountText,
                                                             const std::optional<QString> &payPassword) const
{
    const std::optional<qint64> cents = NvMoney::typedCents(amountText);
    // Without a card or a positive amount there is no request at all.
    if (!m_selectBankCard || !cents || *cents <= 0)
        return std::nullopt;
    QVariantMap parameters{
        {QStringLiteral("session_id"), m_model ? m_model->sessionId : QString()},
        {QStringLiteral("bank_no"), m_selectBankCard->cardNumber},
        {QStringLiteral("money"), NvMoney::plainText(*cents)},
        {QStringLiteral("ifweb"), QStringLiteral("1")},
        {QStringLiteral("bank"), m_bankNameType},
        {QStringLiteral("routFlag"), routFlag()},
    };
    if (payPassword)
        parameters.insert(QStringLiteral("paypwd"), NvAppService::base64StringFromText(*payPassword));
    if (m_branchNo)
        parameters.insert(QStringLiteral("branchNo"), *m_branchNo);
    return parameters;
}
