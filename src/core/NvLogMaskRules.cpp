#include "NvLogMaskRules.h"

#include "NvLogMask.h"
#include "NvLogMaskReads.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace NvLogMask::Rules {

namespace {

// As many families as the rows name.
constexpr size_t families()
{
    size_t count = 0;
    for (const KeyRow &row : kKeys)
        count = std::max(count, size_t(row.family) + 1);
    return count;
}
constexpr size_t kFamilies = families();

// How often keyKind() goes over a key: once to normalise it, once to split
// it into words, and once more for each row that looks for its spelling
// anywhere in the key (the other rows read a few characters at one end, and
// a word is compared by sameWord(), which counts its own reads).
constexpr qint64 keyKindPasses()
{
    qint64 passes = 2;
    for (const KeyRow &row : kKeys)
        passes += row.where == Where::Has || row.where == Where::HasAsWords ? 1 : 0;
    return passes;
}

// The words of a key: "repaymentTime" is "repayment" and "Time", "pay_pwd"
// "pay" and "pwd", "HTTPTime" "HTTP" and "Time".
template <typename F> void forEachWord(QStringView key, F &&f)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i <= key.size(); ++i) {
        const bool part = i < key.size() && key.at(i).isLetterOrNumber();
        if (start < 0) {
            start = part ? i : -1;
            continue;
        }
        const bool camel = part && i > start && key.at(i).isUpper()
                           && (!key.at(i - 1).isUpper() || (i + 1 < key.size() && key.at(i + 1).isLower()));
        if (!part || camel) {
            f(key.mid(start, i - start));
            start = part ? i : -1;
        }
    }
}

// The kept shapes as patterns: a whole value, or a value at the start of a
// text that ends where a value may end.
QString shapesPattern(const Spelling *begin, const Spelling *end)
{
    QStringList rows;
    for (const Spelling *shape = begin; shape != end; ++shape) {
        QString row = view(*shape).toString();
        for (const Field &field : kShapeFields)
            row.replace(view(field.name).toString(), view(field.pattern).toString());
        rows << row;
    }
    return QStringLiteral("(?:") + rows.join(u'|') + u')';
}

QString valueEndPattern()
{
    QString marks = QStringLiteral("\\x00-\\x20\\s");
    for (const Mark &mark : kMarks) {
        if (mark.roles & (EndsValue | Quote | Escapes | Closes))
            marks += QRegularExpression::escape(QString(QChar(mark.c)));
    }
    return QStringLiteral("(?=[") + marks + QStringLiteral("]|\\z)");
}

// A kept shape's pattern, counted: anchored at the start of the text it is
// handed, the engine goes over that text once for each row of the shape's
// tables, at most.
class CountedPattern
{
public:
    CountedPattern(const QString &pattern, qsizetype rows) : m_pattern(pattern), m_rows(rows) {}

    QRegularExpressionMatch match(QStringView text) const
    {
        Reads::lookedUp(text, m_rows);
        return m_pattern.match(text);
    }

private:
    QRegularExpression m_pattern;
    qsizetype m_rows;
};

constexpr qsizetype kTimeRows = std::size(kTimeShapes);
constexpr qsizetype kCountRows = std::size(kCountShapes);
constexpr qsizetype kRecordRows = std::size(kNoRecordShapes) + std::size(kRecordShapes);
constexpr qsizetype kAmountRows = std::size(kAmountShapes);

const CountedPattern &wholeTime()
{
    static const CountedPattern pattern(
        QStringLiteral("\\A") + shapesPattern(std::begin(kTimeShapes), std::end(kTimeShapes)) + QStringLiteral("\\z"), kTimeRows);
    return pattern;
}

const CountedPattern &leadingTime()
{
    static const CountedPattern pattern(QStringLiteral("\\A") + shapesPattern(std::begin(kTimeShapes), std::end(kTimeShapes))
                                            + valueEndPattern(),
                                        kTimeRows);
    return pattern;
}

const CountedPattern &wholeCount()
{
    static const CountedPattern pattern(
        QStringLiteral("\\A") + shapesPattern(std::begin(kCountShapes), std::end(kCountShapes)) + QStringLiteral("\\z"), kCountRows);
    return pattern;
}

// A record's shape that is none of the shapes no record has, up to `end`.
QString recordPattern(const QString &end)
{
    return QStringLiteral("\\A(?!") + shapesPattern(std::begin(kNoRecordShapes), std::end(kNoRecordShapes)) + end + u')'
           + shapesPattern(std::begin(kRecordShapes), std::end(kRecordShapes)) + end;
}

const CountedPattern &wholeRecord()
{
    static const CountedPattern pattern(recordPattern(QStringLiteral("\\z")), kRecordRows);
    return pattern;
}

const CountedPattern &leadingRecord()
{
    static const CountedPattern pattern(recordPattern(valueEndPattern()), kRecordRows);
    return pattern;
}

const CountedPattern &wholeAmount()
{
    static const CountedPattern pattern(
        QStringLiteral("\\A") + shapesPattern(std::begin(kAmountShapes), std::end(kAmountShapes)) + QStringLiteral("\\z"), kAmountRows);
    return pattern;
}

const CountedPattern &leadingAmount()
{
    static const CountedPattern pattern(QStringLiteral("\\A") + shapesPattern(std::begin(kAmountShapes), std::end(kAmountShapes))
                                            + valueEndPattern(),
                                        kAmountRows);
    return pattern;
}

// The length of a match of `pattern` at the start of `text`, if it is a kept
// value's length; only as much of the text is read.
qsizetype leadingLength(const CountedPattern &pattern, QStringView text)
{
    const QRegularExpressionMatch match = pattern.match(text.left(kLongestKeptValue + 1));
    return match.hasMatch() && match.capturedLength() <= kLongestKeptValue ? match.capturedLength() : 0;
}

} // namespace

bool sameWord(QStringView word, Spelling spelling)
{
    Reads::lookedUp(word.left(qsizetype(spelling.size())), 1);
    return word.compare(view(spelling), Qt::CaseInsensitive) == 0;
}

QString normalisedKey(QStringView key)
{
    QString k;
    k.reserve(key.size());
    for (const QChar c : key) {
        if (c.isLetterOrNumber())
            k.append(c.toLower());
    }
    return k;
}

namespace {

// A key as it was meant, before it is read: percent-escapes decoded however
// deep ("user%255BpayPwd%255D"), full-width forms read as their ASCII
// ("ｐｗｄ"), characters nobody sees dropped ("p\u200Bwd").
QString plainKey(QStringView key)
{
    QString decoded;
    if (key.contains(u'%')) {
        QByteArray bytes;
        bytes.reserve(key.size());
        for (qsizetype at = 0; at < key.size();) {
            const EscapedByte escaped = escapedByteAt(key, at, true);
            if (escaped.byte >= 0) {
                bytes.append(char(escaped.byte));
                at += escaped.length;
            } else {
                bytes.append(QStringView(key.mid(at, 1)).toUtf8());
                ++at;
            }
        }
        decoded = QString::fromUtf8(bytes);
        key = decoded;
    }
    QString out;
    out.reserve(key.size());
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            out.append(QChar(char16_t(u - 0xFEE0)));
        else if (!isInvisible(c))
            out.append(c);
    }
    return out;
}

// What the rows say of one field: the families it belongs to.
std::array<bool, kFamilies> familiesOf(QStringView field)
{
    std::array<bool, kFamilies> family{};
    // The key without case or separators, and where each of its words starts in it.
    QString k;
    k.reserve(field.size());
    std::vector<bool> starts; // starts[i]: a word starts (or the last one ends) at i of k
    QStringView first;
    QStringView last;
    std::array<bool, std::size(kKeys)> wordMatches{};
    forEachWord(field, [&](QStringView word) {
        if (first.isNull())
            first = word;
        last = word;
        starts.resize(k.size() + 1, false);
        starts[k.size()] = true;
        for (const QChar c : word)
            k.append(c.toLower());
        for (size_t r = 0; r < std::size(kKeys); ++r) {
            if (kKeys[r].where == Where::WordIs)
                wordMatches[r] = wordMatches[r] || sameWord(word, kKeys[r].spelling);
        }
    });
    if (k.isEmpty())
        return family;
    starts.resize(k.size() + 1, false);
    starts[k.size()] = true;
    // Words crossed strictly inside [from, to): counted from the left.
    std::vector<int> crossed(k.size() + 1, 0);
    for (qsizetype i = 1; i <= k.size(); ++i)
        crossed[i] = crossed[i - 1] + (i < k.size() && starts[i] ? 1 : 0);
    const QStringView key(k);
    // A spelling as words of their own: ending with a word where it runs
    // into the next ("idNo", not "idNotice"), and not inside a word that only
    // holds it, of those written for that spelling ("bid" of "bidNumber",
    // "keyword"; but "bidKey" holds a key).
    const auto asWords = [&](qsizetype from, qsizetype to, Spelling spelling) {
        const bool crosses = to - 1 > from && crossed[to - 1] - crossed[from] > 0;
        if (crosses && !starts[to])
            return false;
        qsizetype word = from;
        while (word > 0 && !starts[word])
            --word;
        return std::none_of(std::begin(kWordsAroundKeys), std::end(kWordsAroundKeys), [&](const WordAroundKey &around) {
            if (!spelling.starts_with(around.key))
                return false;
            const QStringView holder = view(around.word);
            const qsizetype start = from - holder.indexOf(view(around.key));
            return start >= word && key.mid(start).startsWith(holder);
        });
    };
    const auto found = [&](Spelling spelling, bool words) {
        const QStringView s = view(spelling);
        for (qsizetype at = key.indexOf(s); at >= 0; at = key.indexOf(s, at + 1)) {
            if (!words || asWords(at, at + s.size(), spelling))
                return true;
        }
        return false;
    };
    for (size_t r = 0; r < std::size(kKeys); ++r) {
        const KeyRow &row = kKeys[r];
        const QStringView s = view(row.spelling);
        bool match = false;
        switch (row.where) {
        case Where::Is: match = key == s; break;
        case Where::Has: match = found(row.spelling, false); break;
        case Where::HasAsWords: match = found(row.spelling, true); break;
        case Where::StartsWith: match = key.startsWith(s); break;
        case Where::EndsWith: match = key.endsWith(s); break;
        case Where::WordIs: match = wordMatches[r]; break;
        case Where::FirstWordIs: match = !first.isNull() && sameWord(first, row.spelling); break;
        case Where::LastWordIs: match = !last.isNull() && sameWord(last, row.spelling); break;
        }
        family[size_t(row.family)] = family[size_t(row.family)] || match;
    }
    return family;
}

std::array<bool, kFamilies> familiesOfKey(QStringView key)
{
    const QString plain = plainKey(key);
    const QStringView k(plain);
    const auto isBracket = [](QChar c) { return c == u'[' || c == u']'; };
    if (!std::any_of(k.begin(), k.end(), isBracket))
        return familiesOf(k);
    // A form names a nested field in brackets ("user[password]", "pwd[0]",
    // "user[plainPassword][first]"): the innermost field that says something
    // of its value decides; an index, or a word no row names, leaves it to
    // the field around it.
    qsizetype end = k.size();
    while (end > 0) {
        qsizetype from = end;
        while (from > 0 && !isBracket(k.at(from - 1)))
            --from;
        const QStringView field = k.mid(from, end - from);
        if (std::any_of(field.begin(), field.end(), [](QChar c) { return c.isLetter(); })) {
            const std::array<bool, kFamilies> family = familiesOf(field);
            if (std::any_of(family.begin(), family.end(), [](bool b) { return b; }))
                return family;
        }
        end = from > 0 ? from - 1 : 0;
    }
    return {};
}

} // namespace

KeyKind keyKind(QStringView key)
{
    Reads::lookedUp(key, keyKindPasses());
    KeyKind out;
    const std::array<bool, kFamilies> family = familiesOfKey(key);
    if (family[int(Family::Result)]) {
        out.result = true;
        out.kept = Kept::Record;
        return out;
    }
    // A secret's word wins over every other word of its key ("pwdKeyboard",
    // "tokenType", "passwordExpire"); a person's data yields only to what the
    // key says it is about ("bankCardType").
    const bool about = family[int(Family::About)];
    out.password = family[int(Family::Password)];
    const bool oneTimeCode = family[int(Family::OneTimeCode)] && !family[int(Family::RecordKind)];
    const bool secret = out.password || family[int(Family::Secret)] || oneTimeCode
                        || (!about && (family[int(Family::Personal)] || family[int(Family::Name)]));
    const bool loginName = !secret && !about && (family[int(Family::LoginName)] || family[int(Family::Contact)]);
    out.kept = family[int(Family::Time)] || (family[int(Family::When)] && !secret) ? Kept::Time
               : family[int(Family::Count)]                                        ? Kept::Count
                                                                                   : Kept::Nothing;
    if (secret)
        out.kind = Kind::Secret;
    else if (loginName)
        out.kind = Kind::LoginName;
    // A key that names a secret as well ("orderPwd", "cardId") keeps no record or amount.
    else if (!about && out.kept != Kept::Time && family[int(Family::Record)])
        out.kept = Kept::Record;
    else if (!about && out.kept != Kept::Time && family[int(Family::Amount)])
        out.kept = Kept::Amount;
    return out;
}

KeyKind cachedKeyKind(QStringView key)
{
    struct Entry
    {
        QString key;
        KeyKind kind;
    };
    thread_local std::array<Entry, 256> cache;
    Reads::lookedUp(key, 2); // hashed, and compared with the key kept
    Entry &entry = cache[qHash(key) % cache.size()];
    if (entry.key.isNull() || entry.key != key) {
        entry.key = key.toString();
        entry.kind = keyKind(key);
    }
    return entry.kind;
}

namespace {

bool isBase64UrlCharacter(QChar c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'-' || c == u'_'; }

} // namespace

bool joinsGroups(QChar c)
{
    return has(c, GroupSeparator) || c.category() == QChar::Separator_Space
           || std::find(std::begin(kNumberGapMarks), std::end(kNumberGapMarks), c.unicode()) != std::end(kNumberGapMarks);
}

bool isInvisible(QChar c)
{
    return (c.unicode() >= 0xAD && c.category() == QChar::Other_Format)
           || std::find(std::begin(kInvisibles), std::end(kInvisibles), c.unicode()) != std::end(kInvisibles);
}

qsizetype groupGapLength(QStringView text)
{
    Reads::lookedUp(text.left(kWidestGroupGap + 1), 1);
    if (text.isEmpty())
        return 0;
    // "1,234": a thousands separator, then three digits and no fourth.
    if (text.front() == kThousandsSeparator) {
        const bool three = text.size() > 3 && isDigit(text.at(1)) && isDigit(text.at(2)) && isDigit(text.at(3));
        return three && !(text.size() > 4 && (isDigit(text.at(4)) || isInvisible(text.at(4)))) ? 1 : 0;
    }
    qsizetype at = 0;
    bool mark = false;
    while (at < text.size() && at < kWidestGroupGap) {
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
    return at > 0 && at < text.size() && isDigit(text.at(at)) ? at : 0;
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

// An ID number starts with the code of a province (1 to 8).
bool startsIdNumber(QStringView digits) { return digitValue(digits.front()) >= 1 && digitValue(digits.front()) <= 8; }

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

bool isCardNumber(QStringView digits)
{
    if (digits.size() < kShortestCard || digits.size() > kLongestCard)
        return false;
    const bool unionPay = digits.size() >= kShortestUnionPayCard && digitValue(digits.at(0)) == kUnionPayStart[0] - u'0'
                          && digitValue(digits.at(1)) == kUnionPayStart[1] - u'0';
    return unionPay || passesLuhn(digits);
}

// Whether the groups from `first` start with a date: a year, a month and a
// day ("2016-12-14", "2016 5 1"), or the eight digits of one ("20161214").
bool startsWithDate(const NumberGroups &number, qsizetype first)
{
    const QStringView digits(number.digits);
    auto length = [&](qsizetype g) { return number.starts.at(g + 1) - number.starts.at(g); };
    const qsizetype at = number.starts.at(first);
    if (length(first) == 8)
        return isBirthDate(digits, at, 8);
    if (length(first) != 4 || first + 2 >= number.count() || length(first + 1) > 2 || length(first + 2) > 2)
        return false;
    QString date = digits.mid(at, 4).toString();
    for (qsizetype g = first + 1; g <= first + 2; ++g) {
        if (length(g) == 1)
            date += u'0';
        date += digits.mid(number.starts.at(g), length(g));
    }
    return isBirthDate(date, 0, 8);
}

// The last group of the grouping of kGroupedNumbers that starts at `first`, or -1.
qsizetype groupedShapeEnd(const NumberGroups &number, qsizetype first)
{
    // Each group's length looked at is a read.
    auto length = [&](qsizetype g) {
        Reads::add(1);
        return g < number.count() ? number.starts.at(g + 1) - number.starts.at(g) : 0;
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

QList<GroupSpan> personalNumbers(const NumberGroups &number, bool longRuns)
{
    QList<GroupSpan> spans;
    const qsizetype groups = number.count();
    const QStringView digits(number.digits);
    QString withX;
    for (qsizetype first = 0; first < groups; ++first) {
        qsizetype last = -1;
        const qsizetype from = number.starts.at(first);
        if (longRuns && number.starts.at(first + 1) - from >= kLongDigitRun)
            last = first;
        last = std::max(last, groupedShapeEnd(number, first));
        if (!startsWithDate(number, first)) {
            // Each candidate is a run of whole groups of at most the longest
            // number's digits: a few of them at every group.
            const auto groupLength = [&](qsizetype g) { return number.starts.at(g + 1) - number.starts.at(g); };
            bool oneLength = true; // the groups between `first` and `end` have one length, a repeated group's
            for (qsizetype end = first; end < groups; ++end) {
                const qsizetype length = number.starts.at(end + 1) - from;
                if (length > kLongestPersonalNumber)
                    break;
                if (end > first + 1)
                    oneLength = oneLength && groupLength(end - 1) == groupLength(first + 1) && groupLength(first + 1) >= kShortestRepeatedGroup;
                const bool oneNumbersGroups = end - first < kMostGroupsOfAnyLength || oneLength;
                // The digits the checks read: a window of at most the
                // longest number's at each group.
                Reads::add(number.starts.at(end + 1) - number.starts.at(end));
                QStringView candidate = digits.mid(from, length);
                if (end == groups - 1 && number.closingX && length == kIdDigits - 1) {
                    withX = candidate.toString() + u'X';
                    candidate = withX;
                }
                if (length >= kPhoneDigits && isPersonalNumber(candidate) && (oneNumbersGroups || isPhoneNumber(candidate)))
                    last = std::max(last, end);
            }
        }
        if (last < 0)
            continue;
        if (!spans.isEmpty() && first <= spans.last().last)
            spans.last().last = std::max(spans.last().last, last);
        else
            spans.append({first, last});
    }
    return spans;
}

bool holdsPersonalNumber(QStringView text)
{
    qsizetype at = 0;
    while (at < text.size()) {
        if (!isDigit(text.at(at))) {
            ++at;
            continue;
        }
        NumberGroups number;
        QStringView before;
        for (;;) {
            const qsizetype groupFrom = at;
            const qsizetype end = groupEnd(text, at);
            for (; at < end; ++at) {
                if (isDigit(text.at(at)))
                    number.digits.append(text.at(at));
            }
            number.starts.append(number.digits.size());
            const qsizetype gap = groupGapLength(text.mid(at, kGapWindow));
            if (gap == 0 || endsAtFraction(before, end - groupFrom, text.mid(at, gap)))
                break;
            before = text.mid(at, gap);
            at += gap;
        }
        number.closingX = at < text.size() && (text.at(at) == u'X' || text.at(at) == u'x');
        if (!personalNumbers(number, false).isEmpty())
            return true;
    }
    return false;
}

bool isShapedSecret(QStringView word)
{
    Reads::lookedUp(word, qint64(std::size(kShapedSecrets)));
    for (const ShapedSecret &shape : kShapedSecrets) {
        if (!word.startsWith(view(shape.start)))
            continue;
        int parts = 1;
        qsizetype part = 0; // the length of the part being read
        bool shaped = true;
        for (const QChar c : word) {
            if (c == shape.separator && part > 0) {
                ++parts;
                part = 0;
            } else if (isBase64UrlCharacter(c)) {
                ++part;
            } else {
                shaped = false;
                break;
            }
        }
        if (shaped && part > 0 && parts >= shape.parts)
            return true;
    }
    return false;
}

bool startsShapedSecret(QStringView word)
{
    for (const ShapedSecret &shape : kShapedSecrets)
        Reads::lookedUp(word.left(qsizetype(shape.start.size())), 1);
    return std::any_of(std::begin(kShapedSecrets), std::end(kShapedSecrets),
                       [word](const ShapedSecret &shape) { return word.startsWith(view(shape.start)); });
}

bool isTimeText(QStringView text)
{
    return !text.isEmpty() && text.size() <= kLongestKeptValue && wholeTime().match(text).hasMatch();
}

bool isCountText(QStringView text)
{
    return !text.isEmpty() && text.size() <= kLongestKeptValue && wholeCount().match(text).hasMatch();
}

bool isRecordText(QStringView text)
{
    return !text.isEmpty() && text.size() <= kLongestKeptValue && wholeRecord().match(text).hasMatch()
           && cachedKeyKind(text).kind == Kind::Plain && !holdsPersonalNumber(text);
}

bool isAmountText(QStringView text)
{
    return !text.isEmpty() && text.size() <= kLongestKeptValue && wholeAmount().match(text).hasMatch();
}

qsizetype leadingKeptLength(const KeyKind &kind, QStringView text)
{
    // Every kept shape starts with a sign, a digit or a letter: no pattern is run for another value.
    if (kind.kind != Kind::Plain || text.isEmpty()
        || !(isAsciiDigit(text.front()) || isAsciiLetter(text.front()) || text.front() == u'-' || text.front() == u'+'))
        return 0;
    if (kind.kept == Kept::Time)
        return leadingLength(leadingTime(), text);
    const qsizetype length = kind.kept == Kept::Record ? leadingLength(leadingRecord(), text)
                             : kind.kept == Kept::Amount ? leadingLength(leadingAmount(), text)
                                                         : 0;
    if (length == 0
        || (kind.kept == Kept::Record && (cachedKeyKind(text.left(length)).kind != Kind::Plain || holdsPersonalNumber(text.left(length)))))
        return 0;
    // "138" of "138 0013 8000" is no record: the number goes on after the blank.
    const bool groupGoesOn = isDigit(text.at(length - 1)) && groupGapLength(text.mid(length)) > 0;
    return groupGoesOn ? 0 : length;
}

bool keeps(const KeyKind &kind, QStringView value)
{
    return (kind.kept == Kept::Time && isTimeText(value)) || (kind.kept == Kept::Record && isRecordText(value))
           || (kind.kept == Kept::Amount && isAmountText(value))
           || (kind.kept == Kept::Count && kind.kind != Kind::Plain && isCountText(value));
}

bool namesPassword(QStringView key) { return keyKind(key).password; }

namespace {

// The Chinese keys of free text, read off the key rows: the spellings in
// Chinese of the families that hold a secret, a phone or a record, the longest first,
// each with what the key alone says of its value.
std::vector<ChineseKey> chineseKeys()
{
    std::vector<ChineseKey> keys;
    for (const KeyRow &row : kKeys) {
        const bool read = row.family == Family::Password || row.family == Family::Secret || row.family == Family::Personal
                          || row.family == Family::Name || row.family == Family::Contact || row.family == Family::Record
                          || row.family == Family::Amount;
        const bool found = row.where == Where::Has || row.where == Where::EndsWith || row.where == Where::Is;
        if (read && found && !row.spelling.empty() && row.spelling.front() >= 0x4E00)
            keys.push_back({row.spelling, row.family == Family::Name, keyKind(view(row.spelling))});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const ChineseKey &a, const ChineseKey &b) { return a.word.size() > b.word.size(); });
    return keys;
}

} // namespace

const ChineseKey *chineseKeyAt(const Reads::CountedText &text, qsizetype at)
{
    static const std::vector<ChineseKey> keys = chineseKeys();
    static const qsizetype longest = keys.empty() ? 0 : qsizetype(keys.front().word.size());
    if (text.at(at).unicode() < 0x4E00)
        return nullptr;
    const QStringView rest = text.mid(at, longest);
    for (const ChineseKey &key : keys) {
        if (rest.startsWith(view(key.word)))
            return &key;
    }
    return nullptr;
}

} // namespace NvLogMask::Rules
