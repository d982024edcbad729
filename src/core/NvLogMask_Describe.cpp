#include "NvLogMask.h"
#include "NvLogMaskReads.h"
#include "NvLogMaskKeys.h"
#include "NvLogMaskRules.h"
#include "NvLogMaskShapes.h"
#include "TextScan.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>

// Maps, lists and answers: each member shown by one rule, for maps, hashes and
// JSON objects alike, as data (masked()) or written in the text form of log
// lines ("{key = value;}", "(a, b)") by one writer, as far as a line's limit or
// whole: describe(masked(value)) is describeMasked(value) with no limit.

namespace NvLogMask {

using namespace Rules;

namespace {

// A number's text as the mask reads it: an integer's digits, or the shortest
// decimal form.
QString numberText(double d)
{
    const qint64 i = qint64(d);
    if (std::abs(d) < 9.2e18 && double(i) == d)
        return QString::number(i);
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// Whether a value is a text, or converts to one (a byte array, a URL, a
// date): it is masked, kept and shown as that text, never written unread.
// Numbers and flags have rules of their own; lists and maps are read member
// by member.
bool isText(const QVariant &value)
{
    if (TextScan::isNumericType(value.typeId()))
        return false;
    switch (value.typeId()) {
    case QMetaType::QString:
        return true;
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
    case QMetaType::Bool:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonValue:
        return false;
    default:
        return value.canConvert<QString>();
    }
}
bool isText(const QJsonValue &value) { return value.isString(); }

// A number's or a text's text, as a time or a record is read; null for anything else.
QString keptText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    default:
        return isText(value) ? value.toString() : QString();
    }
}
// A JSON number keeps a 64-bit integer exactly.
QString numberText(const QJsonValue &value)
{
    const qint64 i = value.toInteger();
    return double(i) == value.toDouble() ? QString::number(i) : numberText(value.toDouble());
}

QString keptText(const QJsonValue &value)
{
    return value.isDouble() ? numberText(value) : value.isString() ? value.toString() : QString();
}

bool isCount(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        return isCountText(numberText(value.toDouble()));
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
    case QMetaType::QVariantHash:
    case QMetaType::QStringList:
        return false;
    default:
        return isCountText(value.toString());
    }
}
bool isCount(const QJsonValue &value)
{
    return value.isBool() || (value.isDouble() && isCountText(numberText(value)))
           || (value.isString() && isCountText(value.toString()));
}

template <typename Value> bool keepsValue(const KeyKind &kind, const Value &value)
{
    if (kind.kept == Kept::Count)
        return kind.kind != Kind::Plain && isCount(value);
    return keeps(kind, keptText(value)); // a time, a record
}

// --- The member rule: one for maps, hashes and JSON objects alike -----------

// Beside a password, a plain "id" or "account" names who logs in.
bool isIdentifierBesidePassword(const QString &key)
{
    Reads::lookedUp(QStringView(key).left(7), 3); // each word read as far as the longest
    return key.compare(u"id", Qt::CaseInsensitive) == 0 || key.compare(u"account", Qt::CaseInsensitive) == 0
           || key.compare(u"login", Qt::CaseInsensitive) == 0;
}

// Whether the members of a map or an object are a log-in, a password among
// them: asked when a plain identifier's text is shown, and the keys read once,
// each only as far as `reach` (what a line can show of it).
template <typename Map> class LogIn
{
public:
    LogIn(const Map &map, qsizetype reach) : m_map(map), m_reach(reach) {}

    bool operator()() const
    {
        if (!m_known) {
            for (auto it = m_map.begin(); it != m_map.end() && !m_logIn; ++it) {
                const QString key = it.key();
                m_logIn = namesPassword(QStringView(key).left(m_reach));
            }
            m_known = true;
        }
        return m_logIn;
    }

private:
    const Map &m_map;
    qsizetype m_reach;
    mutable bool m_known = false;
    mutable bool m_logIn = false;
};

// A log-in name too long to be one is masked whole, unread.
constexpr qsizetype kLongestLoginName = 64;
QString loginNameShown(const QString &value) { return value.size() <= kLongestLoginName ? maskedLoginName(value) : kMask; }

// What a member shows: its value as it is (a time, a flag or a count that its
// key allows), the mask (a secret's), a log-in name's form, or its value
// masked as any value is.
enum class Shown : quint8 { AsItIs, Mask, LoginName, Masked };

template <typename Value, typename Map> Shown shownOf(const QString &key, const Value &value, const LogIn<Map> &logIn)
{
    const KeyKind kind = memberKeyKind(key);
    if (keepsValue(kind, value))
        return Shown::AsItIs;
    if (isText(value) && (kind.kind == Kind::LoginName || (isIdentifierBesidePassword(key) && logIn())))
        return Shown::LoginName;
    return kind.kind == Kind::Secret ? Shown::Mask : Shown::Masked;
}

// A member's value as shown, but for one masked as any value is.
template <typename Value> Value shownValue(Shown shown, const Value &value)
{
    switch (shown) {
    case Shown::Mask:
        return Value(kMask);
    case Shown::LoginName:
        return Value(loginNameShown(value.toString()));
    case Shown::AsItIs:
    case Shown::Masked:
        break;
    }
    return value;
}

template <typename Value, typename Map> Value maskedMember(const QString &key, const Value &value, const LogIn<Map> &logIn)
{
    const Shown shown = shownOf(key, value, logIn);
    return shown == Shown::Masked ? masked(value) : shownValue(shown, value);
}

QVariant maskedNumber(const QVariant &value, const QString &digits)
{
    const QString maskedForm = maskedDigits(digits);
    return maskedForm == digits ? value : QVariant(maskedForm);
}

// A hash is masked and described as a map: in the order of its keys.
QVariantMap mapOf(const QVariantHash &hash)
{
    Reads::add(hash.size());
    QVariantMap map;
    for (auto it = hash.begin(); it != hash.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

constexpr qsizetype kWhole = std::numeric_limits<qsizetype>::max();

} // namespace

// Masked as data: each key masked as a text, each value by the member rule. A
// map holds a key once: of two keys that mask alike, the later in key order
// stays (a description keeps both).
QVariant masked(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        return masked(value.toMap());
    case QMetaType::QVariantHash:
        return masked(mapOf(value.toHash()));
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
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
    case QMetaType::ULong:
        return maskedNumber(value, value.toString());
    case QMetaType::Double:
    case QMetaType::Float:
        return maskedNumber(value, numberText(value.toDouble()));
    default:
        return isText(value) ? QVariant(maskedText(value.toString())) : value;
    }
}

QVariantMap masked(const QVariantMap &parameters)
{
    const LogIn logIn(parameters, kWhole);
    QVariantMap out;
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        out.insert(maskedText(it.key()), maskedMember(it.key(), it.value(), logIn));
    return out;
}

QJsonValue masked(const QJsonValue &value)
{
    if (value.isObject()) {
        const QJsonObject in = value.toObject();
        const LogIn logIn(in, kWhole);
        QJsonObject out;
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(maskedText(it.key()), maskedMember(it.key(), QJsonValue(it.value()), logIn));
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
        const QString digits = numberText(value);
        const QString maskedForm = maskedDigits(digits);
        if (maskedForm != digits)
            return QJsonValue(maskedForm);
    }
    return value;
}

namespace {

// --- The text form: one writer, as far as a line's limit ----------------------

QString scalarText(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("(null)");
    switch (value.typeId()) {
    case QMetaType::Nullptr: // an answer's null, as a map holds it
        return QStringLiteral("<null>");
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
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
    case QJsonValue::Double:
        return numberText(value);
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Object:
    case QJsonValue::Array:
        break;
    }
    return {};
}

// A line being written, as far as `limit`: each text is cut to what the line
// keeps before it is masked, so a large value costs what the line keeps.
class Line
{
public:
    explicit Line(qsizetype limit) : m_limit(limit) {}

    QString out;
    bool cut = false;

    // Text the line holds as it is (masked already, or the description's own).
    void add(QStringView s)
    {
        if (cut)
            return;
        if (out.size() + s.size() > m_limit) {
            qsizetype room = m_limit - out.size();
            if (room > 0 && s.at(room - 1).isHighSurrogate())
                --room;
            s = s.left(room);
            cut = true;
        }
        Reads::add(s.size());
        out += s;
    }

    // A text of a value or a key: only what the line keeps is masked.
    void addMasked(const QString &s)
    {
        if (cut)
            return;
        bool whole = true;
        add(maskedText(s, m_limit - out.size(), &whole));
        cut = cut || !whole;
    }

    void addText(const QString &s, bool mask)
    {
        if (mask)
            addMasked(s);
        else
            add(s);
    }

    qsizetype limit() const { return m_limit; }

private:
    qsizetype m_limit;
};

// A value written out, masked when `mask`: maps, hashes and objects as
// "{key = value;}", lists and arrays as "(a, b)".
void describeValue(Line &line, const QVariant &value, bool mask);
void describeValue(Line &line, const QJsonValue &value, bool mask);

const QVariant &valueOf(QVariantMap::const_iterator it) { return it.value(); }
QJsonValue valueOf(QJsonObject::const_iterator it) { return it.value(); }

// The members in the order of their keys, each key masked as the line reaches
// it and each value shown by the member rule: what masked() holds, written.
// A key longer than the line fills it, and its value is never read.
template <typename Map> void describeMap(Line &line, const Map &map, bool mask)
{
    const LogIn logIn(map, line.limit());
    line.add(u"{");
    for (auto it = map.begin(); it != map.end() && !line.cut; ++it) {
        const QString key = it.key();
        if (it != map.begin())
            line.add(u" ");
        line.addText(key, mask);
        line.add(u" = ");
        if (line.cut)
            break;
        const auto &value = valueOf(it);
        const Shown shown = mask ? shownOf(key, value, logIn) : Shown::AsItIs;
        if (shown == Shown::Masked)
            describeValue(line, value, true);
        else
            describeValue(line, shownValue(shown, value), false);
        line.add(u";");
    }
    line.add(u"}");
}

template <typename List> void describeList(Line &line, const List &list, bool mask)
{
    line.add(u"(");
    for (qsizetype i = 0; i < list.size() && !line.cut; ++i) {
        if (i > 0)
            line.add(u", ");
        describeValue(line, list.at(i), mask);
    }
    line.add(u")");
}

void describeValue(Line &line, const QVariant &value, bool mask)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        describeMap(line, value.toMap(), mask);
        return;
    case QMetaType::QVariantHash:
        describeMap(line, mapOf(value.toHash()), mask);
        return;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        describeList(line, value.toList(), mask);
        return;
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonValue:
        describeValue(line, value.toJsonValue(), mask);
        return;
    default:
        if (isText(value))
            line.addText(value.toString(), mask);
        else
            line.add(scalarText(mask ? masked(value) : value));
        return;
    }
}

void describeValue(Line &line, const QJsonValue &value, bool mask)
{
    if (value.isObject())
        describeMap(line, value.toObject(), mask);
    else if (value.isArray())
        describeList(line, value.toArray(), mask);
    else if (value.isString())
        line.addText(value.toString(), mask);
    else
        line.add(scalarText(mask ? masked(value) : value));
}

template <typename Value> QString described(const Value &value, qsizetype limit, bool mask, bool *whole)
{
    Line line(limit);
    describeValue(line, value, mask);
    if (whole)
        *whole = !line.cut;
    return line.out;
}

} // namespace

QString describe(const QVariant &value) { return described(value, kWhole, false, nullptr); }

QString describe(const QJsonValue &value) { return described(value, kWhole, false, nullptr); }

QString describeMasked(const QJsonValue &value, qsizetype limit, bool *whole) { return described(value, limit, true, whole); }

QString describeMasked(const QVariantMap &parameters, qsizetype limit, bool *whole)
{
    return described(QVariant(parameters), limit, true, whole);
}

qint64 charactersRead() { return Reads::g_total; }

void resetCharactersRead() { Reads::g_total = 0; }

} // namespace NvLogMask
