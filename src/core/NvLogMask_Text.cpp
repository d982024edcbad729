#include "NvLogMask.h"
#include "NvLogMaskDecoding.h"
#include "NvLogMaskReads.h"
#include "NvLogMaskEscapes.h"
#include "NvLogMaskChineseKeys.h"
#include "NvLogMaskKeys.h"
#include "NvLogMaskLoginNames.h"
#include "NvLogMaskNumbers.h"
#include "NvLogMaskRules.h"
#include "NvLogMaskScanner.h"
#include "NvLogMaskShapes.h"

#include "core/TextScan.h"

#include <QVarLengthArray>

#include <algorithm>

// Free text: one scanner reads a text once, from start to end, and finds what
// to mask by the rows of NvLogMaskRules.h, asking the units of keys, numbers
// and shapes what a stretch it has read is.

namespace NvLogMask {

using namespace Rules;
using namespace Decoding;
using Reads::CountedText;

namespace {

// =============================================================================
// The scanner
// =============================================================================

// Reads a text once from its start, and finds what to mask as it goes: a key's
// kind is known from the key before its value is looked for, only a key that
// says something of its value has it looked for, and a value's end is sought
// only where the value is then masked or kept, and passed over, never read
// again. A time, a record or an amount under a key that names no secret is
// looked for within the few characters such a value takes. The one look that is not passed over, a word
// after a key ("token abc123"), ends at the next blank; no look goes back over
// more than the blanks before a word. So the cost grows with the text's
// length, never its square.
class Scanner
{
public:
    using Scope = Scan::Scope;

    // `cut`: the text is the start of a longer one, cut at its end, so a
    // word that its end splits may be the start of a secret. The scanner
    // holds the text only as counted: no read of it escapes the counter.
    Scanner(const CountedText &text, const Reading &reading, Scope scope, bool cut = false)
        : t(text), n(text.size()), m_reading(reading), m_scope(scope), m_cutAtEnd(cut)
    {
    }

    Cuts run()
    {
        qsizetype localStart = -1; // where the e-mail address being read would start
        qsizetype i = 0;
        while (i < n) {
            const QChar c = t.at(i);
            if (m_scope == Scope::Everything) {
                qsizetype next = -1;
                // No word starts inside an escape: "\nsid=" is a line break and "sid".
                if (c == u'\\' && i >= m_backslashesDone)
                    passEscape(i);
                if (isBase64Character(c) && i >= m_base64Done && i >= m_wordEnd
                    && (i == 0 || i == m_escapeEnd || !isBase64Character(t.at(i - 1))))
                    next = atBase64Run(i);
                if (next > i)
                    ;
                else if (c == kBlockBegins.front() && (i == 0 || t.at(i - 1) != c)
                         && t.mid(i, qsizetype(kBlockBegins.size())) == view(kBlockBegins))
                    next = atKeyBlock(i, false);
                else if ((isAsciiLetter(c) || isWideLetter(c) || c == u'_') && i >= m_wordEnd)
                    next = atWord(i);
                else if (const std::optional<ChineseKey> key = chineseKeyAt(t, i))
                    next = atChineseKey(i, *key);
                else if (c == u':' && t.mid(i, 3) == u"://")
                    next = afterCredentials(i + 3);
                if (next > i) {
                    i = next;
                    localStart = -1;
                    m_tagBreak = i - 1;
                    continue;
                }
                if (c == u'<')
                    m_tagOpen = i;
                else if (!(isKeyCharacter(c) || c.isLetterOrNumber() || opensField(c) || closesField(c)))
                    m_tagBreak = i;
                if (c == u'>')
                    m_tagClose = i;
            }
            if (isDigit(c) && i >= m_digitsDone && !(i > 0 && isDigit(t.at(i - 1))) && !(m_scope == Scope::Everything && maskedCodeNamedAfter(i)))
                maskDigitRun(i);
            if (m_scope == Scope::Everything) {
                if (isLocalPartCharacter(c)) {
                    if (localStart < 0)
                        localStart = i;
                } else {
                    if (c == u'@' && !maskedCredentialsBefore(i) && localStart >= 0 && domainFollows(i + 1))
                        maskLocalPart(localStart, i);
                    localStart = -1;
                }
            }
            ++i;
        }
        return std::move(m_cuts);
    }

private:
    const CountedText &t; // every read of the text passes here, and is counted
    qsizetype n;
    const Reading &m_reading; // how deep each character was escaped
    Scope m_scope;
    bool m_cutAtEnd;
    Cuts m_cuts;
    qsizetype m_digitsDone = 0; // digit runs before this are masked
    qsizetype m_wordEnd = 0;    // no word starts before this
    qsizetype m_backslashesDone = 0; // the runs of backslashes before this are read
    qsizetype m_fieldsEnd = 0;       // the end of the last run of a form's fields read
    qsizetype m_escapeEnd = -1;      // the end of the last escape passed ("\\n" before a key's body)
    qsizetype m_base64Done = 0;      // the runs of base64 before this are read
    // A message's argument that starts before this was looked for to its
    // bound in vain: the selector's value is read as after any separator.
    mutable qsizetype m_messageUnread = 0;
    qsizetype m_previousWordStart = -1;
    qsizetype m_previousWordEnd = -1;
    qsizetype m_tagOpen = -1;  // the last "<"
    qsizetype m_tagBreak = -1; // the last character a tag's name does not hold (it holds a form's fields: "<data[pwd]>")
    qsizetype m_tagClose = -1; // the last ">"
    // A key named by an attribute of the tag that opened at `tagOpen`
    // (<input name="password" ...), or by a member of a structure that ended
    // at `at` ({"name":"password","value":…}): its value is a later
    // attribute's or member's.
    struct NamedAttribute
    {
        qsizetype tagOpen = -1;
        qsizetype at = -1;
        Spelling namingKey;
        KeyKind kind;
    } m_named;
    // Whether the value being read is a secret's, which runs to the end of
    // its structure rather than to the first mark.
    mutable bool m_wholeValue = false;
    // Whether that value's key is Chinese: a Chinese sentence's mark ends it ("簽名：x，ok").
    bool m_chineseKey = false;
    // Where the key of the last answer's message read ends ({"msg":"ok"…), or
    // -1: its value is read only when the bare "code" follows, once.
    qsizetype m_messageKeyEnd = -1;
    // Whether the key whose value is read is the bare "code", and whether
    // an answer's message is the member right before it: its value may be
    // the answer's result.
    bool m_resultCodeKey = false;
    bool m_afterMessage = false;
    // Whether that value is a query's or a form's parameter, which a blank ends.
    bool m_queryValue = false;

    // Whether the character at `at` was written escaped deeper than `depth`.
    bool deeper(qsizetype at, quint8 depth) const { return m_reading.depth(at) > depth; }

    // Whether the key [keyStart, separator) is a parameter of a query or a
    // form: a "?" or an "&" before it as deep as its "=" ("/login?user=a&pwd=x",
    // "a=1%26pwd%3Dx").
    bool isParameter(qsizetype keyStart, qsizetype separator) const
    {
        if (keyStart == 0 || separator >= n || t.at(separator) != u'=')
            return false;
        const QChar before = t.at(keyStart - 1);
        return (before == u'?' || before == u'&') && m_reading.depth(keyStart - 1) == m_reading.depth(separator);
    }

    void cut(qsizetype from, qsizetype to, QString with)
    {
        // Two that overlap are masked together.
        if (!m_cuts.isEmpty() && from < m_cuts.last().to) {
            m_cuts.last().to = std::max(m_cuts.last().to, to);
            m_cuts.last().with = kMask;
            return;
        }
        m_cuts.append({from, to, std::move(with)});
    }

    qsizetype skipBlanks(qsizetype at) const
    {
        while (at < n && has(t.at(at), Blank))
            ++at;
        return at;
    }

    // Past any blank that may part a key, its separator and its value.
    qsizetype skipGap(qsizetype at) const
    {
        while (at < n && has(t.at(at), Gap))
            ++at;
        return at;
    }

    // Past the blanks between a key, its separator and its value: line
    // breaks among them, written or escaped ("pwd=\n  x", "{\"pwd\":\r\n\"x\"}",
    // "pwd\u2028=x", "{\\\"pwd\\\"\\n:\\\"x\\\"}").
    qsizetype skipValueGap(qsizetype at) const
    {
        while (at < n) {
            if (has(t.at(at), Gap | LineBreak))
                ++at;
            else if (const qsizetype escaped = escapedBreakLength(at); escaped > 0)
                at += escaped;
            else
                break;
        }
        return at;
    }

    // A line break or a tab written as an escape at `at` ("\n", "\r", "\t",
    // "\u000a", and the same inside a text inside a text: "\\n"): its
    // length, or 0.
    qsizetype escapedBreakLength(qsizetype at) const
    {
        const EscapedUnit escaped = escapedUnitAt(t, at);
        return escaped.unit == u'\n' || escaped.unit == u'\r' || escaped.unit == u'\t' ? escaped.end - at : 0;
    }

    // The run of backslashes at `at`, read once, and the escape it starts
    // that no word starts inside ("\u0022pwd", "\nsid="): a line break, a
    // tab or a JSON "\u" escape left in the reading (it decodes all but the
    // marks and controls that a text's escapes must keep). A run too long
    // for an escape is passed whole.
    void passEscape(qsizetype at)
    {
        const BackslashRun run = backslashRunAt(t, at);
        m_backslashesDone = run.end;
        if (run.escapes) {
            m_escapeEnd = std::max(run.end, escapedUnitFromLetter(t, run.end).end);
            m_wordEnd = std::max(m_wordEnd, m_escapeEnd);
        }
    }

    // --- Quotes ---

    // A quote at `at`: ", ', or a " written inside a text once or more
    // (\", \\\"), or written as JSON's escape ("\u0022", "\\u0022"); its
    // length and the backslashes before its mark.
    struct QuoteMark
    {
        qsizetype length = 0;
        qsizetype escapes = 0;
        QChar mark;
        bool unicode = false; // "\u0022"
    };

    QuoteMark quoteAt(qsizetype at) const
    {
        const qsizetype i = escapeLetterAt(t, at);
        if (i >= n)
            return {};
        const QChar c = t.at(i);
        if (c == u'"' || ((c == u'\'' || c == u'`') && i == at))
            return {i + 1 - at, i - at, c};
        if (const EscapedUnit escaped = i > at ? escapedUnitFromLetter(t, i) : EscapedUnit{}; escaped.unit == u'"')
            return {escaped.end - at, i - at, u'"', true};
        return {};
    }

    // Where the value of the quote `q` that starts at `from` ends: before its
    // closing quote, or at the end of the line. Inside a text written once
    // inside another, \" is a quote of the inner text and \\\" one of a text
    // inside that: a quote closes when the backslashes before it are as many
    // as its opening's, past any pairs that stand for a backslash. Each run
    // of backslashes is read once, as every escape is (NvLogMaskEscapes.h):
    // after a run too long for an escape no quote closes the value, which
    // runs on.
    qsizetype quotedEnd(qsizetype from, const QuoteMark &q, qsizetype bound = -1) const
    {
        if (bound < 0)
            bound = n;
        const quint8 depth = m_reading.depth(from - q.length);
        for (qsizetype at = from; at < bound;) {
            qsizetype mark = at;
            qsizetype escapes = 0;
            bool escaped = true;
            if (t.at(at) == u'\\') {
                const BackslashRun run = backslashRunAt(t, at);
                mark = run.end;
                escapes = run.end - at;
                escaped = run.escapes;
            }
            if (mark >= bound)
                return bound;
            const QChar c = t.at(mark);
            if (c == u'\n')
                return mark;
            if (escaped && !deeper(mark, depth)
                && (q.unicode ? escapes == q.escapes && escapedUnitFromLetter(t, mark).unit == u'"'
                              : c == q.mark && (q.mark != u'"' || escapes % (2 * q.escapes + 2) == q.escapes)))
                return mark - q.escapes;
            at = mark + 1;
        }
        return bound;
    }

    // The most marks read around a key: quotes that close it, or quotes and
    // brackets that open a structure before it ("{\"acctName\":").
    static constexpr qsizetype kMostMarks = 4;

    // Where the text written deeper than an escape is read ends, when a run
    // of backslashes too long for one starts at `at` (JSON inside JSON five
    // times or more): at the first quote read again (a run short enough
    // before it, or none), or the end of the line; `at` when no such run
    // starts there. Each run is read once.
    qsizetype overDeepTextEnd(qsizetype at) const
    {
        if (at >= n || t.at(at) != u'\\' || backslashRunAt(t, at).escapes)
            return at;
        for (qsizetype i = at; i < n;) {
            const QChar c = t.at(i);
            if (c == u'\n' || c == u'"')
                return i;
            if (c != u'\\') {
                ++i;
                continue;
            }
            // What a run escapes, a quote after a run too long among them, is the text's.
            const BackslashRun run = backslashRunAt(t, i);
            if (run.escapes && run.end < n && t.at(run.end) == u'"')
                return i;
            i = run.end + 1;
        }
        return n;
    }

    // --- Values ---

    // How far a value may run from `at`. A value ends at a blank, a
    // separator of pairs, a quote, a Chinese mark or a closing bracket nobody
    // opened; a bracket opened inside it holds what it holds up to such an
    // end. A bracket that opens a value (`groups`) runs to the bracket that
    // closes it over blanks, separators and quoted texts too, if that bracket
    // comes within kLongestGroup characters and before the end of a line, an
    // "&" or the end of a Chinese sentence; `firstGroupEnd` tells where.
    struct Token
    {
        qsizetype end;
        qsizetype firstGroupEnd = -1;
    };
    static constexpr qsizetype kLongestGroup = 256;

    // One step of a walk over nested brackets and quoted texts, from `i`
    // (whose character is `c`) up to `bound`: the bracket awaited last
    // closes, a bracket opens, a quoted text is passed whole; where the walk
    // goes on. kStepsOver where `c` is none of those; kWalkEnds where the walk
    // ends unclosed: at a group's end, a closing bracket nobody opened, or a
    // quote that does not close before `bound` and the line's end.
    static constexpr qsizetype kWalkEnds = -1;
    static constexpr qsizetype kStepsOver = -2;
    qsizetype nestedStep(qsizetype i, QChar c, QVarLengthArray<QChar, 8> &awaited, qsizetype bound) const
    {
        if (!awaited.isEmpty() && c == awaited.last()) {
            awaited.removeLast();
            return i + 1;
        }
        const quint16 roles = rolesOf(c);
        if (roles & Opens) {
            awaited.append(partnerOf(c));
            return i + 1;
        }
        if (roles & (EndsGroup | Closes))
            return kWalkEnds;
        if (const QuoteMark q = roles & (Quote | Escapes) ? quoteAt(i) : QuoteMark{}; q.length > 0) {
            const qsizetype end = quotedEnd(i + q.length, q, bound);
            if (end >= bound || t.at(end) == u'\n')
                return kWalkEnds;
            return end + q.length;
        }
        return kStepsOver;
    }

    // After the bracket that closes the one at `open`, or -1.
    qsizetype bracketEnd(qsizetype open) const
    {
        const qsizetype bound = std::min(n, open + kLongestGroup);
        QVarLengthArray<QChar, 8> awaited{partnerOf(t.at(open))};
        qsizetype i = open + 1;
        while (i < bound) {
            const qsizetype next = nestedStep(i, t.at(i), awaited, bound);
            if (next == kWalkEnds)
                return -1;
            if (awaited.isEmpty())
                return next;
            i = next == kStepsOver ? i + 1 : next;
        }
        return -1;
    }

    Token token(qsizetype at, bool valueStart, bool groups) const
    {
        Token out{at};
        qsizetype i = at;
        const quint8 depth = m_reading.depth(at - 1);
        if (groups && valueStart && at < n && !deeper(at, depth) && has(t.at(at), Opens | OpensAtStart)) {
            out.firstGroupEnd = bracketEnd(at);
            if (out.firstGroupEnd > 0)
                i = out.firstGroupEnd;
        }
        QVarLengthArray<QChar, 8> awaited; // the closers of the brackets open
        bool wrapped = false;              // a bracket opened after a word: "Optional("
        while (i < n) {
            // A mark escaped deeper than the value's separator is the value's own ("pwd=Ab%26cd").
            if (deeper(i, depth)) {
                ++i;
                continue;
            }
            const QChar c = t.at(i);
            const quint16 roles = rolesOf(c);
            // A pair inside a secret's value quotes its own value (Cookie:
            // token="FHmR…="): the quoted text is the value's.
            if ((roles & Quote) && m_wholeValue && i > at && t.at(i - 1) == u'=') {
                if (const QuoteMark q = quoteAt(i); q.length > 0) {
                    // Only a quote that the value's end follows closes it: a
                    // key's closing quote and separator are the next pair's ("a=\"x; k\":\"…").
                    const qsizetype closing = quotedEnd(i + q.length, q);
                    const qsizetype after = closing + q.length;
                    if (closing < n && t.at(closing) != u'\n'
                        && (after >= n || (has(t.at(after), EndsValue | Gap | LineBreak) && !has(t.at(after), Quote)))) {
                        i = closing + q.length;
                        continue;
                    }
                }
            }
            if (!awaited.isEmpty() && c == awaited.last()) {
                awaited.removeLast();
                ++i;
                if (awaited.isEmpty() && out.firstGroupEnd < 0 && has(t.at(at), Opens | OpensAtStart))
                    out.firstGroupEnd = i;
                continue;
            }
            if ((roles & Opens) || ((roles & OpensAtStart) && i == at && valueStart)) {
                wrapped = wrapped || (i > at && t.at(i - 1).isLetterOrNumber());
                awaited.append(partnerOf(c));
                ++i;
                continue;
            }
            if (roles & Closes) {
                // A value that opens with a closer is a value still: "pwd=)S9X7";
                // a Chinese one there closes a sentence's bracket ("（联系人：）").
                if (i == at && valueStart && c.unicode() < 0x80 && i + 1 < n && t.at(i + 1).unicode() < 0x80
                    && !has(t.at(i + 1), EndsValue | Closes | Quote)) {
                    ++i;
                    continue;
                }
                break;
            }
            if ((roles & EndsValue) && !(m_wholeValue && valueStart && goesOn(i, roles, awaited.isEmpty() ? QChar() : awaited.last(), wrapped)))
                break;
            ++i;
        }
        out.end = i;
        return out;
    }

    // Whether a secret's value goes on over the mark at `i` ("Qk8V,x3Lm",
    // "Optional(\"x\")"): a mark that no blank, end, other mark, Chinese
    // sentence or next pair follows.
    // `awaited`: the bracket that closes the one open, which may follow;
    // `wrapped`: whether a bracket opened after a word, the only place a
    // quote goes on ("Optional(\"x\")"; not "[\"x\"").
    bool goesOn(qsizetype i, quint16 roles, QChar awaited, bool wrapped) const
    {
        if ((roles & (Gap | LineBreak)) || t.at(i).unicode() < 0x20 || t.at(i) == u'<' || i + 1 >= n)
            return false;
        if (((roles & Quote) && !wrapped) || ((roles & EndsGroup) && m_chineseKey))
            return false;
        const QChar next = t.at(i + 1);
        if (next == awaited)
            return true;
        // A Chinese sentence goes on after its mark: "Qk8V，尾巴".
        return !has(next, Gap | LineBreak | Closes | EndsValue) && next.unicode() >= 0x20 && !isChinese(next) && !pairFollows(i + 1)
               && !keyFollows(i + 1);
    }

    // Whether a key whose value is looked for starts at `at` ("，accountHolder
    // is …"), or a word that runs into Chinese, which may hold one ("，error证件号码").
    bool keyFollows(qsizetype at) const
    {
        qsizetype end = at;
        while (end < n && isKeyCharacter(t.at(end)))
            ++end;
        if (end == at || !isAsciiLetter(t.at(at)))
            return false;
        return (end < n && isChinese(t.at(end))) || cachedKeyKind(t.mid(at, ownEnd(at, end) - at)).matters();
    }

    // Past the quotes and the marks of `opens` that stand at `at`, a few at
    // most: where a key after them would start.
    qsizetype afterOpeningMarks(qsizetype at, quint16 opens) const
    {
        for (qsizetype marks = 0; at < n && marks < kMostMarks; ++marks) {
            if (const QuoteMark q = quoteAt(at); q.length > 0)
                at += q.length;
            else if (has(t.at(at), opens))
                ++at;
            else
                break;
        }
        return at;
    }

    // Whether a pair of any key starts at `at`, after the marks that open a
    // structure or a quoted key ("a=1", "\"n\":1").
    bool pairFollows(qsizetype at) const
    {
        at = afterOpeningMarks(at, Opens);
        qsizetype end = at;
        while (end < n && isKeyCharacter(t.at(end)))
            ++end;
        // Base64's padding ends a word with "=" that nothing follows ("aW52…==").
        qsizetype padding = ownEnd(at, end);
        while (padding < n && t.at(padding) == u'=')
            ++padding;
        if (padding > ownEnd(at, end) && (padding >= n || (has(t.at(padding), Gap | LineBreak | EndsValue) && !has(t.at(padding), Quote))))
            return false;
        return end > at && (separatorAt(ownEnd(at, end), false, false) > 0 || followedBySeparator(end));
    }

    // A phrase: tokens over blanks, up to the end of the line, a separator of
    // pairs or the next pair ("userId=7", "money = 100").
    Token phrase(qsizetype at) const
    {
        Token first = token(at, true, true);
        // "Basic aW52…==": the credentials after a scheme's word, whatever marks
        // they hold; no word of a sentence ("token is …") is one.
        if (const qsizetype next = skipBlanks(first.end); next > first.end && next < n && isAuthScheme(at, first.end)
                                                            && !followedBySeparator(first.end) && !pairFollows(next)) {
            const bool whole = std::exchange(m_wholeValue, true);
            const qsizetype end = token(next, false, false).end;
            m_wholeValue = whole;
            if (end - next >= kShortestCredential) {
                first.end = end;
                return first;
            }
        }
        // A value in brackets is what they hold: "pwd=(S9X7) next".
        if (first.firstGroupEnd == first.end)
            return first;
        // "pinFlag= 密码 = x", "pwd= password->x": a key that a separator
        // follows (or whose end splits one) is the next pair's, and this value
        // is empty ("password = abc = d" masks "abc").
        const bool splitSeparator = first.end > at && separatorAt(first.end - 1, false, false) == 2;
        if ((followedBySeparator(first.end) || splitSeparator) && isKeyThatMatters(at, first.end))
            return {at};
        qsizetype end = first.end;
        while (end > at) {
            const qsizetype next = skipBlanks(end);
            if (next == end)
                break;
            const qsizetype after = token(next, false, true).end;
            if (after == next)
                break;
            if (startsPair(next, after))
                break;
            // A query's or a form's parameter runs over a blank only where the
            // query goes on after it, to its next pair ("?pwd=a b&x=1"); else
            // the blank ends the query ("?pwd=x HTTP/1.1").
            if (m_queryValue && !(after < n && t.at(after) == u'&' && !deeper(after, m_reading.depth(at - 1))))
                break;
            end = after;
        }
        first.end = end;
        return first;
    }

    bool isAuthScheme(qsizetype from, qsizetype to) const
    {
        return std::any_of(std::begin(kAuthSchemes), std::end(kAuthSchemes), [&](Spelling scheme) {
            return to - from == qsizetype(scheme.size()) && t.mid(from, to - from).equalsIgnoringCase(view(scheme));
        });
    }

    // Whether the word [from, to) starts the next pair: it holds a separator
    // or one follows it, after blanks or a key's closing quote ("userId=7",
    // "money = 100", "pwd->x", "name\": x").
    bool startsPair(qsizetype from, qsizetype to) const
    {
        for (qsizetype at = from; at < to; ++at) {
            if (separatorAt(at, false, false) > 0)
                return true;
        }
        // "pwd->x": a separator of two characters that the word's end splits.
        if (to > from && separatorAt(to - 1, false, false) == 2)
            return true;
        if (followedBySeparator(to))
            return true;
        const bool word = t.mid(from, to - from).allOf(isKeyCharacter);
        const qsizetype next = skipBlanks(to);
        // "status code: 404", "Error Code=-1001": two words that name a result's code.
        if (word && next > to) {
            qsizetype nextEnd = next;
            while (nextEnd < n && isKeyCharacter(t.at(nextEnd)))
                ++nextEnd;
            if (nextEnd > next && followedBySeparator(nextEnd)
                && keyKindOfWords(t.mid(from, to - from), t.mid(next, nextEnd - next)).result)
                return true;
        }
        // "name is x": a secret key in words (written in letters: a Chinese key has no such form).
        return word && next > to && t.mid(next, 2) == u"is" && next + 2 < n && has(t.at(next + 2), Blank)
               && cachedKeyKind(t.mid(from, to - from)).kind != Kind::Plain;
    }

    // Whether [from, to) starts with a key whose value is looked for and its
    // separator ("payPwd=6222", "cvv2" before "：").
    bool startsKeyPair(qsizetype from, qsizetype to) const
    {
        qsizetype keyEnd = from;
        while (keyEnd < to && isKeyCharacter(t.at(keyEnd)))
            ++keyEnd;
        const qsizetype own = ownEnd(from, keyEnd);
        if (own == from || !(separatorAt(own, false, false) > 0 || (keyEnd == to && followedBySeparator(to))))
            return false;
        return cachedKeyKind(t.mid(from, own - from)).matters();
    }

    // Whether [from, to) is a key whose value is looked for ("token", "支付密码").
    bool isKeyThatMatters(qsizetype from, qsizetype to) const
    {
        const CountedText written = t.mid(from, to - from);
        if (from < to && written.allOf(isKeyCharacter))
            return cachedKeyKind(written).matters();
        for (qsizetype at = from; at < to; ++at) {
            if (chineseKeyAt(t, at))
                return true;
        }
        return false;
    }

    // A separator after blanks, or after a key's closing quote ("name\": x").
    // A value's words stop before such a key; not before one whose separator
    // stands on the next line ("pwd=mytoken\n=====" masks "mytoken").
    bool followedBySeparator(qsizetype at) const { return separatorAfter(at, &Scanner::skipGap); }
    // The same over line breaks, written or escaped, for a word read as a
    // key ("user[password]\n=x").
    bool keyFollowedBySeparator(qsizetype at) const { return separatorAfter(at, &Scanner::skipValueGap); }

    bool separatorAfter(qsizetype at, qsizetype (Scanner::*skip)(qsizetype) const) const
    {
        qsizetype beyond = (this->*skip)(at);
        if (const QuoteMark q = quoteAt(beyond); q.length > 0)
            beyond = (this->*skip)(beyond + q.length);
        return separatorAt(beyond, false, false) > 0;
    }

    // Whether [from, to) ends with a separator and blanks ("x；pwd＝ ").
    bool endsWithSeparator(qsizetype from, qsizetype to) const
    {
        while (to > from && has(t.at(to - 1), Gap))
            --to;
        return to > from && (has(t.at(to - 1), PairSeparator) || (to - 2 >= from && separatorAt(to - 2, false, false) == 2));
    }

    // The value to mask [from, to), and where the scan goes on.
    struct Span
    {
        qsizetype from;
        qsizetype to;
        qsizetype next;
    };

    // A value that opens with a bracket keeps the bracket, and the one that
    // closes it when nothing follows; what is between is the value.
    Span spanOf(qsizetype at, const Token &tok) const
    {
        if (tok.end > at && has(t.at(at), Opens | OpensAtStart))
            return {at + 1, tok.firstGroupEnd == tok.end ? tok.end - 1 : tok.end, tok.end};
        return {at, tok.end, tok.end};
    }

    // A value after a separator: quoted, or a phrase. A text whose quotes do
    // not pair ("a\":\"x, pwd\": y", "a\":\"x；pwd＝\"y\"") has a quote that
    // "closes" the value where a key inside it ends or a value inside it
    // starts: the value runs on over that key's value.
    Span statedSpan(qsizetype at) const
    {
        at = afterLiteralPrefix(at);
        QuoteMark q = quoteAt(at);
        Span span = oneValue(at, q);
        qsizetype pieceFrom = span.from;
        // One value after another, in a loop: a hostile text repeats the shape.
        while (q.length > 0 && span.to < n && t.at(span.to) != u'\n' && quoteAt(span.to).length > 0) {
            const qsizetype after = skipGap(span.to + q.length);
            const qsizetype separator = separatorAt(after, false, false);
            qsizetype more = -1;
            if (separator > 0) {
                more = skipGap(after + separator);
            } else if (endsWithSeparator(span.from, span.to)) {
                // A key that names the field beside it (<input name="…"
                // value="…">, a form's part) is the scan's to read: the value
                // ends before it, or the named field's value would go unmasked.
                if (const qsizetype naming = namingKeyBefore(pieceFrom, span.to); naming >= 0) {
                    span.to = std::max(span.from, naming);
                    span.next = span.to;
                    break;
                }
                more = span.to;
            }
            if (more < 0 || more >= n)
                break;
            q = quoteAt(more);
            const Span next = oneValue(more, q, false);
            if (next.to <= span.to)
                break;
            pieceFrom = next.from;
            span.to = next.to;
            span.next = next.next;
        }
        return span;
    }

    // Where a string literal's quote opens, when a literal's prefix stands
    // at `at` (code=u"822729", pin=@"4455"); else `at`.
    qsizetype afterLiteralPrefix(qsizetype at) const
    {
        // The few letters and marks before a quote are read once, then compared.
        static constexpr qsizetype kLongestPrefix = [] {
            size_t longest = 0;
            for (const Spelling prefix : kLiteralPrefixes)
                longest = std::max(longest, prefix.size());
            return qsizetype(longest);
        }();
        qsizetype quote = at;
        while (quote < n && quote - at < kLongestPrefix && (isAsciiLetter(t.at(quote)) || isAsciiDigit(t.at(quote)) || t.at(quote) == u'@' || t.at(quote) == u'$'))
            ++quote;
        if (quote == at || quote >= n || quoteAt(quote).length == 0 || deeper(quote, m_reading.depth(at - 1)))
            return at;
        const CountedText written = t.mid(at, quote - at);
        return std::any_of(std::begin(kLiteralPrefixes), std::end(kLiteralPrefixes),
                           [&](Spelling prefix) { return written.equalsIgnoringCase(view(prefix)); })
                   ? quote
                   : at;
    }

    // Whether [from, to) ends with a key that names another field and its
    // separator ("…，<input name="): where that key starts, and the tag it
    // is an attribute of when only blanks part them ("<input "), or -1.
    // Only the key, its separator and a tag's short name are read back.
    qsizetype namingKeyBefore(qsizetype from, qsizetype to) const
    {
        constexpr qsizetype kLongestTagName = 16; // "input", "textarea", "meta"

        qsizetype at = to;
        while (at > from && has(t.at(at - 1), Blank))
            --at;
        if (at > from && has(t.at(at - 1), PairSeparator))
            --at;
        else if (at - 2 >= from && separatorAt(at - 2, false, false) == 2)
            at -= 2;
        else
            return -1;
        while (at > from && has(t.at(at - 1), Blank))
            --at;
        for (const NamedKey &row : kNamedKeys) {
            const qsizetype length = qsizetype(row.key.size());
            const qsizetype start = at - length;
            if (row.beside == Beside::Element || start < from || !sameWord(t.mid(start, length), row.key)
                || (start > from && isKeyCharacter(t.at(start - 1))))
                continue;
            // The tag the key is an attribute of goes with it, so the scan
            // reads the key as one of that tag's.
            qsizetype tag = start;
            while (tag > from && has(t.at(tag - 1), Blank))
                --tag;
            qsizetype name = tag;
            while (name > from && tag - name < kLongestTagName && isAsciiLetter(t.at(name - 1)))
                --name;
            if (name < tag && name > from && t.at(name - 1) == u'<')
                return name - 1;
            return start;
        }
        return -1;
    }

    // A value quoted by `q`, or a phrase; `first`: the first value after
    // its key, not one that a value whose quotes do not pair runs on over.
    Span oneValue(qsizetype at, const QuoteMark &q, bool first = true) const
    {
        if (q.length == 0) {
            const Span span = spanOf(at, phrase(at));
            // A bracket that nothing closes before a quote ("[\"a1b2\"…"):
            // the value is what the quote holds.
            if (span.to <= span.from && at + 1 < n && has(t.at(at), Opens | OpensAtStart)) {
                if (const QuoteMark inner = quoteAt(at + 1); inner.length > 0)
                    return oneValue(at + 1, inner);
            }
            return span;
        }
        const qsizetype from = at + q.length;
        const qsizetype end = quotedEnd(from, q);
        if (first && !closesValue(end, q) && !endsWithSeparator(from, end)) {
            // A quote that a word runs on from opens the next value rather
            // than closing this one ("sfzh=\"138, NAME：[\"a1b2\"…"): the
            // word is masked with the value, unless it is a key, which is
            // then read as one ("pwd=\"x\"yanzhengma 4829").
            const qsizetype word = end + q.length;
            qsizetype runOn = word;
            while (runOn < n && isKeyCharacter(t.at(runOn)))
                ++runOn;
            const qsizetype own = ownEnd(word, runOn);
            if (runOn > word && !isKeyThatMatters(word, own) && !startsKeyPair(word, runOn) && !followedBySeparator(runOn)) {
                const qsizetype last = listEnd(from, word, runOn);
                return {from, last, last};
            }
        }
        return {from, end, end};
    }

    // Where a value that a word runs on over ends when it opened a list
    // before that word ("sfzh=\"138, NAME：[\"a1b2\",\"c3\"]"): the list's
    // other items are the same key's, so the value takes them up to the
    // list's end when that comes within a bound (a list that never closes
    // would have each such value read the rest of the line); else at the
    // word's end. The scan goes on after the list.
    qsizetype listEnd(qsizetype from, qsizetype word, qsizetype runOn) const
    {
        constexpr qsizetype kLongestList = 256;
        QChar closing;
        for (qsizetype at = word - 1; at >= from && closing.isNull(); --at) {
            if (has(t.at(at), Opens))
                closing = partnerOf(t.at(at));
        }
        if (closing.isNull())
            return runOn;
        for (qsizetype at = runOn; at < n && at - runOn < kLongestList && t.at(at) != u'\n'; ++at) {
            if (t.at(at) == closing)
                return at;
        }
        return runOn;
    }

    // Whether the quote at `end`, of the value quoted by `q`, ends it: the
    // line or the text ends there, or no word runs on from it.
    bool closesValue(qsizetype end, const QuoteMark &q) const
    {
        const qsizetype after = end + q.length;
        if (end >= n || t.at(end) == u'\n' || after >= n)
            return true;
        return !isKeyCharacter(t.at(after));
    }


    // The value [from, to) of a key of `kind`, kept, masked or left to the
    // scan; where the scan goes on, or -1.
    qsizetype maskValue(const Span &span, const KeyKind &kind)
    {
        if (span.to <= span.from)
            return -1;
        if (kind.kind == Kind::Secret && std::any_of(std::begin(kUrlSchemes), std::end(kUrlSchemes), [&](Spelling scheme) {
                return t.mid(span.from, qsizetype(scheme.size())).equalsIgnoringCase(view(scheme));
            }))
            return span.from;
        // A card number after "card " is masked whole, not up to its first
        // blank, and as a number; so is one that the value's end splits
        // ("token abc6222 0212 3456 7890"); no start of one is a value kept.
        qsizetype digits = span.to;
        while (digits > span.from && isDigit(t.at(digits - 1)))
            --digits;
        const bool numberGoesOn = digits < span.to && digitRunEnd(digits) > span.to;
        if (!numberGoesOn && (keeps(kind, t.mid(span.from, span.to - span.from)) || isAnswersResult(span)))
            return span.next;
        // A term that holds a mark which ends a value ("Expires=Wed, 17 Dec
        // 2025 10:00:00 GMT"): read on over it, the few characters a term takes.
        if (const qsizetype term = leadingTermLength(kind, t.mid(span.from, kLongestKeptValue + 1)); span.from + term > span.to)
            return span.from + term;
        if (kind.kind == Kind::Plain)
            return -1;
        if (numberGoesOn) {
            // The whole number, read on to its end: more groups may go with it.
            maskDigitRun(digits, span.from);
            return std::max(span.next, m_digitsDone);
        }
        if (kind.kind == Kind::LoginName) {
            cut(span.from, span.to, maskedLoginNameOf(t.mid(span.from, span.to - span.from)));
            return span.next;
        }
        cut(span.from, span.to, kMask);
        m_digitsDone = std::max(m_digitsDone, span.to);
        return span.next;
    }

    // --- An answer's result ---

    // Whether the value `span` of the bare "code" is an answer's result: a
    // name, or a number in the member right before or after a message.
    bool isAnswersResult(const Span &span) const
    {
        if (!m_resultCodeKey)
            return false;
        const CountedText value = t.mid(span.from, span.to - span.from);
        return isResultName(value) || (isResultNumber(value) && (m_afterMessage || messageFollows(span.next)));
    }

    // Where the members of a structure part after a value that ends at
    // `at` (its closing quote, the blanks, "," or ";" and the quotes that
    // open the next key): where the next member's key starts, or -1.
    qsizetype nextMemberAt(qsizetype at) const
    {
        at = skipGap(at + quoteAt(at).length);
        if (at >= n || (t.at(at) != u',' && t.at(at) != u';'))
            return -1;
        return afterOpeningMarks(skipValueGap(at + 1), 0);
    }

    // Where the key at `at` (its quotes closed) is followed by its separator,
    // the value after it; or -1.
    qsizetype valueAfterKey(qsizetype keyEnd) const
    {
        const qsizetype at = skipGap(afterOpeningMarks(keyEnd, 0));
        const qsizetype separator = separatorAt(at, true, false);
        return separator > 0 ? skipGap(at + separator) : -1;
    }

    // Whether an answer's message is the member after the value that ends at
    // `at` ({"code":0,"msg":"ok"}).
    bool messageFollows(qsizetype at) const
    {
        const qsizetype key = nextMemberAt(at);
        if (key < 0)
            return false;
        qsizetype end = key;
        while (end < n && end - key <= kLongestMessageKey && isKeyCharacter(t.at(end)))
            ++end;
        return end > key && end - key <= kLongestMessageKey && cachedKeyKind(t.mid(key, end - key)).message && valueAfterKey(end) > 0;
    }

    // Whether an answer's message is the member right before the key at
    // `start` ({"msg":"ok","code":0}). The message's value is read once, up
    // to that key at most, and the message is then forgotten.
    bool messageBefore(qsizetype start)
    {
        const qsizetype keyEnd = std::exchange(m_messageKeyEnd, -1);
        if (keyEnd < 0)
            return false;
        const qsizetype end = messageValueEnd(keyEnd, start);
        return end >= 0 && nextMemberAt(end) == start;
    }

    // Where the value of an answer's message after its key, which ends at
    // `keyEnd`, ends, when it ends before `bound` and within kLongestGroup
    // characters; else -1.
    qsizetype messageValueEnd(qsizetype keyEnd, qsizetype bound) const
    {
        const qsizetype at = valueAfterKey(keyEnd);
        if (at < 0 || at >= bound)
            return -1;
        bound = std::min(bound, at + kLongestGroup);
        if (const QuoteMark q = quoteAt(at); q.length > 0) {
            const qsizetype end = quotedEnd(at + q.length, q, bound);
            return end < bound && t.at(end) != u'\n' ? end : -1;
        }
        qsizetype end = at;
        while (end < bound && !has(t.at(end), EndsValue | Closes))
            ++end;
        return end < bound ? end : -1;
    }

    // A time, a record or an amount under a key that names no secret: where
    // it ends, quote and all, or -1. Only the few characters a kept value takes are read.
    qsizetype keptEnd(qsizetype at, const KeyKind &kind) const
    {
        const QuoteMark q = quoteAt(at);
        const qsizetype from = at + q.length;
        // A kept value is short: only its few characters and the one after are read.
        const qsizetype length = leadingKeptLength(kind, t.mid(from, kLongestKeptValue + kGapWindow));
        if (length == 0)
            return -1;
        const qsizetype end = from + length;
        if (q.length == 0)
            return end;
        return t.mid(end, q.length) == t.mid(at, q.length) ? end + q.length : -1;
    }

    qsizetype statedValue(qsizetype at, const KeyKind &kind)
    {
        if (kind.kind == Kind::Plain)
            return keptEnd(at, kind);
        // A block whose label is cut short is a value as any other.
        if (const qsizetype block = at + quoteAt(at).length; t.mid(block, qsizetype(kBlockBegins.size())) == view(kBlockBegins)) {
            if (const qsizetype end = atKeyBlock(block, true); end > 0)
                return end;
        }
        m_wholeValue = kind.kind == Kind::Secret;
        const Span span = statedSpan(at);
        m_wholeValue = false;
        return maskValue(span, kind);
    }

    // What follows a key with only a blank between may be a secret, or just
    // the next word: it is taken for one when it has a digit and four
    // characters at least ("hunter2", "abc123XYZ", "482913"), not a word
    // ("expired") or a small count ("2"); after a card's check code's key,
    // the code's three or four digits ("cvv 123").
    // A word the cut ends may be the start of one, however it reads.
    bool looksLikeSecret(qsizetype from, qsizetype to, const KeyKind &kind) const
    {
        if (m_cutAtEnd && to == n && to > from)
            return true;
        const CountedText word = t.mid(from, to - from);
        if (kind.checkCode && (word.size() == 3 || word.size() == 4) && word.allOf(isDigit))
            return true;
        return word.size() >= 4 && word.anyOf(isDigit);
    }

    qsizetype separatorAt(qsizetype at, bool doubleQuotedKey, bool tag) const
    {
        if (at >= n)
            return 0;
        const CountedText rest = t.mid(at, 2);
        for (const Separator &separator : kSeparators) {
            const bool applies = separator.after == After::AnyKey
                                 || (separator.after == After::DoubleQuotedKey && doubleQuotedKey)
                                 || (separator.after == After::TagName && tag);
            if (applies && rest.startsWith(view(separator.spelling)))
                return qsizetype(separator.spelling.size());
        }
        return 0;
    }

    qsizetype skipQVariant(qsizetype at) const
    {
        if (t.mid(at, 9) != u"QVariant(")
            return at;
        qsizetype end = at + 9;
        while (end < n && end - at < 48 && isAsciiLetter(t.at(end)))
            ++end;
        return end < n && t.at(end) == u',' ? skipBlanks(end + 1) : at;
    }

    static bool isCodeCharacter(QChar c) { return c == u'码' || c == u'碼'; }

    static bool isCopula(QChar c)
    {
        return std::find(std::begin(kChineseCopulas), std::end(kChineseCopulas), c.unicode()) != std::end(kChineseCopulas);
    }

    // Inside "<...": a key there is a tag's name, and ">" its separator.
    bool inTagName(qsizetype keyStart) const { return m_tagOpen >= 0 && m_tagOpen > m_tagBreak && m_tagOpen < keyStart; }
    // Among the attributes of a tag: "<" and a name before, no ">" since.
    bool inTag(qsizetype at) const
    {
        return m_tagOpen >= 0 && m_tagOpen > m_tagClose && m_tagOpen + 1 < at && isAsciiLetter(t.at(m_tagOpen + 1));
    }

    // Whether [from, to) may be the name of a key: a word of letters, digits
    // and a key's separators, starting with a letter ("password", "支付密码"),
    // that holds no phone, card or ID number ("密码是13800138000" is a value).
    bool isKeyName(qsizetype from, qsizetype to) const
    {
        if (from >= to || !(t.at(from).isLetter() || t.at(from) == u'_' || opensField(t.at(from), FormField)))
            return false;
        // A form's nested fields after it, however their brackets are written:
        // "user[password]", "data[0][payPwd]", "pwd[", "data[pwd", "user[[pwd]]".
        qsizetype end = from;
        while (end < to && (isKeyCharacter(t.at(end)) || t.at(end).isLetterOrNumber() || opensField(t.at(end), FormField) || closesField(t.at(end), FormField)))
            ++end;
        if (end < to)
            return false;
        for (qsizetype at = from; at < to; ++at) {
            const QChar c = t.at(at);
            if (isDigit(c) && !isDigit(t.at(at - 1)) && digitRunEnd(at) > at)
                return false;
        }
        return true;
    }

    // After a key's name closed by "</key>", white space and the tag of one of
    // `namingKey`'s value elements ("<string>"): where that value starts, or -1.
    qsizetype valueElementAt(qsizetype after, const CountedText &namingKey) const
    {
        if (!(t.mid(after, 2) == u"</" && t.mid(after + 2, namingKey.size()) == namingKey && after + 2 + namingKey.size() < n
              && t.at(after + 2 + namingKey.size()) == u'>'))
            return -1;
        qsizetype at = after + 3 + namingKey.size();
        while (at < n && t.at(at).isSpace())
            ++at;
        if (at >= n || t.at(at) != u'<')
            return -1;
        for (const NamedKey &row : kNamedKeys) {
            const qsizetype close = at + 1 + qsizetype(row.value.size());
            if (row.beside == Beside::Element && sameWord(namingKey, row.key) && t.mid(at + 1, close - at - 1) == view(row.value)
                && close < n && t.at(close) == u'>')
                return close + 1;
        }
        return -1;
    }

    // After a form part's name, a blank line: where the part's value starts, or -1.
    qsizetype partValueAt(qsizetype after, const CountedText &namingKey) const
    {
        for (const NamedKey &row : kNamedKeys) {
            if (row.beside == Beside::Part && sameWord(namingKey, row.key) && t.mid(after, qsizetype(row.value.size())) == view(row.value))
                return after + qsizetype(row.value.size());
        }
        return -1;
    }

    // A key whose value at `at` names another key (kNamedKeys): the name stays
    // as a key does, and the value beside it is masked as the named key says.
    // Where the scan goes on, or -1 when the text has no such shape.
    qsizetype namedKeyValue(qsizetype keyStart, qsizetype keyEnd, qsizetype at, bool tag)
    {
        const CountedText key = t.mid(keyStart, keyEnd - keyStart);
        const NamedKey *attribute = nullptr;
        bool element = false;
        bool part = false;
        for (const NamedKey &row : kNamedKeys) {
            if (!sameWord(key, row.key))
                continue;
            // A tag's own "key" attribute is no name of another's (<entry key="pwd">).
            if (row.beside == Beside::Attribute && !tag && !attribute && (row.key == u"name" || !inTag(keyStart)))
                attribute = &row;
            element = element || (row.beside == Beside::Element && tag);
            part = part || row.beside == Beside::Part;
        }
        if (!attribute && !element && !part)
            return -1;
        const QuoteMark q = quoteAt(at);
        Span name = statedSpan(at);
        // An element's field name runs on over its brackets, however they stand ("<key>pwd]</key>").
        while (q.length == 0 && name.to < n && (opensField(t.at(name.to), FormField) || closesField(t.at(name.to), FormField) || isKeyCharacter(t.at(name.to))))
            name.next = ++name.to;
        if (!isKeyName(name.from, name.to))
            return -1;
        const KeyKind named = cachedKeyKind(t.mid(name.from, name.to - name.from));
        const qsizetype after = name.to + q.length;
        const qsizetype valueAt = element ? valueElementAt(after, key) : part ? partValueAt(after, key) : -1;
        if (valueAt < 0) {
            // An attribute's value comes later in the tag, if at all: the
            // name stays only when it names a key whose value matters.
            if (!attribute || !named.matters())
                return -1;
            m_named = {inTag(keyStart) ? m_tagOpen : -1, name.next, attribute->key, named};
            // In a tag the name stays readable; in a structure it is the
            // naming key's value, masked as that key says ({"name":"pwd"}).
            return inTag(keyStart) ? name.next : -1;
        }
        const qsizetype next = named.matters() ? statedValue(valueAt, named) : -1;
        return next > valueAt ? next : valueAt;
    }

    // Whether [start, end) is a tag's name whose element names the next
    // element's key ("<th>" of <th>pwd</th><td>…</td>), whatever its own kind.
    bool namesElement(qsizetype start, qsizetype end) const
    {
        if (!inTagName(start) || end >= n || t.at(end) != u'>')
            return false;
        const CountedText word = t.mid(start, end - start);
        return std::any_of(std::begin(kNamedKeys), std::end(kNamedKeys),
                           [&](const NamedKey &row) { return row.beside == Beside::Element && sameWord(word, row.key); });
    }

    // The kind of a key named earlier in its tag, when [start, end) is the
    // attribute that holds that key's value ("value" after name="password").
    const KeyKind *namedAttributeKind(qsizetype start, qsizetype end) const
    {
        if (m_named.at < 0 || start < m_named.at)
            return nullptr;
        if (m_named.tagOpen >= 0 ? m_named.tagOpen != m_tagOpen || !inTag(start) : !sameStructure(m_named.at, start))
            return nullptr;
        const CountedText word = t.mid(start, end - start);
        for (const NamedKey &row : kNamedKeys) {
            if (row.beside == Beside::Attribute && row.key == m_named.namingKey && sameWord(word, row.value))
                return &m_named.kind;
        }
        return nullptr;
    }

    // Whether [from, to) stays inside one structure's members: near, with
    // no end of a structure between, and one line break at most (YAML's
    // "- name: DB_PASSWORD\n  value: …").
    bool sameStructure(qsizetype from, qsizetype to) const
    {
        if (to - from > kLongestGroup)
            return false;
        int lines = 0;
        for (qsizetype at = from; at < to; ++at) {
            lines += t.at(at) == u'\n' ? 1 : 0;
            if (lines > 1 || t.at(at) == u'}' || t.at(at) == u']')
                return false;
        }
        return true;
    }

    // A value after a key [keyStart, keyEnd), for a key written in letters
    // (`chinese` null) or one of the Chinese keys.
    qsizetype afterKey(qsizetype keyStart, qsizetype keyEnd, const KeyKind &kind, const ChineseKey *chinese)
    {
        m_chineseKey = chinese != nullptr;
        // A key quoted deeper than an escape is read: its quotes, separator
        // and value cannot be told apart, so the rest of that text is masked.
        if (kind.kind != Kind::Plain) {
            if (const qsizetype deep = overDeepTextEnd(keyEnd); deep > keyEnd) {
                cut(keyEnd, deep, kMask);
                m_digitsDone = std::max(m_digitsDone, deep);
                return deep;
            }
        }
        // A key's closing quote, and the quotes that close the texts it is
        // quoted in ("{\"\\\"password\\\"\":…}" closes with \" and "), as many
        // as open a structure's key.
        QuoteMark closing = quoteAt(keyEnd);
        qsizetype closed = keyEnd + closing.length;
        for (qsizetype quotes = 1; closing.length > 0 && quotes < kMostMarks; ++quotes) {
            const QuoteMark outer = quoteAt(closed);
            if (outer.length == 0)
                break;
            closing.mark = outer.mark == u'"' ? outer.mark : closing.mark;
            closed += outer.length;
        }
        qsizetype at = skipGap(closed);
        bool stated = false;
        if (chinese && at < n && isCopula(t.at(at))) {
            stated = true;
            at = skipGap(at + 1);
        }
        const bool tag = closing.length == 0 && inTagName(keyStart);
        // A line break before the separator is a blank, as after it
        // ("pwd\n=x", "\"payPwd\"\r\n:\r\n\"x\""); without a separator the
        // key's value is on its own line, if anywhere.
        const qsizetype separatorFrom = stated ? at : skipValueGap(closed);
        if (const qsizetype separator = separatorAt(separatorFrom, closing.mark == u'"', tag)) {
            at = separatorFrom;
            const qsizetype valueAt = skipQVariant(skipValueGap(at + separator));
            // A key whose value the line leaves empty: the next line's pair is
            // its own ("sid=\nauth=…", "session：\n{\"acctName\":…").
            if (skipGap(at + separator) < valueAt && startsPairAfterMarks(valueAt))
                return -1;
            if (const qsizetype next = chinese ? -1 : namedKeyValue(keyStart, keyEnd, valueAt, tag); next > 0)
                return next;
            m_queryValue = isParameter(keyStart, at);
            const qsizetype next = statedValue(valueAt, kind);
            m_queryValue = false;
            return next;
        }
        if (chinese) {
            // 验证码【482913】, 密码"hunter2", 密码是<x>; a name only in the brackets of a
            // code's kind. Without a copula "<" starts markup: "支付密码<input ...>".
            if (at < n
                && ((!chinese->name && (has(t.at(at), Opens) || quoteAt(at).length > 0 || (stated && has(t.at(at), OpensAtStart))))
                    || t.at(at) == u'【'))
                return statedValue(at, kind);
            if (chinese->name)
                return -1;
            // The ASCII word after the key, a closing bracket before it too ("验证码)48291").
            auto wordCharacter = [](QChar c) { return (c.unicode() > 0x20 && c.unicode() < 0x7F && !breaksWord(c)) || isDigit(c); };
            qsizetype end = at;
            if (end + 1 < n && has(t.at(end), Closes) && wordCharacter(t.at(end + 1)))
                ++end;
            const qsizetype word = end;
            while (end < n && wordCharacter(t.at(end)))
                ++end;
            // "密码 payPwd=…", "密码}cvv2：…": a key and its separator are the next pair's.
            if (startsKeyPair(word, end))
                return -1;
            return stated || looksLikeSecret(word, end, kind) ? maskValue({word, end, end}, kind) : -1;
        }
        // In words: "password is hunter2", "password+is+hunter2", "token abc123XYZ", "Bearer eyJ...".
        if (kind.kind == Kind::Plain)
            return -1;
        auto spaces = [this](qsizetype from) {
            while (from < n && (has(t.at(from), Gap) || t.at(from) == u'+'))
                ++from;
            return from;
        };
        at = spaces(keyEnd);
        if (at < n && isCopula(t.at(at))) // "pwd是hunter2", "token为空"
            at = spaces(at + 1);
        if (at == keyEnd || at >= n)
            return -1;
        if (t.mid(at, 2) == u"is" && spaces(at + 2) > at + 2)
            return statedValue(spaces(at + 2), kind);
        // A scheme's word and its credentials after it ("AUTH PLAIN AGpvaG4A…").
        if (qsizetype scheme = at; kind.kind == Kind::Secret) {
            while (scheme < n && scheme - at < kLongestGroup && (isKeyCharacter(t.at(scheme)) || t.at(scheme) == u'-'))
                ++scheme;
            if (const qsizetype credentials = skipBlanks(scheme); credentials > scheme && isAuthScheme(at, scheme)) {
                const Span word = spanOf(credentials, token(credentials, true, false));
                if (word.to - word.from >= kShortestCredential)
                    return maskValue(word, kind);
            }
        }
        // A word, quoted or up to the next blank, whatever bracket it opens.
        const QuoteMark q = quoteAt(at);
        const Span word = q.length > 0 ? oneValue(at, q) : spanOf(at, token(at, true, false));
        const bool bearer = t.mid(keyStart, keyEnd - keyStart).equalsIgnoringCase(u"bearer");
        return bearer || looksLikeSecret(word.from, word.to, kind) ? maskValue(word, kind) : -1;
    }

    // Whether a key whose value is looked for and its separator start at
    // `at`, after the marks that open a structure or a quoted key ("auth=",
    // "{\"acctName\":").
    bool startsPairAfterMarks(qsizetype at) const
    {
        at = afterOpeningMarks(at, Opens | OpensAtStart);
        qsizetype end = at;
        while (end < n && isKeyCharacter(t.at(end)))
            ++end;
        return startsKeyPair(at, end);
    }

    // "Error Code=-1001", "status code 404", "Domain=NSURLErrorDomain
    // Code=-1001": the word before a plain "code" tells a result's code
    // from a one-time code.
    bool namesStatusCode(qsizetype keyStart, qsizetype keyEnd) const
    {
        qsizetype before = keyStart;
        while (before > 0 && has(t.at(before - 1), Blank))
            --before;
        if (before == keyStart || before != m_previousWordEnd)
            return false;
        const CountedText key = t.mid(keyStart, keyEnd - keyStart);
        return isBareCode(key) && keyKindOfWords(t.mid(m_previousWordStart, m_previousWordEnd - m_previousWordStart), key).result;
    }

    qsizetype atWord(qsizetype start)
    {
        qsizetype end = start;
        while (end < n && isKeyCharacter(t.at(end)))
            ++end;
        const qsizetype wordEnd = end; // before any fields the key runs over
        qsizetype keyEnd = ownEnd(start, end);
        // A form's fields before its separator, however bracketed ("user[password]=",
        // "pwd[0]=", "user%5BpayPwd%5D=", "user[[pwd]]=", "member[pwd]]="), or the
        // brackets that close a key one opened ("[loginPwd]: x", "{\"[[payPwd]]\":"),
        // up to its separator or the ">" that ends a tag's name
        // ("<data[verifyCode]>"): the key runs over them, and the key's
        // reading finds its words.
        if (keyEnd == end)
            keyEnd = end = keyFieldsEnd(start, end);
        const KeyKind *named = namedAttributeKind(start, keyEnd);
        KeyKind kind = named ? *named : cachedKeyKind(t.mid(start, keyEnd - start));
        // "订单Code", "短信CodeValue": the Chinese words before a code's word say what it codes.
        if (const qsizetype coded = named ? start : codedWordsBefore(t, start); coded < start && opensWithCode(t.mid(start, keyEnd - start)))
            kind = cachedKeyKind(t.mid(coded, keyEnd - coded));
        // A code's key written half in Chinese ("CVV2码", "PIN码").
        if (!named && keyEnd == end && end < n && isCodeCharacter(t.at(end))) {
            if (const KeyKind withCode = cachedKeyKind(t.mid(start, end + 1 - start)); withCode.matters()) {
                kind = withCode;
                keyEnd = end = end + 1;
            }
        }
        if (kind.sourceFile && lineNumberFollows(keyEnd))
            kind = KeyKind{};
        m_wordEnd = end;
        qsizetype next = -1;
        // A number written in hex ("0xc000010000", an address in a back
        // trace) is no person's number.
        if (start > 0 && t.at(start - 1) == u'0' && (t.at(start) == u'x' || t.at(start) == u'X') && wordEnd > start + 1
            && t.mid(start + 1, wordEnd - start - 1).allOf([](QChar c) { return isAsciiDigit(c) || (c.toLower() >= u'a' && c.toLower() <= u'f'); })) {
            m_digitsDone = std::max(m_digitsDone, wordEnd);
            return wordEnd;
        }
        if (const qsizetype credentials = afterCredentialOption(start, wordEnd); credentials > 0)
            return credentials;
        // A token by its shape, whatever it follows; its last part may end
        // in "-", a sentence's full stop is not its own.
        qsizetype shapedEnd = wordEnd;
        while (shapedEnd > start && t.at(shapedEnd - 1) == u'.')
            --shapedEnd;
        if (isShapedSecret(t.mid(start, shapedEnd - start))) {
            // The token is no key: a key may start after it ("eyJ…】{\"pwd\":").
            cut(start, shapedEnd, kMask);
            m_digitsDone = std::max(m_digitsDone, shapedEnd);
            m_wordEnd = shapedEnd;
            next = shapedEnd;
        } else if (const qsizetype call = kind.kind == Kind::Plain || keyEnd != wordEnd ? -1 : afterCall(start, keyEnd, kind); call > 0) {
            next = call;
        } else if ((kind.matters() || namesElement(start, keyEnd)) && !namesStatusCode(start, keyEnd)) {
            // The scan passes over the key with its value: a number that starts
            // in the key ("payee138 0013 8000") is masked first.
            maskDigitRunsIn(start + 1, end);
            m_resultCodeKey = kind.bareCode && sameWord(t.mid(start, keyEnd - start), u"code") && keyEnd - start == 4;
            m_afterMessage = m_resultCodeKey && messageBefore(start);
            next = afterKey(start, keyEnd, kind, nullptr);
            m_resultCodeKey = m_afterMessage = false;
        } else if (kind.message) {
            m_messageKeyEnd = keyEnd;
        }
        m_previousWordStart = start;
        m_previousWordEnd = keyEnd;
        return next;
    }

    // Whether a source file's line number follows its name, which ends at
    // `at`: ":88", ":line 57", "\", line 88" (kSourceFileExtensions).
    bool lineNumberFollows(qsizetype at) const
    {
        at += quoteAt(at).length;
        if (at >= n || (t.at(at) != u':' && t.at(at) != u','))
            return false;
        at = skipBlanks(at + 1);
        if (t.mid(at, 4).equalsIgnoringCase(u"line"))
            at = skipBlanks(at + 4);
        return at < n && isAsciiDigit(t.at(at));
    }

    // Where the key [start, end) ends with the form's fields after it, when
    // its separator or the ">" that ends a tag's name follows them; `end`
    // when none do. The fields' own characters end before the separator's
    // ("data[password]->", "u[pwd]-&gt;").
    qsizetype keyFieldsEnd(qsizetype start, qsizetype end)
    {
        const qsizetype fields = ownEnd(end, fieldsEnd(end));
        const bool tag = inTagName(start) && fields < n && t.at(fields) == u'>';
        return fields > end && (tag || keyFollowedBySeparator(fields)) ? fields : end;
    }

    // Where a key's own characters in [from, to) end: a "-" or a "." at its
    // end starts its separator ("password->", "data[pwd]->") or ends a
    // sentence ("password.").
    qsizetype ownEnd(qsizetype from, qsizetype to) const
    {
        while (to > from + 1 && (t.at(to - 1) == u'-' || t.at(to - 1) == u'.'))
            --to;
        return to;
    }

    // After the run of a form's fields that starts at `at`: brackets of any
    // number and balance and the names and indices inside them ("[password]",
    // "[0][pwd]", "[]", "[[pwd]]", "]]", "[pwd", "(pwd)", "}"), a name quoted
    // or set apart by blanks inside them ("['pwd']", "[\"pwd\"]", "[`pwd`]",
    // "[\\\"pwd\\\"]", "[ pwd ]"), or `at` when no bracket starts there.
    // A name reached inside its brackets runs over its own closing marks
    // ("pwd']", "password ]"). A name stands after a bracket that opens:
    // after one that closes, a word is the next key's ("x}auth:"). A run is
    // read once: a key that starts inside one read already ends where it does.
    qsizetype fieldsEnd(qsizetype at)
    {
        qsizetype first = at;
        for (qsizetype marks = 0; first < n && marks < kMostMarks; ++marks) {
            const qsizetype mark = fieldMarkLength(first);
            if (mark == 0)
                break;
            first += mark;
        }
        if (first >= n || !(closesField(t.at(first)) || (first == at && opensField(t.at(first)))))
            return at;
        if (at < m_fieldsEnd)
            return m_fieldsEnd;
        qsizetype end = first;
        bool inside = false; // after a bracket that opens
        bool opened = false; // just after it
        while (end < n) {
            const QChar c = t.at(end);
            if (opensField(c) || closesField(c)) {
                inside = opened = opensField(c);
                ++end;
                continue;
            }
            if (!inside)
                break;
            const bool blank = has(c, Gap);
            const qsizetype mark = isKeyCharacter(c) || c.isLetterOrNumber() ? 1 : fieldMarkLength(end);
            // Blanks stand around a field's name, after its bracket or
            // before a mark; between two words they part a phrase
            // ("(token expired)"), or a name from the next key ("{\"a\" pwd=").
            if (mark == 0 || (blank && !opened && !bracketOrQuoteAt(end + mark)))
                break;
            opened = opened && blank;
            end += mark;
        }
        m_fieldsEnd = end;
        return end;
    }

    bool bracketOrQuoteAt(qsizetype at) const
    {
        return at < n && (opensField(t.at(at)) || closesField(t.at(at)) || (!has(t.at(at), Gap) && fieldMarkLength(at) > 0));
    }

    // A mark around a field's name inside its brackets: a run of blanks of
    // any kind, or a quote, a back quote and escaped ones among them; its
    // length, or 0.
    qsizetype fieldMarkLength(qsizetype at) const
    {
        if (has(t.at(at), Gap))
            return skipGap(at) - at;
        if (t.at(at) == u'`')
            return 1;
        return quoteAt(at).length;
    }

    // A key with no value after it may be the start of a longer one ("投资人" of
    // "<投资人姓名>"): the scan goes on inside it, as in a key's name of a tag.
    qsizetype atChineseKey(qsizetype start, const ChineseKey &key)
    {
        const qsizetype end = start + qsizetype(key.word.size());
        // A word in letters after the key and before its separator is the
        // key's ("会话ID：", "令牌Token="): the key runs on over it.
        qsizetype letters = end;
        while (letters < n && letters - end < kLongestGroup && isKeyCharacter(t.at(letters)))
            ++letters;
        if (letters > end && isAsciiLetter(t.at(end)) && followedBySeparator(ownEnd(end, letters))) {
            const qsizetype keyEnd = ownEnd(end, letters);
            const KeyKind whole = cachedKeyKind(t.mid(start, keyEnd - start));
            m_wordEnd = std::max(m_wordEnd, keyEnd);
            return afterKey(start, keyEnd, whole.matters() ? whole : key.kind, &key);
        }
        // "密码[0]：", "密码[first]=", "[[密码]]=", "<data[密码]>": a secret's word wins ("密码[type]=").
        if (const qsizetype nested = keyFieldsEnd(start, end); nested > end) {
            const KeyKind kind = cachedKeyKind(t.mid(start, nested - start));
            m_wordEnd = std::max(m_wordEnd, nested);
            return kind.matters() ? afterKey(start, nested, kind, &key) : nested;
        }
        return afterKey(start, end, key.kind, &key);
    }

    // A code that the words after it name ("742711是您的验证码", "742711 is
    // your verification code"): whether it was masked.
    bool maskedCodeNamedAfter(qsizetype start)
    {
        qsizetype end = start;
        while (end < n && end - start <= kLongestNamedCode && isDigit(t.at(end)))
            ++end;
        if (end - start < kShortestNamedCode || end - start > kLongestNamedCode || (end < n && isKeyCharacter(t.at(end))))
            return false;
        qsizetype at = skipBlanks(end);
        const auto named = [&](Spelling words) {
            if (!t.mid(at, qsizetype(words.size())).equalsIgnoringCase(view(words)))
                return false;
            at = skipBlanks(at + qsizetype(words.size()));
            return true;
        };
        if (at >= n || !(isAsciiLetter(t.at(at)) || isChinese(t.at(at)))
            || std::none_of(std::begin(kCodeNamedAfter), std::end(kCodeNamedAfter), named))
            return false;
        bool secret = false;
        if (const std::optional<ChineseKey> key = at < n ? chineseKeyAt(t, at) : std::nullopt) {
            secret = key->kind.kind == Kind::Secret;
        } else {
            // A word or two in letters: "code", "OTP", "verification code".
            const auto wordEnd = [&](qsizetype from) {
                while (from < n && from - at < kLongestGroup && isKeyCharacter(t.at(from)))
                    ++from;
                return from;
            };
            const qsizetype first = wordEnd(at);
            const qsizetype second = skipBlanks(first);
            secret = first > at && (cachedKeyKind(t.mid(at, first - at)).kind == Kind::Secret
                                    || (second > first && wordEnd(second) > second
                                        && keyKindOfWords(t.mid(at, first - at), t.mid(second, wordEnd(second) - second)).kind == Kind::Secret));
        }
        if (!secret)
            return false;
        cut(start, end, kMask);
        m_digitsDone = std::max(m_digitsDone, end);
        return true;
    }

    // The user and password after a command line's option ("curl -u
    // investor0:secret"): where the scan goes on, or -1.
    qsizetype afterCredentialOption(qsizetype start, qsizetype end)
    {
        qsizetype dashes = start;
        while (dashes > 0 && start - dashes < 2 && t.at(dashes - 1) == u'-')
            --dashes;
        if (dashes == start || (dashes > 0 && !has(t.at(dashes - 1), Gap)))
            return -1;
        const CountedText option = t.mid(dashes, end - dashes);
        if (std::none_of(std::begin(kCredentialOptions), std::end(kCredentialOptions), [&](Spelling o) { return option == view(o); })) {
            // A short option's value written after it ("-pS3cr3t").
            const CountedText shortOption = t.mid(dashes, 2);
            if (dashes + 1 != start || end - dashes <= 2
                || std::none_of(std::begin(kCredentialOptions), std::end(kCredentialOptions), [&](Spelling o) { return shortOption == view(o); }))
                return -1;
            cut(start + 1, end, kMask);
            m_wordEnd = std::max(m_wordEnd, end);
            m_digitsDone = std::max(m_digitsDone, end);
            return end;
        }
        const qsizetype at = skipGap(end);
        if (at == end || at >= n)
            return -1;
        const QuoteMark q = quoteAt(at);
        const qsizetype from = at + q.length;
        qsizetype to = q.length > 0 ? quotedEnd(from, q) : from;
        while (q.length == 0 && to < n && !has(t.at(to), Gap | LineBreak) && t.at(to).unicode() >= 0x20)
            ++to;
        if (to == from)
            return -1;
        cut(from, to, kMask);
        m_digitsDone = std::max(m_digitsDone, to);
        m_wordEnd = std::max(m_wordEnd, to);
        return to;
    }

    // The user and password of a URL ("https://user:secret@host/").
    qsizetype afterCredentials(qsizetype from)
    {
        qsizetype end = from;
        const quint8 depth = m_reading.depth(from - 1);
        while (end < n && (deeper(end, depth) || (!t.at(end).isSpace() && !QStringView(u"/?#@\"'<>").contains(t.at(end)))))
            ++end;
        if (end == from || end >= n || t.at(end) != u'@')
            return -1;
        cut(from, end, kMask);
        return end;
    }

    // --- Shapes of secrets ---

    // A key block at `at` ("-----BEGIN RSA PRIVATE KEY-----"): its body
    // hidden up to its end mark, or the end of the text; under a secret's
    // key (`named`) its marks too, and any block's. Where the scan goes on,
    // or -1 when no block starts there.
    qsizetype atKeyBlock(qsizetype at, bool named)
    {
        const qsizetype labelFrom = at + qsizetype(kBlockBegins.size());
        const QStringView dashes = view(kBlockLabelEnds);
        qsizetype labelTo = labelFrom;
        while (labelTo < n && labelTo - labelFrom <= kLongestBlockLabel && t.at(labelTo) != dashes.front() && !has(t.at(labelTo), LineBreak))
            ++labelTo;
        if (labelTo == labelFrom || t.mid(labelTo, dashes.size()) != dashes)
            return -1;
        const CountedText label = t.mid(labelFrom, labelTo - labelFrom);
        const qsizetype bodyFrom = labelTo + dashes.size();
        // A published block's body is read as any text, after its marks.
        if (!named && std::any_of(std::begin(kPublicBlocks), std::end(kPublicBlocks), [&](Spelling block) { return label == view(block); })) {
            m_wordEnd = std::max(m_wordEnd, bodyFrom);
            return bodyFrom;
        }
        qsizetype bodyTo = bodyFrom;
        for (QChar before; bodyTo < n; ++bodyTo) {
            const QChar c = t.at(bodyTo);
            if (c == kBlockEnds.front() && before != c && t.mid(bodyTo, qsizetype(kBlockEnds.size())) == view(kBlockEnds))
                break;
            before = c;
        }
        qsizetype end = bodyTo;
        if (named && bodyTo < n) {
            // The end mark's label and its dashes.
            end = bodyTo + qsizetype(kBlockEnds.size());
            while (end < n && end - bodyTo <= kLongestBlockLabel && t.at(end) != dashes.front() && !has(t.at(end), LineBreak))
                ++end;
            while (end < n && t.at(end) == dashes.front())
                ++end;
        }
        const qsizetype from = named ? at : bodyFrom;
        if (end > from)
            cut(from, end, kMask);
        m_digitsDone = std::max(m_digitsDone, end);
        m_wordEnd = std::max(m_wordEnd, end);
        m_base64Done = std::max(m_base64Done, end);
        return std::max(end, at + 1);
    }

    // Whether a line break, written or escaped, and the blanks around it
    // stand at `at`: their length, or 0.
    qsizetype lineGapLength(qsizetype at) const
    {
        qsizetype end = at;
        bool lineBreak = false;
        while (end < n) {
            if (has(t.at(end), LineBreak)) {
                lineBreak = true;
                ++end;
            } else if (const qsizetype escaped = escapedBreakLength(end); escaped > 0) {
                lineBreak = lineBreak || t.mid(end, escaped) != u"\\t";
                end += escaped;
            } else if (has(t.at(end), Blank)) {
                ++end;
            } else {
                break;
            }
        }
        return lineBreak ? end - at : 0;
    }

    // A run of base64 that starts at `at`: a key's encoded body, hidden as
    // far as its own length says, over its lines; or a run whose text holds
    // what the mask hides, hidden whole. Where the scan goes on, or -1.
    qsizetype atBase64Run(qsizetype at)
    {
        qsizetype end = at;
        while (end < n && isBase64Character(t.at(end)))
            ++end;
        qsizetype padded = end;
        while (padded < n && padded - end < 2 && t.at(padded) == u'=')
            ++padded;
        m_base64Done = padded;
        if (const qsizetype body = keyBodyCharacters(t.mid(at, end - at)); body > 0) {
            qsizetype bodyEnd = at;
            for (qsizetype left = body; bodyEnd < n && left > 0;) {
                if (isBase64Character(t.at(bodyEnd)) || t.at(bodyEnd) == u'=') {
                    ++bodyEnd;
                    --left;
                } else if (const qsizetype gap = lineGapLength(bodyEnd); gap > 0 && bodyEnd + gap < n && isBase64Character(t.at(bodyEnd + gap))) {
                    bodyEnd += gap;
                } else {
                    break;
                }
            }
            cut(at, bodyEnd, kMask);
            m_digitsDone = std::max(m_digitsDone, bodyEnd);
            m_wordEnd = std::max(m_wordEnd, bodyEnd);
            m_base64Done = std::max(m_base64Done, bodyEnd);
            return bodyEnd;
        }
        // A run the cut ends is read as far as its whole groups of four.
        const bool cutShort = m_cutAtEnd && padded == n;
        const qsizetype length = cutShort ? (end - at) / 4 * 4 : padded - at;
        if (length < kShortestBase64Text || (!cutShort && padded < n && isBase64Character(t.at(padded))))
            return -1;
        const std::optional<QString> text = base64Text(t.mid(at, length));
        if (!text || !Scan::maskedIn(Reads::WrittenText(*text), Scope::Everything, cutShort))
            return -1;
        cut(at, padded, kMask);
        m_digitsDone = std::max(m_digitsDone, padded);
        m_wordEnd = std::max(m_wordEnd, padded);
        return padded;
    }

    // A call named for a secret whose name [keyStart, keyEnd) a bracket
    // follows ("setPassword(\"…\")", "checkCode(578100)"), or a message's
    // selector that its ":" follows ("[self setPassword:@\"…\"]"): its
    // argument masked as the key says. Where the scan goes on, or -1.
    qsizetype afterCall(qsizetype keyStart, qsizetype keyEnd, const KeyKind &kind)
    {
        if (keyEnd >= n)
            return -1;
        if (t.at(keyEnd) == kSelectorEnds && keyEnd >= m_messageUnread && inMessage(keyStart)) {
            const qsizetype end = messageArgumentEnd(keyEnd + 1);
            return end > keyEnd + 1 ? maskValue({keyEnd + 1, end, end}, kind) : -1;
        }
        if (t.at(keyEnd) != kCallOpens)
            return -1;
        const qsizetype close = bracketEnd(keyEnd);
        if (close < 0)
            return statedValue(keyEnd + 1, kind);
        // A frame of a back trace: the addresses of its arguments. (One that
        // names its source, "reset(PasswordService.java:88)", is read as a
        // source file's name before its ":", no key, and never reaches here.)
        if (holdsOnlyAddresses(keyEnd + 1, close - 1))
            return -1;
        return maskValue({keyEnd + 1, close - 1, close}, kind);
    }

    // Whether [from, to) holds only addresses written in hex and the marks
    // between them: a frame's arguments in a Go back trace
    // ("Sign(0xc000010000, {0xc0000a2000, 0x10, 0x10})", "…, ...").
    bool holdsOnlyAddresses(qsizetype from, qsizetype to) const
    {
        bool address = false;
        for (qsizetype at = from; at < to;) {
            const QChar c = t.at(at);
            if (c == u'0' && at + 2 < to && (t.at(at + 1) == u'x' || t.at(at + 1) == u'X') && isHexDigit(t.at(at + 2))) {
                at += 2;
                while (at < to && isHexDigit(t.at(at)))
                    ++at;
                address = true;
            } else if (c == u',' || c == u'{' || c == u'}' || c == u'.' || has(c, Blank)) {
                ++at;
            } else {
                return false;
            }
        }
        return address;
    }

    static bool isHexDigit(QChar c) { return isAsciiDigit(c) || (c.toLower() >= u'a' && c.toLower() <= u'f'); }

    // Whether the word at `keyStart` is a selector of a message to an
    // object: "[", the receiver (a name, or a message that answers it) and blanks before it.
    bool inMessage(qsizetype keyStart) const
    {
        qsizetype at = keyStart;
        while (at > 0 && has(t.at(at - 1), Blank))
            --at;
        if (at == keyStart || at == 0)
            return false;
        if (t.at(at - 1) == kMessageCloses)
            return true;
        qsizetype receiver = at;
        while (receiver > 0 && at - receiver < kLongestReceiver && isKeyCharacter(t.at(receiver - 1)))
            --receiver;
        return receiver < at && receiver > 0 && t.at(receiver - 1) == kMessageOpens;
    }

    // Where a message's argument that starts at `from` ends: before the
    // blank of the selector's next part ("… forKey:"), or the bracket that
    // closes the message; -1 when neither comes within kLongestGroup
    // characters and before the end of a line.
    qsizetype messageArgumentEnd(qsizetype from) const
    {
        const qsizetype bound = std::min(n, from + kLongestGroup);
        QVarLengthArray<QChar, 8> awaited;
        for (qsizetype i = from; i < bound;) {
            const QChar c = t.at(i);
            if (awaited.isEmpty() && c == kMessageCloses)
                return i;
            const qsizetype next = nestedStep(i, c, awaited, bound);
            if (next == kWalkEnds)
                return -1;
            if (next != kStepsOver) {
                i = next;
                continue;
            }
            const quint16 roles = rolesOf(c);
            if (awaited.isEmpty() && (roles & Blank)) {
                const qsizetype word = skipBlanks(i);
                qsizetype wordEnd = word;
                while (wordEnd < bound && isKeyCharacter(t.at(wordEnd)))
                    ++wordEnd;
                if (wordEnd > word && wordEnd < n && t.at(wordEnd) == kSelectorEnds)
                    return i;
                i = word;
                continue;
            }
            ++i;
        }
        // No message read inside this stretch ends before its bound either,
        // as far as a text repeats the shape: none is read again.
        m_messageUnread = bound;
        return -1;
    }

    // --- Numbers ---

    using Number = NumberReader<CountedText>;

    // Where the person's number that starts at `start` ends ("6222 0212 3456
    // 7890"), or `start`.
    qsizetype digitRunEnd(qsizetype start) const
    {
        Number number(t, start, true);
        qsizetype end = start;
        findPersonalNumbers(number, true, [&end, start](qsizetype from, qsizetype to) {
            if (from == start)
                end = to;
        });
        return end;
    }

    // The last four digits stay, enough to tell two cards apart, and an ID
    // number's X.
    QString lastDigits(qsizetype start, qsizetype end) const
    {
        const QChar last = t.at(end - 1);
        const QString x = last == u'X' || last == u'x' ? QString(last) : QString();
        QString tail;
        for (qsizetype at = end; at > start && tail.size() < 4; --at) {
            if (isDigit(t.at(at - 1)))
                tail.prepend(t.at(at - 1));
        }
        return tail + x;
    }

    // Whether `number`, at `start`, is an amount within its bound that its
    // currency follows ("1234567890.50元"): its long group is no long run.
    // Only a number with such a group, and the few characters of an amount, are looked at.
    bool isCurrencyAmount(qsizetype start, Number &number) const
    {
        number.readPast(start + kLongestKeptValue);
        if (!number.ended() || number.end() - start > kLongestKeptValue)
            return false;
        const NumberGroups &groups = number.groups();
        bool longGroup = false;
        for (qsizetype g = 0; g < groups.count() && !longGroup; ++g)
            longGroup = groups.length(g) >= kLongDigitRun;
        return longGroup && currencyAmountLength(t.mid(start, kLongestKeptValue + 1)) > number.end() - start;
    }

    // Whether the digits at `start` are a record's id after the letters that
    // name its kind ("P2024121503", "SMS_186950042"): upper-case letters,
    // a few, that start a word, and one join at most between them and the
    // digits, of an id's length. Only the few characters around the digits are read.
    bool followsIdPrefix(qsizetype start) const
    {
        if (asciiDigitsAt(start, kLongestIdDigits + 1) > kLongestIdDigits)
            return false;
        qsizetype at = start;
        if (at > 0 && std::find(std::begin(kIdPrefixJoins), std::end(kIdPrefixJoins), t.at(at - 1).unicode()) != std::end(kIdPrefixJoins))
            --at;
        const qsizetype letters = at;
        while (at > 0 && letters - at <= kLongestIdPrefix && t.at(at - 1) >= u'A' && t.at(at - 1) <= u'Z')
            --at;
        if (at == letters || letters - at > kLongestIdPrefix)
            return false;
        return at == 0 || !(isKeyCharacter(t.at(at - 1)) || t.at(at - 1).isLetterOrNumber());
    }

    // The length of the run of ASCII digits at `at`, read up to `bound` digits.
    qsizetype asciiDigitsAt(qsizetype at, qsizetype bound) const
    {
        qsizetype end = at;
        while (end < n && end - at < bound && isAsciiDigit(t.at(end)))
            ++end;
        return end - at;
    }

    // Whether the number at `start` is a time since 1970 in seconds with its
    // fraction ("1734402093.456789"), whole: no digit follows it.
    bool isSecondsWithFraction(qsizetype start) const
    {
        const qsizetype point = start + kSecondsSince1970Digits;
        if (asciiDigitsAt(start, kSecondsSince1970Digits + 1) != kSecondsSince1970Digits || t.at(start) < u'1' || t.at(start) > u'3'
            || point >= n || t.at(point) != u'.')
            return false;
        const qsizetype fraction = asciiDigitsAt(point + 1, kLongestTimeFraction + 1);
        return fraction >= kShortestTimeFraction && fraction <= kLongestTimeFraction;
    }

    // After the seconds of a time of day and their fraction when the digits
    // at `start` are those seconds ("10:21:40.118" from "40"), or -1.
    qsizetype timeOfDayFractionEnd(qsizetype start) const
    {
        const auto digit = [this](qsizetype at) { return at >= 0 && at < n && isAsciiDigit(t.at(at)); };
        if (start < 5 || t.at(start - 1) != u':' || !digit(start - 2) || !digit(start - 3) || t.at(start - 4) != u':' || !digit(start - 5)
            || asciiDigitsAt(start, 3) != 2 || start + 2 >= n
            || std::find(std::begin(kTimeFractionMarks), std::end(kTimeFractionMarks), t.at(start + 2).unicode()) == std::end(kTimeFractionMarks))
            return -1;
        const qsizetype fraction = asciiDigitsAt(start + 3, kLongestTimeFraction + 1);
        return fraction >= 1 && fraction <= kLongestTimeFraction ? start + 3 + fraction : -1;
    }

    // Every person's number in the number that starts at `start`, read once
    // to its end: the scan goes on after it. One that starts the number is
    // masked from `maskFrom` (a value it ends). A time of day's seconds and
    // their fraction are no number's start; a long run is one only where it
    // is no amount with its currency, no record's id after its letters and
    // no time since 1970 with its fraction.
    void maskDigitRun(qsizetype start, qsizetype maskFrom = -1)
    {
        if (const qsizetype time = maskFrom < 0 ? timeOfDayFractionEnd(start) : -1; time > start) {
            m_digitsDone = std::max(m_digitsDone, time);
            return;
        }
        Number number(t, start);
        const bool longRuns = !isCurrencyAmount(start, number) && !followsIdPrefix(start) && !isSecondsWithFraction(start);
        findPersonalNumbers(number, longRuns, [&](qsizetype from, qsizetype to) {
            if (from == start && maskFrom >= 0)
                from = maskFrom;
            cut(from, to, kMask + lastDigits(from, to));
        });
        m_digitsDone = number.end();
    }

    // The numbers that start inside [from, to), a key's.
    void maskDigitRunsIn(qsizetype from, qsizetype to)
    {
        for (qsizetype at = std::max<qsizetype>(from, 1); at < to; ++at) {
            if (isDigit(t.at(at)) && !isDigit(t.at(at - 1)) && at >= m_digitsDone)
                maskDigitRun(at);
        }
    }

    // --- E-mail addresses ---

    // A domain after an e-mail address's "@": labels and a top level of two
    // letters at least ("example.com").
    bool domainFollows(qsizetype at) const
    {
        qsizetype label = 0;
        for (; at < n; ++at) {
            const QChar c = t.at(at);
            if (isAsciiLetter(c) || isAsciiDigit(c) || c == u'-') {
                ++label;
            } else if (c == u'.' && label > 0) {
                if (at + 2 < n && isAsciiLetter(t.at(at + 1)) && isAsciiLetter(t.at(at + 2)))
                    return true;
                label = 0;
            } else {
                return false;
            }
        }
        return false;
    }

    // --- Credentials before a host ---

    static bool isUserCharacter(QChar c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_' || c == u'-' || c == u'.' || c == u'$'; }
    static bool isUserPasswordSeparator(QChar c)
    {
        return std::find(std::begin(kUserPasswordSeparators), std::end(kUserPasswordSeparators), c.unicode()) != std::end(kUserPasswordSeparators);
    }

    // Whether a host starts at `at` (kHostsAfterCredentials): a driver's
    // address, or a host name with a dot, or "localhost", that a port or a
    // path follows. Read no further than the next "@".
    bool hostFollows(qsizetype at) const
    {
        for (const Spelling host : kHostsAfterCredentials) {
            if (t.mid(at, qsizetype(host.size())).equalsIgnoringCase(view(host)))
                return true;
        }
        qsizetype end = at;
        bool dot = false;
        while (end < n && end - at < kLongestUserAndPassword && (isAsciiLetter(t.at(end)) || isAsciiDigit(t.at(end)) || t.at(end) == u'-' || t.at(end) == u'.')) {
            dot = dot || (t.at(end) == u'.' && end > at);
            ++end;
        }
        if (end == at || !(dot || t.mid(at, end - at).equalsIgnoringCase(u"localhost")))
            return false;
        return end < n && ((t.at(end) == u':' && end + 1 < n && isAsciiDigit(t.at(end + 1))) || t.at(end) == u'/');
    }

    // A user and a password before the "@" at `at` and a host after it
    // ("app:pw@tcp(…)", "scott/pw@//…"): the password is masked. Read back
    // no further than a blank, a mark that starts a word or the "@" before.
    bool maskedCredentialsBefore(qsizetype at)
    {
        if (at == 0 || !hostFollows(at + 1))
            return false;
        qsizetype word = at;
        while (word > 0 && at - word < kLongestUserAndPassword) {
            const QChar c = t.at(word - 1);
            if ((c == u'@' && !deeper(word - 1, m_reading.depth(at))) || c.unicode() < 0x20
                || (c != u':' && has(c, Gap | LineBreak | Quote | PairSeparator | Opens)))
                break;
            --word;
        }
        // Oracle's "user/password" after the last ":" before its "/"; else
        // the user from the word's start to its first separator.
        qsizetype password = -1;
        qsizetype slash = at;
        while (slash > word && t.at(slash - 1) != u'/')
            --slash;
        if (slash > word) {
            qsizetype user = slash - 1;
            while (user > word && isUserCharacter(t.at(user - 1)))
                --user;
            if (user < slash - 1 && (user == word || t.at(user - 1) == u':'))
                password = slash;
        }
        if (password < 0) {
            qsizetype user = word;
            while (user < at && isUserCharacter(t.at(user)))
                ++user;
            if (user > word && user < at && isUserPasswordSeparator(t.at(user)))
                password = user + 1;
        }
        // A URL's credentials after its scheme are read as a URL's ("https://user:pw@host").
        if (password < 0 || password >= at || t.mid(password, 2) == u"//")
            return false;
        while (!m_cuts.isEmpty() && m_cuts.last().from >= password)
            m_cuts.removeLast();
        cut(password, at, kMask);
        return true;
    }

    // The domain stays: it tells a mail provider, not a person.
    void maskLocalPart(qsizetype from, qsizetype to)
    {
        while (!m_cuts.isEmpty() && m_cuts.last().from >= from)
            m_cuts.removeLast();
        cut(from, to, kMask);
    }
};

} // namespace

namespace Scan {

std::optional<QString> maskedIn(const Reads::WrittenText &text, Scope scope, bool cut)
{
    if (text.isEmpty())
        return std::nullopt;
    const Reading reading = scope == Scope::Numbers ? Reading(text) : readingOf(text);
    return applied(text, reading, Scanner(reading.read(), reading, scope, cut).run());
}

} // namespace Scan


bool isSecretKey(const QString &key) { return keyKind(key).kind == Kind::Secret; }

QString maskedDigits(const QString &text) { return Scan::maskedIn(Reads::WrittenText(text), Scan::Scope::Numbers).value_or(text); }

QString maskedPersonal(const QString &value) { return value.size() > 4 ? kMask + value.right(2) : kMask; }

QString maskedText(const QString &text) { return Scan::maskedIn(Reads::WrittenText(text), Scan::Scope::Everything).value_or(text); }

QString maskedUrl(const QString &url)
{
    // The parameters of the query and of the fragment, split by "&" or ";",
    // the credentials before the host, and whatever the values hold.
    return maskedText(url);
}


} // namespace NvLogMask
