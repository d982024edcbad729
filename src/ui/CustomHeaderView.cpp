/*
 * Builds a section header from two labels that share one inset rectangle, one aligned left and one
 * right, so their texts sit at opposite ends of the same line. Both labels use 14-pixel text in
 * the skin's assist colour over the skin's background.
 */
#include "ui/CustomHeaderView.h"

#include "core/NvAppSkinColor.h"

#include <QLabel>

CustomHeaderView::CustomHeaderView(const QRect &frame, const QString &firstLabelText, const QString &secondLabelText,
                                   QWidget *parent)
    : QWidget(parent)
{
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, skin.backgroundColor());
    setPalette(background);
    // Sets the text colour through the WindowText role of each label's palette, rather than
    // through a style sheet.
    auto make = [&](const QString &name, const QString &text, Qt::Alignment alignment) {
        auto *label = new QLabel(text, this);
        label->setObjectName(name);
        label->setAlignment(alignment | Qt::AlignVCenter);
        QFont font = label->font();
        font.setPixelSize(14);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, skin.labelAssistColor());
        label->setPalette(palette);
        return label;
    };
    m_firstLable = make(QStringLiteral("firstLable"), firstLabelText, Qt::AlignLeft);
    m_secondLabel = make(QStringLiteral("secondLabel"), secondLabelText, Qt::AlignRight);
    setGeometry(frame);
    // The label area is inset 15 on each side. A frame 375 wide gives an area at x 15 that is 345
    // wide. resizeEvent recomputes the same area on every later resize.
    const QRect area(15, 0, frame.width() - 30, frame.height());
    m_firstLable->setGeometry(area);
    m_secondLabel->setGeometry(area);
}

void CustomHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QRect area(15, 0, width() - 30, height());
    m_firstLable->setGeometry(area);
    m_secondLabel->setGeometry(area);
}
