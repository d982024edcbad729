#pragma once

#include "api/models/Models.h"

#include <QString>
#include <QStringList>

#include <optional>

class AutoTenderSettingParamsRequestModel;

// The parameter form's view model: the saved settings and the balance text.
// The cells fill themselves from it only when the saved settings are enabled.
class AutoTenderSettingTableViewViewModel
{
public:
    AutoTenderSettingTableViewViewModel() = default;
    explicit AutoTenderSettingTableViewViewModel(const AutoTenderDetail &settings) : dataModel(settings) {}

    std::optional<AutoTenderDetail> dataModel;
    QString userMoneyStr;

    // Saved settings the cells show (present and enabled).
    bool fillsCells() const { return dataModel && dataModel->enable != 0; }

    qint64 customTenderMoneyType() const { return dataModel ? dataModel->tenderStyle : 0; }
    bool customTimeSelect() const { return dataModel && dataModel->timelimitUp != 0; }
    bool customAprSelect() const { return dataModel && dataModel->aprDown > 0; }
    bool anyuefenqiRepayType() const { return dataModel && repayType(dataModel->style, 1); }
    bool yicixingdaoqiRepayType() const { return dataModel && repayType(dataModel->style, 2); }
    bool meiyuehuanxiRepayType() const { return dataModel && repayType(dataModel->style, 3); }
    bool xianxihoubenRepayType() const { return dataModel && repayType(dataModel->style, 4); }

    // Whether the comma-separated codes hold `code`; an empty text is the
    // single code 0.
    static bool repayType(const QString &style, qint64 code);
    QStringList getDataArray() const;
};

// The form's rules over its request: when the save button is enabled, and
// the checks a tap on it runs before anything is sent.
namespace AutoTenderSettingRules {

bool amountComplete(const AutoTenderSettingParamsRequestModel &request);
bool termComplete(const AutoTenderSettingParamsRequestModel &request);
bool rateComplete(const AutoTenderSettingParamsRequestModel &request);
bool repaymentComplete(const AutoTenderSettingParamsRequestModel &request);
bool isComplete(const AutoTenderSettingParamsRequestModel &request);

// The message of the first failing save check, nothing when the request may go.
std::optional<QString> saveCheck(const AutoTenderSettingParamsRequestModel &request);

// The integer / double reading of an optional request text (absent reads 0).
qint64 integerOf(const std::optional<QString> &text);
double doubleOf(const std::optional<QString> &text);

} // namespace AutoTenderSettingRules
