/*
 * Reads request text into integer units, builds the HTML of page forms and outcome pages, checks
 * pay passwords and ID numbers, and shapes market and product answers. decimalUnits is the single
 * hand-written parser under amountCents, readAmount and readNumber, and every reader refuses a
 * repeated field before it parses anything. pageForm writes the typed fields itself and relies on
 * hiddenInputs to carry the rest of the request, so those names are skipped there to avoid
 * duplicates. withFixedTerms passes repeat flags through SandboxState::fixPageTerms alongside the
 * terms, so both are fixed by the first request on a session.
 */
#include "RouteSupport.h"

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace SandboxRoutes {

namespace {

// The "mobile:" link back to the app, with the outcome in its query.
QString returnLink(qint64 code, const QString &message)
{
    // The message is percent-encoded so that an "&" or "=" in it cannot split the query. For
    // example, code 1 and "ok" give "mobile:finish?resCode=1&resMsg=ok".
    return QStringLiteral("mobile:finish?resCode=%1&resMsg=%2")
        .arg(code)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(message)));
}

} // namespace

// The checks run in this order: no password set, then locked, then mismatch. A locked account is
// therefore refused as locked even when the right password is given, and an absent password counts
// as a mismatch.
std::optional<SandboxReply> payPasswordRefusal(const SandboxAccount &a, const std::optional<QString> &given)
{
    if (a.payPassword.isEmpty())
        return SandboxServer::fail(kRefused, QStringLiteral("请先设置交易密码"));
    if (a.payPasswordLocked)
        return SandboxServer::fail(kRefused, QStringLiteral("交易密码已锁定，请找回交易密码"));
    if (!given || *given != a.payPassword)
        return SandboxServer::fail(kWrongPassword, QStringLiteral("交易密码错误"));
    return std::nullopt;
}

qint64 resCodeOf(const SandboxReply &envelope)
{
    // A body that is not a JSON object, or one without "resCode", reads as 0.
    return QJsonDocument::fromJson(envelope.body).object().value("resCode").toInteger();
}

QString hiddenInputs(const SandboxRequest &request, const QStringList &skip)
{
    // What a page never writes back, whoever asks: passwords and codes.
    static const QStringList secrets{QStringLiteral("password"), QStringLiteral("paypwd"), QStringLiteral("tradepwd"),
                                     QStringLiteral("payPwd"), QStringLiteral("confirmPwd"), QStringLiteral("SmsCode")};
    QString html;
    // The params are a QMap, so the hidden inputs come out in key order, with both the name and
    // the value HTML-escaped.
    for (auto it = request.params.cbegin(); it != request.params.cend(); ++it) {
        // Secret names match exactly and case-sensitively, so "PayPwd" would not be held back.
        if (skip.contains(it.key()) || secrets.contains(it.key()))
            continue;
        html += QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">\n")
                    .arg(it.key().toHtmlEscaped(), it.value().toHtmlEscaped());
    }
    return html;
}

QString selectOptions(const QList<QPair<QString, QString>> &valuesAndNames, const QString &selected)
{
    QString html;
    // The raw value is compared with `selected` before escaping. For example, ("1","A") with
    // selected "1" gives <option value="1" selected>A</option>.
    for (const auto &[value, name] : valuesAndNames)
        html += QStringLiteral("<option value=\"%1\"%2>%3</option>\n")
                    .arg(value.toHtmlEscaped(), value == selected ? QStringLiteral(" selected") : QString(), name.toHtmlEscaped());
    return html;
}

QString refusedFieldAttributes()
{
    return QStringLiteral(" class=\"refused\" aria-invalid=\"true\" aria-describedby=\"error\" autofocus");
}

QString pageForm(const SandboxRequest &request, const QString &path, const QList<FormField> &fields,
                 const QString &problem, const QString &refused, const QString &button, const QString &method)
{
    QString html;
    if (!problem.isEmpty())
        html += QStringLiteral("<p id=\"error\">%1</p>\n").arg(problem.toHtmlEscaped());
    html += QStringLiteral("<form method=\"%1\" action=\"%2\">\n").arg(method, path.toHtmlEscaped());
    QStringList typed;
    for (const FormField &field : fields) {
        typed << field.name;
        const QString name = field.name.toHtmlEscaped();
        // A field is marked only while a problem is shown, so aria-describedby="error" always
        // points at the error paragraph written above.
        const QString marked = field.name == refused && !problem.isEmpty() ? refusedFieldAttributes() : QString();
        QString control;
        // A non-empty optionsHtml turns the field into a select, and its type, attributes and
        // value are ignored. The options go in unescaped, so they come from selectOptions, which
        // escapes them.
        if (!field.optionsHtml.isEmpty()) {
            control = QStringLiteral("<select name=\"%1\" id=\"%1\"%2>\n%3</select>").arg(name, marked, field.optionsHtml);
        } else {
            QString attributes = field.attributes;
            // A secret never gets a value attribute, even when `value` was set on it.
            if (field.secret)
                attributes += QStringLiteral(" autocomplete=\"off\"");
            else if (!field.value.isEmpty())
                attributes += QStringLiteral(" value=\"%1\"").arg(field.value.toHtmlEscaped());
            // The extra attributes are trimmed and joined by one leading space. For example, "
            // maxlength=\"6\"" on a secret becomes ' maxlength="6" autocomplete="off"'.
            control = QStringLiteral("<input type=\"%1\" name=\"%2\" id=\"%2\"%3%4>")
                          .arg(field.type.toHtmlEscaped(), name,
                               attributes.isEmpty() ? QString() : QLatin1Char(' ') + attributes.trimmed(), marked);
        }
        html += QStringLiteral("<label>%1%2</label>\n").arg(field.label.toHtmlEscaped(), control);
    }
    // The typed names and "submit" are skipped so each appears once. The submit marker is written
    // fresh on the next line, so a resubmission always carries submit=1.
    html += hiddenInputs(request, typed + QStringList{QStringLiteral("submit")});
    html += QStringLiteral("<input type=\"hidden\" name=\"submit\" value=\"1\">\n");
    html += QStringLiteral("<button type=\"submit\" id=\"submit\">%1</button>\n</form>").arg(button.toHtmlEscaped());
    return html;
}

SandboxReply outcomePage(const QString &title, qint64 code, const QString &message)
{
    // Only code 1 is shown under id "message". Every other code, 0 included, is shown as an error.
    const QString id = code == 1 ? QStringLiteral("message") : QStringLiteral("error");
    const QString body = QStringLiteral("<p id=\"%1\">%2</p>\n<p><a id=\"done\" href=\"%3\">返回</a></p>\n")
                             .arg(id, message.toHtmlEscaped(), returnLink(code, message).toHtmlEscaped());
    return SandboxServer::page(200, title, body);
}

SandboxReply outcomePage(const QString &title, const SandboxReply &envelope)
{
    const QJsonObject o = QJsonDocument::fromJson(envelope.body).object();
    // An envelope without "resCode" reads as 0 and so is shown as an error.
    return outcomePage(title, o.value("resCode").toInteger(), o.value("resMsg").toString());
}

SandboxRequest withFixedTerms(const SandboxRequest &request, SandboxState &state, const QString &purpose,
                              const QStringList &keys)
{
    // Whether the first request named a term twice is part of its terms:
    // kept beside them under a mark no field of a form carries.
    const auto repeatedMark = [](const QString &key) { return QStringLiteral("\x01repeated ") + key; };
    QMap<QString, QString> requested = request.params;
    QStringList withMarks = keys;
    // Each key gets a companion mark in the list of fixed keys, so the repeat flag is fixed
    // together with the term; the mark's value is "1" when the key was repeated and absent
    // otherwise.
    for (const QString &key : keys) {
        withMarks << repeatedMark(key);
        if (request.repeated.contains(key))
            requested.insert(repeatedMark(key), QStringLiteral("1"));
    }
    SandboxRequest fixed = request;
    // The params that fixPageTerms returns replace the request's own, marks included.
    fixed.params = state.fixPageTerms(param(request, "session_id"), purpose, withMarks, requested);
    for (const QString &key : keys) {
        // A key's repeat flag is rebuilt from the fixed params, so a later request's own repeat is
        // dropped in favour of the first's. take() also strips the marks, so none reaches a
        // handler or the hidden inputs.
        fixed.repeated.removeAll(key);
        if (fixed.params.take(repeatedMark(key)) == QLatin1String("1"))
            fixed.repeated << key;
    }
    return fixed;
}

// The request is taken by value, so the caller's copy is left as it is; a key that is absent is
// simply ignored.
SandboxRequest withoutKeys(SandboxRequest request, const QStringList &keys)
{
    for (const QString &key : keys)
        request.params.remove(key);
    return request;
}

namespace {

// A field a request names more than once is refused, whatever its values.
QString repeatedRefusal(const SandboxRequest &request, const QString &name, const QString &what)
{
    // An empty string means the field was named once or not at all.
    return request.repeated.contains(name) ? QStringLiteral("%1只能填写一次").arg(what) : QString();
}

} // namespace

std::optional<qint64> decimalUnits(const QString &text, int decimals, int wholeDigits)
{
    // By hand, character by character: the number readers of the libraries
    // take blanks, signs, exponents, "nan" and "inf", and more decimals than asked.
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // Everything before the point counts as whole digits; non-digits are caught in the loop below.
    // For example, "12.5" with 2 decimals gives whole 2 and places 1. "12." has no places, and
    // both ".5" and "" have no whole digits, so all three are refused.
    const qsizetype whole = point < 0 ? text.size() : point;
    const qsizetype places = point < 0 ? 0 : text.size() - point - 1;
    if (whole < 1 || whole > wholeDigits || (point >= 0 && (places < 1 || places > decimals)))
        return std::nullopt;
    qint64 units = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == point)
            continue;
        const QChar c = text.at(i);
        // This rejects signs, blanks, a second point and non-ASCII digits.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        units = units * 10 + (c.unicode() - '0');
    }
    // Pads to the last allowed decimal: "12.5" reads as 125 and becomes 1250.
    for (qsizetype d = places; d < decimals; ++d)
        units *= 10;
    return units;
}

std::optional<qint64> amountCents(const QString &text)
{
    const std::optional<qint64> cents = decimalUnits(text, 2, 11);
    // Zero is refused, so "0.00" gives nothing.
    return cents && *cents > 0 ? cents : std::nullopt;
}

AmountField readAmount(const SandboxRequest &request, const char *key, const QString &what)
{
    const QString name = QString::fromLatin1(key);
    if (const QString twice = repeatedRefusal(request, name, what); !twice.isEmpty())
        return AmountField{0, twice};
    // An absent key reads as empty text and is refused as invalid.
    const std::optional<qint64> cents = amountCents(request.params.value(name));
    if (!cents)
        return AmountField{0, QStringLiteral("%1无效").arg(what)};
    return AmountField{*cents, {}};
}

NumberField readNumber(const SandboxRequest &request, const char *key, const NumberKind &kind)
{
    const QString name = QString::fromLatin1(key);
    if (const QString twice = repeatedRefusal(request, name, kind.what); !twice.isEmpty())
        return NumberField{0, twice};
    // Wider than any bound a field has: the digits cannot run past a machine integer.
    constexpr int kWholeDigits = 12;
    const std::optional<qint64> units = decimalUnits(request.params.value(name), kind.decimals, kWholeDigits);
    // Bounds are in units. With ratePercent, "8.5" gives 850 and passes, while "100" gives 10000
    // and is refused.
    if (!units || *units < kind.least || *units > kind.most)
        return NumberField{0, QStringLiteral("%1无效").arg(kind.what)};
    return NumberField{*units, {}};
}

NumberField readSwitch(const SandboxRequest &request, const char *key, const QString &what)
{
    const QString name = QString::fromLatin1(key);
    if (const QString twice = repeatedRefusal(request, name, what); !twice.isEmpty())
        return NumberField{0, twice};
    const QString value = request.params.value(name);
    // The match is exact and case-sensitive; "True", "1" or an absent field is refused.
    if (value == QLatin1String("true"))
        return NumberField{1, {}};
    if (value == QLatin1String("false"))
        return NumberField{0, {}};
    return NumberField{0, QStringLiteral("%1无效").arg(what)};
}

NumberField readPage(const SandboxRequest &request)
{
    return readNumber(request, "page", kPageNumber);
}

bool acceptableLoginPassword(const QString &password)
{
    // The length counts UTF-16 code units.
    if (password.size() < 8 || password.size() > 16)
        return false;
    bool letter = false, digit = false;
    for (const QChar c : password) {
        // Only ASCII letters count as letters, but isDigit also accepts non-ASCII decimal digits.
        letter = letter || (c.isLetter() && c.unicode() < 0x80);
        digit = digit || c.isDigit();
    }
    return letter && digit;
}

bool validIdNumber(const QString &number, qint64 now)
{
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char checks[] = "10X98765432";
    if (number.size() != 18)
        return false;
    int sum = 0;
    for (int i = 0; i < 17; ++i) {
        const QChar c = number.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // The 17 weighted digits are summed, and the sum modulo 11 picks the expected check
        // character; the last character is compared upper-cased.
        sum += (c.unicode() - '0') * weights[i];
    }
    if (number.at(17).toUpper() != QLatin1Char(checks[sum % 11]))
        return false;
    // The birth date is taken from characters 6 to 13 (0-based). A date that does not exist, such
    // as 30 February, fails isValid. The comparison uses `now`'s date in local time.
    const QDate born = QDate::fromString(number.mid(6, 8), QStringLiteral("yyyyMMdd"));
    return born.isValid() && born <= QDateTime::fromMSecsSinceEpoch(now).date();
}

QJsonValue withOwnAddresses(const QJsonValue &answer, const QString &baseUrl)
{
    // Arrays are rebuilt element by element, and scalars come back unchanged.
    if (answer.isArray()) {
        QJsonArray items = answer.toArray();
        for (qsizetype i = 0; i < items.size(); ++i)
            items.replace(i, withOwnAddresses(items.at(i), baseUrl));
        return items;
    }
    return answer.isObject() ? QJsonValue(withOwnAddresses(answer.toObject(), baseUrl)) : answer;
}

QJsonObject withOwnAddresses(const QJsonObject &answer, const QString &baseUrl)
{
    static const QStringList addressKeys{QStringLiteral("imageUrl"), QStringLiteral("link"), QStringLiteral("logoPicUrl"),
                                         QStringLiteral("protrcolUrl"), QStringLiteral("protocolUrl")};
    QJsonObject out = answer;
    for (auto it = out.begin(); it != out.end(); ++it) {
        const QJsonValue value = it.value();
        // Nested values are rewritten whatever their key. Only strings starting with "/" under an
        // address key are prefixed, with the slash dropped so it is not doubled after baseUrl's
        // trailing "/". A non-string value under such a key reads as empty and is left alone.
        if (value.isArray() || value.isObject())
            it.value() = withOwnAddresses(value, baseUrl);
        else if (addressKeys.contains(it.key()) && value.toString().startsWith(QLatin1Char('/')))
            it.value() = baseUrl + value.toString().mid(1);
    }
    return out;
}

QString bankLogoPath(const QJsonObject &bank)
{
    // A bank without "nid" gives "/images/bank/.png".
    return QStringLiteral("/images/bank/%1.png").arg(bank.value("nid").toString().toLower());
}

QList<MarketClaim> marketClaims(const SandboxState &state)
{
    QList<MarketClaim> claims;
    // Seeded claims carry their index and an empty seller; investor offers carry the seller's key
    // and index -1. Offers whose claim object comes back empty are skipped.
    for (int i = 0; i < state.market.claims.size(); ++i)
        claims.append(MarketClaim{state.market.claims.at(i).toObject(), QString(), i});
    for (auto it = state.accounts.cbegin(); it != state.accounts.cend(); ++it) {
        for (const SandboxListing &listing : it->listings) {
            QJsonObject claim = sandboxListingClaim(*it, listing);
            if (claim.isEmpty())
                continue;
            if (const auto product = findIn(state.market.products, "id", claim.value("borrowId").toString()))
                claim.insert("borrowContent", product->value("content"));
            // This counts the claim log entries for the listing, 0 when there are none.
            claim.insert("tenderTimes", state.market.claimLogs.value(listing.id).size());
            claims.append(MarketClaim{claim, it.key(), -1});
        }
    }
    // The sort is stable, so seeded claims stay ahead of offers with the same addTime. A missing
    // addTime counts as 0 and sorts after any later time.
    std::stable_sort(claims.begin(), claims.end(), [](const MarketClaim &l, const MarketClaim &r) {
        return l.claim.value("addTime").toInteger() > r.claim.value("addTime").toInteger();
    });
    return claims;
}

std::optional<MarketClaim> findMarketClaim(const SandboxState &state, const QString &id)
{
    // The whole list is rebuilt on every call. An empty id never matches, and the first match in
    // newest-first order wins.
    for (const MarketClaim &c : marketClaims(state)) {
        if (!id.isEmpty() && idText(c.claim.value("id")) == id)
            return c;
    }
    return std::nullopt;
}

qint64 secondsToStart(const QJsonObject &product, qint64 now)
{
    const qint64 left = product.value("opensAt").toInteger() - now;
    // Rounds up to whole seconds: 1500 ms left gives 2, 1000 gives 1, and 0 or less gives 0.
    return left > 0 ? (left + 999) / 1000 : 0;
}

QJsonObject productAnswer(QJsonObject product, qint64 now)
{
    // timeToStart must be worked out before opensAt is removed.
    product.insert("timeToStart", secondsToStart(product, now));
    product.remove("opensAt");
    product.insert("possibleEarnedAmount", yuanOf(sandboxProductInterest(product)));
    return product;
}

bool hasInvested(const SandboxAccount &a)
{
    return std::any_of(a.ledger.cbegin(), a.ledger.cend(), [](const SandboxLedgerEntry &e) {
        // Only bids and claim purchases count as lending; any other ledger entry kind does not.
        return e.kind == SandboxLedgerEntry::Bid || e.kind == SandboxLedgerEntry::ClaimPurchase;
    });
}

bool canTender(const QJsonObject &product, const SandboxAccount *a)
{
    if (product.value("canTender").toInt() != 1)
        return false;
    // With no account, a newcomers' product that is on sale is allowed.
    return product.value("newbieOnly").toInt() != 1 || !a || !hasInvested(*a);
}

qint64 tenderMultipleOf(const QJsonObject &product)
{
    // A missing or non-integer "tenderMultiple" gives 1.
    return product.value("tenderMultiple").toInteger(1);
}

std::optional<QString> tenderMultipleRefusal(const QJsonObject &product, qint64 cents)
{
    const qint64 multiple = tenderMultipleOf(product);
    const qint64 remainCents = centsOf(product.value("remainAmount").toDouble());
    const qint64 leastCents = centsOf(product.value("minAmount").toDouble());
    // With a step of 100 yuan, 250000 cents passes (250000 % 10000 == 0) and 255000 is refused.
    // Once the remaining amount is no more than the minimum, the step is not checked.
    if (remainCents <= leastCents || (multiple > 0 && cents % (multiple * 100) == 0))
        return std::nullopt;
    return QStringLiteral("投资金额只能为%1的整数倍").arg(multiple);
}

} // namespace SandboxRoutes
