#include "NvLogMaskRules.h"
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
        passes += row.where == Where::Has ? 1 : 0;
    return passes;
}

// How often namesPassword() goes over a key: once to normalise it, once for
// each of the password family's rows.
constexpr qint64 namesPasswordPasses()
{
    qint64 passes = 1;
    for (const KeyRow &row : kKeys)
        passes += row.family == Family::Password && row.where == Where::Has ? 1 : 0;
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
        for (const Field &field : kTimeFields)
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

KeyKind keyKind(QStringView key)
{
    Reads::lookedUp(key, keyKindPasses());
    const QString normalised = normalisedKey(key);
    const QStringView k(normalised);
    KeyKind out;
    if (k.isEmpty())
        return out;
    QStringView first;
    QStringView last;
    std::array<bool, std::size(kKeys)> wordMatches{};
    forEachWord(key, [&](QStringView word) {
        if (first.isNull())
            first = word;
        last = word;
        for (size_t r = 0; r < std::size(kKeys); ++r)
            wordMatches[r] = wordMatches[r] || (kKeys[r].where == Where::WordIs && sameWord(word, kKeys[r].spelling));
    });
    std::array<bool, kFamilies> family{};
    for (size_t r = 0; r < std::size(kKeys); ++r) {
        const KeyRow &row = kKeys[r];
        const QStringView s = view(row.spelling);
        bool match = false;
        switch (row.where) {
        case Where::Is: match = k == s; break;
        case Where::Has: match = k.contains(s); break;
        case Where::StartsWith: match = k.startsWith(s); break;
        case Where::EndsWith: match = k.endsWith(s); break;
        case Where::WordIs: match = wordMatches[r]; break;
        case Where::FirstWordIs: match = !first.isNull() && sameWord(first, row.spelling); break;
        case Where::LastWordIs: match = !last.isNull() && sameWord(last, row.spelling); break;
        }
        family[int(row.family)] = family[int(row.family)] || match;
    }
    if (family[int(Family::Result)]) {
        out.result = true;
        out.kept = Kept::Record;
        return out;
    }
    out.kept = family[int(Family::Time)] ? Kept::Time : family[int(Family::Count)] ? Kept::Count : Kept::Nothing;
    out.password = family[int(Family::Password)];
    if (out.password || family[int(Family::Secret)] || family[int(Family::Name)])
        out.kind = Kind::Secret;
    else if (family[int(Family::LoginName)])
        out.kind = Kind::LoginName;
    // A key that names a secret as well ("orderPwd", "cardId") keeps no record or amount.
    else if (out.kept != Kept::Time && family[int(Family::Record)])
        out.kept = Kept::Record;
    else if (out.kept != Kept::Time && family[int(Family::Amount)])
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

qsizetype groupGapLength(QStringView text)
{
    Reads::lookedUp(text.left(kWidestGroupGap + 1), 1);
    if (text.isEmpty() || !has(text.front(), GroupSeparator))
        return 0;
    const auto blank = [](QChar c) { return c.isSpace() && has(c, GroupSeparator); };
    qsizetype at = 1;
    while (blank(text.front()) && at < text.size() && at < kWidestGroupGap && blank(text.at(at)))
        ++at;
    return at < text.size() && isDigit(text.at(at)) ? at : 0;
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
           && cachedKeyKind(text).kind == Kind::Plain;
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
    if (length == 0 || (kind.kept == Kept::Record && cachedKeyKind(text.left(length)).kind != Kind::Plain))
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

bool namesPassword(QStringView key)
{
    Reads::lookedUp(key, namesPasswordPasses());
    const QString k = normalisedKey(key);
    return std::any_of(std::begin(kKeys), std::end(kKeys), [&k](const KeyRow &row) {
        return row.family == Family::Password && row.where == Where::Has && QStringView(k).contains(view(row.spelling));
    });
}

namespace {

// The Chinese keys of free text, read off the key rows: the spellings in
// Chinese of the families that hold a secret or a record, the longest first,
// each with what the key alone says of its value.
std::vector<ChineseKey> chineseKeys()
{
    std::vector<ChineseKey> keys;
    for (const KeyRow &row : kKeys) {
        const bool read = row.family == Family::Password || row.family == Family::Secret || row.family == Family::Name
                          || row.family == Family::Record || row.family == Family::Amount;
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
