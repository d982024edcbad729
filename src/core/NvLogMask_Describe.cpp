#include "NvLogMask.h"
#include "NvLogMaskRules.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>

// Maps, lists and answers: each value masked as its key says, and the text
// form of log lines ("{key = value;}", "(a, b)").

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
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    default:
        return {};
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

// The value of a key, masked as its kind says (a log-in name aside).
template <typename Value> Value maskedByKey(const KeyKind &kind, const Value &value)
{
    if (keepsValue(kind, value))
        return value;
    return kind.kind == Kind::Secret ? Value(kMask) : masked(value);
}

// Beside a password, a plain "id" or "account" names who logs in.
bool isIdentifierBesidePassword(const QString &key)
{
    return key.compare(u"id", Qt::CaseInsensitive) == 0 || key.compare(u"account", Qt::CaseInsensitive) == 0
           || key.compare(u"login", Qt::CaseInsensitive) == 0;
}

bool holdsPassword(const QVariantMap &parameters)
{
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        if (keyKind(it.key()).password)
            return true;
    }
    return false;
}

QVariant maskedNumber(const QVariant &value, const QString &digits)
{
    const QString maskedForm = maskedDigits(digits);
    return maskedForm == digits ? value : QVariant(maskedForm);
}

// A hash is masked and described as a map: in the order of its keys.
QVariantMap mapOf(const QVariantHash &hash)
{
    QVariantMap map;
    for (auto it = hash.begin(); it != hash.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

// Whether a parameter's text is a log-in name: under a log-in name's key, or
// under a plain identifier's in a log-in request.
bool isLoginName(const KeyKind &kind, const QString &key, const QVariant &value, bool logIn)
{
    return (kind.kind == Kind::LoginName || (logIn && isIdentifierBesidePassword(key))) && value.typeId() == QMetaType::QString;
}

// A log-in name in a line: one too long to be a name is masked whole, unread.
QString loginNameInLine(const QString &value) { return value.size() <= 64 ? maskedLoginName(value) : kMask; }

} // namespace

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
        return value;
    }
}

QVariantMap masked(const QVariantMap &parameters)
{
    const bool logIn = holdsPassword(parameters);
    QVariantMap out;
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        const KeyKind kind = keyKind(it.key());
        const QVariant &value = it.value();
        const QVariant shown = isLoginName(kind, it.key(), value, logIn) ? QVariant(maskedLoginName(value.toString()))
                                                                        : maskedByKey(kind, value);
        out.insert(maskedText(it.key()), shown);
    }
    return out;
}

QJsonValue masked(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it) {
            const KeyKind kind = keyKind(it.key());
            const QJsonValue v = it.value();
            out.insert(maskedText(it.key()), kind.kind == Kind::LoginName && v.isString() ? QJsonValue(maskedLoginName(v.toString()))
                                                                                        : maskedByKey(kind, v));
        }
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
            out += s.left(room);
            cut = true;
            return;
        }
        out += s;
    }

    // A text of a value: only what the line keeps is masked.
    void addMasked(const QString &s)
    {
        if (cut)
            return;
        bool whole = true;
        add(maskedText(s, m_limit - out.size(), &whole));
        cut = cut || !whole;
    }

    qsizetype limit() const { return m_limit; }

private:
    qsizetype m_limit;
};

// The text form of an answer, masked when `mask`.
void describeJson(Line &line, const QJsonValue &value, bool mask);

void describeJsonMember(Line &line, const QString &key, const QJsonValue &v, bool mask)
{
    if (!mask) {
        describeJson(line, v, false);
        return;
    }
    if (line.cut) // a key longer than the line: its value is never shown
        return;
    const KeyKind kind = keyKind(key);
    if (keepsValue(kind, v))
        line.add(scalarText(v));
    else if (kind.kind == Kind::Secret)
        line.add(kMask);
    else if (kind.kind == Kind::LoginName && v.isString())
        line.add(loginNameInLine(v.toString()));
    else
        describeJson(line, v, true);
}

void describeJson(Line &line, const QJsonValue &value, bool mask)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        line.add(u"{");
        for (auto it = object.begin(); it != object.end() && !line.cut; ++it) {
            if (it != object.begin())
                line.add(u" ");
            if (mask)
                line.addMasked(it.key());
            else
                line.add(it.key());
            line.add(u" = ");
            describeJsonMember(line, it.key(), it.value(), mask);
            line.add(u";");
        }
        line.add(u"}");
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        line.add(u"(");
        for (qsizetype i = 0; i < array.size() && !line.cut; ++i) {
            if (i > 0)
                line.add(u", ");
            describeJson(line, array.at(i), mask);
        }
        line.add(u")");
    } else if (value.isString()) {
        if (mask)
            line.addMasked(value.toString());
        else
            line.add(value.toString());
    } else {
        line.add(scalarText(mask ? masked(value) : value));
    }
}

// describe(masked(value)) for parameters, as far as the line goes.
void describeMaskedVariant(Line &line, const QVariant &value);

void describeMaskedMap(Line &line, const QVariantMap &map)
{
    // In the order of its keys, each key masked as the line reaches it. A key
    // longer than the line fills it, and its value is never shown: only what
    // a line can hold of a key is read.
    bool identifier = false;
    for (auto it = map.begin(); it != map.end() && !identifier; ++it)
        identifier = isIdentifierBesidePassword(it.key());
    bool logIn = false;
    for (auto it = map.begin(); it != map.end() && identifier && !logIn; ++it)
        logIn = namesPassword(QStringView(it.key()).left(line.limit()));
    line.add(u"{");
    for (auto it = map.begin(); it != map.end() && !line.cut; ++it) {
        if (it != map.begin())
            line.add(u" ");
        line.addMasked(it.key());
        line.add(u" = ");
        if (line.cut)
            break;
        const QString &key = it.key();
        const QVariant &v = it.value();
        const KeyKind kind = keyKind(key);
        if (isLoginName(kind, key, v, logIn))
            line.add(loginNameInLine(v.toString()));
        else if (keepsValue(kind, v))
            line.add(scalarText(v));
        else if (kind.kind == Kind::Secret)
            line.add(kMask);
        else
            describeMaskedVariant(line, v);
        line.add(u";");
    }
    line.add(u"}");
}

void describeMaskedVariant(Line &line, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        describeMaskedMap(line, value.toMap());
        return;
    case QMetaType::QVariantHash:
        describeMaskedMap(line, mapOf(value.toHash()));
        return;
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        line.add(u"(");
        for (qsizetype i = 0; i < list.size() && !line.cut; ++i) {
            if (i > 0)
                line.add(u", ");
            describeMaskedVariant(line, list.at(i));
        }
        line.add(u")");
        return;
    }
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonValue:
        describeJson(line, value.toJsonValue(), true);
        return;
    case QMetaType::QString:
        line.addMasked(value.toString());
        return;
    default:
        line.add(scalarText(masked(value)));
        return;
    }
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
    Line line(std::numeric_limits<qsizetype>::max());
    describeJson(line, value, false);
    return line.out;
}

QString describeMasked(const QJsonValue &value, qsizetype limit, bool *whole)
{
    Line line(limit);
    describeJson(line, value, true);
    if (whole)
        *whole = !line.cut;
    return line.out;
}

QString describeMasked(const QVariantMap &parameters, qsizetype limit, bool *whole)
{
    Line line(limit);
    describeMaskedMap(line, parameters);
    if (whole)
        *whole = !line.cut;
    return line.out;
}

} // namespace NvLogMask
