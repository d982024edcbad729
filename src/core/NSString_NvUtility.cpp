#include "NSString_NvUtility.h"

#include <QTextDocumentFragment>

namespace NvUtility {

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
    if (text.size() <= length)
        return text;
    if (length < 3)
        return text.left(qMax<qsizetype>(length, 0));
    return text.left(length - 3) + QStringLiteral("...");
}

QTextDocumentFragment htmlStringToAttributeSting(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html);
}

} // namespace NvUtility
