/*
 * Holds the sandbox's shared world: the seeded users, accounts and market, the login tokens, and
 * the one-time sessions that money pages run on. Each method that touches the maps first takes the
 * state's lock. A token goes from issueTokens to refreshTokens, which moves the old token into a
 * bounded store of replaced tokens that pageOwner still honours until its old expiry. A session
 * goes from issueSessionId through fixPageTerms and consumeSessionId to settleSessionOutcomes,
 * after which sessionOutcome hands the stored reply to an identical repeat.
 */
#include "SandboxState.h"

#include "SandboxBuildConfig.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QtGlobal>

namespace {

// The demo investor's login password is deployment data, not code: it comes
// from QUORVEL_SANDBOX_PASSWORD, else from the build's cache value.
QString demoPassword()
{
    if (qEnvironmentVariableIsSet("QUORVEL_SANDBOX_PASSWORD"))
        return qEnvironmentVariable("QUORVEL_SANDBOX_PASSWORD");
    return QStringLiteral(QUORVEL_BUILD_SANDBOX_PASSWORD);
}

} // namespace

SandboxState::SandboxState(qint64 seededAt)
{
    demoUserId = QStringLiteral("10086");
    newcomerUserId = QStringLiteral("10087");
    // Letters and digits only: the login screen accepts no other account names.
    users.insert(demoUserId, SandboxUser{demoUserId, QStringLiteral("quorveldemo"),
                                         QStringLiteral("13800138000"), demoPassword()});
    // The newcomer logs on with the same deployment passwords as the demo investor.
    users.insert(newcomerUserId, SandboxUser{newcomerUserId, QStringLiteral("quorvelnewbie"),
                                             QStringLiteral("13800138001"), demoPassword()});

    repayTypes = sandboxRepayTypes();

    // A fixed seededAt lays the seed out the same way on every run; zero takes the wall clock at
    // construction.
    const qint64 seeded = seededAt ? seededAt : QDateTime::currentMSecsSinceEpoch();
    market = sandboxSeedMarket(seeded);
    accounts.insert(demoUserId, sandboxSeedDemoAccount(market, seeded));
    sandboxSeedProductRecords(market, seeded);
    accounts.insert(newcomerUserId, sandboxSeedNewcomerAccount(seeded));
    // The investors' pay password is deployment data like the login one.
    const QString payPassword = qEnvironmentVariableIsSet("QUORVEL_SANDBOX_PAY_PASSWORD")
        ? qEnvironmentVariable("QUORVEL_SANDBOX_PAY_PASSWORD")
        : demoPassword();
    accounts[demoUserId].payPassword = payPassword;
    accounts[newcomerUserId].payPassword = payPassword;
    // Offer ids run on from the seed's.
    for (const SandboxAccount &a : std::as_const(accounts)) {
        // For example, listings with ids "5" and "12" raise nextOfferId to at least 13; an id that
        // is not a number counts as 0, so it only asks for 1.
        for (const SandboxListing &l : a.listings)
            market.nextOfferId = qMax(market.nextOfferId, l.id.toLongLong() + 1);
    }
}

SandboxAccount &SandboxState::account(const QString &userId)
{
    auto guard = lock();
    // An unknown id inserts and returns a default-built account rather than failing.
    return accounts[userId];
}

qint64 SandboxState::now() const
{
    auto guard = lock();
    // With no clock set, or an empty one, the wall clock answers; a test clock lets expiry checks
    // run on chosen times.
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

void SandboxState::setClock(std::function<qint64()> clock)
{
    auto guard = lock();
    m_clock = std::move(clock);
}

std::optional<SandboxUser> SandboxState::findUser(const QString &login) const
{
    auto guard = lock();
    if (login.isEmpty())
        return std::nullopt;
    // A login may be the user id, the username or the phone number; the first user matching any of
    // the three is returned.
    for (const SandboxUser &user : users) {
        if (user.userId == login || user.username == login || user.phone == login)
            return user;
    }
    return std::nullopt;
}

SandboxTokens SandboxState::issueTokens(const QString &userId)
{
    auto guard = lock();
    SandboxTokens tokens;
    tokens.userId = userId;
    tokens.oauthToken = randomHex(16);
    tokens.refreshToken = randomHex(16);
    // issuedAt comes from now(), so a test clock also moves issue times. Only the access token
    // keys the map, so refreshTokens has to search every entry for the refresh token.
    tokens.issuedAt = now();
    m_tokensByOauth.insert(tokens.oauthToken, tokens);
    return tokens;
}

QString SandboxState::userForToken(const QString &oauthToken) const
{
    auto guard = lock();
    const auto it = m_tokensByOauth.constFind(oauthToken);
    return it == m_tokensByOauth.cend() ? QString() : it->userId;
}

std::optional<SandboxTokens> SandboxState::refreshTokens(const QString &refreshToken)
{
    auto guard = lock();
    if (refreshToken.isEmpty())
        return std::nullopt;
    for (auto it = m_tokensByOauth.begin(); it != m_tokensByOauth.end(); ++it) {
        if (it->refreshToken == refreshToken) {
            const QString userId = it->userId;
            // The replaced token keeps the moment it would have expired, issuedAt plus expiresIn
            // seconds: issued at 1,000,000 ms with expiresIn 7200 gives 8,200,000. Only the newest
            // kRememberedReplacedTokens are kept.
            m_replacedTokens.insert(it->oauthToken, ReplacedToken{userId, it->issuedAt + it->expiresIn * 1000});
            m_replacedOldestFirst.enqueue(it->oauthToken);
            while (m_replacedOldestFirst.size() > kRememberedReplacedTokens)
                m_replacedTokens.remove(m_replacedOldestFirst.dequeue());
            // Once erased, the old token no longer answers userForToken; pageOwner is the only
            // place it still counts.
            m_tokensByOauth.erase(it);
            return issueTokens(userId);
        }
    }
    return std::nullopt;
}

void SandboxState::revokeTokens(const QString &userId)
{
    auto guard = lock();
    for (auto it = m_tokensByOauth.begin(); it != m_tokensByOauth.end();) {
        // An empty userId revokes every user's tokens, both live and replaced.
        if (userId.isEmpty() || it->userId == userId)
            it = m_tokensByOauth.erase(it);
        else
            ++it;
    }
    for (auto it = m_replacedTokens.begin(); it != m_replacedTokens.end();) {
        if (userId.isEmpty() || it->userId == userId)
            it = m_replacedTokens.erase(it);
        else
            ++it;
    }
}

QString SandboxState::pageOwner(const QString &oauthToken, const QString &sessionId, const QString &flow) const
{
    auto guard = lock();
    const auto token = m_replacedTokens.constFind(oauthToken);
    // Only a replaced token that is still before its old expiry qualifies; a live token gets an
    // empty answer here.
    if (oauthToken.isEmpty() || sessionId.isEmpty() || flow.isEmpty() || token == m_replacedTokens.cend()
        || now() >= token->expiresAt)
        return {};
    QString purpose, openedWith;
    // The session may still be open or already used; an unknown id leaves purpose empty, which
    // matches no flow.
    if (const auto open = m_sessionIds.constFind(sessionId); open != m_sessionIds.cend()) {
        purpose = open->purpose;
        openedWith = open->openedWith;
    } else if (const auto used = m_sessionOutcomes.constFind(sessionId); used != m_sessionOutcomes.cend()) {
        purpose = used->purpose;
        openedWith = used->openedWith;
    }
    // The purpose must be the flow, "/" and the user: flow "invest" for user "10086" needs purpose
    // "invest/10086". The session must also have been opened with this very token.
    const bool ownPage = purpose == flow + QLatin1Char('/') + token->userId;
    return ownPage && openedWith == oauthToken ? token->userId : QString();
}

QString SandboxState::issueSessionId(const QString &purpose, const QString &openedWith, const QString &subject)
{
    auto guard = lock();
    const QString id = randomHex(16);
    m_sessionIds.insert(id, OpenSession{purpose, openedWith, subject});
    // Every open id is in the queue, so both stay within the bound however
    // many sessions are asked for and left.
    m_issuedOldestFirst.enqueue(id);
    while (m_issuedOldestFirst.size() > kRememberedSessions)
        m_sessionIds.remove(m_issuedOldestFirst.dequeue());
    return id;
}

bool SandboxState::consumeSessionId(const QString &sessionId, const QString &purpose)
{
    auto guard = lock();
    const auto it = m_sessionIds.find(sessionId);
    if (sessionId.isEmpty() || it == m_sessionIds.end() || it->purpose != purpose)
        return false;
    // Consumed ids wait here, unsettled, until settleSessionOutcomes ties them to the reply their
    // submission got.
    m_consumedUnsettled.append(Consumed{sessionId, it->purpose, it->openedWith});
    m_sessionIds.erase(it);
    return true;
}

QString SandboxState::sessionSubject(const QString &sessionId) const
{
    auto guard = lock();
    // An unknown or consumed id yields the subject of a default OpenSession.
    return m_sessionIds.value(sessionId).subject;
}

bool SandboxState::sessionIdUsable(const QString &sessionId, const QString &purpose) const
{
    auto guard = lock();
    const auto it = m_sessionIds.constFind(sessionId);
    return !sessionId.isEmpty() && it != m_sessionIds.cend() && it->purpose == purpose;
}

QMap<QString, QString> SandboxState::fixPageTerms(const QString &sessionId, const QString &purpose, const QStringList &keys,
                                                 const QMap<QString, QString> &requested)
{
    auto guard = lock();
    // Keyed by purpose too: an id of one flow fixes nothing of another's page.
    const QString key = purpose + QLatin1Char(' ') + sessionId;
    // The first request on a usable session fixes its terms. Later requests find the stored terms
    // and skip the usable check, even after the session has been consumed.
    auto it = m_pageTerms.find(key);
    if (it == m_pageTerms.end()) {
        // A session that is unknown or belongs to another purpose, and has no stored terms, lets
        // the request through unchanged.
        if (!sessionIdUsable(sessionId, purpose))
            return requested;
        QMap<QString, QString> fixed;
        for (const QString &k : keys) {
            if (requested.contains(k))
                fixed.insert(k, requested.value(k));
        }
        // A page left open while many others were opened has expired: its
        // session goes with its terms, so no later request can fix others.
        while (m_pagesOldestFirst.size() >= kRememberedPages) {
            const auto [oldKey, oldId] = m_pagesOldestFirst.dequeue();
            m_pageTerms.remove(oldKey);
            m_sessionIds.remove(oldId);
        }
        it = m_pageTerms.insert(key, fixed);
        m_pagesOldestFirst.enqueue({key, sessionId});
    }
    // Fixed keys override what the request sends, and a key the first request lacked is removed.
    // With keys {amount, term} first sent as amount=100 only, a later amount=500&term=3 becomes
    // amount=100 with no term.
    QMap<QString, QString> params = requested;
    for (const QString &k : keys) {
        if (it->contains(k))
            params.insert(k, it->value(k));
        else
            params.remove(k);
    }
    return params;
}

std::optional<SandboxReply> SandboxState::sessionOutcome(const QString &sessionId, const QByteArray &submission,
                                                         const QString &userId) const
{
    auto guard = lock();
    const auto it = m_sessionOutcomes.constFind(sessionId);
    // The stored reply is returned only for the same session, the same raw submission bytes and
    // the same user; anything else gets nothing and is handled afresh.
    if (sessionId.isEmpty() || it == m_sessionOutcomes.cend() || it->submission != submission || it->userId != userId)
        return std::nullopt;
    return it->reply;
}

void SandboxState::settleSessionOutcomes(const QByteArray &submission, const QString &userId, const SandboxReply &reply)
{
    auto guard = lock();
    for (const Consumed &used : std::as_const(m_consumedUnsettled)) {
        // Every session consumed since the last settle gets this same reply.
        m_sessionOutcomes.insert(used.id, SessionOutcome{submission, userId, reply, used.purpose, used.openedWith});
        m_usedOrder.enqueue(used.id);
    }
    m_consumedUnsettled.clear();
    // A repeat comes within moments of its first: the oldest outcomes can go.
    while (m_usedOrder.size() > kRememberedOutcomes)
        m_sessionOutcomes.remove(m_usedOrder.dequeue());
}

qsizetype SandboxState::openSessions() const
{
    auto guard = lock();
    return m_sessionIds.size();
}

qsizetype SandboxState::pagesWithTerms() const
{
    auto guard = lock();
    return m_pageTerms.size();
}

QJsonObject SandboxState::page(const QJsonArray &items, int pageNumber, int pageSize)
{
    // Page size and page number below 1 are raised to 1. With 25 items and pageSize 10, pageNumber
    // 3 gives pageCount 3 and items 20 to 24; pageNumber 4 gives an empty list with pageCount
    // still 3.
    pageSize = qMax(1, pageSize);
    pageNumber = qMax(1, pageNumber);
    const qsizetype count = items.size();
    const qint64 pageCount = (count + pageSize - 1) / pageSize;
    QJsonArray list;
    const qint64 first = qint64(pageNumber - 1) * pageSize;
    for (qint64 i = first; i < count && i < first + pageSize; ++i)
        list.append(items.at(i));
    return QJsonObject{
        {QStringLiteral("pageNumber"), pageNumber},
        {QStringLiteral("pageCount"), pageCount},
        {QStringLiteral("list"), list},
    };
}

QString SandboxState::randomHex(int bytes)
{
    // Bytes from the system generator are hex-encoded, so 16 bytes give 32 lower-case hex
    // characters.
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    return QString::fromLatin1(raw.toHex());
}
