#pragma once

// Small helpers shared by the facade-area routes: parameter checks, Base64
// passwords, paging and lookups in the seeded lists.

#include "SandboxServer.h"
#include "SandboxState.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <initializer_list>
#include <optional>

namespace SandboxRoutes {

inline constexpr qint64 kBadParameter = 1001;   // a required parameter missing or malformed
inline constexpr qint64 kWrongPassword = 1002;   // password or pay password does not match
inline constexpr qint64 kBadSession = 1003;      // "session_id" unknown, used or of another flow
inline constexpr qint64 kNotFound = 1004;        // no such product, claim, record...
inline constexpr qint64 kRefused = 1005;         // the operation is not possible in this state
inline constexpr qint64 kBadCode = 1006;         // SMS or e-mail code does not match

inline QString param(const SandboxRequest &request, const char *key)
{
    return request.params.value(QString::fromLatin1(key));
}

// The failure for the first of the keys that is missing (an empty value counts as given).
inline std::optional<SandboxReply> require(const SandboxRequest &request, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (!request.params.contains(QString::fromLatin1(key)))
            return SandboxServer::fail(kBadParameter, QStringLiteral("缺少参数：%1").arg(QString::fromLatin1(key)));
    }
    return std::nullopt;
}

// A required key whose value must also be non-empty.
inline std::optional<SandboxReply> requireFilled(const SandboxRequest &request, std::initializer_list<const char *> keys)
{
    if (auto missing = require(request, keys))
        return missing;
    for (const char *key : keys) {
        if (param(request, key).isEmpty())
            return SandboxServer::fail(kBadParameter, QStringLiteral("参数不能为空：%1").arg(QString::fromLatin1(key)));
    }
    return std::nullopt;
}

// The UTF-8 text of a strict Base64 value; nothing when it is not Base64.
inline std::optional<QString> fromBase64(const QString &value)
{
    const auto decoded = QByteArray::fromBase64Encoding(value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return QString::fromUtf8(*decoded);
}

inline int pageOf(const SandboxRequest &request)
{
    bool ok = false;
    const int page = param(request, "page").toInt(&ok);
    return ok ? page : 1;
}

// The item whose `key` equals `value`, with its index.
inline std::optional<QJsonObject> findIn(const QJsonArray &items, const QString &key, const QString &value,
                                         int *index = nullptr)
{
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject item = items.at(i).toObject();
        const QJsonValue v = item.value(key);
        const QString text = v.isDouble() ? QString::number(v.toInteger()) : v.toString();
        if (!value.isEmpty() && text == value) {
            if (index)
                *index = i;
            return item;
        }
    }
    return std::nullopt;
}

inline SandboxReply notFound(const QString &what) { return SandboxServer::fail(kNotFound, QStringLiteral("%1不存在").arg(what)); }

} // namespace SandboxRoutes

namespace SandboxRoutes {

// A handler for a logged-in investor: answers "登录已失效" (259) without a
// valid token, else runs with the user's account.
template <class F>
SandboxServer::Handler loggedIn(F f)
{
    return [f](const SandboxRequest &request, SandboxState &state) -> SandboxReply {
        if (auto denied = SandboxServer::requireLogin(request))
            return *denied;
        return f(request, state, state.account(request.userId));
    };
}

// The same for a page of the logged-in investor: the "登录已失效" page
// titled `title` without a valid token.
template <class F>
SandboxServer::Handler loggedInPage(const QString &title, F f)
{
    return [title, f](const SandboxRequest &request, SandboxState &state) -> SandboxReply {
        if (auto denied = SandboxServer::requirePageLogin(request, title))
            return *denied;
        return f(request, state, state.account(request.userId));
    };
}

// The page's requests on a path that also serves a JSON form: the web page
// opens it by GET, or sends "ifweb" = "1".
inline bool isWebPageRequest(const SandboxRequest &request)
{
    return request.method == QLatin1String("GET") || param(request, "ifweb") == QLatin1String("1");
}

// "138****8000"
inline QString hidePhone(const QString &phone)
{
    return phone.size() < 7 ? phone : phone.left(3) + QStringLiteral("****") + phone.right(4);
}

// A fresh six-digit code, as an SMS would carry it.
QString newSmsCode();

// Why a payment is refused on the trading password (none set, locked, or not
// the one given; an absent one is a wrong one); nothing when it may go on.
std::optional<SandboxReply> payPasswordRefusal(const SandboxAccount &a, const std::optional<QString> &given);

// --- Pages that end a flow ---------------------------------------------------

// The outcome of a flow (code 1: done), and below it the "返回" link back to the
// app: every flow ends on such a page and stays there until the user taps.
SandboxReply outcomePage(const QString &title, qint64 code, const QString &message);
// The same for the outcome a JSON handler answered.
SandboxReply outcomePage(const QString &title, const SandboxReply &envelope);

// --- Money ---------------------------------------------------------------------

// An amount as the app sends it: digits, optionally two decimals, above 0;
// never grouped or signed.
std::optional<double> canonicalAmount(const QString &text);

// Moves a balance (yuan) by a signed number of cents.
inline void addCents(double &balance, qint64 cents) { balance = yuanOf(centsOf(balance) + cents); }
// One movement of the investor's available balance in the fund flows (newest
// first): `cents` signed, an outflow below 0.
void addMoneyFlow(SandboxAccount &a, const QString &name, qint64 cents, const QString &remark, qint64 at);
// The fee of a withdrawal of `cents`, in cents, charged on top of the amount:
// 1 yuan up to 50,000, 3 up to 200,000, 5 above.
qint64 cashFeeCents(qint64 cents);

// --- Products that open later ------------------------------------------------------

// Whole seconds until the product's sales open at the server's time `now`; 0 once open.
qint64 secondsToStart(const QJsonObject &product, qint64 now);
// A product's fields as answers carry them: the count-down to the opening instead of its moment.
QJsonObject productAnswer(QJsonObject product, qint64 now);

} // namespace SandboxRoutes
