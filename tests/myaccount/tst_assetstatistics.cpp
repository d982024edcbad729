// The asset statistics against the sandbox: ring, rows, reloads, figures not
// known yet, and gates.
#include "MyAccountTestSupport.h"

#include "core/NvJsonMapper.h"
#include "myaccount/AccountOverviewCell.h"
#include "myaccount/AssetStatisticsVC.h"
#include "myaccount/HeaderOfAccountOverviewCell.h"
#include "platform/Animation.h"

#include <QAbstractAnimation>
#include <QJsonObject>
#include <QScopeGuard>
#include <QLabel>

using namespace MyAccountTest;

// A Qt Test class: init builds a fresh App and sandbox before every slot and cleanup destroys it,
// so each test starts from the sandbox's own account figures, with no override, proxy or state
// edit carried over.
class TestAssetStatistics : public QObject
{
    Q_OBJECT
private:
    // Owned for one test only; resetting it in cleanup tears down the screens and server state
    // that test touched.
    std::unique_ptr<App> m_app;

    // Pushes a new screen and waits in stages: first a view model exists, then the summary
    // endpoint has been hit at least twice and the pull-down has stopped, then the network is idle
    // and events are flushed. Returns nullptr if either 5-second wait times out, so every caller
    // must QVERIFY the result before use.
    AssetStatisticsVC *open()
    {
        auto *screen = new AssetStatisticsVC;
        m_app->showInNavigation(screen);
        if (!QTest::qWaitFor([&] { return screen->tableView()->viewModel().has_value(); }, 5000))
            return nullptr;
        // Both first requests (appearance and the pull-down's start) answered.
        if (!QTest::qWaitFor([&] { return m_app->requestCount("/app/account/basic.html") >= 2 && !screen->tableView()->isRefreshing(); }, 5000))
            return nullptr;
        App::waitForNetworkIdle();
        flushEvents();
        return screen;
    }

    // The ring header is section 0's only cell; the cast yields null if that cell is missing or of
    // another type.
    HeaderOfAccountOverviewCell *ring(AssetStatisticsVC *screen)
    {
        return qobject_cast<HeaderOfAccountOverviewCell *>(screen->tableView()->cellForRowAt(IndexPath(0, 0)));
    }
    // Parts are numbered from 0 but sit one section below the ring, so part 0 is section 1; null
    // when that cell is missing or of another type.
    AccountOverviewCell *row(AssetStatisticsVC *screen, int part)
    {
        return qobject_cast<AccountOverviewCell *>(screen->tableView()->cellForRowAt(IndexPath(part + 1, 0)));
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        // Fails at once if the sandbox did not start, rather than letting every later wait run out
        // its timeout.
        QVERIFY(m_app->sandbox->isRunning());
    }
    void cleanup() { m_app.reset(); }

    void ringAndRows()
    {
        AssetStatisticsVC *screen = open();
        QVERIFY(screen);
        HeaderOfAccountOverviewCell *cell = ring(screen);
        QVERIFY(cell);
        QCOMPARE(cell->totalNum()->text(), QStringLiteral("90,756.89"));
        QCOMPARE(cell->describe()->text(), QStringLiteral("总资产(元)"));
        // 60,370.84 to collect, 20,386.05 available, 10,000 frozen: largest first.
        const std::vector<RingSegment> &segments = cell->segments();
        QCOMPARE(segments.size(), size_t(3));
        QCOMPARE(segments[0].color, AccountOverviewViewModel::collectColor());
        QCOMPARE(segments[1].color, AccountOverviewViewModel::availableColor());
        QCOMPARE(segments[2].color, AccountOverviewViewModel::frozenColor());
        // The start angle is the largest share plus 0.5: 60,370.84 / 90,756.89 ≈ 0.6652, giving
        // about 1.1652.
        QCOMPARE(cell->startAngle(), 60370.84 / 90756.89 + 0.5);
        QCOMPARE(cell->progress(), 1.0); // animations are instant here
        // The rows keep a fixed order (available, frozen, to collect) while the ring orders its
        // segments by size.
        QCOMPARE(row(screen, 0)->typeDescribe()->text(), QStringLiteral("可用余额(元)"));
        QCOMPARE(row(screen, 0)->typeNumber()->text(), QStringLiteral("20,386.05"));
        QCOMPARE(row(screen, 1)->typeNumber()->text(), QStringLiteral("10,000.00"));
        QCOMPARE(row(screen, 2)->typeNumber()->text(), QStringLiteral("60,370.84"));
        // The to-collect row is laid out with no arrow.
        QCOMPARE(row(screen, 2)->arrowImgeWidth(), 0);
        screenshot(QStringLiteral("asset_statistics"));

        // The same figures again: labels refreshed, ring not redrawn.
        const int draws = cell->drawCount();
        {
            // The edit happens under the sandbox state's lock; the braces release it before the
            // refresh starts.
            auto lock = m_app->state().lock();
            // One yuan of earnings changes the answer but none of the three parts, so the ring's
            // figures stay equal.
            m_app->account().earnCents += centsOf(1); // not part of the ring
        }
        // Counted before the refresh, so the wait below tells a new request apart from the two
        // made on opening.
        const int before = m_app->requestCount("/app/account/basic.html");
        screen->tableView()->refreshData();
        QVERIFY(QTest::qWaitFor([&] { return m_app->requestCount("/app/account/basic.html") > before; }, 5000));
        App::waitForNetworkIdle();
        flushEvents();
        // An unchanged draw count shows the cell compared the figures and skipped the redraw; the
        // cell is fetched again rather than reusing cell.
        QCOMPARE(ring(screen)->drawCount(), draws);

        // New figures redraw the ring.
        {
            auto lock = m_app->state().lock();
            // At 70,000, frozen now exceeds the 60,370.84 to collect, so the frozen segment should
            // take first place.
            m_app->account().noUseCents = centsOf(70000); // more than the 60,370.84 to collect
        }
        screen->tableView()->refreshData();
        // Polled, because the redraw follows the answer asynchronously; exactly one more draw is
        // expected, not two.
        QTRY_COMPARE_WITH_TIMEOUT(ring(screen)->drawCount(), draws + 1, 5000);
        QCOMPARE(ring(screen)->segments().front().color, AccountOverviewViewModel::frozenColor());

        // A tap on a row without detail lines does nothing.
        screen->tableView()->tapRow(IndexPath(1, 0));
        // Section 1 still holds one row after the tap, so no detail lines were inserted.
        QCOMPARE(screen->tableView()->numberOfRows(1), 1);
    }

    // Shares 0.5, 0.3, 0.2: segments 0–0.4925, 0.4975–0.793 and 0.798–0.995,
    // drawn at one constant rate (a whole ring a second), each done after
    // 0.4925 s, 0.793 s and 0.995 s.
    void ringTiming_data()
    {
        // ms is the time the sweep is set to; progress is the fraction of the ring drawn at that
        // moment.
        QTest::addColumn<int>("ms");
        QTest::addColumn<double>("progress");
        QTest::addColumn<int>("done"); // segments fully drawn
        QTest::newRow("a quarter second") << 250 << 0.25 << 0;
        // 492 and 493 straddle the first segment's end at 0.4925.
        QTest::newRow("just before the first ends") << 492 << 0.492 << 0;
        QTest::newRow("the first done") << 493 << 0.493 << 1;
        QTest::newRow("the second done") << 794 << 0.794 << 2;
        // Progress follows ms / 1000 until the sweep's end, where the row expects exactly 1.0
        // rather than 0.995.
        QTest::newRow("the end") << 995 << 1.0 << 3;
    }
    void ringTiming()
    {
        QFETCH(int, ms);
        QFETCH(double, progress);
        QFETCH(int, done);
        // Shares go straight into a view model, with no server in the way.
        AccountOverviewViewModel model;
        model.nums = {0.5, 0.3, 0.2};
        model.colors = {AccountOverviewViewModel::collectColor(), AccountOverviewViewModel::availableColor(),
                        AccountOverviewViewModel::frozenColor()};
        // Real timing at speed 1.0 is switched on for this test only. The scope guard restores
        // instant mode and the old factor even when a failing QCOMPARE returns early.
        Animation::setInstant(false);
        const double factor = Animation::speedFactor();
        Animation::setSpeedFactor(1.0);
        auto restore = qScopeGuard([factor] {
            Animation::setInstant(true);
            Animation::setSpeedFactor(factor);
        });
        HeaderOfAccountOverviewCell cell;
        cell.updateWithViewModel(model);
        const std::vector<RingSegment> &segments = cell.segments();
        QCOMPARE(segments.size(), size_t(3));
        // At one whole ring per second, each segment's duration in seconds equals its end
        // position.
        const double spans[] = {0.4925, 0.793, 0.995};
        for (size_t i = 0; i < 3; ++i)
            QVERIFY2(qAbs(segments[i].duration - spans[i]) < 1e-6, qPrintable(QString::number(segments[i].duration)));
        QAbstractAnimation *sweep = cell.roundAnimation();
        QVERIFY(sweep);
        // 995 ms is the last segment's end at that rate.
        QCOMPARE(sweep->totalDuration(), 995);
        sweep->pause();
        // The sweep is paused and set to ms directly, so the result does not depend on wall-clock
        // time.
        sweep->setCurrentTime(ms);
        QVERIFY2(qAbs(cell.progress() - progress) < 1e-6, qPrintable(QString::number(cell.progress())));
        int complete = 0;
        for (const RingSegment &segment : segments)
            complete += cell.progress() >= segment.end ? 1 : 0;
        QCOMPARE(complete, done);
    }

    // An account that holds nothing, or whose answer holds no figures (it
    // does not map onto the summary): the grey ring; zeros where the answer
    // said zero, "----" and no part's row where it said nothing.
    void emptyAccounts_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("use");
        QTest::addColumn<bool>("whole"); // every figure of the summary sent
        QTest::addColumn<QString>("shown");
        QTest::newRow("all zero") << 0.0 << 0.0 << true << "0.00";
        // A balance with a zero total still gives the grey ring and 0.00.
        QTest::newRow("zero total with a balance") << 0.0 << 100.0 << true << "0.00";
        QTest::newRow("an answer without the figures") << 0.0 << 0.0 << false << "----";
    }
    void emptyAccounts()
    {
        QFETCH(double, total);
        QFETCH(double, use);
        QFETCH(bool, whole);
        QFETCH(QString, shown);
        AccountModel account;
        account.totalMoney = total;
        account.useMoney = use;
        // whole sends the full serialized AccountModel; otherwise the body carries only the two
        // keys.
        m_app->server().setOverride("/app/account/basic.html",
                                    SandboxServer::ok(whole ? NvJson::toJson(account)
                                                            : QJsonObject{{"totalMoney", total}, {"useMoney", use}}));
        AssetStatisticsVC *screen = nullptr;
        // Unlike open(), the else branch does not wait for a view model; it waits only for the two
        // requests and the end of the refresh.
        if (whole) {
            screen = open();
        } else {
            screen = new AssetStatisticsVC;
            m_app->showInNavigation(screen);
            QVERIFY(QTest::qWaitFor([&] { return m_app->requestCount("/app/account/basic.html") >= 2; }, 5000));
            App::waitForNetworkIdle();
            QTRY_VERIFY_WITH_TIMEOUT(!screen->tableView()->isRefreshing(), 5000);
            flushEvents();
        }
        QVERIFY(screen);
        HeaderOfAccountOverviewCell *cell = ring(screen);
        QVERIFY(cell);
        QVERIFY(cell->segments().empty()); // the grey ring
        // With no segments the start angle is 0.5, as if the largest share were zero.
        QCOMPARE(cell->startAngle(), 0.5);
        QCOMPARE(cell->totalNum()->text(), shown);
        if (whole) {
            // Part 1 is the frozen row; with the whole summary it shows the same text as the
            // total.
            QCOMPARE(row(screen, 1)->typeNumber()->text(), shown);
            screenshot(QStringLiteral("asset_statistics_empty"));
        } else {
            // Only the ring's section exists; no part row was added.
            QCOMPARE(screen->tableView()->numberOfSections(screen->tableView()), 1);
        }
    }

    void failedLoadKeepsTheRows()
    {
        AssetStatisticsVC *screen = open();
        QVERIFY(screen);
        // After a good load the summary now answers HTTP 500; once the refresh ends, the available
        // row must still read the first answer's figure.
        m_app->server().setOverride("/app/account/basic.html", SandboxServer::fail(500, QStringLiteral("服务器繁忙")));
        screen->tableView()->beginRefreshing();
        QTRY_VERIFY_WITH_TIMEOUT(!screen->tableView()->isRefreshing(), 5000);
        QCOMPARE(row(screen, 0)->typeNumber()->text(), QStringLiteral("20,386.05"));
    }

    // The total and the three parts: "----" until an answer gave them
    // (before it, only the ring is on show), whether the summary failed with
    // an error code or its connection was cut; once shown, a failed refresh
    // keeps them.
    void figuresNotKnownAreNeverZero_data()
    {
        // Gives the total, then the three parts in row order, each with the text it shows after a
        // good load. The test reads them back as figure and shownBefore, alongside kind and
        // afterFiguresShown.
        addAccountFailureRows({{"总资产", QStringLiteral("90,756.89")},
                               {"可用余额", QStringLiteral("20,386.05")},
                               {"冻结金额", QStringLiteral("10,000.00")},
                               {"待收总额", QStringLiteral("60,370.84")}});
    }
    void figuresNotKnownAreNeverZero()
    {
        QFETCH(int, kind);
        QFETCH(bool, afterFiguresShown);
        QFETCH(int, figure);
        QFETCH(QString, shownBefore);
        // Routing through a proxy lets a failure kind cut the connection, not only return an error
        // code.
        std::unique_ptr<CuttingProxy> proxy = routeThroughProxy(*m_app);
        QVERIFY(proxy);
        AssetStatisticsVC *screen = nullptr;
        if (afterFiguresShown) {
            screen = open();
            QVERIFY(screen);
            // What a refresh that went through would show instead.
            auto lock = m_app->state().lock();
            // Both edits change what a good answer would show, so an unchanged label proves the
            // failed refresh kept the old figure.
            m_app->account().useCents += centsOf(1000);
            m_app->account().noUseCents += centsOf(1000);
        }
        failAccountSummaries(*m_app, *proxy, kind);
        const int before = m_app->requestCount("/app/account/basic.html");
        // Cleared so that a message from the good load is not taken as the failure's message.
        Hud::clearHistory();
        if (screen) {
            screen->tableView()->beginRefreshing();
        } else {
            screen = new AssetStatisticsVC;
            m_app->showInNavigation(screen);
        }
        // Compared with before, so only a request made after the failure was set counts.
        QVERIFY(QTest::qWaitFor([&] { return m_app->requestCount("/app/account/basic.html") > before; }, 5000));
        App::waitForNetworkIdle();
        QTRY_VERIFY_WITH_TIMEOUT(!screen->tableView()->isRefreshing(), 5000);
        flushEvents();
        // No message is required for the NoFigures kind.
        if (kind != AccountFailure::NoFigures)
            QVERIFY(!Hud::history().isEmpty()); // the failure was said

        if (figure == 0) {
            QVERIFY(ring(screen));
            QCOMPARE(ring(screen)->totalNum()->text(), afterFiguresShown ? shownBefore : QStringLiteral("----"));
        } else if (afterFiguresShown) {
            // figure - 1 turns the figure index, in which 0 is the total, into the part index that
            // row() takes.
            QVERIFY(row(screen, figure - 1));
            QCOMPARE(row(screen, figure - 1)->typeNumber()->text(), shownBefore);
        } else {
            QCOMPARE(screen->tableView()->numberOfSections(screen->tableView()), 1); // no part's row at all
        }
    }

    void gates()
    {
        AssetStatisticsVC *screen = open();
        QVERIFY(screen);
        {
            auto lock = m_app->state().lock();
            m_app->account().payPassword.clear();
        }
        // Cleared so that only the alerts raised by this tap are compared.
        NotificationCenter::defaultCenter().clearPostedLog();
        Button *withdraw = screen->bottomView()->rightButton();
        tap(withdraw);
        // The withdraw button is disabled while the check runs, and re-enables once it ends
        // without pushing a screen.
        QVERIFY(!withdraw->isEnabled());
        QVERIFY(QTest::qWaitFor([&] { return withdraw->isEnabled(); }, 5000));
        QCOMPARE(postedAlertCodes(), (QStringList{"1", "103"}));
        QCOMPARE(screen->navigationController()->viewControllers().size(), 1);

        Button *recharge = screen->bottomView()->leftButton();
        tap(recharge);
        QTRY_COMPARE_WITH_TIMEOUT(screen->navigationController()->topViewController()->objectName(),
                                  QStringLiteral("TransferRechargeSegementVC"), 5000);
        QVERIFY(recharge->isEnabled());
    }
};

QUORVEL_TEST_MAIN(TestAssetStatistics)
#include "tst_assetstatistics.moc"
