#pragma once

#include "IndexPath.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QMargins>
#include <QPointer>

#include <functional>
#include <vector>

class ActivityIndicator;
class QLabel;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// The phone's table: sections of rows from a data source, heights and
// reactions from a delegate, cells by reuse identifier. Only the rows in
// sight (plus a small margin) have cell widgets; cells that scroll away go
// to a reuse pool and come back through dequeueReusableCell().
//
// Dragging with the mouse scrolls like a finger. Pulling the list down past
// its top and letting go starts the refresh (the header spinner shows and the
// refresh handler runs); beginRefreshing() starts it from code: the handler
// then runs on the next event-loop turn once the table is on screen, unless
// endRefreshing() came first. Reaching the bottom (or pulling up past it)
// runs the load-more handler once until endLoadingMore().
//
// The empty-state view lies over the rows area (below the table header);
// the list still scrolls and refreshes under it.
//
// Going away: a table that is being destroyed, or whose screen or window is
// (beginTeardown()), asks its data source and delegate nothing more, reloads
// and lays out nothing, and builds or adopts no view. Such a table lives in a
// widget tree that is coming apart: the root of a screen taken off the
// window has left the window's focus chain before its children go, and a
// view re-parented into it then brings the program down. Letting go of a
// data source or delegate (setting nullptr, or the other object going first)
// asks nothing either: destructors do that, while the table's subclass or
// its screen is half gone; the rows empty on the next event-loop turn.
class TableView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    enum class SeparatorStyle { None, SingleLine };

    static constexpr int kRefreshHeight = 60;
    static constexpr int kLoadMoreHeight = 44;

    explicit TableView(Style style = Style::Plain, QWidget *parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }

    // A new data source or delegate is asked at once (reloadData()); nullptr
    // lets go of the old one, which is asked nothing more.
    void setDataSource(TableViewDataSource *dataSource);
    TableViewDataSource *dataSource() const { return m_dataSource; }
    void setDelegate(TableViewDelegate *delegate);
    TableViewDelegate *delegate() const { return m_delegate; }

    // Defaults used where the delegate answers a negative height.
    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }
    void setSectionHeaderHeight(int height);
    int sectionHeaderHeight() const;
    void setSectionFooterHeight(int height);
    int sectionFooterHeight() const;

    using CellFactory = std::function<TableViewCell *()>;
    // With a factory, dequeueReusableCell() never answers nullptr for that identifier.
    void registerCellFactory(const QString &identifier, CellFactory factory);
    // A pooled cell (after prepareForReuse()), a new one from the registered
    // factory, or nullptr.
    TableViewCell *dequeueReusableCell(const QString &identifier);

    void reloadData();
    void reloadRows(const QList<IndexPath> &indexPaths);
    int numberOfSections() const;
    int numberOfRows(int section) const;

    void scrollToRow(const IndexPath &indexPath, ScrollPosition position, bool animated = false);
    // 0 = the content's top at the top of the view; negative while the
    // refresh header shows.
    int contentOffset() const;
    void setContentOffset(int offset, bool animated = false);
    int contentHeight() const;

    // Visible rows only.
    TableViewCell *cellForRowAt(const IndexPath &indexPath) const;
    IndexPath indexPathForCell(const TableViewCell *cell) const;
    IndexPath indexPathForRowAt(const QPoint &viewportPos) const;
    QList<TableViewCell *> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    // In content coordinates.
    QRect rectForRow(const IndexPath &indexPath) const;

    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsSelection() const { return m_allowsSelection; }
    void selectRow(const IndexPath &indexPath, bool animated = false, ScrollPosition position = ScrollPosition::None);
    void deselectRow(const IndexPath &indexPath, bool animated = false);
    IndexPath indexPathForSelectedRow() const { return m_selected; }
    // The user's tap on a row (highlight, select, didSelectRow).
    void tapRow(const IndexPath &indexPath);

    // Owned; their height is their height when set (or their size hint).
    // A table that is going takes none of its views (header, footer, empty
    // state) and leaves the one it has: the view stays where it was, alive
    // for whoever holds it. One with a parent stays its parent's (the caller's
    // screen or the table itself, which deletes it in time); one without is
    // kept out of sight by the table and deleted with it, as a view taken
    // would have been, unless it has found a parent by then.
    void setTableHeaderView(QWidget *view);
    QWidget *tableHeaderView() const { return m_tableHeader; }
    void setTableFooterView(QWidget *view);
    QWidget *tableFooterView() const { return m_tableFooter; }

    void setSeparatorStyle(SeparatorStyle style);
    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorColor(const QColor &color);
    void setSeparatorInset(const QMargins &insets);
    QMargins separatorInset() const { return m_separatorInset; }
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_background; }

    // Pull-down refresh.
    void setRefreshHandler(std::function<void()> handler);
    bool hasRefreshControl() const { return bool(m_refreshHandler); }
    void beginRefreshing();
    void endRefreshing();
    bool isRefreshing() const { return m_refreshing; }

    // Pull-up load-more. One pull-up gesture asks once: a drag past the end
    // (on release), or a wheel burst at the end; scrolling onto the end of
    // new rows asks again. A burst ends with a pause of the wheel, a turn
    // the other way or a new touchpad scroll.
    void setLoadMoreHandler(std::function<void()> handler);
    void setLoadMoreEnabled(bool enabled);
    bool isLoadMoreEnabled() const { return m_loadMoreEnabled; }
    void beginLoadingMore();
    void endLoadingMore();
    bool isLoadingMore() const { return m_loadingMore; }

    // Empty state; the view is owned (a going table's refusal as for the header).
    void setEmptyView(QWidget *view);
    QWidget *emptyView() const { return m_emptyView; }
    void setEmptyViewVisible(bool visible);
    bool isEmptyViewVisible() const { return m_emptyVisible; }

    // Cell widgets alive now: on screen and in the reuse pools.
    int liveCellCount() const;

    // The table is going (its own destructor, or its screen's or window's):
    // it lets go of its data source and delegate, takes no new ones, and
    // from now on reloads, lays out and builds nothing. For good.
    void beginTeardown();
    bool isTearingDown() const { return m_tearingDown; }
    // beginTeardown() for every table in the widget tree under root (root included).
    static void beginTeardown(QWidget *root);

Q_SIGNALS:
    void contentOffsetChanged(int offset);

protected:
    // Runs at the end of every reloadData(), whatever the static type of the caller.
    virtual void didReloadData() {}
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The table moves its content itself (scrolled()); the scroll area's own
    // move would mark the whole viewport for painting, and a viewport with
    // parts waiting to be painted is not blitted.
    void scrollContentsBy(int, int) override {}

private:
    friend class TableViewCell;
    friend class TableViewDataSource;
    friend class TableViewDelegate;

    struct SectionGeometry {
        int headerY = 0;
        int headerHeight = 0;
        int firstRow = 0; // flat index of the section's first row
        int rowCount = 0;
        int footerY = 0;
        int footerHeight = 0;
    };

    void forgetDataSource(TableViewDataSource *dataSource);
    void forgetDelegate(TableViewDelegate *delegate);
    // Rows from nobody: answered at once, shown on the next event-loop turn.
    void reloadLater();
    // Whether to take a view handed over as the table's (header, footer,
    // empty state): not while the table is going, when the view is left
    // where it is (see setTableHeaderView()).
    bool adopt(QWidget *view);

    void invalidateGeometry();
    void ensureGeometry() const;
    void computeGeometry();
    int headerHeightFor(int section);
    int footerHeightFor(int section);
    int flatIndex(const IndexPath &indexPath) const;
    IndexPath pathForFlat(int flat) const;

    int topInset() const { return m_refreshing ? kRefreshHeight : 0; }
    int bottomInset() const { return m_loadingMore ? kLoadMoreHeight : 0; }
    int scrollValue() const;
    int maxScrollValue() const;
    int shift() const; // content y -> viewport y
    void setScrollValue(int value);
    void updateScrollRange();
    void layoutVisible();
    void placeCell(TableViewCell *cell, const IndexPath &indexPath, int y, int height);
    TableViewCell *makeCell(const IndexPath &indexPath);
    void recycle(TableViewCell *cell);
    void dropSectionViews();
    QWidget *makeSectionView(int section, bool header);
    void layoutDecorations();
    void scrolled();

    void touchBegan(TableViewCell *cell, const QPoint &globalPos);
    void touchMoved(const QPoint &globalPos);
    void touchEnded(const QPoint &globalPos);

    void startRefreshing(bool byUser);
    void fireRefresh();
    void maybeLoadMore();
    void pullUp();
    void updateRefreshHeader();

    Style m_style;
    TableViewDataSource *m_dataSource = nullptr;
    TableViewDelegate *m_delegate = nullptr;
    int m_rowHeight = 44;
    int m_sectionHeaderHeight = -1;
    int m_sectionFooterHeight = -1;

    // Geometry in content coordinates (0 = top of the table header).
    bool m_geometryDirty = true;
    std::vector<SectionGeometry> m_sections;
    std::vector<int> m_rowY;
    std::vector<int> m_rowHeights;
    std::vector<int> m_rowSection;
    int m_tableHeaderHeight = 0;
    int m_tableFooterY = 0;
    int m_tableFooterHeight = 0;
    int m_contentHeight = 0;

    QHash<IndexPath, TableViewCell *> m_visible;
    QHash<QString, QList<TableViewCell *>> m_pool;
    QHash<QString, CellFactory> m_factories;
    QHash<int, QPointer<QWidget>> m_headerViews;
    QHash<int, QPointer<QWidget>> m_footerViews;
    QPointer<QWidget> m_tableHeader;
    QPointer<QWidget> m_tableFooter;
    QPointer<QWidget> m_emptyView;
    bool m_emptyVisible = false;
    // Views without a parent handed over while going: deleted with the table.
    QList<QPointer<QWidget>> m_refused;

    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QColor m_separatorColor = QColor(0xc8, 0xc7, 0xcc);
    QMargins m_separatorInset = QMargins(15, 0, 0, 0);
    QColor m_background;

    bool m_allowsSelection = true;
    IndexPath m_selected;

    bool m_tearingDown = false;
    bool m_reloadQueued = false;
    bool m_layingOut = false;
    int m_overscroll = 0; // > 0 pulled down past the top, < 0 pulled up past the end

    // Touch tracking.
    QPointer<TableViewCell> m_touchCell;
    QPoint m_touchStart;
    int m_touchStartValue = 0;
    bool m_touching = false;
    bool m_dragging = false;
    int m_wheelPull = 0;
    qint64 m_lastWheelMs = 0;    // on the app's clock
    int m_lastWheelDelta = 0;
    bool m_pullUpSpent = false; // the current gesture has asked for more already

    std::function<void()> m_refreshHandler;
    bool m_refreshing = false;
    bool m_refreshFired = false;
    bool m_refreshWaitsForShow = false;
    QWidget *m_refreshHeader = nullptr;
    QLabel *m_refreshLabel = nullptr;
    ActivityIndicator *m_refreshSpinner = nullptr;

    std::function<void()> m_loadMoreHandler;
    bool m_loadMoreEnabled = true;
    bool m_loadingMore = false;
    QWidget *m_loadMoreFooter = nullptr;
    ActivityIndicator *m_loadMoreSpinner = nullptr;

    class ScrollIndicator *m_scrollIndicator = nullptr;
};
