#pragma once

// Numbers of a server answer that the app computes with: amounts, rates,
// times, terms and counts. A model declares such a member with one of the
// types below instead of a bare double or qint64; the JSON mapper then refuses a value that is not
// finite or lies outside the type's range, so that the whole model counts as
// data that do not map and nothing downstream sees the number. Inside the app the member reads and writes like the plain number.

#include <QtGlobal>

#include <limits>

namespace NvJson {

// Amounts in yuan: 0 up to 10^13 yuan. As cents (10^15) they leave room for
// thousands of sums and for a factor of 1000 within 64 bits.
struct MoneyRange {
    static constexpr double min = 0;
    static constexpr double max = 1e13;
};
// Amounts in whole yuan: a fraction is no whole yuan, not one to be cut.
struct WholeMoneyRange : MoneyRange {
    static constexpr bool wholeOnly = true;
};
// The step amounts go in (an amount must be a whole multiple of it): at least
// 1 yuan, since no amount is a multiple of 0.
struct MultipleRange {
    static constexpr double min = 1;
    static constexpr double max = 1e13;
    static constexpr bool wholeOnly = true;
};
// Amounts that carry their direction (a fund flow's outflow is negative).
struct SignedMoneyRange {
    static constexpr double min = -1e13;
    static constexpr double max = 1e13;
};
// Rates and progress in percent.
struct PercentRange {
    static constexpr double min = 0;
    static constexpr double max = 100;
};
// Rates sent as fractions (0.05 is 5 %).
struct FractionRange {
    static constexpr double min = 0;
    static constexpr double max = 1;
};
// Times, in seconds or milliseconds since 1970, and spans of time: within
// 8.64e15, the range dates are kept in, so that seconds times 1000 still fit
// 64 bits.
struct TimeRange {
    static constexpr double min = -8.64e15;
    static constexpr double max = 8.64e15;
};

// Terms (in months or days), day counts, numbers of bids, pages and other
// counts: never negative, and within what an int holds, since that is what
// the app counts pages, rows and terms in. A larger count is refused, never
// cut to an int: page 4294967297 is no page 1. A fraction is cut, as for any
// integer of an answer, once the number as sent is within the range.
struct CountRange {
    static constexpr double min = 0;
    static constexpr double max = std::numeric_limits<int>::max();
};

template <class T, class Range>
struct Checked {
    using value_type = T;
    using range = Range;
    T value{};

    constexpr Checked() = default;
    // Explicit, so that `flag ? model.amount : 0.0` has one meaning: the number.
    constexpr explicit Checked(T v) : value(v) {}
    constexpr Checked &operator=(T v)
    {
        value = v;
        return *this;
    }
    constexpr operator T() const { return value; }

    static constexpr bool accepts(double v) { return v >= Range::min && v <= Range::max; }
    // Whether a number with a fraction is refused rather than cut (integral types).
    static constexpr bool wholeOnly = [] {
        if constexpr (requires { Range::wholeOnly; })
            return Range::wholeOnly;
        else
            return false;
    }();
};

} // namespace NvJson

// Amount in yuan, never negative.
using Yuan = NvJson::Checked<double, NvJson::MoneyRange>;
// Amount in yuan with its sign: money in or out.
using SignedYuan = NvJson::Checked<double, NvJson::SignedMoneyRange>;
// Whole yuan, never negative.
using WholeYuan = NvJson::Checked<qint64, NvJson::WholeMoneyRange>;
// A step in whole yuan that amounts are multiples of, at least 1.
using YuanMultiple = NvJson::Checked<qint64, NvJson::MultipleRange>;
// Percent, 0 to 100.
using Percent = NvJson::Checked<double, NvJson::PercentRange>;
// A rate as a fraction, 0 to 1.
using RateFraction = NvJson::Checked<double, NvJson::FractionRange>;
// A time or a span of time as an integer (seconds or milliseconds).
using TimeValue = NvJson::Checked<qint64, NvJson::TimeRange>;
// A time sent with a fraction.
using TimeNumber = NvJson::Checked<double, NvJson::TimeRange>;
// A term, a day count, a number of bids or pages: 0 to INT_MAX.
using Count = NvJson::Checked<int, NvJson::CountRange>;
