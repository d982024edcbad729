#pragma once

#include "api/models/FundsModels.h"

#include <QString>

#include <optional>
#include <vector>

// What the quick-recharge form shows and uses of a preparation answer. The
// cards always follow the latest answer, so the form never works from a
// card list older than its session.
class RechargeViewModel
{
public:
    RechargeViewModel() = default;
    explicit RechargeViewModel(const InitRechargeModel &model) { setDataModel(model); }

    bool hasDataModel() const { return m_dataModel.has_value(); }
    const std::optional<InitRechargeModel> &dataModel() const { return m_dataModel; }
    void setDataModel(const InitRechargeModel &model);

    QString sessionId() const { return m_dataModel ? m_dataModel->sessionId : QString(); }
    QString bankNum() const { return m_dataModel ? m_dataModel->bankNumber : QString(); }
    const std::vector<MyBankCardListItemModel> &bankList() const { return m_bankList; }
    // "1,234.50": the balance with two decimals and thousands separators.
    QString useMoneyStr() const;
    // "1,234.50元" as the form shows the balance; the unknown figure before an answer.
    QString useMoneyText() const;
    std::optional<QString> mobilephoneStr() const;

private:
    std::optional<InitRechargeModel> m_dataModel;
    std::vector<MyBankCardListItemModel> m_bankList;
};
