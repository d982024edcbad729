#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

#include <optional>
#include <vector>

// A row text with a few styled spans (a colour and, optionally, a point
// size), the way the product rows and home cards pick out their numbers.
// Shown in a QLabel as rich text; the plain text is what tests read.
struct AttributedText {
    struct Span {
        int start = 0;
        int length = 0;
        QColor color;            // invalid: the label's own colour
        std::optional<int> pointSize; // unset: the label's own font size
    };

    QString text;
    std::vector<Span> spans;

    AttributedText() = default;
    explicit AttributedText(const QString &plain) : text(plain) {}

    bool isEmpty() const { return text.isEmpty(); }

    // Styles the first occurrence of `part` in the text. A part that does not
    // occur (or is empty) styles nothing; answers whether it was found.
    bool emphasize(const QString &part, const QColor &color, std::optional<int> pointSize = std::nullopt);
    // Styles [start, start + length), clipped to the text.
    void addSpan(int start, int length, const QColor &color, std::optional<int> pointSize = std::nullopt);

    // Escaped rich text for a label (spans as <span style=...>).
    QString toHtml() const;
    // Shows the text in the label as rich text (the label opting in through
    // Label::useRichText).
    void showIn(QLabel *label) const;

    bool operator==(const AttributedText &other) const;
};
