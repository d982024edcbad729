// What the sandbox answers after an investor moves money: claim purchases,
// withdrawals and investments show up in the holdings, balances, records and
// fund flows with the figures the forms quoted; lists come newest first;
// products that open later count down to a fixed moment; flows end on a page
// that shows their outcome until the user taps back to the app. The seed is
// laid out around a fixed moment in a fixed zone (2027-01-13 10:00 in
// Shanghai), so its dates and the interest they carry are worked by hand;
// what must hold on any day is checked around other moments too.
#include "SandboxServer.h"
#include "SandboxTestSupport.h"
#include "support/Checked.h"
#include "SandboxState.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "platform/Network.h"
#include "support/SandboxFixture.h"
#include "support/ScreenTest.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>

namespace {

constexpr qint64 kHour = 3600LL * 1000;
constexpr qint64 kDay = 24 * kHour;

// The seed's moment.
const char *const kSeeded = "2027-01-13 10:00";

} // namespace

class TestAccounts : public QObject, protected SandboxTestBase
{
    Q_OBJECT

    SandboxTokens m_tokens;


    // A JSON call of the logged-in investor, signed as the app signs it.
    QJsonObject call(const QString &path, QVariantMap params = {}) { return callAs(m_tokens, path, params); }

    QJsonObject callAs(const SandboxTokens &tokens, const QString &path, const QVariantMap &params)
    {
        return signedCall(server(), tokens, path, params);
    }

    // Another investor, 139****9000, with 2,000.00 recharged, the trading
    // password 135790, logged in.
    SandboxTokens otherInvestor()
    {
        auto guard = state().lock();
        return state().issueTokens(addOtherInvestor(state(), 200000, m_now, QStringLiteral("R202406010001")));
    }

    QJsonObject data(const QString &path, const QVariantMap &params = {})
    {
        const QJsonObject answer = call(path, params);
        if (answer.value("resCode").toInt() != 1)
            qWarning() << path << answer;
        return answer.value("resData").toObject();
    }

    // A signed page of the logged-in investor, opened as the app's web page opens it.
    QString page(const QString &path, const QVariantMap &params, int *status = nullptr)
    {
        return plainPage(NvAppService::sharedInstance().urlForWebView(path, params), status);
    }

    QString plainPage(const QString &url, int *status = nullptr)
    {
        const ScreenTest::Page page = ScreenTest::fetchPage(QUrl(url));
        if (status)
            *status = page.status;
        return page.text();
    }

    QString base64(const QString &text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

    QJsonArray wholeList(const QString &path, QVariantMap params = {}) { return wholeListAs(m_tokens, path, params); }

    QJsonArray wholeListAs(const SandboxTokens &tokens, const QString &path, QVariantMap params = {})
    {
        QJsonArray all;
        for (int page = 1;; ++page) {
            params.insert("page", page);
            const QJsonObject answer = callAs(tokens, path, params).value("resData").toObject();
            const QJsonArray list = answer.value("list").toArray();
            for (const QJsonValue v : list)
                all.append(v);
            if (list.isEmpty() || page >= answer.value("pageCount").toInt())
                return all;
        }
    }

    QJsonObject firstFlow() { return data("/app/account/logList.html", {{"page", 1}}).value("list").toArray().first().toObject(); }

    // Buys `money` of the claim through the JSON form of the purchase; the answer's envelope.
    QJsonObject buyClaim(const QString &claimId, const QString &money)
    {
        const QString session = data("/app/bond/toBond.html", {{"id", claimId}}).value("sessionId").toString();
        return call("/app/bond/doBond.html", {{"id", claimId}, {"money", money}, {"session_id", session},
                                              {"paypwd", base64(demo().payPassword)}});
    }

    // Withdraws through the page, the trading password typed on it; the closing page.
    QString withdraw(const QString &money, const QString &route, const QString &branch = {})
    {
        const QString session = data("/app/account/toCash.html").value("sessionId").toString();
        QVariantMap params{{"session_id", session}, {"bank_no", "6222021234567890123"}, {"money", money}, {"ifweb", "1"},
                           {"bank", "中国工商银行"}, {"routFlag", route}};
        if (!branch.isEmpty())
            params.insert("branchNo", branch);
        const QString form = page("/app/account/doCash.html", params);
        if (!form.contains(QStringLiteral("交易密码")))
            return form;
        params.insert("password", demo().payPassword);
        return page("/app/account/doCash.html", params);
    }

    // Every figure and list of the investor's screens against the others:
    // to collect = the pending payback periods, earnings = the interest
    // received, frozen = the open bids, each recharge and withdrawal = its
    // fund-flow entry (same amount, fee and time), balance = the fund flow's
    // sum (the investor started from nothing), every list newest first.
    void checkAgreement()
    {
        const QJsonObject basic = data("/app/account/basic.html");
        qint64 pending = 0, receivedInterest = 0, open = 0, flowSum = 0;
        for (const QJsonValue v : wholeList("/app/account/investRepayPlan.html", {{"status", 0}}))
            pending += cents(v.toObject().value("totalCapital"));
        for (const QJsonValue v : wholeList("/app/account/investRepayPlan.html", {{"status", 1}}))
            receivedInterest += cents(v.toObject().value("interest"));
        const QJsonArray records = wholeList("/app/account/investRecordList.html");
        for (const QJsonValue v : records)
            open += v.toObject().value("statusStr").toString() == QStringLiteral("投标中") ? cents(v.toObject().value("money")) : 0;
        QCOMPARE(cents(basic.value("toCollectMoney")), pending);
        QCOMPARE(cents(basic.value("earnAmount")), receivedInterest);
        QCOMPARE(cents(basic.value("noUseMoney")), open);
        QCOMPARE(cents(basic.value("totalMoney")),
                 cents(basic.value("useMoney")) + cents(basic.value("noUseMoney")) + cents(basic.value("toCollectMoney")));

        const QJsonArray flows = wholeList("/app/account/logList.html");
        for (const QJsonValue v : flows)
            flowSum += cents(v.toObject().value("money"));
        QCOMPARE(flowSum, cents(basic.value("useMoney")));
        auto flowsNamed = [&flows](const QString &name) {
            QList<QJsonObject> out;
            for (const QJsonValue v : flows) {
                if (v.toObject().value("name").toString() == name)
                    out << v.toObject();
            }
            return out;
        };
        const QJsonArray recharges = wholeList("/app/account/rechargeLogList.html");
        const QList<QJsonObject> rechargeFlows = flowsNamed(QStringLiteral("充值"));
        QCOMPARE(rechargeFlows.size(), recharges.size());
        for (qsizetype i = 0; i < recharges.size(); ++i) {
            QCOMPARE(cents(rechargeFlows.at(i).value("money")), cents(recharges.at(i).toObject().value("money")));
            QCOMPARE(rechargeFlows.at(i).value("addTime").toInteger(), recharges.at(i).toObject().value("addTime").toInteger());
        }
        const QJsonArray cash = wholeList("/app/account/cashLogList.html");
        const QList<QJsonObject> cashFlows = flowsNamed(QStringLiteral("提现"));
        QCOMPARE(cashFlows.size(), cash.size());
        for (qsizetype i = 0; i < cash.size(); ++i) {
            const QJsonObject record = cash.at(i).toObject();
            QCOMPARE(cents(cashFlows.at(i).value("money")), -cents(record.value("money")));
            QCOMPARE(cashFlows.at(i).value("addTime").toInteger(), record.value("addTime").toInteger());
            QVERIFY(cashFlows.at(i).value("remark").toString().contains(
                QStringLiteral("手续费%1元").arg(QString::number(record.value("fee").toDouble(), 'f', 2))));
        }

        checkRecordsAgreeWithTheirRows(m_tokens);

        // Transferable: each loan's principal still to come less what of it is on sale.
        QMap<QString, qint64> onSale;
        for (const QJsonValue v : wholeList("/app/bond/sellingBondList.html"))
            onSale[v.toObject().value("uuid").toString()] +=
                qRound64(double(cents(v.toObject().value("amount"))) * (100.0 - v.toObject().value("progress").toDouble()) / 100.0);
        for (const QJsonValue v : wholeList("/app/bond/saleableBondList.html")) {
            const QJsonObject holding = v.toObject();
            qint64 principalToCome = 0;
            const QJsonObject detail = data("/app/account/investRecordDetail.html", {{"id", holding.value("borrowTenderId")}});
            for (const QJsonValue row : wholeList("/app/account/investRepayPlan.html", {{"status", 0}})) {
                if (row.toObject().value("uuid") == detail.value("uuid") && row.toObject().value("name") == detail.value("name"))
                    principalToCome += cents(row.toObject().value("capital"));
            }
            QCOMPARE(cents(holding.value("remainMoney")), principalToCome - onSale.value(holding.value("uuid").toString()));
        }

        const QList<QPair<QString, QString>> lists{{"/app/account/investRecordList.html", "starTime"},
                                                   {"/app/bond/boughtBondList.html", "startTime"},
                                                   {"/app/account/logList.html", "addTime"},
                                                   {"/app/account/rechargeLogList.html", "addTime"},
                                                   {"/app/account/cashLogList.html", "addTime"}};
        for (const auto &[path, key] : lists) {
            const QJsonArray list = wholeList(path);
            // A loan repays the investor's own share and a bought share of it at the same moment.
            const bool sameMoment = path == QLatin1String("/app/account/logList.html");
            for (qsizetype i = 1; i < list.size(); ++i) {
                const qint64 newer = list.at(i - 1).toObject().value(key).toInteger();
                const qint64 older = list.at(i).toObject().value(key).toInteger();
                QVERIFY2(sameMoment ? newer >= older : newer > older, qPrintable(path));
            }
        }
    }

    // Each record of the investor against its payback rows, summed as its
    // payback page sums them: a loan's amount and whole profit, a bought
    // claim's principal and its interest received and to come, to the cent;
    // a record in the list has the amount of its detail.
    void checkRecordsAgreeWithTheirRows(const SandboxTokens &tokens)
    {
        auto detail = [&](const QString &path, const QVariantMap &params) {
            const QJsonObject answer = callAs(tokens, path, params);
            if (answer.value("resCode").toInt() != 1)
                qWarning() << path << answer;
            return answer.value("resData").toObject();
        };
        auto rowsSum = [](const QJsonArray &rows) {
            qint64 sum = 0;
            for (const QJsonValue row : rows)
                sum += cents(row.toObject().value("amount"));
            return sum;
        };
        for (const QJsonValue v : wholeListAs(tokens, "/app/account/investRecordList.html")) {
            const QJsonObject record = v.toObject();
            if (record.value("statusStr").toString() == QStringLiteral("投标中"))
                continue; // no rows until the loan runs
            const QJsonObject d = detail("/app/account/investRecordDetail.html", {{"id", record.value("id").toString()}});
            const QByteArray what = (record.value("id").toString() + " " + record.value("name").toString()).toUtf8();
            QVERIFY2(cents(d.value("money")) == cents(record.value("money")), what.constData());
            QVERIFY2(cents(d.value("profitYet")) + cents(d.value("collectProfit")) == cents(d.value("totalProfit")),
                     what.constData());
            QVERIFY2(cents(d.value("money")) + cents(d.value("totalProfit")) == rowsSum(d.value("collections").toArray()),
                     what.constData());
        }
        for (const QJsonValue v : wholeListAs(tokens, "/app/bond/boughtBondList.html")) {
            const QJsonObject record = v.toObject();
            const QJsonObject d = detail("/app/bond/boughDetail.html", {{"tender_id", record.value("tenderId").toString()}});
            const QByteArray what = (record.value("tenderId").toString() + " " + record.value("name").toString()).toUtf8();
            QVERIFY2(cents(d.value("bondMoney")) == cents(record.value("amount")), what.constData());
            QVERIFY2(cents(d.value("bondMoney")) + cents(d.value("earnedMoney")) + cents(d.value("toCollectMoney"))
                         == rowsSum(d.value("logList").toArray()),
                     what.constData());
        }
    }

    // A fresh sandbox whose seed is laid out around `seededAt` (0: the wall
    // clock), its clock standing at that moment, the demo investor logged in.
    void reseed(qint64 seededAt)
    {
        // Time stands still unless a test moves it.
        m_now = seededAt;
        CHECKED(startSandbox(m_sandbox, seededAt, &m_now));
        m_tokens = logOnDemoInApp(state());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The seed's calendar is the zone's: pin it so the dates hold anywhere.
        qputenv("TZ", "Asia/Shanghai");
        tzset();
    }

    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        reseed(moment(kSeeded));
    }

    void cleanup()
    {
        NvAppUserProfile::resetSharedInstance();
        stopSandbox();
    }

    // The seeded claims, an hour after the seed. 5001: 20,000 of 安鑫计划
    // (11.5 %, monthly interest, repaid on the last day of the month: last
    // 2026-12-31 10:00, next 2027-01-31), 5,000 sold, 1.5 % off; 13 days of
    // the running period passed: 20,000 × 11.5 % × 13 ÷ 360 = 83.06 accrued;
    // ten months left: 20,000 × 11.5 % × 10 ÷ 12 = 1,916.67, so the whole
    // claim earns 1,833.61. 5004: 5,000 of 鑫享计划 (11 %, monthly interest,
    // repaid on the 5th at 11:00: last 2027-01-05), 1,000 sold, 0.5 % off; 8
    // days passed: 5,000 × 11 % × 8 ÷ 360 = 12.22 accrued; eleven months
    // left: 504.17, so it earns 491.95.
    void claimPurchaseIsQuotedChargedAndHeld_data()
    {
        QTest::addColumn<QString>("claimId");
        QTest::addColumn<QString>("money");
        QTest::addColumn<double>("amount");      // the whole claim, as the preparing answer gives it
        QTest::addColumn<double>("remain");
        QTest::addColumn<qint64>("priceCents");  // money × (100 − discount) ÷ 100 + accrued ÷ amount × money
        QTest::addColumn<qint64>("earningsCents"); // the form's 预计收益: whole yuan × the claim's earnings ÷ amount
        QTest::addColumn<qint64>("discountCents");
        QTest::addColumn<int>("periods");        // the loan's periods still to come
        QTest::addColumn<QString>("summary");    // what the payment page says is bought and charged
        // 985 + 83.06 ÷ 20 = 989.153; 1,000 × 1,833.61 ÷ 20,000 = 91.6805;
        // the holding: 91.68 + the 4.15 accrued = 95.83 of interest.
        QTest::newRow("5001, 1,000") << "5001" << "1000.00" << 20000.0 << 15000.0 << qint64(98915) << qint64(9168)
                                     << qint64(1500) << 10 << "购买债权 1000.00 元，实付 989.15 元";
        // 497.50 + 12.22 ÷ 10 = 498.722; 500 × 491.95 ÷ 5,000 = 49.195 (49.20);
        // the holding: 49.20 + 1.22 = 50.42.
        QTest::newRow("5004, 500") << "5004" << "500.00" << 5000.0 << 4000.0 << qint64(49872) << qint64(4920)
                                   << qint64(250) << 11 << "购买债权 500.00 元，实付 498.72 元";
        // Earnings on the whole yuan: 1,000 × 491.95 ÷ 5,000 = 98.39; the
        // price 995.4975 + 2.4452 = 997.94, 5.00 off (5.0025), so 2.44
        // accrued: 100.83 of interest.
        QTest::newRow("5004, 1,000.50") << "5004" << "1000.50" << 5000.0 << 4000.0 << qint64(99794) << qint64(9839)
                                        << qint64(500) << 11 << "购买债权 1000.50 元，实付 997.94 元";
    }

    void claimPurchaseIsQuotedChargedAndHeld()
    {
        QFETCH(QString, claimId);
        QFETCH(QString, money);
        QFETCH(double, amount);
        QFETCH(double, remain);
        QFETCH(qint64, priceCents);
        QFETCH(qint64, earningsCents);
        QFETCH(qint64, discountCents);
        QFETCH(int, periods);
        QFETCH(QString, summary);
        const qint64 moneyCents = qRound64(money.toDouble() * 100);
        // What the holding pays in interest: what the form quoted, the accrued interest paid with the price on top.
        const qint64 interestCents = earningsCents + priceCents - (moneyCents - discountCents);

        const QJsonObject before = data("/app/account/basic.html");
        const int plannedBefore = int(wholeList("/app/account/investRepayPlan.html", {{"status", 0}}).size());
        const QJsonObject terms = data("/app/bond/toBond.html", {{"id", claimId}});
        QCOMPARE(terms.value("amount").toDouble(), amount);
        QCOMPARE(terms.value("accountWait").toDouble(), remain);

        m_now += kHour;
        // The form's 预计收益 from the claim's figures, and the server's own figure for it.
        const QJsonObject quoted = data("/app/bond/toBond.html", {{"id", claimId}});
        const double earnings = std::floor(money.toDouble()) * quoted.value("allInterest").toDouble()
                                / quoted.value("amount").toDouble();
        QCOMPARE(QString::number(earnings, 'f', 2), QString::number(earningsCents / 100.0, 'f', 2));
        QCOMPARE(cents(data("/app/bond/detailInterest.html", {{"id", claimId}, {"money", money}}).value("interest")),
                 earningsCents);
        // The payment page asking for the trading password names the claim's amount and the price.
        const QString form = page("/app/bond/doBond.html", {{"id", claimId}, {"money", money}, {"session_id", "s"}, {"ifweb", "1"}});
        QVERIFY2(form.contains(summary), qPrintable(form));
        const QJsonObject bought = buyClaim(claimId, money);
        QCOMPARE(bought.value("resCode").toInt(), 1);
        QCOMPARE(cents(bought.value("resData").toObject().value("pay")), priceCents);

        // The balance falls by the quoted price; the holding adds principal and interest to collect.
        const QJsonObject after = data("/app/account/basic.html");
        QCOMPARE(cents(after.value("useMoney")), cents(before.value("useMoney")) - priceCents);
        QCOMPARE(cents(after.value("toCollectMoney")), cents(before.value("toCollectMoney")) + moneyCents + interestCents);
        QCOMPARE(cents(after.value("totalMoney")),
                 cents(before.value("totalMoney")) - priceCents + moneyCents + interestCents);

        // "投资记录 → 债权转让": the new holding on top, its detail with its periods.
        const QJsonObject row = data("/app/bond/boughtBondList.html", {{"page", 1}}).value("list").toArray().first().toObject();
        QCOMPARE(cents(row.value("amount")), moneyCents);
        QCOMPARE(row.value("startTime").toInteger(), m_now);
        QCOMPARE(row.value("statusStr").toString(), QStringLiteral("回款中"));
        const QJsonObject detail = data("/app/bond/boughDetail.html", {{"tender_id", row.value("tenderId").toString()}});
        QCOMPARE(detail.value("id").toString(), claimId);
        QCOMPARE(cents(detail.value("bondMoney")), moneyCents);
        QCOMPARE(cents(detail.value("offPrice")), discountCents);
        QCOMPARE(cents(detail.value("toCollectMoney")), interestCents);
        QCOMPARE(cents(detail.value("earnedMoney")), qint64(0));
        const QJsonArray logList = detail.value("logList").toArray();
        QCOMPARE(logList.size(), periods);
        qint64 paidBack = 0;
        for (const QJsonValue v : logList) {
            paidBack += cents(v.toObject().value("amount"));
            QVERIFY(v.toObject().value("addTime").toInteger() > m_now);
        }
        QCOMPARE(paidBack, moneyCents + interestCents);
        QCOMPARE(int(wholeList("/app/account/investRepayPlan.html", {{"status", 0}}).size()), plannedBefore + periods);

        // The fund flow: an outflow of the price.
        const QJsonObject flow = firstFlow();
        QCOMPARE(flow.value("name").toString(), QStringLiteral("购买债权"));
        QCOMPARE(cents(flow.value("money")), -priceCents);
        QCOMPARE(flow.value("addTime").toInteger(), m_now);
    }

    // Fee tiers: 1 yuan up to 50,000, 3 up to 200,000, 5 above; taken out of
    // the amount: the balance falls by the amount, the card receives the rest.
    void withdrawalChargesAmountAndFee_data()
    {
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("route");
        QTest::addColumn<qint64>("feeCents");
        QTest::addColumn<QString>("received");
        QTest::newRow("1,000") << "1000.00" << "N" << qint64(100) << "999.00";
        QTest::newRow("50,000, the first tier's top") << "50000.00" << "N" << qint64(100) << "49999.00";
        QTest::newRow("60,000 by branch") << "60000.00" << "Y" << qint64(300) << "59997.00";
        QTest::newRow("200,000") << "200000.00" << "Y" << qint64(300) << "199997.00";
        QTest::newRow("200,000.01") << "200000.01" << "Y" << qint64(500) << "199995.01";
    }

    void withdrawalChargesAmountAndFee()
    {
        QFETCH(QString, money);
        QFETCH(QString, route);
        QFETCH(qint64, feeCents);
        QFETCH(QString, received);
        const qint64 moneyCents = qRound64(money.toDouble() * 100);
        const QString fee = QString::number(feeCents / 100.0, 'f', 2);
        {
            auto guard = state().lock();
            demo().useCents = centsOf(300000);
        }
        m_now += kHour;
        const QString done = withdraw(money, route, route == QLatin1String("Y") ? QStringLiteral("102100000413") : QString());
        QVERIFY2(done.contains(QStringLiteral("href=\"mobile:finish?resCode=1&amp;")), qPrintable(done));
        QVERIFY2(done.contains(QStringLiteral("手续费%1元").arg(fee)), qPrintable(done));
        QVERIFY2(done.contains(QStringLiteral("%1元将转入尾号0123").arg(received)), qPrintable(done));

        QCOMPARE(cents(data("/app/account/basic.html").value("useMoney")), 30000000 - moneyCents);
        const QJsonObject log = data("/app/account/cashLogList.html", {{"page", 1}}).value("list").toArray().first().toObject();
        QCOMPARE(cents(log.value("money")), moneyCents);
        QCOMPARE(cents(log.value("fee")), feeCents);
        QCOMPARE(log.value("addTime").toInteger(), m_now);
        // One event, one entry: the amount, the fee and what the card receives in its remark.
        const QJsonArray flows = data("/app/account/logList.html", {{"page", 1}}).value("list").toArray();
        QCOMPARE(flows.at(0).toObject().value("name").toString(), QStringLiteral("提现"));
        QCOMPARE(cents(flows.at(0).toObject().value("money")), -moneyCents);
        QCOMPARE(flows.at(0).toObject().value("addTime").toInteger(), m_now);
        QVERIFY(flows.at(0).toObject().value("remark").toString().contains(
            QStringLiteral("到账%1元，手续费%2元").arg(received, fee)));
        QVERIFY(flows.at(1).toObject().value("addTime").toInteger() < m_now);
    }

    // The withdraw form caps the amount at the balance: the whole balance goes
    // through, the fee taken out of it. An amount no larger than its fee is refused.
    void wholeBalanceIsWithdrawnLessTheFee()
    {
        {
            auto guard = state().lock();
            demo().useCents = centsOf(1000);
        }
        const QString done = withdraw(QStringLiteral("1000.00"), QStringLiteral("N"));
        QVERIFY2(done.contains(QStringLiteral("resCode=1&")), qPrintable(done));
        QVERIFY2(done.contains(QStringLiteral("扣除手续费1.00元后，999.00元将转入尾号0123的银行卡")), qPrintable(done));
        QCOMPARE(cents(data("/app/account/basic.html").value("useMoney")), qint64(0));
        QCOMPARE(firstFlow().value("remark").toString(),
                 QStringLiteral("提现至中国工商银行 尾号0123<br/>实时提现，到账999.00元，手续费1.00元"));

        {
            auto guard = state().lock();
            demo().useCents = centsOf(1);
        }
        const int flows = int(wholeList("/app/account/logList.html").size());
        const QString refused = withdraw(QStringLiteral("1.00"), QStringLiteral("N"));
        QVERIFY2(refused.contains(QStringLiteral("提现金额须大于手续费1.00元")), qPrintable(refused));
        QVERIFY(!refused.contains(QStringLiteral("resCode=1&")));
        // The JSON form refuses the same.
        const QString session = data("/app/account/toCash.html").value("sessionId").toString();
        const QJsonObject answer = call("/app/account/doCash.html", {{"session_id", session}, {"money", "1"},
                                                                     {"bank_no", "6222021234567890123"},
                                                                     {"paypwd", base64(demo().payPassword)}});
        QVERIFY(answer.value("resCode").toInt() != 1);
        QCOMPARE(cents(data("/app/account/basic.html").value("useMoney")), qint64(100));
        QCOMPARE(int(wholeList("/app/account/logList.html").size()), flows);
    }

    // Less than a cent would be booked as 0.00 and reported as done: refused,
    // with nothing booked.
    void amountsBelowACentAreRefused_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::newRow("recharge") << "Recharge";
        QTest::newRow("withdrawal") << "Cash";
    }

    void amountsBelowACentAreRefused()
    {
        QFETCH(QString, flow);
        const qint64 balance = cents(data("/app/account/basic.html").value("useMoney"));
        const int flows = int(wholeList("/app/account/logList.html").size());
        const QString session = data(QStringLiteral("/app/account/to%1.html").arg(flow)).value("sessionId").toString();
        const QJsonObject answer = call(QStringLiteral("/app/account/do%1.html").arg(flow),
                                        {{"session_id", session}, {"money", "0.004"}, {"bank_no", "6222021234567890123"},
                                         {"paypwd", base64(demo().payPassword)}});
        QVERIFY(answer.value("resCode").toInt() != 1);
        QCOMPARE(cents(data("/app/account/basic.html").value("useMoney")), balance);
        QCOMPARE(int(wholeList("/app/account/logList.html").size()), flows);
    }

    // After an investment, a claim purchase, a recharge and a withdrawal, a day
    // apart, every record list runs from the newest to the oldest and outflows
    // are negative in the fund flows.
    void recordListsComeNewestFirst_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("timeKey");
        QTest::addColumn<bool>("newestIsToday"); // the last action of the test heads the list
        QTest::newRow("investments") << "/app/account/investRecordList.html" << "starTime" << false;
        QTest::newRow("bought claims") << "/app/bond/boughtBondList.html" << "startTime" << false;
        QTest::newRow("fund flows") << "/app/account/logList.html" << "addTime" << true;
        QTest::newRow("recharges") << "/app/account/rechargeLogList.html" << "addTime" << false;
        QTest::newRow("withdrawals") << "/app/account/cashLogList.html" << "addTime" << true;
        QTest::newRow("offers on sale") << "/app/bond/sellingBondList.html" << "addTime" << false;
        QTest::newRow("sold offers") << "/app/bond/soldBondList.html" << "addTime" << false;
        QTest::newRow("messages") << "/app/extra/messageList.html" << "addTime" << false;
        QTest::newRow("automatic bids") << "/app/invest/autoTenderList.html" << "addtime" << false;
    }

    void recordListsComeNewestFirst()
    {
        QFETCH(QString, path);
        QFETCH(QString, timeKey);
        QFETCH(bool, newestIsToday);
        const QString product = state().market.products.at(0).toObject().value("uuid").toString();
        m_now += kDay;
        const QString investSession = data("/app/invest/toInvest.html", {{"uuid", product}}).value("sessionId").toString();
        QCOMPARE(call("/app/invest/doInvest.html", {{"uuid", product}, {"money", "1000.00"}, {"session_id", investSession},
                                                    {"paypwd", base64(demo().payPassword)}, {"red_ids", ""}})
                     .value("resCode").toInt(), 1);
        m_now += kDay;
        QCOMPARE(buyClaim(QStringLiteral("5002"), QStringLiteral("1000.00")).value("resCode").toInt(), 1);
        m_now += kDay;
        const QString rechargeSession = data("/app/account/toRecharge.html").value("sessionId").toString();
        QCOMPARE(call("/app/account/doRecharge.html", {{"session_id", rechargeSession}, {"money", "500"}}).value("resCode").toInt(), 1);
        // Two offers sold out: the seed's, and one listed an hour before its sale.
        {
            auto guard = state().lock();
            QVERIFY(sandboxSellListing(demo(), "6001", 1000000, m_now + kHour));
            const QString listed = sandboxListClaim(demo(), "88002", 100000, 5, "鑫享计划-转让", m_now + kHour);
            QVERIFY(sandboxSellListing(demo(), listed, 100000, m_now + 2 * kHour));
            // And two on sale.
            sandboxListClaim(demo(), "88002", 100000, 5, "鑫享计划-转让", m_now + 3 * kHour);
            sandboxListClaim(demo(), "88001", 100000, 5, "安鑫计划-转让", m_now + 4 * kHour);
        }
        m_now += kDay;
        QVERIFY(withdraw(QStringLiteral("200.00"), QStringLiteral("N")).contains(QStringLiteral("resCode=1&")));

        const QJsonArray list = wholeList(path);
        QVERIFY(!list.isEmpty());
        for (qsizetype i = 1; i < list.size(); ++i)
            QVERIFY2(list.at(i - 1).toObject().value(timeKey).toInteger() >= list.at(i).toObject().value(timeKey).toInteger(),
                     qPrintable(QStringLiteral("%1 before %2").arg(i - 1).arg(i)));
        if (newestIsToday)
            QCOMPARE(list.first().toObject().value(timeKey).toInteger(), m_now);

        if (path.endsWith(QLatin1String("logList.html"))) {
            const QStringList outflows{QStringLiteral("投资冻结"), QStringLiteral("购买债权"), QStringLiteral("提现")};
            for (const QJsonValue v : list) {
                const QJsonObject flow = v.toObject();
                if (flow.value("addTime").toInteger() < m_now - 4 * kDay)
                    continue; // the seed's own
                const bool out = outflows.contains(flow.value("name").toString());
                QVERIFY2(out ? flow.value("money").toDouble() < 0 : flow.value("money").toDouble() > 0,
                         qPrintable(flow.value("name").toString()));
            }
        }
    }

    // The demo investor's history, worked by hand (a holding's whole interest
    // is the rate × the months ÷ 12 on what is lent, rounded once, half a
    // cent up; each month's running total of it rounded down), the same on
    // any day:
    //   recharges 31,533.14 + 50,000 + 5,000, a withdrawal of 2,000;
    //   安鑫计划 30,000 at 11.5 %, monthly interest: received 287.50 twice;
    //   鑫享计划 20,000 at 11 %, monthly interest, 2,200 in all: received 183.33;
    //   5,000 of claim 5001 (on 安鑫计划) 24 days into its second period, for
    //   4,925 + 20,000 × 11.5 % × 24 ÷ 360 = 153.33 ÷ 4 = 38.33 accrued; the
    //   form quoted 5,000 × (20,000 × 11.5 % × 11 ÷ 12 − 153.33) ÷ 20,000 =
    //   5,000 × (2,108.33 − 153.33) ÷ 20,000 = 488.75, so its eleven periods
    //   pay 488.75 + 38.33 = 527.08 (47.91 the first): received 47.91;
    //   稳盈宝 10,000 still raising, 10 of it paid by a red packet: 9,990 frozen.
    // Balance 86,533.14 − 2,000 − 30,000 − 20,000 − 9,990 − 4,963.33 + 575 +
    // 183.33 + 47.91 = 20,386.05; earnings 575 + 183.33 + 47.91 = 806.24; to
    // collect 32,875.00 (安鑫, ten periods) + 22,016.67 (鑫享, eleven) +
    // 5,479.17 (the claim, ten) = 60,370.84; assets 20,386.05 + 10,000 +
    // 60,370.84 = 90,756.89.
    void seedFollowsFromItsHistory_data() { seedMoments(); }

    void seedFollowsFromItsHistory()
    {
        QFETCH(QString, seeded);
        reseedAt(seeded);
        const QJsonObject basic = data("/app/account/basic.html");
        QCOMPARE(cents(basic.value("useMoney")), qint64(2038605));
        QCOMPARE(cents(basic.value("noUseMoney")), qint64(1000000));
        QCOMPARE(cents(basic.value("toCollectMoney")), qint64(6037084));
        QCOMPARE(cents(basic.value("earnAmount")), qint64(80624));
        QCOMPARE(cents(basic.value("totalMoney")), qint64(9075689));
        QCOMPARE(wholeList("/app/account/investRepayPlan.html", {{"status", 0}}).size(), 31);
        QCOMPARE(wholeList("/app/account/investRepayPlan.html", {{"status", 1}}).size(), 4);

        QStringList records;
        for (const QJsonValue v : wholeList("/app/account/investRecordList.html"))
            records << v.toObject().value("name").toString().left(4) + v.toObject().value("statusStr").toString();
        QCOMPARE(records, (QStringList{"稳盈宝Q投标中", "鑫享计划回款中", "安鑫计划回款中"}));
        QStringList recharges;
        for (const QJsonValue v : wholeList("/app/account/rechargeLogList.html"))
            recharges << QString::number(v.toObject().value("money").toDouble(), 'f', 2);
        QCOMPARE(recharges, (QStringList{"5000.00", "50000.00", "31533.14"}));
        const QJsonArray cash = wholeList("/app/account/cashLogList.html");
        QCOMPARE(cash.size(), 1);
        QCOMPARE(cents(cash.first().toObject().value("money")), qint64(200000));
        QCOMPARE(cents(cash.first().toObject().value("fee")), qint64(100));
        // 3 recharges, 1 withdrawal, 3 bids, 1 claim bought, 4 repayments.
        QCOMPARE(wholeList("/app/account/logList.html").size(), 12);
        // The red packet spent on the last bid.
        const QJsonArray packets = data("/app/invest/redEnvelopeList.html", {{"page", 1}, {"page_size", 20}}).value("list").toArray();
        for (const QJsonValue v : packets) {
            if (v.toObject().value("id").toString() == QLatin1String("303")) {
                QCOMPARE(v.toObject().value("status").toInt(), 1);
                QCOMPARE(v.toObject().value("canExcharge").toString(), QStringLiteral("0"));
            }
        }
        checkAgreement();
    }

    // Monthly periods fall on the loan's first day of each month, or on the
    // month's last day where it is shorter, the last one on the loan's end.
    // 安鑫计划 filled on 2026-10-31 at 10:00, 鑫享计划 on 2026-12-05 at 11:00.
    void monthlyDatesFollowTheCalendar_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("dues");
        QTest::newRow("安鑫计划, from a month's last day")
            << "88001" << "2026-10-31 10:00"
            << QStringList{"2026-11-30 10:00", "2026-12-31 10:00", "2027-01-31 10:00", "2027-02-28 10:00",
                           "2027-03-31 10:00", "2027-04-30 10:00", "2027-05-31 10:00", "2027-06-30 10:00",
                           "2027-07-31 10:00", "2027-08-31 10:00", "2027-09-30 10:00", "2027-10-31 10:00"};
        QTest::newRow("鑫享计划, from the 5th")
            << "88002" << "2026-12-05 11:00"
            << QStringList{"2027-01-05 11:00", "2027-02-05 11:00", "2027-03-05 11:00", "2027-04-05 11:00",
                           "2027-05-05 11:00", "2027-06-05 11:00", "2027-07-05 11:00", "2027-08-05 11:00",
                           "2027-09-05 11:00", "2027-10-05 11:00", "2027-11-05 11:00", "2027-12-05 11:00"};
    }

    void monthlyDatesFollowTheCalendar()
    {
        QFETCH(QString, id);
        QFETCH(QString, start);
        QFETCH(QStringList, dues);
        const QJsonObject detail = data("/app/account/investRecordDetail.html", {{"id", id}});
        QCOMPARE(local(detail.value("interestTime")), start);
        QCOMPARE(dueDates(detail.value("collections").toArray()), dues);
        QCOMPARE(local(detail.value("dueDateTime")), dues.last());
    }

    // The rule on any day: every monthly holding's k-th period falls k
    // months after its start, on the same day, or the month's last day.
    void monthlyDatesFollowTheCalendarOnAnyDay_data() { seedMoments(); }

    void monthlyDatesFollowTheCalendarOnAnyDay()
    {
        QFETCH(QString, seeded);
        reseedAt(seeded);
        for (const QString id : {QStringLiteral("88001"), QStringLiteral("88002")}) {
            const QJsonObject detail = data("/app/account/investRecordDetail.html", {{"id", id}});
            const QDateTime start = QDateTime::fromMSecsSinceEpoch(detail.value("interestTime").toInteger());
            const QJsonArray periods = detail.value("collections").toArray();
            QCOMPARE(periods.size(), 12);
            for (int k = 1; k <= 12; ++k) {
                const int months = start.date().month() - 1 + k;
                const int year = start.date().year() + months / 12;
                const int month = months % 12 + 1;
                const int day = qMin(start.date().day(), QDate(year, month, 1).daysInMonth());
                const QDateTime due = QDateTime::fromMSecsSinceEpoch(periods.at(k - 1).toObject().value("addTime").toInteger());
                QCOMPARE(due.date(), QDate(year, month, day));
                QCOMPARE(due.time(), start.time());
            }
            QCOMPARE(periods.last().toObject().value("addTime").toInteger(), detail.value("dueDateTime").toInteger());
        }
    }

    // Each repayment type's periods, as its text says, for 10,000 lent at 12 %
    // for six months from 2027-01-31 10:00 (a month's interest 100.00).
    void repaymentTypesScheduleAsTheirTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("periods"); // "MM-dd capital+interest"
        // 10,000 × 1 % ÷ (1 − 1.01^−6) = 1,725.4837 a month, 352.90 of
        // interest in all; each period's running totals of the principal
        // repaid (rounded) and of the interest (rounded down) as the exact
        // schedule has them, the last squaring both.
        QTest::newRow("1") << 1 << "等额本息"
                           << QStringList{"02-28 1625.48+100.00", "03-31 1641.74+83.74", "04-30 1658.16+67.33",
                                          "05-31 1674.74+50.74", "06-30 1691.48+34.00", "07-31 1708.40+17.09"};
        QTest::newRow("2") << 2 << "一次性还本付息" << QStringList{"07-31 10000.00+600.00"};
        QTest::newRow("3") << 3 << "按月付息到期还本"
                           << QStringList{"02-28 0.00+100.00", "03-31 0.00+100.00", "04-30 0.00+100.00",
                                          "05-31 0.00+100.00", "06-30 0.00+100.00", "07-31 10000.00+100.00"};
        QTest::newRow("4") << 4 << "提前付息到期还本" << QStringList{"01-31 0.00+600.00", "07-31 10000.00+0.00"};
        QTest::newRow("5") << 5 << "每月提前还息到期还本"
                           << QStringList{"01-31 0.00+100.00", "02-28 0.00+100.00", "03-31 0.00+100.00",
                                          "04-30 0.00+100.00", "05-31 0.00+100.00", "06-30 0.00+100.00",
                                          "07-31 10000.00+0.00"};
        QTest::newRow("10") << 10 << "按季付息到期还本" << QStringList{"04-30 0.00+300.00", "07-31 10000.00+300.00"};
    }

    void repaymentTypesScheduleAsTheirTexts()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QStringList, periods);
        QCOMPARE(data("/app/extra/repayTypesData.html").value("repayTypes").toObject().value(QString::number(type)).toString(),
                 text);
        QStringList shown;
        for (const SandboxPeriod &p : sandboxSchedule(type, 1000000, 12.0, sandboxLoanPeriods(type, 0, 6, moment("2027-01-31 10:00")))) {
            QCOMPARE(local(p.due).right(5), QStringLiteral("10:00"));
            shown << QStringLiteral("%1 %2+%3").arg(local(p.due).mid(5, 5), QString::number(p.capital / 100.0, 'f', 2),
                                                  QString::number(p.interest / 100.0, 'f', 2));
        }
        QCOMPARE(shown, periods);
    }

    // A claim is a share of its loan and keeps the loan's dates: the bought
    // share of 5001 falls due with 安鑫计划 from its second period on and ends
    // with the demo's own holding; the market's claims (the demo's own offer
    // 6001 on 安鑫计划QV2405005 among them) count their days to their loan's
    // end: 安鑫计划QV2405005 2027-10-31 10:00 (291 days from the seed),
    // 鑫享计划QV2405010 2027-12-05 11:00 (326 days and an hour: 327),
    // 房易贷QV2406018 (24 months from 2026-11-24 13:00) 2028-11-24 13:00
    // (681 days and 3 hours: 682), 鑫享计划QV2406021 (from 2026-12-19
    // 15:00) 2027-12-19 15:00 (341), 安鑫计划QV2406025 (6 months from
    // 2026-12-12 16:00) 2027-06-12 16:00 (151).
    void claimsKeepTheirLoansDates()
    {
        const QJsonObject share = data("/app/bond/boughDetail.html", {{"tender_id", "99001"}});
        QCOMPARE(dueDates(share.value("logList").toArray()),
                 (QStringList{"2026-12-31 10:00", "2027-01-31 10:00", "2027-02-28 10:00", "2027-03-31 10:00",
                              "2027-04-30 10:00", "2027-05-31 10:00", "2027-06-30 10:00", "2027-07-31 10:00",
                              "2027-08-31 10:00", "2027-09-30 10:00", "2027-10-31 10:00"}));
        const QMap<QString, int> daysLeft{{"安鑫计划QV2405005", 291}, {"鑫享计划QV2405010", 327}, {"房易贷QV2406018", 682},
                                          {"鑫享计划QV2406021", 341}, {"安鑫计划QV2406025", 151}};
        const QJsonArray claims = wholeList("/app/bond/bondList.html");
        QCOMPARE(claims.size(), 27);
        for (const QJsonValue v : claims) {
            const QString loan = v.toObject().value("name").toString().section(QLatin1Char('-'), 0, 0);
            QVERIFY2(daysLeft.contains(loan), qPrintable(loan));
            QCOMPARE(v.toObject().value("remainDays").toInt(), daysLeft.value(loan));
        }
    }

    // On any day, the bought share's dates are the loan holding's last ones.
    void claimsKeepTheirLoansDatesOnAnyDay_data() { seedMoments(); }

    void claimsKeepTheirLoansDatesOnAnyDay()
    {
        QFETCH(QString, seeded);
        reseedAt(seeded);
        const QStringList loan =
            dueDates(data("/app/account/investRecordDetail.html", {{"id", "88001"}}).value("collections").toArray());
        const QStringList share = dueDates(data("/app/bond/boughDetail.html", {{"tender_id", "99001"}}).value("logList").toArray());
        QCOMPARE(share.size(), 11);
        QCOMPARE(share, loan.mid(1));
    }

    // Every notice announces an event of the history, on its moment: the
    // repayments received (安鑫计划 on 11-30 and 12-31, the bought share with
    // it on 12-31, 鑫享计划 on 01-05), the withdrawal of 01-06 and the
    // newcomer's red packet of 01-08; newest first, those of the last week unread.
    void noticesFollowTheirEvents()
    {
        QStringList notices;
        for (const QJsonValue v : wholeList("/app/extra/messageList.html")) {
            const QJsonObject m = v.toObject();
            notices << QStringList{m.value("id").toString(), local(m.value("addTime")), m.value("title").toString(),
                                   m.value("content").toString(), QString::number(m.value("status").toInt())}
                           .join(QLatin1Char('|'));
        }
        QCOMPARE(notices,
                 (QStringList{
                     "701|2027-01-08 10:00|红包到账|恭喜您获得新手红包50元。<br/>投资满5000元即可使用，有效期30天。|0",
                     "702|2027-01-06 15:00|提现通知|您的提现申请已处理，资金预计1个工作日内到账。|0",
                     "703|2027-01-05 11:00|回款通知|您投资的鑫享计划QV2405010第1期回款已到账，请注意查收。|1",
                     "704|2026-12-31 10:00|回款通知|您投资的安鑫计划QV2405005第2期回款已到账，请注意查收。|1",
                     "705|2026-12-31 10:00|回款通知|您投资的安鑫计划QV2405005-转让1第1期回款已到账，请注意查收。|1",
                     "706|2026-11-30 10:00|回款通知|您投资的安鑫计划QV2405005第1期回款已到账，请注意查收。|1"}));
    }

    // On any day, each notice has its event at its moment: a repayment in the
    // fund flow with the holding and period it names, the withdrawal, the
    // red packet's arrival.
    void noticesFollowTheirEventsOnAnyDay_data() { seedMoments(); }

    void noticesFollowTheirEventsOnAnyDay()
    {
        QFETCH(QString, seeded);
        reseedAt(seeded);
        const QJsonArray flows = wholeList("/app/account/logList.html");
        const QJsonArray packets = data("/app/invest/redEnvelopeList.html", {{"page", 1}, {"page_size", 20}}).value("list").toArray();
        const QRegularExpression repayment(QStringLiteral("^您投资的(.+)第(\\d+)期回款已到账"));
        const QJsonArray notices = wholeList("/app/extra/messageList.html");
        QCOMPARE(notices.size(), 6);
        for (const QJsonValue v : notices) {
            const QJsonObject notice = v.toObject();
            const qint64 when = notice.value("addTime").toInteger();
            const QString content = notice.value("content").toString();
            bool found = false;
            if (const QRegularExpressionMatch m = repayment.match(content); m.hasMatch()) {
                const QString period = QStringLiteral("%1 第%2期<br/>").arg(m.captured(1), m.captured(2));
                for (const QJsonValue f : flows) {
                    found = found || (f.toObject().value("name").toString() == QStringLiteral("回款")
                                      && f.toObject().value("addTime").toInteger() == when
                                      && f.toObject().value("remark").toString().startsWith(period));
                }
            } else if (notice.value("title").toString() == QStringLiteral("提现通知")) {
                for (const QJsonValue f : flows)
                    found = found || (f.toObject().value("name").toString() == QStringLiteral("提现")
                                      && f.toObject().value("addTime").toInteger() == when);
            } else {
                for (const QJsonValue p : packets)
                    found = found || (content.contains(p.toObject().value("name").toString())
                                      && p.toObject().value("addTime").toInteger() == when);
            }
            QVERIFY2(found, qPrintable(content));
        }
    }

    // The coupons the history spent were spent on its last bid, as its
    // investment record says: "端午红包" (10), "注册体验金" (1,000) and
    // "1.5%加息券"; the automatic bids are the history's bids in the two
    // loans, and the loans it came to full.
    void couponsAndAutomaticBidsFollowTheBids()
    {
        const qint64 lastBid = moment("2027-01-11 17:00");
        QJsonObject record;
        for (const QJsonValue v : wholeList("/app/invest/tenderList.html", {{"id", "1001"}})) {
            if (v.toObject().value("userName").toString() == QStringLiteral("138****8000"))
                record = v.toObject();
        }
        QCOMPARE(record.value("tenderTime").toInteger(), lastBid);
        QCOMPARE(record.value("usedRedMoney").toDouble(), 10.0);
        QCOMPARE(record.value("usedExperienceMoney").toDouble(), 1000.0);
        QCOMPARE(record.value("usedUpRate").toDouble(), 1.5);
        const QList<QPair<QString, QString>> spent{{"/app/invest/redEnvelopeList.html", "303"},
                                                   {"/app/invest/experienceList.html", "502"},
                                                   {"/app/invest/upRateList.html", "403"}};
        for (const auto &[path, id] : spent) {
            int used = 0;
            for (const QJsonValue v : data(path, {{"page", 1}, {"page_size", 20}}).value("list").toArray()) {
                const QJsonObject coupon = v.toObject();
                const int status = coupon.value("status").isString() ? coupon.value("status").toString().toInt()
                                                                     : coupon.value("status").toInt();
                if (status != 1)
                    continue;
                QCOMPARE(coupon.value("id").toString(), id);
                QCOMPARE(coupon.value("usedTime").toInteger(), lastBid);
                ++used;
            }
            QCOMPARE(used, 1);
        }

        QStringList log;
        for (const QJsonValue v : wholeList("/app/invest/autoTenderList.html")) {
            const QJsonObject bid = v.toObject();
            log << QStringList{local(bid.value("addtime")), bid.value("borrowName").toString(),
                               QString::number(bid.value("tenderMoney").toDouble(), 'f', 2), bid.value("remark").toString()}
                       .join(QLatin1Char('|'));
        }
        QCOMPARE(log, (QStringList{"2026-12-19 17:00|鑫享计划QV2406021|0.00|项目已满标",
                                   "2026-12-12 18:00|安鑫计划QV2406025|0.00|项目已满标",
                                   "2026-12-04 13:00|鑫享计划QV2405010|20000.00|自动投标成功",
                                   "2026-10-30 12:00|安鑫计划QV2405005|30000.00|自动投标成功"}));
        // The successful ones are bids of the history, placed by automatic investing.
        for (const auto &[product, when] : {std::pair{"1005", "2026-10-30 12:00"}, std::pair{"1010", "2026-12-04 13:00"}}) {
            bool automatic = false;
            for (const QJsonValue v : wholeList("/app/invest/tenderList.html", {{"id", product}})) {
                automatic = automatic || (v.toObject().value("userName").toString() == QStringLiteral("138****8000")
                                          && v.toObject().value("tenderTime").toInteger() == moment(when)
                                          && v.toObject().value("tenderType").toString() == QStringLiteral("自动"));
            }
            QVERIFY2(automatic, product);
        }
    }

    // The coupons of a purchase earn with its loan: the last 10,020 yuan of
    // 新手专享QV2406015 (30,000 at 66.6 % sold; 12.5 %, everything at the end,
    // fifteen days) with "1%加息券" (from 10,000 on) and "新手体验金" (5,888,
    // within the 10,000 the product allows) fill it, the loan runs from the
    // seed's moment: (10,020 + 5,888) × 13.5 % × 15 ÷ 360 = 89.4825, so 89.48
    // with the investor's own 10,020 back at the end, the experience coupon's
    // sum to the platform.
    void couponsEarnWithTheirLoan()
    {
        // The demo investor has lent before: the product is opened to every
        // investor here (the newcomers' rule has tests of its own).
        {
            auto guard = state().lock();
            QJsonObject opened = state().market.products.at(14).toObject();
            opened.insert("newbieOnly", 0);
            state().market.products.replace(14, opened);
        }
        const QJsonObject product = state().market.products.at(14).toObject();
        const QString uuid = product.value("uuid").toString();
        QCOMPARE(product.value("name").toString(), QStringLiteral("新手专享QV2406015"));
        QCOMPARE(cents(product.value("remainAmount")), qint64(1002000));
        const QJsonObject before = data("/app/account/basic.html");
        const QString session = data("/app/invest/toInvest.html", {{"uuid", uuid}}).value("sessionId").toString();
        QCOMPARE(call("/app/invest/doInvest.html", {{"uuid", uuid}, {"money", "10020.00"}, {"session_id", session},
                                                    {"paypwd", base64(demo().payPassword)}, {"up_rate_id", "402"},
                                                    {"experience_ids", "501"}})
                     .value("resCode").toInt(), 1);
        const QJsonObject record = wholeList("/app/account/investRecordList.html").first().toObject();
        QCOMPARE(record.value("statusStr").toString(), QStringLiteral("回款中"));
        QStringList periods;
        for (const QJsonValue v : data("/app/account/investRecordDetail.html", {{"id", record.value("id")}}).value("collections").toArray())
            periods << local(v.toObject().value("addTime")) + QLatin1Char(' ')
                           + QString::number(v.toObject().value("amount").toDouble(), 'f', 2);
        QCOMPARE(periods, (QStringList{"2027-01-28 10:00 10109.48"}));
        const QJsonObject after = data("/app/account/basic.html");
        QCOMPARE(cents(after.value("useMoney")), cents(before.value("useMoney")) - 1002000);
        QCOMPARE(cents(after.value("toCollectMoney")), cents(before.value("toCollectMoney")) + 1002000 + 8948);
        const QJsonObject tender = wholeList("/app/invest/tenderList.html", {{"id", product.value("id")}}).first().toObject();
        QCOMPARE(tender.value("usedUpRate").toDouble(), 1.0);
        QCOMPARE(tender.value("usedExperienceMoney").toDouble(), 5888.0);
        checkAgreement();
    }

    // What the market shows of the demo investor agrees with its history:
    // each product's investment records add up to what the product has sold
    // (200,000 × 62.5 % = 125,000 for 稳盈宝), the demo investor's bids are
    // among them (138****8000: 10,000 with 10 of red packet, 30,000, 20,000)
    // and nobody else's name stands for it; no record comes before its
    // product was published; the claim it bought a share of was listed
    // before it bought.
    void marketRecordsAgreeWithTheHistory()
    {
        const QMap<QString, qint64> demoBids{{"1001", 1000000}, {"1005", 3000000}, {"1010", 2000000}};
        QJsonArray products;
        QJsonObject claim;
        {
            const auto guard = state().lock();
            products = state().market.products;
            claim = state().market.claims.first().toObject();
        }
        for (const QJsonValue v : products) {
            const QJsonObject product = v.toObject();
            const QString id = product.value("id").toString();
            const QJsonArray records = wholeList("/app/invest/tenderList.html", {{"id", id}});
            qint64 sold = 0;
            qint64 demoSold = 0;
            qint64 previous = std::numeric_limits<qint64>::max();
            for (const QJsonValue r : records) {
                const QJsonObject record = r.toObject();
                sold += cents(record.value("money"));
                if (record.value("userName").toString() == QLatin1String("138****8000"))
                    demoSold += cents(record.value("money"));
                const qint64 at = record.value("tenderTime").toInteger();
                QVERIFY2(at > product.value("addTime").toInteger(), qPrintable(id));
                QVERIFY2(at <= previous, qPrintable(id)); // newest first
                previous = at;
            }
            QCOMPARE(sold, cents(product.value("tenderedAmount")));
            QCOMPARE(demoSold, demoBids.value(id));
            QCOMPARE(data("/app/invest/detail.html", {{"uuid", product.value("uuid")}}).value("tenderTimes").toInt(),
                     int(records.size()));
        }
        QCOMPARE(cents(products.first().toObject().value("tenderedAmount")), qint64(12500000));
        QCOMPARE(wholeList("/app/invest/tenderList.html", {{"id", "1001"}}).size(), 25);
        const QJsonArray claimRecords =
            wholeList("/app/bond/tenderList.html", {{"id", claim.value("id")}, {"uuid", claim.value("uuid")}});
        QVERIFY(!claimRecords.isEmpty());
        for (const QJsonValue r : claimRecords)
            QVERIFY(r.toObject().value("tenderTime").toInteger() > claim.value("addTime").toInteger());
    }

    // Each holding's periods follow its repayment type.
    void schedulesFollowTheirRepaymentType_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("idKey");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("listKey");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<int>("received");
        // 按月付息到期还本: 20,000 × 11 % = 2,200.00 over the year, each
        // month's running total of it rounded down, the principal with the last.
        QStringList monthly;
        for (int i = 0; i < 11; ++i)
            monthly << (i % 3 == 2 ? "183.34" : "183.33");
        QTest::newRow("鑫享计划, monthly interest") << "/app/account/investRecordDetail.html" << "id" << "88002"
                                                 << "collections" << (monthly << "20183.34") << 1;
        // The same for 安鑫计划: 30,000 × 11.5 % ÷ 12 = 287.50 a month.
        QStringList first;
        for (int i = 0; i < 11; ++i)
            first << "287.50";
        QTest::newRow("安鑫计划, monthly interest") << "/app/account/investRecordDetail.html" << "id" << "88001"
                                                 << "collections" << (first << "30287.50") << 2;
        // The claim on the same loan, bought in its second period: the
        // 527.08 quoted (5,000 × 11.5 % × 11 ÷ 12) over the eleven periods
        // left, each running total rounded down, the principal with the last.
        const QStringList share{"47.91", "47.92", "47.91", "47.92", "47.92", "47.91",
                                "47.92", "47.92", "47.91", "47.92", "5047.92"};
        QTest::newRow("claim share, monthly interest") << "/app/bond/boughDetail.html" << "tender_id" << "99001"
                                                       << "logList" << share << 1;
    }

    void schedulesFollowTheirRepaymentType()
    {
        QFETCH(QString, path);
        QFETCH(QString, idKey);
        QFETCH(QString, id);
        QFETCH(QString, listKey);
        QFETCH(QStringList, amounts);
        QFETCH(int, received);
        const QJsonObject detail = data(path, {{idKey, id}});
        QStringList shown;
        int collected = 0;
        for (const QJsonValue v : detail.value(listKey).toArray()) {
            shown << QString::number(v.toObject().value("amount").toDouble(), 'f', 2);
            collected += v.toObject().value("status").toInt();
        }
        QCOMPARE(shown, amounts);
        QCOMPARE(collected, received);
    }

    // Claim figures hang together: discounts within the listing form's
    // bounds; 5001 (13 days of its period passed) accrues 20,000 × 11.5 % ×
    // 13 ÷ 360 = 83.06; 5004 (7 days and 23 hours passed: 7 days) accrues
    // 5,000 × 11 % × 7 ÷ 360 = 10.69 and earns 5,000 × 11 % × 11 ÷ 12 −
    // 10.69 = 504.17 − 10.69 = 493.48, so 1,000 of it earns 98.696 (98.70)
    // and pays 995 + 2.138 = 997.14, 2.14 of it accrued: the purchase holds
    // 98.70 + 2.14 = 100.84 of interest; the
    // seeded share got 75.00 off 5,000 at 1.5 %.
    void marketClaimsHangTogether()
    {
        const QJsonObject bounds = data("/app/bond/toAddBond.html");
        for (const QJsonValue v : wholeList("/app/bond/bondList.html")) {
            const QJsonObject claim = v.toObject();
            QVERIFY(claim.value("apr").toDouble() >= bounds.value("minBondApr").toDouble() * 100);
            QVERIFY(claim.value("apr").toDouble() <= bounds.value("maxBondApr").toDouble() * 100);
            QCOMPARE(claim.value("allInterest").toString().toDouble(), claim.value("possibleEarnedAmount").toDouble());
        }
        QCOMPARE(data("/app/bond/toBond.html", {{"id", "5001"}}).value("allNeePayInterest").toDouble(), 83.06);
        QCOMPARE(data("/app/bond/detailInterest.html", {{"id", "5004"}, {"money", "1000"}}).value("interest").toDouble(), 98.70);
        QCOMPARE(buyClaim(QStringLiteral("5004"), QStringLiteral("1000.00")).value("resCode").toInt(), 1);
        const QString tender = data("/app/bond/boughtBondList.html", {{"page", 1}}).value("list").toArray().first()
                                   .toObject().value("tenderId").toString();
        const QJsonObject held = data("/app/bond/boughDetail.html", {{"tender_id", tender}});
        QCOMPARE(cents(held.value("toCollectMoney")), qint64(10084));
        QCOMPARE(cents(data("/app/bond/boughDetail.html", {{"tender_id", "99001"}}).value("offPrice")), qint64(7500));
    }

    // After a purchase with a red packet, a claim bought, a recharge and a
    // withdrawal every figure still agrees: 20,386.05 − 1,980 − 498.72 (500
    // of 5004, as above) + 500 − 200 = 18,207.33; 10,000 + 2,000 frozen;
    // 60,370.84 + 500 + 50.42 to collect.
    void figuresAgreeAfterEveryFlow()
    {
        const QString product = state().market.products.at(0).toObject().value("uuid").toString();
        m_now += kHour;
        const QString investSession = data("/app/invest/toInvest.html", {{"uuid", product}}).value("sessionId").toString();
        QCOMPARE(call("/app/invest/doInvest.html", {{"uuid", product}, {"money", "2000.00"}, {"session_id", investSession},
                                                    {"paypwd", base64(demo().payPassword)}, {"red_ids", "302"}})
                     .value("resCode").toInt(), 1);
        checkAgreement();
        // The red packet spent: used, and no longer offered for exchange.
        for (const QJsonValue v : data("/app/invest/redEnvelopeList.html", {{"page", 1}, {"page_size", 20}}).value("list").toArray()) {
            if (v.toObject().value("id").toString() == QLatin1String("302")) {
                QCOMPARE(v.toObject().value("status").toInt(), 1);
                QCOMPARE(v.toObject().value("canExcharge").toString(), QStringLiteral("0"));
            }
        }
        m_now += kHour;
        QCOMPARE(buyClaim(QStringLiteral("5004"), QStringLiteral("500.00")).value("resCode").toInt(), 1);
        checkAgreement();
        m_now += kHour;
        const QString rechargeSession = data("/app/account/toRecharge.html").value("sessionId").toString();
        QCOMPARE(call("/app/account/doRecharge.html", {{"session_id", rechargeSession}, {"money", "500"}}).value("resCode").toInt(), 1);
        checkAgreement();
        m_now += kHour;
        QVERIFY(withdraw(QStringLiteral("200.00"), QStringLiteral("N")).contains(QStringLiteral("resCode=1&")));
        checkAgreement();

        const QJsonObject basic = data("/app/account/basic.html");
        QCOMPARE(cents(basic.value("useMoney")), qint64(1820733));
        QCOMPARE(cents(basic.value("noUseMoney")), qint64(1200000));
        QCOMPARE(cents(basic.value("toCollectMoney")), qint64(6092126));
        QCOMPARE(cents(basic.value("earnAmount")), qint64(80624));
    }

    // The moments the seed is laid out around by the checks that hold on any
    // day: the fixed one; loans that start on a month's last day, before a
    // short February, a leap year's and a 30-day month; and the wall clock.
    static void seedMoments()
    {
        QTest::addColumn<QString>("seeded");
        QTest::newRow("2027-01-13") << QString::fromLatin1(kSeeded);
        QTest::newRow("安鑫计划 from 2027-01-31") << "2027-04-15 10:00";
        QTest::newRow("安鑫计划 from 2028-01-31") << "2028-04-14 10:00";
        QTest::newRow("鑫享计划 from 2026-08-31") << "2026-10-09 10:00";
        QTest::newRow("today") << QString();
    }

    void reseedAt(const QString &seeded)
    {
        if (seeded != QLatin1String(kSeeded))
            reseed(seeded.isEmpty() ? 0 : moment(qPrintable(seeded)));
    }

    // The due dates of a payback list ("addTime" of each period), local.
    QStringList dueDates(const QJsonArray &periods)
    {
        QStringList out;
        for (const QJsonValue v : periods)
            out << local(v.toObject().value("addTime"));
        return out;
    }

    QJsonObject listClaim(const QString &holdingId, const QString &money, const QString &rate)
    {
        const QString session = data("/app/bond/toAddBond.html").value("sessionId").toString();
        return call("/app/bond/doAddBond.html", {{"session_id", session}, {"bond_apr", rate}, {"bond_money", money},
                                                 {"borrow_tender_id", holdingId}, {"kfid", "kf" + holdingId},
                                                 {"type", "1"}, {"bond_name", "转让" + holdingId}});
    }

    // "borrowTenderId remainMoney" of every transferable holding, "id amount
    // transfer manageFee flag" of every offer on sale.
    QStringList transferable()
    {
        QStringList out;
        for (const QJsonValue v : wholeList("/app/bond/saleableBondList.html"))
            out << v.toObject().value("borrowTenderId").toString() + " "
                       + QString::number(v.toObject().value("remainMoney").toDouble(), 'f', 2);
        return out;
    }
    QStringList offersOnSale()
    {
        QStringList out;
        for (const QJsonValue v : wholeList("/app/bond/sellingBondList.html")) {
            const QJsonObject o = v.toObject();
            out << QStringList{o.value("id").toString(), QString::number(o.value("amount").toDouble(), 'f', 2),
                               QString::number(o.value("transfer").toDouble(), 'f', 2),
                               QString::number(o.value("manageFee").toDouble(), 'f', 2),
                               o.value("cancelSellingBondFlag").toString()}
                       .join(' ');
        }
        return out;
    }

    // The seller's side follows from the holdings. Seeded: 安鑫计划 (88001)
    // has all of its 30,000 to come, 10,000 of it on sale at 1.5 % (9,850
    // asked, 0.3 % of it, 29.55, the fee), so 20,000 is transferable;
    // 鑫享计划 (88002) still has all of its 20,000 to come. Listing 5,000 of
    // 88002 at 1 % (4,950, fee 14.85) leaves 15,000; withdrawing it gives the
    // 20,000 back. Another investor buys the whole of 6001 with 13 days of
    // the running period passed: 9,850 + 10,000 × 11.5 % × 13 ÷ 360 = 41.53
    // accrued, less the fee: 9,861.98 to the seller. 88001 keeps 20,000 and
    // 1,916.67 of its ten periods' interest, 21,916.67 instead of 32,875.00,
    // so to collect falls from 60,370.84 to 49,412.51.
    void sellerSideFollowsFromTheHoldings()
    {
        QCOMPARE(transferable(), (QStringList{"88002 20000.00", "88001 20000.00"}));
        QCOMPARE(offersOnSale(), QStringList{"6001 10000.00 9850.00 29.55 1"});
        QVERIFY(wholeList("/app/bond/soldBondList.html").isEmpty());
        checkAgreement();

        m_now += kHour;
        QCOMPARE(listClaim("88002", "5000.00", "1.0").value("resCode").toInt(), 1);
        QCOMPARE(transferable(), (QStringList{"88002 15000.00", "88001 20000.00"}));
        QCOMPARE(offersOnSale(), (QStringList{"6002 5000.00 4950.00 14.85 1", "6001 10000.00 9850.00 29.55 1"}));
        // More than is left transferable is refused.
        QVERIFY(listClaim("88001", "20000.01", "1.0").value("resCode").toInt() != 1);
        checkAgreement();

        QCOMPARE(call("/app/bond/stopBond.html", {{"id", "6002"}}).value("resCode").toInt(), 1);
        QCOMPARE(transferable(), (QStringList{"88002 20000.00", "88001 20000.00"}));
        QCOMPARE(offersOnSale(), QStringList{"6001 10000.00 9850.00 29.55 1"});

        const QJsonObject before = data("/app/account/basic.html");
        QCOMPARE(cents(before.value("toCollectMoney")), qint64(6037084));
        {
            auto guard = state().lock();
            QVERIFY(!sandboxSellListing(demo(), "6001", 1000001, m_now));
            QVERIFY(sandboxSellListing(demo(), "6001", 1000000, m_now));
        }
        const QJsonObject after = data("/app/account/basic.html");
        QCOMPARE(cents(after.value("useMoney")), cents(before.value("useMoney")) + 986198);
        QCOMPARE(cents(after.value("toCollectMoney")), qint64(4941251));
        const QJsonObject flow = firstFlow();
        QCOMPARE(flow.value("name").toString(), QStringLiteral("债权转让"));
        QCOMPARE(cents(flow.value("money")), qint64(986198));
        QVERIFY(offersOnSale().isEmpty());
        QCOMPARE(transferable(), (QStringList{"88002 20000.00", "88001 20000.00"}));
        const QJsonArray sold = wholeList("/app/bond/soldBondList.html");
        QCOMPARE(sold.size(), 1);
        const QJsonObject offer = sold.first().toObject();
        QCOMPARE(offer.value("id").toString(), QStringLiteral("6001"));
        QCOMPARE(cents(offer.value("soldCapital")), qint64(1000000));
        QCOMPARE(cents(offer.value("transfer")), qint64(985000));
        QCOMPARE(cents(offer.value("payInterest")), qint64(4153));
        QCOMPARE(cents(offer.value("manageFee")), qint64(2955));
        QCOMPARE(cents(offer.value("redemption")), qint64(986198));
        QCOMPARE(call("/app/bond/stopBond.html", {{"id", "6001"}}).value("resCode").toInt() == 1, false);
        checkAgreement();

        // Part of an offer sold: it stays on sale and may no longer be withdrawn.
        m_now += kHour;
        QCOMPARE(listClaim("88002", "2000.00", "0.0").value("resCode").toInt(), 1);
        {
            auto guard = state().lock();
            QVERIFY(sandboxSellListing(demo(), "6003", 50000, m_now));
        }
        QCOMPARE(offersOnSale(), QStringList{"6003 2000.00 2000.00 6.00 0"});
        QCOMPARE(transferable(), (QStringList{"88002 18000.00", "88001 20000.00"}));
        QCOMPARE(call("/app/bond/stopBond.html", {{"id", "6003"}}).value("resCode").toInt() == 1, false);
        checkAgreement();

        // Sold at the price it was offered at: 101.00 less 1.5 % is 99.485,
        // half a cent up 99.49, on sale and once sold.
        m_now += kHour;
        QCOMPARE(listClaim("88002", "101.00", "1.5").value("resCode").toInt(), 1);
        QVERIFY2(offersOnSale().contains(QStringLiteral("6004 101.00 99.49 0.30 1")), qPrintable(offersOnSale().join('|')));
        {
            auto guard = state().lock();
            QVERIFY(sandboxSellListing(demo(), "6004", 10100, m_now));
        }
        for (const QJsonValue v : wholeList("/app/bond/soldBondList.html")) {
            if (v.toObject().value("id").toString() == QLatin1String("6004"))
                QCOMPARE(cents(v.toObject().value("transfer")), qint64(9949));
        }
        checkAgreement();
    }

    // A share of a loan with a term in days accrues the loan's own days: 10,000
    // lent 20 days ago, 4,000 or 5,000 of it sold at no discount an hour
    // after the seed. 汇利宝QV2406020 (60 days, 10.5 %): 10,000 × 10.5 % × 20
    // ÷ 360 = 58.33, 4,000 of it 23.33. 新手专享QV2405004 (30 days, 13 %):
    // 72.22, 5,000 of it 36.11. 优选宝QV2405011 (90 days, 9.9 %, the interest
    // in advance): the seller had the interest when the loan began, nothing
    // accrues.
    void dayTermShareAccruesItsOwnDays_data()
    {
        QTest::addColumn<int>("product");
        QTest::addColumn<qint64>("soldCents");
        QTest::addColumn<qint64>("interestCents");
        QTest::newRow("汇利宝, quarterly interest") << 19 << qint64(400000) << qint64(2333);
        QTest::newRow("新手专享, at the end") << 3 << qint64(500000) << qint64(3611);
        QTest::newRow("优选宝, interest in advance") << 10 << qint64(500000) << qint64(0);
    }

    void dayTermShareAccruesItsOwnDays()
    {
        QFETCH(int, product);
        QFETCH(qint64, soldCents);
        QFETCH(qint64, interestCents);
        {
            auto guard = state().lock();
            const QJsonObject p = state().market.products.at(product).toObject();
            const QString id = sandboxBid(demo(), p, 1000000, 0, m_now - 21 * kDay);
            sandboxStartLoan(demo(), id, p, m_now - 20 * kDay);
            const QString offer = sandboxListClaim(demo(), id, 1000000, 0, QStringLiteral("短期转让"), m_now);
            QVERIFY(sandboxSellListing(demo(), offer, soldCents, m_now + kHour));
        }
        const QJsonObject flow = firstFlow();
        QCOMPARE(flow.value("name").toString(), QStringLiteral("债权转让"));
        QVERIFY2(flow.value("remark").toString().contains(QStringLiteral("利息%1元").arg(QString::number(interestCents / 100.0, 'f', 2))),
                 qPrintable(flow.value("remark").toString()));
    }

    // The market, newest first by the time each claim was put up: the demo
    // investor's offer 6001 (2027-01-11 19:00) heads the seeded claims 5002
    // ... 5026 (one a day back from 01-11 10:00 to 2026-12-18 10:00, each
    // after its loan began: the latest, 鑫享计划QV2406021, began 12-19 15:00
    // and has 5008, 5013, 5018 and 5023, put up 01-05 to 12-21 10:00), 5001
    // among them: put up three days before the demo bought into it, 24 days
    // after its loan's first repayment (11-30 10:00), so 12-21 14:00, after
    // 5022 (12-22 10:00) and before 5023 (12-21 10:00): 27 claims, three pages.
    void marketComesNewestFirst()
    {
        const QJsonArray market = wholeList("/app/bond/bondList.html");
        QCOMPARE(market.size(), 27);
        QStringList ids;
        for (qsizetype i = 0; i < market.size(); ++i) {
            ids << market.at(i).toObject().value("id").toString();
            if (i > 0)
                QVERIFY2(market.at(i - 1).toObject().value("addTime").toInteger()
                             >= market.at(i).toObject().value("addTime").toInteger(),
                         qPrintable(QStringLiteral("%1 before %2").arg(i - 1).arg(i)));
        }
        QCOMPARE(ids.mid(0, 3), (QStringList{"6001", "5002", "5003"}));
        QCOMPARE(ids.indexOf(QStringLiteral("5001")), 22);
        QCOMPARE(data("/app/bond/bondList.html", {{"page", 1}}).value("pageCount").toInt(), 3);

        // A new offer heads the market at once.
        m_now += kHour;
        QCOMPARE(listClaim("88002", "2000.00", "1.0").value("resCode").toInt(), 1);
        QCOMPARE(data("/app/bond/bondList.html", {{"page", 1}}).value("list").toArray().first().toObject().value("id").toString(),
                 QStringLiteral("6002"));
    }

    // The demo investor's offer 6001 is a claim on the market: 10,000 of
    // 安鑫计划 (11.5 %, monthly interest, repaid on the last day of the
    // month) at 1.5 % off. An hour after the seed (01-13 11:00) 13 days of
    // the running period (from 12-31 10:00) have passed: 10,000 × 11.5 % ×
    // 13 ÷ 360 = 41.53 accrued. Its seller may not buy it. Another investor
    // (2,000.00) buys 1,000 of it: 985.00 + 41.53 × 1,000 ÷ 10,000 = 4.153,
    // so 989.15 paid, 1,010.85 left. Ten periods to come (01-31 … 10-31) on
    // the whole offer: 10,000 × 11.5 % × 10 ÷ 12 = 958.33, less the 41.53
    // accrued, earns 916.80; 1,000 of it 91.68, and the 4.15 accrued with the price: 95.83
    // of interest, cut out of the seller's ten periods of 287.50 in
    // proportion (9.58 or 9.59 a month), 1,095.83 to collect. The seller
    // receives 989.15 less 0.3 % of 985.00 (2.955, 2.96): 986.19, 20,386.05
    // → 21,372.24; its loan keeps 29,000 and the rest of each period (277.92
    // or 277.91): 31,779.17 instead of 32,875.00, to collect 60,370.84 →
    // 59,275.01, exactly the buyer's 1,095.83 less. Transferable stays
    // 20,000: 29,000 to come less the 9,000 still on sale. The offer stays
    // on sale, no longer to be withdrawn.
    void investorsOfferIsOnTheMarket()
    {
        QString uuid;
        {
            auto guard = state().lock();
            uuid = sandboxHolding(demo(), "88001", false)->uuid;
        }
        m_now += kHour;
        const QJsonObject offer = data("/app/bond/detail.html", {{"uuid", uuid}, {"id", "6001"}});
        QCOMPARE(offer.value("name").toString(), QStringLiteral("安鑫计划QV2405005-转让"));
        QCOMPARE(cents(offer.value("amount")), qint64(1000000));
        QCOMPARE(cents(offer.value("remainAmount")), qint64(1000000));
        QCOMPARE(offer.value("apr").toDouble(), 1.5);
        QCOMPARE(offer.value("borrowApr").toDouble(), 11.5);
        QCOMPARE(offer.value("borrowRepayType").toString(), QStringLiteral("3"));
        QCOMPARE(offer.value("status").toString(), QStringLiteral("0"));
        QCOMPARE(offer.value("tenderTimes").toInt(), 0);
        QCOMPARE(offer.value("allNeePayInterest").toString(), QStringLiteral("41.53"));
        const QJsonObject noRecords = call("/app/bond/tenderList.html", {{"page", 1}, {"id", "6001"}, {"uuid", uuid}});
        QCOMPARE(noRecords.value("resCode").toInt(), 1);
        QVERIFY(noRecords.value("resData").toObject().value("list").toArray().isEmpty());

        // Its own seller is refused, before the form and at the payment.
        const qint64 sellerBefore = cents(data("/app/account/basic.html").value("useMoney"));
        const QJsonObject ownForm = call("/app/bond/toBond.html", {{"id", "6001"}});
        QCOMPARE(ownForm.value("resCode").toInt(), 1005);
        QCOMPARE(ownForm.value("resMsg").toString(), QStringLiteral("不能购买自己转让的债权"));
        QString ownSession;
        {
            auto guard = state().lock();
            ownSession = state().issueSessionId("bond/" + state().demoUserId);
        }
        const QJsonObject ownPurchase = call("/app/bond/doBond.html", {{"id", "6001"}, {"money", "1000.00"}, {"session_id", ownSession},
                                                                      {"paypwd", base64(demo().payPassword)}});
        QCOMPARE(ownPurchase.value("resCode").toInt(), 1005);
        QCOMPARE(cents(data("/app/account/basic.html").value("useMoney")), sellerBefore);

        const SandboxTokens other = otherInvestor();
        const QJsonObject terms = callAs(other, "/app/bond/toBond.html", {{"id", "6001"}}).value("resData").toObject();
        QCOMPARE(cents(terms.value("accountWait")), qint64(1000000));
        const QJsonObject bought = callAs(other, "/app/bond/doBond.html",
                                          {{"id", "6001"}, {"money", "1000.00"}, {"session_id", terms.value("sessionId").toString()},
                                           {"paypwd", base64(QStringLiteral("135790"))}});
        QCOMPARE(bought.value("resCode").toInt(), 1);
        QCOMPARE(cents(bought.value("resData").toObject().value("pay")), qint64(98915));
        const QJsonObject buyer = callAs(other, "/app/account/basic.html", {}).value("resData").toObject();
        QCOMPARE(cents(buyer.value("useMoney")), qint64(101085));
        QCOMPARE(cents(buyer.value("toCollectMoney")), qint64(109583));

        // The seller is paid, one fund-flow entry; the offer has 9,000 left.
        const QJsonObject seller = data("/app/account/basic.html");
        QCOMPARE(cents(seller.value("useMoney")), qint64(2137224));
        QCOMPARE(cents(seller.value("toCollectMoney")), qint64(5927501));
        const QJsonObject flow = firstFlow();
        QCOMPARE(flow.value("name").toString(), QStringLiteral("债权转让"));
        QCOMPARE(cents(flow.value("money")), qint64(98619));
        QCOMPARE(offersOnSale(), QStringList{"6001 10000.00 9850.00 29.55 0"});
        QCOMPARE(transferable(), (QStringList{"88002 20000.00", "88001 20000.00"}));
        QVERIFY(call("/app/bond/stopBond.html", {{"id", "6001"}}).value("resCode").toInt() != 1);
        checkAgreement();

        // The market's side of it: 9,000 left, 10 % sold, one purchase on record.
        const QJsonObject after = data("/app/bond/detail.html", {{"uuid", uuid}, {"id", "6001"}});
        QCOMPARE(cents(after.value("remainAmount")), qint64(900000));
        QCOMPARE(after.value("progress").toDouble(), 10.0);
        QCOMPARE(after.value("tenderTimes").toInt(), 1);
        const QJsonArray records = wholeList("/app/bond/tenderList.html", {{"id", "6001"}, {"uuid", uuid}});
        QCOMPARE(records.size(), 1);
        QCOMPARE(cents(records.first().toObject().value("money")), qint64(100000));
        QCOMPARE(records.first().toObject().value("userName").toString(), QStringLiteral("139****9000"));

        // A withdrawn offer leaves the market.
        m_now += kHour;
        QCOMPARE(listClaim("88002", "2000.00", "1.0").value("resCode").toInt(), 1);
        const QString uuid2 = data("/app/bond/sellingBondList.html", {{"page", 1}}).value("list").toArray().first()
                                  .toObject().value("uuid").toString();
        QCOMPARE(data("/app/bond/detail.html", {{"uuid", uuid2}, {"id", "6002"}}).value("remainAmount").toDouble(), 2000.0);
        QCOMPARE(call("/app/bond/stopBond.html", {{"id", "6002"}}).value("resCode").toInt(), 1);
        QCOMPARE(call("/app/bond/detail.html", {{"uuid", uuid2}, {"id", "6002"}}).value("resCode").toInt(), 1004);
        for (const QJsonValue v : wholeList("/app/bond/bondList.html"))
            QVERIFY(v.toObject().value("id").toString() != QLatin1String("6002"));
    }

    // What is sold of a holding leaves its record whole: both records tell
    // the story their payback rows tell. The demo investor lists another
    // 10,000 of 安鑫计划 (88001: 30,000 at 11.5 %, monthly interest, two
    // periods of 287.50 received, ten to come) at 1.5 % off, and an hour
    // after the seed another investor buys 300.00 of it: 295.50 + 41.53 ×
    // 300 ÷ 10,000 (1.2459) = 296.75 paid. The share earns 300 × 916.80 ÷
    // 10,000 = 27.50, with the 1.25 accrued 28.75 of interest, cut out of
    // the seller's ten periods of 287.50 in proportion: 2.875 a period, the
    // running total rounded, so 2.88 and 2.87 in turn and the last 302.87
    // with the 300, rows 25.88 + 302.87 = 328.75 = 300.00 + 0.00 + 28.75.
    // The seller's record holds 29,700 and keeps the rest of each period,
    // 284.62 and 284.63 in turn: 2,846.25 to come and 575.00 received,
    // 3,421.25 of profit; rows 575.00 + 2,561.62 + 29,984.63 = 33,121.25 =
    // 29,700.00 + 3,421.25; every period pays the two 287.50 as before the
    // sale. The seller is paid
    // 296.75 less 0.3 % of 295.50 (0.89): 295.86, 20,386.05 → 20,681.91, and
    // has 60,370.84 - 32,875.00 + 32,546.25 = 60,042.09 to collect; the
    // buyer 2,000.00 - 296.75 = 1,703.25, and 328.75 to collect.
    void partOfAHoldingSoldAgreesWithItsRows()
    {
        auto amounts = [](const QJsonArray &rows) {
            QList<qint64> out;
            for (const QJsonValue row : rows)
                out << cents(row.toObject().value("amount"));
            return out;
        };
        m_now += kHour;
        QCOMPARE(listClaim("88001", "10000.00", "1.5").value("resCode").toInt(), 1);
        QCOMPARE(offersOnSale().first(), QStringLiteral("6002 10000.00 9850.00 29.55 1"));
        const SandboxTokens other = otherInvestor();
        const QJsonObject terms = callAs(other, "/app/bond/toBond.html", {{"id", "6002"}}).value("resData").toObject();
        const QJsonObject bought = callAs(other, "/app/bond/doBond.html",
                                          {{"id", "6002"}, {"money", "300.00"}, {"session_id", terms.value("sessionId").toString()},
                                           {"paypwd", base64(QStringLiteral("135790"))}});
        QCOMPARE(bought.value("resCode").toInt(), 1);
        QCOMPARE(cents(bought.value("resData").toObject().value("pay")), qint64(29675));

        const QJsonObject seller = data("/app/account/investRecordDetail.html", {{"id", "88001"}});
        QCOMPARE(seller.value("name").toString(), QStringLiteral("安鑫计划QV2405005"));
        QCOMPARE(cents(seller.value("money")), qint64(2970000));
        QCOMPARE(cents(seller.value("profitYet")), qint64(57500));
        QCOMPARE(cents(seller.value("collectProfit")), qint64(284625));
        QCOMPARE(cents(seller.value("totalProfit")), qint64(342125));
        QList<qint64> sellerRows{28750, 28750};
        for (int k = 0; k < 9; ++k)
            sellerRows << (k % 2 ? 28463 : 28462);
        sellerRows << 2998463;
        QCOMPARE(amounts(seller.value("collections").toArray()), sellerRows);
        QCOMPARE(std::accumulate(sellerRows.begin(), sellerRows.end(), qint64(0)), qint64(3312125));
        for (const QJsonValue v : wholeList("/app/account/investRecordList.html")) {
            if (v.toObject().value("id").toString() == QLatin1String("88001"))
                QCOMPARE(cents(v.toObject().value("money")), qint64(2970000));
        }

        const QString tenderId = bought.value("resData").toObject().value("tenderId").toString();
        const QJsonObject buyer = callAs(other, "/app/bond/boughDetail.html", {{"tender_id", tenderId}}).value("resData").toObject();
        QCOMPARE(cents(buyer.value("bondMoney")), qint64(30000));
        QCOMPARE(cents(buyer.value("offPrice")), qint64(450));
        QCOMPARE(cents(buyer.value("earnedMoney")), qint64(0));
        QCOMPARE(cents(buyer.value("toCollectMoney")), qint64(2875));
        QList<qint64> buyerRows;
        for (int k = 0; k < 9; ++k)
            buyerRows << (k % 2 ? 287 : 288);
        buyerRows << 30287;
        QCOMPARE(amounts(buyer.value("logList").toArray()), buyerRows);
        QCOMPARE(std::accumulate(buyerRows.begin(), buyerRows.end(), qint64(0)), qint64(32875));

        const QJsonObject sellerBasic = data("/app/account/basic.html");
        QCOMPARE(cents(sellerBasic.value("useMoney")), qint64(2068191));
        QCOMPARE(cents(sellerBasic.value("toCollectMoney")), qint64(6004209));
        const QJsonObject buyerBasic = callAs(other, "/app/account/basic.html", {}).value("resData").toObject();
        QCOMPARE(cents(buyerBasic.value("useMoney")), qint64(170325));
        QCOMPARE(cents(buyerBasic.value("toCollectMoney")), qint64(32875));
        checkAgreement();
        checkRecordsAgreeWithTheirRows(other);
    }

    // Each period the loan pays, over everyone holding a part of it: "due
    // capital interest" by due date, from both investors' payback plans.
    QMap<qint64, QPair<qint64, qint64>> periodsOfLoan(const QString &uuid, const SandboxTokens &other)
    {
        QMap<qint64, QPair<qint64, qint64>> periods;
        for (const SandboxTokens &tokens : {m_tokens, other}) {
            for (int status : {0, 1}) {
                for (const QJsonValue v : wholeListAs(tokens, "/app/account/investRepayPlan.html", {{"status", status}})) {
                    const QJsonObject row = v.toObject();
                    if (row.value("uuid").toString() != uuid)
                        continue;
                    auto &[capital, interest] = periods[row.value("repaymentTime").toInteger()];
                    capital += cents(row.value("capital"));
                    interest += cents(row.value("interest"));
                }
            }
        }
        return periods;
    }

    // Parts of a loan holding sold to another investor, in any number of
    // purchases: every period the loan pays, principal and interest, adds
    // up over all its holders to what it paid the holding before, to the
    // cent, each record still sums to its rows, and the buyer's periods
    // hold exactly the interest its purchases were quoted: what the form said
    // each earns plus the accrued interest its price carried. 88002 is
    // 20,000 of 鑫享计划QV2405010 (11 %, monthly interest, the principal at
    // the end); a new one is a bid of the product's cents with experience
    // cents and rate-up points, "new" alone 10,000 of 月月盈QV2405003 (10.2 %,
    // equal instalments) with a 1 % rate-up coupon and 1,000 of experience
    // money. A coupon worth at most a cent a period still to come is its
    // bidder's as any coupon is, even when the whole holding is sold.
    void everyPeriodPaysItsHoldersAsBefore_data()
    {
        QTest::addColumn<QString>("holding");    // "new [product cents experience upApr]"
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("rate");       // the discount, percent
        QTest::addColumn<QStringList>("bought"); // one purchase each
        QTest::newRow("300 then 333 of 1,000 at 0.2 %") << "88002" << "1000.00" << "0.2" << QStringList{"300.00", "333.00"};
        QStringList tens;
        for (int i = 0; i < 10; ++i)
            tens << QStringLiteral("100.00");
        QTest::newRow("ten of 100, the whole offer") << "88002" << "1000.00" << "1.0" << tens;
        QTest::newRow("odd amounts") << "88002" << "1234.56" << "1.5" << QStringList{"100.01", "333.33", "801.22"};
        QTest::newRow("the whole holding") << "88002" << "20000.00" << "0.0" << QStringList{"20000.00"};
        // A claim repaid in equal instalments is bought whole.
        QTest::newRow("instalments with coupons") << "new" << "1999.99" << "0.5" << QStringList{"1999.99"};
        QTest::newRow("the whole of 100 with a 0.1 % rate-up coupon") << "new 4 10000 0 0.1" << "100.00" << "0.5"
                                                                       << QStringList{"100.00"};
        QTest::newRow("the whole of 100 with a 1 yuan experience coupon") << "new 1 10000 100 0" << "100.00" << "0.5"
                                                                          << QStringList{"100.00"};
    }

    void everyPeriodPaysItsHoldersAsBefore()
    {
        QFETCH(QString, holding);
        QFETCH(QString, listed);
        QFETCH(QString, rate);
        QFETCH(QStringList, bought);
        const SandboxTokens other = otherInvestor();
        QString uuid;
        {
            auto guard = state().lock();
            sandboxRecharge(state().account(other.userId), 3000000, m_now, QStringLiteral("快捷充值"), SandboxCard{},
                            QStringLiteral("R202406010002"));
            if (holding.startsWith(QLatin1String("new"))) {
                QStringList bid = holding.split(QLatin1Char(' '));
                if (bid.size() == 1)
                    bid = QStringList{"new", "2", "1000000", "100000", "1.0"};
                const QJsonObject product = state().market.products.at(bid.at(1).toInt()).toObject();
                holding = sandboxBid(demo(), product, bid.at(2).toLongLong(), 0, m_now, bid.at(3).toLongLong(),
                                     bid.at(4).toDouble());
                sandboxStartLoan(demo(), holding, product, m_now);
            }
            uuid = sandboxHolding(demo(), holding, false)->uuid;
        }
        m_now += kHour;
        const QMap<qint64, QPair<qint64, qint64>> before = periodsOfLoan(uuid, other);
        QVERIFY(!before.isEmpty());

        QCOMPARE(listClaim(holding, listed, rate).value("resCode").toInt(), 1);
        const QString offer = data("/app/bond/sellingBondList.html", {{"page", 1}}).value("list").toArray().first()
                                  .toObject().value("id").toString();
        qint64 quoted = 0;
        for (const QString &money : std::as_const(bought)) {
            m_now += kHour;
            const QJsonObject terms = callAs(other, "/app/bond/toBond.html", {{"id", offer}}).value("resData").toObject();
            quoted += cents(callAs(other, "/app/bond/detailInterest.html", {{"id", offer}, {"money", money}})
                                .value("resData").toObject().value("interest"));
            const QJsonObject paid = callAs(other, "/app/bond/doBond.html",
                                            {{"id", offer}, {"money", money}, {"session_id", terms.value("sessionId").toString()},
                                             {"paypwd", base64(QStringLiteral("135790"))}});
            QVERIFY2(paid.value("resCode").toInt() == 1, qPrintable(money + QLatin1Char(' ') + paid.value("resMsg").toString()));
            // The accrued interest: what was paid beyond the discounted principal.
            const qint64 principal = cents(QJsonValue(money.toDouble()));
            quoted += cents(paid.value("resData").toObject().value("pay"))
                    - (principal - qRound64(double(principal) * rate.toDouble() / 100.0));
        }
        qint64 buyerInterest = 0;
        for (int status : {0, 1}) {
            for (const QJsonValue v : wholeListAs(other, "/app/account/investRepayPlan.html", {{"status", status}}))
                buyerInterest += v.toObject().value("uuid").toString() == uuid ? cents(v.toObject().value("interest")) : 0;
        }
        QCOMPARE(buyerInterest, quoted);

        const QMap<qint64, QPair<qint64, qint64>> after = periodsOfLoan(uuid, other);
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QByteArray due = local(it.key()).toUtf8();
            QVERIFY2(after.value(it.key()).first == it->first, due.constData());
            QVERIFY2(after.value(it.key()).second == it->second, due.constData());
        }
        checkRecordsAgreeWithTheirRows(m_tokens);
        checkRecordsAgreeWithTheirRows(other);
        if (holding == QLatin1String("88002"))
            checkAgreement();
    }

    // Every picture and agreement address the investor's answers carry is
    // the sandbox's own and answers: a logo per bank (a card of each bound),
    // an agreement page per kind.
    void addressesAreTheSandboxsOwn()
    {
        int cardNumber = 0;
        for (const QJsonValue v : data("/app/account/toAddBank.html").value("availableBankList").toArray()) {
            const QString session = data("/app/account/toAddBank.html").value("sessionId").toString();
            const QJsonObject bound = call("/app/account/addBank.html",
                                           {{"bankId", v.toObject().value("id").toInteger()}, {"province", ""}, {"city", ""},
                                            {"area", ""}, {"branch", ""}, {"session_id", session},
                                            {"bank_no", QStringLiteral("62170000100020003%1").arg(++cardNumber, 2, 10, QLatin1Char('0'))}});
            QCOMPARE(bound.value("resCode").toInt(), 1);
        }
        // An offer on sale and a sold one.
        m_now += kHour;
        QCOMPARE(listClaim("88002", "2000.00", "1.0").value("resCode").toInt(), 1);
        {
            auto guard = state().lock();
            QVERIFY(sandboxSellListing(demo(), "6001", 1000000, m_now));
        }

        QList<QJsonObject> answers{data("/app/account/banklist.html"), data("/app/account/toRecharge.html"),
                                   data("/app/account/toCash.html"), data("/app/account/toAddBank.html"),
                                   data("/app/bond/toAddBond.html"), data("/app/index/banner.html")};
        for (const QString &path : {QStringLiteral("/app/bond/sellingBondList.html"), QStringLiteral("/app/bond/soldBondList.html")})
            answers << QJsonObject{{"list", wholeList(path)}};
        for (const QJsonValue v : wholeList("/app/account/investRecordList.html"))
            answers << data("/app/account/investRecordDetail.html", {{"id", v.toObject().value("id")}});
        for (const QJsonValue v : wholeList("/app/bond/boughtBondList.html"))
            answers << data("/app/bond/boughDetail.html", {{"tender_id", v.toObject().value("tenderId")}});

        QMap<QString, QSet<QString>> addresses; // key -> addresses
        std::function<void(const QJsonValue &)> collect = [&](const QJsonValue &value) {
            if (value.isArray()) {
                for (const QJsonValue item : value.toArray())
                    collect(item);
                return;
            }
            const QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it) {
                const bool address = it.key().endsWith(QLatin1String("Url"), Qt::CaseInsensitive) || it.key() == QLatin1String("link");
                if (address && !it.value().toString().isEmpty())
                    addresses[it.key()].insert(it.value().toString());
                else
                    collect(it.value());
            }
        };
        for (const QJsonObject &answer : std::as_const(answers))
            collect(answer);

        QCOMPARE(addresses.value("logoPicUrl").size(), 6);
        QSet<QByteArray> logos;
        for (auto it = addresses.cbegin(); it != addresses.cend(); ++it) {
            for (const QString &address : it.value()) {
                QVERIFY2(address.startsWith(server().baseUrl()), qPrintable(it.key() + ": " + address));
                const ScreenTest::Page answer = ScreenTest::fetchPage(QUrl(address));
                QVERIFY2(answer.status == 200, qPrintable(address));
                if (it.key() == QLatin1String("logoPicUrl")) {
                    const QImage logo = QImage::fromData(answer.body, "PNG");
                    QCOMPARE(logo.size(), QSize(80, 80));
                    logos.insert(answer.body);
                }
                if (it.key().startsWith(QLatin1String("prot")))
                    QVERIFY2(answer.text().contains(QStringLiteral("协议")), qPrintable(address));
            }
        }
        // Each bank its own.
        QCOMPARE(logos.size(), 6);
        // The three kinds of agreement: investments, offers, bought claims.
        QStringList kinds;
        for (const QString &key : {QStringLiteral("protrcolUrl"), QStringLiteral("protocolUrl")}) {
            for (const QString &address : addresses.value(key))
                kinds << QUrl(address).path();
        }
        kinds.removeDuplicates();
        kinds.sort();
        QCOMPARE(kinds, (QStringList{"/protocol/bond.html", "/protocol/invest.html", "/protocol/transfer.html"}));
    }

    // One rule for every route that sets a login password: digits and letters.
    void loginPasswordNeedsDigitsAndLetters_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("digits only") << "12345678" << false;
        QTest::newRow("letters only") << "abcdefgh" << false;
        QTest::newRow("seven") << "abc1234" << false;
        QTest::newRow("both") << "abcd1234" << true;
    }

    void loginPasswordNeedsDigitsAndLetters()
    {
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        const QJsonObject changed = call("/app/account/modifyPwd.html",
                                         {{"old_pwd", base64(state().users.value(state().demoUserId).password)},
                                          {"new_pwd", base64(password)}});
        QCOMPARE(changed.value("resCode").toInt() == 1, accepted);

        const QString phone = QStringLiteral("13900001111");
        QCOMPARE(call("/app/user/getRegisterCode.html", {{"phone", phone}}).value("resCode").toInt(), 1);
        const QJsonObject registered = call("/app/user/doRegister.html",
                                            {{"phone", phone}, {"code", state().smsCodes.value("register/" + phone)},
                                             {"inviter", ""}, {"username", ""}, {"pwd", base64(password)}});
        QCOMPARE(registered.value("resCode").toInt() == 1, accepted);
    }

    // "稳盈宝QV2406013" opens 20 hours after the seed: the count-down follows
    // the server's clock, and buying is possible once it has run out.
    void laterProductOpensAtAFixedMoment()
    {
        QString uuid;
        for (const QJsonValue v : std::as_const(state().market.products)) {
            if (v.toObject().value("name").toString() == QStringLiteral("稳盈宝QV2406013"))
                uuid = v.toObject().value("uuid").toString();
        }
        QVERIFY(!uuid.isEmpty());
        const qint64 left = data("/app/invest/detail.html", {{"uuid", uuid}}).value("timeToStart").toInteger();
        QVERIFY2(left > 20 * 3600 - 600 && left <= 20 * 3600, qPrintable(QString::number(left)));
        // Another visit at the same moment: the same count-down, not a fresh one.
        QCOMPARE(data("/app/invest/detail.html", {{"uuid", uuid}}).value("timeToStart").toInteger(), left);
        m_now += kHour;
        QCOMPARE(data("/app/invest/detail.html", {{"uuid", uuid}}).value("timeToStart").toInteger(), left - 3600);
        QCOMPARE(data("/app/invest/toInvest.html", {{"uuid", uuid}}).value("timeToStart").toInteger(), left - 3600);

        const QString early = data("/app/invest/toInvest.html", {{"uuid", uuid}}).value("sessionId").toString();
        const QJsonObject refused = call("/app/invest/doInvest.html", {{"uuid", uuid}, {"money", "1000.00"}, {"session_id", early},
                                                                       {"paypwd", base64(demo().payPassword)}});
        QCOMPARE(refused.value("resMsg").toString(), QStringLiteral("该产品尚未开始募集"));

        m_now += (left - 3600) * 1000;
        QCOMPARE(data("/app/invest/detail.html", {{"uuid", uuid}}).value("timeToStart").toInteger(), qint64(0));
        const QString session = data("/app/invest/toInvest.html", {{"uuid", uuid}}).value("sessionId").toString();
        QCOMPARE(call("/app/invest/doInvest.html", {{"uuid", uuid}, {"money", "1000.00"}, {"session_id", session},
                                                    {"paypwd", base64(demo().payPassword)}})
                     .value("resCode").toInt(), 1);
    }

    // The banners link to pages of the sandbox itself, which open without a signature.
    void bannersLinkToOwnPages()
    {
        const QJsonArray banners = data("/app/index/banner.html").value("banner_list").toArray();
        QCOMPARE(banners.size(), 3);
        for (const QJsonValue v : banners) {
            const QJsonObject banner = v.toObject();
            const QString link = banner.value("link").toString();
            QVERIFY2(link.startsWith(server().baseUrl()), qPrintable(link));
            int status = 0;
            const QString html = plainPage(link, &status);
            QCOMPARE(status, 200);
            QVERIFY2(html.contains(banner.value("title").toString()), qPrintable(html));
        }
    }

    // Done or refused, a flow's last page shows its outcome and waits for the
    // tap on "返回", whose "mobile:" link carries the outcome.
    void flowsEndOnTheirOutcome_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QVariantMap card{{"bankNo", "6222021234567890123"}, {"ifweb", "1"}};
        QTest::newRow("unbinding") << "/app/account/disableBank.html" << card << 1 << "尾号0123的银行卡已解绑";
        QTest::newRow("unbinding an unknown card")
            << "/app/account/disableBank.html" << QVariantMap{{"bankNo", "6222000000000000000"}, {"ifweb", "1"}} << 1004
            << "银行卡不存在";
        QTest::newRow("recharge") << "/app/account/doRecharge.html"
                                  << QVariantMap{{"money", "500.00"}, {"cardId", "6222021234567890123"}, {"smsSeq", "4321"},
                                                 {"SmsCode", "246810"}, {"ifweb", "1"}}
                                  << 1 << "充值成功，500.00元已计入可用余额";
        QTest::newRow("recharge with a code never sent")
            << "/app/account/doRecharge.html"
            << QVariantMap{{"money", "500.00"}, {"cardId", "6222021234567890123"}, {"smsSeq", "9999"}, {"SmsCode", "246810"},
                           {"ifweb", "1"}}
            << 1006 << "验证码已失效，请重新获取验证码";
        QTest::newRow("withdrawal") << "/app/account/doCash.html"
                                    << QVariantMap{{"money", "100.00"}, {"bank_no", "6222021234567890123"}, {"bank", "中国工商银行"},
                                                   {"routFlag", "N"}, {"ifweb", "1"}, {"password", "*"}}
                                    << 1 << "提现申请已提交：提现100.00元，扣除手续费1.00元后，99.00元将转入尾号0123的银行卡";
    }

    void flowsEndOnTheirOutcome()
    {
        QFETCH(QString, path);
        QFETCH(QVariantMap, params);
        QFETCH(int, code);
        QFETCH(QString, message);
        {
            auto guard = state().lock();
            const QString user = state().demoUserId;
            const QString flow = path.contains(QLatin1String("Recharge")) ? QStringLiteral("recharge") : QStringLiteral("cash");
            params.insert("session_id", state().issueSessionId(flow + QLatin1Char('/') + user));
            state().smsCodes.insert(user + QStringLiteral("/recharge"), QStringLiteral("246810"));
            state().smsCodes.insert(user + QStringLiteral("/rechargeSeq"), QStringLiteral("4321"));
            if (params.value("password") == QLatin1String("*"))
                params.insert("password", demo().payPassword);
        }
        int status = 0;
        const QString html = page(path, params, &status);
        QCOMPARE(status, 200);
        QVERIFY2(html.contains(QStringLiteral(">%1</p>").arg(message)), qPrintable(html));
        const QString link = QStringLiteral("mobile:finish?resCode=%1&amp;resMsg=%2")
                                 .arg(code)
                                 .arg(QString::fromLatin1(QUrl::toPercentEncoding(message)));
        QVERIFY2(html.contains(QStringLiteral("<a id=\"done\" href=\"%1\">返回</a>").arg(link)), qPrintable(html));
        QVERIFY2(!html.contains(QStringLiteral("<script")), qPrintable(html)); // nothing follows the link by itself
    }

    // A one-time session's submission sent twice in a row (a double click on
    // a page's button, a repeated JSON call) moves the money once, and both
    // answers are the first one: the second never says "expired" while the
    // money moved. A different submission on the used session is refused as
    // expired and moves nothing. "*" values come from the investor.
    void submissionSentTwiceMovesOnceAndAnswersAlike_data()
    {
        QTest::addColumn<QString>("preparing");  // the call that hands out the session
        QTest::addColumn<QVariantMap>("preparingParams");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<QString>("method");     // "GET": a page's link or form; "POST": a page's form or the JSON form
        QTest::addColumn<QString>("changed");    // a field the different submission sends another value of
        QTest::addColumn<QString>("changedTo");
        QTest::addColumn<bool>("moves");         // done (else refused)
        QTest::addColumn<qint64>("movedCents");  // the balance's change
        QTest::addColumn<QString>("answer");
        const QVariantMap none;
        const QString card = QStringLiteral("6222021234567890123");
        QTest::newRow("recharge page, its SMS code")
            << "/app/account/toRecharge.html" << none << "/app/account/doRecharge.html"
            << QVariantMap{{"money", "500.00"}, {"cardId", card}, {"smsSeq", "4321"}, {"SmsCode", "246810"}, {"ifweb", "1"}}
            << "GET" << "money" << "600.00" << true << qint64(50000) << "充值成功，500.00元已计入可用余额";
        QTest::newRow("withdraw page's password form")
            << "/app/account/toCash.html" << none << "/app/account/doCash.html"
            << QVariantMap{{"money", "100.00"}, {"bank_no", card}, {"bank", "中国工商银行"}, {"routFlag", "N"}, {"ifweb", "1"},
                           {"password", "*"}}
            << "GET" << "money" << "200.00" << true << qint64(-10000) << "提现申请已提交：提现100.00元，扣除手续费1.00元后，99.00元将转入尾号0123的银行卡";
        // The purchase: 1,000.00 leaves the balance, frozen until the product is full.
        QTest::newRow("purchase page's password form")
            << "/app/invest/toInvest.html" << QVariantMap{{"uuid", "*"}} << "/app/invest/doInvest.html"
            << QVariantMap{{"uuid", "*"}, {"money", "1000.00"}, {"red_ids", ""}, {"up_rate_id", ""}, {"experience_ids", ""},
                           {"ifweb", "1"}, {"viaPage", "1"}, {"tradepwd", "*"}}
            << "POST" << "money" << "2000.00" << true << qint64(-100000) << "投资成功";
        QTest::newRow("purchase page, refused after the session was used")
            << "/app/invest/toInvest.html" << QVariantMap{{"uuid", "*"}} << "/app/invest/doInvest.html"
            << QVariantMap{{"uuid", "*"}, {"money", "1000.00"}, {"red_ids", "999"}, {"up_rate_id", ""}, {"experience_ids", ""},
                           {"ifweb", "1"}, {"viaPage", "1"}, {"tradepwd", "*"}}
            << "POST" << "money" << "2000.00" << false << qint64(0) << "所选优惠券不可用";
        // 5001 at 1.5 % off with 83.06 accrued on 20,000: 985 + 4.15 = 989.15.
        QTest::newRow("claim purchase page's password form")
            << "/app/bond/toBond.html" << QVariantMap{{"id", "5001"}} << "/app/bond/doBond.html"
            << QVariantMap{{"id", "5001"}, {"money", "1000.00"}, {"ifweb", "1"}, {"viaPage", "1"}, {"tradepwd", "*"}}
            << "POST" << "money" << "500.00" << true << qint64(-98915) << "购买成功";
        QTest::newRow("withdrawal, JSON form")
            << "/app/account/toCash.html" << none << "/app/account/doCash.html"
            << QVariantMap{{"money", "100.00"}, {"bank_no", card}, {"paypwd", "*"}} << "POST" << "money" << "200.00" << true
            << qint64(-10000)
            << "提现申请已提交";
        QTest::newRow("card binding")
            << "/app/account/toAddBank.html" << none << "/app/account/addBank.html"
            << QVariantMap{{"bankId", "3"}, {"province", ""}, {"city", ""}, {"area", ""}, {"branch", ""},
                           {"bank_no", "6217000010002000300"}}
            << "POST" << "bank_no" << "6217000010002000301" << true << qint64(0) << "绑卡成功";
        QTest::newRow("listing a claim")
            << "/app/bond/toAddBond.html" << none << "/app/bond/doAddBond.html"
            << QVariantMap{{"bond_apr", "1.0"}, {"bond_money", "2000.00"}, {"borrow_tender_id", "88002"}, {"kfid", "kf88002"},
                           {"type", "1"}, {"bond_name", "转让88002"}}
            << "POST" << "bond_money" << "3000.00" << true << qint64(0) << "转让申请已提交";
    }

    void submissionSentTwiceMovesOnceAndAnswersAlike()
    {
        QFETCH(QString, preparing);
        QFETCH(QVariantMap, preparingParams);
        QFETCH(QString, path);
        QFETCH(QVariantMap, params);
        QFETCH(QString, method);
        QFETCH(QString, changed);
        QFETCH(QString, changedTo);
        QFETCH(bool, moves);
        QFETCH(qint64, movedCents);
        QFETCH(QString, answer);
        m_now += kHour;
        QString payPassword;
        {
            auto guard = state().lock();
            const QString user = state().demoUserId;
            state().smsCodes.insert(user + QStringLiteral("/recharge"), QStringLiteral("246810"));
            state().smsCodes.insert(user + QStringLiteral("/rechargeSeq"), QStringLiteral("4321"));
            payPassword = demo().payPassword;
        }
        const QString uuid = state().market.products.at(0).toObject().value("uuid").toString();
        for (QVariantMap *map : {&preparingParams, &params}) {
            for (auto it = map->begin(); it != map->end(); ++it) {
                if (it.value() != QLatin1String("*"))
                    continue;
                it.value() = it.key() == QLatin1String("uuid") ? uuid
                             : it.key() == QLatin1String("paypwd") ? base64(payPassword)
                                                                   : payPassword;
            }
        }
        params.insert("session_id", data(preparing, preparingParams).value("sessionId").toString());
        QVERIFY(!params.value("session_id").toString().isEmpty());

        // Signed once, as a page's form or a repeated call carries the same signature.
        const auto send = [&](QVariantMap fields, const QString &token) {
            fields = signedParams(fields, server().appKey(), server().appSecret());
            fields.insert(QStringLiteral("oauthToken"), token);
            fields.insert(QStringLiteral("userId"), m_tokens.userId);
            const QString url = server().baseUrl() + path.mid(1);
            const ScreenTest::Page page = method == QLatin1String("GET")
                ? ScreenTest::fetchPage(QUrl(url + QLatin1Char('?') + QString::fromLatin1(formBody(fields))))
                : ScreenTest::fetchPage(QUrl(url), formBody(fields));
            return page.status == 200 ? page.text() : QStringLiteral("HTTP %1").arg(page.status);
        };
        // Everything a submission may move: the balance and frozen money,
        // fund-flow entries, holdings, offers, cards.
        const auto snapshot = [this] {
            auto guard = state().lock();
            const SandboxAccount &a = demo();
            return QStringList{QString::number(a.useCents), QString::number(a.noUseCents),
                               QString::number(a.ledger.size()), QString::number(a.holdings.size()),
                               QString::number(a.listings.size()), QString::number(a.bankCards.size())};
        };
        const QStringList before = snapshot();

        const QString first = send(params, m_tokens.oauthToken);
        QVERIFY2(first.contains(answer), qPrintable(first));
        const QStringList moved = snapshot();
        QCOMPARE(moved.at(0).toLongLong(), before.at(0).toLongLong() + movedCents);
        QCOMPARE(moved != before, moves); // what moves, if only a card or an offer

        const QString second = send(params, m_tokens.oauthToken);
        QCOMPARE(second, first);
        QCOMPARE(snapshot(), moved);
        // The answer is the investor's: sent without his login, it is not given.
        const QString anonymous = send(params, QStringLiteral("stale"));
        QVERIFY2(anonymous.contains(QStringLiteral("登录已失效")) || anonymous == QLatin1String("HTTP 401"), qPrintable(anonymous));

        QVariantMap other = params;
        other.insert(changed, changedTo);
        const QString different = send(other, m_tokens.oauthToken);
        QVERIFY2(different.contains(QStringLiteral("页面已过期")), qPrintable(different));
        QCOMPARE(snapshot(), moved);
    }
};

QUORVEL_TEST_MAIN(TestAccounts)
#include "tst_accounts.moc"
