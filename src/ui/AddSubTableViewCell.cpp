/*
 * Builds a stepper row with a title on the left and −, a value label and + at the right edge, all
 * placed by hand in layoutSubviews. The cell never changes the value itself. It only forwards
 * button taps to the delegate, passing both buttons so the delegate can switch them, and taps are
 * dropped while no delegate is set.
 */
#include "ui/AddSubTableViewCell.h"

#include "core/NvAppSkinColor.h"
#include "platform/Button.h"

#include <QLabel>

AddSubTableViewCell::AddSubTableViewCell(QWidget *parent)
    : TableViewCell(Style::Default, QStringLiteral("AddSubTableViewCell"), parent)
{
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    QWidget *content = contentView();
    m_leftTitle = new QLabel(content);
    m_leftTitle->setObjectName(QStringLiteral("leftTitle"));
    m_subButton = new Button(QStringLiteral("−"), content);
    m_subButton->setObjectName(QStringLiteral("subButton"));
    m_addButton = new Button(QStringLiteral("+"), content);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    for (Button *button : {m_subButton, m_addButton}) {
        button->setTitleColor(skin.labelImportantColor());
        button->setBorder(0.5, skin.separatorColor());
    }
    m_numberLabel = new QLabel(content);
    m_numberLabel->setObjectName(QStringLiteral("numberLabel"));
    m_numberLabel->setAlignment(Qt::AlignCenter);
    // Auto-fill is needed for the Window colour to paint a background behind the number.
    m_numberLabel->setAutoFillBackground(true);
    QPalette palette = m_numberLabel->palette();
    palette.setColor(QPalette::Window, skin.viewBackgroundColor());
    palette.setColor(QPalette::WindowText, skin.labelAssistColor());
    m_numberLabel->setPalette(palette);
    connect(m_addButton, &Button::touchUpInside, this, &AddSubTableViewCell::addButtonClick);
    connect(m_subButton, &Button::touchUpInside, this, &AddSubTableViewCell::subButtonClick);
    setSelectionStyle(SelectionStyle::None);
    resize(375, 44);
}

void AddSubTableViewCell::addButtonClick()
{
    if (m_delegate)
        m_delegate->addButtonClick(m_addButton, m_subButton);
}

void AddSubTableViewCell::subButtonClick()
{
    if (m_delegate)
        m_delegate->subButtonClick(m_subButton, m_addButton);
}

void AddSubTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_leftTitle->setGeometry(15, 0, w / 2 - 15, h);
    // The controls run right to left from a 15 margin: + at w-45, the 70-wide label at w-115 and −
    // at w-145. With a content view 375 wide and 44 high, + starts at 330, the label at 260 and −
    // at 230, all at y 7.
    m_addButton->setGeometry(w - 15 - 30, (h - 30) / 2, 30, 30);
    m_numberLabel->setGeometry(w - 15 - 30 - 70, (h - 30) / 2, 70, 30);
    m_subButton->setGeometry(w - 15 - 30 - 70 - 30, (h - 30) / 2, 30, 30);
}
