// What the sandbox answers after an investor moves money: claim purchases,
// withdrawals and investments show up in the holdings, balances, records and
// fund flows with the figures the forms quoted; lists come newest first;
// products that open later count down to a fixed moment; flows end on a page
// that shows their outcome until the user taps back to the app.
#include "SandboxServer.h"
#include "SandboxTestSupport.h"
#include "SandboxState.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "platform/Network.h"
#include "support/SandboxFixture.h"
#include "support/ScreenTest.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QSet>

#include <functional>
#include <limits>
#include <memory>

namespace {

constexpr qint64 kHour = 3600LL * 1000;
constexpr qint64 kDay = 24 * kHour;

qint64 cents(const QJsonValue &yuan) { return qRound64(yuan.toDouble() * 100); }

} // namespace

class TestAccounts : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppHome> m_home;
    std::unique_ptr<SandboxFixture> m_sandbox;
    SandboxTokens m_tokens;
    qint64 m_now = 0; // the sandbox's clock during a test

    SandboxServer &server() { return m_sandbox->server(); }
    SandboxState &state() { return server().state(); }
    SandboxAccount &demo() { return state().accounts[state().demoUserId]; }

    // A JSON call of the logged-in investor, signed as the app signs it.
    QJsonObject call(const QString &path, QVariantMap params = {}) { return callAs(m_tokens, path, params); }

    QJsonObject callAs(const SandboxTokens &tokens, const QString &path, QVariantMap params)
    {
        params = signedParams(params, server().appKey(), server().appSecret());
        params.insert(QStringLiteral("oauthToken"), tokens.oauthToken);
        params.insert(QStringLiteral("userId"), tokens.userId);
        const QUrl url(server().baseUrl() + path.mid(1));
        return QJsonDocument::fromJson(ScreenTest::fetchPage(url, formBody(params)).body).object();
    }

    // Another investor, 139****9000, with 2,000.00 recharged, the trading
    // password 135790, logged in.
    SandboxTokens otherInvestor()
    {
        auto guard = state().lock();
        const QString id = QStringLiteral("20001");
        state().users.insert(id, SandboxUser{id, QStringLiteral("lina2024"), QStringLiteral("13900139000"),
                                             QStringLiteral("Lina2024")});
        SandboxAccount &a = state().account(id);
        a.payPassword = QStringLiteral("135790");
        a.realName = QStringLiteral("李娜");
        sandboxRecharge(a, 200000, m_now, QStringLiteral("快捷充值"), SandboxCard{}, QStringLiteral("R202406010001"));
        return state().issueTokens(id);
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

    QJsonArray wholeList(const QString &path, QVariantMap params = {})
    {
        QJsonArray all;
        for (int page = 1;; ++page) {
            params.insert("page", page);
            const QJsonObject answer = data(path, params);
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
            for (qsizetype i = 1; i < list.size(); ++i)
                QVERIFY2(list.at(i - 1).toObject().value(key).toInteger() > list.at(i).toObject().value(key).toInteger(),
                         qPrintable(path));
        }
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        m_sandbox = std::make_unique<SandboxFixture>();
        QVERIFY(m_sandbox->isRunning());
        NvAppUserProfile::resetSharedInstance();
        NvAppService::sharedInstance().resetForTests();
        NvAppService::sharedInstance().configureFromSettings();
        auto guard = state().lock();
        m_tokens = state().issueTokens(state().demoUserId);
        NvAppUserProfile::sharedInstance().setUserId(m_tokens.userId);
        NvAppUserProfile::sharedInstance().setOauthToken(m_tokens.oauthToken);
        // Time stands still unless a test moves it.
        m_now = state().now();
        state().setClock([this] { return m_now; });
    }

    void cleanup()
    {
        state().setClock({});
        NvAppUserProfile::resetSharedInstance();
        m_sandbox.reset();
        m_home.reset();
    }

    // The seeded claims, an hour after the seed: 5001 (20,000 of a 11.5 %
    // equal-principal loan, 5,000 sold, 1.5 % off, 255 days left: nine monthly
    // periods, the next in 15 days, so 15 days accrued: 20,000 × 11.5 % × 15 ÷
    // 360 = 95.83) and 5004 (5,000 of a 11 % monthly-interest loan, 1,000 sold,
    // 0.5 % off, 298 days: ten periods, the next in 28 days, 2 days accrued:
    // 3.06).
    void claimPurchaseIsQuotedChargedAndHeld_data()
    {
        QTest::addColumn<QString>("claimId");
        QTest::addColumn<QString>("money");
        QTest::addColumn<double>("amount");      // the whole claim, as the preparing answer gives it
        QTest::addColumn<double>("remain");
        QTest::addColumn<qint64>("priceCents");  // money × (100 − discount) ÷ 100 + accrued ÷ amount × money
        QTest::addColumn<qint64>("interestCents"); // the periods' interest on the share
        QTest::addColumn<qint64>("discountCents");
        QTest::addColumn<int>("periods");        // a month each until the loan ends
        QTest::addColumn<QString>("summary");    // what the payment page says is bought and charged
        // 985 + 4.79; principal 111.11 a month (111.12 the last), interest on
        // what is still lent: 9.58 + 8.52 + 7.45 + 6.39 + 5.32 + 4.26 + 3.19 + 2.13 + 1.06
        QTest::newRow("5001, 1,000") << "5001" << "1000.00" << 20000.0 << 15000.0 << qint64(98979) << qint64(4790)
                                     << qint64(1500) << 9 << "购买债权 1000.00 元，实付 989.79 元";
        // 497.50 + 0.306; 4.58 of interest a month, the principal with the last
        QTest::newRow("5004, 500") << "5004" << "500.00" << 5000.0 << 4000.0 << qint64(49781) << qint64(4580)
                                   << qint64(250) << 10 << "购买债权 500.00 元，实付 497.81 元";
    }

    void claimPurchaseIsQuotedChargedAndHeld()
    {
        QFETCH(QString, claimId);
        QFETCH(QString, money);
        QFETCH(double, amount);
        QFETCH(double, remain);
        QFETCH(qint64, priceCents);
        QFETCH(qint64, interestCents);
        QFETCH(qint64, discountCents);
        QFETCH(int, periods);
        QFETCH(QString, summary);
        const qint64 moneyCents = qRound64(money.toDouble() * 100);

        const QJsonObject before = data("/app/account/basic.html");
        const int plannedBefore = int(wholeList("/app/account/investRepayPlan.html", {{"status", 0}}).size());
        const QJsonObject terms = data("/app/bond/toBond.html", {{"id", claimId}});
        QCOMPARE(terms.value("amount").toDouble(), amount);
        QCOMPARE(terms.value("accountWait").toDouble(), remain);

        m_now += kHour;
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
            demo().useMoney = 300000;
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
            demo().useMoney = 1000;
        }
        const QString done = withdraw(QStringLiteral("1000.00"), QStringLiteral("N"));
        QVERIFY2(done.contains(QStringLiteral("resCode=1&")), qPrintable(done));
        QVERIFY2(done.contains(QStringLiteral("扣除手续费1.00元后，999.00元将转入尾号0123的银行卡")), qPrintable(done));
        QCOMPARE(cents(data("/app/account/basic.html").value("useMoney")), qint64(0));
        QCOMPARE(firstFlow().value("remark").toString(),
                 QStringLiteral("提现至中国工商银行 尾号0123<br/>实时提现，到账999.00元，手续费1.00元"));

        {
            auto guard = state().lock();
            demo().useMoney = 1;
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

    // The demo investor's history, worked by hand (11.5 % a year is 11.5 ÷ 12
    // a month on what is still lent; half a cent rounds up):
    //   recharges 31,533.14 + 50,000 + 5,000, a withdrawal of 2,000;
    //   安鑫计划 30,000, equal principal: received 2,500 + 287.50 and 2,500 + 263.54;
    //   鑫享计划 20,000, monthly interest: received 183.33;
    //   5,000 of claim 5001 for 4,925 + 39.93 accrued: received 500 + 47.92;
    //   稳盈宝 10,000 still raising, 10 of it paid by a red packet: 9,990 frozen.
    // Balance 25,860.50; earnings 287.50 + 263.54 + 183.33 + 47.92 = 782.29;
    // to collect 25,000 + 1,317.72 (安鑫) + 22,016.63 (鑫享) + 4,500 + 215.63
    // (the claim) = 53,049.98 in 10 + 11 + 9 periods.
    void seedFollowsFromItsHistory()
    {
        const QJsonObject basic = data("/app/account/basic.html");
        QCOMPARE(cents(basic.value("useMoney")), qint64(2586050));
        QCOMPARE(cents(basic.value("noUseMoney")), qint64(1000000));
        QCOMPARE(cents(basic.value("toCollectMoney")), qint64(5304998));
        QCOMPARE(cents(basic.value("earnAmount")), qint64(78229));
        QCOMPARE(cents(basic.value("totalMoney")), qint64(8891048));
        QCOMPARE(wholeList("/app/account/investRepayPlan.html", {{"status", 0}}).size(), 30);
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
        // 按月付息到期还本: 20,000 × 11 % ÷ 12 a month, the principal with the last.
        QStringList monthly;
        for (int i = 0; i < 11; ++i)
            monthly << "183.33";
        QTest::newRow("鑫享计划, monthly interest") << "/app/account/investRecordDetail.html" << "id" << "88002"
                                                 << "collections" << (monthly << "20183.33") << 1;
        // 等额本金: 2,500 a month and the interest on what is still lent.
        QTest::newRow("安鑫计划, equal principal")
            << "/app/account/investRecordDetail.html" << "id" << "88001" << "collections"
            << QStringList{"2787.50", "2763.54", "2739.58", "2715.63", "2691.67", "2667.71", "2643.75", "2619.79",
                           "2595.83", "2571.88", "2547.92", "2523.96"}
            << 2;
        // The claim on the same loan: 500 a month from 5,000.
        QTest::newRow("claim share, equal principal")
            << "/app/bond/boughDetail.html" << "tender_id" << "99001" << "logList"
            << QStringList{"547.92", "543.13", "538.33", "533.54", "528.75", "523.96", "519.17", "514.38", "509.58", "504.79"}
            << 1;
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
    // bounds; 5001 (15 days of its period passed) accrues 20,000 × 11.5 % ×
    // 15 ÷ 360 = 95.83; 1,000 of 5004 earns 9.17 a month for ten periods less
    // the 0.61 accrued over the 2 days passed: 91.09, the same figure the
    // purchase then holds; the seeded share got 75.00 off 5,000 at 1.5 %.
    void marketClaimsHangTogether()
    {
        const QJsonObject bounds = data("/app/bond/toAddBond.html");
        for (const QJsonValue v : wholeList("/app/bond/bondList.html")) {
            const QJsonObject claim = v.toObject();
            QVERIFY(claim.value("apr").toDouble() >= bounds.value("minBondApr").toDouble() * 100);
            QVERIFY(claim.value("apr").toDouble() <= bounds.value("maxBondApr").toDouble() * 100);
            QCOMPARE(claim.value("allInterest").toString().toDouble(), claim.value("possibleEarnedAmount").toDouble());
        }
        QCOMPARE(data("/app/bond/toBond.html", {{"id", "5001"}}).value("allNeePayInterest").toDouble(), 95.83);
        QCOMPARE(data("/app/bond/detailInterest.html", {{"id", "5004"}, {"money", "1000"}}).value("interest").toDouble(), 91.09);
        QCOMPARE(buyClaim(QStringLiteral("5004"), QStringLiteral("1000.00")).value("resCode").toInt(), 1);
        const QString tender = data("/app/bond/boughtBondList.html", {{"page", 1}}).value("list").toArray().first()
                                   .toObject().value("tenderId").toString();
        const QJsonObject held = data("/app/bond/boughDetail.html", {{"tender_id", tender}});
        QCOMPARE(cents(held.value("toCollectMoney")), qint64(9170));
        QCOMPARE(cents(data("/app/bond/boughDetail.html", {{"tender_id", "99001"}}).value("offPrice")), qint64(7500));
    }

    // After a purchase with a red packet, a claim bought, a recharge and a
    // withdrawal every figure still agrees: 25,860.50 − 1,980 − 497.81 + 500
    // − 200 = 23,682.69; 10,000 + 2,000 frozen; 53,049.98 + 500 + 45.80 to collect.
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
        QCOMPARE(cents(basic.value("useMoney")), qint64(2368269));
        QCOMPARE(cents(basic.value("noUseMoney")), qint64(1200000));
        QCOMPARE(cents(basic.value("toCollectMoney")), qint64(5359578));
        QCOMPARE(cents(basic.value("earnAmount")), qint64(78229));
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
    // has 25,000 to come (two of twelve 2,500 paid back), 10,000 of it on sale
    // at 1.5 % (9,850 asked, 0.3 % of it, 29.55, the fee), so 15,000 is
    // transferable; 鑫享计划 (88002) still has all of its 20,000 to come.
    // Listing 5,000 of 88002 at 1 % (4,950, fee 14.85) leaves 15,000;
    // withdrawing it gives the 20,000 back. Another investor buys the whole
    // of 6001 with 14 days of the running period passed: 9,850 + 10,000 ×
    // 11.5 % × 14 ÷ 360 = 44.72 accrued, less the fee: 9,865.17 to the
    // seller. 88001 keeps 15,000 in ten periods of 1,500 and the interest on
    // what is left (143.75 + 129.38 + 115.00 + 100.63 + 86.25 + 71.88 + 57.50
    // + 43.13 + 28.75 + 14.38 = 790.65 instead of 1,317.72), so to collect
    // falls from 53,049.98 by 10,000 + 527.07 to 42,522.91.
    void sellerSideFollowsFromTheHoldings()
    {
        QCOMPARE(transferable(), (QStringList{"88002 20000.00", "88001 15000.00"}));
        QCOMPARE(offersOnSale(), QStringList{"6001 10000.00 9850.00 29.55 1"});
        QVERIFY(wholeList("/app/bond/soldBondList.html").isEmpty());
        checkAgreement();

        m_now += kHour;
        QCOMPARE(listClaim("88002", "5000.00", "1.0").value("resCode").toInt(), 1);
        QCOMPARE(transferable(), (QStringList{"88002 15000.00", "88001 15000.00"}));
        QCOMPARE(offersOnSale(), (QStringList{"6002 5000.00 4950.00 14.85 1", "6001 10000.00 9850.00 29.55 1"}));
        // More than is left transferable is refused.
        QVERIFY(listClaim("88001", "15000.01", "1.0").value("resCode").toInt() != 1);
        checkAgreement();

        QCOMPARE(call("/app/bond/stopBond.html", {{"id", "6002"}}).value("resCode").toInt(), 1);
        QCOMPARE(transferable(), (QStringList{"88002 20000.00", "88001 15000.00"}));
        QCOMPARE(offersOnSale(), QStringList{"6001 10000.00 9850.00 29.55 1"});

        const QJsonObject before = data("/app/account/basic.html");
        QCOMPARE(cents(before.value("toCollectMoney")), qint64(5304998));
        {
            auto guard = state().lock();
            QVERIFY(!sandboxSellListing(demo(), "6001", 1000001, m_now));
            QVERIFY(sandboxSellListing(demo(), "6001", 1000000, m_now));
        }
        const QJsonObject after = data("/app/account/basic.html");
        QCOMPARE(cents(after.value("useMoney")), cents(before.value("useMoney")) + 986517);
        QCOMPARE(cents(after.value("toCollectMoney")), qint64(4252291));
        const QJsonObject flow = firstFlow();
        QCOMPARE(flow.value("name").toString(), QStringLiteral("债权转让"));
        QCOMPARE(cents(flow.value("money")), qint64(986517));
        QVERIFY(offersOnSale().isEmpty());
        QCOMPARE(transferable(), (QStringList{"88002 20000.00", "88001 15000.00"}));
        const QJsonArray sold = wholeList("/app/bond/soldBondList.html");
        QCOMPARE(sold.size(), 1);
        const QJsonObject offer = sold.first().toObject();
        QCOMPARE(offer.value("id").toString(), QStringLiteral("6001"));
        QCOMPARE(cents(offer.value("soldCapital")), qint64(1000000));
        QCOMPARE(cents(offer.value("transfer")), qint64(985000));
        QCOMPARE(cents(offer.value("payInterest")), qint64(4472));
        QCOMPARE(cents(offer.value("manageFee")), qint64(2955));
        QCOMPARE(cents(offer.value("redemption")), qint64(986517));
        QCOMPARE(call("/app/bond/stopBond.html", {{"id", "6001"}}).value("resCode").toInt() == 1, false);
        checkAgreement();

        // Part of an offer sold: it stays on sale and may no longer be withdrawn.
        m_now += kHour;
        QCOMPARE(listClaim("88002", "2000.00", "0.0").value("resCode").toInt(), 1);
        {
            auto guard = state().lock();
            QVERIFY(sandboxSellListing(demo(), "6002", 50000, m_now));
        }
        QCOMPARE(offersOnSale(), QStringList{"6002 2000.00 2000.00 6.00 0"});
        QCOMPARE(transferable(), (QStringList{"88002 18000.00", "88001 15000.00"}));
        QCOMPARE(call("/app/bond/stopBond.html", {{"id", "6002"}}).value("resCode").toInt() == 1, false);
        checkAgreement();

        // Sold at the price it was offered at: 101.00 less 1.5 % is 99.485,
        // half a cent up 99.49, on sale and once sold.
        m_now += kHour;
        QCOMPARE(listClaim("88002", "101.00", "1.5").value("resCode").toInt(), 1);
        QVERIFY2(offersOnSale().contains(QStringLiteral("6003 101.00 99.49 0.30 1")), qPrintable(offersOnSale().join('|')));
        {
            auto guard = state().lock();
            QVERIFY(sandboxSellListing(demo(), "6003", 10100, m_now));
        }
        for (const QJsonValue v : wholeList("/app/bond/soldBondList.html")) {
            if (v.toObject().value("id").toString() == QLatin1String("6003"))
                QCOMPARE(cents(v.toObject().value("transfer")), qint64(9949));
        }
        checkAgreement();
    }

    // One rule for every route that sets a login password: digits and letters.
    // The market, newest first by the time each claim was put up: the demo
    // investor's offer 6001 (two days ago, 09:00) heads the seeded claims
    // 5002 ... 5026 (one a day from two days ago), 5001 among them (put up
    // 23 days ago at 04:00, after 5022 and before 5023): 27 claims, three pages.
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
    // 安鑫计划 (11.5 %, equal principal) at 1.5 % off, 14 days into the
    // loan's running period, so 10,000 × 11.5 % × 14 ÷ 360 = 44.72 accrued.
    // Its seller may not buy it. Another investor buys 1,000 of it an hour
    // later: 985.00 + 44.72 × 1,000 ÷ 10,000 = 4.472, so 989.47 paid; the
    // share pays 100 a month for ten months and the interest on what is
    // still lent (9.58 + 8.63 + 7.67 + 6.71 + 5.75 + 4.79 + 3.83 + 2.88 +
    // 1.92 + 0.96 = 52.72), 1,052.72 to collect. The seller receives 989.47
    // less 0.3 % of 985.00 (2.955, 2.96): 986.51, 25,860.50 → 26,847.01; its
    // loan keeps 24,000 in ten periods of 2,400 and the interest (230 + 207
    // + 184 + 161 + 138 + 115 + 92 + 69 + 46 + 23 = 1,265.00 instead of
    // 1,317.72): to collect 53,049.98 → 51,997.26. The offer stays on sale
    // with 9,000 left, no longer to be withdrawn.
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
        QCOMPARE(offer.value("borrowRepayType").toString(), QStringLiteral("4"));
        QCOMPARE(offer.value("status").toString(), QStringLiteral("0"));
        QCOMPARE(offer.value("tenderTimes").toInt(), 0);
        QCOMPARE(offer.value("allNeePayInterest").toString(), QStringLiteral("44.72"));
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
        QCOMPARE(cents(bought.value("resData").toObject().value("pay")), qint64(98947));
        const QJsonObject buyer = callAs(other, "/app/account/basic.html", {}).value("resData").toObject();
        QCOMPARE(cents(buyer.value("useMoney")), qint64(101053));
        QCOMPARE(cents(buyer.value("toCollectMoney")), qint64(105272));

        // The seller is paid, one fund-flow entry; the offer has 9,000 left.
        const QJsonObject seller = data("/app/account/basic.html");
        QCOMPARE(cents(seller.value("useMoney")), qint64(2684701));
        QCOMPARE(cents(seller.value("toCollectMoney")), qint64(5199726));
        const QJsonObject flow = firstFlow();
        QCOMPARE(flow.value("name").toString(), QStringLiteral("债权转让"));
        QCOMPARE(cents(flow.value("money")), qint64(98651));
        QCOMPARE(offersOnSale(), QStringList{"6001 10000.00 9850.00 29.55 0"});
        QCOMPARE(transferable(), (QStringList{"88002 20000.00", "88001 15000.00"}));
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
        QTest::newRow("recharge with a wrong code")
            << "/app/account/doRecharge.html"
            << QVariantMap{{"money", "500.00"}, {"cardId", "6222021234567890123"}, {"smsSeq", "4321"}, {"SmsCode", "000000"},
                           {"ifweb", "1"}}
            << 1006 << "验证码错误";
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
};

QUORVEL_TEST_MAIN(TestAccounts)
#include "tst_accounts.moc"
