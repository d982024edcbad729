#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The claim-listing form's request, filled by the listing screen. Every field
// holds nothing until set.
class DoAddBondRequestModel
{
public:
    std::optional<QString> sessionId;      // "session_id": the preparing answer's one-time token
    std::optional<QString> bondApr;        // "bond_apr"
    std::optional<QString> bondName;       // "bond_name"
    std::optional<QString> bondMoney;      // "bond_money"
    std::optional<QString> borrowId;       // "borrow_id"
    std::optional<QString> type;           // "type"
    std::optional<QString> kfid;           // "kfid"
    std::optional<QString> borrowTenderId; // "borrow_tender_id"

    // A new dictionary holding each field that is set, under its form key.
    QVariantMap DoAddBondRequestPost() const;
};
