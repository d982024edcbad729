// Red packets pay part of a purchase only by the platform's rules: together
// at most the share of the amount the preparing answer announces (1 %, cut
// down to the cent), each only from its least investment on, and only while
// it is usable (not used, expired, frozen or void). A purchase that breaks one
// is refused whole, through the JSON call and through the signed page: no
// money moves and no packet is spent. A claim's preparing answer announces no
// share, so a claim takes none. The seed is laid out around a fixed moment
// (2027-01-13 10:00 in Shanghai); the demo investor's packets: 301 (50, from
// 5,000), 302 (20, from 2,000), 303 used, 304 expired, 305 void, 306 frozen.
#include "SandboxServer.h"
#include "SandboxTestSupport.h"
#include "SandboxState.h"
#include "support/SandboxFixture.h"
#include "support/ScreenTest.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

#include <memory>

namespace {

constexpr qint64 kHour = 3600LL * 1000;

// What a purchase may move: the balance, the bookings, the packets, the
// product or claim sold.
struct Books {
    qint64 balanceCents = 0;
    qint64 frozenCents = 0;
    qsizetype ledgerEntries = 0;
    qsizetype holdings = 0;
    QJsonArray packets;
    QJsonArray products;
    QJsonArray claims;
};

} // namespace

class TestRedPackets : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppHome> m_home;
    std::unique_ptr<SandboxFixture> m_sandbox;
    SandboxTokens m_tokens;
    qint64 m_now = 0;

    SandboxServer &server() { return m_sandbox->server(); }
    SandboxState &state() { return server().state(); }
    SandboxAccount &demo() { return state().accounts[state().demoUserId]; }

    QJsonObject call(const QString &path, const QVariantMap &params) { return signedCall(server(), m_tokens, path, params); }

    Books books()
    {
        auto guard = state().lock();
        const SandboxAccount &a = demo();
        return Books{qRound64(a.useMoney * 100), qRound64(a.noUseMoney * 100), a.ledger.size(), a.holdings.size(),
                     a.redEnvelopes, state().market.products, state().market.claims};
    }

    // What moved between two looks at the books; empty when nothing did.
    static QString moved(const Books &before, const Books &after)
    {
        QStringList what;
        if (after.balanceCents != before.balanceCents)
            what << QStringLiteral("balance %1 -> %2").arg(before.balanceCents).arg(after.balanceCents);
        if (after.frozenCents != before.frozenCents)
            what << QStringLiteral("frozen %1 -> %2").arg(before.frozenCents).arg(after.frozenCents);
        if (after.ledgerEntries != before.ledgerEntries)
            what << QStringLiteral("ledger");
        if (after.holdings != before.holdings)
            what << QStringLiteral("holdings");
        if (after.packets != before.packets)
            what << QStringLiteral("red packets");
        if (after.products != before.products)
            what << QStringLiteral("products");
        if (after.claims != before.claims)
            what << QStringLiteral("claims");
        return what.join(QStringLiteral(", "));
    }

    QString productUuid()
    {
        auto guard = state().lock();
        return state().market.products.at(0).toObject().value("uuid").toString();
    }

    QString base64(const QString &text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

    // A purchase of `money` with the packets `redIds`, prepared first: the
    // product's when `claimId` is empty, else that claim's; through the JSON
    // call, or through the signed page the app opens with the trading
    // password. The outcome: its code and message.
    QPair<qint64, QString> buy(const QString &money, const QString &redIds, bool viaPage, const QString &claimId = {},
                               const QVariantMap &otherCoupons = {})
    {
        const bool claim = !claimId.isEmpty();
        const QString prepare = claim ? QStringLiteral("/app/bond/toBond.html") : QStringLiteral("/app/invest/toInvest.html");
        const QString path = claim ? QStringLiteral("/app/bond/doBond.html") : QStringLiteral("/app/invest/doInvest.html");
        const QVariantMap which = claim ? QVariantMap{{"id", claimId}} : QVariantMap{{"uuid", productUuid()}};
        const QJsonObject prepared = call(prepare, which).value("resData").toObject();
        QVariantMap params{{"money", money}, {"session_id", prepared.value("sessionId").toString()}, {"red_ids", redIds},
                           {"up_rate_id", ""}, {"experience_ids", ""}, {"paypwd", base64(demo().payPassword)}};
        params.insert(which);
        params.insert(otherCoupons);
        if (!viaPage) {
            const QJsonObject answer = call(path, params);
            return {answer.value("resCode").toInteger(), answer.value("resMsg").toString()};
        }
        params.insert("ifweb", "1");
        const QString page = ScreenTest::fetchPage(QUrl(NvAppService::sharedInstance().urlForWebView(path, params))).text();
        const QUrlQuery link(QUrl(ScreenTest::returnLink(page)).query());
        const QString shown = page.contains(QStringLiteral("<p id=\"error\">")) ? QStringLiteral("error") : QStringLiteral("message");
        const qsizetype from = page.indexOf(QStringLiteral("<p id=\"%1\">").arg(shown));
        const QString message = from < 0 ? page : page.mid(from).section(QLatin1Char('>'), 1).section(QLatin1Char('<'), 0, 0);
        return {link.queryItemValue("resCode").toLongLong(), message};
    }

    void addPacket(const QString &id, double amount, double limit, qint64 expireTime)
    {
        auto guard = state().lock();
        QJsonObject packet = demo().redEnvelopes.at(0).toObject();
        packet.insert("id", id);
        packet.insert("amount", amount);
        packet.insert("limitmoney", limit);
        packet.insert("condition", QStringLiteral("单笔投资满%1元可用").arg(limit));
        packet.insert("expireTime", expireTime);
        demo().redEnvelopes.append(packet);
    }

    QJsonObject packet(const QString &id)
    {
        auto guard = state().lock();
        for (const QJsonValue v : std::as_const(demo().redEnvelopes)) {
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("TZ", "Asia/Shanghai");
        tzset();
    }

    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        SandboxServer::Options options;
        options.seededAt = moment("2027-01-13 10:00");
        m_sandbox = std::make_unique<SandboxFixture>(options);
        QVERIFY(m_sandbox->isRunning());
        m_tokens = logOnDemoInApp(state());
        m_now = options.seededAt + kHour;
        {
            auto guard = state().lock();
            state().setClock([this] { return m_now; });
        }
        // Packets from 100 yuan on, usable for another day unless said otherwise.
        addPacket("3901", 1888.88, 100, m_now + 24 * kHour);
        addPacket("3902", 5, 100, m_now - kHour);
        addPacket("3903", 12.35, 100, m_now + 24 * kHour);
        addPacket("3904", 12.34, 100, m_now + 24 * kHour);
        addPacket("3905", 5, 100, m_now + 24 * kHour);
    }

    void cleanup()
    {
        state().setClock({});
        NvAppUserProfile::resetSharedInstance();
        m_sandbox.reset();
        m_home.reset();
    }

    // The preparing answer announces the share its purchase keeps to, and
    // offers only the packets a purchase can spend now.
    void preparingAnswerAnnouncesTheRule()
    {
        const QJsonObject prepared = call("/app/invest/toInvest.html", {{"uuid", productUuid()}}).value("resData").toObject();
        QCOMPARE(prepared.value("tenderRedEnvelopeRate").toDouble(), 0.01);
        QStringList offered;
        for (const QJsonValue v : prepared.value("availableRedEnvelopes").toArray())
            offered << v.toObject().value("id").toString();
        QCOMPARE(offered, (QStringList{"301", "302", "3901", "3903", "3904", "3905"}));
    }

    // Each refusal, through the call and through the page: its message, and
    // nothing moved.
    void refusedPurchaseMovesNothing_data()
    {
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("redIds");
        QTest::addColumn<QString>("claimId"); // empty: the product
        QTest::addColumn<QString>("message");

        // 5,000.00 × 1 % = 50.00.
        QTest::newRow("1,888.88 on 5,000.00") << "5000.00" << "3901" << "" << "红包使用总额不得超过50.00元";
        QTest::newRow("50 + 20 on 5,000.00") << "5000.00" << "301,302" << "" << "红包使用总额不得超过50.00元";
        // 1,234.56 × 1 % = 12.3456: 12.34 at most.
        QTest::newRow("12.35 on 1,234.56") << "1234.56" << "3903" << "" << "红包使用总额不得超过12.34元";
        QTest::newRow("单笔投资满5000元可用 on 1,000.00") << "1000.00" << "301" << "" << "该红包需投资5000.00元,才可使用";
        QTest::newRow("used") << "5000.00" << "303" << "" << "该红包已使用";
        QTest::newRow("expired") << "5000.00" << "304" << "" << "该红包已过期";
        QTest::newRow("past its time, not yet marked") << "5000.00" << "3902" << "" << "该红包已过期";
        QTest::newRow("void") << "5000.00" << "305" << "" << "该红包已失效";
        QTest::newRow("frozen") << "5000.00" << "306" << "" << "该红包已冻结";
        QTest::newRow("named twice") << "5000.00" << "302,302" << "" << "红包不可重复使用";
        QTest::newRow("unknown") << "5000.00" << "999" << "" << "所选优惠券不可用";
        QTest::newRow("a good one beside a used one") << "5000.00" << "3905,303" << "" << "该红包已使用";
        QTest::newRow("a claim") << "500.00" << "3905" << "5004" << "该项目不可使用红包";
    }
    void refusedPurchaseMovesNothing()
    {
        QFETCH(QString, money);
        QFETCH(QString, redIds);
        QFETCH(QString, claimId);
        QFETCH(QString, message);
        for (const bool viaPage : {false, true}) {
            const Books before = books();
            const auto [code, said] = buy(money, redIds, viaPage, claimId);
            QCOMPARE(code, qint64(1005));
            QCOMPARE(said, message);
            const QString what = moved(before, books());
            QVERIFY2(what.isEmpty(), qPrintable((viaPage ? "page: " : "call: ") + what));
        }
    }

    // Any coupon named twice pays nothing: not 2 × 0.5 % of rate-up, nor
    // 2 × 5,888 of experience money.
    void couponNamedTwiceMovesNothing_data()
    {
        QTest::addColumn<QVariantMap>("coupons");
        QTest::newRow("rate-up coupon") << QVariantMap{{"up_rate_id", "401,401"}};
        QTest::newRow("experience coupon") << QVariantMap{{"experience_ids", "501,501"}};
    }
    void couponNamedTwiceMovesNothing()
    {
        QFETCH(QVariantMap, coupons);
        QJsonArray rates, experiences;
        {
            auto guard = state().lock();
            rates = demo().upRates;
            experiences = demo().experiences;
        }
        const Books before = books();
        const auto [code, said] = buy("5000.00", "", false, {}, coupons);
        QCOMPARE(code, qint64(1005));
        QCOMPARE(said, QStringLiteral("所选优惠券不可用"));
        const QString what = moved(before, books());
        QVERIFY2(what.isEmpty(), qPrintable(what));
        auto guard = state().lock();
        QCOMPARE(demo().upRates, rates);
        QCOMPARE(demo().experiences, experiences);
    }

    // A packet within the share and past its least investment is spent once:
    // the balance falls by the amount less the packet.
    void packetWithinTheRulesIsSpentOnce_data()
    {
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("redId");
        QTest::addColumn<bool>("viaPage");
        QTest::addColumn<qint64>("paidCents");

        QTest::newRow("50 on 5,000.00, the whole share") << "5000.00" << "301" << false << qint64(495000);
        QTest::newRow("50 on 5,000.00, through the page") << "5000.00" << "301" << true << qint64(495000);
        QTest::newRow("20 on 2,000.00, its least investment") << "2000.00" << "302" << false << qint64(198000);
        QTest::newRow("12.34 on 1,234.56") << "1234.56" << "3904" << false << qint64(122222);
    }
    void packetWithinTheRulesIsSpentOnce()
    {
        QFETCH(QString, money);
        QFETCH(QString, redId);
        QFETCH(bool, viaPage);
        QFETCH(qint64, paidCents);

        const Books before = books();
        const auto [code, said] = buy(money, redId, viaPage);
        QCOMPARE(code, qint64(1));
        const Books after = books();
        QCOMPARE(after.balanceCents, before.balanceCents - paidCents);
        // The packet, and no other, is spent at this moment.
        QCOMPARE(packet(redId).value("status").toInt(), 1);
        QCOMPARE(packet(redId).value("usedTime").toInteger(), m_now);
        for (qsizetype i = 0; i < before.packets.size(); ++i) {
            if (before.packets.at(i).toObject().value("id").toString() != redId)
                QCOMPARE(after.packets.at(i), before.packets.at(i));
        }

        // Spent: a second purchase with it is refused, and moves nothing.
        m_now += kHour;
        const auto [again, whyNot] = buy(money, redId, viaPage);
        QCOMPARE(again, qint64(1005));
        QCOMPARE(whyNot, QStringLiteral("该红包已使用"));
        const QString what = moved(after, books());
        QVERIFY2(what.isEmpty(), qPrintable(what));
    }
};

QUORVEL_TEST_MAIN(TestRedPackets)
#include "tst_redpackets.moc"
