// A double click on a confirming button, in a real window (xcb under Xvfb)
// with the app's own animations and timing: the claim's "确认投资" opens one
// payment page, and "确定" in "确认撤回该债权？" withdraws the offer once.
// Each gap is clicked twice over: with the app idle between the clicks (the
// event loop and the animations run while the person's finger moves), and
// with the app busy (the window system hands both clicks over at once, as
// when the first click's page takes a while to build).
#include "invest/BoundSellingTableViewCell.h"
#include "invest/BoundStatusTableView.h"
#include "invest/InvestScenes.h"
#include "invest/PurchaseProductsVC.h"
#include "invest/TenderTableView.h"
#include "invest/TransferAssetsSegementVC.h"
#include "invest/TransferingAssetsVC.h"
#include "platform/ClickShield.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "routing/NVWebViewVC.h"
#include "routing/ProductPageJumpMethod.h"
#include "shell/ShellScenes.h"
#include "support/ScreenTestApp.h"
#include "ui/ConfirmButtonView.h"
#include "ui/NVRootViewController.h"
#include "ui/TextFieldTableViewCell.h"

#include <QScreen>

using namespace ScreenTest;

namespace {

const QString kStopBond = QStringLiteral("/app/bond/stopBond.html");

class DetailStandIn : public NVRootViewController
{
    Q_OBJECT
};

// A person's double click on the middle of the widget, gapMs between the
// first release and the second press. Busy: both clicks reach the app before
// it runs anything else.
void doubleClick(QWidget *target, int gapMs, bool busy)
{
    QWindow *window = target->window()->windowHandle();
    const QPointF local = target->mapTo(target->window(), target->rect().center());
    const QPointF global = window->mapToGlobal(local);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        qt_handleMouseEvent(window, local, global, buttons, Qt::LeftButton, type, Qt::NoModifier,
                            QTest::lastMouseTimestamp);
    };
    // Far from any earlier click, so the first press is no double click itself.
    QTest::lastMouseTimestamp += 10000;
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    QTest::lastMouseTimestamp += 60;
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (!busy)
        QTest::qWait(gapMs);
    QTest::lastMouseTimestamp += gapMs;
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    QTest::lastMouseTimestamp += 60;
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

// Nothing slides and nothing holds the window's clicks back.
bool settled()
{
    return !ClickShield::isCovered(Window::instance());
}

} // namespace

class TestDoubleClicks : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestApp> m_app;
    CustomNavigationVC *m_nav = nullptr;

    void saveScreen(const QString &name)
    {
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (dir.isEmpty())
            return;
        Window *window = Window::instance();
        window->screen()->grabWindow(window->winId()).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    static void gaps()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<bool>("busy");
        QTest::newRow("30 ms, app idle") << 30 << false;
        QTest::newRow("150 ms, app idle") << 150 << false;
        QTest::newRow("30 ms, app busy") << 30 << true;
        QTest::newRow("150 ms, app busy") << 150 << true;
    }

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void init()
    {
        m_app = std::make_unique<TestApp>();
        QVERIFY(m_app->sandbox->isRunning());
        registerInvestScenes();
        registerShellScenes();
        m_app->recordWebPages();
        m_app->logOn();
        // The app's own slides, fades and shrinks, at the phone's speed.
        Animation::setInstant(false);
        Window::instance()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window::instance()));
    }

    void cleanup()
    {
        m_nav = nullptr;
        m_app.reset();
        Animation::setInstant(true);
    }

    void claimConfirm_data() { gaps(); }
    void claimConfirm()
    {
        QFETCH(int, gapMs);
        QFETCH(bool, busy);
        {
            auto guard = m_app->state().lock();
            m_app->account().payPassword = QStringLiteral("135790");
            m_app->account().authorized = true;
            const QJsonObject claim = m_app->state().market.claims.at(0).toObject();
            auto context = NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"));
            context->setString(claim.value("id").toString(), QStringLiteral("detailBorrowId"));
            context->setString(claim.value("uuid").toString(), QStringLiteral("bonduuid"));
        }
        m_nav = new CustomNavigationVC(new DetailStandIn);
        Window::instance()->setRootViewController(m_nav);
        auto *detail = new DetailStandIn;
        m_nav->push(detail, false);
        auto *screen = qobject_cast<PurchaseProductsVC *>(ProductPageJumpMethod::jumpToPurchaseProductVCFromVC(detail, 1));
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->viewModel().has_value() && settled(), 10000);
        TenderTableView *form = screen->tableView();
        type(form->textCell()->inputMoney(), QStringLiteral("1000"));

        doubleClick(form->confirmView()->confirm(), gapMs, busy);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<NVWebViewVC *>(m_nav->topViewController()) && settled(), 5000);
        QTest::qWait(400); // a second page would be sliding in by now
        saveScreen(QStringLiteral("doubleclick_claim_confirm"));

        // One payment page, right above the form: "返回" leads back to it once.
        const QList<ViewController *> stack = m_nav->viewControllers();
        QCOMPARE(stack.size(), 4);
        QCOMPARE(stack.at(2), screen);
        QVERIFY(qobject_cast<NVWebViewVC *>(stack.at(3)));
        QVERIFY(stack.at(3)->view()->isVisible());
    }

    void withdrawAlertOk_data() { gaps(); }
    void withdrawAlertOk()
    {
        m_nav = m_app->openNavigation(QStringLiteral("accountTab"));
        QFETCH(int, gapMs);
        QFETCH(bool, busy);
        auto *container = qobject_cast<TransferAssetsSegementVC *>(
            MyAccountPageJumpMethod::jumpToTransferSegementFromVC(m_app->root));
        QVERIFY(container);
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 2000);
        container->pagedContainer()->segmentedControl()->tapSegment(1);
        auto *selling = qobject_cast<TransferingAssetsVC *>(container->pagedContainer()->currentPage());
        QVERIFY(selling);
        BoundStatusTableView *table = selling->tableView();
        QTRY_VERIFY_WITH_TIMEOUT(table->pages()->count() > 0 && settled(), 5000);
        auto *row = qobject_cast<BoundSellingTableViewCell *>(table->cellForRowAt(IndexPath(0, 0)));
        QVERIFY(row);
        const int rowsBefore = table->pages()->count();
        tap(row->statusBnt());
        QVERIFY(NormalAlertView::hasSharedView());
        NormalAlertView *alert = NormalAlertView::sharedView();
        QCOMPARE(alert->contentLabel()->text(), QStringLiteral("确认撤回该债权？"));
        QTRY_COMPARE_WITH_TIMEOUT(alert->transformScale(), 1.0, 1000); // popped in

        doubleClick(alert->okButton(), gapMs, busy);
        QTRY_VERIFY_WITH_TIMEOUT(hudShowed(Hud::Kind::Success, QStringLiteral("取消成功!")), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(table->pages()->count(), rowsBefore - 1, 5000);
        QTest::qWait(300); // time for a second request to be sent and answered
        saveScreen(QStringLiteral("doubleclick_withdraw_ok"));

        QCOMPARE(m_app->requestCount(kStopBond), 1);
        QVERIFY(!hudShowed(Hud::Kind::Error, QStringLiteral("转让记录不存在")));
        QVERIFY(!alert->isShowing());
    }
};

QUORVEL_TEST_MAIN(TestDoubleClicks)
#include "tst_doubleclicks.moc"
