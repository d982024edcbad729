#pragma once

#include <QString>

#include <optional>

// Money in integer cents, and the one rounding rule from yuan to cents that
// every amount the app shows or sends follows.
//
// Rule: the amount is taken as the shortest decimal text that reads back as
// the same double (for a number from a JSON answer, the text the server sent)
// and rounded to the cent half away from zero: 25860.125 -> 25860.13,
// 1.005 -> 1.01, -0.125 -> -0.13. Rounding the binary value instead would
// turn 1.005 (stored as 1.00499999...) into 1.00, and printf's ties-to-even
// would turn 25860.125 into 25860.12.
namespace NvMoney {

// 10^13 yuan, the largest amount an answer may carry (NvCheckedNumber.h):
// far above any balance, and sums and a factor of 1000 still fit 64 bits.
inline constexpr qint64 kMaxCents = 1'000'000'000'000'000LL;

// The cents of an amount in yuan by the rule above; nothing when it is not
// finite or beyond kMaxCents either way.
std::optional<qint64> checkedCents(double yuan);
// The same, held to -kMaxCents..kMaxCents (0 for NaN): for amounts already
// checked where they came in, or computed from such amounts.
qint64 cents(double yuan);

// The share `fraction` of an amount of `cents`, cut down to the cent: the
// most a share of the amount may come to (1,234.56 at 0.01: 12.34; 5,000.00
// at 0.01: 50.00). The fraction is taken as its shortest decimal text, as the
// server sent it, so 0.29 is 29 hundredths and not the double just below.
// 0 unless the amount is positive and the fraction within 0 to 1: a share
// the rule does not know pays nothing.
qint64 shareCents(qint64 cents, double fraction);

// An amount typed in yuan: ASCII digits with at most one "." and at most two
// decimals after it ("12", "12.3", "12.", ".5"), any number of whole digits.
// The empty text is 0. A lone ".", and any other text, is no amount. An
// amount beyond 64-bit cents is nothing, or with `saturate` the largest
// 64-bit number of cents (above every balance and limit).
std::optional<qint64> typedCents(const QString &text, bool saturate = false);

// "12345.67", "-0.50": what the server is sent, no grouping. Any 64-bit
// value, the most negative one included.
QString plainText(qint64 cents);
// Whole yuan by the same rule, no grouping: "100" for 99.5.
QString wholeYuanText(double yuan);
// "12,345.67", "-1,234.50": the money text the user sees.
QString groupedText(qint64 cents);

} // namespace NvMoney
