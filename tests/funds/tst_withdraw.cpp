/*
 * Exercises the withdrawal form against the sandbox. It covers loading the card and balance,
 * capping and validating the amount, and choosing the real-time or large-amount route against the
 * card's limit. It also covers the branch chooser that the large-amount route needs and the signed
 * web page that completes a withdrawal. Each test builds a new App and often adjusts the account's
 * balance or cards before opening the form through openWithdraw, which waits for the form's model.
 * finishCashPage plays the web page: it submits the account's pay password when the page asks.
 * That is when the sandbox applies the withdrawal, so tests check the balance and logs after it.
 */
#include "FundsTestSupport.h"

#include "funds/CashBankView.h"
#include "funds/CashTableViewController.h"
#include "platform/PickerWheel.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "ui/NVButton.h"
#include "ui/PickerView.h"

#include <QLabel>

using namespace FundsTest;

class TestWithdraw : public QObject
{
    Q_OBJECT
private:
    // Created in init and destroyed in cleanup. Tests change the sandbox account through it before
    // opening a form.
    std::unique_ptr<App> m_app;

    // Opens the form through routing and flushes events. It then advances the clock half a second
    // so the form's delayed load goes out, and waits up to five seconds for the model. It returns
    // null if the route gave another type or no model arrived, and callers check that with
    // QVERIFY.
    CashTableViewController *openWithdraw()
    {
        auto *form = qobject_cast<CashTableViewController *>(
            MyAccountPageJumpMethod::jumpToCashTableViewControllerFromVC(m_app->root));
        if (!form)
            return nullptr;
        flushEvents();
        Clock::advance(0.5);
        if (!QTest::qWaitFor([&] { return form->model().has_value(); }, 5000))
            return nullptr;
        return form;
    }

    // Confirms the open picker step of the branch chooser on its first row.
    void confirmPicker(CashBankView *chooser)
    {
        QVERIFY(chooser->myPickerView());
        // Button 1 confirms. The row applied is wherever the wheel stands, so tests spin the wheel
        // before calling this to pick a row other than the first.
        chooser->myPickerView()->pickerViewClickButton(1);
        flushEvents();
    }

    // Plays the page's part: the password the page asks for, then the "mobile:" link.
    QByteArray finishCashPage(const QUrl &url)
    {
        const QByteArray form = fetchPage(url).body;
        // A page without the password prompt is returned as fetched.
        if (!form.contains("交易密码"))
            return form;
        QUrl withPassword = url;
        QUrlQuery query(url);
        // Resubmits the same signed query with the account's pay password added. This second fetch
        // gives the finishing page.
        query.addQueryItem(QStringLiteral("password"), m_app->account().payPassword);
        withPassword.setQuery(query);
        return fetchPage(withPassword).body;
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
    }
    void cleanup() { m_app.reset(); }

    void withdrawEndToEnd()
    {
        CashTableViewController *form = openWithdraw();
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("提现"));
        QCOMPARE(form->bankCardButton()->title(), QStringLiteral("中国工商银行 尾号(0123)"));
        QCOMPARE(form->useMoneyLabel()->text(), QStringLiteral("20,386.05元"));
        // The card's real-time limit in cents: 5000000 is 50,000 yuan. Amounts above it take the
        // large-amount route.
        QCOMPARE(form->limitCashMoneyCents(), qint64(5000000));
        type(form->moneyTF(), QStringLiteral("1000"));
        // 1000 on the real-time route costs a 1元 fee.
        QCOMPARE(form->fee()->text(), QStringLiteral("1元"));
        screenshot(QStringLiteral("withdraw-form"));
        tap(form->cashButton());
        QVERIFY(qobject_cast<NVWebViewVC *>(m_app->top()));
        QCOMPARE(m_app->top()->title(), QStringLiteral("提现"));
        const QUrl url = openedPage();
        QCOMPARE(url.path(), QStringLiteral("/app/account/doCash.html"));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(QStringLiteral("money")), QStringLiteral("1000.00"));
        // Below the limit the route flag is N and no branchNo is sent. The password never appears
        // in the URL. The bank name is percent-encoded, hence the fully decoded read.
        QCOMPARE(query.queryItemValue(QStringLiteral("routFlag")), QStringLiteral("N"));
        QCOMPARE(query.queryItemValue(QStringLiteral("bank_no")), QStringLiteral("6222021234567890123"));
        QCOMPARE(query.queryItemValue(QStringLiteral("bank"), QUrl::FullyDecoded), QStringLiteral("中国工商银行"));
        QVERIFY(!query.hasQueryItem(QStringLiteral("branchNo")));
        QVERIFY(!query.hasQueryItem(QStringLiteral("paypwd")));

        const int cashLogs = int(m_app->account().cashLogs.size());
        // The balance drops only once the password has been posted: 20,386.05 − 1,000 = 19,386.05.
        const QByteArray done = finishCashPage(url);
        QVERIFY2(done.contains("mobile:finish"), done.constData());
        // The amount the form showed leaves the balance; its fee comes out of it.
        QCOMPARE(yuanOf(m_app->account().useCents), 19386.05);
        QCOMPARE(int(m_app->account().cashLogs.size()), cashLogs + 1);
        QCOMPARE(m_app->account().moneyRecords.first().toObject().value("name").toString(), QStringLiteral("提现"));

        RecordingWebView::last()->simulateNavigation(QUrl(QStringLiteral("mobile:finish")));
        flushEvents();
        QCOMPARE(m_app->top(), m_app->root);
    }

    // Before the form's answer, and when it fails, the balance is not known:
    // it reads as such, never as a balance of nothing.
    void balanceNotYetKnown_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("before the answer") << false;
        QTest::newRow("answer failed") << true;
    }
    void balanceNotYetKnown()
    {
        QFETCH(bool, fails);
        if (fails)
            m_app->server().setOverride(QStringLiteral("/app/account/toCash.html"),
                                        SandboxServer::fail(1005, QStringLiteral("系统繁忙")));
        auto *form = qobject_cast<CashTableViewController *>(
            MyAccountPageJumpMethod::jumpToCashTableViewControllerFromVC(m_app->root));
        QVERIFY(form);
        flushEvents();
        // Nothing has answered yet, because the clock has not moved, so the label reads as
        // unknown. The row that does not fail stops here.
        QCOMPARE(form->useMoneyLabel()->text(), QStringLiteral("----"));
        if (!fails)
            return;
        // Half a second lets the failing toCash request go out. The error HUD must appear while
        // the label still shows dashes.
        Clock::advance(0.5);
        QTRY_COMPARE_WITH_TIMEOUT(Hud::current(), (Hud::State{Hud::Kind::Error, QStringLiteral("系统繁忙")}), 5000);
        QCOMPARE(form->useMoneyLabel()->text(), QStringLiteral("----"));
    }

    // The page's answer lost after the sandbox took the withdrawal (the code
    // the engine reports for a cut answer): the outcome is unknown, and the
    // form gone back to shows the balance afresh.
    void withdrawalWhosePageBreaks()
    {
        CashTableViewController *form = openWithdraw();
        QVERIFY(form);
        QCOMPARE(form->useMoneyLabel()->text(), QStringLiteral("20,386.05元"));
        type(form->moneyTF(), QStringLiteral("1000"));
        tap(form->cashButton());
        QVERIFY(qobject_cast<NVWebViewVC *>(m_app->top()));
        QVERIFY(finishCashPage(openedPage()).contains("mobile:finish"));
        QCOMPARE(yuanOf(m_app->account().useCents), 19386.05);
        RecordingWebView::last()->simulateLoadFailed(WebView::NetworkConnectionLost);
        // Read on the page, once.
        const QString unknown = QStringLiteral("结果未知，请在提现记录中查看");
        QCOMPARE(RecordingWebView::last()->message(), unknown);
        QVERIFY(!Hud::history().contains(Hud::State{Hud::Kind::Info, unknown}));

        tap(Window::instance()->findChild<Button *>(QStringLiteral("webBackButton")));
        // Going back lands on the form itself, with the amount field cleared. After half a second
        // the balance is reloaded as 19,386.05.
        QCOMPARE(m_app->top(), static_cast<ViewController *>(form));
        QVERIFY(form->moneyTF()->text().isEmpty());
        Clock::advance(0.5);
        QTRY_COMPARE_WITH_TIMEOUT(form->useMoneyLabel()->text(), QStringLiteral("19,386.05元"), 5000);
    }

    // The field never holds more than the balance.
    void amountCappedAtBalance_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("fee");
        // With a balance of 1000, typing 1500 turns the field into the balance with two decimals
        // (1000.00), while 999.5 stays as typed. With a balance of 0, nothing is capped.
        QTest::newRow("1500 of 1000") << 1000.0 << "1500" << "1000.00" << "1元";
        QTest::newRow("within the balance") << 1000.0 << "999.5" << "999.5" << "1元";
        QTest::newRow("no balance, no cap") << 0.0 << "1500" << "1500" << "1元";
    }
    void amountCappedAtBalance()
    {
        QFETCH(double, balance);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, fee);
        // The balance is set in cents before the form opens, so the form loads it.
        m_app->account().useCents = centsOf(balance);
        CashTableViewController *form = openWithdraw();
        QVERIFY(form);
        type(form->moneyTF(), typed);
        QCOMPARE(form->moneyTF()->text(), shown);
        QCOMPARE(form->fee()->text(), fee);
    }

    void formChecks_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "请输入提现金额";
        QTest::newRow("zero") << "0" << "请输入提现金额";
        QTest::newRow("zero with decimals") << "0.00" << "请输入提现金额";
    }
    void formChecks()
    {
        QFETCH(QString, amount);
        QFETCH(QString, message);
        CashTableViewController *form = openWithdraw();
        QVERIFY(form);
        // Empty, 0 and 0.00 all count as no amount and give the same error. No web page opens for
        // any of them.
        form->moneyTF()->setText(amount);
        Hud::clearHistory();
        tap(form->cashButton());
        QVERIFY(hudShowed(Hud::Kind::Error, message));
        QVERIFY(!qobject_cast<NVWebViewVC *>(m_app->top()));
    }

    void withoutCardsNothingToChoose()
    {
        m_app->account().bankCards = QJsonArray();
        CashTableViewController *form = openWithdraw();
        QVERIFY(form);
        QCOMPARE(form->bankCardButton()->title(), QStringLiteral("请选择银行卡"));
        // With no card, the limit falls back to the 200,000 default, which is 20000000 cents. A
        // withdrawal is then refused for want of a card.
        QCOMPARE(form->limitCashMoneyCents(), qint64(20000000));
        type(form->moneyTF(), QStringLiteral("10"));
        Hud::clearHistory();
        tap(form->cashButton());
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("请选择提现银行卡")));
    }

    // However many digits the amount has, it is capped at the balance like
    // any other; with no balance to cap to, it is above every limit and tier.
    void longAmount_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("message"); // on withdraw; empty: the page opens with the amount shown
        const QString twelve = QStringLiteral("123456789012");
        // Fees across these rows and largeAmountThroughBranch: 1元 at 1,000, 3元 at 60,000 and 5元
        // from 250,000 up. Past the card's 50,000 limit the route becomes Y, and a withdrawal then
        // needs a branch before any page opens.
        QTest::newRow("pasted, capped to 1,000") << 1000.0 << twelve << true << "1000.00" << "1元" << "N" << "";
        QTest::newRow("pasted, capped to 250,000") << 250000.0 << twelve << true << "250000.00" << "5元" << "Y"
                                                   << "请获取支行信息";
        QTest::newRow("typed, capped to 200 billion") << 200000000000.0 << "300000000000" << false
                                                      << "200000000000.00" << "5元" << "Y" << "请获取支行信息";
        QTest::newRow("pasted, 25 digits capped to 1,000") << 1000.0 << "1234567890123456789012345" << true
                                                          << "1000.00" << "1元" << "N" << "";
        // With no balance the long amount is kept uncapped. The tap then fails on the balance
        // check rather than on the missing branch, so that check comes first.
        QTest::newRow("pasted, no balance") << 0.0 << twelve << true << twelve << "5元" << "Y" << "提现金额大于可用余额";
        QTest::newRow("typed, no balance") << 0.0 << twelve << false << twelve << "5元" << "Y" << "提现金额大于可用余额";
    }
    void longAmount()
    {
        QFETCH(double, balance);
        QFETCH(QString, amount);
        QFETCH(bool, pasted);
        QFETCH(QString, shown);
        QFETCH(QString, fee);
        QFETCH(QString, route);
        QFETCH(QString, message);
        m_app->account().useCents = centsOf(balance);
        CashTableViewController *form = openWithdraw();
        QVERIFY(form);
        // Pasting and typing both pass through the same capping, so a 25-digit paste still ends as
        // 1000.00.
        if (pasted)
            paste(form->moneyTF(), amount);
        else
            type(form->moneyTF(), amount);
        QCOMPARE(form->moneyTF()->text(), shown);
        QCOMPARE(form->fee()->text(), fee);
        QCOMPARE(form->routFlag(), route);
        Hud::clearHistory();
        tap(form->cashButton());
        if (message.isEmpty()) {
            QVERIFY(qobject_cast<NVWebViewVC *>(m_app->top()));
            // When the page opens, the money sent is exactly the text shown in the field.
            QCOMPARE(QUrlQuery(openedPage()).queryItemValue(QStringLiteral("money")), shown);
            return;
        }
        QVERIFY(hudShowed(Hud::Kind::Error, message));
        QVERIFY(!qobject_cast<NVWebViewVC *>(m_app->top()));
    }

    // The default 200,000 is for a card without the key; a limit of 0 is a
    // limit: every amount takes the large-amount route.
    void cardLimit_data()
    {
        QTest::addColumn<QJsonValue>("limit"); // undefined: no key
        QTest::addColumn<qint64>("limitCents");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("route");
        QTest::newRow("no key, 60000") << QJsonValue(QJsonValue::Undefined) << qint64(20000000) << "60000" << "N";
        QTest::newRow("no key, 200001") << QJsonValue(QJsonValue::Undefined) << qint64(20000000) << "200001" << "Y";
        QTest::newRow("zero, 1") << QJsonValue(0) << qint64(0) << "1" << "Y";
        QTest::newRow("zero as text, 0.5") << QJsonValue("0") << qint64(0) << "0.5" << "Y";
    }
    void cardLimit()
    {
        QFETCH(QJsonValue, limit);
        QFETCH(qint64, limitCents);
        QFETCH(QString, amount);
        QFETCH(QString, route);
        // Copies the first card and removes or replaces its realTimeLimit. The account is left
        // with just that card and a 300,000 balance, so capping never touches the tested amounts.
        QJsonObject card = m_app->account().bankCards.first().toObject();
        if (limit.isUndefined())
            card.remove(QStringLiteral("realTimeLimit"));
        else
            card.insert(QStringLiteral("realTimeLimit"), limit);
        m_app->account().bankCards = QJsonArray{card};
        m_app->account().useCents = centsOf(300000);
        CashTableViewController *form = openWithdraw();
        QVERIFY(form);
        QCOMPARE(form->limitCashMoneyCents(), limitCents);
        form->moneyTF()->setText(amount);
        // Called directly after setText so the route is recomputed from the new text. With no key
        // the limit is 200,000: 60000 gives N and 200001 gives Y. A limit of 0, as a number or as
        // text, routes even 0.5 to Y.
        form->textFieldDidChange();
        QCOMPARE(form->routFlag(), route);
    }

    // Above the card's limit the large-amount route with its branch takes over.
    void largeAmountThroughBranch()
    {
        m_app->account().useCents = centsOf(300000);
        CashTableViewController *form = openWithdraw();
        QVERIFY(form);
        // 60,000 is above the default card's 50,000 limit, so the form switches to route Y itself,
        // opens the branch chooser and charges 3元.
        type(form->moneyTF(), QStringLiteral("60000"));
        QCOMPARE(form->routFlag(), QStringLiteral("Y"));
        QVERIFY(form->isOpenBranch());
        QVERIFY(form->routFlagY()->isSelected());
        QVERIFY(form->cashBankView()->isVisible());
        QCOMPARE(form->fee()->text(), QStringLiteral("3元"));

        Hud::clearHistory();
        // Choosing real time above the limit is refused and the route stays Y. The withdrawal then
        // fails until a branch is chosen.
        tap(form->routFlagN());
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("提现金额超出实时限额，请使用大额提现")));
        QCOMPARE(form->routFlag(), QStringLiteral("Y"));
        tap(form->cashButton());
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("请获取支行信息")));

        CashBankView *chooser = form->cashBankView();
        // The chooser enforces its order: the city step first needs a bank type, then a province.
        // Each earlier step is confirmed on its first row.
        tap(chooser->bankCity());
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("请选择银行类别")));
        tap(chooser->bankName());
        confirmPicker(chooser);
        QCOMPARE(chooser->bankName()->title(), QStringLiteral("中国工商银行"));
        Hud::clearHistory();
        tap(chooser->bankCity());
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("请选择所属省")));
        tap(chooser->bankProvince());
        confirmPicker(chooser);
        QCOMPARE(chooser->bankProvince()->title(), QStringLiteral("北京市"));
        tap(chooser->bankCity());
        // The city and branch steps open asynchronously, so the test waits until index() reaches
        // the step before confirming.
        QTRY_COMPARE_WITH_TIMEOUT(chooser->index(), int(CashBankView::City), 5000);
        confirmPicker(chooser);
        QCOMPARE(chooser->bankCity()->title(), QStringLiteral("北京市"));
        tap(chooser->branch());
        QTRY_COMPARE_WITH_TIMEOUT(chooser->index(), int(CashBankView::Branch), 5000);
        // The second branch, as the user turns the wheel.
        chooser->myPickerView()->pickerView()->spinTo(1, 0);
        confirmPicker(chooser);
        QCOMPARE(form->branchNo(), std::optional<QString>(QStringLiteral("102100000413")));
        screenshot(QStringLiteral("withdraw-large"));

        tap(form->cashButton());
        const QUrlQuery query(openedPage());
        QCOMPARE(query.queryItemValue(QStringLiteral("routFlag")), QStringLiteral("Y"));
        QCOMPARE(query.queryItemValue(QStringLiteral("branchNo")), QStringLiteral("102100000413"));
        QCOMPARE(query.queryItemValue(QStringLiteral("money")), QStringLiteral("60000.00"));
        QVERIFY(finishCashPage(openedPage()).contains("mobile:finish"));
        // The balance drops by the amount alone: 300,000 − 60,000.
        QCOMPARE(yuanOf(m_app->account().useCents), 300000.0 - 60000);
    }

    void backToRealTimeClearsBranch()
    {
        m_app->account().useCents = centsOf(1000000);
        CashTableViewController *form = openWithdraw();
        QVERIFY(form);
        type(form->moneyTF(), QStringLiteral("500001"));
        QCOMPARE(form->routFlag(), QStringLiteral("Y"));
        // Sets a branch directly, so the test can check that returning to real time clears it.
        form->uploadBranchNo(QStringLiteral("102100000072"));
        // Back to the card's limit exactly: real time again.
        QTest::keyClick(form->moneyTF(), Qt::Key_Backspace);
        QCOMPARE(form->moneyTF()->text(), QStringLiteral("50000"));
        // Deleting the last digit turns 500001 into 50000, equal to the limit, which counts as
        // real time. The route becomes N, the branch is cleared, the chooser is hidden and reset,
        // and the fee is back to 1元.
        QCOMPARE(form->routFlag(), QStringLiteral("N"));
        QVERIFY(!form->branchNo());
        QVERIFY(!form->cashBankView()->isVisible());
        QCOMPARE(form->cashBankView()->bankName()->title(), QStringLiteral("请选择银行类别"));
        QCOMPARE(form->fee()->text(), QStringLiteral("1元"));
    }

    void chooserEmptyAnswers()
    {
        m_app->account().useCents = centsOf(300000);
        CashTableViewController *form = openWithdraw();
        QVERIFY(form);
        // Choosing route Y directly shows the chooser, even with no amount above the limit.
        tap(form->routFlagY());
        CashBankView *chooser = form->cashBankView();
        QVERIFY(chooser->isVisible());
        // 招商银行 in 上海市 has no branch.
        tap(chooser->bankName());
        chooser->myPickerView()->pickerView()->spinTo(2, 0);
        confirmPicker(chooser);
        tap(chooser->bankProvince());
        chooser->myPickerView()->pickerView()->spinTo(1, 0);
        confirmPicker(chooser);
        tap(chooser->bankCity());
        QTRY_COMPARE_WITH_TIMEOUT(chooser->index(), int(CashBankView::City), 5000);
        confirmPicker(chooser);
        Hud::clearHistory();
        tap(chooser->branch());
        // Waits for a HUD other than the spinner, then half a second more before checking the
        // no-branch error. The chooser stays on the city step.
        QTRY_VERIFY_WITH_TIMEOUT(!Hud::history().isEmpty() && Hud::current().kind != Hud::Kind::Spinner, 5000);
        Clock::advance(0.5);
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("暂无支行信息")));
        QCOMPARE(chooser->index(), int(CashBankView::City));
        // Cancelling a step clears only that step.
        tap(chooser->bankCity());
        QTRY_COMPARE_WITH_TIMEOUT(chooser->index(), int(CashBankView::City), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(chooser->myPickerView() && chooser->myPickerView()->isVisible(), 5000);
        // Tapping the background cancels the city picker. The city title resets while the province
        // keeps its choice.
        chooser->myPickerView()->tapBgView();
        QCOMPARE(chooser->bankCity()->title(), QStringLiteral("请选择所属市"));
        QCOMPARE(chooser->bankProvince()->title(), QStringLiteral("上海市"));
    }

    void cardPickerScrollApplies()
    {
        // Adds a second card, copied from the first but with its own number, bank and a 100,000
        // limit.
        QJsonObject second = m_app->account().bankCards.first().toObject();
        second.insert("cardNumber", "6225880112345678");
        second.insert("bankName", "招商银行");
        second.insert("realTimeLimit", 100000);
        m_app->account().bankCards.append(second);
        CashTableViewController *form = openWithdraw();
        QVERIFY(form);
        tap(form->bankCardButton());
        PickerView *picker = form->view()->window()->findChild<PickerView *>();
        QVERIFY(picker);
        picker->pickerView()->spinTo(1, 0);
        picker->tapBgView(); // dismissed without confirming: the scrolled card stays
        QCOMPARE(form->bankCardButton()->title(), QStringLiteral("招商银行 尾号(5678)"));
        // 100,000 yuan is 10000000 cents, so the second card's limit is now in force.
        QCOMPARE(form->limitCashMoneyCents(), qint64(10000000));
    }

    void paymentResults()
    {
        CashTableViewController *form = openWithdraw();
        QVERIFY(form);
        QVERIFY(form->payView());
        // The pay view exists but starts hidden.
        QVERIFY(!form->payView()->isVisible());
        // Code 90 shows the message as an error HUD. An empty password from the pay view is
        // refused. Code 88 shows success and returns to the root.
        form->paysResult({{QStringLiteral("ResultCode"), 90}, {QStringLiteral("Message"), QStringLiteral("提现失败")}}, 4);
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("提现失败")));
        Hud::clearHistory();
        form->payPasswordViewFinish(QString());
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("请输入交易密码")));
        form->paysResult({{QStringLiteral("ResultCode"), 88}}, 4);
        QVERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("提现成功")));
        flushEvents();
        QCOMPARE(m_app->top(), m_app->root);
    }
};

QUORVEL_TEST_MAIN(TestWithdraw)
#include "tst_withdraw.moc"
