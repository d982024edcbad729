/*
 * Builds a non-selectable table row with two labels, a caption in the skin's assist colour and a
 * right-aligned amount. It fills them from a map and splits the content width between them on each
 * layout.
 */
#include "ui/DataDisplayCell.h"

#include "core/NvAppSkinColor.h"

#include <QLabel>

DataDisplayCell::DataDisplayCell(QWidget *parent)
    : TableViewCell(Style::Default, QStringLiteral("DataDisplayCell"), parent)
{
    m_subText = new QLabel(contentView());
    m_subText->setObjectName(QStringLiteral("subText"));
    m_money = new QLabel(contentView());
    m_money->setObjectName(QStringLiteral("money"));
    m_money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = m_subText->palette();
    palette.setColor(QPalette::WindowText, NvAppSkinColor::sharedInstance().labelAssistColor());
    m_subText->setPalette(palette);
    setSelectionStyle(SelectionStyle::None);
    // Inset 500 on the right: the row draws no visible separator.
    setSeparatorInset(QMargins(0, 0, 500, 0));
    resize(375, 44);
}

void DataDisplayCell::updateWithDictionary(const QVariantMap &dictionary)
{
    m_subText->setText(dictionary.value(QStringLiteral("subText")).toString());
    m_money->setText(dictionary.value(QStringLiteral("money")).toString());
}

void DataDisplayCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // Each label takes half the width less 15: at a content width of 375 the caption spans 15 to
    // 187 and the amount spans 187 to 359.
    m_subText->setGeometry(15, 0, w / 2 - 15, h);
    m_money->setGeometry(w / 2, 0, w / 2 - 15, h);
}
