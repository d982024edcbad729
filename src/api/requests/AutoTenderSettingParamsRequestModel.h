#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The auto-tender parameter form's request: nine texts, each sent under its
// own name, all absent until the form sets them.
class AutoTenderSettingParamsRequestModel
{
public:
    std::optional<QString> enable;        // "true" when saved
    std::optional<QString> aprDown;       // lowest annual rate in percent, "%.2f"
    std::optional<QString> tenderStyle;   // 1 whole balance, 2 fixed amount, 3 range, 0 deselected
    std::optional<QString> min;           // range lower bound, whole yuan
    std::optional<QString> max;           // range upper bound, whole yuan
    std::optional<QString> money;         // fixed amount, whole yuan
    std::optional<QString> style;         // repayment codes joined by ","
    std::optional<QString> timelimitDown; // shortest term in months
    std::optional<QString> timelimitUp;   // longest term in months

    // A new dictionary holding each field that is present, under its name.
    QVariantMap autoTenderSettingParams() const;
};
