#include "NvLogMaskNumbers.h"

#include "NvLogMask.h"
#include "NvLogMaskReads.h"

#include <algorithm>

namespace NvLogMask::Rules {

bool joinsGroups(QChar c)
{
    return has(c, GroupSeparator) || c.category() == QChar::Separator_Space
           || std::find(std::begin(kNumberGapMarks), std::end(kNumberGapMarks), c.unicode()) != std::end(kNumberGapMarks);
}

namespace {

// The bracket of kNumberBrackets that `c` opens, or null.
const NumberBracket *openedBy(QChar c)
{
    for (const NumberBracket &bracket : kNumberBrackets) {
        if (bracket.opens == c.unicode())
            return &bracket;
    }
    return nullptr;
}

// Whether the group after the opening bracket at `at` of `text` closes with
// its partner within kLongestBracketedGroup digits: "(139)".
bool closesAfterItsGroup(QStringView text, qsizetype at)
{
    const NumberBracket *bracket = openedBy(text.at(at));
    qsizetype end = at + 1;
    while (end < text.size() && end - at <= kLongestBracketedGroup && isDigit(text.at(end)))
        ++end;
    Reads::lookedUp(text.mid(at + 1, end + 1 - (at + 1)), 1);
    return end > at + 1 && end < text.size() && text.at(end) == bracket->closes;
}

bool closesBracket(QChar c)
{
    return std::any_of(std::begin(kNumberBrackets), std::end(kNumberBrackets),
                       [c](const NumberBracket &bracket) { return bracket.closes == c.unicode(); });
}

} // namespace

namespace {

// After the blanks, invisible characters and one mark from `from` of `text`
// that may part two groups of a number, up to kWidestGroupGap of them.
qsizetype gapEnd(QStringView text, qsizetype from)
{
    qsizetype at = from;
    bool mark = false;
    while (at < text.size() && at - from < kWidestGroupGap) {
        const QChar c = text.at(at);
        if (isInvisible(c) || c.category() == QChar::Separator_Space || c == u'\t') {
            ++at;
            continue;
        }
        if (mark || !joinsGroups(c))
            break;
        mark = true;
        ++at;
    }
    return at;
}

} // namespace

qsizetype groupGapLength(QStringView text, bool bracketed)
{
    Reads::lookedUp(text.left(kWidestGroupGap + 2), 1);
    if (text.isEmpty())
        return 0;
    // "1,234": a thousands separator, then three digits and no fourth.
    if (text.front() == kThousandsSeparator && !bracketed) {
        const bool three = text.size() > 3 && isDigit(text.at(1)) && isDigit(text.at(2)) && isDigit(text.at(3));
        return three && !(text.size() > 4 && (isDigit(text.at(4)) || isInvisible(text.at(4)))) ? 1 : 0;
    }
    // A group in brackets ends with the bracket that closes it: "(139) 1234", "(139)1234".
    qsizetype at = gapEnd(text, bracketed && closesBracket(text.front()) ? 1 : 0);
    if (at < text.size() && openedBy(text.at(at)) && closesAfterItsGroup(text, at))
        ++at;
    return at > 0 && at < text.size() && isDigit(text.at(at)) ? at : 0;
}

qsizetype closingXLength(QStringView text)
{
    Reads::lookedUp(text.left(kWidestGroupGap + 1), 1);
    const qsizetype at = gapEnd(text, 0);
    return at < text.size() && (text.at(at) == u'X' || text.at(at) == u'x') ? at + 1 : 0;
}

qsizetype closingXLength(const Reads::CountedText &text) { return closingXLength(RawText::of(text)); }

bool opensGroupBracket(QChar c) { return openedBy(c) != nullptr; }

qsizetype groupGapLength(const Reads::CountedText &text, bool bracketed) { return groupGapLength(RawText::of(text), bracketed); }

bool endsAtFraction(const Reads::CountedText &before, qsizetype groupLength, const Reads::CountedText &after)
{
    const QStringView b = RawText::of(before);
    const QStringView a = RawText::of(after);
    Reads::lookedUp(b, 1);
    Reads::lookedUp(a, 1);
    return endsAtFraction(b, groupLength, a);
}

bool endsAtFraction(QStringView before, qsizetype groupLength, QStringView after)
{
    const auto dot = [](QStringView gap) { return gap.contains(u'.') || gap.contains(u'\uFF0E'); };
    return groupLength <= 2 && dot(before) && !dot(after);
}

namespace {

int digitValue(QChar c) { return isAsciiDigit(c) ? c.unicode() - u'0' : c.unicode() - 0xFF10; }

// A date of `length` digits (YYYYMMDD, or YYMMDD of the 1900s) at `at`.
bool isBirthDate(QStringView digits, qsizetype at, qsizetype length)
{
    auto number = [&](qsizetype from, qsizetype count) {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i)
            value = value * 10 + digitValue(digits.at(i));
        return value;
    };
    const int year = length == 8 ? number(at, 4) : 1900 + number(at, 2);
    const int month = number(at + length - 4, 2);
    const int day = number(at + length - 2, 2);
    if (year < 1900 || year > 2099 || month < 1 || month > 12 || day < 1)
        return false;
    static constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= (month == 2 && !leap ? 28 : days[month - 1]);
}

bool passesLuhn(QStringView digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        int d = digitValue(digits.at(digits.size() - 1 - i));
        if (i % 2 == 1) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    return sum % 10 == 0;
}

// An ID number starts with the code of a province.
bool startsIdNumber(QStringView digits)
{
    const int region = digitValue(digits.at(0)) * 10 + digitValue(digits.at(1));
    return std::find(std::begin(kIdRegions), std::end(kIdRegions), region) != std::end(kIdRegions);
}

bool isIdNumber(QStringView number)
{
    if (number.size() == kOldIdDigits)
        return startsIdNumber(number) && isBirthDate(number, 6, 6);
    if (number.size() != kIdDigits || !startsIdNumber(number) || !isBirthDate(number, 6, 8))
        return false;
    int sum = 0;
    for (qsizetype i = 0; i < kIdDigits - 1; ++i)
        sum += kIdWeights[i] * digitValue(number.at(i));
    const QChar check = kIdCheckCharacters[sum % 11];
    const QChar last = number.back();
    return check == u'X' ? (last == u'X' || last == u'x') : isDigit(last) && digitValue(last) == check.unicode() - u'0';
}

// Whether `digits` start as `prefix` is written ("86", "00").
bool startsAs(QStringView digits, const char16_t *prefix)
{
    for (qsizetype i = 0; prefix[i]; ++i) {
        if (i >= digits.size() || digitValue(digits.at(i)) != prefix[i] - u'0')
            return false;
    }
    return true;
}

// A mobile phone, with the country code and the international prefix it
// may be dialled with ("13912345678", "8613912345678", "008613912345678",
// "0013912345678").
bool isPhoneNumber(QStringView digits)
{
    if (digits.size() > kPhoneDigits && startsAs(digits, kInternationalPrefix))
        digits = digits.mid(std::size(kInternationalPrefix) - 1);
    if (digits.size() > kPhoneDigits && startsAs(digits, kCountryCode))
        digits = digits.mid(std::size(kCountryCode) - 1);
    return digits.size() == kPhoneDigits && digitValue(digits.at(0)) == 1 && digitValue(digits.at(1)) >= 3;
}

// Whether `digits` start as a card issuer's numbers do (kCardStarts).
bool startsCard(QStringView digits)
{
    // The first four digits, read once; each start is compared with as many of them as it has.
    int four = 0;
    for (qsizetype i = 0; i < 4; ++i)
        four = four * 10 + digitValue(digits.at(i));
    return std::any_of(std::begin(kCardStarts), std::end(kCardStarts), [four](const CardStart &start) {
        int value = four;
        for (int i = start.digits; i < 4; ++i)
            value /= 10;
        return value >= start.first && value <= start.last;
    });
}

bool isCardNumber(QStringView digits)
{
    if (digits.size() < kShortestCard || digits.size() > kLongestCard)
        return false;
    const bool unionPay = digits.size() >= kShortestUnionPayCard && startsAs(digits, kUnionPayStart);
    return unionPay || (startsCard(digits) && passesLuhn(digits));
}

// Whether the groups from `first` start with a date: a year, a month and a
// day ("2016-12-14", "2016 5 1"), or the eight digits of one ("20161214").
bool startsWithDate(const NumberGroups &number, qsizetype first)
{
    const QStringView digits = number.view();
    const qsizetype at = number.starts.at(first);
    if (number.length(first) == 8)
        return isBirthDate(digits, at, 8);
    if (number.length(first) != 4 || first + 2 >= number.count() || number.length(first + 1) > 2 || number.length(first + 2) > 2)
        return false;
    QString date = digits.mid(at, 4).toString();
    for (qsizetype g = first + 1; g <= first + 2; ++g) {
        if (number.length(g) == 1)
            date += u'0';
        date += digits.mid(number.starts.at(g), number.length(g));
    }
    return isBirthDate(date, 0, 8);
}

// Whether group `g` of `number` counts on from group `than`: a larger
// number, of at most one digit more ("9 10", "12 18", not "12 345678"); each
// of them is within a candidate of kLongestPersonalNumber digits.
bool countsOn(const NumberGroups &number, qsizetype g, qsizetype than)
{
    if (number.length(g) > number.length(than) + 1)
        return false;
    const auto value = [&number](qsizetype group) {
        quint64 v = 0;
        for (qsizetype i = number.starts.at(group); i < number.starts.at(group + 1); ++i)
            v = v * 10 + quint64(digitValue(number.digits.at(i)));
        return v;
    };
    return value(g) > value(than);
}

// The last group of the grouping of kGroupedNumbers that starts at `first`, or -1.
qsizetype groupedShapeEnd(const NumberGroups &number, qsizetype first)
{
    // Each group's length looked at is a read.
    auto length = [&](qsizetype g) {
        Reads::add(1);
        return g < number.count() ? number.length(g) : 0;
    };
    for (const GroupedNumber &shape : kGroupedNumbers) {
        bool same = true;
        for (int g = 0; g < shape.count && same; ++g)
            same = length(first + g) == shape.groups[g];
        if (!same)
            continue;
        qsizetype last = first + shape.count - 1;
        // More groups of four are the shape again from the next group, and
        // merge with this one: each group is looked at a bounded number of times.
        if (shape.card && length(last + 1) >= 1 && length(last + 1) <= 3)
            ++last;
        return last;
    }
    return -1;
}

} // namespace

bool isPersonalNumber(QStringView number)
{
    // No card or ID number starts with 0 (a card's first digit names its
    // industry, and 0 none that issues cards); a phone only from abroad.
    if (number.isEmpty())
        return false;
    if (digitValue(number.front()) == 0)
        return isPhoneNumber(number);
    const bool closingX = number.back() == u'X' || number.back() == u'x';
    if (closingX)
        return isIdNumber(number);
    return isPhoneNumber(number) || isCardNumber(number) || isIdNumber(number);
}

NumberEnd personalNumberFrom(const NumberGroups &number, qsizetype first, bool longRuns)
{
    NumberEnd out;
    const qsizetype groups = number.count();
    const QStringView digits = number.view();
    const qsizetype from = number.starts.at(first);
    if (longRuns && number.length(first) >= kLongDigitRun)
        out.last = first;
    out.last = std::max(out.last, groupedShapeEnd(number, first));
    if (startsWithDate(number, first))
        return out;
    // Each candidate is a run of whole groups of at most the longest
    // number's digits: a few of them at every group.
    bool rises = true; // each group from `first` to `end` counts on from the one before
    QString withX;
    for (qsizetype end = first; end < groups; ++end) {
        const qsizetype length = number.starts.at(end + 1) - from;
        if (length > kLongestPersonalNumber)
            break;
        if (end > first)
            rises = rises && countsOn(number, end, end - 1);
        const bool counting = rises && end - first + 1 > kMostGroupsOfANumber;
        // The digits the checks read (and the comparison of this group with
        // the one before): a window of at most the longest number's at each
        // group.
        Reads::add(number.length(end));
        QStringView candidate = digits.mid(from, length);
        const bool closedByX = end == groups - 1 && number.closingX && length == kIdDigits - 1;
        if (closedByX) {
            withX = candidate.toString() + u'X';
            candidate = withX;
        }
        if (length >= kPhoneDigits && !counting && isPersonalNumber(candidate)) {
            out.last = std::max(out.last, end);
            out.withX = out.withX || closedByX;
        }
    }
    return out;
}

bool holdsPersonalNumber(QStringView text)
{
    Reads::lookedUp(text, 1);
    qsizetype at = 0;
    while (at < text.size()) {
        if (!isDigit(text.at(at))) {
            ++at;
            continue;
        }
        NumberReader<QStringView> number(text, at);
        bool found = false;
        findPersonalNumbers(number, false, [&found](qsizetype, qsizetype) { found = true; });
        if (found)
            return true;
        at = number.end();
    }
    return false;
}

} // namespace NvLogMask::Rules
