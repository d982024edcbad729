// Coming back to the app in a real window (xcb under Xvfb) with the app's
// real web view: keys a person presses at the return, 50 and 150 ms after it
// (before the lock screen has come) and while the lock shows reach no field
// and submit no page. The withdrawal's web page with its trading password
// typed receives no submission, and the sandbox no money request, until the
// pattern is drawn; the purchase form's amount stays as typed. Once the lock
// has gone, the web page has the keyboard again, and so has the amount:
// a digit typed then lands in it.
#include "core/NvSceneContext.h"
#include "funds/CashTableViewController.h"
#include "funds/FundsScenes.h"
#include "invest/InvestScenes.h"
#include "invest/PurchaseProductsVC.h"
#include "invest/TenderTableView.h"
#include "platform/EngineWebView.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "routing/ProductPageJumpMethod.h"
#include "shell/AppDelegate.h"
#include "shell/AppPwdManageService.h"
#include "support/ScopedEnv.h"
#include "support/ScreenTestApp.h"
#include "support/WindowInput.h"
#include "ui/AliPayItem.h"
#include "ui/AliPayViews.h"
#include "ui/NVButton.h"
#include "ui/SetpasswordViewController.h"
#include "ui/TextFieldTableViewCell.h"

using namespace ScreenTest;
using namespace WindowInput;

namespace {

constexpr qint64 kT0 = 1'700'000'000'000; // ms
const QString kPayPassword = QStringLiteral("135790");
const QString kCashPath = QStringLiteral("/app/account/doCash.html");
const QString kInvestPath = QStringLiteral("/app/invest/doInvest.html");

const QString kPasswordValue = QStringLiteral("document.getElementById('password') ? document.getElementById('password').value : '(gone)'");

} // namespace

class TestLockKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void keysBeforeThePatternReachNothing_data()
    {
        addRowsAtPhoneSizes("page", {QStringLiteral("purchase form"), QStringLiteral("withdrawal page")});
    }
    void keysBeforeThePatternReachNothing()
    {
        QFETCH(QByteArray, size);
        QFETCH(QString, page);
        ScopedEnv windowSize("QUORVEL_WINDOW_SIZE", size);
        TestApp app;
        QVERIFY(app.sandbox->isRunning());
        registerFundsScenes();
        registerPurchaseScenes();
        app.logOn();
        {
            auto guard = app.state().lock();
            app.account().payPassword = kPayPassword;
            app.account().authorized = true;
        }
        Clock::setManual(true);
        Clock::setCurrentMSecsSinceEpoch(kT0);
        AppPwdManageService::installAsGestureStore();
        AppPwdManageService::saveInputPassword(QStringLiteral("A0A1A2A4"));
        app.openNavigation();
        // Xvfb has no window manager to give the shown window the keyboard.
        Window::instance()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window::instance()));
        AppDelegate delegate;

        const bool web = page == QLatin1String("withdrawal page");
        EngineWebView *view = nullptr;
        TextField *amount = nullptr;
        double balance = 0;
        if (web) {
            auto *form = qobject_cast<CashTableViewController *>(MyAccountPageJumpMethod::jumpToCashTableViewControllerFromVC(app.root));
            QVERIFY(form);
            flushEvents();
            Clock::advance(0.5);
            QVERIFY(waitUntil([form] { return form->model().has_value(); }, 10000));
            type(form->moneyTF(), QStringLiteral("1000"));
            tap(form->cashButton());
            QVERIFY(waitUntil([&] {
                view = app.top() ? app.top()->view()->findChild<EngineWebView *>() : nullptr;
                return view && view->title() == QStringLiteral("提现");
            }, 30000));
            // A click into the password field, as a person starts typing.
            const QStringList box = askPage(view, QStringLiteral("(function(){var r=document.getElementById('password')"
                                                                 ".getBoundingClientRect();return [r.left,r.top,r.width,r.height]"
                                                                 ".map(Math.round).join(',');})()"))
                                        .split(QLatin1Char(','));
            QCOMPARE(box.size(), 4);
            const QPoint field(box.at(0).toInt() + box.at(2).toInt() / 2, box.at(1).toInt() + box.at(3).toInt() / 2);
            Clock::advance(1); // past the moment the page takes no tap after it came
            QTest::mouseClick(Window::instance()->windowHandle(), Qt::LeftButton, {}, view->mapTo(Window::instance(), field));
            QCOMPARE(askPageFor(view, QStringLiteral("document.activeElement ? document.activeElement.id : ''"),
                                QStringLiteral("password")),
                     QStringLiteral("password"));
            typeInWindow(digitKeys(kPayPassword));
            QCOMPARE(askPageFor(view, kPasswordValue, kPayPassword), kPayPassword);
            // From now on the page writes down every key it is given.
            QCOMPARE(askPage(view, QStringLiteral("(function(){window.keysSeen=[];document.addEventListener('keydown',"
                                                  "function(e){window.keysSeen.push(e.key);},true);return 'ok';})()")),
                     QStringLiteral("ok"));
            auto guard = app.state().lock();
            balance = yuanOf(app.account().useCents);
        } else {
            NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"))
                ->setString(app.state().market.products.at(0).toObject().value("uuid").toString(),
                            QStringLiteral("detailBorrowId"));
            auto *form = qobject_cast<PurchaseProductsVC *>(ProductPageJumpMethod::jumpToPurchaseProductVCFromVC(app.root, 0));
            QVERIFY(form);
            flushEvents();
            QVERIFY(waitUntil([form] { return form->viewModel().has_value(); }, 10000));
            amount = form->tableView()->textCell()->inputMoney();
            type(amount, QStringLiteral("5000"));
            QCOMPARE(Window::instance()->focusWidget(), amount);
            // The form's own check: a digit typed now lands in the amount.
            typeInWindow({Qt::Key_9});
            QCOMPARE(amount->text(), QStringLiteral("50009"));
            typeInWindow({Qt::Key_Backspace});
        }
        QVERIFY(waitUntil(&networkIdle));
        const int cashRequests = app.requestCount(kCashPath);
        settleWindow();
        screenshot(QStringLiteral("lockkeys_%1_%2_before").arg(page, QString::fromLatin1(size)));

        // Away past the grace time; at the return, 50 and 150 ms after it,
        // and once the lock shows: a digit, Enter, Space.
        delegate.didEnterBackground();
        Clock::setCurrentMSecsSinceEpoch(kT0 + 60'000);
        delegate.willEnterForeground();
        const QList<Qt::Key> keys{Qt::Key_9, Qt::Key_Return, Qt::Key_Space};
        double since = 0;
        for (const double at : {0.0, 0.05, 0.15}) {
            Clock::advance(at - since);
            since = at;
            typeInWindow(keys);
            QVERIFY(!delegate.gestureVC());
        }
        Clock::advance(AppDelegate::kLockDelay - since);
        SetpasswordViewController *lock = delegate.gestureVC();
        QVERIFY(lock && Window::instance()->isLocked());
        typeInWindow(keys);
        if (web)
            QCOMPARE(askPage(view, kPasswordValue), kPayPassword);
        else
            QCOMPARE(amount->text(), QStringLiteral("5000"));
        screenshot(QStringLiteral("lockkeys_%1_%2_locked").arg(page, QString::fromLatin1(size)));

        drawInWindow(lock->gridView(), {0, 1, 2, 4});
        QPointer<SetpasswordViewController> shown(lock);
        QVERIFY(waitUntil([&shown] {
            Clock::advance(0.1);
            return !shown || !shown->presentingViewController();
        }, 30000));
        QVERIFY(!Window::instance()->isLocked());
        QVERIFY(waitUntil(&networkIdle));
        // Nothing was submitted or sent for the keys: not the page, not the form.
        QCOMPARE(app.requestCount(kCashPath), cashRequests);
        QCOMPARE(app.requestCount(kInvestPath), 0);
        if (!web) {
            QCOMPARE(amount->text(), QStringLiteral("5000"));
            // The amount has the keyboard again.
            typeInWindow({Qt::Key_7});
            QCOMPARE(amount->text(), QStringLiteral("50007"));
            return;
        }
        // A key that changes nothing, typed now that the page has the
        // keyboard: once the page has it, it has every key sent before it,
        // and it was given none of those typed under the lock.
        typeInWindow({Qt::Key_Shift});
        QCOMPARE(askPageFor(view, QStringLiteral("window.keysSeen.join(',')"), QStringLiteral("Shift")),
                 QStringLiteral("Shift"));
        QCOMPARE(askPage(view, kPasswordValue), kPayPassword);
        {
            auto guard = app.state().lock();
            QCOMPARE(yuanOf(app.account().useCents), balance);
        }
        // The page has the keyboard again: its Enter now submits, once.
        typeInWindow({Qt::Key_Return});
        QVERIFY(waitUntil([&] {
            auto guard = app.state().lock();
            return yuanOf(app.account().useCents) != balance;
        }, 30000));
        auto guard = app.state().lock();
        QCOMPARE(qRound64((balance - yuanOf(app.account().useCents)) * 100), qint64(100000));
        QCOMPARE(app.requestCount(kCashPath), cashRequests + 1);
    }
};

QUORVEL_TEST_MAIN(TestLockKeys)
#include "tst_lockkeys.moc"
