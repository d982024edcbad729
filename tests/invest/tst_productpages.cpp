// The screens behind the detail's rows: the project pages (signed URLs, and
// the sandbox's check of the signature), the paged investment and transfer
// records, and the repayment plan.
#include "DetailTestSupport.h"

#include "invest/InvestmentRecordVC.h"
#include "invest/ProjectDetailSegementVC.h"
#include "invest/RepaymentPlanVC.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "routing/NVWebViewVC.h"
#include "routing/ProductPageJumpMethod.h"
#include "ui/CustomEmptyView.h"

#include <QUrlQuery>

#include <ctime>

using namespace DetailTest;

namespace {

// The sandbox logs requests by path, so the tests count and inspect the record screens' calls
// through these two constants.
const QString kTenderList = QStringLiteral("/app/invest/tenderList.html");
const QString kBondTenderList = QStringLiteral("/app/bond/tenderList.html");

} // namespace

class TestProductPages : public QObject
{
    Q_OBJECT

    std::unique_ptr<App> m_app;

    // The record and project screens read the product's uuid and id from this context;
    // projectPagesAreSigned checks that the context is gone once the screen has opened.
    void writeBorrowLog(const QString &uuid, const QString &id)
    {
        NvSceneContext::contextWithId(QStringLiteral("borrowLogID"))
            ->setObject(QVariantMap{{"uuid", uuid}, {"id", id}}, QStringLiteral("borrowLogID"));
    }

    // The seeded product with the most investments.
    QJsonObject busiestProduct()
    {
        // The lock is held for the whole scan because products and tenders are read together from
        // the shared sandbox state.
        auto guard = m_app->state().lock();
        QJsonObject best;
        // Starting below zero picks the first product even when none has tenders; on a tie the
        // earlier product stays, because only a strictly larger count replaces it.
        qsizetype most = -1;
        for (const QJsonValue v : std::as_const(m_app->state().market.products)) {
            const qsizetype n = m_app->state().market.tenders.value(v.toObject().value("id").toString()).size();
            if (n > most) {
                most = n;
                best = v.toObject();
            }
        }
        return best;
    }

    // Navigation is opened first so the router has a root to push from; type 0 gives the
    // investment records and 1 the transfer records, as the titles checked below show. The result
    // is null if the pushed screen is not an InvestmentRecordVC.
    InvestmentRecordVC *openRecords(qint64 type)
    {
        m_app->openNavigation();
        return qobject_cast<InvestmentRecordVC *>(ProductPageJumpMethod::jumpToProductRecordListFromVC(m_app->root, type));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Dates are shown in the device's zone; pin it so the expectations hold anywhere.
        qputenv("TZ", "Asia/Shanghai");
        // tzset makes the C library reread TZ, so the new zone applies to this running process.
        tzset();
    }

    void init()
    {
        // Each test gets its own App, and so a fresh sandbox, request log and set of overrides;
        // cleanup destroys it.
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
    }
    void cleanup() { m_app.reset(); }

    void projectPagesAreSigned_data()
    {
        // The product module puts a uuid into its page URLs and the claim module does not, as the
        // query check in the loop expects.
        QTest::addColumn<qint64>("moduleType");
        QTest::newRow("product") << qint64(0);
        QTest::newRow("claim") << qint64(1);
    }
    void projectPagesAreSigned()
    {
        QFETCH(qint64, moduleType);
        const QJsonObject p = m_app->state().market.products.first().toObject();
        writeBorrowLog(p.value("uuid").toString(), p.value("id").toString());
        m_app->openNavigation();
        auto *screen = qobject_cast<ProjectDetailSegementVC *>(
            ProductPageJumpMethod::jumpToProjectDetailSegementVCFromVC(m_app->root, moduleType));
        QVERIFY(screen);
        // Opening the screen uses up the borrowLogID context, so a later screen cannot read stale
        // ids.
        QVERIFY(!NvSceneContext::findContextWithId(QStringLiteral("borrowLogID")));
        PagedContainer *pages = screen->pagedContainer();
        QVERIFY(pages);
        QCOMPARE(pages->count(), 2);
        const QStringList paths{QLatin1String(ProjectDetailSegementVC::kInfoPath),
                                QLatin1String(ProjectDetailSegementVC::kUploadsPath)};
        // Page i is expected at paths[i] with background backgrounds[i]: the info page is red and
        // the uploads page is blue.
        const QList<QColor> backgrounds{Qt::red, Qt::blue};
        for (int i = 0; i < 2; ++i) {
            auto *page = qobject_cast<NVWebViewVC *>(pages->page(i));
            QVERIFY(page);
            QVERIFY(!page->forbiddenGoBack());
            QCOMPARE(page->view()->palette().color(QPalette::Window), backgrounds.at(i));
            QVERIFY(page->view()->autoFillBackground());
            const QUrl url(page->url());
            QCOMPARE(url.path(), paths.at(i));
            const QUrlQuery query(url);
            QCOMPARE(query.queryItemValue("id"), p.value("id").toString());
            QCOMPARE(query.hasQueryItem("uuid"), moduleType == 0);
            QVERIFY(query.hasQueryItem("signa"));
            // The server shows the page for the signed address...
            const Page shown = fetchPage(url);
            QCOMPARE(shown.status, 200);
            QVERIFY2(shown.text().contains(p.value("name").toString()), shown.body.constData());
            // ...and refuses it once the signature is tampered with.
            QUrlQuery forged(query);
            forged.removeQueryItem("signa");
            // Only signa is replaced and every other item is kept, so the refusal can come only
            // from the signature check.
            forged.addQueryItem("signa", QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
            QUrl bad(url);
            bad.setQuery(forged);
            const Page refused = fetchPage(bad);
            QVERIFY(refused.text().contains(QStringLiteral("签名错误")));
            QVERIFY(!refused.text().contains(p.value("name").toString()));
        }
        // Segment 1 shows the uploads page.
        screen->segementControl()->tapSegment(1);
        QCOMPARE(pages->currentIndex(), 1);
        screenshot(QStringLiteral("project_pages"));
    }

    // With no borrowLogID context written, the screen builds no paged container and shows the
    // missing-project label instead.
    void projectPagesWithoutContext()
    {
        m_app->openNavigation();
        auto *screen = qobject_cast<ProjectDetailSegementVC *>(
            ProductPageJumpMethod::jumpToProjectDetailSegementVCFromVC(m_app->root, 0));
        QVERIFY(screen);
        QVERIFY(!screen->pagedContainer());
        QVERIFY(screen->view()->findChild<QLabel *>(QStringLiteral("missingProjectLabel")));
    }

    void unknownLoanIsRefused()
    {
        // The address comes from the same builder the screens use, so the 404 rests on the id
        // being unknown to the seed.
        const QString url = NvAppService::sharedInstance().urlForWebView(
            QLatin1String(ProjectDetailSegementVC::kInfoPath), {{"id", "999999"}});
        const Page page = fetchPage(QUrl(url));
        QCOMPARE(page.status, 404);
        QVERIFY(page.text().contains(QStringLiteral("项目不存在")));
    }

    void productRecordsArePaged()
    {
        const QJsonObject p = busiestProduct();
        QJsonArray tenders;
        {
            // The newest record, put at a moment whose text is known.
            auto guard = m_app->state().lock();
            // The list is changed by reference while locked, so the server answers from the
            // changed data; tenders is copied only after the change.
            QJsonArray &list = m_app->state().market.tenders[p.value("id").toString()];
            QVERIFY(!list.isEmpty());
            // The first element is taken as the newest record, which is the row the table is
            // expected to show first.
            QJsonObject newest = list.first().toObject();
            newest.insert("tenderTime", qint64(4102444800000)); // 2100-01-01 00:00:00 UTC
            list[0] = newest;
            tenders = list;
        }
        QVERIFY2(tenders.size() > 10, "a product with more than one page of records");
        writeBorrowLog(p.value("uuid").toString(), p.value("id").toString());
        InvestmentRecordVC *screen = openRecords(0);
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("投资纪录"));
        RepaymentPlanLogTableView *table = screen->tableView();
        // The first page holds 10 rows; waitUntil polls until the asynchronous reply has been
        // applied.
        QVERIFY(waitUntil([&] { return table->pages()->count() == 10; }));
        const auto first = m_app->server().requestsTo(kTenderList);
        QCOMPARE(first.size(), 1);
        QCOMPARE(first.first().params.value("page"), QStringLiteral("1"));
        QCOMPARE(first.first().params.value("id"), p.value("id").toString());
        // Product records are asked for by id alone, unlike the claim records, which also send
        // uuid.
        QVERIFY(!first.first().params.contains("uuid"));

        // The newest record of the seed (安鑫计划, sold out, 500,000): the
        // other investors' 39 bids share the 470,000 the demo investor's
        // 30,000 left, by weights (5 10 20 50 8 30 15 100 6 25, again and
        // again: 1,051 in all) in whole hundreds; the first 38 come to
        // 3 x 119,800 + 106,100 = 465,500, so the last, by 151****7788, is 4,500.
        const QJsonObject newest = tenders.first().toObject();
        QCOMPARE(newest.value("money").toDouble(), 4500.0);
        const RepaymentPlanCellModel &row = table->pages()->rows().front();
        QCOMPARE(row.username, QStringLiteral("151****7788"));
        QCOMPARE(row.money, QStringLiteral("4,500.00"));
        // The stored instant is midnight UTC, and the pinned Asia/Shanghai zone is UTC+8, so the
        // row reads 08:00:00.
        QCOMPARE(row.time, QStringLiteral("2100-01-01 08:00:00"));
        table->pages()->loadMore();
        // The second page brings the total to 20, or to the full count if the product has fewer
        // than 20 records.
        QVERIFY(waitUntil([&] { return table->pages()->count() == qMin<qsizetype>(20, tenders.size()); }));
        QCOMPARE(m_app->server().requestsTo(kTenderList).last().params.value("page"), QStringLiteral("2"));
        screenshot(QStringLiteral("investment_records"));
    }

    void claimRecordsCarryTheUuid()
    {
        QJsonObject c;
        {
            auto guard = m_app->state().lock();
            // The loop keeps overwriting c, so it ends with the last claim that has at least one
            // log.
            for (const QJsonValue v : std::as_const(m_app->state().market.claims)) {
                if (!m_app->state().market.claimLogs.value(v.toObject().value("id").toString()).isEmpty())
                    c = v.toObject();
            }
        }
        QVERIFY(!c.isEmpty());
        writeBorrowLog(c.value("uuid").toString(), c.value("id").toString());
        InvestmentRecordVC *screen = openRecords(1);
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("转让纪录"));
        QVERIFY(waitUntil([&] { return screen->tableView()->pages()->count() > 0; }));
        const auto requests = m_app->server().requestsTo(kBondTenderList);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().params.value("id"), c.value("id").toString());
        QCOMPARE(requests.first().params.value("uuid"), c.value("uuid").toString());
    }

    void emptyFirstPageShowsTheEmptyState()
    {
        // pageCount 0 with an empty list is the answer that should bring up the empty state, not a
        // network error.
        m_app->server().setOverride(kTenderList, SandboxReply{200, SandboxServer::envelope(1, "成功",
            QJsonObject{{"pageNumber", 1}, {"pageCount", 0}, {"list", QJsonArray()}})});
        // The override answers any id, so these values need not match the seed.
        writeBorrowLog(QStringLiteral("u"), QStringLiteral("1001"));
        InvestmentRecordVC *screen = openRecords(0);
        QVERIFY(screen);
        RepaymentPlanLogTableView *table = screen->tableView();
        QVERIFY(waitUntil([&] { return table->pages()->isShowingEmptyState(); }));
        auto *empty = qobject_cast<CustomEmptyView *>(table->emptyView());
        QVERIFY(empty);
        QVERIFY(table->isEmptyViewVisible());
        QCOMPARE(table->emptyText(), QStringLiteral("暂无投资记录"));
        QCOMPARE(table->emptyImg(), QStringLiteral("empty_state_record"));
    }

    void failedFirstPageOffersARetry()
    {
        // The HTTP status is 200; the failure is carried only by code 500 inside the envelope.
        m_app->server().setOverride(kTenderList, SandboxReply{200, SandboxServer::envelope(500, "服务器内部错误")});
        const QJsonObject p = busiestProduct();
        writeBorrowLog(p.value("uuid").toString(), p.value("id").toString());
        InvestmentRecordVC *screen = openRecords(0);
        QVERIFY(screen);
        QVERIFY(waitUntil([&] { return screen->networkProblemView() != nullptr; }));
        // A failed first page has to show the retry view instead of the empty state.
        QVERIFY(!screen->tableView()->pages()->isShowingEmptyState());
        // The override is cleared before the retry so the refreshed request gets the seeded first
        // page.
        m_app->server().clearOverride(kTenderList);
        screen->networkProblemView()->refreshButton();
        QVERIFY(waitUntil([&] { return screen->tableView()->pages()->count() == 10; }));
        // The problem view is removed once a page has loaded.
        QVERIFY(!screen->networkProblemView());
    }

    void repaymentPlanShowsTenPeriods()
    {
        m_app->openNavigation();
        auto *screen = qobject_cast<RepaymentPlanVC *>(ProductPageJumpMethod::jumpToRepaymentPlanVCFromVC(m_app->root));
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("还款计划"));
        const auto &rows = screen->tableView()->dataArry();
        QCOMPARE(int(rows.size()), 10);
        // The first period has status false and its cell reads 已还款; every later period has status
        // true and reads 未还款.
        QVERIFY(!rows.front().status);
        QVERIFY(std::all_of(rows.begin() + 1, rows.end(), [](const RepayCellViewModel &r) { return r.status; }));
        // Pending events are processed so the table has built its cells before cellForRowAt is
        // called.
        flushEvents();
        auto *first = qobject_cast<RepaymentPlanCell *>(screen->tableView()->cellForRowAt(IndexPath(0, 0)));
        auto *second = qobject_cast<RepaymentPlanCell *>(screen->tableView()->cellForRowAt(IndexPath(0, 1)));
        QVERIFY(first && second);
        QCOMPARE(first->status()->text(), QStringLiteral("已还款"));
        QCOMPARE(second->status()->text(), QStringLiteral("未还款"));
        QVERIFY(first->status()->styleSheet().contains(QStringLiteral("#ff9500"))); // orange
        QVERIFY(second->status()->styleSheet().contains(QStringLiteral("#8e8e93"))); // grey
        QCOMPARE(first->nperLab()->text(), QStringLiteral("12"));
        QCOMPARE(first->accessoryType(), TableViewCell::AccessoryType::DisclosureIndicator);
        // The plan is filled without any request reaching the sandbox.
        QCOMPARE(m_app->server().requests().size(), 0);
        screenshot(QStringLiteral("repayment_plan"));
    }
};

QUORVEL_TEST_MAIN(TestProductPages)
#include "tst_productpages.moc"
