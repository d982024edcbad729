/*
 * Builds the display texts for money, percentages, dates and repayment types. Money goes through
 * NvMoney's cent rounding and grouping. Other numbers get their digits from fixedText or TextScan
 * and their separators from formatNumberWithString. Repayment names come from a built-in table
 * unless the documents-folder plist overrides them.
 */
#include "NSString_FormatNumber.h"
#include "NvMoney.h"

#include "TextScan.h"

#include "platform/AppHome.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace FormatNumber {

namespace {

QString cutTrailingZeros(QString text)
{
    // Zeros are cut only from the end, and the guard allows at most the text's length of chops:
    // "100.000000" becomes "100." and then "100".
    for (qsizetype guard = text.size(); guard > 0 && text.endsWith(u'0'); --guard)
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

QString formatNumberWithString(QString &text, qsizetype startIndex)
{
    if (startIndex <= 0 || startIndex >= text.size())
        return text;
    // A sign belongs to no digit group: the lowest place a separator may go is
    // after the first digit.
    const qsizetype lowest = (text.at(0) == u'-' || text.at(0) == u'+') ? 2 : 1;
    int count = 0;
    // Walks left from the last integer digit and inserts a comma before every third digit counted.
    // For "1234567" with startIndex 6, commas go in at 4 and then 1, giving "1,234,567"; for
    // "-123" the walk stops at lowest 2, so no comma follows the sign.
    for (qsizetype i = startIndex; i >= lowest; --i) {
        if (++count == 3) {
            text.insert(i, u',');
            count = 0;
        }
    }
    return text;
}

QString stringFormatNumberWithFloat(double value)
{
    return NvMoney::groupedText(NvMoney::cents(value));
}

QString unknownFigure()
{
    return QStringLiteral("----");
}

QString fixedText(double value, int decimals)
{
    // std::to_chars rounds the double's exact value as printf does, without
    // its format parsing (400 characters hold every finite double with up to
    // 20 decimals).
    char buffer[400];
    // Finite values with 0 to 20 decimals use to_chars; anything else, such as a NaN or more
    // decimals, falls back to snprintf.
    if (std::isfinite(value) && decimals >= 0 && decimals <= 20)
        return QString::fromLatin1(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr - buffer);
    const int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    if (n < 0)
        return QString();
    if (n < int(sizeof buffer))
        return QString::fromLatin1(buffer, n);
    // A result longer than the stack buffer is written again into a heap buffer sized from the
    // first call's count, plus one for the terminating NUL.
    QByteArray big(n + 1, Qt::Uninitialized);
    std::snprintf(big.data(), size_t(big.size()), "%.*f", decimals, value);
    return QString::fromLatin1(big.constData(), n);
}

QString stringFormatPercentNumberWithFloat(float value)
{
    QString text = fixedText(double(value), 2) + u'%';
    // For a finite value ".xx%" takes four characters, so size minus 5 is the last integer digit:
    // "1234.50%" has size 8, giving index 3.
    return formatNumberWithString(text, text.size() - 5);
}

QString stringFormatNumberWithDecimal(const QVariant &value)
{
    QString text = TextScan::description(value);
    const qsizetype point = text.indexOf(u'.');
    return formatNumberWithString(text, point >= 0 ? point - 1 : text.size() - 1);
}

QString stringDisposeWithFloat(double value)
{
    return cutTrailingZeros(fixedText(value, 6));
}

QString stringDisposeAndFormatWithFloat(double value)
{
    return cutTrailingZeros(stringFormatNumberWithFloat(value));
}

QString stringWithUnit(double value)
{
    // 25000 becomes the money text of 2.5 followed by 万; 9999.99 stays plain money text.
    if (value >= 10000.0)
        return stringFormatNumberWithFloat(value / 10000.0) + QStringLiteral("万");
    return stringFormatNumberWithFloat(value);
}

QString stringWithTimeInterval(qint64 seconds, const QString &format)
{
    const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::systemTimeZone());
    return QLocale::system().toString(time, format);
}

QString stringWithTimeIntervalMilliseconds(qint64 milliseconds, const QString &format)
{
    return stringWithTimeInterval(milliseconds / 1000, format);
}

QString filterHtmlString(const QString &text)
{
    QString result = text;
    result.remove(QStringLiteral("<br/>"));
    result.remove(QStringLiteral("<br />"));
    result.remove(QStringLiteral("</br>"));
    result.remove(QStringLiteral("</ br>"));
    return result;
}

QString repayText(qint64 type)
{
    QString builtIn;
    switch (type) {
    case 1: builtIn = QStringLiteral("按月分期还款"); break;
    case 2: builtIn = QStringLiteral("一次性还款"); break;
    case 3: builtIn = QStringLiteral("每月还息到期还本"); break;
    case 4: builtIn = QStringLiteral("提前付息到期还本"); break;
    case 5: builtIn = QStringLiteral("每月提前还息到期还本"); break;
    case 10: builtIn = QStringLiteral("按季付息到期还本"); break;
    // An unknown type returns at once, without reading the plist.
    default: return QStringLiteral("加载异常");
    }
    // Read afresh on every call: the server list may have been replaced since.
    const QVariant list = PropertyList::readFile(AppHome::documentPath(QStringLiteral("repayTypes.plist")));
    const QVariant types = list.toMap().value(QStringLiteral("repayTypes"));
    const QVariant stored = types.toMap().value(QString::number(type));
    // A stored name replaces the built-in one only when it is a string of at least two characters.
    if (stored.typeId() == QMetaType::QString && stored.toString().size() >= 2)
        return stored.toString();
    return builtIn;
}

QVariant filterNullString(const QVariant &value)
{
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
        return QString(QLatin1String(""));
    return value;
}

} // namespace FormatNumber
