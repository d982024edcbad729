/*
 * Builds an older product row: labels for name, rate, term and minimum, a newcomer badge, and a
 * sold-out image area on the right. setCellDataModel copies one row model into them and then
 * places them at once with layoutSubviews.
 */
#include "ProdulistViewCell.h"

#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/Settings.h"
#include "ui/UiImage.h"
#include "platform/Label.h"

#include <QLabel>

namespace {


} // namespace

ProdulistViewCell::ProdulistViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    QWidget *content = contentView();
    m_name = Label::make(content, QStringLiteral("name"), 16, skin.titleFontColor());
    m_apr = Label::make(content, QStringLiteral("apr"), 16, skin.auxiliaryColor());
    m_timelimit = Label::make(content, QStringLiteral("timelimit"), 13, skin.labelNormalColor());
    m_lowerAccount = Label::make(content, QStringLiteral("lowerAccount"), 13, skin.labelNormalColor());
    m_catgery = new Button(content);
    m_catgery->setObjectName(QStringLiteral("catgery"));
    m_catgery->setTitle(QStringLiteral("新手专享"));
    m_catgery->setCornerRadius(10);
    m_catgery->setBorder(1, skin.buttongroundColor());
    m_catgery->setTitleColor(skin.buttongroundColor());
    QFont small = m_catgery->font();
    small.setPixelSize(11);
    m_catgery->setTitleFont(small);
    m_typeView = new QWidget(content);
    m_typeView->setObjectName(QStringLiteral("typeView"));
    m_shouqing = new QLabel(content);
    m_shouqing->setObjectName(QStringLiteral("shouqing"));
    m_shouqing->setAlignment(Qt::AlignCenter);
    m_startTime = Label::make(content, QStringLiteral("startTime"), 12, QColor::fromRgbF(0.5, 0.5, 0.5));
    // Windows taller than 568 pixels get a 25-pixel left margin instead of 15, for both the name
    // and the rate column.
    const bool tall = Settings::windowSize().height() > 568;
    m_left = tall ? 25 : 15;
    m_leftapr = tall ? 25 : 15;
    // The cell starts at the window width and 100 pixels high.
    resize(Settings::windowSize().width(), 100);
}

void ProdulistViewCell::setCellDataModel(const ProduListViewCellModel &model)
{
    m_name->setText(model.name.text);
    model.apr.showIn(m_apr);
    model.timeLimited.showIn(m_timelimit);
    model.loweraccount.showIn(m_lowerAccount);
    // The badge shows for any non-zero newbieOnly.
    m_catgery->setHidden(model.newbieOnly == 0);
    m_typeView->setVisible(model.SoldOut);
    // Sold-out rows show the sold-out image and the type view and hide the start-time text; other
    // rows show the regular image.
    m_shouqingImage = model.SoldOut ? QStringLiteral("已售罄") : QStringLiteral("定期理财_08");
    QPixmap picture = UiImage::pixmap(m_shouqingImage);
    m_shouqing->setPixmap(picture);
    m_startTime->setHidden(model.SoldOut);
    m_startTime->setText(model.type);
    // Layout runs right away, so the new content is placed without waiting for a resize.
    layoutSubviews();
}

void ProdulistViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = width();
    // The content view is stretched over the whole cell before the children are placed in its
    // coordinates.
    contentView()->setGeometry(rect());
    m_name->setGeometry(m_left, 10, w - m_left - 100, 24);
    m_catgery->setGeometry(w - 95, 12, 64, 20);
    m_apr->setGeometry(m_leftapr, 40, 110, 50);
    // The term and minimum column starts 120 pixels right of the rate. With width 375 and margin
    // 25 it starts at 145 and is 150 wide.
    m_timelimit->setGeometry(m_leftapr + 120, 42, w - m_leftapr - 200, 22);
    m_lowerAccount->setGeometry(m_leftapr + 120, 66, w - m_leftapr - 200, 22);
    m_typeView->setGeometry(w - 75, 35, 60, 60);
    m_shouqing->setGeometry(w - 75, 35, 60, 60);
    m_startTime->setGeometry(w - 75, 75, 60, 18);
}
