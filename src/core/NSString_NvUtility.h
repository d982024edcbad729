#pragma once

#include <QString>
#include <QStringView>

class QTextDocumentFragment;

namespace NvUtility {

// The text with every tag ("<" up to the next ">") removed: "a<b>c</b>" -> "ac".
QString stringByFilterHTMLTag(const QString &text);
// A text longer than length keeps its first length - 3 characters followed by
// "..."; shorter texts are returned unchanged. A length below 3 leaves no room
// for the dots, so the text is just cut to it. Characters as below.
QString stringByTruncateWithLength(const QString &text, qsizetype length);

// Rules that cut or limit text by its length count characters as a person
// sees them (grapheme clusters: "𠮷" is two UTF-16 units, "é" may be a letter
// and an accent, a flag or a family emoji several code points), so that no
// cut leaves half of one behind.

// How many UTF-16 units the first count characters take (the whole text when
// it has fewer). Reads only as far as the cut, however long the text.
qsizetype prefixLength(QStringView text, qsizetype count);
// The first, or the last, count characters.
QString leftCharacters(const QString &text, qsizetype count);
QString rightCharacters(const QString &text, qsizetype count);
qsizetype characterCount(const QString &text);
// The longest start of text of at most units UTF-16 units that does not end
// inside a code point: for a bound on size (a log line), where counting
// characters would let a string of stacked accents through whole.
QString leftUnits(const QString &text, qsizetype units);
// HTML text to rich text.
QTextDocumentFragment htmlStringToAttributeSting(const QString &html);

} // namespace NvUtility
