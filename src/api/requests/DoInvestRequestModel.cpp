/*
 * Builds the purchase query dictionary from whichever fields the purchase screen has set.
 */
#include "api/requests/DoInvestRequestModel.h"

#include "core/NvAppService.h"

QVariantMap DoInvestRequestModel::doInvestPost() const
{
    QVariantMap out;
    auto put = [&out](const char *key, const std::optional<QString> &value) {
        if (value)
            out.insert(QLatin1String(key), *value);
    };
    put("money", money);
    // The passwords go in only in encoded form, through NvAppService's Base64 helper.
    if (pwd)
        out.insert(QStringLiteral("pwd"), NvAppService::base64StringFromText(*pwd));
    if (paypwd)
        out.insert(QStringLiteral("paypwd"), NvAppService::base64StringFromText(*paypwd));
    put("red_ids", red_ids);
    put("experience_ids", experience_ids);
    put("up_rate_id", up_rate_id);
    put("session_id", sessionId);
    put("uuid", uuid);
    put("id", id);
    // Added unconditionally, so even an untouched model yields a one-entry dictionary.
    out.insert(QStringLiteral("ifweb"), QStringLiteral("1"));
    return out;
}
