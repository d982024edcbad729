#pragma once

#include "AttributedText.h"

#include <QString>

// One row of a product list: a loan product, a claim on the transfer market
// or one of the investor's own saleable holdings. Every text is prepared here
// (by ProdulistViewModel); the cell only places them.
struct ProduListViewCellModel {
    AttributedText name;
    AttributedText timeLimited;  // the term line
    AttributedText loweraccount; // minimum purchase, discount rate or transferable amount
    AttributedText apr;          // the large rate text

    bool SoldOut = false;
    // Products and claims: "已售罄" when sold out, else empty; holdings: the server's holding type.
    QString type;
    int newbieOnly = 0;   // products only
    double progress = 0;  // percent 0..100 (products and claims)
    QString uuid;
    QString id;           // products and claims
    double remainMoney = 0; // yuan: a claim's remaining amount, a holding's transferable amount
    // Holdings only, for the listing form.
    QString borrowId;
    QString kfid;
    QString borrowTenderId;
};
