// Red packets pay part of a purchase only by the platform's rules: together
// at most the share of the amount the preparing answer announces (1 %, cut
// down to the cent), each only from its least investment on, and only while
// it is usable (not used, expired, frozen or void). Rate-up coupons serve
// from their least investment on; experience coupons only where the product
// allows them ("canUseExperience") and together up to the cap it announces
// ("canUseMaxExperienceAmount"). A purchase that breaks one is refused
// whole, through the JSON call and through the signed page: no money moves
// and no coupon is spent. A claim's preparing answer announces no coupon, so
// a claim takes none. The seed is laid out around a fixed moment (2027-01-13
// 10:00 in Shanghai); the demo investor's packets: 301 (50, from 5,000), 302
// (20, from 2,000), 303 used, 304 expired, 305 void, 306 frozen; rate-up
// coupons 401 (0.5 %, from 1,000), 402 (1 %, from 10,000), 403 used, 404
// expired; experience coupons 501 (5,888), 502 used, 503 expired. A red
// packet is exchanged for money only while a purchase could spend it.
#include "SandboxServer.h"
#include "SandboxTestSupport.h"
#include "support/Checked.h"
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
    QJsonArray rates;
    QJsonArray experiences;
    QJsonArray products;
    QJsonArray claims;
};

} // namespace

class TestRedPackets : public QObject, protected SandboxTestBase
{
    Q_OBJECT

    SandboxTokens m_tokens;


    QJsonObject call(const QString &path, const QVariantMap &params) { return signedCall(server(), m_tokens, path, params); }

    Books books()
    {
        auto guard = state().lock();
        const SandboxAccount &a = demo();
        return Books{a.useCents, a.noUseCents, a.ledger.size(), a.holdings.size(),
                     a.redEnvelopes, a.upRates, a.experiences, state().market.products, state().market.claims};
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
        if (after.rates != before.rates)
            what << QStringLiteral("rate-up coupons");
        if (after.experiences != before.experiences)
            what << QStringLiteral("experience coupons");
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

    // A rate-up coupon like 401, from `limit` on, with its time rule.
    void addRate(const QString &id, double upApr, double limit, bool timetype, bool ifcontenttime)
    {
        auto guard = state().lock();
        QJsonObject rate = demo().upRates.at(0).toObject();
        rate.insert("id", id);
        rate.insert("upApr", upApr);
        rate.insert("limitmoney", limit);
        rate.insert("timetype", timetype);
        rate.insert("ifcontenttime", ifcontenttime);
        demo().upRates.append(rate);
    }

    void addExperience(const QString &id, double amount)
    {
        auto guard = state().lock();
        QJsonObject experience = demo().experiences.at(0).toObject();
        experience.insert("id", id);
        experience.insert("amount", amount);
        demo().experiences.append(experience);
    }

    // The product's own coupon terms, as its preparing answer will announce them.
    void setProductTerms(const QVariantMap &terms)
    {
        auto guard = state().lock();
        QJsonObject product = state().market.products.at(0).toObject();
        for (auto it = terms.cbegin(); it != terms.cend(); ++it)
            product.insert(it.key(), QJsonValue::fromVariant(it.value()));
        state().market.products.replace(0, product);
    }

    QJsonObject coupon(const QJsonArray SandboxAccount::*list, const QString &id)
    {
        auto guard = state().lock();
        for (const QJsonValue v : demo().*list) {
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        }
        return {};
    }
    QJsonObject packet(const QString &id) { return coupon(&SandboxAccount::redEnvelopes, id); }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("TZ", "Asia/Shanghai");
        tzset();
    }

    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        m_now = moment("2027-01-13 10:00") + kHour;
        CHECKED(startSandbox(m_sandbox, moment("2027-01-13 10:00"), &m_now));
        m_tokens = logOnDemoInApp(state());
        // Packets from 100 yuan on, usable for another day unless said otherwise.
        addPacket("3901", 1888.88, 100, m_now + 24 * kHour);
        addPacket("3902", 5, 100, m_now - kHour);
        addPacket("3903", 12.35, 100, m_now + 24 * kHour);
        addPacket("3904", 12.34, 100, m_now + 24 * kHour);
        addPacket("3905", 5, 100, m_now + 24 * kHour);
        // Rate-up coupons from 3,000 on whose time rule lets them serve
        // below it (4902) or not (4901); an experience coupon that makes
        // 501 up to 10,000.00 exactly.
        addRate("4901", 0.8, 3000, true, false);
        addRate("4902", 0.8, 3000, true, true);
        addExperience("5901", 4112);
    }

    void cleanup()
    {
        NvAppUserProfile::resetSharedInstance();
        stopSandbox();
    }

    // The preparing answer announces the share its purchase keeps to, and
    // offers only the packets a purchase can spend now.
    void preparingAnswerAnnouncesTheRule()
    {
        const QJsonObject prepared = call("/app/invest/toInvest.html", {{"uuid", productUuid()}}).value("resData").toObject();
        QCOMPARE(prepared.value("tenderRedEnvelopeRate").toDouble(), 0.01);
        QCOMPARE(prepared.value("canUseExperience").toInt(), 1);
        QCOMPARE(prepared.value("canUseMaxExperienceAmount").toDouble(), 10000.0);
        QStringList offered;
        for (const QJsonValue v : prepared.value("availableRedEnvelopes").toArray())
            offered << v.toObject().value("id").toString();
        QCOMPARE(offered, (QStringList{"301", "302", "3901", "3903", "3904", "3905"}));
    }

    // The preparing answer offers the experience coupons its purchase takes,
    // by the product's terms: none where it takes none, and of the usable
    // ones (501 of 5,888.00 and 5901 of 4,112.00; 502 is used, 503 expired)
    // those within its cap. Each offered coupon its purchase spends; each
    // usable one not offered it refuses, moving nothing.
    void preparingAnswerOffersWhatThePurchaseTakes_data()
    {
        QTest::addColumn<QVariantMap>("terms");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("refusal"); // of a usable coupon not offered
        QTest::newRow("none taken") << QVariantMap{{"canUseExperience", 0}} << QStringList{} << "不支持体验券投标";
        QTest::newRow("up to 10,000.00, unset") << QVariantMap{} << QStringList{"501", "5901"} << "";
        QTest::newRow("up to 5,888.00, the larger one's amount")
            << QVariantMap{{"canUseExperience", 1}, {"canUseMaxExperienceAmount", 5888}} << QStringList{"501", "5901"} << "";
        QTest::newRow("up to 5,887.99") << QVariantMap{{"canUseMaxExperienceAmount", 5887.99}} << QStringList{"5901"}
                                       << "体验券使用总额不得超过5887.99元";
        QTest::newRow("up to 4,111.99") << QVariantMap{{"canUseMaxExperienceAmount", 4111.99}} << QStringList{}
                                       << "体验券使用总额不得超过4111.99元";
    }
    void preparingAnswerOffersWhatThePurchaseTakes()
    {
        QFETCH(QVariantMap, terms);
        QFETCH(QStringList, offered);
        QFETCH(QString, refusal);
        setProductTerms(terms);
        const QJsonObject prepared = call("/app/invest/toInvest.html", {{"uuid", productUuid()}}).value("resData").toObject();
        QStringList ids;
        for (const QJsonValue v : prepared.value("availableExperiences").toArray())
            ids << v.toObject().value("id").toString();
        QCOMPARE(ids, offered);
        for (const QString &id : {QStringLiteral("501"), QStringLiteral("5901")}) {
            const Books before = books();
            const auto [code, said] = buy("100.00", "", false, {}, {{"experience_ids", id}});
            if (offered.contains(id)) {
                QCOMPARE(code, qint64(1));
                QCOMPARE(coupon(&SandboxAccount::experiences, id).value("status").toVariant().toInt(), 1);
            } else {
                QCOMPARE(code, qint64(1005));
                QCOMPARE(said, refusal);
                const QString what = moved(before, books());
                QVERIFY2(what.isEmpty(), qPrintable(what));
            }
        }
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
        // 1,234 × 1 % = 12.34 at most (amounts are whole yuan: the product's step is 1).
        QTest::newRow("12.35 on 1,234.00") << "1234.00" << "3903" << "" << "红包使用总额不得超过12.34元";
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
        QTest::newRow("12.34 on 1,234.00") << "1234.00" << "3904" << false << qint64(122166);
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

    // Rate-up and experience coupons beyond their rules, through the call
    // and through the page: the message, and nothing moved or spent. The
    // product's terms (`terms`) are set first and its preparing answer
    // announces them.
    void couponBeyondItsRulesMovesNothing_data()
    {
        QTest::addColumn<QString>("money");
        QTest::addColumn<QVariantMap>("coupons");
        QTest::addColumn<QVariantMap>("terms");
        QTest::addColumn<QString>("claimId"); // empty: the product
        QTest::addColumn<QString>("message");

        QTest::newRow("1% from 10,000 on 9,999.00")
            << "9999.00" << QVariantMap{{"up_rate_id", "402"}} << QVariantMap{} << "" << "该加息券需投资10000.00元,才可使用";
        QTest::newRow("0.5% from 1,000 on 999.00")
            << "999.00" << QVariantMap{{"up_rate_id", "401"}} << QVariantMap{} << "" << "该加息券需投资1000.00元,才可使用";
        QTest::newRow("below its least investment, its time rule over")
            << "2999.00" << QVariantMap{{"up_rate_id", "4901"}} << QVariantMap{} << "" << "加息券不可用";
        QTest::newRow("rate-up used") << "20000.00" << QVariantMap{{"up_rate_id", "403"}} << QVariantMap{} << ""
                                      << "所选优惠券不可用";
        QTest::newRow("rate-up expired") << "20000.00" << QVariantMap{{"up_rate_id", "404"}} << QVariantMap{} << ""
                                         << "所选优惠券不可用";
        QTest::newRow("a good packet beside a rate-up below its least investment")
            << "5000.00" << QVariantMap{{"red_ids", "301"}, {"up_rate_id", "402"}} << QVariantMap{} << ""
            << "该加息券需投资10000.00元,才可使用";
        QTest::newRow("two rate-up coupons, each within its rule")
            << "20000.00" << QVariantMap{{"up_rate_id", "401,402"}} << QVariantMap{} << "" << "每次投资只能使用一张加息券";
        QTest::newRow("experience on a product without it")
            << "5000.00" << QVariantMap{{"experience_ids", "501"}} << QVariantMap{{"canUseExperience", 0}} << ""
            << "不支持体验券投标";
        // 5,888 + 4,112 = 10,000.00, a cent over the 9,999.99 announced.
        QTest::newRow("5,888 + 4,112 over a cap of 9,999.99")
            << "5000.00" << QVariantMap{{"experience_ids", "501,5901"}}
            << QVariantMap{{"canUseMaxExperienceAmount", 9999.99}} << "" << "体验券使用总额不得超过9999.99元";
        QTest::newRow("5,888 over a cap of 5,000")
            << "5000.00" << QVariantMap{{"experience_ids", "501"}} << QVariantMap{{"canUseMaxExperienceAmount", 5000}}
            << "" << "体验券使用总额不得超过5000.00元";
        QTest::newRow("experience used") << "5000.00" << QVariantMap{{"experience_ids", "502"}} << QVariantMap{} << ""
                                         << "所选优惠券不可用";
        QTest::newRow("a rate-up coupon on a claim")
            << "500.00" << QVariantMap{{"up_rate_id", "401"}} << QVariantMap{} << "5004" << "该项目不可使用加息券";
        QTest::newRow("an experience coupon on a claim")
            << "500.00" << QVariantMap{{"experience_ids", "501"}} << QVariantMap{} << "5004" << "不支持体验券投标";
    }
    void couponBeyondItsRulesMovesNothing()
    {
        QFETCH(QString, money);
        QFETCH(QVariantMap, coupons);
        QFETCH(QVariantMap, terms);
        QFETCH(QString, claimId);
        QFETCH(QString, message);
        setProductTerms(terms);
        const QJsonObject prepared = call("/app/invest/toInvest.html", {{"uuid", productUuid()}}).value("resData").toObject();
        for (auto it = terms.cbegin(); it != terms.cend(); ++it)
            QCOMPARE(prepared.value(it.key()).toDouble(), it.value().toDouble());
        for (const bool viaPage : {false, true}) {
            const Books before = books();
            const auto [code, said] = buy(money, coupons.value("red_ids").toString(), viaPage, claimId, coupons);
            QCOMPARE(code, qint64(1005));
            QCOMPARE(said, message);
            const QString what = moved(before, books());
            QVERIFY2(what.isEmpty(), qPrintable((viaPage ? "page: " : "call: ") + what));
        }
    }

    // A rate-up or experience coupon within its rules is spent once: the
    // balance falls by the amount (neither pays any of it), the coupons are
    // used at this moment, and a second purchase with them is refused.
    void couponWithinItsRulesIsSpentOnce_data()
    {
        QTest::addColumn<QString>("money");
        QTest::addColumn<QVariantMap>("coupons");
        QTest::addColumn<bool>("viaPage");
        QTest::addColumn<qint64>("paidCents");

        QTest::newRow("1% from 10,000 on 10,000.00")
            << "10000.00" << QVariantMap{{"up_rate_id", "402"}} << false << qint64(1000000);
        QTest::newRow("0.5% from 1,000 on 1,000.00, through the page")
            << "1000.00" << QVariantMap{{"up_rate_id", "401"}} << true << qint64(100000);
        QTest::newRow("below its least investment while its time rule holds")
            << "100.00" << QVariantMap{{"up_rate_id", "4902"}} << false << qint64(10000);
        QTest::newRow("5,888 + 4,112: the whole cap of 10,000")
            << "100.00" << QVariantMap{{"experience_ids", "501,5901"}} << false << qint64(10000);
        QTest::newRow("5,888 through the page, with 1% on 10,000.00")
            << "10000.00" << QVariantMap{{"experience_ids", "501"}, {"up_rate_id", "402"}} << true << qint64(1000000);
    }
    void couponWithinItsRulesIsSpentOnce()
    {
        QFETCH(QString, money);
        QFETCH(QVariantMap, coupons);
        QFETCH(bool, viaPage);
        QFETCH(qint64, paidCents);

        const Books before = books();
        const auto [code, said] = buy(money, "", viaPage, {}, coupons);
        QCOMPARE(code, qint64(1));
        const Books after = books();
        QCOMPARE(after.balanceCents, before.balanceCents - paidCents);
        QCOMPARE(after.packets, before.packets);
        const QMap<QString, const QJsonArray SandboxAccount::*> lists{{"up_rate_id", &SandboxAccount::upRates},
                                                                      {"experience_ids", &SandboxAccount::experiences}};
        QStringList spent;
        for (auto it = coupons.cbegin(); it != coupons.cend(); ++it) {
            for (const QString &id : it.value().toString().split(QLatin1Char(','))) {
                const QJsonObject c = coupon(lists.value(it.key()), id);
                QCOMPARE(c.value("status").toVariant().toInt(), 1);
                QCOMPARE(c.value("usedTime").toInteger(), m_now);
                spent << id;
            }
        }
        // No other coupon was touched.
        for (const QJsonArray Books::*list : {&Books::rates, &Books::experiences}) {
            QCOMPARE((after.*list).size(), (before.*list).size());
            for (qsizetype i = 0; i < (before.*list).size(); ++i) {
                if (!spent.contains((before.*list).at(i).toObject().value("id").toString()))
                    QCOMPARE((after.*list).at(i), (before.*list).at(i));
            }
        }

        m_now += kHour;
        const auto [again, whyNot] = buy(money, "", viaPage, {}, coupons);
        QCOMPARE(again, qint64(1005));
        QCOMPARE(whyNot, QStringLiteral("所选优惠券不可用"));
        const QString what = moved(after, books());
        QVERIFY2(what.isEmpty(), qPrintable(what));
    }

    // A red packet turns into money only while a purchase could spend it:
    // exchangeable, and usable now. The one exchanged (302, 20.00) is paid
    // once and spent; one that is not is refused and moves nothing.
    void exchangeTakesOnlyAUsablePacket_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QVariant>("status"); // none: as seeded (0)
        QTest::addColumn<bool>("pastItsTime");
        QTest::addColumn<qint64>("paidCents"); // 0: refused

        QTest::newRow("exchangeable and usable") << "302" << QVariant() << false << qint64(2000);
        QTest::newRow("its status a text") << "302" << QVariant("0") << false << qint64(2000);
        QTest::newRow("not exchangeable") << "301" << QVariant() << false << qint64(0);
        QTest::newRow("past its time, not yet marked") << "302" << QVariant() << true << qint64(0);
        QTest::newRow("used, its status a text") << "302" << QVariant("1") << false << qint64(0);
        QTest::newRow("frozen") << "302" << QVariant(3) << false << qint64(0);
    }
    void exchangeTakesOnlyAUsablePacket()
    {
        QFETCH(QString, id);
        QFETCH(QVariant, status);
        QFETCH(bool, pastItsTime);
        QFETCH(qint64, paidCents);
        {
            auto guard = state().lock();
            QJsonArray &packets = demo().redEnvelopes;
            for (qsizetype i = 0; i < packets.size(); ++i) {
                QJsonObject p = packets.at(i).toObject();
                if (p.value("id").toString() != id)
                    continue;
                if (status.isValid())
                    p.insert("status", QJsonValue::fromVariant(status));
                if (pastItsTime)
                    p.insert("expireTime", m_now - kHour);
                packets.replace(i, p);
            }
        }
        const Books before = books();
        const QJsonObject answer = call("/app/invest/redEnvelopeExchange.html", {{"id", id}});
        const Books after = books();
        if (paidCents == 0) {
            QCOMPARE(answer.value("resCode").toInteger(), qint64(1005));
            QCOMPARE(answer.value("resMsg").toString(), QStringLiteral("该红包不可兑换"));
            const QString what = moved(before, after);
            QVERIFY2(what.isEmpty(), qPrintable(what));
            return;
        }
        QCOMPARE(answer.value("resCode").toInteger(), qint64(1));
        QCOMPARE(after.balanceCents, before.balanceCents + paidCents);
        QCOMPARE(after.ledgerEntries, before.ledgerEntries + 1);
        QCOMPARE(packet(id).value("status").toVariant().toInt(), 1);
        QCOMPARE(packet(id).value("usedTime").toInteger(), m_now);
        QCOMPARE(packet(id).value("canExcharge").toString(), QStringLiteral("0"));

        // Spent: neither a second exchange nor a purchase takes it again.
        const QJsonObject again = call("/app/invest/redEnvelopeExchange.html", {{"id", id}});
        QCOMPARE(again.value("resCode").toInteger(), qint64(1005));
        const auto [code, said] = buy("2000.00", id, false);
        QCOMPARE(code, qint64(1005));
        QCOMPARE(said, QStringLiteral("该红包已使用"));
        const QString what = moved(after, books());
        QVERIFY2(what.isEmpty(), qPrintable(what));
    }
};

QUORVEL_TEST_MAIN(TestRedPackets)
#include "tst_redpackets.moc"
