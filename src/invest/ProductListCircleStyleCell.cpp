/*
 * Builds and fills one row of the product list. Each row is a grey background holding a white card
 * with the name, the newcomer mark, the rate, two figure lines and a progress ring with its
 * percentage. The constructor creates the widgets, and awakeFromNib styles them and picks column
 * positions from the window width. setCellDataModel writes a row's texts, shows or hides the ring
 * according to m_needHideProgressView, then lays out again. layoutSubviews places everything from
 * the cell's current size and the two column values.
 */
#include "ProductListCircleStyleCell.h"

#include "core/NSString_FormatNumber.h"
#include "core/NSString_NvUtility.h"
#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/Settings.h"
#include "ui/CircleView.h"
#include "platform/Label.h"

#include <QLabel>

namespace {

constexpr int kCardTop = 10;   // the grey gap above each card
constexpr int kRingSize = 64;
constexpr int kFlagWidth = 60;
constexpr int kRightMargin = 12;
// The grey is two thirds of full intensity on each channel. The orange is full red with half
// green.
const QColor kLightGray = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);
const QColor kOrange = QColor::fromRgbF(1.0, 0.5, 0.0);

// The rate, term and amount lines pick out their figures (AttributedText);
// the product's name and its state are shown as they come.
QLabel *makeCellLabel(QWidget *parent, const QString &name, int pixelSize, const QColor &color, bool rich)
{
    QLabel *label = Label::make(parent, name, pixelSize, color);
    Label::useRichText(label, rich);
    return label;
}

void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    // Both colour roles are set, so the label shows the colour wherever it is drawn.
    palette.setColor(QPalette::Text, color); // the role labels use inside a table's viewport
    label->setPalette(palette);
}

} // namespace

ProductListCircleStyleCell::ProductListCircleStyleCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    QWidget *content = contentView();
    m_cellbgView = new QWidget(content);
    m_cellbgView->setObjectName(QStringLiteral("cellbgView"));
    m_cellbgView->setAutoFillBackground(true);

    auto *card = new QWidget(m_cellbgView);
    card->setObjectName(QStringLiteral("card"));
    card->setAutoFillBackground(true);
    QPalette white = card->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    card->setPalette(white);

    m_nameLabel = makeCellLabel(card, QStringLiteral("nameLabel"), 16, skin.titleFontColor(), false);
    m_flagButton = new Button(card);
    m_flagButton->setObjectName(QStringLiteral("flagButton"));
    QFont flagFont = m_flagButton->font();
    flagFont.setPixelSize(11);
    m_flagButton->setTitleFont(flagFont);
    m_aprLabel = makeCellLabel(card, QStringLiteral("aprLabel"), 16, kOrange, true);
    m_timeLimitedLabel = makeCellLabel(card, QStringLiteral("timeLimitedLabel"), 13, skin.labelNormalColor(), true);
    m_startMoneyLabel = makeCellLabel(card, QStringLiteral("startMoneyLabel"), 13, skin.labelNormalColor(), true);
    m_circleProgressView = new CircleView(QRect(0, 0, kRingSize, kRingSize), card);
    m_circleProgressView->setObjectName(QStringLiteral("circleProgressView"));
    m_progresStatusLabel = makeCellLabel(card, QStringLiteral("progresStatusLabel"), 11, kOrange, false);
    m_progresStatusLabel->setAlignment(Qt::AlignCenter);

    awakeFromNib();
    // Sized to the window width and 140 high, the same as ProduListTableView::kRowHeight, so the
    // first layout has real dimensions.
    resize(Settings::windowSize().width(), 140);
}

void ProductListCircleStyleCell::awakeFromNib()
{
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    QPalette background = m_cellbgView->palette();
    background.setColor(QPalette::Window, skin.backgroundColor());
    background.setColor(QPalette::Base, skin.backgroundColor());
    m_cellbgView->setPalette(background);

    m_flagButton->setTitle(QStringLiteral("新手专享"));
    m_flagButton->setCornerRadius(5);
    m_flagButton->setTitleColor(skin.auxiliaryColor());
    m_flagButton->setBorder(1, skin.auxiliaryColor());

    m_circleProgressView->setBackgroundStrokeColor(kLightGray);
    m_circleProgressView->setStrokeColor(kOrange);
    m_circleProgressView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_progresStatusLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    const int width = Settings::windowSize().width();
    // Column breakpoints by window width. 320 or less gives 100 and 130, exactly 375 gives 120 and
    // 150, and anything else gives 120 and 180. m_lineLeft is the right edge of the rate column;
    // the ring area starts at m_lineLeft + m_lineRight, which is 300 on a 414-wide window.
    if (width <= 320) {
        m_lineLeft = 100;
        m_lineRight = 130;
    } else if (width == 375) {
        m_lineLeft = 120;
        m_lineRight = 150;
    } else {
        m_lineLeft = 120;
        m_lineRight = 180;
    }
}

QString ProductListCircleStyleCell::interceptText(const AttributedText &text)
{
    const QString head = NvUtility::leftCharacters(text.text, 16);
    // The name is cut to its first 16 characters as leftCharacters counts them, with "..." added
    // only when something was cut. A name of 16 or fewer shows whole.
    return head.size() < text.text.size() ? head + QStringLiteral("...") : text.text;
}

void ProductListCircleStyleCell::setCellDataModel(const ProduListViewCellModel &model)
{
    m_nameLabel->setText(interceptText(model.name));
    // Any newbieOnly other than 0 shows the newcomer mark.
    m_flagButton->setHidden(model.newbieOnly == 0);
    m_aprLabel->setText(model.apr.toHtml());
    m_timeLimitedLabel->setText(model.timeLimited.toHtml());
    m_startMoneyLabel->setText(model.loweraccount.toHtml());

    // Holdings rows skip the ring, the percentage and the sold-out colouring, and only lay out
    // again.
    if (m_needHideProgressView) {
        m_circleProgressView->hide();
        m_progresStatusLabel->hide();
        layoutSubviews();
        return;
    }
    m_circleProgressView->show();
    m_progresStatusLabel->show();
    // Both branches set the ring, the text and both label colours, so a reused cell never keeps
    // the previous row's state. Sold out overrides any progress: the ring is empty and the labels
    // turn grey.
    if (model.SoldOut) {
        m_progresStatusLabel->setText(QStringLiteral("已抢光"));
        setTextColor(m_progresStatusLabel, kLightGray);
        setTextColor(m_aprLabel, kLightGray);
        m_circleProgressView->setStrokeEnd(0, false);
    } else {
        // Progress is in percent, so 45 fills the ring to 0.45.
        m_circleProgressView->setStrokeEnd(model.progress / 100.0, false);
        m_progresStatusLabel->setText(FormatNumber::stringFormatPercentNumberWithFloat(float(model.progress)));
        setTextColor(m_progresStatusLabel, kOrange);
        setTextColor(m_aprLabel, kOrange);
    }
    layoutSubviews();
}

void ProductListCircleStyleCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = width();
    const int h = height();
    contentView()->setGeometry(0, 0, w, h);
    m_cellbgView->setGeometry(0, 0, w, h);
    QWidget *card = m_nameLabel->parentWidget();
    card->setGeometry(0, kCardTop, w, h - kCardTop);
    const int cardHeight = h - kCardTop;

    // The name takes the line's free width: the newcomer mark, when shown,
    // follows it and keeps its room; without the mark the line is the name's.
    const int flagRoom = m_flagButton->isHidden() ? 0 : 8 + kFlagWidth;
    // On a 375-wide cell with the mark shown, the name can use at most 375 - 15 - 68 - 12 = 280. A
    // shorter name takes only its size hint, and the mark follows 8 to its right.
    const int nameWidth = std::min(m_nameLabel->sizeHint().width(), w - 15 - flagRoom - kRightMargin);
    m_nameLabel->setGeometry(15, 8, nameWidth, 26);
    m_flagButton->setGeometry(15 + nameWidth + 8, 11, kFlagWidth, 20);

    const int bodyTop = 40;
    // A 140-high cell gives a 130-high card and a body of 130 - 40 - 8 = 82.
    const int bodyHeight = cardHeight - bodyTop - 8;
    m_aprLabel->setGeometry(15, bodyTop, m_lineLeft - 15, bodyHeight);
    const int middle = m_lineLeft + 10;
    // Without the ring (saleable holdings) the figures may use its room.
    const int middleWidth = m_needHideProgressView ? w - middle - 15 : m_lineRight - 10;
    // The two lines sit on either side of the body's middle. With a body of 82, they start at y 55
    // and y 83.
    m_timeLimitedLabel->setGeometry(middle, bodyTop + bodyHeight / 2 - 26, middleWidth, 24);
    m_startMoneyLabel->setGeometry(middle, bodyTop + bodyHeight / 2 + 2, middleWidth, 24);

    const int ringLeft = m_lineLeft + m_lineRight;
    // The ring is centred in the space right of the columns. At width 375 with columns 120 and 150
    // this gives 270 + (375 - 270 - 64)/2 = 290, and y is 40 + (82 - 64)/2 = 49. std::max keeps it
    // from moving left of the columns on a narrow cell.
    const int ringX = ringLeft + std::max(0, (w - ringLeft - kRingSize) / 2);
    const int ringY = bodyTop + (bodyHeight - kRingSize) / 2;
    m_circleProgressView->move(ringX, ringY);
    // The percentage label covers the ring exactly, and its centred text sits in the ring's
    // middle.
    m_progresStatusLabel->setGeometry(ringX, ringY, kRingSize, kRingSize);
}
