/*
 * Widget factories shared by the funds screens, so that their rows, labels, fields and backgrounds
 * look alike. Colours come from the app skin singleton at the moment each widget is built, so a
 * later skin change does not repaint widgets already made. Each factory returns a widget for the
 * caller's layout: the row builders put an optional fixed-width caption before their content, and
 * the labels differ only in alignment, colour, size and wrapping.
 */
#include "FundsLook.h"

#include "core/NvAppSkinColor.h"
#include "platform/Label.h"
#include "platform/TextField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

namespace FundsLook {

void paintBackground(QWidget *view)
{
    // Without autofill, the palette's Window colour is not painted behind the widget.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, NvAppSkinColor::sharedInstance().backgroundColor());
    view->setPalette(palette);
}

TextField *field(const QString &objectName, const QString &placeholder)
{
    // Created without a parent; adding it to a layout, as row does, reparents it.
    auto *f = new TextField;
    f->setObjectName(objectName);
    f->setPlaceholder(placeholder);
    f->setBorderStyle(TextField::BorderStyle::None);
    f->setFixedHeight(40);
    return f;
}

namespace {

QLabel *caption(QWidget *parent, const QString &text, int width)
{
    auto *label = new QLabel(text, parent);
    label->setFixedWidth(width);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, NvAppSkinColor::sharedInstance().labelImportantColor());
    label->setPalette(palette);
    QFont font = label->font();
    font.setPixelSize(15);
    label->setFont(font);
    return label;
}

} // namespace

QWidget *framedRow(QWidget *parent, const QString &objectName, const QString &captionText, QWidget *field,
                   QWidget *trailing)
{
    auto *row = new QWidget(parent);
    row->setObjectName(objectName);
    // A plain QWidget paints a style-sheet background only with this attribute. The id selector
    // keeps the border from cascading onto child widgets.
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid #cccccc; border-radius: 5px; }")
                           .arg(objectName));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 2, 8, 2);
    layout->setSpacing(8);
    // An empty caption leaves the field starting at the left margin.
    if (!captionText.isEmpty())
        layout->addWidget(caption(row, captionText, 70));
    layout->addWidget(field, 1);
    if (trailing)
        layout->addWidget(trailing);
    return row;
}

QWidget *row(QWidget *parent, const QString &captionText, QWidget *content, int height)
{
    auto *row = new QWidget(parent);
    row->setAutoFillBackground(true);
    QPalette palette = row->palette();
    palette.setColor(QPalette::Window, Qt::white);
    row->setPalette(palette);
    row->setFixedHeight(height);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(15, 0, 15, 0);
    layout->setSpacing(8);
    if (!captionText.isEmpty())
        layout->addWidget(caption(row, captionText, 80));
    // Without content, a stretch keeps the caption on the left.
    if (content)
        layout->addWidget(content, 1);
    else
        layout->addStretch();
    return row;
}

QLabel *detailLabel(QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, NvAppSkinColor::sharedInstance().labelNormalColor());
    label->setPalette(palette);
    QFont font = label->font();
    font.setPixelSize(15);
    label->setFont(font);
    return label;
}

QLabel *noteLabel(QWidget *parent, const QString &text)
{
    auto *label = new Label::WrappingLabel(text, parent);
    // Notes wrap across lines, so long texts grow the row's height instead of being cut.
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, NvAppSkinColor::sharedInstance().labelAssistColor());
    label->setPalette(palette);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

} // namespace FundsLook
