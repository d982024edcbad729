#include "NvLogMask.h"
#include "NvLogMaskDecoding.h"
#include "NvLogMaskEscapes.h"
#include "NvLogMaskNumbers.h"
#include "NvLogMaskReads.h"
#include "NvLogMaskRules.h"
#include "NvLogMaskScanner.h"
#include "NvLogMaskShapes.h"

#include <algorithm>
#include <cstdio>
#include <limits>

// One message, one entry: a text cut to the room a line has for it and
// masked as far as it is kept, control characters escaped, the line cut
// between characters and between escapes, and Qt's own messages sent the
// same way.

namespace NvLogMask {

namespace {

using namespace Rules;
using namespace Decoding;
using Reads::CountedText;

// The escape that `at` splits or that ends there ("%3", "\u003", "\u0031"
// before `at`): where it starts, what it stands for and whether it is split.
struct EscapeBefore
{
    qsizetype from = -1;
    QChar c;
    bool split = false;
};

EscapeBefore escapeBefore(const CountedText &text, qsizetype at)
{
    constexpr qsizetype kLongestEscape = 2 * (kDeepestEscape + 5);
    for (qsizetype from = at - 1; from >= 0 && at - from <= kLongestEscape; --from) {
        const QChar c = text.at(from);
        if (c != u'%' && c != u'&' && c != u'\\')
            continue;
        const Decoded decoded = decodedAt(text, from);
        if (decoded.length > 0 && from + decoded.length >= at)
            return {from, readAs(decoded, c), from + decoded.length > at};
    }
    return {};
}

// Whether `at` stands inside a number: a digit before it and one after, read
// through a gap no wider than a number's, whose characters may be written as
// escapes ("139&nbsp;1234": the cut after "&nbsp;" splits a number).
bool insideNumber(const CountedText &text, qsizetype at)
{
    qsizetype gap = 0;
    qsizetype back = at;
    bool digitBefore = false;
    bool comma = false; // a thousands separator stands alone between groups
    while (back > 0 && gap <= kWidestGroupGap) {
        // An escape of a gap that ends here is an entity ("&nbsp;", "&#160;"):
        // "%20" and "\u00a0" end in a character that ends no word.
        const QChar raw = text.at(back - 1);
        const EscapeBefore escape = raw == u';' ? escapeBefore(text, back) : EscapeBefore{};
        const bool escaped = escape.from >= 0 && !escape.split;
        const QChar c = escaped ? escape.c : raw;
        if (isDigit(c)) {
            digitBefore = true;
            break;
        }
        if (!inNumberGap(c))
            break;
        comma = comma || c == kThousandsSeparator;
        ++gap;
        back = escaped ? escape.from : back - 1;
    }
    qsizetype ahead = at;
    while (digitBefore && ahead < text.size() && gap <= kWidestGroupGap) {
        const Decoded decoded = decodedAt(text, ahead);
        const QChar c = readAs(decoded, text.at(ahead));
        if (isDigit(c))
            return !comma || gap == 1;
        if (!inNumberGap(c))
            break;
        comma = comma || c == kThousandsSeparator;
        ++gap;
        ahead += decoded.length > 0 ? decoded.length : 1;
    }
    return false;
}

// Where a kept part may end: after white space, a separator, a quote or a
// mark, but not inside a number (between its groups, or after an escape of a
// gap between them).
bool breaksAfter(const CountedText &text, qsizetype at)
{
    const QChar c = text.at(at - 1);
    if (!(breaksWord(c) || has(c, PairSeparator)))
        return false;
    // Not inside an escape of a number's digit or gap that starts with the
    // mark ("139&nbsp;1234&" keeps "&", which reads as none, and "1234").
    if (const Decoded escape = decodedAt(text, at - 1);
        escape.length > 1 && (isDigit(readAs(escape, c)) || inNumberGap(readAs(escape, c))))
        return false;
    // An entity ends in ";".
    if (!inNumberGap(c) && c != u';')
        return true;
    return !insideNumber(text, at);
}

// How much of `text` a line with room for `room` characters keeps: all of it,
// or up to a break, so that no word, number in groups or escape is cut in two
// and the kept part masks as it would within the whole ("pwd=hun" still
// shows its key, "138001" is not left of a phone number). A word longer than
// a key or an address is cut where the room ends, but not in a number (its
// digits, the blanks and dashes between its groups, the escapes it is written
// in), nor in a token by its shape, nor between the halves of a character.
qsizetype keptLength(const CountedText &text, qsizetype room)
{
    if (text.size() <= room)
        return text.size();
    if (room <= 0)
        return 0;
    constexpr qsizetype kLongestWord = 64;
    for (qsizetype at = room; at > 0 && room - at <= kLongestWord; --at) {
        if (breaksAfter(text, at))
            return at;
    }
    // A number is kept whole or not at all: its digits, the separators of its
    // groups and the escapes it may be written in. So is a word that starts
    // as a secret's shape ("eyJ…").
    qsizetype word = room;
    while (word > 0 && isKeyCharacter(text.at(word - 1)))
        --word;
    if (word < room && startsShapedSecret(text.mid(word, room - word)))
        return word;
    // Else where the room ends, but not between the halves of a character
    // nor inside an escape.
    qsizetype end = room;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    if (const EscapeBefore escape = escapeBefore(text, end); escape.split)
        end = escape.from;
    qsizetype at = end;
    bool number = false;
    while (at > 0 && !breaksAfter(text, at)) {
        const QChar c = text.at(at - 1);
        if (isDigit(c) || inNumberGap(c)) {
            number = number || isDigit(c);
            --at;
            continue;
        }
        const EscapeBefore escape = escapeBefore(text, at);
        if (escape.from >= 0 && (escape.split || isDigit(escape.c) || inNumberGap(escape.c))) {
            number = number || isDigit(escape.c);
            at = escape.from;
            continue;
        }
        // A number written on to a word ("Quorvel2024") goes with the word,
        // up to an escape of something else ("pwd%3D").
        if (escape.from >= 0 || !number || !(isKeyCharacter(c) || c.isLetterOrNumber()))
            break;
        --at;
    }
    return number ? at : end;
}

// A masked text cut to `limit` once more (masks are longer than some values
// they hide), between characters.
void truncateWhole(QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return;
    text.truncate(limit > 0 && text.at(limit - 1).isHighSurrogate() ? limit - 1 : std::max<qsizetype>(limit, 0));
}


bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
}

// How a control character is written: "\n", "\r", "\t", or "\u" and four hex digits.
qsizetype escapedLength(QChar c) { return c == u'\n' || c == u'\r' || c == u'\t' ? 2 : 6; }

void appendEscaped(QString &out, QChar c)
{
    if (c == u'\n')
        out += QLatin1String("\\n");
    else if (c == u'\r')
        out += QLatin1String("\\r");
    else if (c == u'\t')
        out += QLatin1String("\\t");
    else
        out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
}

} // namespace

QString maskedText(const QString &text, qsizetype limit, bool *whole)
{
    const Reads::WrittenText written(text);
    const qsizetype kept = keptLength(written.read(), limit);
    bool complete = kept == written.size();
    QString out = complete ? maskedText(text)
                           : Scan::maskedIn(written.left(kept), Scan::Scope::Everything, true).value_or(text.left(kept));
    if (out.size() > limit) {
        truncateWhole(out, limit);
        complete = false;
    }
    if (whole)
        *whole = complete;
    return out;
}

QString maskedUrl(const QString &url, qsizetype limit, bool *whole) { return maskedText(url, limit, whole); }

QString oneLine(const QString &text) { return oneLine(text, std::numeric_limits<qsizetype>::max()); }

QString oneLine(const QString &text, qsizetype limit, bool *whole)
{
    const qsizetype n = text.size();
    limit = std::max<qsizetype>(limit, 0);
    // Read only as far as the line can reach.
    const qsizetype reach = std::min(n, limit);
    qsizetype plain = 0;
    while (plain < reach && !isControl(text.at(plain)))
        ++plain;
    if (plain == n) {
        if (whole)
            *whole = true;
        return text;
    }
    QString out;
    out.reserve(std::min(limit, n + 16));
    qsizetype at = 0;
    while (at < n) {
        const QChar c = text.at(at);
        const bool control = isControl(c);
        // A character and its escape are written whole, or not at all.
        const qsizetype units = !control && c.isHighSurrogate() && at + 1 < n && text.at(at + 1).isLowSurrogate() ? 2 : 1;
        const qsizetype width = control ? escapedLength(c) : units;
        if (out.size() + width > limit)
            break;
        if (control)
            appendEscaped(out, c);
        else
            out.append(text.constData() + at, units);
        at += units;
    }
    if (whole)
        *whole = at == n;
    return out;
}

QString logLine(const QString &message, bool maskedAlready)
{
    // Only what the line keeps is masked: a long message costs no more than a
    // short one.
    bool maskedWhole = true;
    bool lineWhole = true;
    QString text = oneLine(maskedAlready ? message : maskedText(message, kMaximumLineCharacters, &maskedWhole),
                           kMaximumLineCharacters, &lineWhole);
    if (!maskedWhole || !lineWhole)
        text += kCutNote;
    return text;
}

namespace {

QString noted(const QString &text, bool whole) { return whole ? text : text + kCutNote; }

} // namespace

QString maskedTextForLine(const QString &text, qsizetype limit)
{
    bool whole = true;
    const QString masked = maskedText(text, limit, &whole);
    return noted(masked, whole);
}

QString maskedUrlForLine(const QString &url, qsizetype limit) { return maskedTextForLine(url, limit); }

QString describeMaskedForLine(const QJsonValue &value, qsizetype limit)
{
    bool whole = true;
    const QString text = describeMasked(value, limit, &whole);
    return noted(text, whole);
}

QString describeMaskedForLine(const QVariantMap &parameters, qsizetype limit)
{
    bool whole = true;
    const QString text = describeMasked(parameters, limit, &whole);
    return noted(text, whole);
}

namespace {

QtMessageHandler g_next = nullptr;

void maskingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString text = logLine(message);
    if (g_next) {
        g_next(type, context, text);
        return;
    }
    fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, text)));
    fflush(stderr);
}

} // namespace

void installMessageFilter()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_next = qInstallMessageHandler(maskingHandler);
}

} // namespace NvLogMask
