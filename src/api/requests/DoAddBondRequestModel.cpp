/*
 * Builds the claim-listing post dictionary, mapping each field to its snake_case form key.
 */
#include "api/requests/DoAddBondRequestModel.h"

QVariantMap DoAddBondRequestModel::DoAddBondRequestPost() const
{
    QVariantMap out;
    auto put = [&out](const char *key, const std::optional<QString> &value) {
        // Unset fields are skipped, so an untouched model yields an empty dictionary.
        if (value)
            out.insert(QLatin1String(key), *value);
    };
    put("session_id", sessionId);
    put("bond_apr", bondApr);
    put("bond_name", bondName);
    put("bond_money", bondMoney);
    put("borrow_id", borrowId);
    put("type", type);
    put("kfid", kfid);
    put("borrow_tender_id", borrowTenderId);
    return out;
}
