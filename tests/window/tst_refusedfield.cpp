// A money page that refuses what was typed on it, in a real window (xcb
// under Xvfb) with the app's real web view: the refused field has the focus,
// as the page's own autofocus asks, and what a person types next lands
// there; the amount the app's request fixed is text on the page, no field.
// Reached the way a person reaches it: the recharge screen with a wrong SMS
// code, the real-name form with an ID number the page refuses (its screen
// puts its fields away first), and a card binding refused for its number
// that gets the focus back from a field of the app that goes away.
#include "account/AccountRealNameTableViewController.h"
#include "account/AccountRouting.h"
#include "account/SafetyScenes.h"
#include "funds/FundsScenes.h"
#include "funds/FundsSegementVC.h"
#include "funds/RechargeTableViewController.h"
#include "platform/EngineWebView.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "routing/ProductPageJumpMethod.h"
#include "support/ScreenTestApp.h"
#include "support/WindowInput.h"
#include "ui/NVButton.h"
#include "ui/NVCountDownButton.h"

#include <QApplication>

using namespace ScreenTest;
using namespace WindowInput;

namespace {

const QString kFocusedField = QStringLiteral("document.activeElement ? document.activeElement.id : ''");

double balanceOf(TestApp &app)
{
    auto guard = app.state().lock();
    return yuanOf(app.account().useCents);
}

} // namespace

class TestRefusedField : public QObject
{
    Q_OBJECT

private:
    // The web page on top of the stack once its refused form is there.
    static EngineWebView *refusedPage(TestApp &app, const QString &title, const QString &problem)
    {
        EngineWebView *view = nullptr;
        waitUntil(
            [&] {
                view = app.top() ? app.top()->view()->findChild<EngineWebView *>() : nullptr;
                return view && view->title() == title;
            },
            30000);
        if (!view || view->title() != title)
            return nullptr;
        // Its document there, down to the reason it was refused.
        const QString error = QStringLiteral("document.getElementById('error') ? document.getElementById('error').textContent : ''");
        for (int asked = 0; asked < 50; ++asked) {
            if (askPage(view, error) == problem)
                return view;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void aRechargeRefusedForItsCodeTakesTheCode()
    {
        TestApp app;
        QVERIFY(app.sandbox->isRunning());
        registerFundsScenes();
        app.logOn();
        app.openNavigation();
        // Xvfb has no window manager to give the shown window the keyboard.
        Window::instance()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window::instance()));
        auto *container = qobject_cast<TransferRechargeSegementVC *>(
            MyAccountPageJumpMethod::jumpToRechargeTableViewControllerFromVC(app.root));
        QVERIFY(container);
        flushEvents();
        container->segementControl()->tapSegment(1);
        flushEvents();
        auto *form = qobject_cast<RechargeTableViewController *>(container->pagedContainer()->currentPage());
        QVERIFY(form);
        QVERIFY(waitUntil([form] { return form->model().hasDataModel(); }, 10000));
        const double balance = balanceOf(app);

        type(form->moneyTF(), QStringLiteral("1000"));
        tap(form->getCodeBtn());
        QVERIFY(waitUntil([form] { return form->codeDate().contains(QStringLiteral("smsSeq")); }, 10000));
        const QString code = app.state().smsCodes.value(app.state().demoUserId + QStringLiteral("/recharge"));
        QVERIFY(!code.isEmpty());
        const QString wrong = code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
        type(form->codeTF(), wrong);
        QVERIFY(form->codeTF()->hasFocus());
        tap(form->rechargeButton());

        EngineWebView *view = refusedPage(app, QStringLiteral("充值"), QStringLiteral("验证码错误"));
        QVERIFY(view);
        QCOMPARE(askPage(view, QStringLiteral("document.querySelectorAll('input[name=money]').length")), QStringLiteral("0"));
        QCOMPARE(askPage(view, QStringLiteral("document.getElementById('amount').textContent")), QStringLiteral("充值金额：1000.00元"));
        QCOMPARE(askPage(view, kFocusedField), QStringLiteral("SmsCode"));

        typeInWindow(digitKeys(code));
        QCOMPARE(askPageFor(view, QStringLiteral("document.getElementById('SmsCode').value"), code), code);
        view->runJavaScript(QStringLiteral("document.getElementById('submit').click();"));
        QVERIFY(waitUntil([&] { return balanceOf(app) != balance; }, 30000));
        QCOMPARE(qRound64((balanceOf(app) - balance) * 100), qint64(100000));
    }

    void theRealNamePageRefusedForItsIdNumberTakesTheNumber()
    {
        TestApp app;
        QVERIFY(app.sandbox->isRunning());
        registerSafetyScenes();
        app.logOn();
        {
            auto guard = app.state().lock();
            app.account().realName.clear();
            app.account().idCard.clear();
        }
        app.openNavigation();
        // Xvfb has no window manager to give the shown window the keyboard.
        Window::instance()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window::instance()));
        auto *form = qobject_cast<AccountRealNameTableViewController *>(AccountRouting::pushUserInfoScene(
            app.root, QStringLiteral("AccountRealNameTableViewController"), QStringLiteral("支付账户"),
            AccountRouting::TabBar::Shown));
        QVERIFY(form);
        flushEvents();
        // The number's form passes the screen's check; its check character is the page's to refuse.
        type(form->realNameTF(), QStringLiteral("张三"));
        type(form->idCardTF(), QStringLiteral("110101199001011238"));
        type(form->bankCardTF(), QStringLiteral("6222020200112233445"));
        QVERIFY(form->bankCardTF()->hasFocus());
        QVERIFY(waitUntil([form] { return form->submitButton()->isEnabled(); }));
        tap(form->submitButton());

        EngineWebView *view = refusedPage(app, QStringLiteral("实名认证"), QStringLiteral("身份证号码有误"));
        QVERIFY(view);
        QCOMPARE(askPage(view, kFocusedField), QStringLiteral("card_id"));

        // The refused number is put right where it stands: its last character.
        typeInWindow({Qt::Key_End, Qt::Key_Backspace, Qt::Key_7});
        const QString corrected = QStringLiteral("110101199001011237");
        QCOMPARE(askPageFor(view, QStringLiteral("document.getElementById('card_id').value"), corrected), corrected);
    }

    // A field of the app over the page (a pop-up's) that goes away hands the
    // focus on to the page, as the field of the screen that opened it does
    // when that screen has slid away: the page's own autofocus decides where
    // it lands (not its first field, the bank's list), and the number typed
    // over the refused one binds the card.
    void aFocusHandedOnGoesToTheRefusedField()
    {
        TestApp app;
        QVERIFY(app.sandbox->isRunning());
        app.logOn();
        app.openNavigation();
        Window::instance()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window::instance()));
        int cards = 0;
        {
            auto guard = app.state().lock();
            cards = int(app.account().bankCards.size());
        }
        const QString url = NvAppService::sharedInstance().urlForWebView(
            QStringLiteral("/app/account/addBank.html"),
            {{QStringLiteral("bankId"), QStringLiteral("3")}, {QStringLiteral("bank_no"), QStringLiteral("6217-0001")},
             {QStringLiteral("submit"), QStringLiteral("1")}});
        ProductPageJumpMethod::jumpToPayWebviewVC(app.root, url, QStringLiteral("绑卡"), QString());
        EngineWebView *view = refusedPage(app, QStringLiteral("绑卡"), QStringLiteral("银行卡号格式错误"));
        QVERIFY(view);
        QCOMPARE(askPage(view, kFocusedField), QStringLiteral("bank_no"));
        auto *field = new TextField(app.top()->view());
        field->setGeometry(20, 120, 200, 40);
        field->show();
        type(field, QStringLiteral("1"));
        QVERIFY(field->hasFocus());
        field->hide();
        flushEvents();
        QVERIFY(view->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(askPage(view, kFocusedField), QStringLiteral("bank_no"));
        // Typed over what was refused, all of it chosen first.
        QWindow *window = QGuiApplication::focusWindow();
        QVERIFY(window);
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        typeInWindow(digitKeys(QStringLiteral("6217000010002000300")));
        const QString number = QStringLiteral("6217000010002000300");
        QCOMPARE(askPageFor(view, QStringLiteral("document.getElementById('bank_no').value"), number), number);
        view->runJavaScript(QStringLiteral("document.getElementById('submit').click();"));
        QVERIFY(waitUntil(
            [&] {
                auto guard = app.state().lock();
                return int(app.account().bankCards.size()) == cards + 1;
            },
            30000));
    }
};

QUORVEL_TEST_MAIN(TestRefusedField)
#include "tst_refusedfield.moc"
