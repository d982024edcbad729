#include "NvLogMask.h"

#include "core/TextScan.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace NvLogMask {

namespace {

// The key as it would be spelled without case or separators: "Card_No",
// "cardNo" and "card-no" are all "cardno".
QString normalisedKey(const QString &key)
{
    QString out;
    out.reserve(key.size());
    for (const QChar c : key) {
        if (c.isLetterOrNumber())
            out.append(c.toLower());
    }
    return out;
}

// Result codes are no secret and the log is useless without them.
bool isStatusCode(const QString &normalised)
{
    static const QSet<QString> codes = {QStringLiteral("rescode"), QStringLiteral("errcode"), QStringLiteral("errorcode"),
                                        QStringLiteral("resultcode"), QStringLiteral("statuscode")};
    return codes.contains(normalised);
}

// The key names a password ("password", "passwd", "pwd", "密码", "口令",
// within longer names).
bool isPasswordKey(const QString &key)
{
    const QString k = normalisedKey(key);
    return k.contains(QLatin1String("pwd")) || k.contains(QLatin1String("password")) || k.contains(QLatin1String("passwd"))
        || k.contains(u"密码") || k.contains(u"口令");
}

// The key carries a one-time code a user types: "code" alone, an SMS or
// verification code ("smsCode", "verifyCode", "验证码"). Other codes (a
// bank's, a city's, a result's) name things, not secrets.
bool isOneTimeCodeKey(const QString &normalised)
{
    if (normalised == QLatin1String("code") || normalised == QLatin1String("vcode") || normalised == QLatin1String("otp"))
        return true;
    static const QStringList families = {
        QStringLiteral("smscode"), QStringLiteral("verifycode"), QStringLiteral("verificationcode"),
        QStringLiteral("validatecode"), QStringLiteral("validcode"), QStringLiteral("checkcode"),
        QStringLiteral("authcode"), QStringLiteral("phonecode"), QStringLiteral("mobilecode"),
        QStringLiteral("dynamiccode"), QStringLiteral("securitycode"), QStringLiteral("captcha"),
        QStringLiteral("验证码"), QStringLiteral("校验码"), QStringLiteral("动态码"),
    };
    for (const QString &family : families) {
        if (normalised.contains(family))
            return true;
    }
    return false;
}

// Digits as people type them: ASCII and full-width.
#define NV_DIGIT "[0-9\\x{FF10}-\\x{FF19}]"
// Between the groups of a written card or phone number: a space or a hyphen,
// half- or full-width.
#define NV_GROUP_SEPARATOR "[ \\-\\x{3000}\\x{FF0D}]"

// A run of digits, or a card, phone or ID number written in groups
// ("6222 0212 3456 7890 123", "138-0013-8000", "110105 19491231 002X",
// "110105 1949 1231 0021"; an ID number's closing X stays outside the match, as
// in the ungrouped form). Other grouped digits (dates, amounts, lists of ids)
// are no such shape.
const QRegularExpression &digitRun()
{
    static const QRegularExpression re(QStringLiteral(
        "(?<!" NV_DIGIT ")(?:"
        NV_DIGIT "{4}(?:" NV_GROUP_SEPARATOR NV_DIGIT "{4}){3,}(?:" NV_GROUP_SEPARATOR NV_DIGIT "{1,3})?" // card
        "|" NV_DIGIT "{3}" NV_GROUP_SEPARATOR NV_DIGIT "{4}" NV_GROUP_SEPARATOR NV_DIGIT "{4}"              // mobile phone
        "|" NV_DIGIT "{6}" NV_GROUP_SEPARATOR NV_DIGIT "{8}" NV_GROUP_SEPARATOR NV_DIGIT "{3,4}"            // ID number
        "|" NV_DIGIT "{6}" NV_GROUP_SEPARATOR NV_DIGIT "{4}" NV_GROUP_SEPARATOR NV_DIGIT "{4}"              // ID number, date split
            NV_GROUP_SEPARATOR NV_DIGIT "{3,4}"
        "|" NV_DIGIT "{9,}"                                                                                // any long run
        ")(?!" NV_DIGIT ")"));
    static_assert(kLongDigitRun == 9, "the last alternative spells the length of a long run");
    return re;
}

#undef NV_DIGIT
#undef NV_GROUP_SEPARATOR

bool isDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19); }

const QRegularExpression &emailAddress()
{
    static const QRegularExpression re(
        QStringLiteral("[A-Za-z0-9._%+\\-]+(@[A-Za-z0-9\\-]+(?:\\.[A-Za-z0-9\\-]+)*\\.[A-Za-z]{2,})"));
    return re;
}

// A stretch [from, to) of the text to replace by `with`.
struct Cut
{
    qsizetype from;
    qsizetype to;
    QString with;
};
using Cuts = QList<Cut>;

// Long digit runs: all but the last four digits go.
void collectDigitRuns(const QString &text, Cuts &cuts)
{
    // Only a text with enough digits in it can hold a run worth the search.
    qsizetype digits = 0;
    for (const QChar c : text) {
        if (isDigit(c) && ++digits >= kLongDigitRun)
            break;
    }
    if (digits < kLongDigitRun)
        return;
    auto it = digitRun().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The last four digits stay, enough to tell two cards apart.
        QString tail;
        const QStringView run = m.capturedView();
        for (qsizetype i = run.size(); i > 0 && tail.size() < 4; --i) {
            if (isDigit(run.at(i - 1)))
                tail.prepend(run.at(i - 1));
        }
        cuts.append({m.capturedStart(), m.capturedEnd(), kMask + tail});
    }
}

// E-mail addresses: the domain stays, it tells a mail provider, not a person.
void collectEmailAddresses(const QString &text, Cuts &cuts)
{
    if (!text.contains(QLatin1Char('@')))
        return;
    auto it = emailAddress().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        cuts.append({m.capturedStart(), m.capturedStart(1), kMask});
    }
}

// The cuts, in order and apart: one that lies inside another gives way to
// it, two that overlap are masked together.
Cuts merged(Cuts cuts)
{
    std::stable_sort(cuts.begin(), cuts.end(), [](const Cut &a, const Cut &b) {
        return a.from != b.from ? a.from < b.from : a.to > b.to;
    });
    Cuts out;
    for (Cut &cut : cuts) {
        if (!out.isEmpty() && cut.from < out.last().to) {
            Cut &last = out.last();
            if (cut.to > last.to) {
                last.to = cut.to;
                last.with = kMask;
            }
            continue;
        }
        out.append(std::move(cut));
    }
    return out;
}

// The text the mask reads: percent-escapes decoded ("%3D" is "=", "%E5%AF%86%E7%A0%81"
// is "密码"), each character with the position in the written text where it
// starts. What is found in the reading is masked in the written text, whose
// other characters keep their own spelling; a decoded secret never reaches
// the log.
struct Reading
{
    QString text;
    QList<qsizetype> origin; // empty when nothing was decoded; else text.size() + 1 positions

    qsizetype written(qsizetype at) const { return origin.isEmpty() ? at : origin.at(at); }
};

// The byte of a percent-escape at `at`, or -1.
int escapedByte(const QString &text, qsizetype at)
{
    if (at + 2 >= text.size() || text.at(at) != u'%')
        return -1;
    const int high = TextScan::hexDigit(text.at(at + 1));
    const int low = TextScan::hexDigit(text.at(at + 2));
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

Reading readingOf(const QString &text)
{
    Reading reading;
    qsizetype escape = text.indexOf(QLatin1Char('%'));
    while (escape >= 0 && escapedByte(text, escape) < 0)
        escape = text.indexOf(QLatin1Char('%'), escape + 1);
    if (escape < 0) {
        reading.text = text;
        return reading;
    }
    reading.text.reserve(text.size());
    reading.origin.reserve(text.size() + 1);
    qsizetype at = 0;
    while (at < text.size()) {
        const int lead = escapedByte(text, at);
        // A UTF-8 sequence of escapes is one character; anything else stays as written.
        const int length = lead < 0 ? 0 : lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                                        : (lead & 0xF8) == 0xF0 ? 4 : 0;
        QByteArray bytes;
        for (int i = 0; i < length; ++i) {
            const int byte = escapedByte(text, at + 3 * i);
            if (byte < 0 || (i > 0 && (byte & 0xC0) != 0x80))
                break;
            bytes.append(char(byte));
        }
        if (length == 0 || bytes.size() != length) {
            reading.text.append(text.at(at));
            reading.origin.append(at);
            ++at;
            continue;
        }
        for (const QChar c : QString::fromUtf8(bytes)) {
            reading.text.append(c);
            reading.origin.append(at);
        }
        at += 3 * length;
    }
    reading.origin.append(text.size());
    return reading;
}

// The written text with the cuts (found in its reading) made.
QString applied(const QString &text, const Reading &reading, const Cuts &found)
{
    if (found.isEmpty())
        return text;
    const Cuts cuts = merged(found);
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (const Cut &cut : cuts) {
        const qsizetype start = reading.written(cut.from);
        out += QStringView(text).mid(from, start - from);
        out += cut.with;
        from = reading.written(cut.to);
    }
    out += QStringView(text).mid(from);
    return out;
}

QString applied(const QString &text, const Cuts &found) { return applied(text, Reading{text, {}}, found); }

} // namespace

bool isSecretKey(const QString &key)
{
    const QString k = normalisedKey(key);
    if (k.isEmpty())
        return false;
    // The holder's name and contact.
    if (k == QLatin1String("name") || k.startsWith(QLatin1String("refresh")) || isPasswordKey(k))
        return true;
    // Families: a new field of the API or of the escrow service that belongs to
    // one is masked without anyone listing it.
    static const QStringList families = {
        QStringLiteral("token"), QStringLiteral("secret"), QStringLiteral("session"),          // tokens, session ids
        QStringLiteral("sign"),                                                                  // signatures
        QStringLiteral("key"),                                                                   // signing and encryption keys
        QStringLiteral("card"), QStringLiteral("bankno"), QStringLiteral("accountno"),         // card and account numbers
        QStringLiteral("idno"), QStringLiteral("idnumber"), QStringLiteral("identification"),  // ID numbers
        QStringLiteral("identity"), QStringLiteral("certno"),
        QStringLiteral("realname"), QStringLiteral("truename"),                                // the holder's name
        QStringLiteral("email"), QStringLiteral("address"),                                    // contact
        QStringLiteral("authorization"), QStringLiteral("cookie"),                             // credentials of a header
    };
    for (const QString &family : families) {
        if (k.contains(family))
            return true;
    }
    return isOneTimeCodeKey(k);
}

bool isLoginNameKey(const QString &key)
{
    const QString k = normalisedKey(key);
    return k.contains(QLatin1String("username")) || k.contains(QLatin1String("loginname"));
}

namespace {

// What a key says of its value. An answer repeats its keys row after row, and
// a lookup costs less than the verdict.
enum class KeyKind { Plain, Secret, LoginName };

KeyKind keyKind(const QString &key)
{
    thread_local QHash<QString, KeyKind> known;
    const auto found = known.constFind(key);
    if (found != known.cend())
        return *found;
    const KeyKind kind = isSecretKey(key) ? KeyKind::Secret : isLoginNameKey(key) ? KeyKind::LoginName : KeyKind::Plain;
    // Bounded: a hostile answer may bring endless new keys.
    if (known.size() >= 1024)
        known.clear();
    known.insert(key, kind);
    return kind;
}

} // namespace

QString maskedLoginName(const QString &value)
{
    // A phone number used as the name keeps its last four digits, as it does anywhere.
    const QString digits = maskedDigits(value);
    return digits != value ? digits : maskedPersonal(value);
}

QString maskedDigits(const QString &text)
{
    Cuts cuts;
    collectDigitRuns(text, cuts);
    return applied(text, cuts);
}

QString maskedValue(const QString &text)
{
    Cuts cuts;
    collectEmailAddresses(text, cuts);
    collectDigitRuns(text, cuts);
    return applied(text, cuts);
}

QString maskedPersonal(const QString &value)
{
    return value.size() > 4 ? kMask + value.right(2) : kMask;
}

namespace {

// Key and separator characters of the pairs below. A key is a name of the
// API's kind, or one of the Chinese words for a password or a code.
#define NV_KEY "(?:[A-Za-z_][A-Za-z0-9_.\\-]*|密码|口令|验证码|校验码|动态码)"
#define NV_SEPARATOR "(?:->|=>|\\x{2192}|[=:\\x{FF1A}\\x{FF1D}])"

// key = value, key: value, key=value, key->value, 'key': 'value', "key":
// "value", the full-width colon and equals sign, and Qt's own printing of maps
// (("key", QVariant(QString, "value"))), as log lines, printed dictionaries,
// queries and JSON spell them. Capture 1 is the key, capture 2 what stands
// between key and value; the value is capture 3 (double-quoted), 4
// (single-quoted) or 5 (bare). A bare value runs over blanks to the end of the
// line or to a separator of pairs, but not into the next "key=" or "key:".
const QRegularExpression &keyValuePair()
{
    static const QRegularExpression re(QStringLiteral(
        "(" NV_KEY ")((?:['\"]?[ \\t]*" NV_SEPARATOR "|\"[ \\t]*,)[ \\t]*(?:QVariant\\([A-Za-z]+,[ \\t]*)?['\"]?)"
        "(?:(?<=\")((?:[^\"\\\\\\n]|\\\\.)*)"
        "|(?<=')([^'\\n]*)"
        "|((?:[^\\s;,&\"'{}\\[\\]()<>]+)(?:[ \\t]+(?!" NV_KEY "['\"]?[ \\t]*" NV_SEPARATOR ")[^\\s;,&\"'{}\\[\\]()<>]+)*))"));
    return re;
}

// The parameters of a URL inside the text, wherever it sits ("打开
// https://h/p.html?oauthToken=..."), also percent-encoded inside another URL,
// in its query or fragment and separated by "&" or ";". Capture 1 is the key,
// 2 the equals sign, 3 the value.
const QRegularExpression &urlParameter()
{
    static const QRegularExpression re(QStringLiteral(
        "(?:[?&#;]|%3[Ff]|%26|%23|%3[Bb])(" NV_KEY ")(=|%3[Dd])((?:(?!%26|%23|%3[Bb])[^&#;\\s\"'<>])*)"));
    return re;
}

// The user and password of a URL ("https://user:secret@host/").
const QRegularExpression &urlUserInfo()
{
    static const QRegularExpression re(QStringLiteral("(?<=://)[^/?#@\\s\"'<>]+(?=@)"));
    return re;
}

#undef NV_KEY
#undef NV_SEPARATOR

int valueGroup(const QRegularExpressionMatch &m)
{
    for (int group = 3; group <= m.lastCapturedIndex(); ++group) {
        if (m.capturedStart(group) >= 0)
            return group;
    }
    return -1;
}

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isWordCharacter(QChar c) { return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_'; }
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// "Error Code=-1001", "status code 404": the word before a plain "code"
// tells a result's code from a one-time code.
bool namesStatusCode(const QString &text, qsizetype keyStart, const QString &key)
{
    if (normalisedKey(key) != QLatin1String("code"))
        return false;
    qsizetype end = keyStart;
    while (end > 0 && isBlank(text.at(end - 1)))
        --end;
    qsizetype start = end;
    while (start > 0 && isAsciiLetter(text.at(start - 1)))
        --start;
    return end < keyStart && start < end && isStatusCode(normalisedKey(text.mid(start, end - start) + key));
}

// The mask of a value by the key before it: the mask for a secret, a tail for
// a log-in name, nothing (a null text) for any other key.
QString maskFor(const QString &text, qsizetype keyStart, const QString &key, const QString &value)
{
    switch (keyKind(key)) {
    case KeyKind::Secret:
        return namesStatusCode(text, keyStart, key) ? QString() : kMask;
    case KeyKind::LoginName:
        return maskedLoginName(value);
    case KeyKind::Plain:
        break;
    }
    return {};
}

// The value of every pair whose key is secret (the mask) or a log-in name (its
// tail). After a pair of any other key the search goes on inside its value,
// which may hold a pair of its own ("error: token=..",
// "returnUrl=https://h/p?oauthToken=.."): no pair hides another.
void collectPairs(const QString &text, const QRegularExpression &pair, Cuts &cuts)
{
    qsizetype at = 0;
    while (at < text.size()) {
        const QRegularExpressionMatch m = pair.match(text, at);
        if (!m.hasMatch())
            break;
        const int value = valueGroup(m);
        const QString mask = value < 0 ? QString() : maskFor(text, m.capturedStart(1), m.captured(1), m.captured(value));
        if (mask.isNull()) {
            at = m.capturedEnd(2);
            continue;
        }
        cuts.append({m.capturedStart(value), m.capturedEnd(value), mask});
        at = std::max(m.capturedEnd(value), m.capturedEnd(2));
    }
}

// Whether a key can stand right before `at` (blanks and a quote between):
// characters of a key with a letter among them, or a Chinese key's last
// character.
bool keyEndsBefore(const QString &text, qsizetype at)
{
    while (at > 0 && isBlank(text.at(at - 1)))
        --at;
    if (at > 0 && (text.at(at - 1) == u'"' || text.at(at - 1) == u'\''))
        --at;
    if (at > 0 && (text.at(at - 1) == u'码' || text.at(at - 1) == u'令'))
        return true;
    for (qsizetype i = at; i > 0; --i) {
        const QChar c = text.at(i - 1);
        if (isAsciiLetter(c) || c == u'_')
            return true;
        if (!(c >= u'0' && c <= u'9') && c != u'.' && c != u'-')
            return false;
    }
    return false;
}

// Whether the text can hold a pair at all: a separator with a key before it.
// Most values of an answer (names, dates, amounts) hold none and skip the
// pattern search.
bool mayHoldPairs(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text.at(i).unicode()) {
        case u'=':
        case u':':
        case 0xFF1A: // full-width colon
        case 0xFF1D: // full-width equals sign
        case 0x2192: // arrow
            if (keyEndsBefore(text, i))
                return true;
            break;
        case u'>': // "->"
            if (i > 0 && text.at(i - 1) == u'-' && keyEndsBefore(text, i - 1))
                return true;
            break;
        case u'%': // an equals sign encoded once more
            if (i + 2 < text.size() && text.at(i + 1) == u'3' && (text.at(i + 2) == u'D' || text.at(i + 2) == u'd')
                && keyEndsBefore(text, i))
                return true;
            break;
        case u',': { // Qt's printing of a map: "key", QVariant(..)
            qsizetype quote = i;
            while (quote > 0 && isBlank(text.at(quote - 1)))
                --quote;
            if (quote > 0 && text.at(quote - 1) == u'"' && keyEndsBefore(text, i))
                return true;
            break;
        }
        default:
            break;
        }
    }
    return false;
}

// Where a bare value ends: at a blank, the end of the line or a separator of pairs.
bool endsValue(QChar c) { return c.isSpace() || QStringView(u";,&\"'{}[]()<>").contains(c); }

qsizetype skipBlanks(const QString &text, qsizetype at)
{
    while (at < text.size() && isBlank(text.at(at)))
        ++at;
    return at;
}

qsizetype tokenEnd(const QString &text, qsizetype at)
{
    while (at < text.size() && !endsValue(text.at(at)))
        ++at;
    return at;
}

// A phrase: tokens over blanks, up to the end of the line, a separator of
// pairs or the next pair.
qsizetype phraseEnd(const QString &text, qsizetype at)
{
    qsizetype end = tokenEnd(text, at);
    for (;;) {
        const qsizetype next = skipBlanks(text, end);
        const qsizetype after = tokenEnd(text, next);
        if (next == end || after == next)
            return end;
        for (const QChar c : QStringView(text).mid(next, after - next)) {
            if (c == u'=' || c == u':' || c == QChar(0xFF1A) || c == QChar(0xFF1D))
                return end;
        }
        end = after;
    }
}

// What follows a key with only a blank between may be a secret, or just the
// next word: it is taken for one when it has a digit and four characters at
// least ("hunter2", "abc123XYZ", "482913"), not a word ("expired") or a small
// count ("2").
bool looksLikeSecret(QStringView token)
{
    return token.size() >= 4 && std::any_of(token.begin(), token.end(), isDigit);
}

// Secrets written as words, without a separator of pairs: "password is
// hunter2", "token abc123XYZ".
void collectEnglishPhrases(const QString &text, Cuts &cuts)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isAsciiLetter(text.at(i)) || (i > 0 && isWordCharacter(text.at(i - 1)))) {
            ++i;
            continue;
        }
        qsizetype keyEnd = i;
        while (keyEnd < n && isWordCharacter(text.at(keyEnd)))
            ++keyEnd;
        qsizetype at = skipBlanks(text, keyEnd);
        if (at == keyEnd || at >= n) {
            i = keyEnd;
            continue;
        }
        const bool stated = QStringView(text).mid(at).startsWith(u"is") && at + 2 < n && isBlank(text.at(at + 2));
        if (stated)
            at = skipBlanks(text, at + 2);
        const qsizetype valueEnd = stated ? phraseEnd(text, at) : tokenEnd(text, at);
        const QString mask = valueEnd == at || (!stated && !looksLikeSecret(QStringView(text).mid(at, valueEnd - at)))
                                 ? QString()
                                 : maskFor(text, i, text.mid(i, keyEnd - i), text.mid(at, valueEnd - at));
        if (mask.isNull()) {
            i = keyEnd;
            continue;
        }
        cuts.append({at, valueEnd, mask});
        i = valueEnd;
    }
}

// A value after a Chinese key: ASCII or full-width digits, no blank, up to the
// next Chinese word or mark ("验证码是482913，五分钟内有效").
qsizetype chineseValueEnd(const QString &text, qsizetype at)
{
    while (at < text.size()) {
        const QChar c = text.at(at);
        if (!((c.unicode() > 0x20 && c.unicode() < 0x7F && !endsValue(c)) || isDigit(c)))
            break;
        ++at;
    }
    return at;
}

// "密码为hunter2", "验证码是 482913", "验证码482913": the Chinese keys with a
// copula, a separator or nothing before their value.
void collectChinesePhrases(const QString &text, Cuts &cuts)
{
    static const QStringView keys[] = {u"密码", u"口令", u"验证码", u"校验码", u"动态码"};
    for (const QStringView key : keys) {
        for (qsizetype found = text.indexOf(key); found >= 0; found = text.indexOf(key, found + key.size())) {
            qsizetype at = skipBlanks(text, found + key.size());
            bool stated = false;
            if (at < text.size() && (text.at(at) == u'是' || text.at(at) == u'为')) {
                stated = true;
                at = skipBlanks(text, at + 1);
            }
            if (at < text.size() && QStringView(u":=\uFF1A\uFF1D").contains(text.at(at))) {
                stated = true;
                at = skipBlanks(text, at + 1);
            }
            const qsizetype end = chineseValueEnd(text, at);
            if (end > at && (stated || looksLikeSecret(QStringView(text).mid(at, end - at))))
                cuts.append({at, end, kMask});
        }
    }
}

// Everything the free-text mask hides in `text`, as cuts.
void collectSecrets(const QString &text, Cuts &cuts)
{
    if (text.contains(QLatin1String("://"))) {
        auto it = urlUserInfo().globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            cuts.append({m.capturedStart(), m.capturedEnd(), kMask});
        }
    }
    if (mayHoldPairs(text)) {
        collectPairs(text, urlParameter(), cuts);
        collectPairs(text, keyValuePair(), cuts);
    }
    collectEnglishPhrases(text, cuts);
    collectChinesePhrases(text, cuts);
    collectEmailAddresses(text, cuts);
    collectDigitRuns(text, cuts);
}

} // namespace

QString maskedText(const QString &text)
{
    const Reading reading = readingOf(text);
    Cuts cuts;
    collectSecrets(reading.text, cuts);
    return applied(text, reading, cuts);
}

QVariant masked(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        return masked(value.toMap());
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            map.insert(it.key(), it.value());
        return masked(map);
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant &v : value.toList())
            list.append(masked(v));
        return list;
    }
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonValue:
        return QVariant::fromValue(masked(value.toJsonValue()));
    case QMetaType::QString:
        return maskedText(value.toString());
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong: {
        const QString digits = value.toString();
        const QString maskedForm = maskedDigits(digits);
        return maskedForm == digits ? value : QVariant(maskedForm);
    }
    default:
        return value;
    }
}

namespace {

// The value of a key that is neither secret nor a log-in name is masked by what it holds.
QVariant maskedByKey(const QString &key, const QVariant &value)
{
    const KeyKind kind = keyKind(key);
    if (kind == KeyKind::Secret)
        return kMask;
    if (kind == KeyKind::LoginName && value.typeId() == QMetaType::QString)
        return maskedLoginName(value.toString());
    return masked(value);
}

QJsonValue maskedByKey(const QString &key, const QJsonValue &value)
{
    const KeyKind kind = keyKind(key);
    if (kind == KeyKind::Secret)
        return kMask;
    if (kind == KeyKind::LoginName && value.isString())
        return maskedLoginName(value.toString());
    return masked(value);
}

} // namespace

namespace {

// Beside a password, a plain "id" or "account" names who logs in.
bool isIdentifierBesidePassword(const QString &key)
{
    const QString k = normalisedKey(key);
    return k == QLatin1String("id") || k == QLatin1String("account") || k == QLatin1String("login");
}

} // namespace

QVariantMap masked(const QVariantMap &parameters)
{
    const QStringList keys = parameters.keys();
    const bool logIn = std::any_of(keys.begin(), keys.end(), isPasswordKey);
    QVariantMap out;
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        if (logIn && isIdentifierBesidePassword(it.key()) && it.value().typeId() == QMetaType::QString)
            out.insert(it.key(), maskedLoginName(it.value().toString()));
        else
            out.insert(it.key(), maskedByKey(it.key(), it.value()));
    }
    return out;
}

QJsonValue masked(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(it.key(), maskedByKey(it.key(), it.value()));
        return out;
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue v : value.toArray())
            out.append(masked(v));
        return out;
    }
    if (value.isString()) {
        const QString text = value.toString();
        const QString maskedForm = maskedText(text);
        return maskedForm == text ? value : QJsonValue(maskedForm);
    }
    if (value.isDouble()) {
        const double d = value.toDouble();
        const qint64 i = value.toInteger();
        if (double(i) == d) {
            const QString digits = QString::number(i);
            const QString maskedForm = maskedDigits(digits);
            if (maskedForm != digits)
                return QJsonValue(maskedForm);
        }
    }
    return value;
}

QString maskedUrl(const QString &url)
{
    // The parameters of the query and of the fragment, split by "&" or ";",
    // the credentials before the host, and whatever the values hold.
    return maskedText(url);
}

namespace {

QString scalarText(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("(null)");
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.typeId() == QMetaType::QStringList)
        return describe(QVariant(value.toList()));
    return value.toString();
}

QString scalarText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("<null>");
    case QJsonValue::Undefined:
        return QStringLiteral("(null)");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        const qint64 i = value.toInteger();
        return double(i) == d ? QString::number(i) : QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Object:
    case QJsonValue::Array:
        break;
    }
    return {};
}

// Appends the text form of `value` (masked first when `mask`) until `out`
// holds more than `limit` characters; false when it stopped there. A log line
// keeps only its start, so a large answer is masked and described only as far
// as the line keeps it.
bool describeInto(const QJsonValue &value, QString &out, qsizetype limit, bool mask)
{
    if (out.size() > limit)
        return false;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        out += QLatin1Char('{');
        bool any = false;
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString key = it.key();
            out += key;
            out += QStringLiteral(" = ");
            const KeyKind kind = mask ? keyKind(key) : KeyKind::Plain;
            if (kind == KeyKind::Secret)
                out += kMask;
            else if (kind == KeyKind::LoginName && it.value().isString())
                out += maskedLoginName(it.value().toString());
            else if (!describeInto(it.value(), out, limit, mask))
                return false;
            out += QStringLiteral("; ");
            any = true;
            if (out.size() > limit)
                return false;
        }
        if (any)
            out.chop(1);
        out += QLatin1Char('}');
        return out.size() <= limit;
    }
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        out += QLatin1Char('(');
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (i > 0)
                out += QStringLiteral(", ");
            if (!describeInto(array.at(i), out, limit, mask))
                return false;
        }
        out += QLatin1Char(')');
        return out.size() <= limit;
    }
    out += scalarText(mask ? masked(value) : value);
    return out.size() <= limit;
}

} // namespace

QString describe(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QString out = QStringLiteral("{");
        for (auto it = map.begin(); it != map.end(); ++it)
            out += it.key() + QStringLiteral(" = ") + describe(it.value()) + QStringLiteral("; ");
        if (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        return out + QLatin1Char('}');
    }
    case QMetaType::QVariantList: {
        QStringList items;
        for (const QVariant &v : value.toList())
            items << describe(v);
        return QLatin1Char('(') + items.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonValue:
        return describe(value.toJsonValue());
    default:
        return scalarText(value);
    }
}

QString describe(const QJsonValue &value)
{
    QString out;
    describeInto(value, out, std::numeric_limits<qsizetype>::max(), false);
    return out;
}


QString describeMasked(const QJsonValue &value, qsizetype limit, bool *whole)
{
    QString out;
    const bool complete = describeInto(value, out, limit, true);
    if (whole)
        *whole = complete;
    return out;
}

} // namespace NvLogMask

namespace NvLogMask {

namespace {

QtMessageHandler g_next = nullptr;

void maskingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString text = maskedText(message);
    if (g_next) {
        g_next(type, context, text);
        return;
    }
    fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, text)));
    fflush(stderr);
}

} // namespace

void installMessageFilter()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_next = qInstallMessageHandler(maskingHandler);
}

} // namespace NvLogMask
