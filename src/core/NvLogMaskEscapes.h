#pragma once

// Reading an escape, for the key's reader, the decoding and the scanner
// alike: a percent-escape at any depth, and the backslashes of JSON's escapes
// (a text inside a text doubles them: "\\u0031", "\\\"").

#include "core/TextScan.h"

#include <QChar>
#include <QtGlobal>

namespace NvLogMask::Rules {

// A percent-escape at `at` of `text` (a QStringView or a counted text): "%3D",
// or the same escaped again at any depth ("%253D", "%2525253D": a "%" is
// "%25" once more each time), read as the byte it stands for, with its
// written length; byte -1 when there is none. `deep` false reads one level.
struct EscapedByte
{
    int byte = -1;
    qsizetype length = 0;
};
template <typename Text> EscapedByte escapedByteAt(const Text &text, qsizetype at, bool deep)
{
    using TextScan::hexDigit;
    const qsizetype n = text.size();
    if (at + 2 >= n || text.at(at) != u'%')
        return {};
    qsizetype i = at + 1;
    while (deep && i + 3 < n && text.at(i) == u'2' && text.at(i + 1) == u'5' && hexDigit(text.at(i + 2)) >= 0 && hexDigit(text.at(i + 3)) >= 0)
        i += 2;
    const int high = hexDigit(text.at(i));
    const int low = hexDigit(text.at(i + 1));
    if (high < 0 || low < 0)
        return {};
    return {high * 16 + low, i + 2 - at};
}

// A run of backslashes before an escape's letter is one escape up to this
// many: a text written inside texts four times over ("\\\\\\\\\\\\\\\"").
// A longer run escapes nothing.
inline constexpr qsizetype kDeepestEscape = 15;

// Where the run of backslashes that starts at `at` of `text` ends: read no
// further than one past kDeepestEscape, so a long run costs as much as a
// short one wherever it is looked at.
template <typename Text> qsizetype backslashesEnd(const Text &text, qsizetype at)
{
    qsizetype i = at;
    while (i < text.size() && i - at <= kDeepestEscape && text.at(i) == u'\\')
        ++i;
    return i;
}

// A run of backslashes read whole, however long, a chunk at a time: where
// it ends, and whether it is short enough to escape what follows it.
struct BackslashRun
{
    qsizetype end;
    bool escapes;
};
template <typename Text> BackslashRun backslashRunAt(const Text &text, qsizetype at)
{
    qsizetype from = at;
    qsizetype end = backslashesEnd(text, from);
    while (end - from > kDeepestEscape) {
        from = end;
        end = backslashesEnd(text, from);
    }
    return {end, from == at};
}

// The letter of the escape whose backslashes start at `at` (as many as a
// text written inside texts takes), or `at` when none starts there.
template <typename Text> qsizetype escapeLetterAt(const Text &text, qsizetype at)
{
    const qsizetype letter = backslashesEnd(text, at);
    return letter - at > kDeepestEscape || letter >= text.size() ? at : letter;
}

// JSON's escapes whose backslashes start at `at`, "\u5bc6", a byte's "\x22" and those of one
// letter ("\n", "\r", "\t", "\b", "\f", "\/"): the UTF-16 unit it stands for
// and where it ends; unit -1 when there is none. The one reading of what an
// escape stands for: the scanner's (no word starts inside an escape; a line
// break, written so, is a blank around a separator; a quote written so
// opens and closes a value) and the decoding's, which decodes "\u" (a pair
// of them as one character beyond the first plane) and "\/", but not a mark
// that would end or escape the string it is written in (a Quote, an Escapes)
// nor a control: those belong to the value.
struct EscapedUnit
{
    int unit = -1;
    qsizetype end = 0;
};
template <typename Text> EscapedUnit escapedUnitAt(const Text &text, qsizetype at);

// The same read from the escape's letter, where the backslashes before it
// are read already.
inline constexpr struct
{
    char16_t letter;
    char16_t unit;
} kOneLetterEscapes[] = {{u'n', u'\n'}, {u'r', u'\r'}, {u't', u'\t'}, {u'b', u'\b'}, {u'f', u'\f'}, {u'/', u'/'}};

// The UTF-16 unit four hex digits at `at` write ("5bc6" of "\u5bc6" and of
// JavaScript's "%u5BC6") and where they end; unit -1 where there are none.
template <typename Text> EscapedUnit hexUnitAt(const Text &text, qsizetype at, qsizetype digits = 4)
{
    if (at + digits > text.size())
        return {};
    int unit = 0;
    for (qsizetype h = at; h < at + digits; ++h) {
        const int digit = TextScan::hexDigit(text.at(h));
        if (digit < 0)
            return {};
        unit = unit * 16 + digit;
    }
    return {unit, at + digits};
}

template <typename Text> EscapedUnit escapedUnitFromLetter(const Text &text, qsizetype letter)
{
    if (letter >= text.size())
        return {};
    const QChar c = text.at(letter);
    for (const auto &escape : kOneLetterEscapes) {
        if (c == escape.letter)
            return {escape.unit, letter + 1};
    }
    // "\x22": C's, Python's and a web server's log escape of a byte.
    if (c == u'x')
        return hexUnitAt(text, letter + 1, 2);
    return c == u'u' ? hexUnitAt(text, letter + 1) : EscapedUnit{};
}

template <typename Text> EscapedUnit escapedUnitAt(const Text &text, qsizetype at)
{
    const qsizetype letter = escapeLetterAt(text, at);
    return letter == at ? EscapedUnit{} : escapedUnitFromLetter(text, letter);
}

} // namespace NvLogMask::Rules
