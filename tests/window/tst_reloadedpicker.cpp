// The withdraw form in a real window (xcb under Xvfb, the phone's own
// animations) at both phone sizes: the 银行类别 picker open when the lock
// comes waits beneath it; when the form comes back after the unlock it
// starts over, the picker slides away as its cancel, and a tap where its
// 确定 was fills nothing, also once the form's reload has answered.
#include "funds/CashBankView.h"
#include "funds/CashTableViewController.h"
#include "funds/FundsScenes.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "core/NvAppService.h"
#include "shell/AppDelegate.h"
#include "shell/AppPwdManageService.h"
#include "support/CuttingProxy.h"
#include "support/ScopedEnv.h"
#include "support/ScreenTestApp.h"
#include "support/TextFit.h"
#include "support/WindowInput.h"
#include "ui/AliPayViews.h"
#include "ui/PickerView.h"
#include "ui/SetpasswordViewController.h"


using namespace ScreenTest;
using namespace WindowInput;

namespace {

constexpr qint64 kT0 = 1'700'000'000'000; // ms
const QString kToCash = QStringLiteral("/app/account/toCash.html");

// What the screen shows (the real window's picture), for a person to look at.
void keepPicture(const QString &name) { screenshot(name, shownPicture(Window::instance())); }

} // namespace

class TestReloadedPicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }
    void cleanup() { Animation::setInstant(true); }

    void pickerGoesWithTheReload_data() { addRowsAtPhoneSizes("screen", {QStringLiteral("withdraw form")}); }
    void pickerGoesWithTheReload()
    {
        QFETCH(QByteArray, size);
        ScopedEnv windowSize("QUORVEL_WINDOW_SIZE", size);
        TestApp app;
        QVERIFY(app.sandbox->isRunning());
        CuttingProxy proxy(app.server());
        QVERIFY(proxy.isRunning());
        proxy.routeAppThrough();
        NvAppService::sharedInstance().configureFromSettings();
        registerFundsScenes();
        app.logOn();
        {
            auto guard = app.state().lock();
            app.account().useCents = centsOf(300000);
        }
        Clock::setManual(true);
        Clock::setCurrentMSecsSinceEpoch(kT0);
        AppPwdManageService::installAsGestureStore();
        AppPwdManageService::saveInputPassword(QStringLiteral("A0A1A2A4"));
        app.openNavigation();
        Window *window = Window::instance();
        // Xvfb has no window manager to give the shown window the keyboard.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        AppDelegate delegate;
        Animation::setInstant(false);

        auto *form = qobject_cast<CashTableViewController *>(MyAccountPageJumpMethod::jumpToCashTableViewControllerFromVC(app.root));
        QVERIFY(form);
        QVERIFY(waitUntil([form] {
            Clock::advance(0.1);
            return form->isAppeared() && form->model().has_value();
        }, 10000));
        QVERIFY(waitUntil(&networkIdle));
        const QString tag = QString::fromLatin1(size);
        Clock::advance(1); // past the moment the screen takes no tap after it came
        clickInWindow(form->routFlagY());
        CashBankView *chooser = form->cashBankView();
        QVERIFY(waitUntil([chooser] { return chooser->isVisible(); }));
        clickInWindow(chooser->bankName());
        QPointer<PickerView> picker = chooser->myPickerView();
        QVERIFY(picker);
        QVERIFY(waitUntil([&picker] { return picker && picker->backgroundAlpha() == 0.5; }));
        Button *confirm = buttonTitled(picker, QStringLiteral("确定"));
        QVERIFY(confirm);
        const QPoint confirmAt = confirm->mapTo(window, confirm->rect().center());
        keepPicture(QStringLiteral("reloadedpicker_%1_open").arg(tag));

        // Away past the lock's time and back; the form's reload held until
        // after the unlock.
        proxy.hold(kToCash);
        delegate.didEnterBackground();
        Clock::setCurrentMSecsSinceEpoch(kT0 + 60'000);
        delegate.willEnterForeground();
        Clock::advance(AppDelegate::kLockDelay);
        QPointer<SetpasswordViewController> lock = delegate.gestureVC();
        QVERIFY(lock && window->isLocked());
        QVERIFY(waitUntil([&lock] { return lock && lock->isAppeared(); }));
        keepPicture(QStringLiteral("reloadedpicker_%1_locked").arg(tag));
        drawInWindow(lock->gridView(), {0, 1, 2, 4});
        QVERIFY(waitUntil([&lock] {
            Clock::advance(0.1);
            return !lock || !lock->presentingViewController();
        }, 30000));
        QVERIFY(waitUntil([form, &proxy] {
            Clock::advance(0.1);
            return form->isAppeared() && proxy.heldCount() == 1;
        }, 10000));
        QVERIFY(waitUntil([&picker] { return !picker || !picker->isVisible(); }));
        QCOMPARE(picker->index(), PickerView::kCancelTag);
        QCOMPARE(chooser->bankName()->title(), QStringLiteral("请选择银行类别"));
        keepPicture(QStringLiteral("reloadedpicker_%1_unlocked").arg(tag));

        QVERIFY(proxy.release(0));
        QVERIFY(waitUntil(&networkIdle));
        QVERIFY(waitUntil([] {
            Clock::advance(0.1);
            return Hud::current().kind == Hud::Kind::None;
        }));
        QVERIFY(form->model().has_value());
        keepPicture(QStringLiteral("reloadedpicker_%1_reloaded").arg(tag));
        // Where its 确定 was, the form beneath takes the tap; nothing is filled.
        Clock::advance(1);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, confirmAt);
        flushEvents();
        QCOMPARE(chooser->bankName()->title(), QStringLiteral("请选择银行类别"));
        QVERIFY(!form->branchNo());
        QVERIFY(waitUntil(&networkIdle));
    }
};

QUORVEL_TEST_MAIN(TestReloadedPicker)
#include "tst_reloadedpicker.moc"
