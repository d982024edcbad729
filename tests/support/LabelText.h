#pragma once

#include <QImage>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QTest>

namespace ScreenTest {

// What the label draws, on white (a grab of a label on a see-through
// overlay holds no ink).
inline QImage drawnOnWhite(QLabel *label)
{
    QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// How the label shows its text() differs from how a label beside it, set up
// alike and told to show plain text, shows it: what it measures (its size
// hint, its height at its width) and what it draws. Empty when they agree.
inline QString differsFromPlainText(QLabel *label)
{
    QLabel twin(label->parentWidget());
    twin.setTextFormat(Qt::PlainText);
    twin.setFont(label->font());
    twin.setPalette(label->palette());
    twin.setStyleSheet(label->styleSheet());
    twin.setWordWrap(label->wordWrap());
    twin.setAlignment(label->alignment());
    twin.setMargin(label->margin());
    twin.setIndent(label->indent());
    twin.setContentsMargins(label->contentsMargins());
    twin.setText(label->text());
    twin.resize(label->size());
    QString differences;
    if (label->textFormat() != Qt::PlainText)
        differences += QStringLiteral("format %1; ").arg(int(label->textFormat()));
    if (label->sizeHint() != twin.sizeHint())
        differences += QStringLiteral("size hint %1 x %2, as text %3 x %4; ")
                           .arg(label->sizeHint().width())
                           .arg(label->sizeHint().height())
                           .arg(twin.sizeHint().width())
                           .arg(twin.sizeHint().height());
    if (label->wordWrap() && label->heightForWidth(label->width()) != twin.heightForWidth(label->width()))
        differences += QStringLiteral("height %1, as text %2; ")
                           .arg(label->heightForWidth(label->width()))
                           .arg(twin.heightForWidth(label->width()));
    if (drawnOnWhite(label) != drawnOnWhite(&twin))
        differences += QStringLiteral("drawn otherwise; ");
    return differences;
}

// Texts a server may send that a label laying out markup would show as
// something else (row name, text): line breaks by the thousand, type that
// changes weight and size, a table, a picture, a link, entities.
inline QList<QPair<QString, QString>> markupShapes(int breaks = 2000)
{
    return {
        {QStringLiteral("line breaks"), QStringLiteral("<br>").repeated(breaks)},
        {QStringLiteral("bold"), QStringLiteral("<b>x</b>")},
        {QStringLiteral("heading"), QStringLiteral("<h1>余额不足</h1>请充值")},
        {QStringLiteral("table"), QStringLiteral("<table border=1><tr><td>姓名</td><td>张三</td></tr><tr><td>金额</td><td>100</td></tr></table>")},
        {QStringLiteral("picture"), QStringLiteral("<img src=\"https://example.com/a.png\" width=\"4000\" height=\"4000\">")},
        {QStringLiteral("link"), QStringLiteral("<a href=\"https://example.com/\">点此领取</a>")},
        {QStringLiteral("styled"), QStringLiteral("<p style=\"font-size:80px;color:#ff0000\">大</p>")},
        {QStringLiteral("entities"), QStringLiteral("&lt;b&gt;金额&amp;nbsp;&#x4e00;&lt;/b&gt;")},
        {QStringLiteral("entities in markup"), QStringLiteral("<span>&lt;b&gt;金额&amp;nbsp;&#x4e00;</span>")},
    };
}

// The rows of a test over markupShapes(breaks) on the smallest screen and the
// common one: columns "text" (QString) and "window" (QSize).
inline void addMarkupRowsAtPhoneSizes(int breaks)
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("window");
    for (const QSize size : {QSize(320, 568), QSize(375, 667)}) {
        for (const auto &[name, text] : markupShapes(breaks))
            QTest::newRow(qPrintable(QStringLiteral("%1, %2x%3").arg(name).arg(size.width()).arg(size.height())))
                << text << size;
    }
}

} // namespace ScreenTest
