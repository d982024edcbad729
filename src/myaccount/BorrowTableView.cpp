/*
 * Draws the borrow list with a stretchy header. BorrowHeaderLayout::at maps a scroll offset to
 * frames for the header, its image and the overview card, and BorrowTableView applies them on
 * every scroll, resize and touch release. The header is a child laid over the rows, with a spacer
 * of its resting height as the table header so that rows start below it. A far enough pull asks
 * the delegate for new data once until the next loadViewModel, and the head row's button and taps
 * on loan rows go to that same delegate.
 */
#include "BorrowTableView.h"

#include "RecordLook.h"
#include "core/NvAppSkinColor.h"
#include "core/UIColor_Palette.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "ui/CircleView.h"
#include "ui/UiImage.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// Resting height of the header; the spacer uses it too, so rows begin just below the header.
constexpr double H = BorrowHeaderLayout::kHeight;
// Shifts list offsets to phone offsets: phoneOffset() is contentOffset() - N, so a list at its top
// reads -N.
constexpr double N = BorrowHeaderLayout::kStatusAndNavHeight;

} // namespace

// --- Header geometry ---------------------------------------------------------------

QRectF BorrowHeaderLayout::restingOverview(double width)
{
    // The card sits 15 in from each side and 15 above the header's bottom, and is one third of the
    // header high.
    return QRectF(15, H - (H / 3 + 15), width - 30, H / 3);
}

BorrowHeaderLayout BorrowHeaderLayout::at(double y, double W)
{
    BorrowHeaderLayout layout;
    // The scale and the progress are single precision, as the header always computed them.
    if (y < -N) {
        const double d = y + N;
        const float s = float((H - d) / H);
        layout.header = QRectF(0, d, W, H - d);
        layout.image = QRectF(-(s * W - W) / 2, 0, s * W, H - d);
        // p measures how far the card has gone toward vanishing; captions fade as 1 - 2p, and once
        // p reaches 1 neither frame nor alpha is set, so both keep their last values.
        const float p = float((y + 64) / (H - N - 15));
        if (p < 1) {
            // The card keeps its resting size and moves down by -d along with the stretched
            // header.
            layout.overview = QRectF(15, H - (H / 3 + 15) - d, W - 30, H / 3);
            layout.captionAlpha = std::min(1.0, double(1 - 2 * p));
        }
        return layout;
    }
    // Scrolled far enough: the header is pinned, N high, at content y + N, which place() puts at
    // the viewport's top, and the image is lifted by H - N so only its bottom strip shows.
    if (y > H - 2 * N) {
        layout.pinned = true;
        layout.header = QRectF(0, y + N, W, N);
        layout.image = QRectF(0, N - H, W, H);
        return layout;
    }
    layout.header = QRectF(0, 0, W, H);
    layout.image = QRectF(0, 0, W, H);
    const float p = float((y + 64) / (H - N - 15));
    // At p 0.25 the card is 0.75 of its resting width and height, its left edge moved in by an
    // eighth of W - 30, and its captions at half alpha; past 0.5 frame and alpha are left as they
    // were.
    if (p <= 0.5f) {
        layout.overview = QRectF(p * (W - 30) / 2 + 15, H - (H / 3 + 15), (1 - p) * (W - 30), (1 - p) * H / 3);
        layout.captionAlpha = double(1 - 2 * p);
    }
    return layout;
}

// --- Overview card -------------------------------------------------------------------

BorrowOverviewView::BorrowOverviewView(QWidget *parent) : QWidget(parent)
{
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    m_leftTitle = RecordLook::label(this, QStringLiteral("leftTitle"), 12, skin.labelAssistColor(), Qt::AlignHCenter);
    m_rightTitle = RecordLook::label(this, QStringLiteral("rightTitle"), 12, skin.labelAssistColor(), Qt::AlignHCenter);
    m_leftNumber = RecordLook::label(this, QStringLiteral("leftNumber"), 18, skin.importantColor(), Qt::AlignHCenter);
    m_rightNumber = RecordLook::label(this, QStringLiteral("rightNumber"), 18, skin.labelImportantColor(), Qt::AlignHCenter);
}

void BorrowOverviewView::setCaptionAlpha(double alpha)
{
    // Clamped so the 1 - 2p alpha never leaves [0, 1]; only the two caption labels fade, while the
    // numbers stay opaque.
    m_captionAlpha = std::clamp(alpha, 0.0, 1.0);
    QColor color = NvAppSkinColor::sharedInstance().labelAssistColor();
    color.setAlphaF(float(m_captionAlpha));
    RecordLook::setTextColor(m_leftTitle, color);
    RecordLook::setTextColor(m_rightTitle, color);
}

void BorrowOverviewView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int half = width() / 2;
    const int h = height();
    // Numbers sit just above the vertical centre and their titles just below it, each column half
    // the width.
    m_leftNumber->setGeometry(0, h / 2 - 24, half, 26);
    m_rightNumber->setGeometry(half, h / 2 - 24, width() - half, 26);
    m_leftTitle->setGeometry(0, h / 2 + 4, half, 18);
    m_rightTitle->setGeometry(half, h / 2 + 4, width() - half, 18);
}

void BorrowOverviewView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // Inset half a pixel so the antialiased rounded edge stays inside the widget.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.fillPath(card, Qt::white);
    painter.setPen(QPen(NvAppSkinColor::sharedInstance().separatorColor(), 1));
    const int x = width() / 2;
    // The divider between the two columns spans the middle half of the card's height.
    painter.drawLine(x, height() / 4, x, height() * 3 / 4);
}

// --- Cells -----------------------------------------------------------------------------

BorrowTableViewHeadCell::BorrowTableViewHeadCell(QWidget *parent) : TableViewCell(Style::Default, kIdentifier, parent)
{
    m_repaymentButton = new Button(QStringLiteral("我要还款"), contentView());
    m_repaymentButton->setObjectName(QStringLiteral("repaymentButton"));
    m_repaymentButton->setTitleColor(Qt::white);
    m_repaymentButton->setBackgroundColor(NvAppSkinColor::sharedInstance().importantColor());
    m_repaymentButton->setCornerRadius(2);
    QFont font = m_repaymentButton->font();
    font.setPixelSize(14);
    m_repaymentButton->setFont(font);
    setSelectionStyle(SelectionStyle::None);
    resize(375, 44);
}

void BorrowTableViewHeadCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // The button is 90 wide, 15 from the right edge, and centred in the 44-high row (8 + 28 + 8).
    m_repaymentButton->setGeometry(contentView()->width() - 15 - 90, 8, 90, 28);
}

BorrowTableViewCell::BorrowTableViewCell(QWidget *parent) : TableViewCell(Style::Default, kIdentifier, parent)
{
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    QWidget *content = contentView();
    const QColor orange = Palette::colorFromHexString(QStringLiteral("#ff7d00"));
    m_productTitle = RecordLook::label(content, QStringLiteral("productTitle"), 16, skin.labelImportantColor());
    m_productStatus = RecordLook::label(content, QStringLiteral("productStatus"), 13, skin.labelAssistColor(), Qt::AlignRight);
    m_borrowMoney = RecordLook::label(content, QStringLiteral("borrowMoney"), 17, skin.labelImportantColor());
    m_hadBorrowMoney = RecordLook::label(content, QStringLiteral("hadBorrowMoney"), 17, skin.labelImportantColor());
    m_borrowMoneyTitle = RecordLook::label(content, QStringLiteral("borrowMoneyTitle"), 12, skin.labelAssistColor());
    m_hadBorrowMoneyTitle = RecordLook::label(content, QStringLiteral("hadBorrowMoneyTitle"), 12, skin.labelAssistColor());
    m_progressLabel = RecordLook::label(content, QStringLiteral("progressLabel"), 13, orange, Qt::AlignHCenter);
    m_circle = new CircleView(QRect(0, 0, 70, 70), content);
    m_circle->setObjectName(QStringLiteral("circle"));
    m_circle->setBackgroundStrokeColor(Palette::colorFromHexString(QStringLiteral("#f3f3f3")));
    m_circle->setStrokeColor(orange);
    m_borrowMoneyTitle->setText(QStringLiteral("借款金额(元)"));
    m_hadBorrowMoneyTitle->setText(QStringLiteral("已募集(元)"));
    setSeparatorInset(QMargins(0, 0, 500, 0));
    resize(375, 155);
}

void BorrowTableViewCell::updateWithViewModel(const BorrowTableViewCellViewModel &viewModel)
{
    m_borrowMoney->setText(viewModel.borrowMoneyString());
    m_hadBorrowMoney->setText(viewModel.hadBorrowMoneyString());
    m_productTitle->setText(viewModel.borrowTitle());
    m_productStatus->setText(viewModel.borrowStatusString());
    RecordLook::setTextColor(m_productStatus, viewModel.borrowStatusColor());
    m_progressLabel->setText(viewModel.progressString());
    m_circle->setStrokeEnd(viewModel.progress(), false);
    // Laid out again at once because title and status share one line, and their split depends on
    // the new text.
    layoutSubviews();
}

void BorrowTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    Label::shareLine(m_productTitle, m_productStatus, QRect(15, 12, w - 30, 24));
    m_borrowMoney->setGeometry(15, 56, w - 130, 24);
    m_borrowMoneyTitle->setGeometry(15, 80, w - 130, 18);
    m_hadBorrowMoney->setGeometry(15, 106, w - 130, 24);
    m_hadBorrowMoneyTitle->setGeometry(15, 130, w - 130, 18);
    m_circle->setGeometry(w - 15 - 70, 60, 70, 70);
    // The progress label covers the circle's frame, so its centred text sits inside the ring.
    m_progressLabel->setGeometry(w - 15 - 70, 60, 70, 70);
}

// --- Table ---------------------------------------------------------------------------

BorrowTableView::BorrowTableView(QWidget *parent) : TableView(Style::Plain, parent)
{
    setTableFooterView(new QWidget);
    registerCellFactory(BorrowTableViewHeadCell::kIdentifier, [] { return new BorrowTableViewHeadCell; });
    registerCellFactory(BorrowTableViewCell::kIdentifier, [] { return new BorrowTableViewCell; });

    // The header lies over the list (above its rows) so that it can grow past
    // the list's top while pulled and stay pinned while scrolled; a spacer of
    // its resting height keeps the rows below it. Touches go through to the list.
    auto *spacer = new QWidget;
    spacer->setFixedHeight(int(H));
    setTableHeaderView(spacer);
    m_headerView = new QWidget(this);
    m_headerView->setObjectName(QStringLiteral("headerView"));
    RecordLook::setBackground(m_headerView, Qt::white);
    m_headerView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_headerImageView = new QLabel(m_headerView);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setScaledContents(true);
    m_headerImageView->setPixmap(UiImage::pixmap(QStringLiteral("headerImage")));
    m_overView = new BorrowOverviewView(m_headerView);
    m_overView->setObjectName(QStringLiteral("overView"));
    // Places the header for a list at its top, where phoneOffset() is -N; later placements come
    // from scrolls, resizes and releases.
    scrollViewDidScroll(-N);
    setDataSource(this);
    setDelegate(this);
}

void BorrowTableView::loadViewModel(const BorrowTableViewModel &viewModel)
{
    m_viewModel = viewModel;
    m_items = viewModel.borrowItems();
    m_overView->leftTitle()->setText(viewModel.leftTitle);
    m_overView->leftNumber()->setText(viewModel.leftNumber);
    m_overView->rightTitle()->setText(viewModel.rightTitle);
    m_overView->rightNumber()->setText(viewModel.rightNumber);
    // Re-arms the pull request so the next pull past kRequestOffset can ask again.
    m_isHadRequest = false;
    reloadData();
    // Raised again after reloadData so the header stays above the table's other children.
    m_headerView->raise();
}

void BorrowTableView::toRepayment()
{
    if (m_borrowDelegate)
        m_borrowDelegate->borrowTableViewToRepayment(this, m_viewModel);
}

double BorrowTableView::phoneOffset() const { return contentOffset() - N; }

void BorrowTableView::place(const QRectF &contentFrame, double y, QWidget *widget)
{
    // Content coordinates to the list widget's: the rows area starts at the
    // viewport's top, and the phone's offset is ours less the bars' height.
    const double offset = y + N;
    // Example: with contentOffset 100, a frame at content y 0 lands 100 above the viewport's top,
    // scrolled away; a pinned header at content y + N = 100 lands exactly at the viewport's top.
    widget->setGeometry(QRectF(contentFrame.x(), viewport()->y() + contentFrame.y() - offset, contentFrame.width(),
                               contentFrame.height())
                            .toRect());
}

void BorrowTableView::scrollViewDidScroll(double y)
{
    m_lastY = y;
    // Falls back to the widget's own width before the viewport has been sized.
    const double W = viewport()->width() > 0 ? viewport()->width() : width();
    const BorrowHeaderLayout layout = BorrowHeaderLayout::at(y, W);
    place(layout.header, y, m_headerView);
    m_headerImageView->setGeometry(layout.image.toRect());
    // Frames and alpha the layout left empty are not applied, so the card keeps its last frame and
    // fade.
    if (layout.overview)
        m_overView->setGeometry(layout.overview->toRect());
    if (layout.captionAlpha)
        m_overView->setCaptionAlpha(*layout.captionAlpha);
    m_headerView->raise();
    // Fires once per pull: the flag stays set until loadViewModel clears it, so further scrolling
    // past kRequestOffset does not ask again.
    if (y < BorrowHeaderLayout::kRequestOffset && !m_isHadRequest && m_borrowDelegate) {
        m_isHadRequest = true;
        m_borrowDelegate->borrowTableViewRequestNewData(this);
    }
}

void BorrowTableView::resizeEvent(QResizeEvent *event)
{
    TableView::resizeEvent(event);
    // The header's frames depend on the width, so a resize recomputes them at the current offset.
    scrollViewDidScroll(phoneOffset());
}

bool BorrowTableView::viewportEvent(QEvent *event)
{
    const bool handled = TableView::viewportEvent(event);
    // The header is recomputed after a touch release as well as on each scroll.
    if (event->type() == QEvent::MouseButtonRelease)
        scrollViewDidScroll(phoneOffset());
    return handled;
}

int BorrowTableView::numberOfSections(TableView *) { return 2; }

int BorrowTableView::numberOfRowsInSection(TableView *, int section) { return section == 0 ? 1 : int(m_items.size()); }

TableViewCell *BorrowTableView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = static_cast<BorrowTableViewHeadCell *>(table->dequeueReusableCell(BorrowTableViewHeadCell::kIdentifier));
        // Dropping this table's old connections first keeps a reused head cell from calling
        // toRepayment more than once per tap.
        cell->repaymentButton()->disconnect(this);
        connect(cell->repaymentButton(), &Button::touchUpInside, this, &BorrowTableView::toRepayment);
        return cell;
    }
    auto *cell = static_cast<BorrowTableViewCell *>(table->dequeueReusableCell(BorrowTableViewCell::kIdentifier));
    // at() needs row below m_items.size(), which numberOfRowsInSection gives section 1 as its row
    // count.
    cell->updateWithViewModel(m_items.at(indexPath.row));
    return cell;
}

double BorrowTableView::heightForRow(TableView *, const IndexPath &indexPath) { return indexPath.section == 0 ? 44 : 155; }

double BorrowTableView::heightForHeaderInSection(TableView *, int) { return 15; }

double BorrowTableView::heightForFooterInSection(TableView *, int) { return 0.01; }

void BorrowTableView::didSelectRow(TableView *, const IndexPath &indexPath)
{
    deselectRow(indexPath, true);
    // The row check skips a tap on a row index that m_items no longer holds.
    if (indexPath.section == 1 && m_borrowDelegate && indexPath.row < int(m_items.size()))
        m_borrowDelegate->borrowTableViewSelectAtCellViewModel(this, m_items.at(indexPath.row));
}

// Each scroll turns the list offset into a phone offset before the header is laid out.
void BorrowTableView::didScroll(TableView *) { scrollViewDidScroll(phoneOffset()); }
