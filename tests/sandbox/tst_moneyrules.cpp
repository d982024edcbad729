// The platform's money rules on every road of the sandbox, through signed
// requests as the app and its pages send them: an amount is read one way
// everywhere (digits, at most two decimals, at most 11 whole digits, named
// once) and kept in whole cents; an offer's id names one offer for ever, and
// a purchase opened on an offer buys that one or nothing; a product's step
// ("tenderMultiple") and its newcomers-only rule ("newbieOnly" with
// "canTender") hold at the purchase as its answers announce them; every other
// number (a rate, a term, a count, a page, a switch) is read one way too,
// plain and within its field's bounds; automatic investing switches on only
// with the least balance its settings name; a withdrawal keeps one rule
// (balance, fee tiers, the card's real-time limit) on the page and the JSON
// form. After every case the books add up (booksFault). The seed is laid out around a
// fixed moment (2027-01-13 10:00 in Shanghai) and the clock stands still an
// hour later.
#include "SandboxServer.h"
#include "SandboxTestSupport.h"
#include "support/Checked.h"
#include "SandboxState.h"
#include "support/PlainNetwork.h"
#include "support/SandboxFixture.h"
#include "support/ScreenTest.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QSslSocket>
#include <QUrlQuery>

#include <memory>

namespace {

constexpr qint64 kHour = 3600LL * 1000;

// Texts no money road takes as an amount, each sent as the amount field's
// value (a row of two values names the field twice, each value fine alone).
const QList<QStringList> kHostileAmounts = {
    {"1e16"}, {"1e3"}, {"1E3"}, {"0.005"}, {"100.005"}, {"2.005"}, {"+1000"}, {" 1000"}, {"1000 "},
    {"1000\t"}, {"\t1000"}, {"1000."}, {".5"}, {"-1000"}, {"-0.01"}, {"1,000.00"}, {"1 000"}, {""},
    {"0"}, {"0.00"}, {"000"}, {"100000000000"}, {"99999999999.999"}, {"999999999999.99"}, {"10000000000000000"},
    {"0x10"}, {"NaN"}, {"inf"}, {"1000元"}, {"１０００"}, {"١٠٠٠"}, {"1000.0.0"}, {"1000\n"}, {"1000,00"},
    {"100000", "200"}, {"200", "200"},
};

// Texts no number field takes, whatever its kind or bounds (a row of two
// values names the field twice). Each field adds the values just past its own bounds.
const QList<QStringList> kHostileNumbers = {
    {"nan"}, {"NaN"}, {"-nan"}, {"inf"}, {"-inf"}, {"Infinity"}, {"1e1"}, {"1E1"}, {"1e-1"}, {"0x1"}, {"-1"}, {"-0"},
    {"+1"}, {" 1"}, {"1 "}, {"\t1"}, {"1\n"}, {""}, {"1."}, {".5"}, {"1,0"}, {"1.0.0"}, {"１"}, {"١"}, {"1%"},
    {"one"}, {"4294967297"}, {"9223372036854775807"}, {"18446744073709551617"}, {"99999999999999999999999"},
    {"1", "1"}, {"1", "2"},
};

// The money roads: each reads an amount from the field it names.
enum class Road { RechargeForm, RechargeJson, RechargePage, CashForm, CashJson, CashPage, InvestForm, InvestJson,
                  InvestPage, ClaimForm, ClaimPage, Listing, ClaimQuote, AutoTender };

// What a road answered: the outcome code and its message (a page's from
// its "返回" link and its error line).
struct Outcome {
    qint64 code = 0;
    QString message;
};

QString base64(const QString &text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

} // namespace

Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(QList<QStringList>)

class TestMoneyRules : public QObject, protected SandboxTestBase
{
    Q_OBJECT

    SandboxTokens m_demo;
    SandboxTokens m_newcomer;
    SandboxTokens m_other;


    QString payPassword()
    {
        auto guard = state().lock();
        return demo().payPassword;
    }

    // The request's fields signed for the investor, in the given order; a
    // field in `again` is sent a second time with that value.
    static QList<QPair<QString, QString>> fieldsOf(SandboxServer &server, const SandboxTokens &tokens, QVariantMap params)
    {
        params = signedParams(params, server.appKey(), server.appSecret());
        params.insert(QStringLiteral("oauthToken"), tokens.oauthToken);
        params.insert(QStringLiteral("userId"), tokens.userId);
        QList<QPair<QString, QString>> fields;
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            fields.append({it.key(), it.value().toString()});
        return fields;
    }

    static QByteArray sent(const QNetworkRequest &request, const QByteArray &body)
    {
        QNetworkReply *reply = plainNetwork()->post(request, body);
        if (!reply->isFinished()) {
            QSignalSpy finished(reply, &QNetworkReply::finished);
            finished.wait(10000);
        }
        const QByteArray answer = reply->readAll();
        reply->deleteLater();
        return answer;
    }

    // A signed JSON call with the amount field `key` carrying `values` (one
    // value, or the field named again for each more): as a form, or as one
    // JSON object whose text names the key as often.
    QJsonObject callWith(const SandboxTokens &tokens, const QString &path, const QVariantMap &params, const QString &key,
                         const QStringList &values, bool json)
    {
        const QList<QPair<QString, QString>> fields = fieldsOf(server(), tokens, params);
        QNetworkRequest request(QUrl(server().baseUrl() + path.mid(1)));
        QByteArray body;
        if (json) {
            QStringList members;
            // Each key and value as JSON text, the object written by hand so
            // that it may name a key twice.
            const auto quoted = [](const QString &text) {
                const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
                return QString::fromUtf8(array.mid(1, array.size() - 2));
            };
            const auto member = [&quoted](const QString &k, const QString &v) { return quoted(k) + QLatin1Char(':') + quoted(v); };
            for (const auto &[k, v] : fields)
                members << member(k, v);
            for (const QString &v : values)
                members << member(key, v);
            body = QStringLiteral("{%1}").arg(members.join(QLatin1Char(','))).toUtf8();
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        } else {
            QList<QByteArray> pairs;
            for (const auto &[k, v] : fields)
                pairs << QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v);
            for (const QString &v : values)
                pairs << QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(v);
            body = pairs.join('&');
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        }
        return QJsonDocument::fromJson(sent(request, body)).object();
    }

    QJsonObject call(const SandboxTokens &tokens, const QString &path, const QVariantMap &params)
    {
        return signedCall(server(), tokens, path, params);
    }
    QJsonObject dataOf(const SandboxTokens &tokens, const QString &path, const QVariantMap &params = {})
    {
        return call(tokens, path, params).value("resData").toObject();
    }

    // A page as the app opens it (the common parameters signed in the query),
    // the amount field `key` carrying `values`.
    Outcome pageWith(const SandboxTokens &tokens, const QString &path, QVariantMap params, const QString &key,
                     const QStringList &values)
    {
        QUrlQuery query;
        for (const auto &[k, v] : fieldsOf(server(), tokens, params))
            query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(k)), QString::fromLatin1(QUrl::toPercentEncoding(v)));
        for (const QString &v : values)
            query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(v)));
        QUrl url(server().baseUrl() + path.mid(1));
        url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
        return outcomeOf(QString::fromUtf8(ScreenTest::fetchPage(url).body));
    }

    static Outcome outcomeOf(const QString &html)
    {
        const QUrlQuery link(QUrl(ScreenTest::returnLink(html)).query());
        Outcome o;
        o.code = link.hasQueryItem(QStringLiteral("resCode")) ? link.queryItemValue(QStringLiteral("resCode")).toLongLong() : -1;
        o.message = link.queryItemValue(QStringLiteral("resMsg"), QUrl::FullyDecoded);
        if (o.message.isEmpty())
            o.message = html;
        return o;
    }
    static Outcome outcomeOf(const QJsonObject &envelope)
    {
        return Outcome{envelope.value("resCode").toInteger(), envelope.value("resMsg").toString()};
    }

    // A loan holding of the demo investor that may be listed.
    QString transferableHolding()
    {
        auto guard = state().lock();
        for (const SandboxHolding &h : demo().holdings) {
            if (sandboxTransferable(demo(), h.id) >= 200000)
                return h.id;
        }
        return {};
    }

    // An open seeded claim another investor holds, not repaid in equal
    // instalments (those are bought whole).
    QString openClaim()
    {
        auto guard = state().lock();
        for (const QJsonValue v : std::as_const(state().market.claims)) {
            const QJsonObject c = v.toObject();
            if (cents(c.value("remainAmount")) >= 100000 && c.value("borrowRepayType").toString() != QLatin1String("1"))
                return c.value("id").toString();
        }
        return {};
    }

    QString productUuid(int index)
    {
        auto guard = state().lock();
        return state().market.products.at(index).toObject().value("uuid").toString();
    }

    // The product the seed reserves for newcomers that is open now.
    int newcomerProduct()
    {
        auto guard = state().lock();
        for (int i = 0; i < state().market.products.size(); ++i) {
            const QJsonObject p = state().market.products.at(i).toObject();
            if (p.value("newbieOnly").toInt() == 1 && p.value("canTender").toInt() == 1 && p.value("opensAt").toInteger() == 0)
                return i;
        }
        return -1;
    }

    // Everything a road may move: every investor's money and records, the
    // market's products, claims and their records.
    QString snapshot()
    {
        auto guard = state().lock();
        QStringList parts;
        for (auto it = state().accounts.cbegin(); it != state().accounts.cend(); ++it) {
            const SandboxAccount &a = it.value();
            parts << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(it.key()).arg(a.useCents).arg(a.noUseCents).arg(a.ledger.size())
                         .arg(a.holdings.size()).arg(a.listings.size());
            parts << QString::fromUtf8(QJsonDocument(a.autoTender).toJson(QJsonDocument::Compact));
            parts << QString::fromUtf8(QJsonDocument(a.messages).toJson(QJsonDocument::Compact));
            for (const SandboxListing &l : a.listings)
                parts << QStringLiteral("%1 %2 %3").arg(l.id).arg(l.principal).arg(l.sold);
        }
        parts << QString::fromUtf8(QJsonDocument(state().market.products).toJson(QJsonDocument::Compact));
        parts << QString::fromUtf8(QJsonDocument(state().market.claims).toJson(QJsonDocument::Compact));
        for (auto it = state().market.claimLogs.cbegin(); it != state().market.claimLogs.cend(); ++it)
            parts << it.key() + QString::number(it.value().size());
        return parts.join(QLatin1Char('\n'));
    }

    // The road's amount field carrying `values`, everything else as the app
    // sends it, on a fresh session of its flow.
    Outcome send(Road road, const QStringList &values)
    {
        const QString pay = base64(payPassword());
        const QString card = QStringLiteral("6222021234567890123");
        switch (road) {
        case Road::RechargeForm:
        case Road::RechargeJson: {
            const QString session = dataOf(m_demo, "/app/account/toRecharge.html").value("sessionId").toString();
            return outcomeOf(callWith(m_demo, "/app/account/doRecharge.html", {{"session_id", session}}, "money", values,
                                      road == Road::RechargeJson));
        }
        case Road::RechargePage: {
            const QString session = dataOf(m_demo, "/app/account/toRecharge.html").value("sessionId").toString();
            const QString seq = dataOf(m_demo, "/app/recharge/sendRechargeSms.html", {{"cardId", card}}).value("smsSeq").toString();
            QString code;
            {
                auto guard = state().lock();
                code = state().smsCodes.value(state().demoUserId + QStringLiteral("/recharge"));
            }
            return pageWith(m_demo, "/app/account/doRecharge.html",
                            {{"session_id", session}, {"cardId", card}, {"smsSeq", seq}, {"SmsCode", code}, {"ifweb", "1"}},
                            "money", values);
        }
        case Road::CashForm:
        case Road::CashJson: {
            const QString session = dataOf(m_demo, "/app/account/toCash.html").value("sessionId").toString();
            return outcomeOf(callWith(m_demo, "/app/account/doCash.html",
                                      {{"session_id", session}, {"paypwd", pay}, {"bank_no", card}}, "money", values,
                                      road == Road::CashJson));
        }
        case Road::CashPage: {
            const QString session = dataOf(m_demo, "/app/account/toCash.html").value("sessionId").toString();
            return pageWith(m_demo, "/app/account/doCash.html",
                            {{"session_id", session}, {"paypwd", pay}, {"bank_no", card}, {"bank", "中国工商银行"},
                             {"routFlag", "N"}, {"ifweb", "1"}},
                            "money", values);
        }
        case Road::InvestForm:
        case Road::InvestJson:
        case Road::InvestPage: {
            const QString uuid = productUuid(0);
            const QString session = dataOf(m_demo, "/app/invest/toInvest.html", {{"uuid", uuid}}).value("sessionId").toString();
            const QVariantMap params{{"uuid", uuid}, {"session_id", session}, {"paypwd", pay}, {"red_ids", ""},
                                     {"up_rate_id", ""}, {"experience_ids", ""}};
            if (road == Road::InvestPage) {
                QVariantMap page = params;
                page.insert("ifweb", "1");
                return pageWith(m_demo, "/app/invest/doInvest.html", page, "money", values);
            }
            return outcomeOf(callWith(m_demo, "/app/invest/doInvest.html", params, "money", values, road == Road::InvestJson));
        }
        case Road::ClaimForm:
        case Road::ClaimPage: {
            const QString id = openClaim();
            const QString session = dataOf(m_demo, "/app/bond/toBond.html", {{"id", id}}).value("sessionId").toString();
            const QVariantMap params{{"id", id}, {"session_id", session}, {"paypwd", pay}};
            if (road == Road::ClaimPage) {
                QVariantMap page = params;
                page.insert("ifweb", "1");
                return pageWith(m_demo, "/app/bond/doBond.html", page, "money", values);
            }
            return outcomeOf(callWith(m_demo, "/app/bond/doBond.html", params, "money", values, false));
        }
        case Road::Listing: {
            const QString holding = transferableHolding();
            const QString session = dataOf(m_demo, "/app/bond/toAddBond.html").value("sessionId").toString();
            return outcomeOf(callWith(m_demo, "/app/bond/doAddBond.html",
                                      {{"session_id", session}, {"bond_apr", "1.0"}, {"borrow_tender_id", holding},
                                       {"kfid", "kf" + holding}, {"type", "1"}},
                                      "bond_money", values, false));
        }
        case Road::ClaimQuote:
            return outcomeOf(callWith(m_demo, "/app/bond/detailInterest.html", {{"id", openClaim()}}, "money", values, false));
        case Road::AutoTender:
            return outcomeOf(callWith(m_demo, "/app/invest/autoTender.html",
                                      {{"tenderStyle", "2"}, {"min", "0"}, {"max", "0"}, {"timelimitDown", "3"},
                                       {"timelimitUp", "12"}, {"aprDown", "8.50"}, {"style", "1,3"}, {"enable", "false"}},
                                      "money", values, false));
        }
        return {};
    }

    // A number field `key` of the demo investor's call to `path` carrying
    // `values`, beside `params` (in which "{holding}", "{addBondSession}" and
    // "{message}" stand for a transferable holding, a fresh listing session
    // and one of the investor's messages).
    Outcome sendNumber(const QString &path, QVariantMap params, const QString &key, const QStringList &values)
    {
        for (auto it = params.begin(); it != params.end(); ++it) {
            QString value = it.value().toString();
            if (value.contains(QLatin1String("{holding}")))
                value.replace(QLatin1String("{holding}"), transferableHolding());
            if (value == QLatin1String("{addBondSession}"))
                value = dataOf(m_demo, "/app/bond/toAddBond.html").value("sessionId").toString();
            if (value == QLatin1String("{message}")) {
                auto guard = state().lock();
                value = demo().messages.first().toObject().value("id").toVariant().toString();
            }
            it.value() = value;
        }
        return outcomeOf(callWith(m_demo, path, params, key, values, false));
    }

    // The demo investor lists `money` of a holding at `rate` percent off: the offer's id.
    QString list(const QString &holding, const QString &money, const QString &rate)
    {
        const QString session = dataOf(m_demo, "/app/bond/toAddBond.html").value("sessionId").toString();
        const QJsonObject listed = call(m_demo, "/app/bond/doAddBond.html",
                                        {{"session_id", session}, {"bond_apr", rate}, {"bond_money", money},
                                         {"borrow_tender_id", holding}, {"kfid", "kf" + holding}, {"type", "1"}});
        return listed.value("resData").toObject().value("id").toString();
    }

    qint64 balanceOf(const SandboxTokens &tokens)
    {
        return cents(dataOf(tokens, "/app/account/basic.html").value("useMoney"));
    }

    // A withdrawal of the demo investor to its card (real-time limit 50,000)
    // on the page the app opens: real time, or a large amount through a branch.
    Outcome withdrawOnPage(const QString &money, bool largeAmount)
    {
        QString branch;
        {
            auto guard = state().lock();
            branch = state().market.branches.first().first().toObject().value("bankCode").toString();
        }
        const QString session = dataOf(m_demo, "/app/account/toCash.html").value("sessionId").toString();
        QVariantMap params{{"session_id", session}, {"paypwd", base64(payPassword())}, {"bank_no", "6222021234567890123"},
                           {"bank", "中国工商银行"}, {"routFlag", largeAmount ? "Y" : "N"}, {"ifweb", "1"}};
        if (largeAmount)
            params.insert("branchNo", branch);
        return pageWith(m_demo, "/app/account/doCash.html", params, "money", {money});
    }
    Outcome withdrawByJson(const QString &money)
    {
        const QString session = dataOf(m_demo, "/app/account/toCash.html").value("sessionId").toString();
        return outcomeOf(call(m_demo, "/app/account/doCash.html",
                              {{"session_id", session}, {"money", money}, {"paypwd", base64(payPassword())},
                               {"bank_no", "6222021234567890123"}}));
    }

    // An investor registered through the SMS flow and authorised at the
    // escrow, with nothing on its balance: its tokens.
    SandboxTokens registerInvestor()
    {
        const QString phone = QStringLiteral("13700137000");
        const QJsonObject sent = signedCall(server(), SandboxTokens{}, "/app/user/getRegisterCode.html", {{"phone", phone}});
        if (sent.value("resCode").toInt() != 1)
            return {};
        QString code;
        {
            auto guard = state().lock();
            code = state().smsCodes.value("register/" + phone);
        }
        const QJsonObject registered = signedCall(server(), SandboxTokens{}, "/app/user/doRegister.html",
                                                  {{"phone", phone}, {"code", code}, {"inviter", ""}, {"username", ""},
                                                   {"pwd", base64(QStringLiteral("Newcomer2027"))}});
        const QString userId = registered.value("resData").toObject().value("userId").toString();
        if (userId.isEmpty())
            return {};
        auto guard = state().lock();
        state().account(userId).authorized = true;
        return state().issueTokens(userId);
    }

    Outcome invest(const SandboxTokens &tokens, const QString &uuid, const QString &money)
    {
        const QString session = dataOf(tokens, "/app/invest/toInvest.html", {{"uuid", uuid}}).value("sessionId").toString();
        return outcomeOf(call(tokens, "/app/invest/doInvest.html",
                              {{"uuid", uuid}, {"money", money}, {"session_id", session}, {"paypwd", base64(payPassword())},
                               {"red_ids", ""}, {"up_rate_id", ""}, {"experience_ids", ""}}));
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
        m_now = moment("2027-01-13 10:00") + kHour;
        CHECKED(startSandbox(m_sandbox, moment("2027-01-13 10:00"), &m_now));
        auto guard = state().lock();
        m_demo = state().issueTokens(state().demoUserId);
        m_newcomer = state().issueTokens(state().newcomerUserId);
        m_other = state().issueTokens(addOtherInvestor(state(), 3000000, m_now, QStringLiteral("R202701130001")));
        demo().authorized = true;
        // Enough on the balance that no amount is refused for want of money.
        sandboxRecharge(demo(), 10000000, m_now, QStringLiteral("快捷充值"), SandboxCard{}, QStringLiteral("R202701130002"));
    }

    void cleanup()
    {
        stopSandbox();
    }

    // Every hostile amount of the one list, on every road: refused with a
    // message about the amount, nothing moved, the books adding up.
    void hostileAmountsAreRefusedOnEveryRoad_data()
    {
        QTest::addColumn<Road>("road");
        QTest::newRow("recharge, form") << Road::RechargeForm;
        QTest::newRow("recharge, JSON") << Road::RechargeJson;
        QTest::newRow("recharge, page") << Road::RechargePage;
        QTest::newRow("withdrawal, form") << Road::CashForm;
        QTest::newRow("withdrawal, JSON") << Road::CashJson;
        QTest::newRow("withdrawal, page") << Road::CashPage;
        QTest::newRow("invest, form") << Road::InvestForm;
        QTest::newRow("invest, JSON") << Road::InvestJson;
        QTest::newRow("invest, page") << Road::InvestPage;
        QTest::newRow("claim purchase, form") << Road::ClaimForm;
        QTest::newRow("claim purchase, page") << Road::ClaimPage;
        QTest::newRow("listing") << Road::Listing;
        QTest::newRow("claim quote") << Road::ClaimQuote;
        QTest::newRow("automatic investing's amount") << Road::AutoTender;
    }
    void hostileAmountsAreRefusedOnEveryRoad()
    {
        QFETCH(Road, road);
        QVERIFY(!transferableHolding().isEmpty());
        QVERIFY(!openClaim().isEmpty());
        // The road takes a plain amount: the hostile ones fail on it alone.
        const QString before = snapshot();
        QStringList wrong;
        for (const QStringList &values : kHostileAmounts) {
            const Outcome o = send(road, values);
            const QString shown = values.join(QStringLiteral("&"));
            // Refused with a message that names the amount (an empty one: its field).
            const bool named = o.message.contains(QStringLiteral("金额")) || o.message.contains(QStringLiteral("money"));
            if (o.code == 1 || !named || o.message.size() > 40)
                wrong << QStringLiteral("[%1] %2 %3").arg(shown).arg(o.code).arg(o.message.left(200));
            if (snapshot() != before)
                QFAIL(qPrintable(QStringLiteral("[%1] moved money").arg(shown)));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
        // And a plain amount goes through the same road (the refusals were the amount's).
        const Outcome plain = send(road, {road == Road::Listing ? QStringLiteral("1000.00") : QStringLiteral("1000")});
        QVERIFY2(plain.code == 1, qPrintable(plain.message));
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
    }

    // Sums in cents: what goes in comes out to the cent, at the smallest and
    // the largest amount a page takes.
    void centsAreKept()
    {
        const QString card = QStringLiteral("6222021234567890123");
        const auto recharge = [&](const QString &money) {
            const QString session = dataOf(m_demo, "/app/account/toRecharge.html").value("sessionId").toString();
            return outcomeOf(call(m_demo, "/app/account/doRecharge.html", {{"session_id", session}, {"money", money}}));
        };
        const auto withdraw = [&](const QString &money) {
            const QString session = dataOf(m_demo, "/app/account/toCash.html").value("sessionId").toString();
            return outcomeOf(call(m_demo, "/app/account/doCash.html",
                                  {{"session_id", session}, {"money", money}, {"paypwd", base64(payPassword())},
                                   {"bank_no", card}}));
        };
        // Past the card's real-time limit: a large-amount withdrawal through a branch, on the page.
        const auto withdrawLarge = [&](const QString &money) { return withdrawOnPage(money, true); };
        const qint64 start = balanceOf(m_demo);
        QCOMPARE(recharge("99999999999.99").code, 1);
        QCOMPARE(balanceOf(m_demo), start + 9999999999999);
        {
            auto guard = state().lock();
            QCOMPARE(demo().useCents, start + 9999999999999);
        }
        // A withdrawal of 5 takes 5.00, of which 1.00 is the fee.
        QCOMPARE(withdraw("5").code, 1);
        {
            auto guard = state().lock();
            QCOMPARE(demo().useCents, start + 9999999999999 - 500);
            QCOMPARE(demo().ledger.last().cents, qint64(-500));
            QCOMPARE(demo().ledger.last().fee, qint64(100));
        }
        QCOMPARE(withdrawLarge("99999999999.99").code, 1);
        // Small sums neither vanish nor round: 1.01 three times, then 1.99.
        const qint64 before = balanceOf(m_demo);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(recharge("1.01").code, 1);
        QCOMPARE(recharge("1.99").code, 1);
        {
            auto guard = state().lock();
            QCOMPARE(demo().useCents, before + 303 + 199);
        }
        // A balance beyond any one amount (a thousand of the largest top-ups)
        // still moves by the cent.
        {
            auto guard = state().lock();
            for (int i = 0; i < 1000; ++i)
                sandboxRecharge(demo(), 9999999999999, m_now, QStringLiteral("快捷充值"), SandboxCard{}, QStringLiteral("R%1").arg(i));
        }
        qint64 large = 0;
        {
            auto guard = state().lock();
            large = demo().useCents;
        }
        QVERIFY(large > 9999999999999 * 1000);
        // Moved by an odd number of cents in all (a sum kept as a double this
        // large is a whole number of 2 cents: it cannot come out right).
        QCOMPARE(withdraw("5.01").code, 1);
        QCOMPARE(recharge("1.00").code, 1);
        qint64 after = 0;
        {
            auto guard = state().lock();
            after = demo().useCents;
        }
        // Read into whole cents first: a balance kept as a double, compared
        // as it is, would round the sum expected the way it rounded itself.
        QCOMPARE(after, large - 501 + 100);
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
    }

    // Every number field that is not money: each hostile number of the one
    // list, and the values just past the field's bounds, refused with a
    // message naming the field, nothing saved, the books adding up; then a
    // plain value goes through the same road.
    void hostileNumbersAreRefusedOnEveryRoad_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QList<QStringList>>("pastBounds");
        QTest::addColumn<QString>("name");
        const QVariantMap settings{{"tenderStyle", "2"}, {"money", "1000"}, {"min", "0"}, {"max", "0"}, {"timelimitDown", "3"},
                                   {"timelimitUp", "12"}, {"aprDown", "8.50"}, {"style", "1,3"}, {"enable", "false"}};
        const auto without = [](QVariantMap params, const char *key) {
            params.remove(QString::fromLatin1(key));
            return params;
        };
        const QString autoTender = QStringLiteral("/app/invest/autoTender.html");
        QTest::newRow("automatic investing's lowest rate") << autoTender << without(settings, "aprDown") << "aprDown" << "8.5"
            << QList<QStringList>{{"100"}, {"100.00"}, {"8.505"}, {"99.999"}} << "年化收益";
        QTest::newRow("automatic investing's shortest term") << autoTender << without(settings, "timelimitDown")
            << "timelimitDown" << "3" << QList<QStringList>{{"13"}, {"3.0"}} << "投资期限范围";
        QTest::newRow("automatic investing's longest term") << autoTender << without(settings, "timelimitUp") << "timelimitUp"
            << "12" << QList<QStringList>{{"13"}, {"12.0"}, {"2"}} << "投资期限范围";
        QTest::newRow("automatic investing's way") << autoTender << without(settings, "tenderStyle") << "tenderStyle" << "2"
            << QList<QStringList>{{"0"}, {"4"}, {"2.0"}} << "投资金额方式";
        QTest::newRow("automatic investing's switch, settings") << autoTender << without(settings, "enable") << "enable"
            << "false" << QList<QStringList>{{"0"}, {"FALSE"}, {"False"}, {"no"}, {"false", "false"}} << "自动投标开关";
        QTest::newRow("automatic investing's switch, status") << "/app/invest/autoStatus.html" << QVariantMap{} << "enable"
            << "false" << QList<QStringList>{{"0"}, {"TRUE"}, {"True"}, {"yes"}, {"true", "true"}} << "自动投标开关";
        const QVariantMap rateUp{{"apr", "10"}, {"upapr", "1"}, {"limit", "12"}, {"money", "10000"}, {"style", "3"}, {"isDay", "0"}};
        const QString rateUpPath = QStringLiteral("/app/invest/upRateInterestJson.html");
        QTest::newRow("rate-up quote's rate") << rateUpPath << without(rateUp, "upapr") << "upapr" << "1.5"
            << QList<QStringList>{{"100"}, {"1.005"}} << "加息利率";
        QTest::newRow("rate-up quote's term") << rateUpPath << without(rateUp, "limit") << "limit" << "12"
            << QList<QStringList>{{"0"}, {"121"}, {"12.0"}} << "期限";
        QTest::newRow("rate-up quote's term unit") << rateUpPath << without(rateUp, "isDay") << "isDay" << "0"
            << QList<QStringList>{{"2"}, {"0.0"}} << "期限单位";
        QTest::newRow("listing's rate") << "/app/bond/doAddBond.html"
            << QVariantMap{{"session_id", "{addBondSession}"}, {"bond_money", "1000.00"}, {"borrow_tender_id", "{holding}"},
                           {"kfid", "kf{holding}"}, {"type", "1"}}
            << "bond_apr" << "1.0" << QList<QStringList>{{"5.1"}, {"0.15"}, {"50"}} << "折让率";
        QTest::newRow("products' page") << "/app/invest/investList.html" << QVariantMap{} << "page" << "1"
            << QList<QStringList>{{"0"}, {"1.0"}, {"1000001"}} << "页码";
        QTest::newRow("notices' page") << "/app/extra/noticeList.html" << QVariantMap{} << "page" << "2"
            << QList<QStringList>{{"0"}, {"2.0"}} << "页码";
        QTest::newRow("records' page") << "/app/account/investRecordList.html" << QVariantMap{} << "page" << "1"
            << QList<QStringList>{{"0"}} << "页码";
        QTest::newRow("red packets' page size") << "/app/invest/redEnvelopeList.html" << QVariantMap{{"page", "1"}}
            << "page_size" << "10" << QList<QStringList>{{"0"}, {"101"}, {"10.0"}} << "每页条数";
        QTest::newRow("payback plan's state") << "/app/account/investRepayPlan.html" << QVariantMap{{"page", "1"}} << "status"
            << "0" << QList<QStringList>{{"2"}, {"0.0"}} << "回款状态";
        QTest::newRow("message's operation") << "/app/extra/messageSetting.html" << QVariantMap{{"id", "{message}"}} << "type"
            << "4" << QList<QStringList>{{"0"}, {"2"}, {"5"}, {"4.0"}} << "操作类型";
        QTest::newRow("escrow authorisation's switch") << "/app/account/authorization.html" << QVariantMap{{"type", "1,2,3"}}
            << "on_off" << "true" << QList<QStringList>{{"1"}, {"TRUE"}} << "授权开关";
    }
    void hostileNumbersAreRefusedOnEveryRoad()
    {
        QFETCH(QString, path);
        QFETCH(QVariantMap, params);
        QFETCH(QString, key);
        QFETCH(QString, plain);
        QFETCH(QList<QStringList>, pastBounds);
        QFETCH(QString, name);
        QVERIFY(!transferableHolding().isEmpty());
        const QString before = snapshot();
        QStringList wrong;
        for (const QStringList &values : kHostileNumbers + pastBounds) {
            const Outcome o = sendNumber(path, params, key, values);
            const QString shown = values.join(QStringLiteral("&"));
            // Refused with a message that names the field (an empty one: its key).
            const bool named = o.message.contains(name) || o.message.contains(key);
            if (o.code == 1 || !named || o.message.size() > 40)
                wrong << QStringLiteral("[%1] %2 %3").arg(shown).arg(o.code).arg(o.message.left(200));
            if (snapshot() != before)
                QFAIL(qPrintable(QStringLiteral("[%1] saved or moved something").arg(shown)));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
        // The refusals were the field's: a plain value goes through.
        const Outcome o = sendNumber(path, params, key, {plain});
        QVERIFY2(o.code == 1, qPrintable(o.message));
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
    }

    // A rate of "nan" is not a rate: the settings keep the one they had.
    void notANumberIsNotSaved()
    {
        const QJsonObject before = dataOf(m_demo, "/app/invest/autoTenderDetail.html");
        QCOMPARE(before.value("aprDown").toDouble(), 8.0);
        const QJsonObject answer = call(m_demo, "/app/invest/autoTender.html",
                                        {{"tenderStyle", "3"}, {"money", "0"}, {"min", "100"}, {"max", "30000"},
                                         {"timelimitDown", "1"}, {"timelimitUp", "12"}, {"aprDown", "nan"}, {"style", "1,3"}});
        QVERIFY2(answer.value("resCode").toInt() != 1 && answer.value("resMsg").toString() == QStringLiteral("年化收益无效"),
                 qPrintable(answer.value("resMsg").toString()));
        QCOMPARE(dataOf(m_demo, "/app/invest/autoTenderDetail.html"), before);
    }

    // A JSON body's number is read as it was written: a rate of 8.8 sent as
    // a number is the rate 8.8.
    void jsonNumberIsReadAsWritten()
    {
        QJsonObject body;
        for (const auto &[k, v] : fieldsOf(server(), m_demo,
                                           {{"tenderStyle", "3"}, {"money", "0"}, {"min", "100"}, {"max", "30000"},
                                            {"timelimitDown", "1"}, {"timelimitUp", "12"}, {"style", "1,3"}}))
            body.insert(k, v);
        body.insert("aprDown", 8.8);
        QNetworkRequest request(QUrl(server().baseUrl() + QStringLiteral("app/invest/autoTender.html")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        const QJsonObject answer = QJsonDocument::fromJson(sent(request, QJsonDocument(body).toJson())).object();
        QVERIFY2(answer.value("resCode").toInt() == 1, qPrintable(answer.value("resMsg").toString()));
        QCOMPARE(dataOf(m_demo, "/app/invest/autoTenderDetail.html").value("aprDown").toDouble(), 8.8);
    }

    // Every investor's settings name the least balance automatic investing
    // takes (the seeded ones', and a newly registered one's, who has saved
    // no settings yet: those are off).
    void everyInvestorsSettingsNameTheLeastBalance_data()
    {
        QTest::addColumn<QString>("investor");
        QTest::newRow("demo") << "demo";
        QTest::newRow("newcomer") << "newcomer";
        QTest::newRow("newly registered") << "registered";
    }
    void everyInvestorsSettingsNameTheLeastBalance()
    {
        QFETCH(QString, investor);
        const SandboxTokens tokens = investor == QLatin1String("demo") ? m_demo
                                     : investor == QLatin1String("newcomer") ? m_newcomer : registerInvestor();
        QVERIFY(!tokens.userId.isEmpty());
        const QJsonObject settings = dataOf(tokens, "/app/invest/autoTenderDetail.html");
        QCOMPARE(settings.value("minUseMoney").toString(), QStringLiteral("100"));
        QVERIFY(settings.contains("enable"));
        if (investor == QLatin1String("registered")) {
            QCOMPARE(settings.value("enable").toInt(), 0);
            QCOMPARE(settings.value("userMoney").toString(), QStringLiteral("0.00"));
        }
    }

    // Switching automatic investing on, by its settings or by its status
    // page, below the least balance: refused, as the app says it, nothing
    // saved. At the least balance it switches on.
    void automaticInvestingSwitchesOnWithTheLeastBalance_data()
    {
        QTest::addColumn<bool>("bySettings");
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<bool>("switchedOn");
        QTest::newRow("settings, nothing") << true << qint64(0) << false;
        QTest::newRow("status, nothing") << false << qint64(0) << false;
        QTest::newRow("settings, 99.99") << true << qint64(9999) << false;
        QTest::newRow("status, 99.99") << false << qint64(9999) << false;
        QTest::newRow("settings, 100.00") << true << qint64(10000) << true;
        QTest::newRow("status, 100.00") << false << qint64(10000) << true;
    }
    void automaticInvestingSwitchesOnWithTheLeastBalance()
    {
        QFETCH(bool, bySettings);
        QFETCH(qint64, balance);
        QFETCH(bool, switchedOn);
        const SandboxTokens investor = registerInvestor();
        QVERIFY(!investor.userId.isEmpty());
        if (balance > 0) {
            auto guard = state().lock();
            sandboxRecharge(state().account(investor.userId), balance, m_now, QStringLiteral("快捷充值"), SandboxCard{},
                            QStringLiteral("R202701130003"));
        }
        const QString before = snapshot();
        const QJsonObject answer =
            bySettings ? call(investor, "/app/invest/autoTender.html",
                              {{"tenderStyle", "1"}, {"money", "0"}, {"min", "0"}, {"max", "0"}, {"timelimitDown", "0"},
                               {"timelimitUp", "0"}, {"aprDown", "0.00"}, {"style", "1,2,3"}, {"enable", "true"}})
                       : call(investor, "/app/invest/autoStatus.html", {{"enable", "true"}});
        const Outcome o = outcomeOf(answer);
        if (switchedOn) {
            QVERIFY2(o.code == 1, qPrintable(o.message));
            QCOMPARE(dataOf(investor, "/app/invest/autoTenderDetail.html").value("enable").toInt(), 1);
        } else {
            QVERIFY(o.code != 1);
            QCOMPARE(o.message, QStringLiteral("可用余额小于100元"));
            QCOMPARE(snapshot(), before);
            QCOMPARE(dataOf(investor, "/app/invest/autoTenderDetail.html").value("enable").toInt(), 0);
        }
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
    }

    // One withdrawal rule on the page and the JSON form: the balance, the
    // fee's tiers (1.00 up to 50,000, 3.00 up to 200,000, 5.00 above) and
    // the card's real-time limit (50,000), past which only a large-amount
    // withdrawal through a branch (on the page) goes.
    void withdrawalKeepsOneRule_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("money");
        QTest::addColumn<qint64>("fee"); // -1: refused past the real-time limit
        QTest::newRow("JSON, at the limit") << "json" << "50000" << qint64(100);
        QTest::newRow("JSON, a cent past the limit") << "json" << "50000.01" << qint64(-1);
        QTest::newRow("JSON, far past the limit") << "json" << "200000.01" << qint64(-1);
        QTest::newRow("page, real time, at the limit") << "N" << "50000.00" << qint64(100);
        QTest::newRow("page, real time, a cent past the limit") << "N" << "50000.01" << qint64(-1);
        QTest::newRow("page, large amount, a cent past the limit") << "Y" << "50000.01" << qint64(300);
        QTest::newRow("page, large amount, 200,000") << "Y" << "200000" << qint64(300);
        QTest::newRow("page, large amount, past 200,000") << "Y" << "200000.01" << qint64(500);
    }
    void withdrawalKeepsOneRule()
    {
        QFETCH(QString, road);
        QFETCH(QString, money);
        QFETCH(qint64, fee);
        {
            auto guard = state().lock();
            sandboxRecharge(demo(), 50000000, m_now, QStringLiteral("快捷充值"), SandboxCard{}, QStringLiteral("R202701130004"));
        }
        const qint64 cents = qRound64(money.toDouble() * 100);
        const QString before = snapshot();
        const qint64 balance = balanceOf(m_demo);
        const Outcome o = road == QLatin1String("json") ? withdrawByJson(money) : withdrawOnPage(money, road == QLatin1String("Y"));
        if (fee < 0) {
            QVERIFY(o.code != 1);
            QCOMPARE(o.message, QStringLiteral("提现金额超出实时限额，请使用大额提现"));
            QCOMPARE(snapshot(), before);
        } else {
            QVERIFY2(o.code == 1, qPrintable(o.message));
            QCOMPARE(balanceOf(m_demo), balance - cents);
            auto guard = state().lock();
            QCOMPARE(demo().ledger.last().cents, -cents);
            QCOMPARE(demo().ledger.last().fee, fee);
        }
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
    }

    // An offer's id names one offer for ever: a purchase opened on an offer
    // that was withdrawn (and its holding listed again, at other terms) buys
    // nothing, through its form or its page; a session opened on one offer
    // does not buy another.
    void anOfferIdNamesOneOffer()
    {
        const QString holding = transferableHolding();
        const QString first = list(holding, "1000.00", "1.5");
        QVERIFY(!first.isEmpty());
        // The buyer opens the purchase of 1,000 of it: its form, and its page.
        const QString session = dataOf(m_other, "/app/bond/toBond.html", {{"id", first}}).value("sessionId").toString();
        const QString pageSession = dataOf(m_other, "/app/bond/toBond.html", {{"id", first}}).value("sessionId").toString();
        const QString pay = base64(QStringLiteral("135790"));
        // The seller withdraws it and lists the same holding again, without a discount.
        QCOMPARE(call(m_demo, "/app/bond/stopBond.html", {{"id", first}}).value("resCode").toInt(), 1);
        const QString second = list(holding, "1000.00", "0.0");
        QVERIFY(!second.isEmpty());
        QVERIFY2(second != first, qPrintable(second));
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));

        const QString before = snapshot();
        const Outcome viaForm = outcomeOf(call(m_other, "/app/bond/doBond.html",
                                               {{"id", first}, {"money", "1000"}, {"session_id", session}, {"paypwd", pay}}));
        QVERIFY2(viaForm.code != 1 && !viaForm.message.isEmpty(), qPrintable(viaForm.message));
        const Outcome viaPage = pageWith(m_other, "/app/bond/doBond.html",
                                         {{"id", first}, {"session_id", pageSession}, {"paypwd", pay}, {"ifweb", "1"}},
                                         "money", {"1000"});
        QVERIFY2(viaPage.code != 1 && !viaPage.message.isEmpty(), qPrintable(viaPage.message));
        QCOMPARE(snapshot(), before);

        // A session opened on the new offer buys that one only.
        const QString third = list(transferableHolding(), "1000.00", "2.0");
        QVERIFY(!third.isEmpty() && third != second && third != first);
        const QString onSecond = dataOf(m_other, "/app/bond/toBond.html", {{"id", second}}).value("sessionId").toString();
        const QString unchanged = snapshot();
        const Outcome elsewhere = outcomeOf(call(m_other, "/app/bond/doBond.html",
                                                 {{"id", third}, {"money", "1000"}, {"session_id", onSecond}, {"paypwd", pay}}));
        QVERIFY2(elsewhere.code != 1 && elsewhere.message.contains(QStringLiteral("转让信息已变更")), qPrintable(elsewhere.message));
        QCOMPARE(snapshot(), unchanged);
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
        // On its own offer it buys, at that offer's terms (no discount).
        const qint64 balance = balanceOf(m_other);
        const Outcome bought = outcomeOf(call(m_other, "/app/bond/doBond.html",
                                              {{"id", second}, {"money", "1000"}, {"session_id", onSecond}, {"paypwd", pay}}));
        QVERIFY2(bought.code == 1, qPrintable(bought.message));
        QVERIFY(balance - balanceOf(m_other) >= 100000); // the whole principal, and accrued interest on top
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
    }

    // A newcomers' product: not for the demo investor, who has lent before
    // ("canTender" 0 in its detail and preparing answer, the purchase
    // refused); for the newcomer, once.
    void newcomersProductIsForNewcomersOnce()
    {
        const int index = newcomerProduct();
        QVERIFY(index >= 0);
        const QString uuid = productUuid(index);
        const auto canTender = [&](const SandboxTokens &tokens) {
            const int detail = dataOf(tokens, "/app/invest/detail.html", {{"uuid", uuid}}).value("canTender").toInt();
            const int prepared = dataOf(tokens, "/app/invest/toInvest.html", {{"uuid", uuid}}).value("canTender").toInt();
            return detail == prepared ? detail : -1;
        };
        QCOMPARE(canTender(m_demo), 0);
        QCOMPARE(canTender(m_newcomer), 1);
        // Nobody logged on: on sale.
        const QJsonObject anonymous = QJsonDocument::fromJson(
            ScreenTest::fetchPage(QUrl(server().baseUrl() + QStringLiteral("app/invest/detail.html")),
                                  formBody(signedParams({{"uuid", uuid}}, server().appKey(), server().appSecret()))).body)
                                          .object();
        QCOMPARE(anonymous.value("resData").toObject().value("canTender").toInt(), 1);

        const QString before = snapshot();
        const Outcome refused = invest(m_demo, uuid, "100");
        QVERIFY2(refused.code != 1 && refused.message == QStringLiteral("只有新手可投"), qPrintable(refused.message));
        QCOMPARE(snapshot(), before);
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));

        const qint64 balance = balanceOf(m_newcomer);
        const Outcome first = invest(m_newcomer, uuid, "100");
        QVERIFY2(first.code == 1, qPrintable(first.message));
        QCOMPARE(balanceOf(m_newcomer), balance - 10000);
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
        QCOMPARE(canTender(m_newcomer), 0);
        const QString after = snapshot();
        const Outcome again = invest(m_newcomer, uuid, "100");
        QVERIFY2(again.code != 1 && again.message == QStringLiteral("只有新手可投"), qPrintable(again.message));
        QCOMPARE(snapshot(), after);
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
    }

    // The product's step, as the tender form reads it: an amount is a whole
    // multiple of it while more is left than the least amount; with no more
    // left than that, the rest is bought whole. A step of 0 has no multiples.
    void tenderMultipleIsKept_data()
    {
        QTest::addColumn<int>("multiple");
        QTest::addColumn<int>("remain");
        QTest::addColumn<int>("least");
        QTest::addColumn<QString>("money");
        QTest::addColumn<bool>("taken");
        QTest::newRow("step 1, a fraction") << 1 << 10000 << 100 << "100.50" << false;
        QTest::newRow("step 1, whole") << 1 << 10000 << 100 << "101" << true;
        QTest::newRow("step 50, 120") << 50 << 10000 << 100 << "120" << false;
        QTest::newRow("step 50, 150") << 50 << 10000 << 100 << "150" << true;
        QTest::newRow("step 50, 150.01") << 50 << 10000 << 100 << "150.01" << false;
        QTest::newRow("step 100, rest below the least") << 100 << 50 << 100 << "50" << true;
        QTest::newRow("step 100, rest at the least") << 100 << 100 << 100 << "100" << true;
        QTest::newRow("step 0, more left") << 0 << 10000 << 100 << "200" << false;
        QTest::newRow("step 0, the rest") << 0 << 80 << 100 << "80" << true;
    }
    void tenderMultipleIsKept()
    {
        QFETCH(int, multiple);
        QFETCH(int, remain);
        QFETCH(int, least);
        QFETCH(QString, money);
        QFETCH(bool, taken);
        const QString uuid = productUuid(0);
        {
            auto guard = state().lock();
            QJsonObject p = state().market.products.at(0).toObject();
            const qint64 soldCents = cents(p.value("amount")) - qint64(remain) * 100;
            p.insert("tenderMultiple", multiple);
            p.insert("minAmount", least);
            p.insert("remainAmount", remain);
            p.insert("tenderedAmount", yuanOf(soldCents));
            // Its records add up to what it sold: one record of the difference.
            QJsonArray records = state().market.tenders.value(p.value("id").toString());
            qint64 recorded = 0;
            for (const QJsonValue r : std::as_const(records))
                recorded += cents(r.toObject().value("money"));
            records.append(QJsonObject{{"userName", "151****7788"}, {"tenderTime", m_now - kHour},
                                       {"money", yuanOf(soldCents - recorded)}});
            state().market.tenders.insert(p.value("id").toString(), records);
            state().market.products.replace(0, p);
        }
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
        QCOMPARE(dataOf(m_demo, "/app/invest/toInvest.html", {{"uuid", uuid}}).value("tenderMultiple").toInt(), multiple);
        const QString before = snapshot();
        const Outcome o = invest(m_demo, uuid, money);
        QVERIFY2((o.code == 1) == taken, qPrintable(o.message));
        if (!taken) {
            QCOMPARE(o.message, QStringLiteral("投资金额只能为%1的整数倍").arg(multiple));
            QCOMPARE(snapshot(), before);
        }
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
    }

    // A claim repaid in equal instalments is bought whole, as its form
    // takes the whole remainder.
    void equalInstalmentClaimIsBoughtWhole()
    {
        QString id;
        qint64 remain = 0;
        {
            auto guard = state().lock();
            for (const QJsonValue v : std::as_const(state().market.claims)) {
                const QJsonObject c = v.toObject();
                if (c.value("borrowRepayType").toString() == QLatin1String("1") && cents(c.value("remainAmount")) > 20000) {
                    id = c.value("id").toString();
                    remain = cents(c.value("remainAmount"));
                    break;
                }
            }
        }
        QVERIFY(!id.isEmpty());
        const auto buy = [&](const QString &money) {
            const QString session = dataOf(m_demo, "/app/bond/toBond.html", {{"id", id}}).value("sessionId").toString();
            return outcomeOf(call(m_demo, "/app/bond/doBond.html",
                                  {{"id", id}, {"money", money}, {"session_id", session}, {"paypwd", base64(payPassword())}}));
        };
        const QString before = snapshot();
        const Outcome part = buy(QStringLiteral("100"));
        QVERIFY2(part.code != 1 && part.message.contains(QStringLiteral("一次性")), qPrintable(part.message));
        QCOMPARE(snapshot(), before);
        const Outcome whole = buy(centsText(remain));
        QVERIFY2(whole.code == 1, qPrintable(whole.message));
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
    }

    // A wrong trading password on the JSON withdrawal leaves its session:
    // the right one then goes through on it.
    void wrongPayPasswordKeepsTheWithdrawalSession()
    {
        const QString session = dataOf(m_demo, "/app/account/toCash.html").value("sessionId").toString();
        const QVariantMap params{{"session_id", session}, {"money", "100"}, {"bank_no", "6222021234567890123"}};
        QVariantMap wrong = params;
        wrong.insert("paypwd", base64(QStringLiteral("not-it-1")));
        const QString before = snapshot();
        QCOMPARE(call(m_demo, "/app/account/doCash.html", wrong).value("resCode").toInt(), 1002);
        QCOMPARE(snapshot(), before);
        QVariantMap right = params;
        right.insert("paypwd", base64(payPassword()));
        const QJsonObject done = call(m_demo, "/app/account/doCash.html", right);
        QVERIFY2(done.value("resCode").toInt() == 1, qPrintable(done.value("resMsg").toString()));
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
    }

    // Withdrawing an offer sold out says so: it exists.
    void soldOutOfferCannotBeWithdrawn()
    {
        const QString offer = list(transferableHolding(), "1000.00", "0.0");
        const QString session = dataOf(m_other, "/app/bond/toBond.html", {{"id", offer}}).value("sessionId").toString();
        const QJsonObject bought = call(m_other, "/app/bond/doBond.html",
                                        {{"id", offer}, {"money", "1000"}, {"session_id", session},
                                         {"paypwd", base64(QStringLiteral("135790"))}});
        QVERIFY2(bought.value("resCode").toInt() == 1, qPrintable(bought.value("resMsg").toString()));
        const QJsonObject stopped = call(m_demo, "/app/bond/stopBond.html", {{"id", offer}});
        QVERIFY(stopped.value("resCode").toInt() != 1);
        QVERIFY2(stopped.value("resMsg").toString().contains(QStringLiteral("售出")), qPrintable(stopped.value("resMsg").toString()));
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
    }

    // A POST with no body and no length is answered at once, as an empty
    // body (not when the server gives up reading to the connection's end).
    void postWithoutLengthIsAnsweredAtOnce()
    {
        QSslSocket socket;
        socket.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server().port());
        QVERIFY(socket.waitForEncrypted(5000));
        socket.write("POST /app/index/newestBorrow.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // Well within the server's read timeout (5 s): the answer comes at once.
        QByteArray answer;
        while (!answer.contains("\r\n\r\n") && socket.waitForReadyRead(2000))
            answer += socket.readAll();
        QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
    }

    // The invitation banner's page names the grid's item the packets are under.
    void invitationPageNamesTheGridItem()
    {
        const QString page = QString::fromUtf8(
            ScreenTest::fetchPage(QUrl(server().baseUrl() + QStringLiteral("activity/invite.html"))).body);
        QVERIFY2(page.contains(QStringLiteral("我的红包")), qPrintable(page));
        QVERIFY(!page.contains(QStringLiteral("我的优惠券")));
    }
};

QUORVEL_TEST_MAIN(TestMoneyRules)
#include "tst_moneyrules.moc"
