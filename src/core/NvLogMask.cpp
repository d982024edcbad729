#include "NvLogMask.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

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
// ("6222 0212 3456 7890 123", "138-0013-8000", "110105 19491231 002X"). Other
// grouped digits (dates, amounts, lists of ids) are no such shape.
const QRegularExpression &digitRun()
{
    static const QRegularExpression re(QStringLiteral(
        "(?<!" NV_DIGIT ")(?:"
        NV_DIGIT "{4}(?:" NV_GROUP_SEPARATOR NV_DIGIT "{4}){3,}(?:" NV_GROUP_SEPARATOR NV_DIGIT "{1,3})?" // card
        "|" NV_DIGIT "{3}" NV_GROUP_SEPARATOR NV_DIGIT "{4}" NV_GROUP_SEPARATOR NV_DIGIT "{4}"              // mobile phone
        "|" NV_DIGIT "{6}" NV_GROUP_SEPARATOR NV_DIGIT "{8}" NV_GROUP_SEPARATOR NV_DIGIT "{3}"              // ID number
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

} // namespace

bool isSecretKey(const QString &key)
{
    const QString k = normalisedKey(key);
    if (k.isEmpty())
        return false;
    // The holder's name and contact.
    if (k == QLatin1String("name") || k.startsWith(QLatin1String("refresh")))
        return true;
    // Families: a new field of the API or of the escrow service that belongs to
    // one is masked without anyone listing it.
    static const QStringList families = {
        QStringLiteral("password"), QStringLiteral("passwd"), QStringLiteral("pwd"),           // passwords
        QStringLiteral("token"), QStringLiteral("secret"), QStringLiteral("session"),          // tokens, session ids
        QStringLiteral("sign"),                                                                  // signatures
        QStringLiteral("key"),                                                                   // signing and encryption keys
        QStringLiteral("card"), QStringLiteral("bankno"), QStringLiteral("accountno"),         // card and account numbers
        QStringLiteral("idno"), QStringLiteral("idnumber"), QStringLiteral("identification"),  // ID numbers
        QStringLiteral("identity"), QStringLiteral("certno"),
        QStringLiteral("realname"), QStringLiteral("truename"),                                // the holder's name
        QStringLiteral("email"), QStringLiteral("address"),                                    // contact
        QStringLiteral("authorization"),                                                       // credentials of a header
    };
    for (const QString &family : families) {
        if (k.contains(family))
            return true;
    }
    // Verification codes ("code", "smsCode", "verifyCode"), not result codes.
    return k.endsWith(QLatin1String("code")) && !isStatusCode(k);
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

// Replaces capture 3 wherever capture 1 names a secret key.
QString maskedPairs(const QString &text, const QRegularExpression &pair)
{
    QString out;
    qsizetype from = 0;
    auto it = pair.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (!isSecretKey(m.captured(1)))
            continue;
        out += text.mid(from, m.capturedStart(3) - from) + kMask;
        from = m.capturedEnd(3);
    }
    return from == 0 ? text : out + text.mid(from);
}

} // namespace

QString maskedText(const QString &text)
{
    // A quoted key and a quoted value: JSON ("key":"value") and Qt's own
    // printing of maps (("key", QVariant(QString, "value"))).
    static const QRegularExpression quoted(
        QStringLiteral("\"([A-Za-z_][A-Za-z0-9_.-]*)\"(\\s*[,:=]\\s*(?:QVariant\\([A-Za-z]+,\\s*)?\")((?:[^\"\\\\]|\\\\.)*)"));
    // key = value, key: value and key=value, as log lines and printed
    // dictionaries and queries spell them.
    static const QRegularExpression bare(
        QStringLiteral("([A-Za-z_][A-Za-z0-9_.-]*)(\"?\\s*(?:=|:)\\s*\"?)([^\\s;,&\"'}\\])]+)"));
    // The parameters of a URL inside the text, wherever it sits ("打开
    // https://h/p.html?oauthToken=..."), also percent-encoded inside another URL.
    static const QRegularExpression query(QStringLiteral(
        "(?:[?&#;]|%3[Ff]|%26|%23)([A-Za-z_][A-Za-z0-9_.\\-]*)(=|%3[Dd])((?:(?!%26|%23)[^&#\\s\"'<>])*)"));
    // A credential header names its scheme before the secret ("Authorization: Bearer ...").
    static const QRegularExpression credentials(QStringLiteral(
        "\\b((?i:proxy-)?(?i:authorization))(\"?\\s*[:=]\\s*\"?)((?:[A-Za-z]+ +)?[^\\s;,&\"'}\\])]+)"));
    return maskedValue(maskedPairs(maskedPairs(maskedPairs(maskedPairs(text, query), credentials), quoted), bare));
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
        return maskedValue(value.toString());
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

QVariantMap masked(const QVariantMap &parameters)
{
    QVariantMap out;
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        out.insert(it.key(), isSecretKey(it.key()) ? QVariant(kMask) : masked(it.value()));
    return out;
}

QJsonValue masked(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(it.key(), isSecretKey(it.key()) ? QJsonValue(kMask) : masked(it.value()));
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
        const QString maskedForm = maskedValue(text);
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
    const int q = url.indexOf(QLatin1Char('?'));
    if (q < 0)
        return url;
    const int hash = url.indexOf(QLatin1Char('#'), q);
    const QString query = url.mid(q + 1, hash < 0 ? -1 : hash - q - 1);
    QStringList pairs = query.split(QLatin1Char('&'));
    for (QString &pair : pairs) {
        const int eq = pair.indexOf(QLatin1Char('='));
        const QString key = QUrl::fromPercentEncoding(pair.left(eq < 0 ? pair.size() : eq).toUtf8());
        if (eq >= 0 && isSecretKey(key))
            pair = pair.left(eq + 1) + kMask;
        else if (eq >= 0)
            pair = pair.left(eq + 1) + maskedValue(pair.mid(eq + 1));
    }
    return url.left(q + 1) + pairs.join(QLatin1Char('&')) + (hash < 0 ? QString() : url.mid(hash));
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
