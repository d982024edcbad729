#include "NvMoney.h"

#include "NSString_FormatNumber.h"

#include <QLocale>
#include <QRegularExpression>
#include <QtNumeric>

#include <cmath>
#include <limits>

namespace NvMoney {

namespace {

// The amount in units of 10^-places yuan, rounded half away from zero on its
// shortest decimal text; nothing beyond kMaxCents cents.
std::optional<qint64> roundedUnits(double yuan, int places)
{
    // 10^13 yuan and a little: anything larger is refused before it is printed.
    if (!std::isfinite(yuan) || std::fabs(yuan) > 1.0e13 + 1.0)
        return std::nullopt;
    const QByteArray text = QByteArray::number(std::fabs(yuan), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf('.');
    const QByteArray whole = point < 0 ? text : text.left(point);
    const QByteArray fraction = point < 0 ? QByteArray() : text.mid(point + 1);
    qint64 magnitude = 0;
    for (const char c : whole)
        magnitude = magnitude * 10 + (c - '0');
    for (int i = 0; i < places; ++i)
        magnitude = magnitude * 10 + (i < fraction.size() ? fraction.at(i) - '0' : 0);
    // Half away from zero on the magnitude: the first decimal cut off decides.
    if (fraction.size() > places && fraction.at(places) >= '5')
        ++magnitude;
    if (magnitude > kMaxCents)
        return std::nullopt;
    return std::signbit(yuan) ? -magnitude : magnitude;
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
    const QByteArray text = QByteArray::number(fraction, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf('.');
    const qsizetype places = point < 0 ? 0 : text.size() - point - 1;
    // Below 10^-38 the share of any 64-bit amount is less than a cent.
    if (places >= 38)
        return 0;
    unsigned __int128 digits = 0;
    for (const char c : text) {
        if (c != '.')
            digits = digits * 10 + unsigned(c - '0');
    }
    unsigned __int128 scale = 1;
    for (qsizetype i = 0; i < places; ++i)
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
    // Unsigned, so that the most negative value has a magnitude too.
    const quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + QLatin1Char('.')
        + QStringLiteral("%1").arg(uint(magnitude % 100), 2, 10, QLatin1Char('0'));
}

QString wholeYuanText(double yuan)
{
    if (const std::optional<qint64> units = roundedUnits(yuan, 0))
        return QString::number(*units);
    return plainText(cents(yuan)).chopped(3);
}

QString groupedText(qint64 cents)
{
    QString text = plainText(cents);
    return FormatNumber::formatNumberWithString(text, text.size() - 4);
}

} // namespace NvMoney
