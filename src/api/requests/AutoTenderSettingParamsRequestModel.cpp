/*
 * Builds the auto-tender settings form's dictionary, with the same key name as each field.
 */
#include "api/requests/AutoTenderSettingParamsRequestModel.h"

QVariantMap AutoTenderSettingParamsRequestModel::autoTenderSettingParams() const
{
    QVariantMap out;
    auto put = [&out](const char *key, const std::optional<QString> &value) {
        // An absent field leaves its key out rather than sending empty text.
        if (value)
            out.insert(QLatin1String(key), *value);
    };
    put("enable", enable);
    put("aprDown", aprDown);
    put("tenderStyle", tenderStyle);
    put("min", min);
    put("max", max);
    put("money", money);
    put("style", style);
    put("timelimitDown", timelimitDown);
    put("timelimitUp", timelimitUp);
    return out;
}
