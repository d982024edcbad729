#include "NvLogMaskShapes.h"

#include "NvLogMask.h"
#include "NvLogMaskNumbers.h"
#include "NvLogMaskReads.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace NvLogMask::Rules {

namespace {

bool isBase64UrlCharacter(QChar c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'-' || c == u'_'; }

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
constexpr qsizetype kTermRows = std::size(kTermShapes);
constexpr qsizetype kRecordRows = std::size(kNoRecordShapes) + std::size(kRecordShapes);
constexpr qsizetype kAmountRows = std::size(kAmountShapes);
constexpr qsizetype kCurrencyAmountRows = std::size(kCurrencyAmountShapes);

// One table's shapes from the start of the text up to `end`.
template <std::size_t N>
QString tablePattern(const Spelling (&shapes)[N], const QString &end)
{
    return QStringLiteral("\\A") + shapesPattern(std::begin(shapes), std::end(shapes)) + end;
}

const CountedPattern &wholeTime()
{
    static const CountedPattern pattern(tablePattern(kTimeShapes, QStringLiteral("\\z")), kTimeRows);
    return pattern;
}

const CountedPattern &leadingTime()
{
    static const CountedPattern pattern(tablePattern(kTimeShapes, valueEndPattern()), kTimeRows);
    return pattern;
}

const CountedPattern &wholeCount()
{
    static const CountedPattern pattern(tablePattern(kCountShapes, QStringLiteral("\\z")), kCountRows);
    return pattern;
}

const CountedPattern &wholeTerm()
{
    static const CountedPattern pattern(tablePattern(kTermShapes, QStringLiteral("\\z")), kTermRows);
    return pattern;
}

// A record's shape that is none of the shapes no record has, up to `end`.
QString recordPattern(const QString &end)
{
    return QStringLiteral("\\A(?!") + shapesPattern(std::begin(kNoRecordShapes), std::end(kNoRecordShapes)) + end + u')'
           + shapesPattern(std::begin(kRecordShapes), std::end(kRecordShapes)) + end;
}

const CountedPattern &leadingTerm()
{
    static const CountedPattern pattern(tablePattern(kTermShapes, valueEndPattern()), kTermRows);
    return pattern;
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
    static const CountedPattern pattern(tablePattern(kAmountShapes, QStringLiteral("\\z")), kAmountRows);
    return pattern;
}

const CountedPattern &leadingAmount()
{
    static const CountedPattern pattern(tablePattern(kAmountShapes, valueEndPattern()), kAmountRows);
    return pattern;
}

const CountedPattern &leadingCurrencyAmount()
{
    static const CountedPattern pattern(tablePattern(kCurrencyAmountShapes, QString()), kCurrencyAmountRows);
    return pattern;
}

// The length of a match of `pattern` at the start of `text`, if it is a kept
// value's length; only as much of the text is read.
qsizetype leadingLength(const CountedPattern &pattern, QStringView text)
{
    const QRegularExpressionMatch match = pattern.match(text.left(kLongestKeptValue + 1));
    return match.hasMatch() && match.capturedLength() <= kLongestKeptValue ? match.capturedLength() : 0;
}

// Whether a time's digits, milliseconds of a card's length, are a card by
// its marks ("ts=2221150461804", a Mastercard's start and Luhn's check).
bool isCardAsATime(QStringView time)
{
    Reads::lookedUp(time, 1);
    return std::all_of(time.begin(), time.end(), isAsciiDigit) && isPersonalNumber(time);
}

} // namespace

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
    return !text.isEmpty() && text.size() <= kLongestKeptValue && wholeTime().match(text).hasMatch() && !isCardAsATime(text);
}

bool isCountText(QStringView text)
{
    return !text.isEmpty() && text.size() <= kLongestKeptValue && wholeCount().match(text).hasMatch();
}

// A number of kLongDigitRun digits or more: a time since 1970 under an
// expiry's key is a term only where the key says more than its expiry's
// word ("couponExpire", "expireTime"; not "exp", "expiry", whose value may
// be any number).
namespace {
bool holdsLongDigitRun(QStringView text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = isDigit(c) ? run + 1 : 0;
        if (run >= NvLogMask::kLongDigitRun)
            return true;
    }
    return false;
}
} // namespace

bool isTermText(QStringView text)
{
    return !text.isEmpty() && text.size() <= kLongestKeptValue && wholeTerm().match(text).hasMatch();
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
    if (kind.kept == Kept::Time) {
        const qsizetype length = leadingLength(leadingTime(), text);
        return length > 0 && !isCardAsATime(text.left(length)) ? length : 0;
    }
    const qsizetype length = kind.kept == Kept::Record ? leadingLength(leadingRecord(), text)
                             : kind.kept == Kept::Amount ? leadingLength(leadingAmount(), text)
                                                         : 0;
    if (length == 0
        || (kind.kept == Kept::Record && (cachedKeyKind(text.left(length)).kind != Kind::Plain || holdsPersonalNumber(text.left(length)))))
        return 0;
    // "138" of "138 0013 8000" is no record: the number goes on after the
    // blank, or an X after it closes an ID number ("11010519491231002 X").
    const auto closedByX = [&] {
        if (closingXLength(text.mid(length, kGapWindow)) == 0)
            return false;
        QString digits;
        for (const QChar c : text.left(length)) {
            if (isDigit(c))
                digits += c;
        }
        return digits.size() == kIdDigits - 1 && isPersonalNumber(digits + u'X');
    };
    const bool groupGoesOn = isDigit(text.at(length - 1)) && (groupGapLength(text.mid(length)) > 0 || closedByX());
    return groupGoesOn ? 0 : length;
}

qsizetype leadingTermLength(const KeyKind &kind, QStringView text)
{
    if (kind.kept != Kept::Term || text.isEmpty() || !(isAsciiDigit(text.front()) || isAsciiLetter(text.front()) || isChinese(text.front())))
        return 0;
    const qsizetype length = leadingLength(leadingTerm(), text);
    return length > 0 && !(kind.bare && holdsLongDigitRun(text.left(length))) ? length : 0;
}

qsizetype currencyAmountLength(QStringView text)
{
    if (text.isEmpty() || !(isAsciiDigit(text.front()) || text.front() == u'-' || text.front() == u'+'))
        return 0;
    return leadingLength(leadingCurrencyAmount(), text);
}

bool keeps(const KeyKind &kind, QStringView value)
{
    return (kind.kept == Kept::Time && isTimeText(value)) || (kind.kept == Kept::Record && isRecordText(value))
           || (kind.kept == Kept::Amount && isAmountText(value))
           || (kind.kept == Kept::Count && kind.kind != Kind::Plain && isCountText(value))
           || (kind.kept == Kept::Term && isTermText(value) && !(kind.bare && holdsLongDigitRun(value)));
}

bool isShapedSecret(const Reads::CountedText &word) { return isShapedSecret(RawText::of(word)); }

bool startsShapedSecret(const Reads::CountedText &word) { return startsShapedSecret(RawText::of(word)); }

qsizetype leadingKeptLength(const KeyKind &kind, const Reads::CountedText &text) { return leadingKeptLength(kind, RawText::of(text)); }

qsizetype leadingTermLength(const KeyKind &kind, const Reads::CountedText &text) { return leadingTermLength(kind, RawText::of(text)); }

qsizetype currencyAmountLength(const Reads::CountedText &text) { return currencyAmountLength(RawText::of(text)); }

bool keeps(const KeyKind &kind, const Reads::CountedText &value) { return keeps(kind, RawText::of(value)); }

} // namespace NvLogMask::Rules
