/*
 * Tests the investment records screen, reached through MyAccountPageJumpMethod, with two
 * InvestRecordVC pages: loan products (module 0) and bought claims (module 1). Each test gets a
 * fresh App from init, with a running sandbox and a logged-on user, and cleanup drops it. The
 * helpers open the screen, pick a page by index and wait for a page's rows to settle. The tests
 * check how both record models become row texts, paging and failure against the sandbox server,
 * the bundled sample rows, the empty state and opening the detail from a row.
 */
#include "RecordsTestSupport.h"

#include "core/NSString_FormatNumber.h"
#include "myaccount/InvestRecordDetailVC.h"
#include "myaccount/InvestRecordVC.h"
#include "platform/NavigationItem.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "routing/MyAccountPageJumpMethod.h"

#include <QLabel>

using namespace RecordsTest;

class TestInvestRecords : public QObject
{
    Q_OBJECT
private:
    // Built anew in init and reset in cleanup, so changes a test makes to the account's records or
    // to server overrides never reach the next test.
    std::unique_ptr<App> m_app;

    // The root is shown first so the jump has a view controller to start from. The result is null
    // if the jump yields anything but the segmented screen, and callers QVERIFY it. flushEvents
    // lets the pushed screen lay out and send its first request before the test looks at it.
    InvestmentManagementSegementVC *openRecords()
    {
        m_app->showRoot();
        auto *screen = qobject_cast<InvestmentManagementSegementVC *>(
            MyAccountPageJumpMethod::jumpToInvestmentManagementSegementVCFromVC(m_app->root));
        flushEvents();
        return screen;
    }
    // A null screen gives null rather than a dereference. qobject_cast also gives null if the page
    // at that index is not an InvestRecordVC.
    static InvestRecordVC *page(InvestmentManagementSegementVC *screen, int index)
    {
        return screen ? qobject_cast<InvestRecordVC *>(screen->container()->page(index)) : nullptr;
    }
    // Both conditions are needed: right after requestMoreData the list still has its old count
    // while the request is out, so the count alone would pass too early. Returns false after 5000
    // ms.
    static bool waitForRows(InvestRecordVC *page, int count)
    {
        return QTest::qWaitFor([&] { return !page->tableView()->pages()->isRequestOut() && int(page->tableView()->list().size()) == count; }, 5000);
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        // Fails before logOn if the sandbox server did not start, since every request below goes
        // to it.
        QVERIFY(m_app->sandbox->isRunning());
        m_app->logOn();
    }
    void cleanup() { m_app.reset(); }

    // bought selects the model kind. The expected id comes from different fields: a loan product's
    // last field ("88001"), but a bought claim's second field, its tender id "99001", not the
    // first "77001". keepsModel says whether the view model keeps the source model, which only
    // loan product rows do.
    void rowTexts_data()
    {
        QTest::addColumn<bool>("bought");
        QTest::addColumn<QVariant>("statusStr");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("money");
        QTest::addColumn<bool>("keepsModel");
        QTest::newRow("loan product") << false << QVariant(QStringLiteral("回款中")) << "回款中" << "88001" << "12,345.60" << true;
        QTest::newRow("loan product without status text") << false << QVariant() << "" << "88001" << "12,345.60" << true;
        QTest::newRow("bought claim: its tender id") << true << QVariant(QStringLiteral("已还清")) << "已还清" << "99001" << "12,345.60" << false;
    }
    void rowTexts()
    {
        QFETCH(bool, bought);
        QFETCH(QVariant, statusStr);
        QFETCH(QString, status);
        QFETCH(QString, id);
        QFETCH(QString, money);
        QFETCH(bool, keepsModel);
        // An invalid QVariant in the data row means no status text at all (nullopt), and the row's
        // status must then be the empty string.
        const std::optional<QString> text = statusStr.isValid() ? std::optional(statusStr.toString()) : std::nullopt;
        // The date is that of the whole second: 1,500,000,000,999 ms is second 1,500,000,000.
        const qint64 ms = 1500000000999LL;
        // Default-constructed and then assigned, so both model kinds go through the same
        // comparisons below.
        InvestRecordTableViewCellViewModel row;
        if (bought)
            row = InvestRecordTableViewCellViewModel(BoughtBondModel{"77001", "99001", QStringLiteral("债权"), Yuan(12345.6), TimeValue(ms), 1, text});
        else
            row = InvestRecordTableViewCellViewModel(CapitalRecordModel{QStringLiteral("产品"), Yuan(12345.6), TimeValue(ms), 1, text, "88001"});
        QCOMPARE(row.status, status);
        QCOMPARE(row.id, id);
        // 12345.6 yuan shows with a thousands separator and two decimals: "12,345.60".
        QCOMPARE(row.money, money);
        // The expected date is formatted from whole seconds in the same local time zone as the
        // code, so the test holds in any zone.
        QCOMPARE(row.time, QDateTime::fromSecsSinceEpoch(1500000000).toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(row.model.has_value(), keepsModel);
    }

    void listsPageThroughTheSandbox()
    {
        InvestmentManagementSegementVC *screen = openRecords();
        QVERIFY(screen);
        QVERIFY(screen->container()->segmentedControl());
        QCOMPARE(screen->navigationItem()->title(), QStringLiteral("投资记录"));
        InvestRecordVC *products = page(screen, 0);
        QVERIFY(products);
        QCOMPARE(products->moduleType(), 0);
        // The sandbox seed holds three loan product records, all on the first page.
        QVERIFY(waitForRows(products, 3));
        const auto &rows = products->tableView()->list();
        // Newest first: the investment of two days ago, still raising, on top.
        QCOMPARE(rows.at(2).titleName, QStringLiteral("安鑫计划QV2405005"));
        QCOMPARE(rows.at(2).money, QStringLiteral("30,000.00"));
        QCOMPARE(rows.at(2).status, QStringLiteral("回款中"));
        // Row 0 is the newest, still in bidding, while row 2 is the oldest record, already paying
        // back.
        QCOMPARE(rows.at(0).status, QStringLiteral("投标中"));
        // The cell built for the same row must show the same title and status as the view model at
        // index 2, found through the labels' object names.
        TableViewCell *cell = cellAt(products->tableView(), 0, 2);
        QVERIFY(cell);
        QCOMPARE(labelText(cell, "titleLabel"), QStringLiteral("安鑫计划QV2405005"));
        QCOMPARE(labelText(cell, "remarkLabel"), QStringLiteral("回款中"));
        screenshot(QStringLiteral("investrecords_products"));

        // Past the last page: the next page number is asked for anyway and appends nothing.
        products->tableView()->requestMoreData();
        // Still three rows once the request is back: the empty page 2 appended nothing.
        QVERIFY(waitForRows(products, 3));
        const auto asked = m_app->server().requestsTo(QStringLiteral("/app/account/investRecordList.html"));
        // The sandbox logs each request with its parameters; the last one to the list path asked
        // for page 2.
        QCOMPARE(asked.last().params.value(QStringLiteral("page")), QStringLiteral("2"));
        // Rows already shown keep the empty view hidden even though the last page was empty.
        QVERIFY(!products->tableView()->isEmptyViewVisible());

        // The bought claims load when their page first shows.
        QCOMPARE(m_app->requestCount(QStringLiteral("/app/bond/boughtBondList.html")), 0);
        // Tapping segment 1 shows the claims page, which sends its first request only now, as the
        // zero count above shows.
        screen->container()->segmentedControl()->tapSegment(1);
        InvestRecordVC *claims = page(screen, 1);
        QCOMPARE(claims->moduleType(), 1);
        QVERIFY(waitForRows(claims, 1));
        // The claim row's id is its tender id, as rowTexts checks for a bought claim.
        QCOMPARE(claims->tableView()->list().at(0).id, QStringLiteral("99001"));
        QCOMPARE(claims->tableView()->list().at(0).money, QStringLiteral("5,000.00"));
        screenshot(QStringLiteral("investrecords_claims"));
    }

    // The bundled sample records, shown without a request.
    void localSampleRecords()
    {
        // With no records on the server, the page's own request answers empty and the empty view
        // shows; the sample rows are then loaded over it.
        m_app->account().investRecords = QJsonArray();
        InvestRecordVC *products = page(openRecords(), 0);
        QVERIFY(products);
        QVERIFY(QTest::qWaitFor([&] { return products->tableView()->isEmptyViewVisible(); }, 5000));
        // loadLocalData fills the list at once, with no request, so the counts are compared
        // without waiting.
        products->loadLocalData();
        QCOMPARE(int(products->tableView()->list().size()), 3);
        // The table's row count for section 0 matches the list, so the data source reads the same
        // rows.
        QCOMPARE(products->tableView()->numberOfRows(0), 3);
        const InvestRecordTableViewCellViewModel &second = products->tableView()->list().at(1);
        QCOMPARE(second.titleName, QStringLiteral("车辆抵押借款QV2405033"));
        QCOMPARE(second.money, QStringLiteral("5,000.50"));
        QCOMPARE(second.status, QStringLiteral("已结清"));
        QCOMPARE(second.id, QStringLiteral("T2405033002"));
    }

    // A row filled from a dictionary: the remark is red only for status 2.
    void cellFromDictionary_data()
    {
        // -1 stands for a dict without a "status" key at all (the insert below is skipped), which
        // must colour like status 1.
        QTest::addColumn<int>("status");
        QTest::addColumn<QColor>("remarkColor");
        QTest::newRow("status 2") << 2 << QColor(255, 0, 0);
        QTest::newRow("status 1") << 1 << QColor(0xaa, 0xaa, 0xaa);
        QTest::newRow("no status") << -1 << QColor(0xaa, 0xaa, 0xaa);
    }
    void cellFromDictionary()
    {
        QFETCH(int, status);
        QFETCH(QColor, remarkColor);
        QVariantMap dict{{"title", "经营周转借款QV2405021"}, {"remark", "已结清"}, {"addTime", "2024-05-05"}, {"money", "20,000.00"}};
        if (status >= 0)
            dict.insert("status", status);
        // A standalone cell, not inside a table: dataWithDict alone must set all four labels from
        // the keys title, remark, addTime and money.
        InvestRecordTableViewCell cell;
        cell.dataWithDict(dict);
        QCOMPARE(cell.titleLabel()->text(), QStringLiteral("经营周转借款QV2405021"));
        QCOMPARE(cell.remarkLabel()->text(), QStringLiteral("已结清"));
        QCOMPARE(cell.timeLabel()->text(), QStringLiteral("2024-05-05"));
        QCOMPARE(cell.moneyLabel()->text(), QStringLiteral("20,000.00"));
        // The colour is read from the label palette's WindowText role, red (255, 0, 0) for status
        // 2, grey 0xaaaaaa otherwise.
        QCOMPARE(cell.remarkLabel()->palette().color(QPalette::WindowText), remarkColor);
    }

    // A first page without records shows the empty view with its own text and image name.
    void emptyFirstPageShowsTheEmptyState()
    {
        m_app->account().investRecords = QJsonArray();
        InvestRecordVC *products = page(openRecords(), 0);
        QVERIFY(products);
        QVERIFY(QTest::qWaitFor([&] { return products->tableView()->isEmptyViewVisible(); }, 5000));
        QCOMPARE(products->tableView()->emptyText(), QStringLiteral("暂无投资记录"));
        QCOMPARE(products->tableView()->emptyImg(), QStringLiteral("empty_state_record"));
        screenshot(QStringLiteral("investrecords_empty"));
    }

    void failedPageKeepsRowsAndIsAskedAgain()
    {
        InvestRecordVC *products = page(openRecords(), 0);
        QVERIFY(waitForRows(products, 3));
        const QString path = QStringLiteral("/app/account/investRecordList.html");
        // From here the list path answers with error 1005 until the override is cleared.
        m_app->server().setOverride(path, SandboxServer::fail(1005, QStringLiteral("系统繁忙")));
        products->tableView()->requestMoreData();
        // Waits only for the request to finish, since the row count stays at three either way.
        QVERIFY(QTest::qWaitFor([&] { return !products->tableView()->pages()->isRequestOut(); }, 5000));
        // A failed pull-up keeps the rows already loaded and does not show the empty view.
        QCOMPARE(int(products->tableView()->list().size()), 3);
        QVERIFY(!products->tableView()->isEmptyViewVisible());
        m_app->server().clearOverride(path);
        // With the server answering again, the pull-up is repeated.
        products->tableView()->requestMoreData();
        QVERIFY(waitForRows(products, 3));
        const auto asked = m_app->server().requestsTo(path);
        // The failed request and the retry both asked for page 2: a failed page does not move the
        // page counter on.
        QCOMPARE(asked.at(asked.size() - 2).params.value(QStringLiteral("page")), QStringLiteral("2"));
        QCOMPARE(asked.last().params.value(QStringLiteral("page")), QStringLiteral("2"));
    }

    // Segment 0's first row is tender 88003, still bidding; segment 1's only row is claim 99001,
    // paying back.
    void tapOpensTheDetail_data()
    {
        QTest::addColumn<int>("segment");
        QTest::addColumn<QString>("tenderId");
        QTest::addColumn<QString>("status");
        QTest::newRow("loan product") << 0 << "88003" << "投标中";
        QTest::newRow("bought claim") << 1 << "99001" << "回款中";
    }
    void tapOpensTheDetail()
    {
        QFETCH(int, segment);
        QFETCH(QString, tenderId);
        QFETCH(QString, status);
        InvestmentManagementSegementVC *screen = openRecords();
        // Switching the container's index directly also makes the page load, like a tap on the
        // segment.
        screen->container()->setCurrentIndex(segment);
        InvestRecordVC *records = page(screen, segment);
        // Three product rows or one claim row, as the seed gives.
        QVERIFY(waitForRows(records, segment == 0 ? 3 : 1));
        records->tableView()->tapRow(IndexPath(0, 0));
        // The detail is pushed through the event loop, so events are flushed before the top screen
        // is read.
        flushEvents();
        auto *detail = qobject_cast<InvestRecordDetailVC *>(m_app->top());
        QVERIFY(detail);
        QCOMPARE(detail->title(), QStringLiteral("详情"));
        // The detail's product type is the segment index: 0 for loan products, 1 for bought
        // claims.
        QCOMPARE(detail->productType(), qint64(segment));
        QCOMPARE(detail->status(), status);
        QCOMPARE(detail->tenderId(), tenderId);
        // The detail has read and closed the context.
        QVERIFY(!NvSceneContext::findContextWithId(QStringLiteral("tenderId")));
        // The detail then loads its own data; the first table fills within 5000 ms.
        QVERIFY(QTest::qWaitFor([&] { return !detail->firstTableDataArray().empty(); }, 5000));
    }

    void rowWithoutIdOpensNothing()
    {
        InvestRecordVC *products = page(openRecords(), 0);
        QVERIFY(waitForRows(products, 3));
        // Called directly with a default view model, which has no id, instead of tapping a real
        // row.
        products->tableDidselectRow(0, InvestRecordTableViewCellViewModel());
        flushEvents();
        // Nothing was pushed: the top is still the view controller two levels above the page, the
        // one that held it before.
        QCOMPARE(m_app->top(), products->parentViewController()->parentViewController());
        // No tenderId context is left open either.
        QVERIFY(!NvSceneContext::findContextWithId(QStringLiteral("tenderId")));
    }
};

QUORVEL_TEST_MAIN(TestInvestRecords)
#include "tst_investrecords.moc"
