#include "NvLogMask.h"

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
        "|" NV_DIGIT "+"
        ")(?!" NV_DIGIT ")"));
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

// The key names a password ("password", "passwd", "pwd", within longer names).
bool isPasswordKey(const QString &key)
{
    const QString k = normalisedKey(key);
    return k.contains(QLatin1String("pwd")) || k.contains(QLatin1String("password")) || k.contains(QLatin1String("passwd"));
}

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
    // Verification codes ("code", "smsCode", "verifyCode"), not result codes.
    return k.endsWith(QLatin1String("code")) && !isStatusCode(k);
}

bool isLoginNameKey(const QString &key)
{
    const QString k = normalisedKey(key);
    return k.contains(QLatin1String("username")) || k.contains(QLatin1String("loginname"));
}

QString maskedLoginName(const QString &value)
{
    // A phone number used as the name keeps its last four digits, as it does anywhere.
    const QString digits = maskedDigits(value);
    return digits != value ? digits : maskedPersonal(value);
}

QString maskedDigits(const QString &text)
{
    if (text.size() < kLongDigitRun)
        return text;
    QString out;
    qsizetype from = 0;
    auto it = digitRun().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString digits;
        for (const QChar c : m.capturedView()) {
            if (isDigit(c))
                digits += c;
        }
        if (digits.size() < kLongDigitRun)
            continue;
        out += text.mid(from, m.capturedStart() - from);
        // The last four digits stay, enough to tell two cards apart.
        out += kMask + digits.right(4);
        from = m.capturedEnd();
    }
    if (from == 0)
        return text;
    return out + text.mid(from);
}

QString maskedValue(const QString &text)
{
    QString out = text;
    if (text.contains(QLatin1Char('@'))) {
        out.clear();
        qsizetype from = 0;
        auto it = emailAddress().globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // The domain stays: it tells a mail provider, not a person.
            out += text.mid(from, m.capturedStart() - from) + kMask + m.captured(1);
            from = m.capturedEnd();
        }
        out += text.mid(from);
    }
    return maskedDigits(out);
}

QString maskedPersonal(const QString &value)
{
    return value.size() > 4 ? kMask + value.right(2) : kMask;
}

namespace {

// Key and separator characters of the pairs below.
#define NV_KEY "[A-Za-z_][A-Za-z0-9_.\\-]*"
#define NV_SEPARATOR "[=:\\x{FF1A}\\x{FF1D}]"

// key = value, key: value, key=value, 'key': 'value', "key": "value", the
// full-width colon and equals sign, and Qt's own printing of maps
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

// Masks the value of every pair whose key is secret (the mask) or a log-in
// name (its tail). After a pair of any other key the search goes on inside
// its value, which may hold a pair of its own ("error: token=..",
// "returnUrl=https://h/p?oauthToken=.."): no pair hides another.
QString maskedPairs(const QString &text, const QRegularExpression &pair)
{
    QString out;
    qsizetype from = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        const QRegularExpressionMatch m = pair.match(text, at);
        if (!m.hasMatch())
            break;
        const int value = valueGroup(m);
        const QString key = m.captured(1);
        const bool secret = isSecretKey(key);
        if (value < 0 || (!secret && !isLoginNameKey(key))) {
            at = m.capturedEnd(2);
            continue;
        }
        out += text.mid(from, m.capturedStart(value) - from);
        out += secret ? kMask : maskedLoginName(m.captured(value));
        from = m.capturedEnd(value);
        at = std::max(from, m.capturedEnd(2));
    }
    return from == 0 ? text : out + text.mid(from);
}

QString maskedUserInfo(const QString &text)
{
    if (!text.contains(QLatin1String("://")))
        return text;
    QString out = text;
    out.replace(urlUserInfo(), kMask);
    return out;
}

// Whether the text could hold a pair or a URL's credentials at all: most
// values of an answer do not, and skip the pattern search.
bool mayHoldPairs(const QString &text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'=':
        case u':':
        case u'%':
        case u'"': // Qt's printing of a map pairs a quoted key and value with a comma
        case 0xFF1A: // full-width colon
        case 0xFF1D: // full-width equals sign
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

QString maskedText(const QString &text)
{
    if (!mayHoldPairs(text))
        return maskedValue(text);
    return maskedValue(maskedPairs(maskedPairs(maskedUserInfo(text), urlParameter()), keyValuePair()));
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
    if (isSecretKey(key))
        return kMask;
    if (isLoginNameKey(key) && value.typeId() == QMetaType::QString)
        return maskedLoginName(value.toString());
    return masked(value);
}

QJsonValue maskedByKey(const QString &key, const QJsonValue &value)
{
    if (isSecretKey(key))
        return kMask;
    if (isLoginNameKey(key) && value.isString())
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
            out += it.key();
            out += QStringLiteral(" = ");
            if (mask && isSecretKey(it.key()))
                out += kMask;
            else if (mask && isLoginNameKey(it.key()) && it.value().isString())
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
