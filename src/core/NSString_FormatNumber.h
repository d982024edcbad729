#pragma once

#include <QString>
#include <QVariant>

// The app's one set of money, percent, date and repayment-type texts.
namespace FormatNumber {

// Money: to the cent by the one rounding rule (NvMoney.h), then thousands
// separators (1234567.891 -> "1,234,567.89", 25860.125 -> "25,860.13").
QString stringFormatNumberWithFloat(double value);
// What a figure not known yet reads as, wherever figures are shown: no answer
// that holds it has come (not yet, or only failures). Never a zero, which
// would read as an amount held.
QString unknownFigure();
// "%.<decimals>f" as the C library's printf writes it: the exact value of
// the double, rounded (2.675 -> "2.67" with 2: the double is just below),
// an exact tie to the even digit (0.125 -> "0.12"), "-0.00" for -0.0,
// "nan", "-nan", "inf", "-inf".
QString fixedText(double value, int decimals);
// Percent: "%.2f%%", then separators in the integer part (1234.5 -> "1,234.50%").
QString stringFormatPercentNumberWithFloat(float value);
// The object's description with separators in its integer part, every decimal kept.
QString stringFormatNumberWithDecimal(const QVariant &value);
// The grouping step: startIndex is the position of the last digit of the
// integer part. Changes text in place and returns a copy of it. A leading
// "-" or "+" is never followed by a separator.
QString formatNumberWithString(QString &text, qsizetype startIndex);
// "%f", then trailing zeros and a trailing "." cut (12.5 -> "12.5", 100 -> "100").
// Double, like every amount: a single-precision value loses cents above
// about 130,000 yuan (1,234,567.89 printed as 1,234,567.88).
QString stringDisposeWithFloat(double value);
// The money text, then trailing zeros and a trailing "." cut (1000 -> "1,000").
QString stringDisposeAndFormatWithFloat(double value);
// 10000 or more: the money text of value / 10000 followed by "万"; else the money text.
QString stringWithUnit(double value);
// Seconds since 1970-01-01 UTC, in the device's time zone and locale, with a
// date format such as "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss".
QString stringWithTimeInterval(qint64 seconds, const QString &format);
// The same for the server's millisecond times (cut to whole seconds).
QString stringWithTimeIntervalMilliseconds(qint64 milliseconds, const QString &format);
// The text without its HTML line breaks ("<br/>", "<br />", "</br>", "</ br>").
QString filterHtmlString(const QString &text);
// The display text of a repayment type; texts stored in Documents/repayTypes.plist
// take precedence over the built-in ones, and unknown types give "加载异常".
QString repayText(qint64 type);
// An empty text for nil (invalid) or null, else the value itself.
QVariant filterNullString(const QVariant &value);

} // namespace FormatNumber
