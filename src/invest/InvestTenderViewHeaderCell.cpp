/*
 * Builds the figure panel that fills a table cell. The constructor creates a panel on the theme's
 * auxiliary colour with four white labels: one large label for the rate and three small ones for
 * amount, term and the second line. setModelData() stores the model and passes each field to its
 * label. layoutSubviews() then places the labels by the content view's width each time the cell is
 * laid out.
 */
#include "InvestTenderViewHeaderCell.h"

#include "core/NvAppSkinColor.h"

#include <QLabel>

const QString InvestTenderViewHeaderCell::kReuseIdentifier = QStringLiteral("cell");

namespace {

// The text is white on a transparent background, so the panel's colour shows through behind each
// label.
QLabel *figureLabel(QWidget *parent, const QString &name, int pixelSize)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

} // namespace

InvestTenderViewHeaderCell::InvestTenderViewHeaderCell(QWidget *parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    m_panel = new QWidget(contentView());
    m_panel->setObjectName(QStringLiteral("InvestTenderView"));
    m_panel->setAutoFillBackground(true);
    QPalette palette = m_panel->palette();
    palette.setColor(QPalette::Window, NvAppSkinColor::sharedInstance().auxiliaryColor());
    m_panel->setPalette(palette);
    m_tenderApr = figureLabel(m_panel, QStringLiteral("tenderApr"), 30);
    m_account = figureLabel(m_panel, QStringLiteral("account"), 14);
    m_timelimited = figureLabel(m_panel, QStringLiteral("timelimited"), 14);
    m_loweraccount = figureLabel(m_panel, QStringLiteral("loweraccount"), 14);
    // Gives the cell a starting size until the table sets its own.
    resize(375, 150);
}

void InvestTenderViewHeaderCell::setModelData(const std::optional<TenderDetailModel> &model)
{
    m_modelData = model;
    // An empty model is still stored, which clears modelData(), but the labels keep their old
    // text.
    if (!model)
        return;
    model->BorrowingAmount.showIn(m_account);
    model->BorrowingApr.showIn(m_tenderApr);
    model->BorrowingTimeLimited.showIn(m_timelimited);
    model->BorrowinglowerAccount.showIn(m_loweraccount);
}

void InvestTenderViewHeaderCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_panel->setGeometry(0, 0, w, h);
    // The rate gets the full width less 15 on each side. The bottom line splits that width in two.
    // At w = 375 each half is 172 wide and the second half starts at x = 187.
    m_tenderApr->setGeometry(15, 10, w - 30, 44);
    m_account->setGeometry(15, 58, w - 30, 22);
    m_timelimited->setGeometry(15, 84, (w - 30) / 2, 22);
    m_loweraccount->setGeometry(15 + (w - 30) / 2, 84, (w - 30) / 2, 22);
}
