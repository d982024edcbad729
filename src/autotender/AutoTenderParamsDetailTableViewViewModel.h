#pragma once

#include "api/models/Models.h"

#include <QList>
#include <QString>

#include <optional>

// The saved automatic-investing settings as four read-only rows, and the
// balance check of the edit button.
class AutoTenderParamsDetailTableViewViewModel
{
public:
    struct Row {
        QString title;
        QString detail;
    };

    AutoTenderParamsDetailTableViewViewModel() = default; // placeholders: "--", "--", "不限制", "--"
    explicit AutoTenderParamsDetailTableViewViewModel(const AutoTenderDetail &settings);

    std::optional<AutoTenderDetail> dataModel;
    qint64 userMoney = 0;   // whole yuan
    qint64 minUseMoney = 0; // whole yuan

    QList<Row> dataArray() const;
    // Editing needs a balance of at least the minimum.
    bool mayEdit() const { return userMoney >= minUseMoney; }
    QString lowBalanceMessage() const { return QStringLiteral("可用余额小于%1元").arg(minUseMoney); }

    static QString amountText(const std::optional<AutoTenderDetail> &settings);
    static QString termText(const std::optional<AutoTenderDetail> &settings);
    static QString rateText(const std::optional<AutoTenderDetail> &settings);
    static QString repaymentText(const std::optional<AutoTenderDetail> &settings);
};
