/*
 * Exercises the paged-list machinery against the sandbox's loan list. ListScreen wires an
 * NvTableView to an NvPagedRows of product ids and records every Request the pager emits. It
 * either sends each request through P2PProductService or, when autoSend is off, leaves it for the
 * test to answer by hand. Answers go back through pageArrived or pageFailed, and the answers
 * counter lets settle wait until every recorded request has been answered. Tests drive refresh,
 * loadMore and the table's pull controls, then read the rows, the page numbers the server saw, the
 * empty view and the network-problem view. The last two tests cover PagedContainer, which switches
 * child controllers from a segmented control.
 */
#include "tst_productlists_support.h"

#include "api/P2PProductService.h"
#include "platform/Button.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "ui/NVRootViewController.h"
#include "ui/NetworkProblemView.h"
#include "ui/NvPagedList.h"
#include "ui/NvTableView.h"

#include <QHBoxLayout>

using namespace ProductTest;

namespace {

// pagesAsked on this path lists the page numbers in the order the server received them.
const QString kListPath = QStringLiteral("/app/invest/investList.html");

// A screen with a table whose rows are the product ids of a paged list fed
// by the sandbox's loan list.
class ListScreen : public NVRootViewController, public TableViewDataSource
{
public:
    ListScreen()
    {
        table = new NvTableView(view());
        table->registerCellFactory(QStringLiteral("row"), [] { return new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row")); });
        table->resize(375, 600);
        pages = new NvPagedRows<QString>(table, this);
        table->setDataSource(this);
        // Every request is recorded even with autoSend off, which is what lets tests answer
        // requests themselves with the exact Request, serial included.
        pages->setRequestHandler([this](const NvPagedList::Request &request) {
            asked.append(request);
            if (!autoSend)
                return;
            send(request);
        });
    }
    // A QPointer guards the callback, so an answer that arrives after the screen is deleted is
    // dropped instead of touching freed members. Every answer bumps answers, success or failure,
    // because settle compares that count with asked. Only errCode 1 together with a page counts as
    // success, and its rows are the items' ids in server order. Any other outcome is reported as
    // pageFailed for the same request.
    void send(const NvPagedList::Request &request)
    {
        const QPointer<ListScreen> self(this);
        P2PProductService::createProductListWithPageNumber(
            request.page, [self, request](const std::optional<NvPagedData<BorrowListItemModel>> &page,
                                          const NvAppError &error) {
                if (!self)
                    return;
                ++self->answers;
                if (error.errCode() == 1 && page) {
                    std::vector<QString> rows;
                    for (const BorrowListItemModel &item : page->dataArray)
                        rows.push_back(item.id);
                    self->pages->pageArrived(request, rows);
                } else {
                    self->pages->pageFailed(request);
                }
            });
    }
    // Detaches the data source first, so a table that outlives this destructor body cannot call
    // back into the screen.
    ~ListScreen() override { table->setDataSource(nullptr); }
    int numberOfRowsInSection(TableView *, int) override { return pages->count(); }
    TableViewCell *cellForRow(TableView *t, const IndexPath &indexPath) override
    {
        TableViewCell *cell = t->dequeueReusableCell(QStringLiteral("row"));
        // Row text comes straight from the pager, so it stays in step with the count reported by
        // numberOfRowsInSection.
        cell->textLabel()->setText(pages->rows()[size_t(indexPath.row)]);
        return cell;
    }
    // True only when the view exists and would be visible within this screen's view, not merely
    // when it has been created.
    bool networkProblemShown() { return networkProblemView() && networkProblemView()->isVisibleTo(view()); }

    NvTableView *table = nullptr;
    NvPagedRows<QString> *pages = nullptr;
    // Every request the pager has emitted, in order. Tests use its size to count requests and
    // last() to answer them by hand.
    QList<NvPagedList::Request> asked;
    int answers = 0;
    bool autoSend = true;
};

// Both ends are included, so ids(1001, 1010) gives ten strings.
QStringList ids(int from, int to)
{
    QStringList list;
    for (int id = from; id <= to; ++id)
        list.append(QString::number(id));
    return list;
}

QStringList rowsOf(const NvPagedRows<QString> &pages)
{
    return QStringList(pages.rows().begin(), pages.rows().end());
}

// A page controller that logs its appearance hooks.
class LoggingPage : public ViewController
{
public:
    // The log is borrowed and must outlive the page.
    explicit LoggingPage(QStringList *log, const QString &name) : m_log(log) { setObjectName(name); }

protected:
    void viewDidLoad() override { m_log->append(objectName() + QStringLiteral(" load")); }
    void viewWillAppear(bool) override { m_log->append(objectName() + QStringLiteral(" appear")); }
    void viewWillDisappear(bool) override { m_log->append(objectName() + QStringLiteral(" disappear")); }

private:
    QStringList *m_log;
};

} // namespace

class TestPagedList : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<App> m_app;
    // If the screen is deleted, settle's condition stays false, so the wait times out and settle
    // returns false instead of dereferencing a dead screen.
    QPointer<ListScreen> m_screen;

    // Waits until every request sent so far has its answer.
    bool settle()
    {
        return QTest::qWaitFor([this] { return m_screen && m_screen->answers >= m_screen->asked.size(); }, 5000);
    }
    // Each loadMore is awaited before the next, so pages are asked one at a time. It stops at the
    // first timeout and returns false.
    bool load(int times)
    {
        for (int i = 0; i < times; ++i) {
            m_screen->pages->loadMore();
            if (!settle())
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
        m_screen = new ListScreen;
        Window::instance()->setRootViewController(m_screen);
        Window::instance()->show();
        flushEvents();
    }
    void cleanup()
    {
        m_app.reset();
    }

    // The sandbox list has 26 items at ten per page: pages 1 and 2 are full, page 3 holds six (ids
    // 1021 to 1026), and page 4 is empty. Asking page 4 still moves loadedPage to 4 and leaves the
    // count at 26.
    void refreshReplacesAndLoadMoreAppends()
    {
        ListScreen &s = *m_screen;
        s.pages->refresh();
        QVERIFY(settle());
        QCOMPARE(rowsOf(*s.pages), ids(1001, 1010));
        QVERIFY(load(2));
        QCOMPARE(rowsOf(*s.pages), ids(1001, 1026));
        QCOMPARE(s.table->numberOfRows(0), 26);
        // Past the last page: asked for, appends nothing, no empty state.
        QVERIFY(load(1));
        QCOMPARE(s.pages->count(), 26);
        QCOMPARE(s.pages->loadedPage(), 4);
        QVERIFY(!s.pages->isShowingEmptyState());
        QVERIFY(!s.table->isLoadingMore());
        // Pulling down starts over at page 1.
        s.pages->refresh();
        QVERIFY(settle());
        QCOMPARE(rowsOf(*s.pages), ids(1001, 1010));
        QCOMPARE(m_app->pagesAsked(kListPath), (QList<int>{1, 2, 3, 4, 1}));
    }

    // After pages 1 and 2 load, the failing server makes the pull-up's page 3 fail and the
    // following refresh's page 1 fail too. The twenty rows stay through both failures. Once the
    // override is cleared, loadMore asks page 3, not page 4.
    void failedPageKeepsRowsAndIsAskedAgain()
    {
        ListScreen &s = *m_screen;
        s.pages->refresh();
        QVERIFY(settle());
        QVERIFY(load(1));
        m_app->server().setOverride(kListPath, failure());
        s.table->beginLoadingMore(); // the user pulls up
        QVERIFY(settle());
        QCOMPARE(rowsOf(*s.pages), ids(1001, 1020));
        QVERIFY(!s.table->isLoadingMore());
        QVERIFY(!s.pages->isShowingEmptyState());
        QVERIFY(!s.networkProblemShown());
        // A failed refresh with rows on show keeps them too, without the network-problem view.
        s.pages->refresh();
        QVERIFY(settle());
        QCOMPARE(s.pages->count(), 20);
        QVERIFY(!s.networkProblemShown());
        QVERIFY(!s.table->isRefreshing());

        m_app->server().clearOverride(kListPath);
        QVERIFY(load(1));
        // Page 3 failed, so page 3 is asked again and nothing is skipped.
        QCOMPARE(m_app->pagesAsked(kListPath), (QList<int>{1, 2, 3, 1, 3}));
        // Page 3's six rows are appended after the twenty that were kept.
        QCOMPARE(rowsOf(*s.pages), ids(1001, 1026));
    }

    void staleAnswerIsDropped()
    {
        ListScreen &s = *m_screen;
        s.pages->refresh();
        QVERIFY(settle());
        // A pull-up goes out, then a pull-down before its answer: only page 1 counts.
        s.table->beginLoadingMore();
        s.pages->refresh();
        // Three requests: the first refresh, the pull-up's page 2, and the second refresh. The
        // refresh is not held back while page 2 is still out.
        QCOMPARE(s.asked.size(), 3);
        QVERIFY(settle());
        QCOMPARE(rowsOf(*s.pages), ids(1001, 1010));
        QCOMPARE(s.pages->loadedPage(), 1);
        QVERIFY(!s.table->isLoadingMore());
        QVERIFY(!s.table->isRefreshing());
    }

    // With autoSend off the test answers by hand. Both refreshes ask page 1 but carry different
    // serials. Answers to the older request are refused by pageArrived and pageFailed alike, both
    // returning false, and neither changes the rows nor stops the spinner the later pull started.
    void staleAnswerArrivingLastChangesNothing()
    {
        ListScreen &s = *m_screen;
        s.autoSend = false;
        s.pages->refresh();
        const NvPagedList::Request first = s.asked.last();
        s.pages->refresh();
        const NvPagedList::Request second = s.asked.last();
        QCOMPARE(first.page, 1);
        QVERIFY(first.serial != second.serial);
        QVERIFY(s.pages->pageArrived(second, {QStringLiteral("new")}));
        s.table->beginRefreshing(); // a later pull is under way when the old answer comes
        QVERIFY(!s.pages->pageArrived(first, {QStringLiteral("old")}));
        QVERIFY(!s.pages->pageFailed(first));
        QCOMPARE(rowsOf(*s.pages), QStringList{QStringLiteral("new")});
        QVERIFY(s.table->isRefreshing());
    }

    // While the refresh is unanswered, a pull-up adds no request. Once page 1 arrives, the next
    // pull-up asks page 2.
    void loadMoreWaitsWhileARequestIsOut()
    {
        ListScreen &s = *m_screen;
        s.autoSend = false;
        s.pages->refresh();
        s.table->beginLoadingMore();
        QCOMPARE(s.asked.size(), 1);
        // The pull-up control is let go so that it can fire again later.
        QVERIFY(!s.table->isLoadingMore());
        QVERIFY(s.pages->pageArrived(s.asked.last(), {QStringLiteral("a")}));
        s.table->beginLoadingMore();
        QCOMPARE(s.asked.size(), 2);
        QCOMPARE(s.asked.last().page, 2);
    }

    // A spinner started from code followed by refresh must yield one page-1 request, not two. The
    // extra 50 ms gives a late duplicate time to reach pagesAsked.
    void spinnerStartedFromCodeAsksOnce()
    {
        ListScreen &s = *m_screen;
        s.pages->startRefreshing();
        s.pages->refresh();
        QVERIFY(settle());
        QTest::qWait(50);
        QCOMPARE(m_app->pagesAsked(kListPath), QList<int>{1});
        QCOMPARE(s.pages->count(), 10);
        QVERIFY(!s.table->isRefreshing());
    }

    void emptyStateOnlyForAnEmptyFirstPage_data()
    {
        QTest::addColumn<bool>("emptyFirst");
        QTest::newRow("empty page 1") << true;
        QTest::newRow("empty page 2") << false;
    }
    // The empty state appears only when page 1 comes back empty. An empty page 2 leaves the ten
    // rows of page 1 and shows no empty view.
    void emptyStateOnlyForAnEmptyFirstPage()
    {
        QFETCH(bool, emptyFirst);
        ListScreen &s = *m_screen;
        if (!emptyFirst) {
            s.pages->refresh();
            QVERIFY(settle());
        }
        // In the page-2 row the override is set only after page 1 has loaded real data.
        m_app->server().setOverride(kListPath, emptyPage(emptyFirst ? 1 : 2));
        if (emptyFirst)
            s.pages->refresh();
        else
            s.pages->loadMore();
        QVERIFY(settle());
        QCOMPARE(s.pages->isShowingEmptyState(), emptyFirst);
        QCOMPARE(s.table->isEmptyViewVisible(), emptyFirst);
        QCOMPARE(s.pages->count(), emptyFirst ? 0 : 10);
    }

    // A failed first page shows the network-problem view and neither empty indicator. Tapping its
    // retry button after the override is cleared loads page 1 and hides the view.
    void failedFirstPageShowsNetworkProblemAndRetries()
    {
        ListScreen &s = *m_screen;
        m_app->server().setOverride(kListPath, failure(-2, QStringLiteral("网络错误")));
        s.pages->refresh();
        QVERIFY(settle());
        QVERIFY(s.networkProblemShown());
        QVERIFY(!s.pages->isShowingEmptyState());
        QVERIFY(!s.table->isEmptyViewVisible());

        m_app->server().clearOverride(kListPath);
        Button *retry = s.networkProblemView()->refreshButtonView;
        QVERIFY(retry);
        retry->sendTouchUpInside();
        QVERIFY(settle());
        QCOMPARE(s.pages->count(), 10);
        QVERIFY(!s.networkProblemShown());
    }

    // A failed refresh hides the empty view left by an earlier empty page 1 and shows the
    // network-problem view in its place.
    void failedRefreshAfterAnEmptyFirstPageShowsNetworkProblem()
    {
        ListScreen &s = *m_screen;
        m_app->server().setOverride(kListPath, emptyPage(1));
        s.pages->refresh();
        QVERIFY(settle());
        QVERIFY(s.table->isEmptyViewVisible());
        m_app->server().setOverride(kListPath, failure());
        s.pages->refresh();
        QVERIFY(settle());
        QVERIFY(!s.table->isEmptyViewVisible());
        QVERIFY(s.networkProblemShown());
    }

    // Both pages load when the container is built, before either appears, and page 0 appears once
    // the screen goes on the window. A segment tap moves disappear and appear calls and visibility
    // to the new page, and setCurrentIndex keeps the control's selection in step.
    void containerLoadsEveryPageAndSwitches()
    {
        QStringList log;
        auto *screen = new ViewController;
        auto *host = new QWidget(screen->view());
        auto *control = new SegmentedControl({QStringLiteral("A"), QStringLiteral("B")}, screen->view());
        auto *a = new LoggingPage(&log, QStringLiteral("a"));
        auto *b = new LoggingPage(&log, QStringLiteral("b"));
        auto *container = new PagedContainer(screen, host, control, {a, b});
        QCOMPARE(log, (QStringList{QStringLiteral("a load"), QStringLiteral("b load")}));
        QCOMPARE(control->selectedIndex(), 0);

        Window::instance()->setRootViewController(screen);
        flushEvents();
        // mid(2) skips the two load entries checked above.
        QCOMPARE(log.mid(2), QStringList{QStringLiteral("a appear")});
        log.clear();

        QSignalSpy changed(container, &PagedContainer::pageChanged);
        control->tapSegment(1);
        QCOMPARE(container->currentIndex(), 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(log, (QStringList{QStringLiteral("a disappear"), QStringLiteral("b appear")}));
        QVERIFY(b->view()->isVisibleTo(host));
        QVERIFY(!a->view()->isVisibleTo(host));

        container->setCurrentIndex(0);
        QCOMPARE(control->selectedIndex(), 0);
        container->setCurrentIndex(5); // out of range: nothing
        QCOMPARE(container->currentIndex(), 0);
        // Two signals: one from the tap and one from the move back to 0. The out-of-range call
        // emits nothing.
        QCOMPARE(changed.size(), 2);
    }

    // A host that already has a layout keeps it, and the container's view is added to that layout.
    void containerJoinsAHostThatHasALayout()
    {
        auto *screen = new ViewController;
        auto *host = new QWidget(screen->view());
        auto *existing = new QHBoxLayout(host);
        auto *page = new ViewController;
        auto *container = new PagedContainer(screen, host, nullptr, {page});
        QCOMPARE(host->layout(), existing);
        QVERIFY(existing->indexOf(container->view()) >= 0);
        delete screen;
    }
};

QUORVEL_TEST_MAIN(TestPagedList)
#include "tst_pagedlist.moc"
