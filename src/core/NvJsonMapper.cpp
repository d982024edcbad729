#include "core/NvJsonMapper.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>

namespace NvJson::detail {

namespace {

// 2^63 as a double: the first value outside qint64 on either side (-2^63
// itself is qint64's minimum, but a double of that value may stand for any
// number near it, -9223372036854775809 among them).
constexpr double kInt64Bound = 9223372036854775808.0;

bool truncatedInteger(double d, qint64 &out)
{
    if (!std::isfinite(d) || d >= kInt64Bound || d <= -kInt64Bound)
        return false;
    out = static_cast<qint64>(std::trunc(d));
    return true;
}

// Qt keeps JSON integers that fit 64 bits exactly (not as double), so ids
// beyond 2^53 survive. A number beyond them becomes a double, and one that
// rounds to -2^63 is then kept as qint64's minimum: that value may stand for
// any number near it and is no exact integer.
bool exactInteger(QJsonValueConstRef value, qint64 &out)
{
    // toInteger() gives the default for a number that is no whole number
    // within 64 bits; the default is the one value refused anyway.
    const qint64 whole = value.toInteger(std::numeric_limits<qint64>::min());
    if (whole == std::numeric_limits<qint64>::min())
        return false;
    out = whole;
    return true;
}

// A JSON number without a fraction, as a 64-bit integer.
bool integralValue(QJsonValueConstRef value, qint64 &out)
{
    if (exactInteger(value, out))
        return true;
    const double d = value.toDouble();
    return d == std::trunc(d) && truncatedInteger(d, out);
}

// Plain decimal text ("1234.50", "-3", "0.05"): what servers send for
// amounts, read without QString::toDouble's locale machinery. Both read the
// exact decimal and round it once to the nearest double, so they agree on
// every such text; any other form goes the general way.
bool plainDecimal(QStringView text, double &out)
{
    char digits[64];
    const qsizetype n = text.size();
    if (n == 0 || n > qsizetype(sizeof digits))
        return false;
    qsizetype i = 0;
    if (text[0] == u'-')
        ++i;
    const qsizetype wholeFrom = i;
    while (i < n && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    const qsizetype wholeDigits = i - wholeFrom;
    if (wholeDigits == 0 || (wholeDigits > 1 && text[wholeFrom] == u'0'))
        return false;
    if (i < n) {
        if (text[i] != u'.' || i + 1 == n)
            return false;
        for (++i; i < n; ++i) {
            if (text[i] < u'0' || text[i] > u'9')
                return false;
        }
    }
    for (qsizetype k = 0; k < n; ++k)
        digits[k] = char(text[k].unicode());
    const auto [end, ec] = std::from_chars(digits, digits + n, out);
    return ec == std::errc() && end == digits + n && std::isfinite(out);
}

bool numberFromText(const QString &text, double &out)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    if (plainDecimal(trimmed, out))
        return true;
    bool ok = false;
    const double d = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    out = d;
    return true;
}

bool integerFromText(const QString &text, qint64 &out)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qint64 n = trimmed.toLongLong(&ok);
    if (ok) {
        out = n;
        return true;
    }
    double d = 0;
    return numberFromText(trimmed, d) && truncatedInteger(d, out);
}

bool numberOf(QJsonValueConstRef value, double &out)
{
    switch (value.type()) {
    case QJsonValue::Double:
        out = value.toDouble();
        return true;
    case QJsonValue::String:
        return numberFromText(value.toString(), out);
    case QJsonValue::Bool:
        out = value.toBool() ? 1 : 0;
        return true;
    default:
        return false;
    }
}

// Seconds since 1970 as milliseconds, within the range QDateTime and
// ECMAScript agree on (100,000,000 days either side).
bool epochMsecs(double seconds, qint64 &out)
{
    const double ms = std::round(seconds * 1000.0);
    if (!std::isfinite(ms) || std::fabs(ms) > 8.64e15)
        return false;
    out = static_cast<qint64>(ms);
    return true;
}

} // namespace

bool read(QJsonValueConstRef value, QString &out)
{
    switch (value.type()) {
    case QJsonValue::String:
        out = value.toString();
        return true;
    case QJsonValue::Double: {
        qint64 n = 0;
        if (integralValue(value, n))
            out = QString::number(n);
        else
            out = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        return true;
    }
    case QJsonValue::Bool:
        out = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    default:
        return false;
    }
}

bool read(QJsonValueConstRef value, qint64 &out)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return exactInteger(value, out) || truncatedInteger(value.toDouble(), out);
    case QJsonValue::String:
        return integerFromText(value.toString(), out);
    case QJsonValue::Bool:
        out = value.toBool() ? 1 : 0;
        return true;
    default:
        return false;
    }
}

bool read(QJsonValueConstRef value, qint32 &out)
{
    qint64 wide = 0;
    if (!read(value, wide) || wide < std::numeric_limits<qint32>::min()
        || wide > std::numeric_limits<qint32>::max())
        return false;
    out = static_cast<qint32>(wide);
    return true;
}

bool read(QJsonValueConstRef value, double &out)
{
    return numberOf(value, out);
}

bool read(QJsonValueConstRef value, bool &out)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        out = value.toBool();
        return true;
    case QJsonValue::Double:
        out = value.toDouble() != 0.0;
        return true;
    case QJsonValue::String: {
        // Like a text's boolValue: blanks, a sign and leading zeros are skipped,
        // then Y, y, T, t or a digit 1-9 means true.
        const QString text = value.toString();
        qsizetype i = 0;
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        while (i < text.size() && text.at(i) == u'0')
            ++i;
        const QChar c = i < text.size() ? text.at(i) : QChar();
        out = c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
        return true;
    }
    default:
        return false;
    }
}

bool read(QJsonValueConstRef value, QDateTime &out)
{
    if (value.type() != QJsonValue::Double && value.type() != QJsonValue::String)
        return false;
    double seconds = 0;
    qint64 ms = 0;
    if (!numberOf(value, seconds) || !epochMsecs(seconds, ms))
        return false;
    out = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    return true;
}

bool read(QJsonValueConstRef value, QJsonArray &out)
{
    if (!value.isArray())
        return false;
    out = value.toArray();
    return true;
}

bool read(QJsonValueConstRef value, QJsonObject &out)
{
    if (!value.isObject())
        return false;
    out = value.toObject();
    return true;
}

QJsonValue write(const QString &value) { return value; }
QJsonValue write(qint64 value) { return value; }
QJsonValue write(qint32 value) { return value; }
QJsonValue write(double value) { return value; }
QJsonValue write(bool value) { return value; }
QJsonValue write(const QJsonArray &value) { return value; }
QJsonValue write(const QJsonObject &value) { return value; }

QJsonValue write(const QDateTime &value)
{
    if (!value.isValid())
        return QJsonValue::Null;
    const qint64 ms = value.toMSecsSinceEpoch();
    if (ms % 1000 == 0)
        return ms / 1000;
    return double(ms) / 1000.0;
}

std::optional<QJsonObject> parseObjectText(const QByteArray &text, int *error)
{
    if (text.trimmed().isEmpty()) {
        setError(error, NoInput);
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        setError(error, InvalidJsonText);
        return std::nullopt;
    }
    if (!document.isObject()) {
        setError(error, KeyOrTypeError);
        return std::nullopt;
    }
    return document.object();
}

} // namespace NvJson::detail
