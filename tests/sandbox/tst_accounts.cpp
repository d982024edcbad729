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
    QJsonObject call(const QString &path, QVariantMap params = {})
    {
        params = signedParams(params, server().appKey(), server().appSecret());
        params.insert(QStringLiteral("oauthToken"), m_tokens.oauthToken);
        params.insert(QStringLiteral("userId"), m_tokens.userId);
        const QUrl url(server().baseUrl() + path.mid(1));
        return QJsonDocument::fromJson(ScreenTest::fetchPage(url, formBody(params)).body).object();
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

    // The seeded claims 5001 (20,000, 5,000 sold, 11.8 % off, 1,584.11 accrued,
    // 2,300.00 interest to come, 245 days) and 5004 (5,000, 1,000 sold, 11 % off,
    // 449.04 accrued, 550.00 interest, 298 days), after their partial sales.
    void claimPurchaseIsQuotedChargedAndHeld_data()
    {
        QTest::addColumn<QString>("claimId");
        QTest::addColumn<QString>("money");
        QTest::addColumn<double>("amount");      // the whole claim, as the preparing answer gives it
        QTest::addColumn<double>("remain");
        QTest::addColumn<qint64>("priceCents");  // money × (100 − discount) ÷ 100 + accrued ÷ amount × money
        QTest::addColumn<qint64>("interestCents"); // money × interest to come ÷ amount
        QTest::addColumn<qint64>("discountCents");
        QTest::addColumn<int>("periods");        // a month each until the loan ends
        // 882 + 79.2055
        QTest::newRow("5001, 1,000") << "5001" << "1000.00" << 20000.0 << 15000.0 << qint64(96121) << qint64(11500)
                                     << qint64(11800) << 9;
        // 445 + 44.904
        QTest::newRow("5004, 500") << "5004" << "500.00" << 5000.0 << 4000.0 << qint64(48990) << qint64(5500)
                                   << qint64(5500) << 10;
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
        const qint64 moneyCents = qRound64(money.toDouble() * 100);

        const QJsonObject before = data("/app/account/basic.html");
        const int plannedBefore = int(wholeList("/app/account/investRepayPlan.html", {{"status", 0}}).size());
        const QJsonObject terms = data("/app/bond/toBond.html", {{"id", claimId}});
        QCOMPARE(terms.value("amount").toDouble(), amount);
        QCOMPARE(terms.value("accountWait").toDouble(), remain);

        m_now += kHour;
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

    // Fee tiers: 1 yuan up to 50,000, 3 up to 200,000, 5 above; charged on top of the amount.
    void withdrawalChargesAmountAndFee_data()
    {
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("route");
        QTest::addColumn<qint64>("feeCents");
        QTest::newRow("1,000") << "1000.00" << "N" << qint64(100);
        QTest::newRow("50,000, the first tier's top") << "50000.00" << "N" << qint64(100);
        QTest::newRow("60,000 by branch") << "60000.00" << "Y" << qint64(300);
        QTest::newRow("200,000") << "200000.00" << "Y" << qint64(300);
        QTest::newRow("200,000.01") << "200000.01" << "Y" << qint64(500);
    }

    void withdrawalChargesAmountAndFee()
    {
        QFETCH(QString, money);
        QFETCH(QString, route);
        QFETCH(qint64, feeCents);
        const qint64 moneyCents = qRound64(money.toDouble() * 100);
        {
            auto guard = state().lock();
            demo().useMoney = 300000;
        }
        m_now += kHour;
        const QString done = withdraw(money, route, route == QLatin1String("Y") ? QStringLiteral("102100000413") : QString());
        QVERIFY2(done.contains(QStringLiteral("href=\"mobile:finish?resCode=1&amp;")), qPrintable(done));
        QVERIFY2(done.contains(QStringLiteral("手续费%1元").arg(QString::number(feeCents / 100.0, 'f', 2))), qPrintable(done));

        QCOMPARE(cents(data("/app/account/basic.html").value("useMoney")), 30000000 - moneyCents - feeCents);
        const QJsonObject log = data("/app/account/cashLogList.html", {{"page", 1}}).value("list").toArray().first().toObject();
        QCOMPARE(cents(log.value("money")), moneyCents);
        QCOMPARE(cents(log.value("fee")), feeCents);
        // Two outflows: the amount, then its fee.
        const QJsonArray flows = data("/app/account/logList.html", {{"page", 1}}).value("list").toArray();
        QCOMPARE(flows.at(0).toObject().value("name").toString(), QStringLiteral("提现"));
        QCOMPARE(cents(flows.at(0).toObject().value("money")), -moneyCents);
        QCOMPARE(flows.at(1).toObject().value("name").toString(), QStringLiteral("提现手续费"));
        QCOMPARE(cents(flows.at(1).toObject().value("money")), -feeCents);
    }

    // The whole balance leaves nothing for the fee: refused, nothing taken.
    void withdrawalMustLeaveTheFee()
    {
        {
            auto guard = state().lock();
            demo().useMoney = 1000;
        }
        const int flows = int(wholeList("/app/account/logList.html").size());
        const QString refused = withdraw(QStringLiteral("1000.00"), QStringLiteral("N"));
        QVERIFY2(refused.contains(QStringLiteral("手续费1.00元")), qPrintable(refused));
        QVERIFY(!refused.contains(QStringLiteral("resCode=1&")));
        QCOMPARE(cents(data("/app/account/basic.html").value("useMoney")), qint64(100000));
        QCOMPARE(int(wholeList("/app/account/logList.html").size()), flows);
        // The JSON form refuses the same.
        const QString session = data("/app/account/toCash.html").value("sessionId").toString();
        const QJsonObject answer = call("/app/account/doCash.html", {{"session_id", session}, {"money", "1000"},
                                                                     {"bank_no", "6222021234567890123"},
                                                                     {"paypwd", base64(demo().payPassword)}});
        QVERIFY(answer.value("resCode").toInt() != 1);
        QCOMPARE(cents(data("/app/account/basic.html").value("useMoney")), qint64(100000));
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
            const QStringList outflows{QStringLiteral("投资冻结"), QStringLiteral("购买债权"), QStringLiteral("提现"),
                                       QStringLiteral("提现手续费")};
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
                                    << 1 << "提现申请已提交，100.00元将转入尾号0123的银行卡，手续费1.00元";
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
