#pragma once

// A person's numbers: a phone (with its country code), a card (an issuer's
// start and Luhn's check, or UnionPay's start), an ID number (its province,
// birth date and check character), read through the gaps people write
// between their groups.

#include "NvLogMaskReads.h"
#include "NvLogMaskRules.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace NvLogMask::Rules {

// Whether `c` may stand between the groups of a number: a blank, a dash, a
// dot, a slash, a plus sign; and whether nobody sees it.
bool joinsGroups(QChar c);
// Whether `c` belongs to a number's gaps as the line's cut reads them: the
// above, or a thousands separator.
inline bool inNumberGap(QChar c) { return joinsGroups(c) || isInvisible(c) || c == kThousandsSeparator; }

// The length of the separator between two groups of a number that starts
// `text` (blanks, invisible characters and one mark, up to kWidestGroupGap;
// or a thousands separator before three digits), when a digit follows it;
// else 0. An opening bracket ends it when the group after it closes it, and
// the gap after a group a bracket opened before (`bracketed`) may start with
// the closing bracket: "+86 (139) 1234-5678", "(139) 1234 5678". `text`
// holds kGapWindow characters, or what is left.
qsizetype groupGapLength(QStringView text, bool bracketed = false);
qsizetype groupGapLength(const Reads::CountedText &text, bool bracketed = false);
// Whether `c`, last in a gap, opens a bracket around the group after it.
bool opensGroupBracket(QChar c);
// Whether a number ends after its group of `groupLength` digits, between
// the gaps `before` and `after`: a decimal fraction ends an amount ("1625.48
// 100.00", "29.55 1"), unless dots go on ("138.0013.8000", "1.5.2").
bool endsAtFraction(QStringView before, qsizetype groupLength, QStringView after);
bool endsAtFraction(const Reads::CountedText &before, qsizetype groupLength, const Reads::CountedText &after);
// The end of the group of digits that starts at `at` of `text` (a view or a
// counted text): its digits, and the invisible characters between them.
template <typename Text> qsizetype groupEnd(const Text &text, qsizetype at)
{
    const qsizetype n = text.size();
    while (at < n) {
        if (isDigit(text.at(at))) {
            ++at;
            continue;
        }
        // Invisible characters between digits split nothing.
        qsizetype invisible = at;
        while (invisible < n && invisible - at < kWidestGroupGap && isInvisible(text.at(invisible)))
            ++invisible;
        if (invisible == at || invisible >= n || !isDigit(text.at(invisible)))
            break;
        at = invisible;
    }
    return at;
}

// A number read through its gaps: its digits, where each group starts among
// them (and, last, their count), and whether an ID number's X closes it.
struct NumberGroups
{
    QString digits;
    QList<qsizetype> starts{0};
    bool closingX = false;
    qsizetype count() const { return starts.size() - 1; }
    qsizetype length(qsizetype group) const { return starts.at(group + 1) - starts.at(group); }
};
// The groups [first, last] of `number` that read as a person's number,
// overlapping ones merged, in order. Such a number is a phone, a card or an ID
// number by its marks (kPhoneDigits ...) in any grouping but counting
// numbers', one of kGroupedNumbers, or, when `longRuns`, a group of
// kLongDigitRun digits or more; none starts with a date ("2016-12-14
// 2016-12-15").
struct GroupSpan
{
    qsizetype first;
    qsizetype last;
};
QList<GroupSpan> personalNumbers(const NumberGroups &number, bool longRuns);
// Whether the digits `number` (ASCII or full-width; an ID number's X last)
// are a phone, a card or an ID number by their length and check digits.
bool isPersonalNumber(QStringView number);
// Whether `text` holds a person's number in any grouping, its long runs of
// digits read by their check digits alone ("orderNo=13800138000").
bool holdsPersonalNumber(QStringView text);

} // namespace NvLogMask::Rules
