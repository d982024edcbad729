#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The purchase page's query, collected field by field by the purchase screen.
// Every field holds nothing until set.
class DoInvestRequestModel
{
public:
    std::optional<QString> money;          // the amount as typed
    std::optional<QString> pwd;            // directional password (plain; encoded when sent)
    std::optional<QString> paypwd;         // pay password (plain; encoded when sent)
    std::optional<QString> red_ids;        // chosen red packets, joined by ","
    std::optional<QString> experience_ids; // chosen experience coupons, joined by ","
    std::optional<QString> up_rate_id;     // chosen rate-up coupon
    std::optional<QString> sessionId;      // the preparing answer's one-time token
    std::optional<QString> uuid;           // the product (for a claim: the product behind it)
    std::optional<QString> id;             // the claim (claims only)

    // A new dictionary: each field that holds something under its key ("pwd"
    // and "paypwd" Base64-encoded, the session id as "session_id"), and always
    // "ifweb": "1".
    QVariantMap doInvestPost() const;
};
