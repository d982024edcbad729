/*
 * Decides whether values and words have the shapes that are kept visible, and recognises words
 * that look like secrets. Each shape table is turned into one anchored regular expression, with
 * field names replaced by their patterns, and built once in a function-local static. Each pattern
 * is matched either against a whole value or against the leading part of a longer text. Most
 * checks charge what they read to Reads::lookedUp before examining it. Base64 runs are handled by
 * reading a key body's DER header to size it and by decoding runs that hold printable UTF-8; the
 * CountedText overloads unwrap through RawText::of.
 */
#include "NvLogMaskShapes.h"

#include "NvLogMask.h"
#include "NvLogMaskNumbers.h"
#include "NvLogMaskReads.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace NvLogMask::Rules {

namespace {

// These are the URL-safe base64 letters; isShapedSecret requires every character between
// separators to be one of them.
bool isBase64UrlCharacter(QChar c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'-' || c == u'_'; }

// The kept shapes as patterns: a whole value, or a value at the start of a
// text that ends where a value may end.
QString shapesPattern(const Spelling *begin, const Spelling *end)
{
    // Each spelling has every field name replaced by that field's pattern, and the rows are joined
    // into one non-capturing alternation, so two shapes a and b give "(?:a|b)".
    QStringList rows;
    for (const Spelling *shape = begin; shape != end; ++shape) {
        QString row = view(*shape).toString();
        for (const Field &field : kShapeFields)
            row.replace(view(field.name).toString(), view(field.pattern).toString());
        rows << row;
    }
    // Wrapping the rows in a group keeps the alternation from splitting the anchor before it or
    // the end pattern after it.
    return QStringLiteral("(?:") + rows.join(u'|') + u')';
}

QString valueEndPattern()
{
    // A lookahead, so the end is not consumed. A value ends before a blank or control character,
    // before any mark whose roles end a value, quote, escape or close, or at the end of the text;
    // each mark is escaped for the character class.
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
    // m_rows is the number of table rows behind the pattern, which is what each match is charged.
    CountedPattern(const QString &pattern, qsizetype rows) : m_pattern(pattern), m_rows(rows) {}

    QRegularExpressionMatch match(QStringView text) const
    {
        // The text is charged m_rows times before the match, which is the bound the class comment
        // gives for an anchored pattern.
        Reads::lookedUp(text, m_rows);
        return m_pattern.match(text);
    }

private:
    QRegularExpression m_pattern;
    qsizetype m_rows;
};

constexpr qsizetype kTimeRows = std::size(kTimeShapes);
constexpr qsizetype kCountRows = std::size(kCountShapes);
constexpr qsizetype kLifetimeRows = std::size(kLifetimeShapes);
constexpr qsizetype kTermRows = std::size(kTermShapes);
// A record is charged for both tables, because recordPattern tries the no-record shapes in a
// lookahead before the record shapes.
constexpr qsizetype kRecordRows = std::size(kNoRecordShapes) + std::size(kRecordShapes);
constexpr qsizetype kAmountRows = std::size(kAmountShapes);
constexpr qsizetype kCurrencyAmountRows = std::size(kCurrencyAmountShapes);

// One table's shapes from the start of the text up to `end`.
template <std::size_t N>
QString tablePattern(const Spelling (&shapes)[N], const QString &end)
{
    // The end pattern is "\z" for a whole value, valueEndPattern() for a leading value, or empty
    // where the match may stop anywhere.
    return QStringLiteral("\\A") + shapesPattern(std::begin(shapes), std::end(shapes)) + end;
}

const CountedPattern &wholeTime()
{
    // Each pattern is compiled once, on first use. Under C++ rules the static's construction is
    // thread-safe.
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

const CountedPattern &wholeLifetime()
{
    static const CountedPattern pattern(tablePattern(kLifetimeShapes, QStringLiteral("\\z")), kLifetimeRows);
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
    // The negative lookahead refuses any text that a no-record shape matches up to the same end.
    // So a text fitting both a no-record shape and a record shape is never a record.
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
    // With no end pattern the match may stop inside a word, so the caller learns only how long the
    // amount prefix is.
    static const CountedPattern pattern(tablePattern(kCurrencyAmountShapes, QString()), kCurrencyAmountRows);
    return pattern;
}

// The length of a match of `pattern` at the start of `text`, if it is a kept
// value's length; only as much of the text is read.
qsizetype leadingLength(const CountedPattern &pattern, QStringView text)
{
    // The pattern sees only one character more than a kept value may have. That is enough to see
    // and refuse an over-long match without reading the rest: with a limit L, a match of L+1
    // characters gives 0.
    const QRegularExpressionMatch match = pattern.match(text.left(kLongestKeptValue + 1));
    return match.hasMatch() && match.capturedLength() <= kLongestKeptValue ? match.capturedLength() : 0;
}

// Whether a time's digits, milliseconds of a card's length, are a card by
// its marks ("ts=2221150461804", a Mastercard's start and Luhn's check).
bool isCardAsATime(QStringView time)
{
    Reads::lookedUp(time, 1);
    // A time with any non-digit, such as "12:30", is never taken for a card.
    return std::all_of(time.begin(), time.end(), isAsciiDigit) && isPersonalNumber(time);
}

} // namespace

bool isShapedSecret(QStringView word)
{
    // Charged once per shape row, since each row may scan the whole word.
    Reads::lookedUp(word, qint64(std::size(kShapedSecrets)));
    for (const ShapedSecret &shape : kShapedSecrets) {
        if (!word.startsWith(view(shape.start)))
            continue;
        int parts = 1;
        qsizetype part = 0; // the length of the part being read
        bool shaped = true;
        // A separator ends a part only after a non-empty one; otherwise it must itself be a
        // base64url character. With separator '.' and three parts, "ab.cd.ef" fits, but "ab..cd"
        // fails at the second dot.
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
        // part > 0 refuses a trailing separator, and more parts than shape.parts are still
        // accepted.
        if (shaped && part > 0 && parts >= shape.parts)
            return true;
    }
    return false;
}

bool startsShapedSecret(QStringView word)
{
    // Only each shape's prefix length is charged, which is the most that startsWith reads.
    for (const ShapedSecret &shape : kShapedSecrets)
        Reads::lookedUp(word.left(qsizetype(shape.start.size())), 1);
    return std::any_of(std::begin(kShapedSecrets), std::end(kShapedSecrets),
                       [word](const ShapedSecret &shape) { return word.startsWith(view(shape.start)); });
}

// This accepts both alphabets, so a run mixing '+' and '-' passes here; base64Text refuses such a
// run.
bool isBase64Character(QChar c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'+' || c == u'/' || c == u'-' || c == u'_'; }

namespace {

// A character's six bits in base64, either alphabet, or -1.
int base64Bits(QChar c)
{
    // '+' and '-' both give 62, and '/' and '_' both give 63, so one table decodes either
    // alphabet.
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return u - u'A';
    if (u >= u'a' && u <= u'z')
        return u - u'a' + 26;
    if (u >= u'0' && u <= u'9')
        return u - u'0' + 52;
    if (u == u'+' || u == u'-')
        return 62;
    if (u == u'/' || u == u'_')
        return 63;
    return -1;
}

} // namespace

// The first twelve characters are read as nine bytes: a SEQUENCE tag and its length, then a
// one-byte INTEGER no higher than kHighestKeyVersion. The result is how many base64 characters the
// header and body take, or 0 when the header does not fit.
qsizetype keyBodyCharacters(const Reads::CountedText &text)
{
    // Enough of the body for its SEQUENCE's tag and length (at most five
    // bytes) and the tag, length and value of the INTEGER after them.
    constexpr qsizetype kHeaderCharacters = 12;
    const QStringView raw = RawText::of(text).left(kHeaderCharacters);
    Reads::lookedUp(raw, 1);
    if (raw.size() < kHeaderCharacters)
        return 0;
    quint8 bytes[kHeaderCharacters / 4 * 3];
    for (qsizetype quad = 0; quad < kHeaderCharacters / 4; ++quad) {
        quint32 bits = 0;
        for (qsizetype i = 0; i < 4; ++i) {
            const int six = base64Bits(raw.at(quad * 4 + i));
            if (six < 0)
                return 0;
            // Four six-bit values fill 24 bits, which are split high byte first. For example,
            // "MIIE" gives 12, 8, 8, 4 and so the bytes 0x30, 0x82, 0x04.
            bits = bits << 6 | quint32(six);
        }
        bytes[quad * 3] = quint8(bits >> 16);
        bytes[quad * 3 + 1] = quint8(bits >> 8);
        bytes[quad * 3 + 2] = quint8(bits);
    }
    if (bytes[0] != kDerSequence)
        return 0;
    qsizetype length = 0;
    qsizetype header = 2;
    // A length byte below 0x80 is the length itself. Otherwise its low seven bits count the length
    // bytes that follow, 1 to 3 here, so the header is at most five bytes and the INTEGER ends by
    // the eighth of the nine bytes.
    if (bytes[1] < 0x80) {
        length = bytes[1];
    } else {
        const int lengthBytes = bytes[1] & 0x7F;
        if (lengthBytes < 1 || lengthBytes > 3)
            return 0;
        // Length bytes are read big-endian: 0x82 0x04 0xA5 gives two bytes, a length of 1189 and a
        // header of 4.
        for (int i = 0; i < lengthBytes; ++i)
            length = length << 8 | bytes[2 + i];
        header += lengthBytes;
    }
    if (bytes[header] != kDerInteger || bytes[header + 1] != 1 || bytes[header + 2] > kHighestKeyVersion
        || header + length < kShortestKeyBody)
        return 0;
    // The header and body bytes are rounded up to whole three-byte groups of four characters: 4 +
    // 1189 = 1193 bytes, (1195) / 3 = 398 groups, so 1592 characters.
    return (header + length + 2) / 3 * 4;
}

std::optional<QString> base64Text(const Reads::CountedText &run)
{
    const QStringView raw = RawText::of(run);
    Reads::lookedUp(raw, 2); // read, then decoded
    // A run using both '+' or '/' and '-' or '_' fits neither alphabet and is refused.
    const bool standard = std::any_of(raw.begin(), raw.end(), [](QChar c) { return c == u'+' || c == u'/'; });
    const bool url = std::any_of(raw.begin(), raw.end(), [](QChar c) { return c == u'-' || c == u'_'; });
    if (standard && url)
        return std::nullopt;
    // Bytes that are no text show in the first few: a run of any other kind
    // is not decoded whole.
    constexpr qsizetype kFirstCharacters = 12;
    // At most nine bytes are decoded here. The decoder keeps state, so a character cut by the
    // twelve-character limit is held back rather than counted as an error.
    QStringDecoder first(QStringDecoder::Utf8);
    const QString start = first.decode(QByteArray::fromBase64(raw.left(kFirstCharacters).toLatin1(), url ? QByteArray::Base64UrlEncoding : QByteArray::Base64Encoding));
    // A control character other than newline, carriage return or tab means the bytes are not text.
    if (first.hasError() || std::any_of(start.begin(), start.end(), [](QChar c) { return c.unicode() < 0x20 && c != u'\n' && c != u'\r' && c != u'\t'; }))
        return std::nullopt;
    // The whole run is decoded strictly: any invalid character or padding makes the result empty.
    const auto decoded = QByteArray::fromBase64Encoding(raw.toLatin1(), (url ? QByteArray::Base64UrlEncoding : QByteArray::Base64Encoding)
                                                                            | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    // A stateless decoder reports an incomplete sequence at the end of the bytes as an error,
    // unlike the first check.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(*decoded);
    if (utf8.hasError() || text.isEmpty()
        || std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 && c != u'\n' && c != u'\r' && c != u'\t'; }))
        return std::nullopt;
    return text;
}

bool isTimeText(QStringView text)
{
    // The size limit is checked before matching, so longer texts are never run through the
    // pattern.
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
        // Any non-digit resets the run, so only consecutive digits count toward kLongDigitRun.
        run = isDigit(c) ? run + 1 : 0;
        if (run >= NvLogMask::kLongDigitRun)
            return true;
    }
    return false;
}
} // namespace

bool isLifetimeText(QStringView text)
{
    return !text.isEmpty() && text.size() <= kLongestKeptValue && wholeLifetime().match(text).hasMatch();
}

bool isResultName(QStringView text)
{
    // Charged for at most one character over the limit, which is enough to refuse a longer name.
    Reads::lookedUp(text.left(kLongestKeptValue + 1), 1);
    if (text.size() < kShortestNamedResult || text.size() > kLongestKeptValue)
        return false;
    // Words split at a join or where a lower-case letter meets an upper-case one.
    qsizetype words = 0;
    qsizetype word = 0;
    // Only words of at least kShortestResultWord letters count; shorter ones are closed without
    // adding to the count.
    const auto wordEnds = [&] {
        words += word >= kShortestResultWord ? 1 : 0;
        word = 0;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (std::find(std::begin(kResultNameJoins), std::end(kResultNameJoins), c.unicode()) != std::end(kResultNameJoins)) {
            // A join may not come first or last, and it must follow a letter, so two joins in a
            // row refuse the name. "order_not_found" splits into order, not and found.
            if (i == 0 || i + 1 == text.size() || !isAsciiLetter(text.at(i - 1)))
                return false;
            wordEnds();
            continue;
        }
        if (!isAsciiLetter(c))
            return false;
        // A split happens only where a lower-case letter meets an upper-case one: "orderNotFound"
        // gives three words, while "HTTPError" stays one.
        if (i > 0 && c.isUpper() && text.at(i - 1).isLower())
            wordEnds();
        ++word;
    }
    wordEnds();
    return words >= kNamedResultWords;
}

bool isResultNumber(QStringView text)
{
    Reads::lookedUp(text.left(kLongestResultDigits + 2), 1);
    // One leading sign is dropped. The rest must be all digits with no leading zero unless it is a
    // single digit: "-0" and "+12" pass, "007" does not.
    const QStringView digits = !text.isEmpty() && (text.front() == u'-' || text.front() == u'+') ? text.mid(1) : text;
    return !digits.isEmpty() && digits.size() <= kLongestResultDigits && std::all_of(digits.begin(), digits.end(), isAsciiDigit)
           && (digits.size() == 1 || digits.front() != u'0');
}

bool isResultName(const Reads::CountedText &text) { return isResultName(RawText::of(text)); }

bool isResultNumber(const Reads::CountedText &text) { return isResultNumber(RawText::of(text)); }

bool isTermText(QStringView text)
{
    return !text.isEmpty() && text.size() <= kLongestKeptValue && wholeTerm().match(text).hasMatch();
}

bool isRecordText(QStringView text)
{
    // A record must also be a plain key kind and must hold no personal number.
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
    // Only time, record and amount kinds have leading patterns here; count, lifetime and term give
    // 0.
    const qsizetype length = kind.kept == Kept::Record ? leadingLength(leadingRecord(), text)
                             : kind.kept == Kept::Amount ? leadingLength(leadingAmount(), text)
                                                         : 0;
    if (length == 0
        || (kind.kept == Kept::Record && (cachedKeyKind(text.left(length)).kind != Kind::Plain || holdsPersonalNumber(text.left(length)))))
        return 0;
    // "138" of "138 0013 8000" is no record: the number goes on after the
    // blank, or an X after it closes an ID number ("11010519491231002 X").
    const auto closedByX = [&] {
        // An X is looked for within kGapWindow after the match. The match's digits must number one
        // fewer than kIdDigits and, with the X added, pass isPersonalNumber.
        if (closingXLength(text.mid(length, kGapWindow)) == 0)
            return false;
        QString digits;
        for (const QChar c : text.left(length)) {
            if (isDigit(c))
                digits += c;
        }
        return digits.size() == kIdDigits - 1 && isPersonalNumber(digits + u'X');
    };
    // This is checked only when the match ends on a digit: "138" followed by a group gap gives 0,
    // so no part of a longer number is kept.
    const bool groupGoesOn = isDigit(text.at(length - 1)) && (groupGapLength(text.mid(length)) > 0 || closedByX());
    return groupGoesOn ? 0 : length;
}

qsizetype leadingTermLength(const KeyKind &kind, QStringView text)
{
    // Unlike the other kept shapes, a term may begin with a Chinese character.
    if (kind.kept != Kept::Term || text.isEmpty() || !(isAsciiDigit(text.front()) || isAsciiLetter(text.front()) || isChinese(text.front())))
        return 0;
    const qsizetype length = leadingLength(leadingTerm(), text);
    // For a bare key, a value holding a long digit run is not a term, as the note above
    // holdsLongDigitRun says.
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
    // Count and lifetime are kept only for kinds other than plain, while time, record, amount and
    // term are kept for any kind.
    return (kind.kept == Kept::Time && isTimeText(value)) || (kind.kept == Kept::Record && isRecordText(value))
           || (kind.kept == Kept::Amount && isAmountText(value))
           || (kind.kept == Kept::Count && kind.kind != Kind::Plain && isCountText(value))
           || (kind.kept == Kept::Lifetime && kind.kind != Kind::Plain && isLifetimeText(value))
           || (kind.kept == Kept::Term && isTermText(value) && !(kind.bare && holdsLongDigitRun(value)));
}

// The CountedText overloads read their text through RawText::of and call the QStringView forms
// above.
bool isShapedSecret(const Reads::CountedText &word) { return isShapedSecret(RawText::of(word)); }

bool startsShapedSecret(const Reads::CountedText &word) { return startsShapedSecret(RawText::of(word)); }

qsizetype leadingKeptLength(const KeyKind &kind, const Reads::CountedText &text) { return leadingKeptLength(kind, RawText::of(text)); }

qsizetype leadingTermLength(const KeyKind &kind, const Reads::CountedText &text) { return leadingTermLength(kind, RawText::of(text)); }

qsizetype currencyAmountLength(const Reads::CountedText &text) { return currencyAmountLength(RawText::of(text)); }

bool keeps(const KeyKind &kind, const Reads::CountedText &value) { return keeps(kind, RawText::of(value)); }

} // namespace NvLogMask::Rules
