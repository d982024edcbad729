/*
 * Shows one row of the offers on sale. The constructor builds the name, amount and date labels and
 * a red-bordered withdraw button inside the content view. updateWithModel fills them from a row
 * view model and shows the button only when the model allows withdrawal. layoutSubviews places
 * them for the current width.
 */
#include "BoundSellingTableViewCell.h"

#include "BoundSellingTableViewCellViewModel.h"
#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/Label.h"

#include <QLabel>

const QString BoundSellingTableViewCell::kReuseIdentifier = QStringLiteral("cell");

namespace {

// The same red colours both the button's border and its title.
const QColor kSystemRed(255, 59, 48);

// Each label gets its own pixel size and sets its text colour through the palette's WindowText
// role; the object name lets the label be looked up by name.
QLabel *rowLabel(QWidget *parent, const char *name, int pixelSize, const QColor &color)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

BoundSellingTableViewCell::BoundSellingTableViewCell(QWidget *parent)
    : TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    m_nameLab = rowLabel(contentView(), "nameLab", 15, skin.labelImportantColor());
    m_moneyAccount = rowLabel(contentView(), "moneyAccount", 13, skin.labelNormalColor());
    // The amount label takes rich text, so the model's money text may carry markup.
    Label::useRichText(m_moneyAccount);
    m_timeLab = rowLabel(contentView(), "timeLab", 12, skin.labelAssistColor());
    m_timeLab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_statusBnt = new Button(QStringLiteral("撤回"), contentView());
    m_statusBnt->setObjectName(QStringLiteral("statusBnt"));
    m_statusBnt->setBorder(1.0, kSystemRed);
    m_statusBnt->setCornerRadius(3.0);
    m_statusBnt->setTitleColor(kSystemRed);
    QFont buttonFont = m_statusBnt->font();
    buttonFont.setPixelSize(13);
    m_statusBnt->setFont(buttonFont);
    setSelectionStyle(SelectionStyle::None);
    // The starting size of 375 by 70 gives layoutSubviews a width to work with before the table
    // sizes the cell.
    resize(375, 70);
}

void BoundSellingTableViewCell::updateWithModel(const BoundSellingTableViewCellViewModel &model)
{
    m_nameLab->setText(model.bondName);
    m_moneyAccount->setText(model.money);
    m_timeLab->setText(model.time);
    m_statusBnt->setHidden(!model.showsWithdrawButton());
    // Layout runs again after new texts are set, because the name's share of its line depends on
    // the date's text.
    layoutSubviews();
}

void BoundSellingTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // The offer's name (up to 25 characters) takes what the date leaves of the line.
    Label::shareLine(m_nameLab, m_timeLab, QRect(15, 12, w - 30, 22));
    // The amount line leaves 70 on the right for the 56-wide button, which sits 15 from the edge.
    // At a width of 375, the amount spans x 15 to 290 and the button starts at x 304.
    m_moneyAccount->setGeometry(15, 38, w - 30 - 70, 22);
    m_statusBnt->setGeometry(w - 15 - 56, 37, 56, 24);
}
