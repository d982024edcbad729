#include "TextScan.h"

#include <QJsonDocument>
#include <QMetaType>

#include <charconv>
#include <cmath>
#include <limits>

namespace TextScan {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isFloatingType(int typeId) { return typeId == QMetaType::Double || typeId == QMetaType::Float; }

// NaN gives 0, and values at or beyond the limits saturate; 2^63-1 is not representable and
// becomes 2^63 as a double, so >= catches exactly the values that do not fit.
qint64 clampToInteger(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(d); // towards zero, as a C conversion does
}

} // namespace

bool isNumericType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// QChar::isSpace accepts Unicode white space, not only ASCII; a start at or past the end comes
// back unchanged.
qsizetype skipSpaces(QStringView text, qsizetype from)
{
    while (from < text.size() && text.at(from).isSpace())
        ++from;
    return from;
}

// No digits, including a sign with nothing after it, leaves ok false and value 0; overflowing
// digits are still consumed, so end lands past the whole number.
IntegerScan scanInteger(QStringView text, qsizetype from)
{
    IntegerScan result;
    qsizetype i = skipSpaces(text, from);
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    const qsizetype firstDigit = i;
    quint64 magnitude = 0;
    bool overflow = false;
    // The negative limit is one larger because -2^63 has no positive counterpart; the unsigned
    // magnitude can hold it.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    while (i < text.size() && isAsciiDigit(text.at(i))) {
        const quint64 digit = quint64(text.at(i).unicode() - u'0');
        if (!overflow) {
            // Tests magnitude*10+digit > limit without overflowing: with limit
            // 9223372036854775807, magnitude 922337203685477580 and digit 8, (limit-8)/10 is
            // 922337203685477579, so this overflows, while digit 7 just fits.
            if (magnitude > (limit - digit) / 10)
                overflow = true;
            else
                magnitude = magnitude * 10 + digit;
        }
        ++i;
    }
    if (i == firstDigit)
        return result;
    result.ok = true;
    result.end = i;
    if (overflow)
        magnitude = limit;
    // The unsigned negation wraps, and for magnitude 2^63 the two's-complement result is the
    // signed minimum.
    result.value = negative ? qint64(0 - magnitude) : qint64(magnitude);
    return result;
}

// Finds the extent of the number by hand (digits, an optional '.' with digits, then an exponent),
// and from_chars parses only that slice; the sign is stripped first and applied after.
DoubleScan scanDouble(QStringView text, qsizetype from)
{
    DoubleScan result;
    qsizetype i = skipSpaces(text, from);
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    const qsizetype numberStart = i;
    qsizetype digits = 0;
    while (i < text.size() && isAsciiDigit(text.at(i))) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text.at(i) == u'.') {
        qsizetype j = i + 1;
        qsizetype fraction = 0;
        while (j < text.size() && isAsciiDigit(text.at(j))) {
            ++j;
            ++fraction;
        }
        // A '.' counts only when a digit is on either side, so ".5" and "5." read but a lone "."
        // leaves ok false.
        if (digits + fraction > 0) {
            digits += fraction;
            i = j;
        }
    }
    if (digits == 0)
        return result;
    // An exponent counts only when digits follow it.
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text.at(j) == u'-' || text.at(j) == u'+'))
            ++j;
        // For "2e" or "2e+" the exponent is dropped and end stays after the 2, giving 2.
        if (j < text.size() && isAsciiDigit(text.at(j))) {
            while (j < text.size() && isAsciiDigit(text.at(j)))
                ++j;
            i = j;
        }
    }
    // from_chars rejects a leading '+', which is why the sign was taken off above.
    const QByteArray latin = text.sliced(numberStart, i - numberStart).toLatin1();
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    Q_UNUSED(ptr);
    // For example, "1e-400" reads as 0 and "1e400" as infinity, before the sign is applied.
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; read it as strtod would
        const QByteArray lower = latin.toLower();
        const qsizetype e = lower.indexOf('e');
        const bool tiny = e >= 0 && e + 1 < lower.size() && lower.at(e + 1) == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    result.ok = true;
    result.value = negative ? -value : value;
    result.end = i;
    return result;
}

bool textIsTrue(QStringView text)
{
    qsizetype i = skipSpaces(text);
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    // "007" reads as yes, "0" and "000" run to the end and read as no, and "0.5" stops at '.' and
    // reads as no.
    while (i < text.size() && text.at(i) == u'0')
        ++i;
    if (i >= text.size())
        return false;
    const QChar c = text.at(i);
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

bool toBool(const QVariant &value)
{
    const int type = value.typeId();
    if (type == QMetaType::Bool)
        return value.toBool();
    // Compared as doubles so that 0.5 is yes; converting to an integer first would truncate it to
    // 0.
    if (isFloatingType(type))
        return value.toDouble() != 0.0;
    if (isNumericType(type))
        return value.toLongLong() != 0 || value.toULongLong() != 0;
    if (type == QMetaType::QString)
        return textIsTrue(value.toString());
    return false;
}

qint64 toInteger(const QVariant &value)
{
    const int type = value.typeId();
    if (type == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (isFloatingType(type))
        return clampToInteger(value.toDouble());
    // Unsigned values above the signed maximum saturate instead of turning negative: 2^64-1 gives
    // 9223372036854775807.
    if (type == QMetaType::ULongLong || type == QMetaType::ULong) {
        const quint64 u = value.toULongLong();
        return u > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(u);
    }
    if (isNumericType(type))
        return value.toLongLong();
    // Reads the leading integer: "12abc" gives 12, "1.9" gives 1, and text without digits gives 0.
    if (type == QMetaType::QString)
        return scanInteger(value.toString()).value;
    return 0;
}

double toDouble(const QVariant &value)
{
    const int type = value.typeId();
    if (type == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    if (isNumericType(type))
        return value.toDouble();
    // "3.5kg" reads as 3.5, and text without a number gives 0.
    if (type == QMetaType::QString)
        return scanDouble(value.toString()).value;
    return 0.0;
}

QString description(const QVariant &value)
{
    const int type = value.typeId();
    if (!value.isValid())
        return QString();
    if (type == QMetaType::Nullptr)
        return QStringLiteral("<null>");
    if (type == QMetaType::QString)
        return value.toString();
    if (type == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isFloatingType(type)) {
        const double d = value.toDouble();
        // Whole values below 10^15 print without decimals, so 3.0 becomes "3"; others use the
        // shortest text that reads back the same, so 0.1 becomes "0.1".
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    if (type == QMetaType::ULongLong || type == QMetaType::ULong)
        return QString::number(value.toULongLong());
    if (isNumericType(type))
        return QString::number(value.toLongLong());
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList || type == QMetaType::QVariantMap
        || type == QMetaType::QVariantHash) {
        // Nested elements follow QJsonDocument's conversion, not this function's rules.
        return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
    }
    // QVariant::toString gives an empty string for types it cannot convert.
    return value.toString();
}

} // namespace TextScan
