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

// An id as requests carry it, whether the answer holds it as text or as a number.
inline QString idText(const QJsonValue &v) { return v.isDouble() ? QString::number(v.toInteger()) : v.toString(); }

// The item whose `key` equals `value`, with its index.
inline std::optional<QJsonObject> findIn(const QJsonArray &items, const QString &key, const QString &value,
                                         int *index = nullptr)
{
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject item = items.at(i).toObject();
        if (!value.isEmpty() && idText(item.value(key)) == value) {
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
// The "resCode" of a JSON answer's envelope (0 when it has none).
qint64 resCodeOf(const SandboxReply &envelope);

// --- Pages that end a flow ---------------------------------------------------

// The outcome of a flow (code 1: done), and below it the "返回" link back to the
// app: every flow ends on such a page and stays there until the user taps.
SandboxReply outcomePage(const QString &title, qint64 code, const QString &message);
// The same for the outcome a JSON handler answered.
SandboxReply outcomePage(const QString &title, const SandboxReply &envelope);

// --- Forms on pages ------------------------------------------------------------------
// A form that submits back to its page carries the page's signed query along
// as hidden fields. A refused submission comes back as the same form with
// what was typed in it (HTML-escaped: it is the user's input) and the field
// that was refused marked (class "refused", aria-invalid) under the reason;
// a secret (a password, an SMS code) is never written back into a page.

struct FormField {
    QString name;
    QString label;
    QString value;                          // what was typed; never written for a secret
    bool secret = false;                    // a password or a code: always empty
    QString type = QStringLiteral("text");  // the input's type
    QString attributes;                     // more of the input's attributes, as HTML
    QString optionsHtml;                    // a <select>'s options instead of an input (the typed value selected)
};
// What was typed, written back when refused.
inline FormField typedField(const QString &name, const QString &label, const QString &value, const QString &attributes = {})
{
    FormField f;
    f.name = name;
    f.label = label;
    f.value = value;
    f.attributes = attributes;
    return f;
}
// A password or a code: never written back.
inline FormField secretField(const QString &name, const QString &label, const QString &type, const QString &attributes = {})
{
    FormField f;
    f.name = name;
    f.label = label;
    f.secret = true;
    f.type = type;
    f.attributes = attributes;
    return f;
}
// A choice from a list, the options given with the typed one selected.
inline FormField choiceField(const QString &name, const QString &label, const QString &optionsHtml)
{
    FormField f;
    f.name = name;
    f.label = label;
    f.optionsHtml = optionsHtml;
    return f;
}

// The attributes that mark the field a form was refused on.
QString refusedFieldAttributes();
// The request's fields as hidden inputs, all but `skip` and the secrets.
QString hiddenInputs(const SandboxRequest &request, const QStringList &skip = {});
// The form: the reason it was refused (when it was), the fields (`refused`
// marked), the hidden fields of the request, and the button.
QString pageForm(const SandboxRequest &request, const QString &path, const QList<FormField> &fields,
                 const QString &problem, const QString &refused, const QString &button,
                 const QString &method = QStringLiteral("get"));
// A page's option list with the typed value selected.
QString selectOptions(const QList<QPair<QString, QString>> &valuesAndNames, const QString &selected);

// --- Money pages -----------------------------------------------------------------
// A money page moves on the terms the app's request fixed (amount, card,
// product, claim) and shows them as text: its form carries none of them,
// and what a request on the page's session carries of them is replaced by
// what the first one fixed (SandboxState::fixPageTerms).

// The request with the terms `keys` as the first request on its one-time
// session (`session_id`, of `purpose`) carried them.
SandboxRequest withFixedTerms(const SandboxRequest &request, SandboxState &state, const QString &purpose,
                              const QStringList &keys);
// The request without `keys`: what a page's form writes back as hidden fields.
SandboxRequest withoutKeys(SandboxRequest request, const QStringList &keys);

// --- Money ---------------------------------------------------------------------

// Every road that moves or prices money (top-up and withdrawal, page and
// JSON form; investing; buying and listing a claim; a claim's quote; the
// automatic investing amounts) reads its amount here and nowhere else, so
// that one text means one sum of cents everywhere.

// The largest amount the pages take: 11 digits of whole yuan.
inline constexpr qint64 kMaxAmountCents = 9999999999999;

// An amount as the app sends it, in cents: digits, at most 11 of them, then
// optionally a point and one or two decimals; above 0. No sign, blank,
// grouping, exponent, or point without decimals; nothing below a cent is
// rounded away.
std::optional<qint64> amountCents(const QString &text);

// The request's amount field `key` read by amountCents: its cents, or the
// refusal, which names the amount (`what`, "充值金额"). A field the request
// names more than once is refused, whatever its values.
struct AmountField {
    qint64 cents = 0;
    QString refusal; // empty: read
    explicit operator bool() const { return refusal.isEmpty(); }
};
AmountField readAmount(const SandboxRequest &request, const char *key, const QString &what);

// --- Numbers that are not money ---------------------------------------------------

// Every other number a request carries (a rate, a term, a count, a page, a
// code, a switch) is read here and nowhere else: a field that is not a plain
// number of its kind within its bounds is refused with a message before
// anything is saved, so that no "nan", "inf", "1e3", "-0", " 8" or a value
// past its bounds or past a machine integer is ever kept or computed with.

// Plain decimal text in units of its last allowed decimal ("8.5" with two
// decimals: 850): ASCII digits, 1 to `wholeDigits` of them, then optionally
// a point and 1 to `decimals` decimals. No sign, blank, grouping or exponent.
// The amount reader and the number reader both read their text here.
std::optional<qint64> decimalUnits(const QString &text, int decimals, int wholeDigits);

// The kind of a number field: what a refusal calls it, how many decimals it
// may carry, and its bounds in units of its last decimal (a rate below
// 100 % with two decimals: 0 to 9999).
struct NumberKind {
    QString what;
    int decimals = 0;
    qint64 least = 0;
    qint64 most = 0;
};
// The field read, in units of its last decimal, or the refusal.
struct NumberField {
    qint64 value = 0;
    QString refusal; // empty: read
    explicit operator bool() const { return refusal.isEmpty(); }
};
// The request's field `key` read as a number of `kind`. Absent, empty,
// named more than once, not plain, or out of bounds: refused.
NumberField readNumber(const SandboxRequest &request, const char *key, const NumberKind &kind);
// A switch ("true" or "false", nothing else, named once): 1 or 0.
NumberField readSwitch(const SandboxRequest &request, const char *key, const QString &what);

// The page of a paged list ("page", from 1).
inline const NumberKind kPageNumber{QStringLiteral("页码"), 0, 1, 1000000};
// A rate in percent, below 100, with at most two decimals ("8.50"; "0" none).
inline NumberKind ratePercent(const QString &what) { return NumberKind{what, 2, 0, 9999}; }
// The items a page holds ("page_size").
inline const NumberKind kPageSize{QStringLiteral("每页条数"), 0, 1, 100};
NumberField readPage(const SandboxRequest &request);
// The failure that answers a refused field (kBadParameter, its message); nothing when it was read.
inline std::optional<SandboxReply> refusalOf(const NumberField &field)
{
    if (field)
        return std::nullopt;
    return SandboxServer::fail(kBadParameter, field.refusal);
}

// Whether a new login password is acceptable: 8 to 16 characters, digits and
// letters both. Every route that sets a login password asks this.
bool acceptableLoginPassword(const QString &password);

// Whether a pay password is acceptable: the app holds it to the login
// password's rule, and so does every page that sets one.
inline bool acceptablePayPassword(const QString &password) { return acceptableLoginPassword(password); }
inline const QString kPayPasswordRule = QStringLiteral("8-16位，须含字母和数字");

// --- Identity ---------------------------------------------------------------------

// Whether an 18-character resident ID number passes the depository's check:
// 17 digits and the check character they give (weights 7 9 10 5 8 4 2 1 6 3 7
// 9 10 5 8 4 2, the sum modulo 11 read through "10X98765432"; "x" counts as
// "X"), and a date of birth (characters 7 to 14, yyyyMMdd) that exists and is
// not after the day of `now` (ms since 1970, the server's time).
bool validIdNumber(const QString &number, qint64 now);
inline const QString kBadIdNumber = QStringLiteral("身份证号码有误");

// --- The sandbox's own addresses ------------------------------------------------------

// Pictures and pages the sandbox serves itself are kept as paths
// ("/images/bank/icbc.png"): its address is known only once it listens. The
// answer with the server's own address (`baseUrl`, ending in "/") in front of
// every such path, at any depth.
QJsonValue withOwnAddresses(const QJsonValue &answer, const QString &baseUrl);
QJsonObject withOwnAddresses(const QJsonObject &answer, const QString &baseUrl);
// The bank's logo, served by the sandbox: "/images/bank/<nid in lower case>.png".
QString bankLogoPath(const QJsonObject &bank);

// --- The transfer market -----------------------------------------------------------

// A claim on the market: a seeded one (its index in the market's claims) or
// an investor's own offer (the seller's user id).
struct MarketClaim {
    QJsonObject claim;
    QString sellerId;
    int index = -1;
};
// Every claim on the market: the seeded ones and every investor's offers,
// sold-out ones included, newest first by the time they were put up.
QList<MarketClaim> marketClaims(const SandboxState &state);
std::optional<MarketClaim> findMarketClaim(const SandboxState &state, const QString &id);
// An investor may not buy his own offer.
inline SandboxReply ownOfferRefusal() { return SandboxServer::fail(kRefused, QStringLiteral("不能购买自己转让的债权")); }

// --- Products that open later ------------------------------------------------------

// Whole seconds until the product's sales open at the server's time `now`; 0 once open.
qint64 secondsToStart(const QJsonObject &product, qint64 now);
// A product's fields as answers carry them: the count-down to the opening
// instead of its moment, and its whole interest worked out from its terms.
QJsonObject productAnswer(QJsonObject product, qint64 now);

// --- Who may invest, and how much ------------------------------------------------
// What a product's answers announce of these is what its purchase keeps.

// Whether the investor has lent before: bid in a product or bought a claim.
bool hasInvested(const SandboxAccount &a);
// Whether the investor may invest in the product ("canTender"): it is on
// sale, and a newcomers' product ("newbieOnly" 1) only to an investor who
// has never lent (the newcomer banner's page: the first lending after
// registering, once for each investor). Nobody logged on: as on sale.
bool canTender(const QJsonObject &product, const SandboxAccount *a);
inline bool canTender(const QJsonObject &product, const SandboxAccount &a) { return canTender(product, &a); }
// The step, in whole yuan, that an amount invested in the product is a whole
// multiple of ("tenderMultiple"; 1 unless the product sets another).
qint64 tenderMultipleOf(const QJsonObject &product);
// Why `cents` breaks the product's step, as the tender form says it; nothing
// when it keeps it. The step holds while more is left than the least
// amount: with no more left than that, the rest is bought whole, whatever
// the step (a step of 0 has no multiples: every amount breaks it).
std::optional<QString> tenderMultipleRefusal(const QJsonObject &product, qint64 cents);

} // namespace SandboxRoutes
