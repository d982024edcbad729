// The user facade's second half: the investor's records, the seller side of
// debt transfer, coupons and messages (auto-tender: AutoTenderRoutes.cpp).
#include "CouponRules.h"
#include "Routes.h"
#include "RouteSupport.h"
#include "SandboxLedger.h"

#include <QJsonObject>

using namespace SandboxRoutes;

namespace {

// A paged list of the user's own items; with the server, the addresses of
// what it serves itself in them (agreement pages) made whole.
SandboxServer::Handler pagedList(QJsonArray SandboxAccount::*list, const SandboxServer *own = nullptr)
{
    // Each list route checks that 'page' is present with require, then checks its value with
    // readPage, and returns the first refusal before it touches the account.
    return loggedIn([list, own](const SandboxRequest &r, SandboxState &, SandboxAccount &a) {
        if (auto bad = require(r, {"page"}))
            return *bad;
        const NumberField page = readPage(r);
        if (auto bad = refusalOf(page))
            return *bad;
        // The member pointer chosen at registration picks which of the account's arrays this route
        // pages through, so one handler body serves every list.
        const QJsonObject items = SandboxState::page(a.*list, int(page.value));
        // Only the claim lists registered with &server get their own-served addresses joined to
        // baseUrl; a null own returns the page untouched.
        return SandboxServer::ok(own ? withOwnAddresses(items, own->baseUrl()) : items);
    });
}

// Like pagedList, but the caller also sets the page size, which readNumber reads with kPageSize,
// and no addresses are rewritten.
SandboxServer::Handler couponList(QJsonArray SandboxAccount::*list)
{
    return loggedIn([list](const SandboxRequest &r, SandboxState &, SandboxAccount &a) {
        if (auto bad = require(r, {"page", "page_size"}))
            return *bad;
        const NumberField page = readPage(r);
        if (auto bad = refusalOf(page))
            return *bad;
        const NumberField size = readNumber(r, "page_size", kPageSize);
        if (auto bad = refusalOf(size))
            return *bad;
        return SandboxServer::ok(SandboxState::page(a.*list, int(page.value), int(size.value)));
    });
}

// The detail of an investment whose product is still on sale: no periods
// yet; the interest its product's rule pays on it.
QJsonObject openInvestmentDetail(const QJsonObject &record, const std::optional<QJsonObject> &product)
{
    // With no product found, apr, profit and repaymentType come out as 0 and uuid as empty, so the
    // detail still renders from the record alone.
    const double money = record.value("money").toDouble();
    const double apr = product ? product->value("apr").toDouble() : 0;
    // The product stores repayType and timeType as strings and timeLimit as a number; the interest
    // is worked out in cents on the record's money and turned back into yuan.
    const double profit = product ? yuanOf(sandboxTermInterest(product->value("repayType").toString().toInt(),
                                                               product->value("timeType").toString().toInt(),
                                                               product->value("timeLimit").toInt(), centsOf(money), apr))
                                  : 0;
    // Nothing has been collected yet, so profitYet is 0 and collectProfit equals totalProfit; the
    // agreement address stays relative for the caller's withOwnAddresses.
    return QJsonObject{
        {"id", record.value("id")},
        {"uuid", product ? product->value("uuid") : QJsonValue("")},
        {"name", record.value("name")},
        {"money", money},
        {"starTime", record.value("starTime")},
        {"interestTime", 0},
        {"dueDateTime", 0},
        {"status", record.value("status")},
        {"statusStr", record.value("statusStr")},
        {"apr", apr},
        {"repaymentType", product ? product->value("repayType").toString().toInt() : 0},
        {"discount", 0},
        {"totalProfit", profit},
        {"profitYet", 0},
        {"collectProfit", profit},
        {"protrcolUrl", "/protocol/invest.html?id=" + record.value("id").toString()},
        {"collections", QJsonArray()},
    };
}

} // namespace

void registerUserRecordsRoutes(SandboxServer &server)
{
    server.addRoute("/app/account/investRecordList.html", pagedList(&SandboxAccount::investRecords));
    server.addRoute("/app/account/logList.html", pagedList(&SandboxAccount::moneyRecords));
    server.addRoute("/app/account/rechargeLogList.html", pagedList(&SandboxAccount::rechargeLogs));
    server.addRoute("/app/account/cashLogList.html", pagedList(&SandboxAccount::cashLogs));
    server.addRoute("/app/bond/boughtBondList.html", pagedList(&SandboxAccount::boughtBonds));
    server.addRoute("/app/bond/saleableBondList.html", pagedList(&SandboxAccount::saleable));
    // These two lists hold agreement pages that the server serves itself, so they get the server
    // pointer and the others do not.
    server.addRoute("/app/bond/sellingBondList.html", pagedList(&SandboxAccount::selling, &server));
    server.addRoute("/app/bond/soldBondList.html", pagedList(&SandboxAccount::sold, &server));
    server.addRoute("/app/extra/messageList.html", pagedList(&SandboxAccount::messages));
    server.addRoute("/app/invest/redEnvelopeList.html", couponList(&SandboxAccount::redEnvelopes));
    server.addRoute("/app/invest/upRateList.html", couponList(&SandboxAccount::upRates));
    server.addRoute("/app/invest/experienceList.html", couponList(&SandboxAccount::experiences));

    // The server is captured by reference so that baseUrl is read at request time; a holding found
    // by the id takes precedence over the plain record.
    server.addRoute("/app/account/investRecordDetail.html", loggedIn([&server](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        if (auto bad = requireFilled(r, {"id"}))
            return *bad;
        if (const SandboxHolding *h = sandboxHolding(a, param(r, "id"), false))
            return SandboxServer::ok(withOwnAddresses(sandboxInvestDetail(*h), server.baseUrl()));
        // A record without a holding behind it: its detail comes from the
        // record and its product.
        const std::optional<QJsonObject> record = findIn(a.investRecords, "id", param(r, "id"));
        if (!record)
            return notFound(QStringLiteral("投资记录"));
        // The product is matched by the record's name, not by an id; a record whose name matches
        // no product gets the zero-profit detail.
        return SandboxServer::ok(withOwnAddresses(
            openInvestmentDetail(*record, findIn(state.market.products, "name", record->value("name").toString())),
            server.baseUrl()));
    }));

    server.addRoute("/app/bond/boughDetail.html", loggedIn([&server](const SandboxRequest &r, SandboxState &, SandboxAccount &a) {
        if (auto bad = requireFilled(r, {"tender_id"}))
            return *bad;
        // The holding lookup here passes true as its third argument, where investRecordDetail
        // passes false for the same kind of id.
        const SandboxHolding *h = sandboxHolding(a, param(r, "tender_id"), true);
        if (!h)
            return notFound(QStringLiteral("债权记录"));
        return SandboxServer::ok(withOwnAddresses(sandboxBoughtDetail(*h), server.baseUrl()));
    }));

    // status: 0 instalments still to collect, 1 collected.
    server.addRoute("/app/account/investRepayPlan.html", loggedIn([](const SandboxRequest &r, SandboxState &, SandboxAccount &a) {
        if (auto bad = require(r, {"page", "status"}))
            return *bad;
        const NumberField page = readPage(r);
        if (auto bad = refusalOf(page))
            return *bad;
        // readNumber bounds status through its NumberKind; the loop below compares it with each
        // plan entry's 'state'.
        const NumberField status = readNumber(r, "status", NumberKind{QStringLiteral("回款状态"), 0, 0, 1});
        if (auto bad = refusalOf(status))
            return *bad;
        // Filtering happens before paging, so page numbers count only the matching instalments:
        // with 25 entries of which 12 are collected, status 1 pages over those 12 alone.
        QJsonArray matching;
        for (const QJsonValue v : a.repayPlan) {
            if (v.toObject().value("state").toInt() == status.value)
                matching.append(v);
        }
        return SandboxServer::ok(SandboxState::page(matching, int(page.value)));
    }));

    // The interest a buyer of the claim would earn on the amount.
    server.addRoute("/app/bond/detailInterest.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &) {
        if (auto bad = requireFilled(r, {"money", "id"}))
            return *bad;
        // The claim is looked up before money is parsed, so an unknown id is reported as not found
        // even when the amount is also bad.
        const std::optional<MarketClaim> claim = findMarketClaim(state, param(r, "id"));
        if (!claim)
            return notFound(QStringLiteral("债权"));
        const AmountField money = readAmount(r, "money", QStringLiteral("金额"));
        if (!money)
            return SandboxServer::fail(kBadParameter, money.refusal);
        // What the share earns over the days left, by the rule every purchase follows.
        const SandboxClaimQuote quote = sandboxClaimQuote(claim->claim, money.cents, state.now());
        // quote.earnings is in cents and is converted to yuan; hasInterest is always returned as
        // 0.
        return SandboxServer::ok(QJsonObject{{"interest", yuanOf(quote.earnings)}, {"hasInterest", 0}});
    }));

    // type 1 deletes the message, 4 marks it read.
    server.addRoute("/app/extra/messageSetting.html", loggedIn([](const SandboxRequest &r, SandboxState &, SandboxAccount &a) {
        if (auto bad = requireFilled(r, {"type", "id"}))
            return *bad;
        int index = -1;
        // findIn hands back a copy together with its index, and the index is what removeAt and
        // replace act on.
        const std::optional<QJsonObject> message = findIn(a.messages, "id", param(r, "id"), &index);
        if (!message)
            return notFound(QStringLiteral("消息"));
        // The message must exist before type is checked, so a bad id is reported ahead of a bad
        // type.
        const NumberField type = readNumber(r, "type", NumberKind{QStringLiteral("操作类型"), 0, 1, 4});
        if (auto bad = refusalOf(type))
            return *bad;
        if (type.value == 1) {
            a.messages.removeAt(index);
        } else if (type.value == 4) {
            // Marking the message read edits the copy and writes it back at the same index,
            // because changing the copy alone would leave the array as it was.
            QJsonObject read = *message;
            read.insert("status", 1);
            a.messages.replace(index, read);
        } else {
            // A type that readNumber lets through but that is neither 1 nor 4 ends here.
            return SandboxServer::fail(kBadParameter, QStringLiteral("操作类型无效"));
        }
        return SandboxServer::ok();
    }));

    server.addRoute("/app/invest/redEnvelopeExchange.html", loggedIn([](const SandboxRequest &r, SandboxState &state, SandboxAccount &a) {
        if (auto bad = requireFilled(r, {"id"}))
            return *bad;
        int index = -1;
        const std::optional<QJsonObject> packet = findIn(a.redEnvelopes, "id", param(r, "id"), &index);
        if (!packet)
            return notFound(QStringLiteral("红包"));
        // Money only for a packet a purchase could still spend.
        const qint64 now = state.now();
        // canExcharge is compared as the string "1", and usability is judged at the same now that
        // sandboxMarkCouponUsed later records.
        if (packet->value("canExcharge").toString() != QLatin1String("1") || !sandboxCouponUsable(*packet, now))
            return SandboxServer::fail(kRefused, QStringLiteral("该红包不可兑换"));
        // The packet is marked used before the money is credited; the amount and name come from
        // the copy taken before marking, so marking cannot change them.
        sandboxMarkCouponUsed(a.redEnvelopes, index, now);
        sandboxExchangeRedPacket(a, centsOf(packet->value("amount").toDouble()), packet->value("name").toString(), now);
        return SandboxServer::ok(QJsonObject{}, QStringLiteral("兑换成功"));
    }));

    // The older listing call comes without the one-time session id the
    // listing needs; the listing itself is in FundsRoutes (doAddBond.html).
}
