#include "NvLogMaskDecoding.h"

#include "NvLogMaskEscapes.h"
#include "NvLogMaskRules.h"

#include "core/TextScan.h"

#include <algorithm>

namespace NvLogMask::Decoding {

using namespace Rules;
using Reads::CountedText;

namespace {

// A percent-escape, or a UTF-8 sequence of them, read at any depth ("%253D"
// is "=" however often it was escaped); else at one ("100%25AB" reads "%AB").
// JavaScript's escape() writes a UTF-16 unit as "%u5BC6"; a pair of them is
// one character beyond the first plane.
Decoded unitEscapeAt(const CountedText &in, qsizetype at)
{
    if (at + 1 >= in.size() || (in.at(at + 1) != u'u' && in.at(at + 1) != u'U'))
        return {};
    const EscapedUnit unit = hexUnitAt(in, at + 2);
    if (unit.unit < 0)
        return {};
    return {QString(QChar(char16_t(unit.unit))), unit.end - at, 1};
}

Decoded percentEscapeAt(const CountedText &in, qsizetype at, bool deep)
{
    if (const Decoded unit = unitEscapeAt(in, at); unit.length > 0)
        return unit;
    const int lead = escapedByteAt(in, at, deep).byte;
    // A UTF-8 sequence of escapes is one character.
    const int length = lead < 0 ? 0 : lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                                   : (lead & 0xF8) == 0xF0 ? 4 : 0;
    QByteArray bytes;
    qsizetype written = 0;
    for (int i = 0; i < length; ++i) {
        const EscapedByte escaped = escapedByteAt(in, at + written, deep);
        if (escaped.byte < 0 || (i > 0 && (escaped.byte & 0xC0) != 0x80))
            return deep ? percentEscapeAt(in, at, false) : Decoded{};
        bytes.append(char(escaped.byte));
        written += escaped.length;
    }
    if (length == 0)
        return deep ? percentEscapeAt(in, at, false) : Decoded{};
    // Each "25" after the lead's "%" is one escape more.
    const qsizetype leadLength = escapedByteAt(in, at, deep).length;
    return {QString::fromUtf8(bytes), written, quint8(std::min<qsizetype>(1 + (leadLength - 3) / 2, 255))};
}

Decoded entityAt(const CountedText &in, qsizetype at)
{
    const qsizetype n = in.size();
    if (at + 2 >= n || in.at(at) != u'&')
        return {};
    qsizetype i = at + 1;
    if (in.at(i) == u'#') {
        ++i;
        const bool hex = i < n && (in.at(i) == u'x' || in.at(i) == u'X');
        if (hex)
            ++i;
        const qsizetype digits = i;
        char32_t value = 0;
        while (i < n && i - digits < 7 && (hex ? TextScan::hexDigit(in.at(i)) >= 0 : isAsciiDigit(in.at(i)))) {
            value = value * (hex ? 16 : 10) + char32_t(TextScan::hexDigit(in.at(i)));
            ++i;
        }
        if (i == digits || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return {};
        if (i < n && in.at(i) == u';')
            ++i;
        return {QString::fromUcs4(&value, 1), i - at};
    }
    while (i < n && i - at <= kLongestEntity && (isAsciiLetter(in.at(i)) || (i > at + 1 && isAsciiDigit(in.at(i)))))
        ++i;
    if (i >= n || in.at(i) != u';')
        return {};
    const CountedText name = in.mid(at + 1, i - at - 1);
    for (const Entity &entity : kEntities) {
        if (name == view(entity.name))
            return {QString(QChar(entity.c)), i + 1 - at};
    }
    return {};
}

// A JSON escape whose backslashes start at `at`: a "\u" escape, or "\/",
// JSON's other escape of a character the mask reads: "/", as between the
// groups of a number ("6222\/0212"). The escapes of controls stay, as the
// value's own.
Decoded backslashEscapeAt(const CountedText &in, qsizetype at)
{
    const qsizetype letter = escapeLetterAt(in, at);
    if (letter == at)
        return {};
    const EscapedUnit first = escapedUnitFromLetter(in, letter);
    if (first.unit < 0 || QChar::isLowSurrogate(char32_t(first.unit)))
        return {};
    if (QChar::isHighSurrogate(char32_t(first.unit))) {
        const EscapedUnit second = escapedUnitAt(in, first.end);
        if (second.unit < 0 || !QChar::isLowSurrogate(char32_t(second.unit)))
            return {};
        const QChar pair[2] = {QChar(char16_t(first.unit)), QChar(char16_t(second.unit))};
        return {QString(pair, 2), second.end - at};
    }
    const QChar c(char16_t(first.unit));
    if (c.unicode() < 0x20 || has(c, Quote | Escapes))
        return {};
    return {QString(c), first.end - at};
}

} // namespace

Decoded decodedAt(const CountedText &in, qsizetype at)
{
    const QChar c = in.at(at);
    // A character nobody sees, written or escaped, is read as nothing.
    if (isInvisible(c))
        return {QString(), 1};
    Decoded decoded = c == u'%' ? percentEscapeAt(in, at, true) : c == u'&' ? entityAt(in, at)
                      : c == u'\\' ? backslashEscapeAt(in, at) : Decoded{};
    if (decoded.text.size() == 1 && isInvisible(decoded.text.front()))
        decoded.text.clear();
    return decoded;
}

// The character an escape at a place reads as, for a look at one character:
// `raw` where none starts, a zero-width space where it stands for a character
// nobody sees (decoded to nothing).
QChar readAs(const Decoded &decoded, QChar raw)
{
    if (decoded.length == 0)
        return raw;
    return decoded.text.isEmpty() ? QChar(u'\u200B') : decoded.text.front();
}

namespace {

// `in` with one round of escapes decoded into `out`, and where each character
// of `out` starts in `in`; false when `in` has none.
bool decodeOnce(const CountedText &in, QString &out, QList<qsizetype> &origin, QList<quint8> &depth)
{
    qsizetype first = 0;
    while (first < in.size() && decodedAt(in, first).length == 0)
        ++first;
    if (first == in.size())
        return false;
    out.reserve(in.size());
    origin.reserve(in.size() + 1);
    depth.reserve(in.size());
    in.left(first).appendTo(out);
    for (qsizetype at = 0; at < first; ++at) {
        origin.append(at);
        depth.append(0);
    }
    qsizetype at = first;
    while (at < in.size()) {
        const Decoded decoded = decodedAt(in, at);
        if (decoded.length == 0) {
            out.append(in.at(at));
            origin.append(at);
            depth.append(0);
            ++at;
            continue;
        }
        for (const QChar c : decoded.text) {
            out.append(c);
            origin.append(at);
            depth.append(decoded.depth);
        }
        at += decoded.length;
    }
    origin.append(in.size());
    return true;
}

} // namespace

Reading readingOf(const Reads::WrittenText &text)
{
    QString decoded;
    QList<qsizetype> origin;
    QList<quint8> depth;
    if (!decodeOnce(text.read(), decoded, origin, depth))
        return Reading(text);
    // Twice more at most: an address inside an address inside a parameter.
    for (int round = 1; round < 3; ++round) {
        QString again;
        QList<qsizetype> againOrigin;
        QList<quint8> againDepth;
        if (!decodeOnce(CountedText(decoded), again, againOrigin, againDepth))
            break;
        // A character decoded again is as deep as what it was read from, and deeper.
        for (qsizetype i = 0; i < againDepth.size(); ++i)
            againDepth[i] = quint8(std::min(255, againDepth[i] + depth.at(againOrigin.at(i))));
        for (qsizetype &at : againOrigin)
            at = origin.at(at);
        decoded = std::move(again);
        origin = std::move(againOrigin);
        depth = std::move(againDepth);
    }
    return Reading(std::move(decoded), std::move(origin), std::move(depth));
}

std::optional<QString> applied(const Reads::WrittenText &text, const Reading &reading, const Cuts &cuts)
{
    if (cuts.isEmpty())
        return std::nullopt;
    const CountedText written = text.read();
    QString out;
    out.reserve(written.size());
    qsizetype from = 0;
    for (const Cut &cut : cuts) {
        const qsizetype start = reading.written(cut.from);
        written.mid(from, start - from).appendTo(out);
        out += cut.with;
        from = reading.written(cut.to);
    }
    written.mid(from, written.size() - from).appendTo(out);
    return out;
}

} // namespace NvLogMask::Decoding
