/*
 * Cuts, counts and cleans text for display, treating a character as a grapheme cluster found by
 * QTextBoundaryFinder. prefixLength does the shared work behind leftCharacters and
 * stringByTruncateWithLength, and it scans only a growing window at the start of the text.
 * rightCharacters and characterCount scan the whole text. leftUnits bounds by UTF-16 units,
 * stepping back only off a split surrogate pair.
 */
#include "NSString_NvUtility.h"

#include <QTextBoundaryFinder>
#include <QTextDocumentFragment>

#include <algorithm>

namespace NvUtility {

// Each tag is read from the original text, and every copy of it is removed from the result at
// once: for "a<b>c</b>" the pass at 1 removes "<b>", and the pass at 5 removes "</b>", leaving
// "ac".
QString stringByFilterHTMLTag(const QString &text)
{
    QString result = text;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'<', pos);
        if (open < 0)
            break;
        qsizetype close = text.indexOf(u'>', open);
        if (close < 0)
            close = text.size();
        result.remove(text.sliced(open, close - open) + u'>');
        pos = close;
    }
    return result;
}

QString stringByTruncateWithLength(const QString &text, qsizetype length)
{
    // The text fits when its first length characters are all of it. For example, "abcdef" with
    // length 5 stops at 5 of 6 units, so it becomes "ab...", five characters long.
    if (prefixLength(text, length) == text.size())
        return text;
    if (length < 3)
        return leftCharacters(text, length);
    return leftCharacters(text, length - 3) + QStringLiteral("...");
}

qsizetype prefixLength(QStringView text, qsizetype count)
{
    if (count <= 0)
        return 0;
    // Whether a character ends at a position depends on what precedes it and
    // on the one unit after it, so a boundary found short of a window's end
    // is one of the whole text; a window that ends too early grows.
    qsizetype window = count >= text.size() / 4 ? text.size() : std::min(text.size(), count * 4 + 16);
    for (;;) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), window);
        qsizetype position = 0;
        qsizetype found = 0;
        while (found < count) {
            const qsizetype next = finder.toNextBoundary();
            if (next < 0)
                break;
            position = next;
            ++found;
        }
        if (window == text.size())
            return found == count ? position : text.size();
        if (found == count && position < window)
            return position;
        window = std::min(text.size(), window * 2);
    }
}

QString leftCharacters(const QString &text, qsizetype count) { return text.left(prefixLength(text, count)); }

QString rightCharacters(const QString &text, qsizetype count)
{
    if (count <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    qsizetype position = text.size();
    for (qsizetype found = 0; found < count; ++found) {
        const qsizetype previous = finder.toPreviousBoundary();
        if (previous < 0)
            break;
        position = previous;
    }
    return text.sliced(position);
}

QString leftUnits(const QString &text, qsizetype units)
{
    if (units >= text.size())
        return text;
    if (units <= 0)
        return {};
    // Stepping back one unit keeps a pair whole: "a𠮷" is three units, and units 2 would end on its
    // high surrogate, so only "a" is kept.
    if (text.at(units - 1).isHighSurrogate() && text.at(units).isLowSurrogate())
        --units;
    return text.left(units);
}

qsizetype characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

QTextDocumentFragment htmlStringToAttributeSting(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html);
}

} // namespace NvUtility
