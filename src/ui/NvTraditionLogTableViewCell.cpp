/*
 * Builds a two-line record row: title over period on the left, amount over date on the right, with
 * an inset hairline drawn under the row. Texts come from NvTraditionLogModel either plain
 * (updateWithViewModel) or preferring the model's styled markup (setupWithModel). Both relay the
 * labels at once across the content width. nibForCell() gets a configured cell from the registered
 * nib instead of the constructor.
 */
#include "ui/NvTraditionLogTableViewCell.h"

#include "core/NvAppSkinColor.h"
#include "platform/Nib.h"
#include "ui/NvTraditionLogModel.h"
#include "ui/UiNibs.h"
#include "platform/Label.h"

#include <QLabel>
#include <QPainter>

namespace {

QLabel *makeRecordLabel(QWidget *parent, const QString &name, int pixelSize, const QColor &color, Qt::Alignment alignment)
{
    QLabel *label = Label::make(parent, name, pixelSize, color);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// Rich-text mode is on only when a styled string is given; otherwise the plain text is shown with
// it turned off.
void showText(QLabel *label, const QString &styled, const QString &plain)
{
    Label::useRichText(label, !styled.isEmpty());
    label->setText(styled.isEmpty() ? plain : styled);
}

} // namespace

NvTraditionLogTableViewCell::NvTraditionLogTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    QWidget *content = contentView();
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    m_titleLabel = makeRecordLabel(content, QStringLiteral("titleLabel"), 15, skin.labelImportantColor(), Qt::AlignLeft);
    m_profitLabel = makeRecordLabel(content, QStringLiteral("profitLabel"), 12, skin.labelAssistColor(), Qt::AlignLeft);
    m_amountLabel = makeRecordLabel(content, QStringLiteral("amountLabel"), 15, QColor(0xff, 0x80, 0x00), Qt::AlignRight);
    m_dateLabel = makeRecordLabel(content, QStringLiteral("dateLabel"), 12, skin.labelAssistColor(), Qt::AlignRight);
    setSelectionStyle(SelectionStyle::None);
    Label::fitWidth(m_titleLabel, 12);
    Label::fitWidth(m_profitLabel, 10);
    // Gives the cell its 65-high size at a 375 width before any table places it.
    resize(375, int(cellHeight()));
}

NvTraditionLogTableViewCell *NvTraditionLogTableViewCell::nibForCell()
{
    // Registers the app's nibs on first use so the load can find this one; an empty load, or a
    // first object of another type, gives null.
    if (!Nib::has(nibName()))
        registerUiNibs();
    const QList<QObject *> objects = Nib::load(nibName());
    return objects.isEmpty() ? nullptr : qobject_cast<NvTraditionLogTableViewCell *>(objects.first());
}

void NvTraditionLogTableViewCell::updateWithViewModel(const NvTraditionLogModel &model)
{
    // Empty styled strings force plain text even when the model holds styled versions.
    showText(m_titleLabel, {}, model.title());
    showText(m_profitLabel, {}, model.subtitle());
    showText(m_dateLabel, {}, model.date());
    showText(m_amountLabel, {}, model.amount());
    // Relays out at once so the shared lines are split for the new texts.
    layoutSubviews();
}

void NvTraditionLogTableViewCell::setupWithModel(const NvTraditionLogModel &model)
{
    showText(m_titleLabel, model.attributedTitle(), model.title());
    showText(m_amountLabel, model.attributedAmount(), model.amount());
    showText(m_profitLabel, model.attributedSubtitle(), model.subtitle());
    showText(m_dateLabel, model.attributedDate(), model.date());
    layoutSubviews();
}

void NvTraditionLogTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // The columns of the list's header: what (name over period) on the
    // left, how much and when (amount over date) on the right; the right
    // texts keep their whole width, the name shrinks before it is cut.
    Label::shareLine(m_titleLabel, m_amountLabel, QRect(15, 12, w - 30, 22));
    // With a 375-wide content view each line spans x 15 to 360 (width 345): the first at y 12, 22
    // high, the second at y 36, 18 high, both inside the 65-high row.
    Label::shareLine(m_profitLabel, m_dateLabel, QRect(15, 36, w - 30, 18));
}

void NvTraditionLogTableViewCell::paintEvent(QPaintEvent *event)
{
    TableViewCell::paintEvent(event);
    // The row's hairline, inset like the labels.
    QPainter painter(this);
    painter.setPen(QPen(NvAppSkinColor::sharedInstance().separatorColor(), 0.5));
    // The line runs from x 15 to the right edge, half a pixel above the bottom so the 0.5 pen
    // falls inside the widget.
    painter.drawLine(QPointF(15, height() - 0.5), QPointF(width(), height() - 0.5));
}
