/*
 * Shows sections of rows from a TableViewDataSource, taking heights, section views and events from
 * a TableViewDelegate, and keeps as child cells only the rows within kMargin of the viewport.
 * computeGeometry() turns counts and heights into flat arrays of row tops and heights plus
 * per-section positions. layoutVisible() reads these to place the wanted cells and recycles the
 * rest into per-identifier pools that dequeueReusableCell() draws from. The vertical scroll bar
 * holds the position, and m_overscroll adds a rubber-band offset while a drag passes either end;
 * that overscroll, wheel pulls and reaching the bottom drive the refresh header and the load-more
 * footer.
 */
#include "TableView.h"

#include "ActivityIndicator.h"
#include "Label.h"
#include "ScrollView.h"
#include "Animation.h"
#include "MainQueue.h"
#include "TableViewCell.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "TextField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargin = 88;        // rows laid out beyond each edge of the view
constexpr int kDragThreshold = 6;  // a press that moves further scrolls instead of tapping
constexpr int kPoolLimit = 24;     // spare cells kept per reuse identifier
constexpr int kWheelPull = 240;    // two wheel notches up at the top start a refresh
constexpr qint64 kWheelBurstGapMs = 400; // a quieter wheel than this has ended its burst

// Texts for the refresh header's label (while pulling, once a release would refresh, while
// refreshing) and for the load-more footer.
const QString kPullText = QStringLiteral("下拉可以刷新");
const QString kReleaseText = QStringLiteral("松开立即刷新");
const QString kRefreshingText = QStringLiteral("正在刷新数据中...");
const QString kLoadingMoreText = QStringLiteral("正在加载更多的数据...");

// Builds the default title view for a section: grouped headers are upper-cased, bottom-aligned and
// grey; footers wrap and are vertically centred; plain-style labels fill a light background.
QLabel *sectionLabel(QWidget *parent, const QString &text, bool grouped, bool footer)
{
    auto *label = new Label::WrappingLabel(parent);
    label->setText(grouped && !footer ? text.toUpper() : text);
    label->setContentsMargins(15, 0, 15, footer ? 0 : 6);
    label->setAlignment(Qt::AlignLeft | (grouped && !footer ? Qt::AlignBottom : Qt::AlignVCenter));
    label->setWordWrap(footer);
    QFont f = label->font();
    f.setPixelSize(grouped ? 13 : 14);
    label->setFont(f);
    label->setAutoFillBackground(!grouped);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QColor(0xf7, 0xf7, 0xf7));
    pal.setColor(QPalette::WindowText, grouped ? QColor(0x6d, 0x6d, 0x72) : QColor(Qt::black));
    label->setPalette(pal);
    return label;
}

} // namespace

TableView::TableView(Style style, QWidget *parent) : QAbstractScrollArea(parent), m_style(style)
{
    setFrameShape(QFrame::NoFrame);
    // Both scroll bars are hidden. The bar's value still drives scrolling, and the ScrollIndicator
    // shows where the view is.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One wheel step or arrow key moves the list by 44px.
    verticalScrollBar()->setSingleStep(44);
    viewport()->setAutoFillBackground(true);
    setBackgroundColor(style == Style::Grouped ? QColor(0xef, 0xef, 0xf4) : QColor(Qt::white));
    // Every change of the scroll value, whatever its source, goes through scrolled().
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrolled(); });

    // The refresh header and the load-more footer are viewport children placed by
    // layoutDecorations(), and both start hidden.
    m_refreshHeader = new QWidget(viewport());
    m_refreshHeader->setObjectName(QStringLiteral("refreshHeader"));
    auto *refreshLayout = new QHBoxLayout(m_refreshHeader);
    refreshLayout->setAlignment(Qt::AlignCenter);
    m_refreshSpinner = new ActivityIndicator(m_refreshHeader);
    m_refreshSpinner->setHidesWhenStopped(true);
    m_refreshLabel = new QLabel(kPullText, m_refreshHeader);
    QFont small = m_refreshLabel->font();
    small.setPixelSize(13);
    m_refreshLabel->setFont(small);
    QPalette grey = m_refreshLabel->palette();
    grey.setColor(QPalette::WindowText, QColor(0x8e, 0x8e, 0x93));
    m_refreshLabel->setPalette(grey);
    refreshLayout->addWidget(m_refreshSpinner);
    refreshLayout->addWidget(m_refreshLabel);
    m_refreshHeader->hide();

    m_loadMoreFooter = new QWidget(viewport());
    m_loadMoreFooter->setObjectName(QStringLiteral("loadMoreFooter"));
    auto *moreLayout = new QHBoxLayout(m_loadMoreFooter);
    moreLayout->setAlignment(Qt::AlignCenter);
    m_loadMoreSpinner = new ActivityIndicator(m_loadMoreFooter);
    auto *moreLabel = new QLabel(kLoadingMoreText, m_loadMoreFooter);
    moreLabel->setFont(small);
    moreLabel->setPalette(grey);
    moreLayout->addWidget(m_loadMoreSpinner);
    moreLayout->addWidget(moreLabel);
    m_loadMoreFooter->hide();

    m_scrollIndicator = new ScrollIndicator(viewport());
}

TableView::~TableView()
{
    // Detaches from the data source and delegate before the child widgets are destroyed.
    beginTeardown();
    // Views refused by adopt() during teardown are deleted only if nothing has parented them
    // since; a view that was adopted elsewhere belongs to its new parent.
    for (const QPointer<QWidget> &view : std::as_const(m_refused)) {
        if (view && !view->parent())
            delete view.data();
    }
}

// --- going away -------------------------------------------------------------

void TableView::beginTeardown()
{
    // A second call returns at once.
    if (m_tearingDown)
        return;
    m_tearingDown = true;
    // Takes this table out of the data source's and the delegate's m_tables lists, so they no
    // longer refer to it.
    if (m_dataSource)
        m_dataSource->m_tables.removeAll(this);
    if (m_delegate)
        m_delegate->m_tables.removeAll(this);
    m_dataSource = nullptr;
    m_delegate = nullptr;
}

// Marks every TableView in a widget tree, the root included, as tearing down; a null root is
// ignored.
void TableView::beginTeardown(QWidget *root)
{
    if (!root)
        return;
    if (auto *table = qobject_cast<TableView *>(root))
        table->beginTeardown();
    const QList<TableView *> tables = root->findChildren<TableView *>();
    for (TableView *table : tables)
        table->beginTeardown();
}

bool TableView::adopt(QWidget *view)
{
    // Outside teardown every view is accepted.
    if (!m_tearingDown)
        return true;
    // Whoever handed it over may still use it (a screen that sets its footer
    // and then lays it out): never deleted here, and never re-parented into
    // a widget tree that is coming apart.
    if (view && !view->parent() && !m_refused.contains(view))
        m_refused.append(view);
    return false;
}

// --- data source and delegate --------------------------------------------

void TableView::setDataSource(TableViewDataSource *dataSource)
{
    // During teardown a new data source is treated as none.
    if (m_tearingDown)
        dataSource = nullptr;
    if (m_dataSource == dataSource)
        return;
    if (m_dataSource)
        m_dataSource->m_tables.removeAll(this);
    m_dataSource = dataSource;
    if (dataSource) {
        // Null entries are cleared from the source's table list before this table is added to it.
        dataSource->m_tables.removeAll(nullptr);
        dataSource->m_tables.append(this);
        reloadData();
    } else {
        // Without a source the reload is queued; several requests collapse into one through
        // m_reloadQueued.
        reloadLater();
    }
}

void TableView::setDelegate(TableViewDelegate *delegate)
{
    if (m_tearingDown)
        delegate = nullptr;
    if (m_delegate == delegate)
        return;
    if (m_delegate)
        m_delegate->m_tables.removeAll(this);
    m_delegate = delegate;
    if (delegate) {
        delegate->m_tables.removeAll(nullptr);
        delegate->m_tables.append(this);
        reloadData();
    } else {
        reloadLater();
    }
}

// The data source's destructor calls this: what derives from it is gone.
void TableView::forgetDataSource(TableViewDataSource *dataSource)
{
    // Only the current data source is forgotten; a call for any other is ignored.
    if (m_dataSource != dataSource)
        return;
    m_dataSource = nullptr;
    // The reload waits for the event loop, and until then the dirty flag makes any geometry query
    // recompute with no data source, which gives 0 sections.
    reloadLater();
}

void TableView::forgetDelegate(TableViewDelegate *delegate)
{
    if (m_delegate != delegate)
        return;
    m_delegate = nullptr;
    reloadLater();
}

void TableView::reloadLater()
{
    // Set even when no reload gets queued, so a later geometry query still recomputes.
    m_geometryDirty = true;
    if (m_tearingDown || m_reloadQueued)
        return;
    m_reloadQueued = true;
    // Dropped with the table when it goes first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_reloadQueued = false;
            reloadData();
        },
        Qt::QueuedConnection);
}

void TableView::setRowHeight(int height)
{
    // Negative heights become 0, and rows of height 0 never get a cell.
    m_rowHeight = std::max(0, height);
    invalidateGeometry();
}

void TableView::setSectionHeaderHeight(int height)
{
    // A negative value means the style default that sectionHeaderHeight() supplies.
    m_sectionHeaderHeight = height;
    invalidateGeometry();
}

int TableView::sectionHeaderHeight() const
{
    if (m_sectionHeaderHeight >= 0)
        return m_sectionHeaderHeight;
    // Grouped tables default to 18px section gaps; plain tables default to none.
    return m_style == Style::Grouped ? 18 : 0;
}

void TableView::setSectionFooterHeight(int height)
{
    m_sectionFooterHeight = height;
    invalidateGeometry();
}

int TableView::sectionFooterHeight() const
{
    if (m_sectionFooterHeight >= 0)
        return m_sectionFooterHeight;
    return m_style == Style::Grouped ? 18 : 0;
}

// --- geometry ---------------------------------------------------------------

void TableView::invalidateGeometry()
{
    m_geometryDirty = true;
    // Lays out at once, and the dirty flag makes it recompute geometry first, unless a layout is
    // already running.
    layoutVisible();
}

void TableView::ensureGeometry() const
{
    // Geometry is recomputed lazily; the const_cast lets const accessors such as
    // numberOfSections() refresh the cached arrays.
    if (m_geometryDirty)
        const_cast<TableView *>(this)->computeGeometry();
}

int TableView::headerHeightFor(int section)
{
    // A delegate height of 0 or more wins; no delegate (-1) or a negative answer falls through to
    // the title check.
    const double asked = m_delegate ? m_delegate->heightForHeaderInSection(this, section) : -1;
    if (asked >= 0)
        return int(std::lround(asked));
    const bool titled = m_dataSource && !m_dataSource->titleForHeaderInSection(this, section).isEmpty();
    // A titled section gets 38px when grouped and 22px when plain; an untitled one uses
    // sectionHeaderHeight().
    if (titled)
        return m_style == Style::Grouped ? 38 : 22;
    return sectionHeaderHeight();
}

int TableView::footerHeightFor(int section)
{
    const double asked = m_delegate ? m_delegate->heightForFooterInSection(this, section) : -1;
    if (asked >= 0)
        return int(std::lround(asked));
    const bool titled = m_dataSource && !m_dataSource->titleForFooterInSection(this, section).isEmpty();
    if (titled)
        return m_style == Style::Grouped ? 38 : 22;
    return sectionFooterHeight();
}

void TableView::computeGeometry()
{
    m_geometryDirty = false;
    m_sections.clear();
    m_rowY.clear();
    m_rowHeights.clear();
    m_rowSection.clear();
    // The table header uses its current height when it has one and its size hint otherwise, so a
    // header that has not been laid out yet still takes space.
    m_tableHeaderHeight = m_tableHeader
        ? (m_tableHeader->height() > 0 ? m_tableHeader->height() : m_tableHeader->sizeHint().height())
        : 0;
    int y = m_tableHeaderHeight;
    // Negative section and row counts from the data source are treated as 0.
    const int sections = m_dataSource ? std::max(0, m_dataSource->numberOfSections(this)) : 0;
    m_sections.reserve(size_t(sections));
    for (int s = 0; s < sections; ++s) {
        SectionGeometry g;
        g.headerY = y;
        g.headerHeight = std::max(0, headerHeightFor(s));
        y += g.headerHeight;
        // firstRow is the flat index of the section's first row, so flatIndex() is firstRow + row.
        g.firstRow = int(m_rowY.size());
        g.rowCount = std::max(0, m_dataSource->numberOfRowsInSection(this, s));
        for (int r = 0; r < g.rowCount; ++r) {
            // A delegate answer of 0 or more is rounded (43.6 becomes 44); otherwise m_rowHeight
            // is used.
            const double asked = m_delegate ? m_delegate->heightForRow(this, IndexPath(s, r)) : -1;
            const int h = asked >= 0 ? int(std::lround(asked)) : m_rowHeight;
            m_rowY.push_back(y);
            m_rowHeights.push_back(h);
            m_rowSection.push_back(s);
            y += h;
        }
        g.footerY = y;
        g.footerHeight = std::max(0, footerHeightFor(s));
        y += g.footerHeight;
        m_sections.push_back(g);
    }
    // For example, no table header and one section with a 22px header, two 44px rows and no footer
    // give row tops 22 and 66 and a content height of 110.
    m_tableFooterY = y;
    m_tableFooterHeight = m_tableFooter
        ? (m_tableFooter->height() > 0 ? m_tableFooter->height() : m_tableFooter->sizeHint().height())
        : 0;
    m_contentHeight = y + m_tableFooterHeight;
}

int TableView::numberOfSections() const
{
    ensureGeometry();
    return int(m_sections.size());
}

int TableView::numberOfRows(int section) const
{
    ensureGeometry();
    return (section >= 0 && section < int(m_sections.size())) ? m_sections[size_t(section)].rowCount : 0;
}

int TableView::flatIndex(const IndexPath &indexPath) const
{
    ensureGeometry();
    if (indexPath.section < 0 || indexPath.section >= int(m_sections.size()))
        return -1;
    const SectionGeometry &g = m_sections[size_t(indexPath.section)];
    if (indexPath.row < 0 || indexPath.row >= g.rowCount)
        return -1;
    return g.firstRow + indexPath.row;
}

IndexPath TableView::pathForFlat(int flat) const
{
    // Reads the cached arrays without ensureGeometry(), so callers must have made the geometry
    // current first.
    if (flat < 0 || flat >= int(m_rowSection.size()))
        return {};
    const int s = m_rowSection[size_t(flat)];
    return IndexPath(s, flat - m_sections[size_t(s)].firstRow);
}

int TableView::contentHeight() const
{
    ensureGeometry();
    return m_contentHeight;
}

QRect TableView::rectForRow(const IndexPath &indexPath) const
{
    const int flat = flatIndex(indexPath);
    if (flat < 0)
        return {};
    // The rect is in content coordinates, measured from the top of the table header and not from
    // the viewport.
    return QRect(0, m_rowY[size_t(flat)], viewport()->width(), m_rowHeights[size_t(flat)]);
}

// --- scrolling --------------------------------------------------------------

int TableView::scrollValue() const { return verticalScrollBar()->value(); }

int TableView::maxScrollValue() const
{
    ensureGeometry();
    // The insets count as scrollable extent: content 1000 with insets 0 and 50 and a 600px
    // viewport gives a maximum of 450.
    return std::max(0, topInset() + m_contentHeight + bottomInset() - viewport()->height());
}

// Where content y 0 sits relative to the viewport top: the top inset, less the scroll value, plus
// the rubber-band overscroll.
int TableView::shift() const { return topInset() - scrollValue() + m_overscroll; }

void TableView::setScrollValue(int value) { verticalScrollBar()->setValue(std::clamp(value, 0, maxScrollValue())); }

void TableView::updateScrollRange()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, maxScrollValue());
}

// An offset in content coordinates: a scroll value of 100 with a top inset of 60 and no overscroll
// gives 40, and the offset is negative while the inset shows.
int TableView::contentOffset() const { return scrollValue() - topInset() - m_overscroll; }

void TableView::setContentOffset(int offset, bool animated)
{
    // The offset is converted to a scroll value and clamped, so targets beyond either end stop at
    // the edge.
    const int target = std::clamp(offset + topInset(), 0, maxScrollValue());
    const int from = scrollValue();
    if (!animated || from == target) {
        setScrollValue(target);
        return;
    }
    QPointer<TableView> self(this);
    // Steps are interpolated by progress p from 0 to 1; the QPointer stops the steps once the
    // table is gone.
    Animation::run(this, 0.3, [self, from, target](double p) {
        if (self)
            self->setScrollValue(from + int(std::lround((target - from) * p)));
    });
}

void TableView::scrollToRow(const IndexPath &indexPath, ScrollPosition position, bool animated)
{
    const QRect r = rectForRow(indexPath);
    // An invalid path yields an empty rect, so nothing scrolls.
    if (r.isNull())
        return;
    const int viewHeight = viewport()->height();
    const int current = contentOffset();
    int target = current;
    switch (position) {
    case ScrollPosition::Top:
        target = r.top();
        break;
    case ScrollPosition::Middle:
        // A 44px row at y 500 in a 600px view gives an offset of 500 - 278 = 222.
        target = r.top() - (viewHeight - r.height()) / 2;
        break;
    case ScrollPosition::Bottom:
        target = r.bottom() + 1 - viewHeight;
        break;
    case ScrollPosition::None:
        // Scrolls only as far as needed to bring the row fully into view, and not at all if it
        // already is.
        if (r.top() < current)
            target = r.top();
        else if (r.bottom() + 1 > current + viewHeight)
            target = r.bottom() + 1 - viewHeight;
        break;
    }
    setContentOffset(target, animated);
}

void TableView::scrolled()
{
    if (m_layingOut || m_tearingDown)
        return;
    // Move what is on screen as one piece (the window blits it and paints only
    // the strip that comes into view) instead of moving every row, which
    // repaints them all. The refresh header sits at a fixed place above the
    // content, so it tells where the content was last laid out.
    const int moved = shift() - (m_refreshHeader->y() + kRefreshHeight);
    // The blit is skipped when the geometry is dirty, since positions may have changed, or when
    // the move is a whole view or more, where everything is new anyway.
    if (moved != 0 && !m_geometryDirty && std::abs(moved) < viewport()->height())
        viewport()->scroll(0, moved);
    layoutVisible();
    // Like the phone, the indicator shows only while the list moves.
    m_scrollIndicator->flash();
    Q_EMIT contentOffsetChanged(contentOffset());
    if (m_delegate)
        m_delegate->didScroll(this);
    // maxScrollValue() > 0 keeps a list shorter than the view from asking for more on every
    // scroll.
    if (scrollValue() >= maxScrollValue() && maxScrollValue() > 0) {
        // Arriving at the end (of rows that were not there before, too) asks.
        maybeLoadMore();
        // Marks this gesture's pull-up as used, so pullUp() does not ask again within it.
        m_pullUpSpent = true;
    }
}

// --- cells ------------------------------------------------------------------

void TableView::registerCellFactory(const QString &identifier, CellFactory factory)
{
    // Registering an identifier again replaces its factory.
    m_factories.insert(identifier, std::move(factory));
}

TableViewCell *TableView::dequeueReusableCell(const QString &identifier)
{
    // Reuse comes first: a pooled cell is reset by prepareForReuse() before it is returned, and
    // the factory is used only when the pool is empty.
    auto it = m_pool.find(identifier);
    if (it != m_pool.end() && !it->isEmpty()) {
        TableViewCell *cell = it->takeLast();
        cell->prepareForReuse();
        return cell;
    }
    const auto factory = m_factories.value(identifier);
    if (factory) {
        TableViewCell *cell = factory();
        // A factory cell gets the identifier so that recycle() can pool it; an identifier with no
        // factory yields nullptr.
        if (cell && cell->reuseIdentifier().isEmpty())
            cell->setReuseIdentifier(identifier);
        return cell;
    }
    return nullptr;
}

void TableView::recycle(TableViewCell *cell)
{
    // A recycled cell is hidden, unhighlighted, deselected and detached from the table. A cell
    // with no identifier, or one beyond kPoolLimit for its identifier, is deleted later instead of
    // pooled.
    cell->hide();
    cell->m_table = nullptr;
    cell->setHighlighted(false);
    cell->setSelected(false);
    // Clears the touch target, so a later release cannot tap a recycled cell.
    if (m_touchCell == cell)
        m_touchCell = nullptr;
    const QString id = cell->reuseIdentifier();
    if (id.isEmpty()) {
        cell->deleteLater();
        return;
    }
    QList<TableViewCell *> &pool = m_pool[id];
    if (pool.size() >= kPoolLimit) {
        cell->deleteLater();
        return;
    }
    pool.append(cell);
}

TableViewCell *TableView::makeCell(const IndexPath &indexPath)
{
    TableViewCell *cell = m_dataSource ? m_dataSource->cellForRow(this, indexPath) : nullptr;
    // A missing cell becomes a blank one with a warning, so layout has a widget for every wanted
    // row.
    if (!cell) {
        qWarning("TableView: the data source gave no cell for section %d row %d", indexPath.section, indexPath.row);
        cell = new TableViewCell;
    }
    // A cell the data source took from the pool is no longer spare.
    for (auto &pool : m_pool)
        pool.removeAll(cell);
    if (cell->parentWidget() != viewport())
        cell->setParent(viewport());
    cell->m_table = this;
    // The selection is reapplied from m_selected, so a selected row that scrolls off and back
    // stays selected.
    cell->setSelected(indexPath == m_selected);
    return cell;
}

void TableView::placeCell(TableViewCell *cell, const IndexPath &indexPath, int y, int height)
{
    cell->m_table = this;
    const SectionGeometry &g = m_sections[size_t(indexPath.section)];
    const bool grouped = m_style == Style::Grouped;
    const bool visible = m_separatorStyle == SeparatorStyle::SingleLine;
    // In grouped style a section's first row also draws a separator on top, and its last row's
    // separator spans the full width.
    const bool top = grouped && indexPath.row == 0;
    const bool fullWidth = grouped && indexPath.row == g.rowCount - 1;
    // Only a changed separator needs painting again: a cell that merely
    // moved is repainted by the move (or blitted by a scroll).
    const bool changed = cell->m_separatorVisible != visible || cell->m_separatorColor != m_separatorColor
        || cell->m_tableInset != m_separatorInset || cell->m_separatorTop != top || cell->m_separatorFullWidth != fullWidth;
    cell->m_separatorVisible = visible;
    cell->m_separatorColor = m_separatorColor;
    cell->m_tableInset = m_separatorInset;
    cell->m_separatorTop = top;
    cell->m_separatorFullWidth = fullWidth;
    cell->setGeometry(0, y, viewport()->width(), height);
    if (changed)
        cell->update();
}

TableViewCell *TableView::cellForRowAt(const IndexPath &indexPath) const { return m_visible.value(indexPath); }

IndexPath TableView::indexPathForCell(const TableViewCell *cell) const
{
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        if (it.value() == cell)
            return it.key();
    }
    return {};
}

IndexPath TableView::indexPathForRowAt(const QPoint &viewportPos) const
{
    ensureGeometry();
    // The point is converted to content y, and upper_bound on the sorted row tops finds the last
    // row starting at or above it. A y in a header, a footer or below the last row yields an
    // invalid path.
    const int y = viewportPos.y() - shift();
    auto it = std::upper_bound(m_rowY.begin(), m_rowY.end(), y);
    if (it == m_rowY.begin())
        return {};
    const int flat = int(std::distance(m_rowY.begin(), it)) - 1;
    if (y >= m_rowY[size_t(flat)] + m_rowHeights[size_t(flat)])
        return {};
    return pathForFlat(flat);
}

QList<TableViewCell *> TableView::visibleCells() const
{
    // m_visible is a hash, so the keys are sorted to return the cells in section and row order.
    QList<IndexPath> paths = m_visible.keys();
    std::sort(paths.begin(), paths.end());
    QList<TableViewCell *> cells;
    for (const IndexPath &p : paths)
        cells.append(m_visible.value(p));
    return cells;
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    QList<IndexPath> paths;
    // Only rows overlapping the viewport itself count; m_visible also holds rows in the margin
    // band, and those are left out.
    const int top = -shift();
    const int bottom = top + viewport()->height();
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        const QRect r = rectForRow(it.key());
        if (r.bottom() >= top && r.top() < bottom)
            paths.append(it.key());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

int TableView::liveCellCount() const
{
    int count = int(m_visible.size());
    // Counts cells on screen plus pooled cells; cells already passed to deleteLater() are not
    // included.
    for (const auto &pool : m_pool)
        count += int(pool.size());
    return count;
}

void TableView::reloadData()
{
    if (m_tearingDown)
        return;
    // A reload that lands while the person types in a cell (the form's data
    // coming in as it appears) leaves them the keyboard: the field keeps it
    // when its cell comes back, and it never passes meanwhile to whatever
    // follows in the tab chain as the cells are put away.
    QWidget *focus = window()->focusWidget();
    const QPointer<QWidget> typing = focus && viewport()->isAncestorOf(focus) ? focus : nullptr;
    if (typing)
        setFocus(Qt::OtherFocusReason);
    m_geometryDirty = true;
    for (TableViewCell *cell : std::as_const(m_visible))
        recycle(cell);
    m_visible.clear();
    dropSectionViews();
    // A reload clears the selection, since the old index path may now name a different row.
    m_selected = {};
    layoutVisible();
    // Focus goes back only if the field survived the reload, can still take focus, and the table
    // still holds the focus it was given above.
    if (typing && typing->isVisible() && typing->isEnabled() && window()->focusWidget() == this) {
        if (auto *field = qobject_cast<TextField *>(typing.data()))
            field->becomeFirstResponder();
        else
            typing->setFocus(Qt::OtherFocusReason);
    }
    didReloadData();
}

void TableView::reloadRows(const QList<IndexPath> &indexPaths)
{
    if (m_tearingDown)
        return;
    for (const IndexPath &path : indexPaths) {
        // Only the listed cells are recycled. The layout that invalidateGeometry() runs then asks
        // the data source for those rows again, because they are missing from m_visible.
        if (TableViewCell *cell = m_visible.take(path))
            recycle(cell);
    }
    invalidateGeometry();
}

void TableView::dropSectionViews()
{
    // Section views belong to the table and are deleted outright, never pooled.
    for (const auto &view : std::as_const(m_headerViews))
        delete view.data();
    for (const auto &view : std::as_const(m_footerViews))
        delete view.data();
    m_headerViews.clear();
    m_footerViews.clear();
}

QWidget *TableView::makeSectionView(int section, bool header)
{
    // A delegate's view takes precedence; otherwise a non-empty title becomes a label, and with
    // neither the section gets no view.
    QWidget *view = m_delegate ? (header ? m_delegate->viewForHeaderInSection(this, section)
                                         : m_delegate->viewForFooterInSection(this, section))
                               : nullptr;
    if (!view && m_dataSource) {
        const QString title = header ? m_dataSource->titleForHeaderInSection(this, section)
                                     : m_dataSource->titleForFooterInSection(this, section);
        if (!title.isEmpty())
            view = sectionLabel(nullptr, title, m_style == Style::Grouped, !header);
    }
    if (view) {
        view->setParent(viewport());
        view->show();
    }
    return view;
}

// --- layout -----------------------------------------------------------------

void TableView::layoutVisible()
{
    // Nested calls (from scroll or geometry changes made during layout) and calls during teardown
    // return at once.
    if (m_layingOut || m_tearingDown)
        return;
    // The guard also makes scrolled() ignore the scroll-bar changes that updateScrollRange() can
    // cause.
    const QScopedValueRollback<bool> guard(m_layingOut, true);
    ensureGeometry();
    updateScrollRange();

    const int width = viewport()->width();
    const int height = viewport()->height();
    const int dy = shift();
    // The band reaches kMargin past each edge: with shift 0 and a 600px view, rows overlapping -88
    // to 688 are kept.
    const int top = -dy - kMargin;
    const int bottom = -dy + height + kMargin;

    // Rows: the first one reaching into the band, then on until past it.
    QHash<IndexPath, int> wanted;
    auto it = std::upper_bound(m_rowY.begin(), m_rowY.end(), top);
    // Starting from the last row whose top is at or above the band's top catches a tall row that
    // begins above the band but reaches into it.
    int flat = it == m_rowY.begin() ? 0 : int(std::distance(m_rowY.begin(), it)) - 1;
    for (; flat < int(m_rowY.size()) && m_rowY[size_t(flat)] < bottom; ++flat) {
        // Rows entirely above the band and zero-height rows get no cell.
        if (m_rowY[size_t(flat)] + m_rowHeights[size_t(flat)] <= top || m_rowHeights[size_t(flat)] <= 0)
            continue;
        wanted.insert(pathForFlat(flat), flat);
    }
    // Cells for rows that left the band are recycled before new cells are made, so the pool can
    // supply them.
    for (auto v = m_visible.begin(); v != m_visible.end();) {
        if (!wanted.contains(v.key())) {
            recycle(v.value());
            v = m_visible.erase(v);
        } else {
            ++v;
        }
    }
    QList<IndexPath> order = wanted.keys();
    // Cells are made in path order, so the data source is asked from top to bottom.
    std::sort(order.begin(), order.end());
    for (const IndexPath &path : order) {
        const int f = wanted.value(path);
        TableViewCell *cell = m_visible.value(path);
        const bool fresh = !cell;
        if (fresh) {
            cell = makeCell(path);
            m_visible.insert(path, cell);
        }
        placeCell(cell, path, m_rowY[size_t(f)] + dy, m_rowHeights[size_t(f)]);
        // willDisplayCell runs only for newly made cells, before they are shown.
        if (fresh) {
            if (m_delegate)
                m_delegate->willDisplayCell(this, cell, path);
            cell->show();
        }
    }

    // Section headers and footers in the band.
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const SectionGeometry &g = m_sections[size_t(s)];
        for (const bool header : {true, false}) {
            auto &views = header ? m_headerViews : m_footerViews;
            const int y = header ? g.headerY : g.footerY;
            const int h = header ? g.headerHeight : g.footerHeight;
            // A header or footer is kept only while it has height and overlaps the band; one that
            // leaves is deleted and rebuilt when it comes back.
            const bool inBand = h > 0 && y + h > top && y < bottom;
            if (!inBand) {
                if (views.contains(s))
                    delete views.take(s).data();
                continue;
            }
            // A null result is cached too, so the section is not asked again until its entry is
            // dropped.
            if (!views.contains(s))
                views.insert(s, makeSectionView(s, header));
            if (QWidget *view = views.value(s))
                view->setGeometry(0, y + dy, width, h);
        }
    }

    if (m_tableHeader)
        m_tableHeader->setGeometry(0, dy, width, m_tableHeaderHeight);
    if (m_tableFooter)
        m_tableFooter->setGeometry(0, m_tableFooterY + dy, width, m_tableFooterHeight);
    layoutDecorations();
}

void TableView::layoutDecorations()
{
    if (m_tearingDown)
        return;
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int dy = shift();

    // The header sits just above content y 0 (scrolled() reads its y for that reason) and shows
    // only with a refresh handler while content is pulled down, shift > 0.
    m_refreshHeader->setGeometry(0, dy - kRefreshHeight, width, kRefreshHeight);
    m_refreshHeader->setVisible(m_refreshHandler && dy > 0);
    updateRefreshHeader();

    // The load-more footer shows while loading or while a drag passes the bottom (negative
    // overscroll), placed right after the content.
    const bool footerShown = m_loadingMore || m_overscroll < 0;
    m_loadMoreFooter->setGeometry(0, m_contentHeight + dy, width, kLoadMoreHeight);
    m_loadMoreFooter->setVisible(footerShown && m_loadMoreHandler);

    if (m_emptyView) {
        // The empty view fills from below the table header to the bottom of the viewport and is
        // raised above the rows when it is shown.
        const int y = m_tableHeaderHeight + dy;
        m_emptyView->setGeometry(0, y, width, std::max(0, height - y));
        m_emptyView->setVisible(m_emptyVisible);
        if (m_emptyVisible)
            m_emptyView->raise();
    }

    m_scrollIndicator->place(height, topInset() + m_contentHeight + bottomInset(), scrollValue(), maxScrollValue());
}

void TableView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutVisible();
}

void TableView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    layoutVisible();
    // A refresh begun while the table was hidden fires its handler once the table is shown, queued
    // so that the show finishes first.
    if (m_refreshWaitsForShow) {
        m_refreshWaitsForShow = false;
        QPointer<TableView> self(this);
        QMetaObject::invokeMethod(this, [self] { if (self) self->fireRefresh(); }, Qt::QueuedConnection);
    }
}

bool TableView::eventFilter(QObject *watched, QEvent *event)
{
    // A resize of the table header or footer marks the geometry dirty and lays out on the next
    // event-loop turn, not inside the resize.
    if ((watched == m_tableHeader || watched == m_tableFooter) && event->type() == QEvent::Resize) {
        m_geometryDirty = true;
        QMetaObject::invokeMethod(this, [this] { layoutVisible(); }, Qt::QueuedConnection);
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// --- selection --------------------------------------------------------------

void TableView::selectRow(const IndexPath &indexPath, bool animated, ScrollPosition position)
{
    if (m_selected.isValid() && m_selected != indexPath) {
        if (TableViewCell *old = m_visible.value(m_selected))
            old->setSelected(false, animated);
    }
    // A path outside the table clears the selection instead of being stored.
    m_selected = flatIndex(indexPath) >= 0 ? indexPath : IndexPath();
    if (TableViewCell *cell = m_visible.value(m_selected))
        cell->setSelected(true, animated);
    if (m_selected.isValid() && position != ScrollPosition::None)
        scrollToRow(m_selected, position, animated);
}

void TableView::deselectRow(const IndexPath &indexPath, bool animated)
{
    if (TableViewCell *cell = m_visible.value(indexPath))
        cell->setSelected(false, animated);
    if (m_selected == indexPath)
        m_selected = {};
}

void TableView::tapRow(const IndexPath &indexPath)
{
    // Taps are ignored when selection is off or the row no longer exists.
    if (!m_allowsSelection || flatIndex(indexPath) < 0)
        return;
    const IndexPath previous = m_selected;
    // Tapping the selected row again sends no deselect call, and didSelectRow still fires.
    if (previous.isValid() && previous != indexPath) {
        deselectRow(previous, false);
        if (m_delegate)
            m_delegate->didDeselectRow(this, previous);
    }
    selectRow(indexPath);
    if (m_delegate)
        m_delegate->didSelectRow(this, indexPath);
}

// --- touches ----------------------------------------------------------------

void TableView::touchBegan(TableViewCell *cell, const QPoint &globalPos)
{
    m_touching = true;
    m_dragging = false;
    m_touchCell = cell;
    m_touchStart = globalPos;
    m_touchStartValue = scrollValue();
    // Each new touch makes the pull-up available again.
    m_pullUpSpent = false;
    // A cell whose selection style is None never highlights on touch.
    if (cell && m_allowsSelection && cell->selectionStyle() != TableViewCell::SelectionStyle::None)
        cell->setHighlighted(true);
}

void TableView::touchMoved(const QPoint &globalPos)
{
    if (!m_touching)
        return;
    const int dy = globalPos.y() - m_touchStart.y();
    // Moves within kDragThreshold of the start are still a tap; the first move past it turns the
    // touch into a drag and drops the highlight.
    if (!m_dragging && std::abs(dy) <= kDragThreshold)
        return;
    if (!m_dragging) {
        m_dragging = true;
        if (m_touchCell)
            m_touchCell->setHighlighted(false);
    }
    // The target follows the finger from where the touch began: moving down 100px from value 0
    // gives desired -100, so the overscroll is 50 and the content sits 50px below the top.
    const int desired = m_touchStartValue - dy;
    const int maxValue = maxScrollValue();
    // Past either end the content follows at half the finger's speed.
    if (desired < 0)
        m_overscroll = -desired / 2;
    else if (desired > maxValue)
        m_overscroll = -(desired - maxValue) / 2;
    else
        m_overscroll = 0;
    const int value = std::clamp(desired, 0, maxValue);
    if (value != scrollValue())
        setScrollValue(value); // lays out through scrolled()
    else
        layoutVisible();
    if (m_delegate)
        m_delegate->didScroll(this);
}

void TableView::touchEnded(const QPoint &globalPos)
{
    if (!m_touching)
        return;
    m_touching = false;
    QPointer<TableViewCell> cell = m_touchCell;
    m_touchCell = nullptr;
    if (cell)
        cell->setHighlighted(false);
    if (m_dragging) {
        m_dragging = false;
        const int overscroll = std::exchange(m_overscroll, 0);
        // After a drag, a pull of at least kRefreshHeight at the top starts a refresh, and a pull
        // past half the footer's height at the bottom counts as a pull-up. Anything else springs
        // back, because the overscroll was reset to 0 above.
        if (overscroll >= kRefreshHeight && m_refreshHandler && !m_refreshing) {
            startRefreshing(true);
        } else if (overscroll <= -kLoadMoreHeight / 2) {
            pullUp();
            layoutVisible();
        } else {
            layoutVisible();
        }
        return;
    }
    // A tap counts only if the release is inside the cell the touch began on.
    if (cell && cell->rect().contains(cell->mapFromGlobal(globalPos))) {
        const IndexPath path = indexPathForCell(cell);
        if (path.isValid())
            tapRow(path);
    }
}

bool TableView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            // A press on the bare viewport starts a touch with no cell, so it can drag but never
            // tap a row.
            touchBegan(nullptr, mouse->globalPosition().toPoint());
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        touchMoved(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        // Every mouse move is consumed; touchMoved ignores it when no touch is active.
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            touchEnded(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            return true;
        }
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TableView::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    // At the very top, upward wheel deltas accumulate instead of scrolling and start a refresh
    // once they reach kWheelPull; the event is consumed either way.
    if (delta > 0 && scrollValue() == 0 && m_refreshHandler && !m_refreshing) {
        m_wheelPull += delta;
        if (m_wheelPull >= kWheelPull) {
            m_wheelPull = 0;
            startRefreshing(true);
        }
        event->accept();
        return;
    }
    // Any other wheel input resets the accumulated pull.
    m_wheelPull = 0;
    if (delta != 0) {
        // Each notch is an event of its own; the burst they make is the gesture.
        const qint64 now = Clock::currentMSecsSinceEpoch();
        // A new burst (a begin phase, a gap over kWheelBurstGapMs, a clock that went backwards, or
        // a reversed direction) makes the pull-up available again.
        if (event->phase() == Qt::ScrollBegin || now - m_lastWheelMs > kWheelBurstGapMs || now < m_lastWheelMs
            || (delta < 0) != (m_lastWheelDelta < 0))
            m_pullUpSpent = false;
        m_lastWheelMs = now;
        m_lastWheelDelta = delta;
    }
    // Wheeling down at the bottom asks for more at most once per burst, through pullUp().
    if (delta < 0 && scrollValue() >= maxScrollValue())
        pullUp();
    QAbstractScrollArea::wheelEvent(event);
}

// --- refresh and load-more --------------------------------------------------

void TableView::setRefreshHandler(std::function<void()> handler)
{
    m_refreshHandler = std::move(handler);
    layoutDecorations();
}

void TableView::beginRefreshing()
{
    if (m_refreshing)
        return;
    startRefreshing(false);
}

void TableView::startRefreshing(bool byUser)
{
    m_refreshing = true;
    m_refreshFired = false;
    // Overscroll is dropped, and the range and value are reset under the layout guard so that
    // scrolled() does not lay out midway; a single layoutVisible() follows.
    m_overscroll = 0;
    m_refreshSpinner->startAnimating();
    {
        const QScopedValueRollback<bool> guard(m_layingOut, true);
        updateScrollRange();
        verticalScrollBar()->setValue(0);
    }
    layoutVisible();
    Q_EMIT contentOffsetChanged(contentOffset());
    // A user's pull fires the handler now. A start from code fires on the next event-loop turn
    // when visible, or waits for showEvent() otherwise.
    if (byUser) {
        fireRefresh();
    } else if (isVisible()) {
        QPointer<TableView> self(this);
        QMetaObject::invokeMethod(this, [self] { if (self) self->fireRefresh(); }, Qt::QueuedConnection);
    } else {
        m_refreshWaitsForShow = true;
    }
}

void TableView::fireRefresh()
{
    if (!m_refreshing || m_refreshFired || m_tearingDown)
        return;
    // m_refreshFired lets the handler run at most once per refresh, however many queued calls
    // arrive.
    m_refreshFired = true;
    if (m_refreshHandler) {
        // The handler is called through a copy, so it stays valid even if it replaces
        // m_refreshHandler while running.
        const auto handler = m_refreshHandler;
        handler();
    }
}

void TableView::endRefreshing()
{
    m_refreshWaitsForShow = false;
    if (!m_refreshing)
        return;
    const int value = scrollValue();
    m_refreshing = false;
    m_refreshSpinner->stopAnimating();
    {
        // Keep the rows where they are; only the header goes.
        const QScopedValueRollback<bool> guard(m_layingOut, true);
        updateScrollRange();
        verticalScrollBar()->setValue(std::max(0, value - kRefreshHeight));
    }
    layoutVisible();
    Q_EMIT contentOffsetChanged(contentOffset());
}

void TableView::updateRefreshHeader()
{
    // Shows the release text once the pull reaches kRefreshHeight, and the pull text before that.
    if (m_refreshing)
        m_refreshLabel->setText(kRefreshingText);
    else
        m_refreshLabel->setText(m_overscroll >= kRefreshHeight ? kReleaseText : kPullText);
}

void TableView::setLoadMoreHandler(std::function<void()> handler)
{
    m_loadMoreHandler = std::move(handler);
    layoutDecorations();
}

void TableView::setLoadMoreEnabled(bool enabled)
{
    m_loadMoreEnabled = enabled;
    // Disabling load-more during a load ends that load and stops the footer spinner.
    if (!enabled && m_loadingMore)
        endLoadingMore();
}

void TableView::maybeLoadMore()
{
    if (!m_loadMoreEnabled || !m_loadMoreHandler || m_loadingMore)
        return;
    beginLoadingMore();
}

void TableView::pullUp()
{
    // Spent whether or not it asked: a pull while a page is on its way is
    // the same gesture, not a new one to be answered after.
    if (!std::exchange(m_pullUpSpent, true))
        maybeLoadMore();
}

void TableView::beginLoadingMore()
{
    if (m_loadingMore || !m_loadMoreHandler || m_tearingDown)
        return;
    // m_loadingMore keeps the footer shown and blocks further requests until endLoadingMore().
    m_loadingMore = true;
    m_loadMoreSpinner->startAnimating();
    layoutVisible();
    const auto handler = m_loadMoreHandler;
    handler();
}

void TableView::endLoadingMore()
{
    if (!m_loadingMore)
        return;
    m_loadingMore = false;
    m_loadMoreSpinner->stopAnimating();
    {
        const QScopedValueRollback<bool> guard(m_layingOut, true);
        updateScrollRange();
    }
    layoutVisible();
}

// --- decorations ------------------------------------------------------------

void TableView::setTableHeaderView(QWidget *view)
{
    // Setting the same view again does nothing, and so does setting any view during teardown;
    // otherwise the previous header is deleted.
    if (m_tableHeader == view || !adopt(view))
        return;
    delete m_tableHeader.data();
    m_tableHeader = view;
    if (view) {
        view->setParent(viewport());
        // The filter lets eventFilter() see the header's resizes and lay out again.
        view->installEventFilter(this);
        view->show();
    }
    invalidateGeometry();
}

void TableView::setTableFooterView(QWidget *view)
{
    if (m_tableFooter == view || !adopt(view))
        return;
    delete m_tableFooter.data();
    m_tableFooter = view;
    if (view) {
        view->setParent(viewport());
        view->installEventFilter(this);
        view->show();
    }
    invalidateGeometry();
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    // Separator settings reach the cells through placeCell() during this layout.
    layoutVisible();
}

void TableView::setSeparatorColor(const QColor &color)
{
    m_separatorColor = color;
    layoutVisible();
}

void TableView::setSeparatorInset(const QMargins &insets)
{
    m_separatorInset = insets;
    layoutVisible();
}

void TableView::setBackgroundColor(const QColor &color)
{
    m_background = color;
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::Base, color);
    viewport()->setPalette(pal);
}

void TableView::setEmptyView(QWidget *view)
{
    if (m_emptyView == view || !adopt(view))
        return;
    delete m_emptyView.data();
    m_emptyView = view;
    if (view) {
        view->setParent(viewport());
        // The new view takes the current visibility flag at once.
        view->setVisible(m_emptyVisible);
    }
    layoutDecorations();
}

void TableView::setEmptyViewVisible(bool visible)
{
    m_emptyVisible = visible;
    layoutDecorations();
}
