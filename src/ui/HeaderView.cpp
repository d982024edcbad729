/*
 * Builds a section header filled with the skin's background colour, with two 13 px labels in the
 * assist colour, starting at 375 x 30.
 */
#include "ui/HeaderView.h"

#include "core/NvAppSkinColor.h"

#include <QLabel>

HeaderView::HeaderView(QWidget *parent)
    : QWidget(parent)
{
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, skin.backgroundColor());
    setPalette(background);
    m_leftTitle = new QLabel(this);
    m_leftTitle->setObjectName(QStringLiteral("leftTitle"));
    m_right = new QLabel(this);
    m_right->setObjectName(QStringLiteral("right"));
    m_right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *label : {m_leftTitle, m_right}) {
        QFont font = label->font();
        font.setPixelSize(13);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, skin.labelAssistColor());
        label->setPalette(palette);
    }
    resize(375, 30);
}

void HeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The left title takes the left half less 15 px; the right one starts at the middle and stops
    // 15 px short of the edge.
    m_leftTitle->setGeometry(15, 0, width() / 2 - 15, height());
    m_right->setGeometry(width() / 2, 0, width() / 2 - 15, height());
}
