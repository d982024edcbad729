/*
 * Builds styled label text as a plain string plus spans. emphasize finds a part and adds a span
 * for it, and addSpan clips a range to the text before storing it. toHtml turns the text and spans
 * into escaped rich text, which showIn puts into a label. Equality compares the text and the spans
 * in their stored order.
 */
#include "AttributedText.h"

#include "platform/Label.h"

#include <algorithm>

bool AttributedText::emphasize(const QString &part, const QColor &color, std::optional<int> pointSize)
{
    if (part.isEmpty())
        return false;
    const qsizetype at = text.indexOf(part);
    if (at < 0)
        return false;
    addSpan(int(at), int(part.size()), color, pointSize);
    return true;
}

void AttributedText::addSpan(int start, int length, const QColor &color, std::optional<int> pointSize)
{
    // Start is clamped into [0, size] and length is cut at the text's end. For a text of 10, start
    // 8 with length 5 becomes 8 and 2, and start -3 becomes 0.
    start = std::clamp(start, 0, int(text.size()));
    length = std::clamp(length, 0, int(text.size()) - start);
    if (length == 0)
        return;
    spans.push_back({start, length, color, pointSize});
}

QString AttributedText::toHtml() const
{
    // Spans never overlap in this app's texts; sort them and lay them out in order.
    std::vector<Span> ordered = spans;
    std::sort(ordered.begin(), ordered.end(), [](const Span &a, const Span &b) { return a.start < b.start; });
    QString html;
    int at = 0;
    for (const Span &span : ordered) {
        // A span that starts inside the previous one is dropped whole, so overlapping spans never
        // nest or repeat text.
        if (span.start < at)
            continue;
        // Each plain piece is escaped on its own, so markup characters in the text show literally.
        html += text.mid(at, span.start - at).toHtmlEscaped();
        QString style;
        if (span.color.isValid())
            style += QStringLiteral("color:%1;").arg(span.color.name());
        if (span.pointSize)
            style += QStringLiteral("font-size:%1px;").arg(*span.pointSize);
        html += QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text.mid(span.start, span.length).toHtmlEscaped());
        at = span.start + span.length;
    }
    html += text.mid(at).toHtmlEscaped();
    // white-space:pre keeps the text's newlines and runs of spaces as they are.
    return QStringLiteral("<html><body style=\"white-space:pre\">%1</body></html>").arg(html);
}

bool AttributedText::operator==(const AttributedText &other) const
{
    if (text != other.text || spans.size() != other.spans.size())
        return false;
    // Spans are compared in the order they were added, so the same spans added in another order
    // compare unequal.
    for (size_t i = 0; i < spans.size(); ++i) {
        const Span &a = spans[i];
        const Span &b = other.spans[i];
        if (a.start != b.start || a.length != b.length || a.color != b.color || a.pointSize != b.pointSize)
            return false;
    }
    return true;
}

void AttributedText::showIn(QLabel *label) const
{
    Label::useRichText(label);
    label->setText(toHtml());
}
