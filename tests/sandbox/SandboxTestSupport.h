#pragma once

// A client's side of the sandbox's JSON calls, for tests that talk to it
// directly: the common parameters signed as the app signs them, and the form;
// the app's service logged on to it; the figures and moments its answers
// carry; a second investor.

#include "SandboxServer.h"
#include "support/SandboxFixture.h"
#include "SandboxState.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "support/ScreenTest.h"
#include "support/TestAppHome.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>

inline QString md5hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// The common parameters a client adds, signed as the client signs them.
inline QVariantMap signedParams(QVariantMap params, const QString &key, const QString &secret,
                                const QString &ts = QStringLiteral("1700000000"))
{
    params.insert(QStringLiteral("appkey"), key);
    params.insert(QStringLiteral("ts"), ts);
    params.insert(QStringLiteral("signa"), md5hex(md5hex(secret + ts) + key).toUpper());
    return params;
}

inline QByteArray formBody(const QVariantMap &params)
{
    QList<QByteArray> pairs;
    for (auto it = params.begin(); it != params.end(); ++it)
        pairs << QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value().toString());
    return pairs.join('&');
}

// A JSON call of the investor the tokens log on, signed as the app signs it;
// the answer's envelope.
inline QJsonObject signedCall(SandboxServer &server, const SandboxTokens &tokens, const QString &path,
                              QVariantMap params)
{
    params = signedParams(params, server.appKey(), server.appSecret());
    params.insert(QStringLiteral("oauthToken"), tokens.oauthToken);
    params.insert(QStringLiteral("userId"), tokens.userId);
    const QUrl url(server.baseUrl() + path.mid(1));
    return QJsonDocument::fromJson(ScreenTest::fetchPage(url, formBody(params)).body).object();
}

// The app's service pointed at the sandbox now running (the environment its
// fixture set) and the demo investor logged on in the app's profile, as after
// a log-on: for signed pages opened as the app opens them. The tokens.
inline SandboxTokens logOnDemoInApp(SandboxState &state)
{
    NvAppUserProfile::resetSharedInstance();
    NvAppService::sharedInstance().resetForTests();
    NvAppService::sharedInstance().configureFromSettings();
    SandboxTokens tokens;
    {
        auto guard = state.lock();
        tokens = state.issueTokens(state.demoUserId);
    }
    NvAppUserProfile::sharedInstance().setUserId(tokens.userId);
    NvAppUserProfile::sharedInstance().setOauthToken(tokens.oauthToken);
    return tokens;
}

// A sandbox seeded at `seededAt` (0: when it is made), running, its clock
// reading *now from then on (set to the sandbox's moment when 0): time
// stands still unless the test moves it. Fails the test when the sandbox
// does not run (CHECKED()).
inline void startSandbox(std::unique_ptr<SandboxFixture> &sandbox, qint64 seededAt, qint64 *now)
{
    if (sandbox)
        sandbox->server().state().setClock({});
    sandbox.reset();
    SandboxServer::Options options;
    options.seededAt = seededAt;
    sandbox = std::make_unique<SandboxFixture>(options);
    QVERIFY(sandbox->isRunning());
    SandboxState &state = sandbox->server().state();
    auto guard = state.lock();
    if (*now == 0)
        *now = state.now();
    state.setClock([now] { return *now; });
}

// What a test of the sandbox holds: a fresh app home and the sandbox, whose
// clock reads m_now while the test runs (startSandbox()).
class SandboxTestBase
{
protected:
    std::unique_ptr<TestAppHome> m_home;
    std::unique_ptr<SandboxFixture> m_sandbox;
    qint64 m_now = 0; // the sandbox's clock during a test

    SandboxServer &server() { return m_sandbox->server(); }
    SandboxState &state() { return server().state(); }
    SandboxAccount &demo() { return state().accounts[state().demoUserId]; }

    // The sandbox given its own clock back and ended, then the app home.
    void stopSandbox()
    {
        if (m_sandbox)
            state().setClock({});
        m_sandbox.reset();
        m_home.reset();
    }
};

// An amount in yuan as the answers carry it, in cents.
inline qint64 cents(const QJsonValue &yuan) { return qRound64(yuan.toDouble() * 100); }

// A local moment "yyyy-MM-dd HH:mm" in milliseconds, and back.
inline qint64 moment(const char *local)
{
    return QDateTime::fromString(QString::fromLatin1(local), QStringLiteral("yyyy-MM-dd HH:mm")).toMSecsSinceEpoch();
}
inline QString local(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}
inline QString local(const QJsonValue &ms) { return local(ms.toInteger()); }

// Another investor, 139****9000 (lina2024, 李娜, trading password 135790),
// `recharged` cents recharged at `at` under the order number `rechargeNo`;
// the new user's id.
inline QString addOtherInvestor(SandboxState &state, qint64 recharged, qint64 at, const QString &rechargeNo)
{
    auto guard = state.lock();
    const QString id = QStringLiteral("20001");
    state.users.insert(id, SandboxUser{id, QStringLiteral("lina2024"), QStringLiteral("13900139000"),
                                       QStringLiteral("Lina2024")});
    SandboxAccount &a = state.account(id);
    a.payPassword = QStringLiteral("135790");
    a.realName = QStringLiteral("李娜");
    sandboxRecharge(a, recharged, at, QStringLiteral("快捷充值"), SandboxCard{}, rechargeNo);
    return id;
}

// Whether the sandbox's books add up, by the rules of its ledger: each
// investor's balance is what its fund flow moved, never below 0; the frozen
// money is the principal of the bids of products still raising; each
// product's investment records add up to what it sold, and that and what is
// left to the whole; each claim's purchases add up to what was sold of it;
// no two offers share an id. Empty when they do; else what does not.
inline QString booksFault(SandboxState &state)
{
    auto guard = state.lock();
    QStringList faults;
    for (auto it = state.accounts.cbegin(); it != state.accounts.cend(); ++it) {
        const SandboxAccount &a = it.value();
        qint64 flow = 0;
        for (const SandboxLedgerEntry &e : a.ledger)
            flow += e.cents;
        if (flow != a.useCents)
            faults << QStringLiteral("%1: balance %2, fund flow %3").arg(it.key()).arg(a.useCents).arg(flow);
        if (a.useCents < 0)
            faults << QStringLiteral("%1: balance below 0").arg(it.key());
        qint64 frozen = 0;
        for (const SandboxHolding &h : a.holdings) {
            if (h.open())
                frozen += h.principal;
        }
        if (frozen != a.noUseCents)
            faults << QStringLiteral("%1: frozen %2, open bids %3").arg(it.key()).arg(a.noUseCents).arg(frozen);
    }
    for (const QJsonValue v : std::as_const(state.market.products)) {
        const QJsonObject p = v.toObject();
        const qint64 tendered = cents(p.value("tenderedAmount"));
        qint64 records = 0;
        for (const QJsonValue r : state.market.tenders.value(p.value("id").toString()))
            records += cents(r.toObject().value("money"));
        if (records != tendered || tendered + cents(p.value("remainAmount")) != cents(p.value("amount")))
            faults << QStringLiteral("product %1: records %2, sold %3, left %4 of %5")
                          .arg(p.value("id").toString()).arg(records).arg(tendered)
                          .arg(cents(p.value("remainAmount"))).arg(cents(p.value("amount")));
    }
    QStringList offerIds;
    const auto soldOf = [&state](const QString &id) {
        qint64 sold = 0;
        for (const QJsonValue r : state.market.claimLogs.value(id))
            sold += cents(r.toObject().value("money"));
        return sold;
    };
    for (const QJsonValue v : std::as_const(state.market.claims)) {
        const QJsonObject c = v.toObject();
        const QString id = c.value("id").toString();
        offerIds << id;
        if (soldOf(id) != cents(c.value("amount")) - cents(c.value("remainAmount")))
            faults << QStringLiteral("claim %1: purchases %2, sold %3").arg(id).arg(soldOf(id))
                          .arg(cents(c.value("amount")) - cents(c.value("remainAmount")));
    }
    for (const SandboxAccount &a : std::as_const(state.accounts)) {
        for (const SandboxListing &l : a.listings) {
            offerIds << l.id;
            if (soldOf(l.id) != l.sold)
                faults << QStringLiteral("offer %1: purchases %2, sold %3").arg(l.id).arg(soldOf(l.id)).arg(l.sold);
        }
    }
    for (const QString &id : std::as_const(offerIds)) {
        if (offerIds.count(id) > 1) {
            faults << QStringLiteral("offer id %1 given twice").arg(id);
            break;
        }
    }
    return faults.join(QStringLiteral("; "));
}
