/*
 * Drives the recharge screens end to end against a sandbox server. Each test builds a new App in
 * init and drops it in cleanup, so every test starts from a fresh App and its sandbox. Tests reach
 * a screen through the routing helpers or openQuickRecharge and act on it with type and tap. They
 * then check two sides: the UI (labels, HUD messages, the top view controller) and the sandbox
 * (request counts per path, account cents, stored SMS codes). Deferred work in the forms waits on
 * the fake Clock, so many tests advance it before waiting on a result.
 */
#include "FundsTestSupport.h"

#include "funds/FundsSegementVC.h"
#include "funds/RechargeTableViewController.h"
#include "funds/TransferRechargeTableViewController.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "ui/NVButton.h"
#include "ui/NVCountDownButton.h"
#include "ui/NormalAlertView.h"

#include <QLabel>

using namespace FundsTest;

class TestRecharge : public QObject
{
    Q_OBJECT
private:
    // Created in init and destroyed in cleanup. Every helper and test reaches the sandbox server
    // and its account through it.
    std::unique_ptr<App> m_app;

    // Returns how many requests the sandbox recorded for one path. Tests take a count before an
    // action and compare it afterwards, so requests made while the screen was opening don't affect
    // the result.
    int requests(const char *path) { return int(m_app->server().requestsTo(QLatin1String(path)).size()); }

    // Types the amount, asks for the code and types the code the server sent.
    void codeFor(RechargeTableViewController *form, const QString &amount)
    {
        type(form->moneyTF(), amount);
        tap(form->getCodeBtn());
        // An smsSeq in the form's code data marks the SMS request as answered. Only after that
        // does the sandbox's code map hold the entry read next, keyed by the demo user's id
        // followed by "/recharge".
        QTRY_VERIFY_WITH_TIMEOUT(form->codeDate().contains(QStringLiteral("smsSeq")), 5000);
        const QString code = m_app->server().state().smsCodes.value(m_app->server().state().demoUserId + "/recharge");
        QVERIFY(!code.isEmpty());
        type(form->codeTF(), code);
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        // Fails the test early if the sandbox server did not start, rather than letting later
        // waits time out.
        QVERIFY(m_app->sandbox->isRunning());
    }
    void cleanup() { m_app.reset(); }

    void transferPageShowsPayee()
    {
        auto *container = qobject_cast<TransferRechargeSegementVC *>(
            MyAccountPageJumpMethod::jumpToRechargeTableViewControllerFromVC(m_app->root));
        QVERIFY(container);
        QCOMPARE(container->title(), QStringLiteral("充值"));
        auto *page = qobject_cast<TransferRechargeTableViewController *>(container->pagedContainer()->currentPage());
        QVERIFY(page);
        // The payee account text fills in only after the server answers, so the test waits for it
        // before making the exact comparisons.
        QTRY_VERIFY_WITH_TIMEOUT(!page->bankCode()->text().isEmpty(), 5000);
        QCOMPARE(page->bankCode()->text(), QStringLiteral("31050161373600002468"));
        QCOMPARE(page->moneyLabel()->text(), QStringLiteral("￥20386.05")); // two decimals, no grouping
        QCOMPARE(page->name()->text(), QStringLiteral("收款方户名: 夸维尔网络科技有限公司客户备付金"));
        QCOMPARE(page->bankName()->text(), QStringLiteral("收款开户行: 中国建设银行上海浦东分行营业部"));
        screenshot(QStringLiteral("recharge-transfer"));
    }

    // Switching to quick recharge while the screen still slides in: the form
    // loads all the same.
    void quickRechargeChosenWhileSlidingIn()
    {
        // Real animations stay on only while the container slides in and the segment is tapped, so
        // the tap lands mid-transition. Transitions are finished before instant mode is turned
        // back on, so no animation is left pending.
        Animation::setInstant(false);
        auto *container = qobject_cast<TransferRechargeSegementVC *>(
            MyAccountPageJumpMethod::jumpToRechargeTableViewControllerFromVC(m_app->root));
        QVERIFY(container);
        container->segementControl()->tapSegment(1);
        Window::finishTransitions();
        Animation::setInstant(true);
        auto *form = qobject_cast<RechargeTableViewController *>(container->pagedContainer()->currentPage());
        QVERIFY(form);
        // One second on the fake clock lets the form's delayed load go out. The test passes once
        // the model holds data.
        Clock::advance(1.0);
        QTRY_VERIFY_WITH_TIMEOUT(form->model().hasDataModel(), 5000);
    }

    // The whole road: session, SMS code, signed page, "mobile:" return, balance.
    void rechargeEndToEnd()
    {
        RechargeTableViewController *form = m_app->openQuickRecharge();
        QVERIFY(form);
        QCOMPARE(form->moneyTF()->placeholder(), QStringLiteral("请输入充值金额(大于1元)"));
        QCOMPARE(form->bankCardButton()->title(), QStringLiteral("中国工商银行 尾号(0123)"));
        QVERIFY(form->rechargeButton()->isEnabled());
        // Recharging 500 on the starting balance of 20,386.05 gives the 20,886.05 checked after
        // the page runs.
        codeFor(form, QStringLiteral("500"));
        QVERIFY(form->codeTF()->placeholder().startsWith(QStringLiteral("序号为")));
        QVERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("发送成功")));
        screenshot(QStringLiteral("recharge-form"));

        // Counted just before the tap, so the comparison below sees only the preparation call made
        // by this recharge attempt.
        const int preparations = requests("/app/account/toRecharge.html");
        tap(form->rechargeButton());
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<NVWebViewVC *>(m_app->top()), 5000);
        QCOMPARE(requests("/app/account/toRecharge.html"), preparations + 1); // a fresh session for the attempt
        auto *page = qobject_cast<NVWebViewVC *>(m_app->top());
        QCOMPARE(page->title(), QStringLiteral("充值"));
        QVERIFY(page->forbiddenGoBack());
        const QUrl url = openedPage();
        QCOMPARE(url.path(), QStringLiteral("/app/account/doRecharge.html"));
        const QUrlQuery query(url);
        // The amount is sent with two decimals: a typed 500 goes out as 500.00. The smsSeq must
        // match the one the code request returned.
        QCOMPARE(query.queryItemValue(QStringLiteral("money")), QStringLiteral("500.00"));
        QCOMPARE(query.queryItemValue(QStringLiteral("cardId")), QStringLiteral("6222021234567890123"));
        QCOMPARE(query.queryItemValue(QStringLiteral("ifweb")), QStringLiteral("1"));
        QCOMPARE(query.queryItemValue(QStringLiteral("smsSeq")), form->codeDate().value("smsSeq").toString());
        QVERIFY(!query.queryItemValue(QStringLiteral("session_id")).isEmpty());
        QVERIFY(!query.queryItemValue(QStringLiteral("signa")).isEmpty());

        // Fetching the signed page is what makes the sandbox apply the recharge. Its body must
        // carry the mobile:finish link; the body is printed if the check fails.
        const QByteArray html = fetchPage(url).body;
        QVERIFY2(html.contains("mobile:finish"), html.constData());
        QCOMPARE(yuanOf(m_app->account().useCents), 20886.05);
        QCOMPARE(m_app->account().moneyRecords.first().toObject().value("name").toString(), QStringLiteral("充值"));
        // The session was used once: the same page again answers as it did, the money moved once.
        QCOMPARE(fetchPage(url).body, html);
        QCOMPARE(yuanOf(m_app->account().useCents), 20886.05);

        // Simulating navigation to the mobile:finish link ends the flow. After events are flushed,
        // the root screen is on top again.
        RecordingWebView::last()->simulateNavigation(QUrl(QStringLiteral("mobile:finish")));
        flushEvents();
        QCOMPARE(m_app->top(), m_app->root);
    }

    // The page's answer lost after the sandbox took the recharge (the code the
    // engine reports for a cut answer): the outcome is unknown, and the form
    // gone back to shows the balance afresh.
    void rechargeWhosePageBreaks()
    {
        RechargeTableViewController *form = m_app->openQuickRecharge();
        QVERIFY(form);
        // The balance label is found by its object name. It shows grouping and a 元 suffix
        // (20,386.05元), unlike the ungrouped amount on the transfer page.
        auto *balance = form->view()->findChild<QLabel *>(QStringLiteral("useMoneyLabel"));
        QVERIFY(balance);
        QCOMPARE(balance->text(), QStringLiteral("20,386.05元"));
        codeFor(form, QStringLiteral("500"));
        tap(form->rechargeButton());
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<NVWebViewVC *>(m_app->top()), 5000);
        QVERIFY(fetchPage(openedPage()).body.contains("mobile:finish"));
        QCOMPARE(yuanOf(m_app->account().useCents), 20886.05);
        // The connection is dropped after the sandbox has already credited the 500, so the app
        // cannot know the outcome.
        RecordingWebView::last()->simulateLoadFailed(WebView::NetworkConnectionLost);
        // Read on the page, once.
        const QString unknown = QStringLiteral("结果未知，请在充值记录中查看");
        QCOMPARE(RecordingWebView::last()->message(), unknown);
        QVERIFY(!Hud::history().contains(Hud::State{Hud::Kind::Info, unknown}));

        // Going back empties the amount field. The balance is reloaded only after the clock
        // advances, and then reads 20,386.05 + 500 = 20,886.05.
        tap(Window::instance()->findChild<Button *>(QStringLiteral("webBackButton")));
        QVERIFY(!qobject_cast<NVWebViewVC *>(m_app->top()));
        QVERIFY(form->moneyTF()->text().isEmpty());
        Clock::advance(1.0);
        QTRY_COMPARE_WITH_TIMEOUT(balance->text(), QStringLiteral("20,886.05元"), 5000);
    }

    // A recharge that would open the page without a code sequence or a card stops in the form.
    void refusesWithoutSmsSequence()
    {
        RechargeTableViewController *form = m_app->openQuickRecharge();
        QVERIFY(form);
        // The code is typed by hand without tapping the code button, so the form holds no smsSeq
        // to send.
        type(form->moneyTF(), QStringLiteral("100"));
        type(form->codeTF(), QStringLiteral("123456"));
        // Clears the HUD history so that only messages caused by the following tap are checked.
        Hud::clearHistory();
        tap(form->rechargeButton());
        QTRY_VERIFY_WITH_TIMEOUT(hudShowed(Hud::Kind::Error, QStringLiteral("请先获取验证码")), 5000);
        QVERIFY(!qobject_cast<NVWebViewVC *>(m_app->top()));
    }

    void formChecks_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("withCode");
        QTest::addColumn<QString>("message");
        // Rows: an untouched empty amount and 0.5 both hit the below-one rule. The "no code" row
        // uses the minimum amount 1, so validation gets past the amount and reaches the code
        // check.
        QTest::newRow("empty amount") << "" << true << "充值金额不能小于1元";
        QTest::newRow("below 1") << "0.5" << true << "充值金额不能小于1元";
        QTest::newRow("no code") << "1" << false << "请输入验证码";
    }
    void formChecks()
    {
        QFETCH(QString, amount);
        QFETCH(bool, withCode);
        QFETCH(QString, message);
        RechargeTableViewController *form = m_app->openQuickRecharge();
        QVERIFY(form);
        // An empty amount is never written to the field, so that row tests a field left as the
        // form created it.
        if (!amount.isEmpty())
            form->moneyTF()->setText(amount);
        if (withCode)
            form->codeTF()->setText(QStringLiteral("123456"));
        Hud::clearHistory();
        tap(form->rechargeButton());
        QTRY_VERIFY_WITH_TIMEOUT(hudShowed(Hud::Kind::Error, message), 5000);
        QVERIFY(!qobject_cast<NVWebViewVC *>(m_app->top()));
    }

    void smsNeedsAmountAndCountsDown()
    {
        RechargeTableViewController *form = m_app->openQuickRecharge();
        QVERIFY(form);
        const int sent = requests("/app/recharge/sendRechargeSms.html");
        Hud::clearHistory();
        // Without an amount, the code button only shows an error. The unchanged request count
        // proves no SMS was asked for.
        tap(form->getCodeBtn());
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("请先输入金额")));
        QCOMPARE(requests("/app/recharge/sendRechargeSms.html"), sent);

        codeFor(form, QStringLiteral("20"));
        // After a code is sent the button is disabled and counts down. One second in, its disabled
        // title reads 179 seconds left, so the countdown starts at 180. Another 180 seconds passes
        // the end, and the button comes back enabled with its retry title.
        QVERIFY(!form->getCodeBtn()->isEnabled());
        Clock::advance(1.0);
        QCOMPARE(form->getCodeBtn()->title(Button::Disabled), QStringLiteral("剩余179秒"));
        Clock::advance(180.0);
        QVERIFY(form->getCodeBtn()->isEnabled());
        QCOMPARE(form->getCodeBtn()->title(), QStringLiteral("重新获取"));
    }

    // The balance before the preparation has answered, and when it failed, is
    // not known: it reads as such, never as a blank or a balance of nothing.
    void balanceNotYetKnown_data()
    {
        QTest::addColumn<QString>("answer"); // "none yet", "failed" or "good"
        QTest::addColumn<QString>("balance");
        QTest::newRow("before the answer") << "none yet" << "----";
        QTest::newRow("after a failed preparing call") << "failed" << "----";
        QTest::newRow("after a good answer") << "good" << "20,386.05元";
    }
    void balanceNotYetKnown()
    {
        QFETCH(QString, answer);
        QFETCH(QString, balance);
        const QString path = QStringLiteral("/app/account/toRecharge.html");
        // Only the "failed" row overrides the preparation path, with an error reply whose message
        // the HUD later shows.
        if (answer == QLatin1String("failed"))
            m_app->server().setOverride(path, SandboxServer::fail(1005, QStringLiteral("系统繁忙")));
        auto *container = qobject_cast<TransferRechargeSegementVC *>(
            MyAccountPageJumpMethod::jumpToRechargeTableViewControllerFromVC(m_app->root));
        QVERIFY(container);
        flushEvents();
        // Events are flushed both before and after the segment tap, so the quick recharge page is
        // current before its label is looked up.
        container->segementControl()->tapSegment(1);
        flushEvents();
        auto *form = qobject_cast<RechargeTableViewController *>(container->pagedContainer()->currentPage());
        QVERIFY(form);
        auto *label = form->view()->findChild<QLabel *>(QStringLiteral("useMoneyLabel"));
        QVERIFY(label);
        if (answer != QLatin1String("none yet")) {
            Clock::advance(1.0); // the form asks a second after it appears
            if (answer == QLatin1String("failed"))
                QTRY_VERIFY_WITH_TIMEOUT(hudShowed(Hud::Kind::Error, QStringLiteral("系统繁忙")), 5000);
            else
                QTRY_VERIFY_WITH_TIMEOUT(form->model().hasDataModel(), 5000);
        } else {
            // Without a clock advance, the preparation request has not gone out yet, as the zero
            // count confirms. The label must still read as unknown.
            QCOMPARE(requests("/app/account/toRecharge.html"), 0);
        }
        QCOMPARE(label->text(), balance);
    }

    void preparationFailureLeaves()
    {
        // Here the failure arrives as an HTTP 200 whose envelope holds the error, rather than the
        // fail() reply used above.
        m_app->server().setOverride(QStringLiteral("/app/account/toRecharge.html"),
                                    SandboxReply{200, SandboxServer::envelope(1005, QStringLiteral("系统维护中"))});
        auto *container = MyAccountPageJumpMethod::jumpToRechargeTableViewControllerFromVC(m_app->root);
        QVERIFY(container);
        static_cast<TransferRechargeSegementVC *>(container)->segementControl()->tapSegment(1);
        flushEvents();
        Clock::advance(1.0);
        QTRY_VERIFY_WITH_TIMEOUT(hudShowed(Hud::Kind::Error, QStringLiteral("系统维护中")), 5000);
        // The form shows the message and stays one more clock second. Only after that second is
        // the container popped back to the root.
        QCOMPARE(m_app->top(), container);
        Clock::advance(1.0);
        flushEvents();
        QCOMPARE(m_app->top(), m_app->root);
    }

    void paymentResults()
    {
        RechargeTableViewController *form = m_app->openQuickRecharge();
        QVERIFY(form);
        // Result code 90 with a message shows no alert at once. The alert appears after a tenth of
        // a second on the fake clock, and carries an empty tag.
        form->paysResult({{QStringLiteral("ResultCode"), 90}, {QStringLiteral("Message"), QStringLiteral("银行卡余额不足")}}, 3);
        QVERIFY(!NormalAlertView::hasSharedView() || !NormalAlertView::sharedView()->isVisible());
        Clock::advance(0.1);
        QVERIFY(NormalAlertView::hasSharedView());
        QCOMPARE(NormalAlertView::sharedView()->tag(), QString());
        NormalAlertView::dismiss(false);

        // The prompt's "授权" asks the server for the escrow authorisation.
        form->needAuthorizated();
        QCOMPARE(NormalAlertView::sharedView()->tag(), QStringLiteral("认证"));
        // Confirming the alert that carries the tag checked above sends the authorisation request.
        form->normalAlertViewOkClicked(NormalAlertView::sharedView());
        QTRY_COMPARE_WITH_TIMEOUT(requests("/app/account/authorization.html"), 1, 5000);
        const SandboxRequest asked = m_app->server().requestsTo(QStringLiteral("/app/account/authorization.html")).last();
        // The request asks for types 1,2,3 switched on. The spinner must be gone before the next
        // result is fed in.
        QCOMPARE(asked.params.value("type"), QStringLiteral("1,2,3"));
        QCOMPARE(asked.params.value("on_off"), QStringLiteral("true"));
        QTRY_VERIFY_WITH_TIMEOUT(Hud::current().kind != Hud::Kind::Spinner, 5000);

        // Code 88 is passed as a string here, while 90 was passed as a number, so paysResult must
        // accept both forms. Success shows its HUD and returns to the root.
        form->paysResult({{QStringLiteral("ResultCode"), QStringLiteral("88")}}, 3);
        QVERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("充值成功")));
        flushEvents();
        QCOMPARE(m_app->top(), m_app->root);
    }
};

QUORVEL_TEST_MAIN(TestRecharge)
#include "tst_recharge.moc"
