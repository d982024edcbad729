/*
 * Draws one recommended-product card from a ProdulistHomeViewModel. The constructor makes the
 * labels and buy button, and updateModel fills them or shows placeholder dashes while switching
 * the button between buy and sold-out. resizeEvent places everything by the card's size. A tap on
 * an enabled button reaches the delegate with the card index.
 */
#include "ProdulistHomeView.h"

#include "core/NSString_FormatNumber.h"
#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/Label.h"

#include <QLabel>

namespace {

const QColor kHomeLightGray = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);
const QColor kHomeOrange = QColor::fromRgbF(1.0, 0.5, 0.0);

QLabel *makeCardLabel(QWidget *parent, const QString &name, int pixelSize, const QColor &color)
{
    QLabel *label = Label::make(parent, name, pixelSize, color);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The card's labels are reused: one that showed a styled figure shows the
// dash again as text.
void showPlain(QLabel *label, const QString &text)
{
    Label::useRichText(label, false);
    label->setText(text);
}

} // namespace

ProdulistHomeView::ProdulistHomeView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ProdulistHomeView"));
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    m_name = makeCardLabel(this, QStringLiteral("name"), 17, skin.titleFontColor());
    m_expectedannual = makeCardLabel(this, QStringLiteral("expectedannual"), 13, skin.labelAssistColor());
    m_annualyield = makeCardLabel(this, QStringLiteral("annualyield"), 24, skin.titleFontColor());
    m_timelimited = makeCardLabel(this, QStringLiteral("timelimited"), 13, skin.labelNormalColor());
    m_hadcastPeople = makeCardLabel(this, QStringLiteral("hadcastPeople"), 13, skin.labelNormalColor());
    m_lowercast = makeCardLabel(this, QStringLiteral("lowercast"), 13, skin.labelNormalColor());
    m_selectBnt = new Button(this);
    m_selectBnt->setObjectName(QStringLiteral("selectBnt"));
    m_selectBnt->setTitle(QStringLiteral("立即抢购"));
    m_selectBnt->setTitleColor(Qt::white);
    QFont buttonFont = m_selectBnt->font();
    buttonFont.setPixelSize(17);
    m_selectBnt->setTitleFont(buttonFont);
    connect(m_selectBnt, &Button::touchUpInside, this, &ProdulistHomeView::bntClick);
    // The button's corner and color and the rate's orange are applied here, after every widget
    // exists.
    awakeFromNib();
}

void ProdulistHomeView::awakeFromNib()
{
    m_selectBnt->setCornerRadius(4);
    m_selectBnt->setBackgroundColor(NvAppSkinColor::sharedInstance().buttongroundColor());
    QPalette palette = m_annualyield->palette();
    palette.setColor(QPalette::WindowText, kHomeOrange);
    palette.setColor(QPalette::Text, kHomeOrange);
    m_annualyield->setPalette(palette);
}

void ProdulistHomeView::updateModel(const ProdulistHomeViewModel &model)
{
    // A placeholder card shows the unknown-figure dash in the five value labels and returns early,
    // so the heading label and the button keep their previous state.
    if (model.isPlaceholder()) {
        for (QLabel *label : {m_name, m_annualyield, m_hadcastPeople, m_lowercast, m_timelimited})
            showPlain(label, FormatNumber::unknownFigure());
        return;
    }
    showPlain(m_name, model.name->text);
    model.annualyield.showIn(m_annualyield);
    model.hadcastPeople.showIn(m_hadcastPeople);
    model.lowercast.showIn(m_lowercast);
    model.timelimited.showIn(m_timelimited);
    showPlain(m_expectedannual, QStringLiteral("预期年化利率"));
    // A full product greys the button and makes it transparent to mouse events. The else branch
    // restores both, since a card is filled again on every update.
    if (model.isFull) {
        m_selectBnt->setTitle(QStringLiteral("已抢光"));
        m_selectBnt->setBackgroundColor(kHomeLightGray);
        m_selectBnt->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    } else {
        m_selectBnt->setTitle(QStringLiteral("立即抢购"));
        m_selectBnt->setBackgroundColor(NvAppSkinColor::sharedInstance().buttongroundColor());
        m_selectBnt->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
}

void ProdulistHomeView::bntClick()
{
    // A full product's button takes no taps (its touches pass through).
    if (m_selectBnt->testAttribute(Qt::WA_TransparentForMouseEvents))
        return;
    // Without a delegate the tap is ignored. The button tag minus 100 gives the card index, so tag
    // 102 is card 2.
    if (m_delegate)
        m_delegate->DidselectIndex(m_selectBnt->tag() - 100);
}

void ProdulistHomeView::resizeEvent(QResizeEvent *)
{
    const int w = width();
    const int h = height();
    m_name->setGeometry(15, 18, w - 30, 24);
    m_expectedannual->setGeometry(15, 50, w - 30, 18);
    // The rate takes a third of the card height but at least 60 pixels; the row with term, minimum
    // and total follows 10 pixels below it.
    m_annualyield->setGeometry(0, 70, w, std::max(60, h / 3));
    const int rowY = m_annualyield->geometry().bottom() + 10;
    // The row is split into thirds and the last cell takes the remainder. For example, width 376
    // gives thirds of 115 and a last cell of 116.
    const int third = (w - 30) / 3;
    m_timelimited->setGeometry(15, rowY, third, 22);
    m_hadcastPeople->setGeometry(15 + third, rowY, third, 22);
    m_lowercast->setGeometry(15 + 2 * third, rowY, w - 30 - 2 * third, 22);
    // The button sits 64 pixels above the bottom but never closer than 34 pixels under the row.
    // With height 300 the row starts at 179 and the button at max(213, 236) = 236.
    m_selectBnt->setGeometry(30, std::max(rowY + 34, h - 64), w - 60, 44);
}
