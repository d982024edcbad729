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
#include <QVarLengthArray>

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
// The length of the gap and the X that close an ID number at the start of
// `text` ("X", " X", " - x"), or 0. `text` holds kGapWindow characters, or
// what is left.
qsizetype closingXLength(QStringView text);
qsizetype closingXLength(const Reads::CountedText &text);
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
// them (and, last, their count), and whether an X closes it, right after its
// last digit or after a gap ("…163X", "1 6 3 X").
// A number's reading holds a bounded window of its groups: these hold it
// without asking the heap, but for a group of very many digits.
struct NumberGroups
{
    QVarLengthArray<QChar, 256> digits;
    QVarLengthArray<qsizetype, 128> starts{0};
    bool closingX = false;
    QStringView view() const { return QStringView(digits.constData(), digits.size()); }
    qsizetype count() const { return starts.size() - 1; }
    qsizetype length(qsizetype group) const { return starts.at(group + 1) - starts.at(group); }
};
// The last group of the person's number that starts at group `first` of
// `number`, -1 when none does; `withX`: it is an ID number that the X after
// the number closes. Such a number is a phone, a card or an ID number by its
// marks (kPhoneDigits ...) in any grouping but counting numbers', one of
// kGroupedNumbers, or, when `longRuns`, a group of kLongDigitRun digits or
// more; none starts with a date ("2016-12-14 2016-12-15"). The groups from
// `first` on that are looked at are at most kGroupsLookedAt: each has a
// digit, and no number is longer than kLongestPersonalNumber digits or a
// grouping's groups.
struct NumberEnd
{
    qsizetype last = -1;
    bool withX = false;
};
NumberEnd personalNumberFrom(const NumberGroups &number, qsizetype first, bool longRuns);
inline constexpr qsizetype kGroupsLookedAt = kLongestPersonalNumber + 1;
static_assert(kGroupsLookedAt > std::tuple_size_v<decltype(GroupedNumber::groups)> && kGroupsLookedAt > 3);

// A number read through its gaps, a group at a time, from the digit at
// `start` of `text` (a view or a counted text, which outlives the reader) as
// far as it goes or, with `bound`, about as far as a person's number at its
// start could. It holds the groups that may still be looked at, never the
// whole of a long number: what is let go of is never read again, so its
// memory, like its cost, does not grow with the number's count of groups.
template <typename Text> class NumberReader
{
public:
    NumberReader(const Text &text, qsizetype start, bool bound = false)
        : m_text(text), m_at(start), m_bound(bound), m_bracketed(start > 0 && opensGroupBracket(text.at(start - 1)))
    {
    }

    // Reads on until `count` groups of the number are read or it ends.
    void readTo(qsizetype count)
    {
        while (!m_ended && m_read < count)
            readGroup();
    }
    // Reads on until the number ends or its end lies past `position`.
    void readPast(qsizetype position)
    {
        while (!m_ended && m_at <= position)
            readGroup();
    }
    // Lets go of the groups before group `group`: none is looked at again.
    void forgetBefore(qsizetype group);

    bool ended() const { return m_ended; }
    qsizetype read() const { return m_read; }
    // The groups held: the number's group g is their group g - forgotten().
    const NumberGroups &groups() const { return m_groups; }
    qsizetype forgotten() const { return m_forgotten; }
    // Where the number's group g starts and ends in the text.
    qsizetype from(qsizetype g) const { return m_from.at(g - m_forgotten); }
    qsizetype to(qsizetype g) const { return m_to.at(g - m_forgotten); }
    // After the last group read.
    qsizetype end() const { return m_at; }
    // Once it has ended: after the X that follows it, or -1.
    qsizetype xEnd() const { return m_xEnd; }
    // The most groups held at once: what reading the number costs in memory.
    qsizetype mostHeld() const { return m_mostHeld; }

private:
    void readGroup();

    const Text &m_text;
    qsizetype m_at;
    bool m_bound;
    bool m_bracketed; // a bracket opened before this group, in the gap before it or before the number: "(139) 1234 5678"
    bool m_ended = false;
    qsizetype m_read = 0;
    qsizetype m_digits = 0;
    qsizetype m_forgotten = 0;
    qsizetype m_xEnd = -1;
    qsizetype m_mostHeld = 0;
    qsizetype m_before = 0; // where the gap before the last group starts, and its length
    qsizetype m_beforeLength = 0;
    NumberGroups m_groups;
    QVarLengthArray<qsizetype, 128> m_from;
    QVarLengthArray<qsizetype, 128> m_to;
};

template <typename Text> void NumberReader<Text>::readGroup()
{
    const qsizetype groupFrom = m_at;
    const qsizetype end = groupEnd(m_text, m_at);
    m_bracketed = m_bracketed && end - groupFrom <= kLongestBracketedGroup;
    m_from.append(groupFrom);
    m_to.append(end);
    for (; m_at < end; ++m_at) {
        if (const QChar c = m_text.at(m_at); isDigit(c))
            m_groups.digits.append(c);
    }
    m_groups.starts.append(m_groups.digits.size());
    ++m_read;
    m_mostHeld = std::max(m_mostHeld, m_groups.count());
    qsizetype gap = 0;
    m_digits += m_groups.length(m_groups.count() - 1);
    if (!m_bound || m_digits <= kLongestPersonalNumber) {
        gap = groupGapLength(m_text.mid(m_at, kGapWindow), m_bracketed);
        if (gap > 0 && endsAtFraction(m_text.mid(m_before, m_beforeLength), end - groupFrom, m_text.mid(m_at, gap)))
            gap = 0;
    }
    if (gap == 0) {
        m_ended = true;
        const qsizetype x = closingXLength(m_text.mid(m_at, kGapWindow));
        m_groups.closingX = x > 0;
        m_xEnd = x > 0 ? m_at + x : -1;
        return;
    }
    m_bracketed = opensGroupBracket(m_text.at(m_at + gap - 1));
    m_before = m_at;
    m_beforeLength = gap;
    m_at += gap;
}

template <typename Text> void NumberReader<Text>::forgetBefore(qsizetype group)
{
    // Let go of many at once, so each group is moved a bounded number of times.
    const qsizetype count = group - m_forgotten;
    if (count < 4 * kGroupsLookedAt || count < m_read - group)
        return;
    const qsizetype base = m_groups.starts.at(count);
    m_groups.digits.remove(0, base);
    m_groups.starts.remove(0, count);
    for (qsizetype &start : m_groups.starts)
        start -= base;
    m_from.remove(0, count);
    m_to.remove(0, count);
    m_forgotten = group;
}

// Every person's number in the number `number` reads, read once to its end,
// overlapping ones merged, in order: `found(from, to)` with where it stands in
// the text, an ID number's closing X (and the gap before it) included.
template <typename Text, typename Found> void findPersonalNumbers(NumberReader<Text> &number, bool longRuns, Found &&found)
{
    qsizetype spanFrom = -1; // the span being merged: where it starts, its last group and where that ends
    qsizetype spanLast = -1;
    qsizetype spanTo = -1;
    for (qsizetype first = 0;; ++first) {
        number.readTo(first + kGroupsLookedAt);
        if (first >= number.read())
            break;
        number.forgetBefore(first);
        const NumberEnd end = personalNumberFrom(number.groups(), first - number.forgotten(), longRuns);
        if (end.last < 0)
            continue;
        const qsizetype last = end.last + number.forgotten();
        if (spanFrom >= 0 && first > spanLast) {
            found(spanFrom, spanTo);
            spanFrom = -1;
        }
        if (spanFrom < 0)
            spanFrom = number.from(first);
        if (last > spanLast || end.withX) {
            spanLast = std::max(spanLast, last);
            spanTo = end.withX ? number.xEnd() : number.to(spanLast);
        }
    }
    if (spanFrom >= 0)
        found(spanFrom, spanTo);
}
// Whether the digits `number` (ASCII or full-width; an ID number's X last)
// are a phone, a card or an ID number by their length and check digits.
bool isPersonalNumber(QStringView number);
// Whether `text` holds a person's number in any grouping, its long runs of
// digits read by their check digits alone ("orderNo=13800138000").
bool holdsPersonalNumber(QStringView text);

} // namespace NvLogMask::Rules
