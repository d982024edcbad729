#include "NvMoney.h"

#include <QRegularExpression>
#include <QtNumeric>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace NvMoney {

namespace {

// The shortest text that reads back as the same non-negative double, in
// fixed notation, into `out`; its end. Below 2^53 the whole part is exact.
// The smallest doubles take some 330 characters.
using ShortestText = char[400];
char *writeShortest(ShortestText &out, double value)
{
    return std::to_chars(out, out + sizeof out, value, std::chars_format::fixed).ptr;
}

// The amount in units of 10^-places yuan, rounded half away from zero on its
// shortest decimal text; nothing beyond kMaxCents cents.
std::optional<qint64> roundedUnits(double yuan, int places)
{
    // 10^13 yuan and a little: anything larger is refused before it is printed.
    if (!std::isfinite(yuan) || std::fabs(yuan) > 1.0e13 + 1.0)
        return std::nullopt;
    ShortestText text;
    char *const end = writeShortest(text, std::fabs(yuan));
    const char *const point = std::find(text, end, '.');
    const char *const fraction = point == end ? end : point + 1;
    const std::ptrdiff_t fractionSize = end - fraction;
    qint64 magnitude = 0;
    for (const char *c = text; c != point; ++c)
        magnitude = magnitude * 10 + (*c - '0');
    for (int i = 0; i < places; ++i)
        magnitude = magnitude * 10 + (i < fractionSize ? fraction[i] - '0' : 0);
    // Half away from zero on the magnitude: the first decimal cut off decides.
    if (fractionSize > places && fraction[places] >= '5')
        ++magnitude;
    if (magnitude > kMaxCents)
        return std::nullopt;
    return std::signbit(yuan) ? -magnitude : magnitude;
}

// "-1,234.56" or "-1234.56" into `out` (room for 32 characters); the end.
char *writeCents(char *out, qint64 cents, bool grouped)
{
    // Unsigned, so that the most negative value has a magnitude too.
    const quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    char whole[24];
    const char *const wholeEnd = std::to_chars(whole, whole + sizeof whole, magnitude / 100).ptr;
    if (cents < 0)
        *out++ = '-';
    const std::ptrdiff_t digits = wholeEnd - whole;
    for (std::ptrdiff_t i = 0; i < digits; ++i) {
        if (grouped && i > 0 && (digits - i) % 3 == 0)
            *out++ = ',';
        *out++ = whole[i];
    }
    *out++ = '.';
    *out++ = char('0' + magnitude % 100 / 10);
    *out++ = char('0' + magnitude % 10);
    return out;
}

QString centsText(qint64 cents, bool grouped)
{
    char text[32];
    return QString::fromLatin1(text, writeCents(text, cents, grouped) - text);
}

} // namespace

std::optional<qint64> typedCents(const QString &text, bool saturate)
{
    if (text.isEmpty())
        return 0;
    static const QRegularExpression pattern(QStringLiteral("^([0-9]*)(?:\\.([0-9]{0,2}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString whole = match.captured(1);
    QString fraction = match.captured(2);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    while (fraction.size() < 2)
        fraction.append(QLatin1Char('0'));
    // Digit by digit with an overflow check: as many digits as typed, exactly
    // while the cents fit 64 bits.
    qint64 cents = 0;
    for (const QChar digit : whole + fraction) {
        if (qMulOverflow(cents, qint64(10), &cents) || qAddOverflow(cents, qint64(digit.digitValue()), &cents))
            return saturate ? std::optional<qint64>(std::numeric_limits<qint64>::max()) : std::nullopt;
    }
    return cents;
}

qint64 shareCents(qint64 cents, double fraction)
{
    if (cents <= 0 || !std::isfinite(fraction) || fraction <= 0 || fraction > 1)
        return 0;
    // fraction = digits ÷ 10^places exactly, on its shortest text; at most 17
    // significant digits, so cents × digits stays within 128 bits.
    ShortestText text;
    char *const end = writeShortest(text, fraction);
    const char *const point = std::find(text, end, '.');
    const std::ptrdiff_t places = point == end ? 0 : end - point - 1;
    // Below 10^-38 the share of any 64-bit amount is less than a cent.
    if (places >= 38)
        return 0;
    unsigned __int128 digits = 0;
    for (const char *c = text; c != end; ++c) {
        if (*c != '.')
            digits = digits * 10 + unsigned(*c - '0');
    }
    unsigned __int128 scale = 1;
    for (std::ptrdiff_t i = 0; i < places; ++i)
        scale *= 10;
    return qint64(static_cast<unsigned __int128>(cents) * digits / scale);
}

std::optional<qint64> checkedCents(double yuan)
{
    return roundedUnits(yuan, 2);
}

qint64 cents(double yuan)
{
    if (std::isnan(yuan))
        return 0;
    if (const std::optional<qint64> exact = checkedCents(yuan))
        return *exact;
    return yuan < 0 ? -kMaxCents : kMaxCents;
}

QString plainText(qint64 cents)
{
    return centsText(cents, false);
}

QString wholeYuanText(double yuan)
{
    if (const std::optional<qint64> units = roundedUnits(yuan, 0))
        return QString::number(*units);
    return plainText(cents(yuan)).chopped(3);
}

QString groupedText(qint64 cents)
{
    return centsText(cents, true);
}

} // namespace NvMoney
