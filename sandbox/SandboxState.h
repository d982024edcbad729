#pragma once

#include "SandboxInvestor.h"
#include "SandboxServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QHash>
#include <QMap>
#include <QQueue>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

// One investor known to the sandbox.
struct SandboxUser {
    QString userId;
    QString username;
    QString phone;
    QString password; // login password as the user types it (the client sends it Base64-encoded)
};

// A login's token pair, as the login and token-refresh answers carry it.
struct SandboxTokens {
    QString userId;
    QString oauthToken;
    QString refreshToken;
    qint64 expiresIn = 7200; // seconds
    qint64 issuedAt = 0;     // the server's time, ms since 1970
};

// The sandbox's in-memory data: seeded once at construction, changed by the
// route handlers. Handlers run with the lock held (the server takes it around
// every handler), so they may use the members directly; any other thread (a
// test) takes lock() first or uses the helper functions, which lock themselves.
// Never hold the lock while waiting for an answer from the server.
class SandboxState
{
public:
    // The seed's history is laid out around `seededAt` (milliseconds since
    // 1970; 0: the wall clock now).
    explicit SandboxState(qint64 seededAt = 0);

    std::unique_lock<std::recursive_mutex> lock() const { return std::unique_lock(m_mutex); }

    // --- Seeded data -------------------------------------------------------
    QMap<QString, SandboxUser> users;   // by userId
    QString demoUserId;                 // the seeded investor ("10086")
    QString newcomerUserId;             // the seeded newcomer, who has never lent ("10087")
    QJsonObject repayTypes;             // repayment type number (text) -> display text
    SandboxMarket market;               // products, transfer market, banks, areas, notices
    QMap<QString, SandboxAccount> accounts; // by userId: holdings, coupons, records, cards...
    QMap<QString, QString> smsCodes;    // phone (or "<userId>/<purpose>") -> the last code "sent"
    QMap<QString, int> wrongCodeTries;  // the same key -> wrong codes typed on a page for that code

    // The user's account data (created empty for a user without any).
    SandboxAccount &account(const QString &userId);

    // --- Time --------------------------------------------------------------
    // The server's time, milliseconds since 1970: the wall clock unless a test
    // gives its own (time then moves only when the test moves it). The seed is
    // laid out around the wall clock of its construction.
    qint64 now() const;
    void setClock(std::function<qint64()> clock);

    // --- Users and tokens --------------------------------------------------
    // The user whose user name, phone or user id is `login`.
    std::optional<SandboxUser> findUser(const QString &login) const;
    // A fresh token pair for the user; earlier pairs of the user stay valid.
    SandboxTokens issueTokens(const QString &userId);
    // The user id the OAuth token belongs to, or empty when unknown.
    QString userForToken(const QString &oauthToken) const;
    // Exchanges a refresh token for a new pair; the old pair stops working,
    // but for the money pages opened with its OAuth token (pageOwner).
    std::optional<SandboxTokens> refreshTokens(const QString &refreshToken);
    // Makes every token of the user (or of everyone, with an empty id)
    // unknown, replaced ones too.
    void revokeTokens(const QString &userId = {});
    // The investor a money page's request belongs to when it carries an
    // OAuth token that a refresh has replaced: the token's user, when the
    // page's one-time session (`sessionId`, still open or just used) was
    // issued for the page's own flow (`flow`, "bond": the purpose
    // "bond/<user>") to a request carrying that very token, and the token
    // has not reached its own expiry; else empty. A page opened before the
    // app renews its tokens (as unlocking does) is finished by its investor;
    // the replaced token answers nothing else. The latest
    // kRememberedReplacedTokens replaced tokens are kept.
    QString pageOwner(const QString &oauthToken, const QString &sessionId, const QString &flow) const;

    // --- One-time session ids ----------------------------------------------
    // A preparing call answers a fresh "sessionId"; the following action sends
    // it back as "session_id" and it is good for that one use only. `purpose`
    // (say "invest") keeps an id from one flow out of another.
    // `openedWith`: the OAuth token of the request it is issued to, for a
    // money page's session (see pageOwner); empty for any other.
    // The latest kRememberedSessions ids issued stay open until used: an
    // older one nobody used has expired.
    // `subject`: what the preparing answer was about (the offer a purchase
    // form shows), for the action to hold the session to it.
    QString issueSessionId(const QString &purpose = {}, const QString &openedWith = {}, const QString &subject = {});
    // The subject an open session was issued with; empty for none, or for an
    // id not open.
    QString sessionSubject(const QString &sessionId) const;
    // True once for an id issued with the same purpose; false ever after.
    bool consumeSessionId(const QString &sessionId, const QString &purpose = {});
    // Whether consumeSessionId would take the id now, without taking it: a
    // form refused for what was typed leaves its session for the next try.
    bool sessionIdUsable(const QString &sessionId, const QString &purpose = {}) const;

    // A used id keeps the answer of the submission that used it: the same
    // submission sent again (a double click, a browser repeating a form)
    // gets that answer again, success or refusal, and moves no money; never
    // "expired" after the money moved. Another submission on the used id is
    // refused, as on any used id. The server asks before it runs a handler and
    // settles after it, for every route alike; a handler only consumes.
    // `submission` stands for the request's fields (the server's digest of
    // them), `userId` for who sent it (empty: nobody logged on): the answer
    // goes back to the same investor only.
    std::optional<SandboxReply> sessionOutcome(const QString &sessionId, const QByteArray &submission,
                                               const QString &userId) const;
    // The ids consumed since the last settling keep `reply` as their outcome.
    void settleSessionOutcomes(const QByteArray &submission, const QString &userId, const SandboxReply &reply);

    // The terms the app's request fixed for a money page run on a one-time
    // session (its amount, card, product or claim): the values of `keys`
    // that the first request on the session carried, an absent key kept as
    // absent. Later requests on the session, the page's own forms included,
    // get these back in place of whatever they carry: a page moves what the
    // app asked for, never what a field of its form was changed to. Nothing
    // is fixed for an id that was never issued for `purpose` (such a page
    // is refused anyway). The terms of the latest kRememberedPages pages are
    // kept: an older page, left open meanwhile, has expired.
    QMap<QString, QString> fixPageTerms(const QString &sessionId, const QString &purpose, const QStringList &keys,
                                        const QMap<QString, QString> &requested);

    // --- Paging ------------------------------------------------------------
    // One page of a list as list answers carry it: {"pageNumber", "pageCount",
    // "list"}. Pages count from 1; a page past the end has an empty list (the
    // client has no stop at the last page), page numbers below 1 count as 1.
    static QJsonObject page(const QJsonArray &items, int pageNumber, int pageSize = 10);

    static QString randomHex(int bytes = 16);

    // How many used sessions keep their outcome, money pages their terms,
    // and replaced tokens their pages.
    static constexpr qsizetype kRememberedOutcomes = 1000;
    static constexpr qsizetype kRememberedPages = 1000;
    static constexpr qsizetype kRememberedReplacedTokens = 1000;
    static constexpr qsizetype kRememberedSessions = 10000;
    // How many money pages have their terms kept now.
    qsizetype pagesWithTerms() const;
    // How many issued ids are open now.
    qsizetype openSessions() const;

private:
    mutable std::recursive_mutex m_mutex;
    QMap<QString, SandboxTokens> m_tokensByOauth;
    struct ReplacedToken {
        QString userId;
        qint64 expiresAt = 0; // its own expiry, ms
    };
    QHash<QString, ReplacedToken> m_replacedTokens; // OAuth token a refresh replaced -> whose, until when
    QQueue<QString> m_replacedOldestFirst;           // to bound the above
    struct OpenSession {
        QString purpose;
        QString openedWith; // the OAuth token it was issued to, for a money page
        QString subject;    // what it was issued about
    };
    QMap<QString, OpenSession> m_sessionIds; // id -> what it is for
    QQueue<QString> m_issuedOldestFirst;     // ids as issued, to bound the above
    struct SessionOutcome {
        QByteArray submission;
        QString userId;
        SandboxReply reply;
        QString purpose;
        QString openedWith;
    };
    QHash<QString, SessionOutcome> m_sessionOutcomes; // used id -> what its submission answered
    QQueue<QString> m_usedOrder;                       // used ids, oldest first, to bound the above
    struct Consumed {
        QString id;
        QString purpose;
        QString openedWith;
    };
    QList<Consumed> m_consumedUnsettled; // used by the handler running now
    QHash<QString, QMap<QString, QString>> m_pageTerms; // "<purpose> <id>" -> the terms its first request fixed
    QQueue<QPair<QString, QString>> m_pagesOldestFirst; // {"<purpose> <id>", id} of the above, to bound it
    std::function<qint64()> m_clock;
};
