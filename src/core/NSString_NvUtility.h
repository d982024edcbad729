#pragma once

#include <QString>

class QTextDocumentFragment;

namespace NvUtility {

// The text with every tag ("<" up to the next ">") removed: "a<b>c</b>" -> "ac".
QString stringByFilterHTMLTag(const QString &text);
// A text longer than length keeps its first length - 3 characters followed by
// "..."; shorter texts are returned unchanged. A length below 3 leaves no room
// for the dots, so the text is just cut to it.
QString stringByTruncateWithLength(const QString &text, qsizetype length);
// HTML text to rich text.
QTextDocumentFragment htmlStringToAttributeSting(const QString &html);

} // namespace NvUtility
