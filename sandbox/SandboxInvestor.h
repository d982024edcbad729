#pragma once

// The sandbox's investing data: what everyone sees (products, the transfer
// market, banners, banks, areas, notices) and what each investor owns
// (holdings, coupons, records, messages, bank cards, auto-tender). List items
// are JSON objects keyed as the API answers carry them. Seeded in
// SandboxSeed.cpp; changed by the route handlers under the state's lock.

#include "SandboxLedger.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

// Money of the sandbox: sums kept in cents; the answers carry yuan. centsOf
// reads a figure of the seed's or of an answer's JSON (never a request's
// amount: those are read as text, SandboxRoutes::readAmount).
inline qint64 centsOf(double yuan) { return qRound64(yuan * 100); }
inline double yuanOf(qint64 cents) { return double(cents) / 100.0; }
// Yuan with two decimals, worked from the cents ("1234.50", "-0.05").
inline QString centsText(qint64 cents)
{
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

struct SandboxMarket {
    QJsonArray banners;                    // {link, imageUrl, title}
    QJsonArray products;                   // list items and detail fields of the loan products
    QMap<QString, QJsonArray> tenders;     // product id -> investments {userName, tenderTime, money, ...}
    QJsonArray claims;                     // claims on the transfer market (list items and detail fields)
    QMap<QString, QJsonArray> claimLogs;   // claim id -> purchases {tenderTime, money, userName}
    QJsonArray notices;                    // {noticeName, createTime}
    QJsonArray banks;                      // banks cards may come from {id, name, nid, code}
    QJsonArray provinces;                  // {provCode, provName, sort}
    QJsonArray bankTypes;                  // {bankTypeCode, bankTypeName, sort, stat}
    QMap<QString, QJsonArray> cities;      // province code -> {cityCode, cityName}
    QMap<QString, QJsonArray> branches;    // city code + "/" + bank type -> {bankCode, bankName}
    QJsonObject areas;                     // the area list download: {"province": [...]}
    qint64 nextOfferId = 6001;             // the id of the next offer listed: ids are never given twice
};

struct SandboxAccount {
    // Figures in cents (the answers carry them in yuan). The balance moves
    // with each ledger entry; the others are rebuilt from the holdings
    // (SandboxLedger.h).
    qint64 useCents = 0;       // "useMoney"
    qint64 noUseCents = 0;     // "noUseMoney"
    qint64 toCollectCents = 0; // "toCollectMoney"
    qint64 earnCents = 0;      // "earnAmount"

    QString payPassword;        // empty: none set
    bool payPasswordLocked = false;
    QString realName;           // empty: real-name identification not passed
    QString idCard;
    QString email;
    bool emailBound = false;
    bool authorized = false;    // escrow authorisation given
    QString avatarUrl;
    QByteArray avatarImage;     // the picture last uploaded, served at avatarUrl

    QList<SandboxLedgerEntry> ledger; // every movement of the balance, oldest first
    QList<SandboxHolding> holdings;   // bids, loans and bought claims with their periods
    QList<SandboxListing> listings;   // shares of loans put on the transfer market, oldest first
    qint64 asOf = 0;                  // the latest event: the transferable holdings count their days to it

    QJsonArray bankCards;       // MyBankCardListItemModel
    QJsonArray investRecords;   // CapitalRecordModel (from the holdings)
    QJsonArray moneyRecords;    // MoneyRecordModel
    QJsonArray boughtBonds;     // BoughtBondModel (from the holdings)
    QJsonArray saleable;        // SaleableBondModel (from the holdings and listings)
    QJsonArray selling;         // SellingBondModel (from the listings)
    QJsonArray sold;            // SoldBondModel (from the listings)
    QJsonArray redEnvelopes;    // CouponsModel
    QJsonArray upRates;         // UpRateModel
    QJsonArray experiences;     // ExperienceMoneyModel
    QJsonArray repayPlan;       // PaymentRecordModel plus "state": 0 to collect, 1 collected (from the holdings)
    QJsonArray rechargeLogs;    // RechargeRecordModel
    QJsonArray cashLogs;        // CashRecordModel
    QJsonArray messages;        // MessageModel; status 0 unread, 1 read
    QJsonObject autoTender;     // AutoTenderDetail
    QJsonArray autoTenderLog;   // AutoTenderLogItemModel
};

// The seed: a small market and the demo investor's account, its history
// replayed into the ledger up to `now`.
SandboxMarket sandboxSeedMarket(qint64 now);
SandboxAccount sandboxSeedDemoAccount(SandboxMarket &market, qint64 now);
// The newcomer: registered, identified, a card bound and a recharge made,
// never lent (so the newcomers' products are for it).
SandboxAccount sandboxSeedNewcomerAccount(qint64 now);
// The least available balance, in whole yuan, with which any investor may
// switch automatic investing on ("minUseMoney" of its settings).
inline constexpr qint64 kSandboxAutoTenderMinUseYuan = 100;
// The automatic-investing settings of an investor who has saved none: off,
// the whole balance each time, no limit on term or rate.
QJsonObject sandboxUnsetAutoTender();

// Then every product's investment records, adding up to what it has sold:
// the demo investor's bids (put in by its history) and other investors'.
void sandboxSeedProductRecords(SandboxMarket &market, qint64 now);

// The repayment-type table: number (as text) -> display text.
QJsonObject sandboxRepayTypes();
