/*
 * Tests the TableView widget: a few live cells for very long lists through reuse, row and header
 * geometry, tap selection against drag scrolling, reloads, pull-to-refresh and load-more, the
 * empty-state view, painting while scrolling, and how a table behaves while it is being torn down.
 * Each test starts in init with a fresh TestAppHome, instant animations and a new Rows that serves
 * as both data source and delegate. makeTable builds a 375x603 table fed by that Rows. cleanup
 * lets the table go before the Rows it points at, then resets the window and flushes deferred
 * deletions before the home goes. Probe, Feed, ListTable and ListScreen record what a table asks
 * of its feeds once teardown has begun.
 */
#include "platform/Animation.h"
#include "platform/MainQueue.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationItem.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/TabBarController.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/Window.h"
#include "support/ScreenTest.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QDir>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>
#include <QWindow>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <memory>

namespace {

// A Value1 cell with the reuse identifier "cell", the same one Rows::cellForRow dequeues, that
// counts each prepareForReuse call in a counter it does not own.
class CountingCell : public TableViewCell
{
public:
    // The counter must outlive the cell; cleanup resets the table before m_rows so pooled cells go
    // before the Rows holding the count.
    explicit CountingCell(int *reuses) : TableViewCell(Style::Value1, QStringLiteral("cell")), m_reuses(reuses) {}
    void prepareForReuse() override { ++*m_reuses; }

private:
    int *m_reuses;
};

// Serves as both data source and delegate: rows holds one row count per section, and the other
// fields record what the table asked or reported so tests can check it.
class Rows : public TableViewDataSource, public TableViewDelegate
{
public:
    // Brace initialisation makes a list with one element, so the default is one section of 10000
    // rows, not 10000 sections.
    QList<int> rows{10000};
    // Rows with no entry return -1 from heightForRow; the tests expect those rows to take the
    // table's 44-pixel default.
    QHash<int, double> rowHeights; // flat row of section 0 -> height
    int created = 0;
    int reuses = 0;
    QList<IndexPath> selected;
    QList<IndexPath> displayed;
    // QPointer goes null when the table deletes a header it took, which sectionHeadersAndFooters
    // relies on.
    QHash<int, QPointer<QWidget>> headers;

    // The section count is the size of rows, so {5, 2} gives two sections.
    int numberOfSections(TableView *) override { return int(rows.size()); }
    // QList::value returns 0 for a section past the end, so unknown sections have no rows.
    int numberOfRowsInSection(TableView *, int section) override { return rows.value(section); }
    TableViewCell *cellForRow(TableView *table, const IndexPath &path) override
    {
        // Takes a pooled cell first and builds a new CountingCell only when the pool is empty, so
        // created counts real allocations and reuses counts recycled ones.
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("cell"));
        if (!cell) {
            cell = new CountingCell(&reuses);
            ++created;
        }
        // The text is set on every call, reused cells included, so a recycled cell never shows the
        // row it last held.
        cell->textLabel()->setText(QStringLiteral("row %1-%2").arg(path.section).arg(path.row));
        return cell;
    }
    QString titleForHeaderInSection(TableView *, int section) override
    {
        // Only section 2 has a title; the empty QString leaves the other sections untitled.
        return section == 2 ? QStringLiteral("第三组") : QString();
    }
    double heightForRow(TableView *, const IndexPath &path) override
    {
        return path.section == 0 ? rowHeights.value(path.row, -1) : -1;
    }
    // Builds a new label on each call for section 1 and remembers the newest one, so a header
    // rebuilt after scrolling back replaces the entry in headers.
    QWidget *viewForHeaderInSection(TableView *, int section) override
    {
        if (section != 1)
            return nullptr;
        auto *header = new QLabel(QStringLiteral("header 1"));
        headers.insert(section, header);
        return header;
    }
    // Section 1's header is 30 high; -1 leaves the others at the style's default, which is 18 in
    // the grouped layout the tests check.
    double heightForHeaderInSection(TableView *, int section) override { return section == 1 ? 30 : -1; }
    void willDisplayCell(TableView *, TableViewCell *, const IndexPath &path) override { displayed << path; }
    void didSelectRow(TableView *, const IndexPath &path) override { selected << path; }
};

// Sends a mouse event to widget at a fixed point on the screen (the widget
// may move under the finger while the content scrolls).
void sendMouse(QWidget *widget, QEvent::Type type, QPoint global)
{
    // Press and move events report the left button held; the release reports no button held.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // The local position is recomputed from the fixed global point for each event, so the gesture
    // stays put on screen even after scrolling moves the widget.
    QMouseEvent event(type, widget->mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Presses on a widget, moves the mouse by dy in steps and lets go.
void drag(QWidget *widget, QPoint from, int dy)
{
    // Every step is measured from this screen point, so the drag covers exactly dy pixels whatever
    // the content does.
    const QPoint start = widget->mapToGlobal(from);
    sendMouse(widget, QEvent::MouseButtonPress, start);
    // Eight moves with integer division: for dy = -300 the steps are -37, -75, -112 and so on, and
    // the eighth lands exactly on -300.
    const int steps = 8;
    for (int i = 1; i <= steps; ++i)
        sendMouse(widget, QEvent::MouseMove, start + QPoint(0, dy * i / steps));
    // The release comes at the full distance, the same point as the last move.
    sendMouse(widget, QEvent::MouseButtonRelease, start + QPoint(0, dy));
}

using ScreenTest::wheel;

// Queued meta-calls run first, since they may call deleteLater; the deferred deletions they post
// are then carried out in the same flush.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


// What a list table and its feed were asked, and what was asked once the
// table's owner had begun to let it go (nothing should be).
struct Probe {
    bool going = false;
    QStringList asked;
    QStringList askedWhileGoing;
    // Bumped by ListTable each time it builds an empty-state view, so a test can see whether one
    // was built during teardown.
    int emptyViewsBuilt = 0;
    void note(const char *what)
    {
        asked << QLatin1String(what);
        if (going)
            askedWhileGoing << QLatin1String(what);
    }
};

// A data source and delegate of a table, standing apart from it.
class Feed : public TableViewDataSource, public TableViewDelegate
{
public:
    explicit Feed(Probe &probe) : m_probe(probe) {}
    int numberOfRowsInSection(TableView *, int) override
    {
        m_probe.note("rows");
        return 0;
    }
    TableViewCell *cellForRow(TableView *, const IndexPath &) override
    {
        m_probe.note("cell");
        return new TableViewCell;
    }
    // Returns -1 after noting the call, so the table falls back to its default header height.
    double heightForHeaderInSection(TableView *, int) override
    {
        m_probe.note("height");
        return -1;
    }
    void didScroll(TableView *) override { m_probe.note("didScroll"); }

private:
    Probe &m_probe;
};

// A list table as the app writes them: its own data source and delegate
// (unless given others), an empty-state view built on every reload while it
// has no rows, and a destructor that lets go of its data source and delegate.
class ListTable : public TableView, public TableViewDataSource, public TableViewDelegate
{
public:
    ListTable(Probe &probe, TableViewDataSource *dataSource, TableViewDelegate *delegate, QWidget *parent)
        : TableView(Style::Plain, parent), m_probe(probe)
    {
        // A null argument means the table feeds itself, which is the "its own" case of
        // tableGoesQuietly.
        setDataSource(dataSource ? dataSource : this);
        setDelegate(delegate ? delegate : this);
    }
    // Both are cleared in this destructor, so by the time the TableView part is destroyed it holds
    // neither its own interfaces nor another's.
    ~ListTable() override
    {
        setDataSource(nullptr);
        setDelegate(nullptr);
    }
    int numberOfRowsInSection(TableView *, int) override
    {
        m_probe.note("rows");
        return 0;
    }
    TableViewCell *cellForRow(TableView *, const IndexPath &) override
    {
        m_probe.note("cell");
        return new TableViewCell;
    }
    void didScroll(TableView *) override { m_probe.note("didScroll"); }

protected:
    // Runs after each reload and notes it; when section 0 has no rows it builds and shows a new
    // empty-state label, so an empty list builds one label per reload.
    void didReloadData() override
    {
        m_probe.note("didReloadData");
        // numberOfRows here is the table's own count for section 0, not the data source's answer.
        if (numberOfRows(0) > 0)
            return;
        ++m_probe.emptyViewsBuilt;
        // Handing over a new empty view makes the table delete the old one, as
        // emptyViewLiesOverTheRows checks, so labels do not pile up.
        setEmptyView(new QLabel(QStringLiteral("没有记录哦")));
        setEmptyViewVisible(true);
    }

private:
    Probe &m_probe;
};

// A screen holding a list table; its destructor reloads the table, as a
// screen that tidies its list on the way out would.
class ListScreen : public ViewController
{
public:
    ListScreen(Probe &probe, TableViewDataSource *dataSource, TableViewDelegate *delegate, bool reloadsOnTheWayOut)
        : m_probe(probe), m_dataSource(dataSource), m_delegate(delegate), m_reloadsOnTheWayOut(reloadsOnTheWayOut)
    {
    }
    ~ListScreen() override
    {
        // Guarded by the QPointer: if the table was deleted first, nothing is reloaded.
        if (m_reloadsOnTheWayOut && m_table)
            m_table->reloadData();
    }
    // Set in loadView; goes null when the table is deleted, which tableGoesQuietly reads right
    // after the push.
    QPointer<ListTable> m_table;

protected:
    // Builds on the base view and adds the table to a margin-free layout, so the table fills the
    // screen and is a child of the view.
    QWidget *loadView() override
    {
        auto *view = ViewController::loadView();
        auto *layout = new QVBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        m_table = new ListTable(m_probe, m_dataSource, m_delegate, view);
        layout->addWidget(m_table);
        return view;
    }

private:
    Probe &m_probe;
    TableViewDataSource *m_dataSource;
    TableViewDelegate *m_delegate;
    bool m_reloadsOnTheWayOut;
};

} // namespace

// The test class; m_home, m_rows and m_table are rebuilt for each test by init and makeTable and
// released in cleanup in a fixed order.
class TestTableView : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppHome> m_home;
    std::unique_ptr<Rows> m_rows;
    std::unique_ptr<TableView> m_table;

    // Replaces any earlier table, so m_table owns at most one; with show false the table stays
    // hidden, which refreshFromCodeRunsOnceOnScreen needs.
    TableView *makeTable(TableView::Style style = TableView::Style::Plain, bool show = true)
    {
        m_table = std::make_unique<TableView>(style);
        m_table->resize(375, 603);
        m_table->setDataSource(m_rows.get());
        m_table->setDelegate(m_rows.get());
        if (show) {
            m_table->show();
            // Lets the shown table lay out and load its first cells before the test asks for them.
            QCoreApplication::processEvents();
        }
        return m_table.get();
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        // Animations run instantly in every test.
        Animation::setInstant(true);
        m_rows = std::make_unique<Rows>();
    }
    void cleanup()
    {
        // The table goes before m_rows because it points at m_rows as its data source and
        // delegate.
        m_table.reset();
        m_rows.reset();
        Window::reset();
        // Carries out deleteLater calls made during teardown while the TestAppHome still exists.
        flushDeletions();
        m_home.reset();
    }

    void tenThousandRowsStayLight()
    {
        TableView *table = makeTable();
        QCOMPARE(table->numberOfRows(0), 10000);
        QCOMPARE(table->contentHeight(), 10000 * 44);
        // 603 / 44 is 13 whole rows, plus 2 for rows partly shown at top and bottom: 15.
        const int onScreen = 603 / 44 + 2;
        // Adds two 88-pixel margins' worth of rows (2 * 88 / 44 = 4) and 4 more as slack: 15 + 4 +
        // 4 = 23 cells at most.
        const int ceiling = onScreen + 2 * 88 / 44 + 4;
        QVERIFY(table->liveCellCount() <= ceiling);
        int maxLive = 0;
        // Steps 250 pixels at a time over all 440000 pixels of content, tracking the largest
        // number of live cells at any offset.
        for (int offset = 0; offset <= table->contentHeight(); offset += 250) {
            table->setContentOffset(offset);
            maxLive = std::max(maxLive, table->liveCellCount());
        }
        QVERIFY2(maxLive <= ceiling, qPrintable(QString::number(maxLive)));
        QVERIFY2(m_rows->created <= ceiling, qPrintable(QString::number(m_rows->created)));
        // Over 10000 rows with at most 23 cells built, nearly every row has to come from the pool.
        QVERIFY(m_rows->reuses > 9000);
        // Cells waiting for deletion still sit under the viewport until the flush, so they are
        // flushed before counting children.
        flushDeletions();
        QVERIFY(table->viewport()->findChildren<TableViewCell *>().size() <= ceiling);
        // At the bottom, the last rows have cells with their own texts.
        TableViewCell *last = table->cellForRowAt(IndexPath(0, 9999));
        QVERIFY(last);
        QCOMPARE(last->textLabel()->text(), QStringLiteral("row 0-9999"));
        // The last offset is at least the content height, so the view rests at the end and the
        // last cell ends on the viewport's bottom pixel.
        QCOMPARE(last->geometry().bottom(), table->viewport()->height() - 1);
        // The first row is far off screen, so it has no cell.
        QVERIFY(!table->cellForRowAt(IndexPath(0, 0)));
        QCOMPARE(table->indexPathForCell(last), IndexPath(0, 9999));
        QCOMPARE(table->indexPathForRowAt(last->geometry().center()), IndexPath(0, 9999));
        QVERIFY(table->indexPathsForVisibleRows().contains(IndexPath(0, 9999)));
    }

    // A step of scrolling moves what is on show as one piece: only the rows
    // that reach into the strip that comes into view (or under the moving
    // scroll indicator) are painted.
    void scrollingPaintsOnlyWhatComesIntoView()
    {
        QWidget window;
        window.resize(320, 480);
        auto *table = new TableView(TableView::Style::Plain, &window);
        table->setGeometry(window.rect());
        Rows rows;
        rows.rows = {200};
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Scrolls away from the top first so the step below is a plain scroll in the middle of the
        // list.
        table->verticalScrollBar()->setValue(100);
        // Waits until the window is exposed again (or has no handle), so paints from the first
        // scroll are done before the filter goes in.
        QTRY_VERIFY(!window.windowHandle() || window.windowHandle()->isExposed());
        QCoreApplication::processEvents();
        // An application-wide filter notes every TableViewCell that receives a paint event, and
        // never swallows the event.
        struct Paints : QObject {
            QWidget *viewport = nullptr;
            QSet<QWidget *> cells;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Paint) {
                    if (auto *cell = qobject_cast<TableViewCell *>(watched))
                        cells.insert(cell);
                }
                return false;
            }
        } paints;
        qApp->installEventFilter(&paints);
        // Only used in the failure message, to show how many rows were on screen.
        const int cellsOnShow = int(table->viewport()->findChildren<TableViewCell *>().size());
        // A 12-pixel step.
        table->verticalScrollBar()->setValue(112);
        // Painted on the window's next frame.
        QTRY_VERIFY(!paints.cells.isEmpty());
        qApp->removeEventFilter(&paints);
        // 12 pixels at the bottom reach into a row or two, and the scroll
        // indicator's old and new places into a row each: never all of them.
        QVERIFY2(paints.cells.size() <= 4, qPrintable(QStringLiteral("%1 of %2 rows painted").arg(paints.cells.size()).arg(cellsOnShow)));
    }

    void scrollToRowAndHeights()
    {
        m_rows->rows = {50};
        // Row 0 is 100 high, row 1 is 0 high, and every other row keeps the 44-pixel default.
        m_rows->rowHeights = {{0, 100}, {1, 0}};
        TableView *table = makeTable();
        QCOMPARE(table->rectForRow(IndexPath(0, 0)), QRect(0, 0, 375, 100));
        QCOMPARE(table->rectForRow(IndexPath(0, 2)).top(), 100); // a 0-high row takes no room
        // A row with no height gets no cell.
        QVERIFY(!table->cellForRowAt(IndexPath(0, 1)));
        table->scrollToRow(IndexPath(0, 30), TableView::ScrollPosition::Top);
        // Row 30 starts after row 0 (100), row 1 (0) and rows 2 to 29 (28 rows of 44): 100 + 1232
        // = 1332.
        QCOMPARE(table->contentOffset(), 100 + 28 * 44);
        QCOMPARE(table->cellForRowAt(IndexPath(0, 30))->y(), 0);
        table->scrollToRow(IndexPath(0, 2), TableView::ScrollPosition::None);
        // With ScrollPosition::None the table moves only as far as needed; row 2 starts at 100,
        // above the offset of 1332, so it is brought to the top edge.
        QCOMPARE(table->contentOffset(), 100);
        // Section 3 does not exist, so its rectangle is null.
        QVERIFY(table->rectForRow(IndexPath(3, 0)).isNull());
    }

    void tapSelectsAndDragScrolls()
    {
        m_rows->rows = {100};
        TableView *table = makeTable();
        TableViewCell *cell = table->cellForRowAt(IndexPath(0, 3));
        QVERIFY(cell);
        // A click inside row 3's cell selects it and reports the selection to the delegate.
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(100, 20));
        QCOMPARE(m_rows->selected, QList<IndexPath>{IndexPath(0, 3)});
        QVERIFY(cell->isSelected());
        QCOMPARE(table->indexPathForSelectedRow(), IndexPath(0, 3));
        // Deselecting from code clears the cell's state; selected stays at one entry.
        table->deselectRow(IndexPath(0, 3));
        QVERIFY(!cell->isSelected());

        // Pressing on row 5 and moving up 300 pixels scrolls the content down by 300.
        drag(table->cellForRowAt(IndexPath(0, 5)), QPoint(100, 20), -300);
        QCOMPARE(m_rows->selected.size(), 1); // a drag is no tap
        QCOMPARE(table->contentOffset(), 300);

        table->setAllowsSelection(false);
        // With selection off, a tap reaches no delegate.
        QTest::mouseClick(table->cellForRowAt(IndexPath(0, 10)), Qt::LeftButton, {}, QPoint(100, 20));
        QCOMPARE(m_rows->selected.size(), 1);
    }

    void reloadAsksAgain()
    {
        m_rows->rows = {3};
        TableView *table = makeTable();
        // Three rows fit on screen, so all three have cells.
        QCOMPARE(table->visibleCells().size(), 3);
        m_rows->rows = {5, 2};
        table->reloadData();
        QCOMPARE(table->numberOfSections(), 2);
        // Two sections of 5 and 2 rows: seven cells on show.
        QCOMPARE(table->visibleCells().size(), 7);
        // The three cells from the first load were handed back to the pool by the reload and
        // reused, so only four more were built.
        QCOMPARE(m_rows->created, 7); // the first three came back from the pool
        m_rows->displayed.clear();
        // Reloading one row asks for that row alone, so willDisplayCell fires once.
        table->reloadRows({IndexPath(1, 1)});
        QCOMPARE(m_rows->displayed, QList<IndexPath>{IndexPath(1, 1)});
    }

    void sectionHeadersAndFooters()
    {
        // Four grouped sections; the 300-row last section makes the content long enough to scroll
        // section 1 away.
        m_rows->rows = {2, 2, 2, 300};
        TableView *table = makeTable(TableView::Style::Grouped);
        QPointer<QWidget> header = m_rows->headers.value(1);
        QVERIFY(header);
        QCOMPARE(header->parentWidget(), table->viewport());
        // Grouped sections: 18 above and below by default, 30 for section 1's own header.
        QCOMPARE(table->rectForRow(IndexPath(0, 0)).top(), 18);
        // Section 0 has 18 above, two 44-pixel rows (88) and 18 below, so section 1's 30-high
        // header starts at 124.
        QCOMPARE(header->geometry(), QRect(0, 18 + 88 + 18, 375, 30));
        QCOMPARE(table->rectForRow(IndexPath(1, 0)).top(), 18 + 88 + 18 + 30);
        bool titled = false;
        // Looks only at the viewport's direct children for the label that shows section 2's title
        // string.
        for (QLabel *label : table->viewport()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            titled = titled || label->text() == QStringLiteral("第三组");
        QVERIFY(titled); // the data source's plain title
        // The table owns the header: it goes when it scrolls away.
        table->setContentOffset(5000);
        QVERIFY(header.isNull());
        table->setContentOffset(0);
        // Scrolling back asks the delegate again, and the new header replaces the null entry.
        QVERIFY(m_rows->headers.value(1));
    }

    void refreshFromCodeRunsOnceOnScreen()
    {
        m_rows->rows = {20};
        // Built hidden, so the refresh begins before the table is on screen.
        TableView *table = makeTable(TableView::Style::Plain, false);
        int refreshes = 0;
        // The lambda captures refreshes by reference; the table dies in cleanup, after this frame,
        // so it never runs later.
        table->setRefreshHandler([&] { ++refreshes; });
        table->beginRefreshing();
        QVERIFY(table->isRefreshing());
        QCoreApplication::processEvents();
        // While the table is hidden the handler waits.
        QCOMPARE(refreshes, 0); // not on screen yet
        table->show();
        QTRY_COMPARE(refreshes, 1);
        // The content is pushed down by the refresh header's height, which shows as a negative
        // offset.
        QCOMPARE(table->contentOffset(), -TableView::kRefreshHeight);
        auto *header = table->viewport()->findChild<QWidget *>(QStringLiteral("refreshHeader"));
        QVERIFY(header && header->isVisible());
        // A second begin during a refresh does not run the handler again.
        table->beginRefreshing(); // already refreshing
        QCoreApplication::processEvents();
        QCOMPARE(refreshes, 1);
        table->endRefreshing();
        QVERIFY(!table->isRefreshing());
        QCOMPARE(table->contentOffset(), 0);
        QVERIFY(!header->isVisible());

        // Ended before it reached the screen: the handler never runs.
        auto second = std::make_unique<TableView>();
        int other = 0;
        second->setRefreshHandler([&] { ++other; });
        second->beginRefreshing();
        // Ended before it was shown, so the refresh that was pending is dropped.
        second->endRefreshing();
        second->show();
        QCoreApplication::processEvents();
        QCOMPARE(other, 0);
    }

    void pullingDownRefreshes()
    {
        m_rows->rows = {20};
        TableView *table = makeTable();
        int refreshes = 0;
        table->setRefreshHandler([&] { ++refreshes; });
        // An 80-pixel pull springs back without refreshing.
        drag(table->cellForRowAt(IndexPath(0, 1)), QPoint(100, 10), 80); // too short
        QCOMPARE(refreshes, 0);
        QCOMPARE(table->contentOffset(), 0);
        // A 200-pixel pull passes the threshold: the handler runs once and the table stays
        // refreshing.
        drag(table->cellForRowAt(IndexPath(0, 1)), QPoint(100, 10), 200);
        QCOMPARE(refreshes, 1);
        QVERIFY(table->isRefreshing());
        table->endRefreshing();
        // The wheel at the top does it too.
        QWheelEvent wheel(QPointF(100, 100), table->viewport()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(table->viewport(), &wheel);
        QApplication::sendEvent(table->viewport(), &wheel);
        // The two notches together give one more refresh, bringing the count to 2.
        QCOMPARE(refreshes, 2);
    }

    void reachingTheBottomLoadsMoreOnce()
    {
        m_rows->rows = {40};
        TableView *table = makeTable();
        int loads = 0;
        table->setLoadMoreHandler([&] { ++loads; });
        // A reload by itself does not count as reaching the bottom.
        table->reloadData();
        QCOMPARE(loads, 0);
        // Asking for an offset of the full content height leaves the view at its end, which starts
        // a load.
        table->setContentOffset(table->contentHeight());
        QCOMPARE(loads, 1);
        QVERIFY(table->isLoadingMore());
        auto *footer = table->viewport()->findChild<QWidget *>(QStringLiteral("loadMoreFooter"));
        QVERIFY(footer && footer->isVisible());
        table->setContentOffset(0);
        table->setContentOffset(table->contentHeight());
        // While a load is running, reaching the bottom again does not start another.
        QCOMPARE(loads, 1); // still loading
        m_rows->rows = {60};
        // New rows are loaded before ending, so the list is longer when the next bottom is
        // reached.
        table->reloadData();
        table->endLoadingMore();
        QVERIFY(!footer->isVisible());
        table->setContentOffset(table->contentHeight());
        QCOMPARE(loads, 2);
        table->endLoadingMore();
        // With load-more off, reaching the bottom starts nothing.
        table->setLoadMoreEnabled(false);
        table->setContentOffset(0);
        table->setContentOffset(table->contentHeight());
        QCOMPARE(loads, 2);

        // A short list loads more when pulled up past its end.
        table->setLoadMoreEnabled(true);
        m_rows->rows = {2};
        table->reloadData();
        // Two rows do not fill the viewport, so only a 200-pixel upward pull past the end can
        // reach the bottom.
        drag(table->cellForRowAt(IndexPath(0, 1)), QPoint(100, 20), -200);
        QCOMPARE(loads, 3);
    }

    // At the end of a list (the last page answered at once, as a fast server
    // does) one gesture asks once: the wheel's notches are not a gesture each.
    void pullUpAsksOncePerGesture_data()
    {
        QTest::addColumn<QString>("gestures"); // w/u: a notch down/up, t: a touchpad scroll begins,
        QTest::addColumn<int>("loads");        // d: a drag past the end, '.': 50 ms, '_': 1 s
        // The expected load counts: notches 50 ms apart are one gesture, while a 1 s pause, a
        // notch back up or a new touchpad scroll starts another.
        QTest::newRow("a burst of notches") << "w.w.w.w.w.w.w.w.w.w.w.w" << 1;
        QTest::newRow("two bursts") << "w.w.w.w_w.w.w" << 2;
        QTest::newRow("a slow wheel, a pause before each notch") << "w_w_w" << 3;
        QTest::newRow("back up a notch and down again") << "w.w.u.w.w" << 2;
        QTest::newRow("a touchpad scroll begins anew") << "w.w.t.w" << 2;
        // Each drag is a gesture of its own.
        QTest::newRow("two drags") << "dd" << 2;
    }
    void pullUpAsksOncePerGesture()
    {
        QFETCH(QString, gestures);
        m_rows->rows = {40};
        TableView *table = makeTable();
        int loads = 0;
        // The handler ends the load at once, so only the table's rule of one load per gesture
        // keeps the count down.
        table->setLoadMoreHandler([&] {
            ++loads;
            table->endLoadingMore(); // nothing more came
        });
        // Reaching the end starts one load before the gestures begin; the count is then reset.
        table->setContentOffset(table->contentHeight());
        loads = 0;
        // With the clock under the test's control, '.' and '_' move time by exactly 50 ms and 1 s.
        Clock::setManual(true);
        // Puts a full second between the first load and the first gesture.
        Clock::advance(1.0);
        for (const QChar step : std::as_const(gestures)) {
            switch (step.toLatin1()) {
            case 'w': wheel(table->viewport(), -120); break;
            case 'u': wheel(table->viewport(), 120); break;
            // A notch that begins a touchpad scroll phase.
            case 't': wheel(table->viewport(), -120, Qt::ScrollBegin); break;
            // Drags on the viewport itself from y 400, 200 pixels up, past the end of the list.
            case 'd': drag(table->viewport(), QPoint(100, 400), -200); break;
            case '.': Clock::advance(0.05); break;
            case '_': Clock::advance(1.0); break;
            }
        }
        // Puts the clock back before checking, so a failed check leaves it running normally.
        Clock::setManual(false);
        QTEST(loads, "loads");
    }

    void emptyViewLiesOverTheRows()
    {
        // One section with no rows, under a 100-high table header.
        m_rows->rows = {0};
        TableView *table = makeTable();
        auto *header = new QWidget;
        header->resize(375, 100);
        table->setTableHeaderView(header);
        auto *empty = new QLabel(QStringLiteral("没有记录哦"));
        table->setEmptyView(empty);
        // An empty view stays hidden until it is asked to show.
        QVERIFY(!empty->isVisible());
        table->setEmptyViewVisible(true);
        QVERIFY(empty->isVisible());
        // The empty view fills what is below the header: from y 100, 603 - 100 = 503 high.
        QCOMPARE(empty->geometry(), QRect(0, 100, 375, 603 - 100));
        QCOMPARE(header->geometry(), QRect(0, 0, 375, 100));
        // The list still refreshes under it.
        int refreshes = 0;
        table->setRefreshHandler([&] { ++refreshes; });
        // A pull on the empty view still reaches the table and starts a refresh.
        drag(empty, QPoint(100, 50), 200);
        QCOMPARE(refreshes, 1);
        table->endRefreshing();
        table->setEmptyViewVisible(false);
        QVERIFY(!empty->isVisible());
        QPointer<QWidget> old = empty;
        // Setting a new empty view deletes the one it replaces.
        table->setEmptyView(new QLabel);
        QVERIFY(old.isNull());
    }

    // Labels in cells are coloured through WindowText like everywhere else;
    // the viewport's Base role must not turn them into Text (black).
    void labelsInCellsKeepTheirColour()
    {
        m_rows->rows = {3};
        TableView *table = makeTable();
        TableViewCell *cell = table->cellForRowAt({0, 0});
        QVERIFY(cell);
        // A label added to a cell's content view, with a pure red WindowText, checked through a
        // grab of the label.
        auto *label = new QLabel(QStringLiteral("■■■■"), cell->contentView());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
        label->setPalette(palette);
        QCOMPARE(label->foregroundRole(), QPalette::WindowText);
        label->adjustSize();
        label->show();
        const QImage image = label->grab().toImage();
        bool red = false;
        // Scans the middle line of the grab for one exactly red pixel from the label's glyphs.
        for (int x = 0; x < image.width() && !red; ++x)
            red = image.pixelColor(x, image.height() / 2) == QColor(255, 0, 0);
        QVERIFY(red);
    }

    void tableOutlivesItsDataSource()
    {
        m_rows->rows = {5};
        TableView *table = makeTable();
        // The Rows goes while the table lives; the table's data source and delegate then read
        // null.
        m_rows.reset();
        QVERIFY(!table->dataSource());
        QVERIFY(!table->delegate());
        table->reloadData();
        // With no data source a reload leaves no sections and no cells.
        QCOMPARE(table->TableView::numberOfSections(), 0);
        QCOMPARE(table->visibleCells().size(), 0);
    }

    // A table whose empty state shows goes with what holds it: it asks
    // nothing more of its data source and delegate, and builds no view on its
    // way out, wherever it is (a root taken out of the window has left the
    // window's focus chain before its children go: a view built and
    // re-parented there brings the program down).
    void tableGoesQuietly_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("feed");
        for (const char *where : {"in the window", "out of the window", "the window goes", "popped screen",
                                  "popped screen that reloads on its way out"}) {
            for (const char *feed : {"its own", "another's, gone first", "another's data source gone first"}) {
                QTest::addRow("%s, %s", where, feed) << QString::fromLatin1(where) << QString::fromLatin1(feed);
            }
        }
    }
    void tableGoesQuietly()
    {
        QFETCH(QString, where);
        QFETCH(QString, feed);
        Probe probe;
        // Two Feeds share the Probe, so every ask from either lands in the same lists.
        auto first = std::make_unique<Feed>(probe);
        auto second = std::make_unique<Feed>(probe);
        // Left null for "its own", which makes the ListTable feed itself.
        TableViewDataSource *dataSource = nullptr;
        TableViewDelegate *delegate = nullptr;
        if (feed == QLatin1String("another's, gone first")) {
            dataSource = first.get();
            delegate = first.get();
        } else if (feed == QLatin1String("another's data source gone first")) {
            dataSource = first.get();
            // Data source and delegate come from different feeds, so only the data source goes
            // first.
            delegate = second.get();
        }

        Window *window = Window::instance();
        window->show();
        QPointer<ListTable> table;
        QPointer<QWidget> holder;
        QPointer<ViewController> screen;
        NavigationController *navigation = nullptr;
        // Both screen cases push a ListScreen onto a navigation controller whose root is a plain
        // ViewController; "way out" chooses whether the screen reloads in its destructor.
        if (where.startsWith(QLatin1String("popped screen"))) {
            auto *list = new ListScreen(probe, dataSource, delegate, where.endsWith(QLatin1String("way out")));
            screen = list;
            navigation = new NavigationController(new ViewController);
            window->setRootViewController(navigation);
            navigation->push(list, false);
            table = list->m_table;
        } else {
            // The other cases hold the table in a plain widget inside the window.
            holder = new QWidget(window);
            holder->setGeometry(window->rect());
            auto *layout = new QVBoxLayout(holder);
            table = new ListTable(probe, dataSource, delegate, holder);
            layout->addWidget(table);
            holder->show();
        }
        // Lets the table show and reload, which builds its empty-state view.
        QCoreApplication::processEvents();
        QVERIFY(table);
        QVERIFY(table->isVisible());
        QVERIFY(table->isEmptyViewVisible());
        QVERIFY(probe.emptyViewsBuilt > 0);

        // The feed that goes first goes while the table is whole; the table
        // shows its rows from nobody on the next turn.
        if (dataSource == first.get()) {
            first.reset();
            QVERIFY(!table->dataSource());
            // The delegate is null unless it is the second Feed, which is still alive.
            QCOMPARE(table->delegate() == nullptr, delegate != second.get());
            QCOMPARE(table->TableView::numberOfSections(), 0);
        }
        flushDeletions();
        QVERIFY(table->isEmptyViewVisible());
        const int built = probe.emptyViewsBuilt;
        // From here on every ask is also recorded as asked while going.
        probe.going = true;
        if (where == QLatin1String("in the window")) {
            delete holder.data();
        } else if (where == QLatin1String("out of the window")) {
            // Takes the holder out of the window before deleting it, so the table goes outside the
            // window.
            holder->setParent(nullptr);
            delete holder.data();
        } else if (where == QLatin1String("the window goes")) {
            Window::reset();
        } else {
            // An animated pop keeps the screen until deferred deletions run; the flush that
            // follows destroys it.
            navigation->pop(true);
            QVERIFY(screen);
            flushDeletions();
        }
        QVERIFY(!table);
        QVERIFY(!screen);
        // Once teardown began the table asked nothing and built no new empty view.
        QCOMPARE(probe.askedWhileGoing, QStringList());
        QCOMPARE(probe.emptyViewsBuilt, built);
        // What a table let go of may go after it.
        second.reset();
        flushDeletions();
    }

    // A view handed to a table that is going (a screen that sets its footer
    // on the way out, then lays it out) is refused but not deleted: its holder
    // goes on using it, the table keeps the view it had, and nothing leaks. A
    // view with a parent goes with that parent; one without goes with the
    // table, unless its holder has given it a parent by then.
    void viewsHandedToAGoingTableStayWithTheirHolder_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("owner");
        for (const char *slot : {"header", "footer", "empty state"}) {
            for (const char *owner : {"the table", "the holder", "nobody", "nobody, then the holder"})
                QTest::addRow("%s, child of %s", slot, owner) << QString::fromLatin1(slot) << QString::fromLatin1(owner);
        }
    }
    void viewsHandedToAGoingTableStayWithTheirHolder()
    {
        QFETCH(QString, slot);
        QFETCH(QString, owner);
        // Hands a view to the slot under test; held reads back what that slot holds.
        const auto hand = [&slot](TableView *table, QWidget *view) {
            if (slot == QLatin1String("header"))
                table->setTableHeaderView(view);
            else if (slot == QLatin1String("footer"))
                table->setTableFooterView(view);
            else
                table->setEmptyView(view);
        };
        const auto held = [&slot](TableView *table) {
            if (slot == QLatin1String("header"))
                return table->tableHeaderView();
            return slot == QLatin1String("footer") ? table->tableFooterView() : table->emptyView();
        };

        QPointer<QWidget> holder = new QWidget;
        // The table is a child of holder, so deleting holder would take the table with it.
        QPointer<TableView> table = new TableView(TableView::Style::Plain, holder);
        QPointer<QWidget> had = new QWidget;
        hand(table, had);
        QCOMPARE(held(table), had.data());
        // The parent the handed view starts with: the table, the holder or none.
        QWidget *parent = owner == QLatin1String("the table") ? static_cast<QWidget *>(table.data())
                          : owner == QLatin1String("the holder") ? holder.data()
                                                                 : nullptr;
        QPointer<QLabel> view = new QLabel(parent);

        // From here the table refuses views handed to it.
        table->beginTeardown();
        hand(table, view);
        QVERIFY(view);
        // The refused view is not reparented and not deleted.
        QCOMPARE(view->parentWidget(), parent);
        // The slot still holds the view it had.
        QCOMPARE(held(table), had.data());
        // The holder goes on with it.
        view->setText(QStringLiteral("撤回转让"));
        view->resize(375, 60);
        QCOMPARE(view->text(), QStringLiteral("撤回转让"));
        QCOMPARE(view->size(), QSize(375, 60));
        if (owner == QLatin1String("nobody, then the holder"))
            view->setParent(holder);

        // The earlier view goes with the table.
        delete table.data();
        QVERIFY(!had);
        // The view survives only when the holder parents it, from the start or later; in the other
        // cases it went with the table.
        const bool holderKeepsIt = owner.endsWith(QLatin1String("the holder"));
        QCOMPARE(bool(view), holderKeepsIt);
        // Deleting the holder takes the view in every case.
        delete holder.data();
        QVERIFY(!view);
    }

    void renderSampleScreen()
    {
        // A More-style screen: tab bar, navigation bar, grouped table.
        class MoreScreen : public ViewController, public TableViewDataSource, public TableViewDelegate
        {
        public:
            QWidget *loadView() override
            {
                auto *table = new TableView(TableView::Style::Grouped);
                table->setDataSource(this);
                table->setDelegate(this);
                return table;
            }
            int numberOfSections(TableView *) override { return 2; }
            int numberOfRowsInSection(TableView *, int section) override { return section == 0 ? 2 : 3; }
            TableViewCell *cellForRow(TableView *table, const IndexPath &path) override
            {
                // Function-local statics built once and shared by every call.
                static const QStringList titles{"公告", "邀请好友", "帮助中心", "客服服务", "版本信息"};
                static const QStringList details{"", "", "", "400-820-8820", "1.0.0"};
                TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("cell"));
                if (!cell)
                    cell = new TableViewCell(TableViewCell::Style::Value1, QStringLiteral("cell"));
                // Maps a row to its place in the lists: section 0 gives 0 and 1, section 1 gives 2
                // to 4 (section 1, row 2 is 2 + 2 = 4).
                const int i = path.section * 2 + path.row;
                cell->textLabel()->setText(titles.at(i));
                cell->detailTextLabel()->setText(details.at(i));
                // A 22x22 transparent pixmap with a filled circle, drawn again for every cell.
                QPixmap icon(22, 22);
                icon.fill(Qt::transparent);
                QPainter p(&icon);
                p.setRenderHint(QPainter::Antialiasing);
                p.setBrush(QColor("#f5a623"));
                p.setPen(Qt::NoPen);
                p.drawEllipse(1, 1, 20, 20);
                p.end();
                cell->imageView()->setPixmap(icon);
                // Rows without detail text show a disclosure indicator; the others show none.
                cell->setAccessoryType(details.at(i).isEmpty() ? TableViewCell::AccessoryType::DisclosureIndicator
                                                               : TableViewCell::AccessoryType::None);
                return cell;
            }
            double heightForHeaderInSection(TableView *, int) override { return 7; }
            double heightForFooterInSection(TableView *, int) override { return 7; }
        };

        auto *tabs = new TabBarController;
        QList<ViewController *> roots;
        const QStringList names{"首页", "产品列表", "我的账户", "更多"};
        for (int i = 0; i < 4; ++i) {
            // Only the fourth root is a MoreScreen; the rest are plain controllers.
            ViewController *root = i == 3 ? static_cast<ViewController *>(new MoreScreen) : new ViewController;
            root->setTitle(names.at(i));
            auto *nav = new NavigationController(root);
            nav->navigationBar()->setBarColor(QColor("#1e88e5"));
            nav->navigationBar()->setTitleColor(Qt::white);
            nav->navigationBar()->setTintColor(Qt::white);
            nav->navigationBar()->setShadowVisible(false);
            roots << nav;
        }
        tabs->setViewControllers(roots);
        // Every tab gets a rounded-square icon, drawn in the tint colour for the selected fourth
        // tab and in grey for the others.
        for (int i = 0; i < 4; ++i) {
            QPixmap image(26, 26);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(i == 3 ? QColor("#1e88e5") : QColor("#929292"), 2));
            p.drawRoundedRect(QRectF(3, 3, 20, 20), 5, 5);
            p.end();
            tabs->setTabBarItem(i, TabBarItem{names.at(i), image, image, {}, QColor("#1e88e5"), i});
        }
        // Selects the fourth tab so its table is on screen for the grab.
        tabs->setSelectedIndex(3);
        Window *window = Window::instance();
        window->setRootViewController(tabs);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage shot = window->grab().toImage();
        // The window grab is expected to be 375x667.
        QCOMPARE(shot.size(), QSize(375, 667));
        // Bar colour at the top, table background between the groups, tab bar at the bottom.
        QCOMPARE(QColor(shot.pixel(5, 30)), QColor("#1e88e5"));
        // Three pixels down from the bar's bottom at y 64 is expected to show the grouped table's
        // background.
        QCOMPARE(QColor(shot.pixel(5, 64 + 3)), QColor(0xef, 0xef, 0xf4));
        QCOMPARE(QColor(shot.pixel(5, 667 - 20)), QColor(0xf7, 0xf7, 0xf7));
        // Screenshots go to a folder beside the test binary's folder, created if missing.
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
        QDir().mkpath(dir);
        QVERIFY(shot.save(dir + QStringLiteral("/platform_more_screen.png")));

        // A pushed list: back arrow, right item, the tab bar hidden, the refresh header showing.
        auto *list = new ViewController;
        list->setTitle(QStringLiteral("投资记录"));
        list->setHidesBottomBarWhenPushed(true);
        list->navigationItem()->setRightItem(new BarButtonItem(QStringLiteral("筛选")));
        auto *table = new TableView;
        m_rows->rows = {30};
        // The table gets m_rows only as data source, with no delegate; cleanup still resets the
        // window before m_rows.
        table->setDataSource(m_rows.get());
        // An empty refresh handler, so beginRefreshing below shows the refresh header in the
        // screenshot.
        table->setRefreshHandler([] {});
        auto *layout = new QVBoxLayout(list->view());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(table);
        // Pushed without animation onto the fourth tab's navigation controller.
        static_cast<NavigationController *>(roots.at(3))->push(list, false);
        table->beginRefreshing();
        QCoreApplication::processEvents();
        QVERIFY(!tabs->isTabBarShown());
        QVERIFY(window->grab().save(dir + QStringLiteral("/platform_pushed_list.png")));
    }
};

QUORVEL_TEST_MAIN(TestTableView)
#include "tst_tableview.moc"
