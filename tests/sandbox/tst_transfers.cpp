// A claim sold on the transfer market between two investors: what moves
// from the seller to the buyer, and what is refused. The demo investor sells
// a share of a loan to another investor, who buys it through the purchase's
// JSON form. The seed is laid out around a fixed moment in a fixed zone
// (2027-01-13 10:00 in Shanghai), so the dates and the interest they carry
// are worked by hand.
#include "SandboxServer.h"
#include "SandboxTestSupport.h"
#include "support/Checked.h"
#include "SandboxState.h"
#include "support/SandboxFixture.h"
#include "support/ScreenTest.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace {

constexpr qint64 kHour = 3600LL * 1000;

// 88002: the demo investor's 20,000 of 鑫享计划QV2405010 (11 %, monthly
// interest, the principal at the end), lent from 2026-12-05 11:00: eleven
// periods to come on the 5th at 11:00, 2027-02-05 to 12-05, each paying
// 20,000 × 11 % × 30 ÷ 360 = 183.33 of interest.
const char *const kSeller = "88002";

// A period of a payback plan: its due moment, principal and interest.
struct Row {
    QString due;
    qint64 capital = 0;
    qint64 interest = 0;
};

} // namespace

class TestTransfers : public QObject, protected SandboxTestBase
{
    Q_OBJECT

    SandboxTokens m_seller;
    SandboxTokens m_buyer;


    QJsonObject callAs(const SandboxTokens &tokens, const QString &path, const QVariantMap &params)
    {
        return signedCall(server(), tokens, path, params);
    }

    QJsonObject dataOf(const SandboxTokens &tokens, const QString &path, const QVariantMap &params = {})
    {
        return callAs(tokens, path, params).value("resData").toObject();
    }

    // The seller puts `money` of its holding on the market at `rate` percent
    // off; the new offer's id.
    QString list(const QString &holdingId, const QString &money, const QString &rate)
    {
        const QString session = dataOf(m_seller, "/app/bond/toAddBond.html").value("sessionId").toString();
        const QJsonObject listed = callAs(m_seller, "/app/bond/doAddBond.html",
                                          {{"session_id", session}, {"bond_apr", rate}, {"bond_money", money},
                                           {"borrow_tender_id", holdingId}, {"kfid", "kf" + holdingId}, {"type", "1"},
                                           {"bond_name", "转让" + holdingId}});
        if (listed.value("resCode").toInt() != 1)
            return {};
        return dataOf(m_seller, "/app/bond/sellingBondList.html", {{"page", 1}}).value("list").toArray().first()
            .toObject().value("id").toString();
    }

    // The buyer buys `money` of the offer through the purchase's JSON form.
    QJsonObject buy(const QString &offer, const QString &money)
    {
        const QString session = dataOf(m_buyer, "/app/bond/toBond.html", {{"id", offer}}).value("sessionId").toString();
        return callAs(m_buyer, "/app/bond/doBond.html",
                      {{"id", offer}, {"money", money}, {"session_id", session},
                       {"paypwd", QString::fromLatin1(QByteArray("135790").toBase64())}});
    }

    // The periods still to come of the loan `uuid` in the investor's payback plan, by due date.
    QList<Row> rowsToCome(const SandboxTokens &tokens, const QString &uuid)
    {
        QList<Row> rows;
        for (int page = 1;; ++page) {
            const QJsonObject answer = dataOf(tokens, "/app/account/investRepayPlan.html", {{"status", 0}, {"page", page}});
            const QJsonArray list = answer.value("list").toArray();
            for (const QJsonValue v : list) {
                const QJsonObject row = v.toObject();
                if (row.value("uuid").toString() == uuid)
                    rows << Row{local(row.value("repaymentTime").toInteger()), cents(row.value("capital")),
                                cents(row.value("interest"))};
            }
            if (list.isEmpty() || page >= answer.value("pageCount").toInt())
                return rows;
        }
    }

    QString uuidOf(const QString &holdingId)
    {
        auto guard = state().lock();
        return sandboxHolding(state().accounts[state().demoUserId], holdingId, false)->uuid;
    }

    qint64 balanceOf(const SandboxTokens &tokens) { return cents(dataOf(tokens, "/app/account/basic.html").value("useMoney")); }

private Q_SLOTS:
    void initTestCase()
    {
        // The seed's calendar is the zone's: pin it so the dates hold anywhere.
        qputenv("TZ", "Asia/Shanghai");
        tzset();
    }

    // A fresh sandbox seeded at the fixed moment, its clock standing still
    // there an hour later; the demo investor sells, another investor
    // (139****9000, 30,000.00 recharged, trading password 135790) buys.
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        m_now = moment("2027-01-13 10:00") + kHour;
        CHECKED(startSandbox(m_sandbox, moment("2027-01-13 10:00"), &m_now));
        auto guard = state().lock();
        m_seller = state().issueTokens(state().demoUserId);
        m_buyer = state().issueTokens(addOtherInvestor(state(), 3000000, m_now, QStringLiteral("R202701130001")));
    }

    void cleanup()
    {
        stopSandbox();
    }

    // The whole of what is to come sold, in two purchases: 100.01 of the
    // 20,000 of 88002, then the other 19,899.99. The form quotes a share's
    // earnings by its whole yuan, so the two quotes leave a few cents of the
    // periods' interest behind; they go with the last purchase. The buyer
    // then holds every period as the seller held it (183.33, and 183.34 each
    // third month, 2,016.67 in all, the 20,000 with the last), and the seller's record has
    // nothing left to collect.
    void wholeSaleLeavesTheSellerNothing()
    {
        const QString uuid = uuidOf(kSeller);
        const QString offer = list(kSeller, "20000.00", "1.0");
        QVERIFY(!offer.isEmpty());
        for (const QString &money : {QStringLiteral("100.01"), QStringLiteral("19899.99")}) {
            m_now += kHour;
            const QJsonObject bought = buy(offer, money);
            QVERIFY2(bought.value("resCode").toInt() == 1, qPrintable(bought.value("resMsg").toString()));
        }

        const QList<Row> buyer = rowsToCome(m_buyer, uuid);
        QMap<QString, Row> byDate;
        for (const Row &row : buyer) {
            byDate[row.due].capital += row.capital;
            byDate[row.due].interest += row.interest;
        }
        QCOMPARE(byDate.size(), 11);
        qint64 interest = 0;
        for (int month = 2; month <= 12; ++month) {
            const QString due = QStringLiteral("2027-%1-05 11:00").arg(month, 2, 10, QLatin1Char('0'));
            QVERIFY2(byDate.contains(due), qPrintable(due));
            QVERIFY2(byDate.value(due).interest == (month % 3 == 0 ? 18334 : 18333), qPrintable(due));
            QVERIFY2(byDate.value(due).capital == (month == 12 ? 2000000 : 0), qPrintable(due));
            interest += byDate.value(due).interest;
        }
        QCOMPARE(interest, qint64(201667));

        const QJsonObject seller = dataOf(m_seller, "/app/account/investRecordDetail.html", {{"id", kSeller}});
        QCOMPARE(cents(seller.value("money")), qint64(0));
        QCOMPARE(cents(seller.value("collectProfit")), qint64(0));
        for (const Row &row : rowsToCome(m_seller, uuid))
            QVERIFY2(row.capital == 0 && row.interest == 0, qPrintable(row.due));
    }

    // A period falling due at the very moment of a sale was owed to the
    // seller: 1,000 of 88002, put up at no discount an hour before the
    // period of 2027-02-05 11:00 and bought at that moment (the sandbox has
    // not paid it in yet). The seller keeps its 183.33 whole; the buyer's
    // periods begin with 03-05: ten months of 1,000 × 11 % ÷ 12, 91.67 in
    // all, the 1,000 with the last. No day of the new period has passed:
    // the buyer pays the 1,000.00 alone.
    void periodDueAtTheSaleStaysWithTheSeller()
    {
        const QString uuid = uuidOf(kSeller);
        m_now = moment("2027-02-05 10:00");
        const QString offer = list(kSeller, "1000.00", "0.0");
        QVERIFY(!offer.isEmpty());
        m_now = moment("2027-02-05 11:00");
        const qint64 before = balanceOf(m_buyer);
        const QJsonObject bought = buy(offer, "1000.00");
        QVERIFY2(bought.value("resCode").toInt() == 1, qPrintable(bought.value("resMsg").toString()));
        QCOMPARE(before - balanceOf(m_buyer), qint64(100000));

        bool found = false;
        for (const Row &row : rowsToCome(m_seller, uuid)) {
            if (row.due == QLatin1String("2027-02-05 11:00")) {
                found = true;
                QCOMPARE(row.capital, qint64(0));
                QCOMPARE(row.interest, qint64(18333));
            }
        }
        QVERIFY(found);
        const QList<Row> buyer = rowsToCome(m_buyer, uuid);
        QCOMPARE(buyer.size(), 10);
        qint64 interest = 0, capital = 0;
        for (const Row &row : buyer) {
            QVERIFY2(row.due > QLatin1String("2027-02-05 11:00"), qPrintable(row.due));
            interest += row.interest;
            capital += row.capital;
        }
        QCOMPARE(buyer.first().due, QStringLiteral("2027-03-05 11:00"));
        QCOMPARE(interest, qint64(9167));
        QCOMPARE(capital, qint64(100000));
    }

    // A sale is bounded by the principal still to come. 10,000 lent in
    // 月月盈QV2405003 (10.2 %, twelve equal instalments) from the seed's
    // moment, the whole of it put up at no discount. Each month pays
    // 10,000 × 0.85 % ÷ (1 − 1.0085^−12) = 880.09; the first (2027-02-13
    // 10:00) 85.00 of interest and 795.09 of principal. An hour after it
    // fell due 9,204.91 of principal is still to come: a buyer may have
    // that much (for 9,204.91: no discount, no day of interest accrued), not
    // a cent more, and a refusal moves nothing. A claim repaid in equal
    // instalments is bought whole: each offer is of the amount bought.
    void saleIsBoundedByThePrincipalToCome_data()
    {
        QTest::addColumn<QString>("money");
        QTest::addColumn<bool>("sold");
        QTest::newRow("the whole offer") << "10000.00" << false;
        QTest::newRow("a cent more than is to come") << "9204.92" << false;
        QTest::newRow("what is to come") << "9204.91" << true;
    }

    void saleIsBoundedByThePrincipalToCome()
    {
        QFETCH(QString, money);
        QFETCH(bool, sold);
        QString holding;
        {
            auto guard = state().lock();
            const QJsonObject product = state().market.products.at(2).toObject();
            QCOMPARE(product.value("name").toString(), QStringLiteral("月月盈QV2405003"));
            SandboxAccount &demo = state().accounts[state().demoUserId];
            holding = sandboxBid(demo, product, 1000000, 0, m_now - kHour);
            sandboxStartLoan(demo, holding, product, m_now - kHour);
        }
        const QString offer = list(holding, money, "0.0");
        QVERIFY(!offer.isEmpty());
        m_now = moment("2027-02-13 11:00");
        const qint64 buyerBefore = balanceOf(m_buyer);
        const qint64 sellerBefore = balanceOf(m_seller);
        const QJsonObject answer = buy(offer, money);
        if (!sold) {
            QCOMPARE(answer.value("resCode").toInt(), 1005);
            QCOMPARE(answer.value("resMsg").toString(), QStringLiteral("购买金额超过该债权待收本金"));
            QCOMPARE(balanceOf(m_buyer), buyerBefore);
            QCOMPARE(balanceOf(m_seller), sellerBefore);
            QVERIFY(dataOf(m_buyer, "/app/bond/boughtBondList.html", {{"page", 1}}).value("list").toArray().isEmpty());
            return;
        }
        QVERIFY2(answer.value("resCode").toInt() == 1, qPrintable(answer.value("resMsg").toString()));
        QCOMPARE(buyerBefore - balanceOf(m_buyer), qint64(920491));
        qint64 capital = 0;
        for (const Row &row : rowsToCome(m_buyer, uuidOf(holding)))
            capital += row.capital;
        QCOMPARE(capital, qint64(920491));
    }

    // A quote the seller's periods cannot pay is refused with its reason,
    // never cut down to what they hold: here the periods to come of 88002
    // were relieved of their interest (the borrower's interest waived), so
    // the interest a share's quote holds is owed by nobody.
    void quoteBeyondWhatIsToComeIsRefused()
    {
        const QString offer = list(kSeller, "1000.00", "0.0");
        QVERIFY(!offer.isEmpty());
        {
            auto guard = state().lock();
            SandboxAccount &demo = state().accounts[state().demoUserId];
            for (SandboxHolding &h : demo.holdings) {
                if (!h.claim && h.id == QLatin1String(kSeller)) {
                    for (SandboxPeriod &p : h.periods)
                        p.interest = p.received ? p.interest : 0;
                }
            }
            sandboxRefresh(demo);
        }
        const qint64 buyerBefore = balanceOf(m_buyer);
        const qint64 sellerBefore = balanceOf(m_seller);
        m_now += kHour;
        const QJsonObject answer = buy(offer, "1000.00");
        QCOMPARE(answer.value("resCode").toInt(), 1005);
        QCOMPARE(answer.value("resMsg").toString(), QStringLiteral("该债权待收利息不足，无法按报价购买"));
        QCOMPARE(balanceOf(m_buyer), buyerBefore);
        QCOMPARE(balanceOf(m_seller), sellerBefore);
        const QJsonObject seller = dataOf(m_seller, "/app/account/investRecordDetail.html", {{"id", kSeller}});
        QCOMPARE(cents(seller.value("money")), qint64(2000000));
    }
};

QUORVEL_TEST_MAIN(TestTransfers)
#include "tst_transfers.moc"
