/*
 * Draws and feeds the coupon lists in two modes. CouponsTableView is its own data source and
 * delegate. rows() returns the pager's rows in list mode (0) and the loaded rows in picker mode
 * (1), and the row count, heights, cells, taps and exchanges all read from it. A dequeued cell
 * gets the mode and kind first and is then filled from its row; the filling decides whether the
 * exchange button and stamp show. layoutSubviews fits the texts around them with the same
 * couponColumn arithmetic that heightFor uses to size the row. Row taps reach the delegate only in
 * picker mode, and list pages pass through NvPagedRows.
 */
#include "CouponsTableView.h"

#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "ui/NVRootViewController.h"
#include "ui/UiImage.h"

#include <QDebug>
#include <QLabel>

namespace {

// The one reuse id: the factory registration, the cell's constructor and every dequeue use this
// string.
const QString kCellId = QStringLiteral("CouponsTableView");

// Labels let mouse events through, so taps reach the row beneath.
QLabel *label(QWidget *parent, const QString &name, int pixelSize, const QColor &color, bool bold = false)
{
    auto *l = new Label::WrappingLabel(parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

// --- Cell ----------------------------------------------------------------------------

CouponsTableViewCell::CouponsTableViewCell(QWidget *parent) : TableViewCell(Style::Default, kCellId, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    // A right inset far wider than any row pushes the separator out of view.
    setSeparatorInset(QMargins(0, 0, 2000, 0));
    m_backView = new QWidget(contentView());
    m_backView->setObjectName(QStringLiteral("backView"));
    m_leftImage = new ImageView(m_backView);
    m_leftImage->setObjectName(QStringLiteral("leftImage"));
    m_leftImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_money = label(m_backView, QStringLiteral("money"), 26, Qt::white, true);
    m_money->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    m_unit = label(m_backView, QStringLiteral("unit"), 13, Qt::white);
    m_unit->setText(QStringLiteral("元"));
    m_unit->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_typeString = label(m_backView, QStringLiteral("typeString"), 15, QColor(0x33, 0x33, 0x33), true);
    m_condition = label(m_backView, QStringLiteral("condition"), 12, QColor(0x66, 0x66, 0x66));
    m_expires = label(m_backView, QStringLiteral("expires"), 11, QColor(0x66, 0x66, 0x66));
    m_rightImage = new ImageView(m_backView);
    m_rightImage->setObjectName(QStringLiteral("rightImage"));
    m_rightImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_exchangeBtn = new Button(m_backView);
    m_exchangeBtn->setObjectName(QStringLiteral("exchangeBtn"));
    m_exchangeBtn->setTitle(QStringLiteral("兑换"));
    m_exchangeBtn->setCornerRadius(5);
    m_exchangeBtn->setBorder(1, NvAppSkinColor::sharedInstance().auxiliaryColor());
    m_exchangeBtn->setTitleColor(NvAppSkinColor::sharedInstance().auxiliaryColor());
    m_exchangeBtn->hide();
    m_selectButton = new Button(contentView());
    m_selectButton->setObjectName(QStringLiteral("selectButton"));
    // Unticked and ticked pictures. setCouponsSelected switches between them through the button's
    // selected state.
    m_selectButton->setImage(UiImage::pixmap(QStringLiteral("coupon_select_off")));
    m_selectButton->setImage(UiImage::pixmap(QStringLiteral("coupon_select_on")), Button::Selected);
    // The mark only shows state; the tap itself reaches the table's didSelectRow.
    m_selectButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_conditionView = new QWidget(m_backView);
    m_conditionView->setObjectName(QStringLiteral("conditionView"));
    m_conditionView->setAttribute(Qt::WA_StyledBackground, true);
    m_conditionView->setStyleSheet(QStringLiteral("#conditionView { background: rgba(0, 0, 0, 178); border-radius: 4px; }"));
    // The terms panel also lets the mouse through, so a row showing its terms can still be tapped.
    m_conditionView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_conditionLabel = label(m_conditionView, QStringLiteral("conditionLabel"), 13, Qt::white);
    m_conditionLabel->setWordWrap(true);
    m_conditionLabel->setAlignment(Qt::AlignCenter);
    m_conditionView->hide();
    // Narrow screens: the texts shrink to their width rather than lose their ends.
    Label::fitWidth(m_money, 14);
    Label::fitWidth(m_typeString, 12);
    Label::fitWidth(m_condition, 10);
    Label::fitWidth(m_expires, 9);
    // A starting size until the table lays the cell out at the row's width.
    resize(375, kHeight);
}

namespace {

// The coupon's right-hand column, top to bottom: the exchange button and the
// stamp of its state. Texts beside the column end before it; the expiry line
// goes below it when the column reaches its row.
constexpr int kCouponPad = 8;
constexpr int kCouponExchangeTop = 8;
constexpr QSize kCouponExchangeSize(54, 26);
constexpr int kCouponStampTop = 4;
constexpr int kCouponStampSize = 48;
// When the button is present, the stamp shrinks from 48 to 40 and sits below the button.
constexpr int kCouponStampBesideButton = 40;
// The expiry line's usual top. couponExpiresTop moves it down only when the column reaches below
// 50.
constexpr int kCouponExpiresTop = 52;
constexpr int kCouponLineHeight = 18;

// Rectangles stay empty for pieces that are not shown. With neither piece, left is the right
// padding and bottom is 0.
struct CouponColumn {
    QRect exchange;
    QRect stamp;
    int left = 0;   // where texts beside the column must end
    int bottom = 0; // the lowest point of the column
};

// At width 300 with both pieces, the button is at (238,8) with size 54×26, so y becomes 34. The
// stamp is 40 px at x 264−20+1 = 245 and top 36. That gives left 238 and bottom 76.
CouponColumn couponColumn(int backWidth, bool exchange, bool stamp)
{
    CouponColumn column;
    column.left = backWidth - kCouponPad;
    int y = 0;
    if (exchange) {
        column.exchange = QRect(QPoint(backWidth - kCouponPad - kCouponExchangeSize.width(), kCouponExchangeTop),
                                kCouponExchangeSize);
        column.left = column.exchange.left();
        y = column.exchange.bottom() + 1;
    }
    if (stamp) {
        // A stamp alone at width 300 sits at x 244 and top 4 with size 48, which gives bottom 52.
        const int size = exchange ? kCouponStampBesideButton : kCouponStampSize;
        const int top = exchange ? y + 2 : kCouponStampTop;
        // Centred under the button, or against the right edge alone.
        const int x = exchange ? column.exchange.center().x() - size / 2 + 1 : backWidth - kCouponPad - size;
        column.stamp = QRect(x, top, size, size);
        column.left = std::min(column.left, column.stamp.left());
        y = column.stamp.bottom() + 1;
    }
    column.bottom = y;
    return column;
}

// Gives 52 with no column, 54 for a stamp alone and 78 for button plus stamp.
int couponExpiresTop(const CouponColumn &column)
{
    return std::max(kCouponExpiresTop, column.bottom + 2);
}

} // namespace

// Worked heights: with neither piece, 52+18+10+8 = 88; with a stamp alone, 54+18+10+8 = 90; with
// both, 78+18+10+8 = 114.
int CouponsTableViewCell::heightFor(const CouponsTableViewCellViewModel &viewModel, unsigned cellType)
{
    // The width does not matter here: only the column's height moves the expiry line.
    const bool exchange = cellType == 0 && viewModel.canExchange();
    // These are the same visibility rules as loadWithViewModel: the button only in list mode, and
    // the stamp never in picker mode.
    const bool stamp = cellType != 1 && !viewModel.rightImage().isEmpty();
    const CouponColumn column = couponColumn(300, exchange, stamp);
    const int backHeight = couponExpiresTop(column) + kCouponLineHeight + 10;
    // A row is never shorter than kHeight.
    return std::max(kHeight, backHeight + 8);
}

void CouponsTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The mark shows only when setCellType has reserved room for it (30 px in picker mode).
    m_selectButton->setVisible(m_selectAreaWidth > 0);
    m_selectButton->setGeometry(12, (h - 22) / 2, 22, 22);
    const int x = 15 + m_selectAreaWidth;
    // The coupon is inset 15 px at each side and 4 px at top and bottom, and starts further right
    // by the mark's room.
    m_backView->setGeometry(x, 4, w - x - 15, h - 8);
    const int bw = m_backView->width();
    const int bh = m_backView->height();
    m_leftImage->setGeometry(0, 0, bw, bh);
    // The tag's coloured part scales with the picture.
    const int left = bw * 110 / 345;
    // When the unit is hidden (kind 2, via setCouponsType), the amount is centred over the tag.
    // Otherwise it ends 24 px before the tag's edge, and the 22-px unit sits in that gap.
    if (m_unit->isHidden()) {
        m_money->setGeometry(4, 10, left - 8, 40);
        m_money->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    } else {
        m_money->setGeometry(4, 10, left - 4 - 24, 40);
        m_money->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    }
    m_unit->setGeometry(left - 22, 10, 22, 36);
    // The column is computed from current visibility, so loadWithViewModel sets visibility before
    // it calls this.
    const CouponColumn column = couponColumn(bw, !m_exchangeBtn->isHidden(), !m_rightImage->isHidden());
    const int textX = left + 12;
    // Texts beside the column end 6 px before its left edge.
    const int besideColumn = column.left - 6 - textX;
    m_typeString->setGeometry(textX, 8, besideColumn, 22);
    m_condition->setGeometry(textX, 32, besideColumn, kCouponLineHeight);
    const int expiresTop = couponExpiresTop(column);
    m_expires->setGeometry(textX, expiresTop, (expiresTop >= column.bottom ? bw - kCouponPad : column.left - 6) - textX,
                           kCouponLineHeight);
    m_rightImage->setGeometry(column.stamp);
    m_exchangeBtn->setGeometry(column.exchange);
    // The terms panel covers the whole coupon, and raise keeps it above every sibling.
    m_conditionView->setGeometry(0, 0, bw, bh);
    m_conditionLabel->setGeometry(10, 4, bw - 20, bh - 8);
    m_conditionView->raise();
}

void CouponsTableViewCell::loadWithViewModel(const CouponsTableViewCellViewModel &vm)
{
    m_money->setText(vm.moneyString());
    m_typeString->setText(vm.couponsTitle());
    m_condition->setText(vm.condition());
    m_expires->setText(vm.expiresString());
    // The mark shows the working flag, not the committed one.
    setCouponsSelected(vm.temIsSelected());
    // Picker mode always uses the red picture, whatever the coupon's state.
    m_leftImageName = m_cellType == 1 ? QStringLiteral("redCoupon") : vm.leftImage();
    m_leftImage->setImage(UiImage::named(m_leftImageName));
    m_exchangeBtn->setVisible(vm.canExchange() && m_cellType == 0);
    m_rightImageName = vm.rightImage();
    // An empty name sets a null image rather than looking up a picture.
    m_rightImage->setImage(m_rightImageName.isEmpty() ? QImage() : UiImage::named(m_rightImageName));
    m_rightImage->setVisible(m_cellType != 1 && !m_rightImageName.isEmpty());
    // A reused cell never shows another coupon's terms.
    m_conditionView->hide();
    // The stamp and the button take their room from the texts.
    layoutSubviews();
}

// Type 1 reserves 30 px for the mark and hides the stamp. Type 0 brings the stamp back from the
// stored name. Any other value only sets m_cellType.
void CouponsTableViewCell::setCellType(unsigned type)
{
    m_cellType = type;
    if (type == 1) {
        m_rightImage->hide();
        m_selectAreaWidth = 30;
    } else if (type == 0) {
        m_rightImage->setVisible(!m_rightImageName.isEmpty());
        m_selectAreaWidth = 0;
    }
    layoutSubviews();
}

void CouponsTableViewCell::setCouponsType(qint64 type)
{
    m_couponsType = type;
    // Kind 2 shows no unit, and layout then centres the amount.
    m_unit->setVisible(type != 2);
    layoutSubviews();
}

bool CouponsTableViewCell::couponsSelected() const { return m_selectButton->isSelected(); }
void CouponsTableViewCell::setCouponsSelected(bool selected) { m_selectButton->setSelected(selected); }
// Flips the mark between ticked and unticked.
void CouponsTableViewCell::selectCoupons() { setCouponsSelected(!couponsSelected()); }
// Reflects the visibility that loadWithViewModel or setCellType last set.
bool CouponsTableViewCell::isStampShown() const { return !m_rightImage->isHidden(); }

// --- Table ---------------------------------------------------------------------------

CouponsTableView::CouponsTableView(QWidget *parent) : NvTableView(parent)
{
    setObjectName(QStringLiteral("couponsTableView"));
    setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
    setSeparatorStyle(SeparatorStyle::None);
    NvTableView::setExtraCellLineHidden(this);
    // Dequeued cells come from this factory when none is free for reuse.
    registerCellFactory(kCellId, [] { return new CouponsTableViewCell; });
    setDataSource(this);
    setDelegate(this);
}

void CouponsTableView::setTableviewType(unsigned type, NVRootViewController *screen)
{
    m_tableviewType = type;
    // The pager is created and refreshed only on the first switch to list mode. Later calls with 0
    // do not refresh again, and a switch to 1 keeps the pager but rows() ignores it.
    if (type == 0 && !m_pages) {
        m_pages = new NvPagedRows<CouponRow>(this, screen);
        // Without a delegate the request fails at once, so the pager never waits for an answer
        // that cannot come.
        m_pages->setRequestHandler([this](const NvPagedList::Request &request) {
            if (m_couponsDelegate)
                m_couponsDelegate->requestData(request);
            else
                m_pages->pageFailed(request);
        });
        m_pages->startRefreshing();
    }
}

void CouponsTableView::loadViewModel(const CouponsTableViewViewModel &viewModel)
{
    // Copies the vector of shared pointers; the row objects stay shared with the caller.
    m_pickerRows = viewModel.couponsList;
    reloadData();
}

// Does nothing when no pager exists, as in picker mode.
void CouponsTableView::pageArrived(const NvPagedList::Request &request, std::vector<CouponRow> rows)
{
    if (m_pages)
        m_pages->pageArrived(request, std::move(rows));
}

void CouponsTableView::pageFailed(const NvPagedList::Request &request)
{
    if (m_pages)
        m_pages->pageFailed(request);
}

const std::vector<CouponRow> &CouponsTableView::rows() const
{
    // Both tests are needed, because a table switched back to picker mode still has its pager.
    return m_tableviewType == 0 && m_pages ? m_pages->rows() : m_pickerRows;
}

int CouponsTableView::numberOfRowsInSection(TableView *, int)
{
    return int(rows().size());
}

double CouponsTableView::heightForRow(TableView *, const IndexPath &indexPath)
{
    // A row out of range gets the standard height instead of throwing from at().
    if (indexPath.row < 0 || size_t(indexPath.row) >= rows().size())
        return CouponsTableViewCell::kHeight;
    return CouponsTableViewCell::heightFor(*rows().at(size_t(indexPath.row)), m_tableviewType);
}

TableViewCell *CouponsTableView::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // The cast relies on kCellId being registered only with the CouponsTableViewCell factory.
    auto *cell = static_cast<CouponsTableViewCell *>(table->dequeueReusableCell(kCellId));
    const CouponRow &row = rows().at(size_t(indexPath.row));
    // Type and kind are set before loading, so the visibility and layout during loading follow
    // this table's mode and kind.
    cell->setCellType(m_tableviewType);
    cell->setCouponsType(m_couponsType);
    cell->loadWithViewModel(*row);
    // The tag carries the current row, so a reused cell's button reports its new row.
    cell->exchangeBtn()->setTag(indexPath.row);
    // Removes this table's earlier connection from when the cell showed another row, so one tap
    // does not exchange twice.
    cell->exchangeBtn()->disconnect(this);
    connect(cell->exchangeBtn(), &Button::touchUpInside, this, [this, cell] { doExchange(cell->exchangeBtn()->tag()); });
    return cell;
}

void CouponsTableView::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, false);
    // Only picker mode passes taps on, and only with a delegate and a row in range.
    if (m_tableviewType != 1 || !m_couponsDelegate || size_t(indexPath.row) >= rows().size())
        return;
    auto *cell = static_cast<CouponsTableViewCell *>(cellForRowAt(indexPath));
    // The delegate gets copies of the row pointer and of the list, not references into rows().
    const CouponRow row = rows().at(size_t(indexPath.row));
    const std::vector<CouponRow> all = rows();
    m_couponsDelegate->couponsTableViewSelect(cell, row, all);
}

void CouponsTableView::handleLongPress(LongPressState state, const QPoint &position)
{
    // Moving onto another row hides the terms panel of the row pressed before.
    const IndexPath path = indexPathForRowAt(position);
    if (path != m_lastIndexPath) {
        if (auto *last = static_cast<CouponsTableViewCell *>(cellForRowAt(m_lastIndexPath)))
            last->conditionView()->hide();
    }
    m_lastIndexPath = path;
    auto *cell = static_cast<CouponsTableViewCell *>(cellForRowAt(path));
    switch (state) {
    case LongPressState::Began:
        // Shows the panel only for a row that is in range and has a cell.
        if (cell && size_t(path.row) < rows().size()) {
            const CouponsTableViewCellViewModel &row = *rows().at(size_t(path.row));
            // Terms written as nothing say so; a coupon without terms shows an empty panel.
            cell->conditionLabel()->setText(row.hasCondition() && row.condition().isEmpty() ? QStringLiteral("暂无项目描述")
                                                                                            : row.condition());
            cell->conditionView()->show();
        }
        break;
    case LongPressState::Ended:
    case LongPressState::Cancelled:
    case LongPressState::Failed:
        // Any ending of the press hides the panel of the row under the finger.
        if (cell)
            cell->conditionView()->hide();
        qDebug() << (state == LongPressState::Ended       ? "UIGestureRecognizerStateEnded"
                     : state == LongPressState::Cancelled ? "UIGestureRecognizerStateCancelled"
                                                          : "UIGestureRecognizerStateFailed");
        break;
    case LongPressState::Changed:
        qDebug() << "UIGestureRecognizerStateChanged";
        break;
    case LongPressState::Possible:
        break;
    }
}

// Builds a new parentless label on every call, and the caller takes it.
QLabel *CouponsTableView::descriptionForEmptyDataSet() const
{
    auto *description = new QLabel(QStringLiteral("很遗憾，您暂无可以使用的红包"));
    description->setObjectName(QStringLiteral("emptyDescription"));
    QFont font = description->font();
    font.setPixelSize(15);
    description->setFont(font);
    QPalette palette = description->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    description->setPalette(palette);
    return description;
}

// Ignores tags out of range and a missing delegate; otherwise it passes on the row's coupon id.
void CouponsTableView::doExchange(int row)
{
    if (row < 0 || size_t(row) >= rows().size() || !m_couponsDelegate)
        return;
    m_couponsDelegate->exchangeRedWithId(rows().at(size_t(row))->couponsId());
}
