/*
 * Drives the transfer-listing form (AssignedClaimVC) through a sandboxed App and checks both what
 * it shows and what it sends. Each test gets a fresh App from init, with a manual clock and an
 * empty HUD history. Per test, the server answers for the terms request (kToAddBond) and the
 * listing request (kDoAddBond) are overridden. openForm seeds the scene context with a holding
 * row, navigates to the form and waits for its view model. The table-driven listing test covers
 * input filtering, clamping, the discount-rate stepper, the derived price and fee, and the order
 * of refusals; the other tests cover the fee tip, session tokens, double taps, failed terms and
 * end-to-end flows through the holdings container.
 */
#include "TransferTestSupport.h"

#include "core/NSString_FormatNumber.h"
#include "invest/AssignedClaimBottomView.h"
#include "invest/AssignedClaimTableView.h"
#include "invest/AssignedClaimVC.h"
#include "invest/ProduListTableView.h"
#include "invest/TransferAssetsSegementVC.h"
#include "invest/TransferableAssetsVC.h"
#include "invest/TransferingAssetsVC.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "ui/AddSubTableViewCell.h"
#include "ui/NVButton.h"

#include <QLabel>

using namespace TransferTest;

namespace {

// Request paths the sandbox answers. kToAddBond supplies the form's terms when it opens, and
// kDoAddBond receives the listing on OK. Tests override their answers and count requests made to
// them.
const QString kToAddBond = QStringLiteral("/app/bond/toAddBond.html");
const QString kDoAddBond = QStringLiteral("/app/bond/doAddBond.html");

// Builds the holding row handed to the form. remainMoney is the figure the form's first cell
// shows, and the ids are the ones listing() expects back as borrow_id, kfid, borrow_tender_id and
// type.
ProduListViewCellModel holding(double remainMoney)
{
    ProduListViewCellModel row;
    row.name = AttributedText(QStringLiteral("安鑫计划QV2405005"));
    row.remainMoney = remainMoney;
    row.borrowId = QStringLiteral("1005");
    row.kfid = QStringLiteral("kf88001");
    row.borrowTenderId = QStringLiteral("88001");
    row.type = QStringLiteral("1");
    return row;
}

// Builds the terms answer. feeType 2 with sellFee 0.003 is the percentage fee: the tip reads 0.30%
// and the fee label is 0.3% of the price, e.g. 9,900.00 × 0.003 = 29.70. minBondApr and maxBondApr
// are fractions, so a maxApr of 0.02 stops the stepper at 2.0%.
QJsonObject terms(double minSoldAllAmount, double minBondApr, double maxBondApr, const QString &sessionId)
{
    return QJsonObject{{"minBondApr", minBondApr}, {"maxBondApr", maxBondApr}, {"minSoldAllAmount", minSoldAllAmount},
                       {"frozen", 0}, {"sessionId", sessionId}, {"feeType", 2}, {"sellFee", 0.003},
                       {"totalIncome", 0}, {"protrcolUrl", "https://www.quorvel.com/protocol/transfer.html"}};
}

} // namespace

class TestTransferListing : public QObject
{
    Q_OBJECT
private:
    // Created in init and reset in cleanup, so every test starts from a fresh App with no leftover
    // overrides, account changes or navigation.
    std::unique_ptr<App> m_app;

    // Puts the row into the "bondInfo" scene context under the key "bondInfo", then opens the form
    // from the current top controller. It waits up to five seconds for the terms to arrive as the
    // table's view model. It returns nullptr if the cast fails or the model never arrives, and
    // callers turn that into a QVERIFY failure.
    AssignedClaimVC *openForm(const ProduListViewCellModel &row)
    {
        NvSceneContext::contextWithId(QStringLiteral("bondInfo"))->setObject(QVariant::fromValue(row), QStringLiteral("bondInfo"));
        auto *form = qobject_cast<AssignedClaimVC *>(MyAccountPageJumpMethod::jumpToAssignedClaimVCFromVC(m_app->top()));
        flushEvents();
        if (!form || !QTest::qWaitFor([form] { return form->tableView()->viewModel().has_value(); }, 5000))
            return nullptr;
        return form;
    }

    static AddSubTableViewCell *stepper(AssignedClaimVC *form)
    {
        // The discount-rate stepper sits at section 1, row 1. The cast yields nullptr if that cell
        // is of another kind, and callers check for this.
        return qobject_cast<AddSubTableViewCell *>(form->tableView()->cellForRowAt(IndexPath(1, 1)));
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
        // With the manual clock, the OK button's two-second repeat guard only lifts when a test
        // calls Clock::advance, so a quick second tap is dropped every time.
        Clock::setManual(true);
        // Cleared so that the hudShowed checks match only messages raised in the current test.
        Hud::clearHistory();
    }

    void cleanup() { m_app.reset(); }

    // The form's rules, one case a row: what the investor types and taps,
    // what the form shows, and what it sends (or the message that stops it).
    void listing_data()
    {
        QTest::addColumn<double>("holding");
        QTest::addColumn<double>("minSoldAll");
        QTest::addColumn<double>("minApr");
        QTest::addColumn<double>("maxApr");
        QTest::addColumn<QString>("amount");   // typed key by key
        QTest::addColumn<int>("plus");
        QTest::addColumn<int>("minus");
        QTest::addColumn<bool>("noName");   // leaves the name field as it starts: empty
        QTest::addColumn<QString>("field");    // the amount field afterwards
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<bool>("plusEnabled");
        QTest::addColumn<bool>("minusEnabled");
        QTest::addColumn<QString>("refusal");  // empty: sent
        QTest::addColumn<QString>("sentMoney");
        QTest::addColumn<QString>("sentApr");

        // Eleven plus taps and one minus leave ten 0.1% steps, which is 1.0%. The price is 10,000
        // × 0.99 = 9,900.00 and the fee 9,900 × 0.003 = 29.70. bond_apr goes out as the percent
        // figure "1", and bond_money has two decimals.
        QTest::newRow("10,000 at 1.0%") << 30000.0 << 100.0 << 0.0 << 0.05 << "10000" << 11 << 1 << false
                                        << "10000" << "1.0%" << "9,900.00元" << "29.70元" << true << true << ""
                                        << "10000.00" << "1";
        // With a minimum of 100.9, an amount of exactly 100 is still sent. The rate starts at the
        // 0.0% minimum, so minus is disabled and the price equals the amount.
        QTest::newRow("the minimum itself passes") << 30000.0 << 100.9 << 0.0 << 0.05 << "100" << 0 << 0 << false
                                                   << "100" << "0.0%" << "100.00元" << "0.30元" << true << false << ""
                                                   << "100.00" << "0";
        // One cent less under the same terms is refused with the minimum message and nothing is
        // sent. The fee label still shows 99.99 × 0.003 rounded to 0.30.
        QTest::newRow("below the minimum") << 30000.0 << 100.9 << 0.0 << 0.05 << "99.99" << 0 << 0 << false << "99.99"
                                           << "0.0%" << "99.99元" << "0.30元" << true << false
                                           << "输入金额需要大于最低可转让金额 100元" << "" << "";
        // With maxApr 0.02, twenty plus taps reach 2.0% and disable plus. The price is 5,000 ×
        // 0.98 = 4,900.00 and the fee 14.70.
        QTest::newRow("rate stops at its maximum") << 30000.0 << 100.0 << 0.0 << 0.02 << "5000" << 20 << 0 << false
                                                   << "5000" << "2.0%" << "4,900.00元" << "14.70元" << false << true
                                                   << "" << "5000.00" << "2";
        // A minBondApr of 0.015 makes the starting rate 1.5% with no taps and minus disabled. The
        // price is 2,000 × 0.985 = 1,970.00, the fee 5.91, and the sent apr "1.5".
        QTest::newRow("rate starts at its minimum") << 30000.0 << 100.0 << 0.015 << 0.05 << "2000" << 0 << 0 << false
                                                    << "2000" << "1.5%" << "1,970.00元" << "5.91元" << true << false
                                                    << "" << "2000.00" << "1.5";
        // A 5,000 holding under a 10,000 minimum is prefilled as "5000.00" and is sent whole
        // without any typing.
        QTest::newRow("whole holding below the minimum") << 5000.0 << 10000.0 << 0.0 << 0.05 << "" << 0 << 0 << false
                                                         << "5000.00" << "0.0%" << "5,000.00元" << "15.00元" << true
                                                         << false << "" << "5000.00" << "0";
        // Typing more than the holding leaves the field at the holding, 3000.00.
        QTest::newRow("above the holding") << 3000.0 << 100.0 << 0.0 << 0.05 << "30000" << 0 << 0 << false
                                           << "3000.00" << "0.0%" << "3,000.00元" << "9.00元" << true << false << ""
                                           << "3000.00" << "0";
        // Key-by-key typing rejects a third decimal, so 100.999 becomes 100.99.
        QTest::newRow("third decimal refused") << 3000.0 << 100.0 << 0.0 << 0.05 << "100.999" << 0 << 0 << false
                                               << "100.99" << "0.0%" << "100.99元" << "0.30元" << true << false << ""
                                               << "100.99" << "0";
        // A point as the first key is rejected, and the remaining keys give 1000.
        QTest::newRow("a lone point is no amount") << 3000.0 << 100.0 << 0.0 << 0.05 << ".1000" << 0 << 0 << false
                                                   << "1000" << "0.0%" << "1,000.00元" << "3.00元" << true << false
                                                   << "" << "1000.00" << "0";
        // The minus sign and the e are rejected, leaving "13". That is under the 100 minimum, so
        // it is refused, and the fee shows 13 × 0.003 = 0.039 as 0.04.
        QTest::newRow("no sign, no exponent") << 3000.0 << 100.0 << 0.0 << 0.05 << "-1e3" << 0 << 0 << false
                                              << "13" << "0.0%" << "13.00元" << "0.04元" << true << false
                                              << "输入金额需要大于最低可转让金额 100元" << "" << "";
        // With nothing typed and a minimum of 100, the minimum message comes rather than the
        // empty-amount one.
        QTest::newRow("empty amount, minimum 100") << 3000.0 << 100.0 << 0.0 << 0.05 << "" << 0 << 0 << false << ""
                                                   << "0.0%" << "0.00元" << "0.00元" << true << false
                                                   << "输入金额需要大于最低可转让金额 100元" << "" << "";
        // With a minimum of 0.5, an empty amount gets the empty-amount message instead.
        QTest::newRow("empty amount, no minimum") << 3000.0 << 0.5 << 0.0 << 0.05 << "" << 0 << 0 << false << ""
                                                  << "0.0%" << "0.00元" << "0.00元" << true << false
                                                  << "请输入转让金额" << "" << "";
        // A typed zero is refused the same way as no amount.
        QTest::newRow("zero amount, no minimum") << 3000.0 << 0.5 << 0.0 << 0.05 << "0.00" << 0 << 0 << false
                                                 << "0.00" << "0.0%" << "0.00元" << "0.00元" << true << false
                                                 << "请输入转让金额" << "" << "";
        // The name message wins over the empty-amount case, so the name is checked before the
        // amount.
        QTest::newRow("empty name first") << 3000.0 << 100.0 << 0.0 << 0.05 << "" << 0 << 0 << true << "" << "0.0%"
                                          << "0.00元" << "0.00元" << true << false << "请输入债权名称" << "" << "";
    }

    void listing()
    {
        QFETCH(double, holding);
        QFETCH(double, minSoldAll);
        QFETCH(double, minApr);
        QFETCH(double, maxApr);
        QFETCH(QString, amount);
        QFETCH(int, plus);
        QFETCH(int, minus);
        QFETCH(bool, noName);
        QFETCH(QString, field);
        QFETCH(QString, rate);
        QFETCH(QString, price);
        QFETCH(QString, fee);
        QFETCH(bool, plusEnabled);
        QFETCH(bool, minusEnabled);
        QFETCH(QString, refusal);
        QFETCH(QString, sentMoney);
        QFETCH(QString, sentApr);

        // The overrides must be in place before openForm, because the form asks for its terms as
        // it opens.
        m_app->server().setOverride(kToAddBond, SandboxServer::ok(terms(minSoldAll, minApr, maxApr, QStringLiteral("token-1"))));
        m_app->server().setOverride(kDoAddBond, SandboxServer::ok(QJsonObject{{"id", "7001"}}));
        // The :: prefix reaches the free function holding(), which the QFETCH local named holding
        // hides.
        AssignedClaimVC *form = openForm(::holding(holding));
        QVERIFY(form);
        AssignedClaimTableView *table = form->tableView();
        QCOMPARE(table->cellForRowAt(IndexPath(0, 0))->detailTextLabel()->text(),
                 FormatNumber::stringFormatNumberWithFloat(holding) + QStringLiteral("元"));

        TextField *amountField = table->claimTextField();
        QVERIFY(amountField);
        // An empty amount means no typing at all. The whole-holding row relies on this to keep the
        // prefilled value.
        if (!amount.isEmpty())
            type(amountField, amount);
        AddSubTableViewCell *cell = stepper(form);
        QVERIFY(cell);
        for (int i = 0; i < plus; ++i)
            tap(cell->addButton());
        for (int i = 0; i < minus; ++i)
            tap(cell->subButton());
        // The name field starts empty. The empty-name row depends on this, since it types nothing.
        QCOMPARE(table->claimTitleTextField()->text(), QString());
        if (!noName)
            type(table->claimTitleTextField(), QStringLiteral("安鑫计划QV2405005"));

        QCOMPARE(amountField->text(), field);
        QCOMPARE(table->discountRateLabel()->text(), rate);
        QCOMPARE(table->finalAmountLabel()->text(), price);
        QCOMPARE(table->finalAmountFee()->text(), fee);
        QCOMPARE(cell->addButton()->isEnabled(), plusEnabled);
        QCOMPARE(cell->subButton()->isEnabled(), minusEnabled);

        tap(table->bottomView()->okButton());
        if (!refusal.isEmpty()) {
            QVERIFY2(hudShowed(Hud::Kind::Error, refusal), qPrintable(refusal));
            // The 50 ms wait gives a wrongly sent request time to reach the server before the
            // count is checked.
            QTest::qWait(50);
            QCOMPARE(m_app->requestCount(kDoAddBond), 0);
            // A refusal leaves the form on top.
            QCOMPARE(m_app->top(), form);
            return;
        }
        // Waits for the single listing request, then checks each parameter against the row, the
        // terms and the typed name.
        QTRY_COMPARE_WITH_TIMEOUT(m_app->requestCount(kDoAddBond), 1, 5000);
        const SandboxRequest sent = m_app->lastRequest(kDoAddBond);
        QCOMPARE(sent.params.value("bond_money"), sentMoney);
        QCOMPARE(sent.params.value("bond_apr"), sentApr);
        QCOMPARE(sent.params.value("session_id"), QStringLiteral("token-1"));
        QCOMPARE(sent.params.value("bond_name"), QStringLiteral("安鑫计划QV2405005"));
        QCOMPARE(sent.params.value("borrow_id"), QStringLiteral("1005"));
        QCOMPARE(sent.params.value("kfid"), QStringLiteral("kf88001"));
        QCOMPARE(sent.params.value("borrow_tender_id"), QStringLiteral("88001"));
        QCOMPARE(sent.params.value("type"), QStringLiteral("1"));
        // A successful listing pops back to the root controller.
        QTRY_COMPARE(m_app->top(), m_app->root);
        QVERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("转让成功!")));
    }

    void tipAndAgreement()
    {
        // feeType 1 with sellFee 2.5 is the fixed fee, which the tip shows as 2.50元.
        QJsonObject fixedFee = terms(100, 0, 0.05, QStringLiteral("token-1"));
        fixedFee.insert("feeType", 1);
        fixedFee.insert("sellFee", 2.5);
        m_app->server().setOverride(kToAddBond, SandboxServer::ok(fixedFee));
        AssignedClaimVC *form = openForm(holding(30000));
        QVERIFY(form);
        const QString tip = form->tableView()->bottomView()->prompt()->text();
        QVERIFY2(tip.contains(QStringLiteral("2.手续费将从转让后投资人支付的每笔成交额中扣除2.50元")), qPrintable(tip));
        QVERIFY(tip.startsWith(QStringLiteral("温馨提示：\n1.转让成功后可赎回金额=本金*(1-转让折扣率)+当前应收收益-转让手续费\n")));
        QVERIFY(tip.endsWith(QStringLiteral("\n3.当期应收收益将由投资人投资时支付 ")));

        // The percentage form of the fee.
        m_app->server().setOverride(kToAddBond, SandboxServer::ok(terms(100, 0, 0.05, QStringLiteral("token-2"))));
        // Pops without animation and flushes, so the next openForm pushes a new form that loads
        // the token-2 terms.
        m_app->navigation->pop(false);
        flushEvents();
        form = openForm(holding(30000));
        QVERIFY(form);
        QVERIFY(form->tableView()->bottomView()->prompt()->text().contains(
            QStringLiteral("2.手续费将从转让后投资人支付的每笔成交额中扣除0.30%")));
        screenshot(QStringLiteral("transfer_listing_form"));

        // The agreement opens in the in-app page titled "协议".
        form->tableView()->protocolLinkClicked();
        // Flushing lets the push finish before the top title is read.
        flushEvents();
        QCOMPARE(m_app->top()->title(), QStringLiteral("协议"));
    }

    // A failed listing answers a fresh token; the next try sends it. A
    // second tap within two seconds of an accepted one is dropped.
    void freshTokenAndDuplicateTaps()
    {
        AssignedClaimVC *form = openForm(holding(30000));
        QVERIFY(form);
        // The token arrives with the terms. It must be non-empty for the token comparisons below
        // to tell the two tokens apart.
        const QString first = form->requestModel().sessionId.value_or(QString());
        QVERIFY(!first.isEmpty());
        QString fresh;
        {
            // The state lock is held across issueSessionId, as it is around every direct use of
            // sandbox state in these tests.
            const auto guard = m_app->state().lock();
            fresh = m_app->state().issueSessionId(QStringLiteral("addBond/") + m_app->state().demoUserId);
        }
        // The failure carries the fresh token in its data, and the form should adopt it.
        m_app->server().setOverride(kDoAddBond, SandboxServer::fail(1005, QStringLiteral("系统繁忙"), QJsonObject{{"sessionId", fresh}}));
        type(form->tableView()->claimTitleTextField(), QStringLiteral("安鑫转让"));
        type(form->tableView()->claimTextField(), QStringLiteral("10000"));
        Button *ok = form->tableView()->bottomView()->okButton();
        tap(ok);
        tap(ok); // within two seconds: dropped
        QTRY_COMPARE_WITH_TIMEOUT(m_app->requestCount(kDoAddBond), 1, 5000);
        // The one request that went out carries the first token.
        QCOMPARE(m_app->lastRequest(kDoAddBond).params.value("session_id"), first);
        // QTRY is used because the form takes the fresh token only once the failure answer
        // arrives.
        QTRY_COMPARE(form->requestModel().sessionId.value_or(QString()), fresh);
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("系统繁忙")));
        // A failed listing keeps the form open.
        QCOMPARE(m_app->top(), form);

        // Two seconds later the tap counts; the real listing takes the fresh token.
        m_app->server().clearOverride(kDoAddBond);
        // Advancing the manual clock two seconds lifts the repeat guard on the same button.
        Clock::advance(2.0);
        tap(ok);
        QTRY_COMPARE_WITH_TIMEOUT(m_app->requestCount(kDoAddBond), 2, 5000);
        QCOMPARE(m_app->lastRequest(kDoAddBond).params.value("session_id"), fresh);
        QTRY_COMPARE(m_app->top(), m_app->root);
        QVERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("转让成功!")));
    }

    void failedListingWithoutTokenSendsNone()
    {
        AssignedClaimVC *form = openForm(holding(30000));
        QVERIFY(form);
        // This failure carries no sessionId in its data.
        m_app->server().setOverride(kDoAddBond, SandboxServer::fail(1005, QStringLiteral("系统繁忙")));
        type(form->tableView()->claimTitleTextField(), QStringLiteral("安鑫转让"));
        type(form->tableView()->claimTextField(), QStringLiteral("500"));
        tap(form->tableView()->bottomView()->okButton());
        QTRY_COMPARE_WITH_TIMEOUT(m_app->requestCount(kDoAddBond), 1, 5000);
        // The form drops its token rather than keeping the one it already used.
        QTRY_VERIFY(!form->requestModel().sessionId.has_value());
        Clock::advance(2.0);
        tap(form->tableView()->bottomView()->okButton());
        QTRY_COMPARE_WITH_TIMEOUT(m_app->requestCount(kDoAddBond), 2, 5000);
        // With no token, the parameter is left out entirely rather than sent empty.
        QVERIFY(!m_app->lastRequest(kDoAddBond).params.contains("session_id"));
    }

    void failedTermsLeaveAnEmptyForm()
    {
        m_app->server().setOverride(kToAddBond, SandboxServer::fail(1005, QStringLiteral("系统繁忙")));
        NvSceneContext::contextWithId(QStringLiteral("bondInfo"))->setObject(QVariant::fromValue(holding(30000)), QStringLiteral("bondInfo"));
        // The form is opened by hand because openForm returns nullptr when the view model does not
        // arrive in time.
        auto *form = qobject_cast<AssignedClaimVC *>(MyAccountPageJumpMethod::jumpToAssignedClaimVCFromVC(m_app->top()));
        QVERIFY(form);
        QTRY_COMPARE_WITH_TIMEOUT(m_app->requestCount(kToAddBond), 1, 5000);
        QTRY_VERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("系统繁忙")));
        // The context was read and closed.
        QVERIFY(!NvSceneContext::findContextWithId(QStringLiteral("bondInfo")));
        AssignedClaimTableView *table = form->tableView();
        // A figure nobody knows is no zero.
        QCOMPARE(table->cellForRowAt(IndexPath(0, 0))->detailTextLabel()->text(), QStringLiteral("----"));
        // Without terms, amount entry is disabled and the price label stays empty rather than
        // showing 0.00.
        QVERIFY(!table->claimTextField()->isEnabled());
        QCOMPARE(table->finalAmountLabel()->text(), QString());
        // OK still runs its checks: the empty name is refused and nothing is sent.
        tap(table->bottomView()->okButton());
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("请输入债权名称")));
        QCOMPARE(m_app->requestCount(kDoAddBond), 0);
    }

    // From the holdings container: list part of a holding; it moves to the
    // offers on sale and the rest stays transferable.
    void listingEndToEnd()
    {
        auto *container = qobject_cast<TransferAssetsSegementVC *>(MyAccountPageJumpMethod::jumpToTransferSegementFromVC(m_app->root));
        QVERIFY(container);
        flushEvents();
        // Page 0 of the container is the transferable list. Its rows load asynchronously, hence
        // the QTRY below.
        auto *transferable = qobject_cast<TransferableAssetsVC *>(container->pagedContainer()->page(0));
        QVERIFY(transferable);
        ProduListTableView *list = transferable->tableView();
        // The seed's two loans, newest first: 鑫享计划 with all of its 20,000
        // to come, 安鑫计划 with 15,000 of its 25,000 not on sale.
        QTRY_COMPARE_WITH_TIMEOUT(list->dataArry().size(), size_t(2), 5000);
        // Seeing 88002 first confirms the newest-first order.
        QCOMPARE(list->dataArry().at(0).borrowTenderId, QStringLiteral("88002"));
        screenshot(QStringLiteral("transfer_holdings_transferable"));

        tapRow(list, 0, 0);
        auto *form = qobject_cast<AssignedClaimVC *>(m_app->top());
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("债权转让"));
        QTRY_VERIFY_WITH_TIMEOUT(form->tableView()->viewModel().has_value(), 5000);
        // All 20,000 of the newest loan is transferable.
        QCOMPARE(form->tableView()->cellForRowAt(IndexPath(0, 0))->detailTextLabel()->text(), QStringLiteral("20,000.00元"));
        type(form->tableView()->claimTextField(), QStringLiteral("10000"));
        AddSubTableViewCell *cell = stepper(form);
        // 10,000 at ten plus taps, i.e. 1.0%, gives the same figures as the first listing row.
        for (int i = 0; i < 10; ++i)
            tap(cell->addButton());
        TextField *name = form->tableView()->claimTitleTextField();
        type(name, QStringLiteral("安鑫转让一号"));
        screenshot(QStringLiteral("transfer_listing_filled"));
        // Counting list requests beforehand lets the check below prove that the page asked again
        // after the form closed.
        const int listsBefore = m_app->requestCount(QStringLiteral("/app/bond/saleableBondList.html"));
        tap(form->tableView()->bottomView()->okButton());

        // The static_cast gives both QCOMPARE arguments the type ViewController *.
        QTRY_COMPARE_WITH_TIMEOUT(m_app->top(), static_cast<ViewController *>(container), 5000);
        QVERIFY(hudShowed(Hud::Kind::Success, QStringLiteral("转让成功!")));
        // Back on the page, which asks again: 10,000 of the holding stay transferable.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->requestCount(QStringLiteral("/app/bond/saleableBondList.html")) > listsBefore, 5000);
        // 20,000 − 10,000 leaves 10,000 transferable.
        QTRY_COMPARE_WITH_TIMEOUT(list->dataArry().at(0).remainMoney, 10000.0, 5000);

        {
            const auto guard = m_app->state().lock();
            // The new offer is first in the account's selling array. Its figures match the first
            // listing row: 10,000 at 1.0%, 9,900 transfer and 29.7 fee.
            const QJsonObject offer = m_app->account().selling.first().toObject();
            QCOMPARE(offer.value("name").toString(), QStringLiteral("安鑫转让一号"));
            QCOMPARE(offer.value("amount").toDouble(), 10000.0);
            QCOMPARE(offer.value("apr").toDouble(), 1.0);
            QCOMPARE(offer.value("transfer").toDouble(), 9900.0);
            QCOMPARE(offer.value("manageFee").toDouble(), 29.7);
        }
        // Segment 1 shows the offers on sale. The new offer must come first among the two entries
        // there.
        container->pagedContainer()->segmentedControl()->tapSegment(1);
        flushEvents();
        auto *selling = qobject_cast<TransferingAssetsVC *>(container->pagedContainer()->currentPage());
        QVERIFY(selling);
        QTRY_COMPARE_WITH_TIMEOUT(selling->tableView()->pages()->count(), 2, 5000);
        QCOMPARE(selling->tableView()->pages()->rows().front().bondName, QStringLiteral("安鑫转让一号"));
    }

    // The whole of a small holding goes; it leaves the transferable list.
    void wholeHoldingLeavesTheList()
    {
        // A loan of 80, below the smallest amount that may be offered, lent
        // ten days ago: the newest holding, transferable only whole.
        {
            const auto guard = m_app->state().lock();
            // Times are in milliseconds: the bid is placed ten days before now and the loan starts
            // nine days before now.
            const qint64 now = m_app->state().now();
            const QJsonObject product = m_app->state().market.products.at(9).toObject();
            SandboxAccount &a = m_app->account();
            sandboxStartLoan(a, sandboxBid(a, product, 8000, 0, now - 10 * 24 * 3600 * 1000LL), product,
                             now - 9 * 24 * 3600 * 1000LL);
        }
        auto *container = qobject_cast<TransferAssetsSegementVC *>(MyAccountPageJumpMethod::jumpToTransferSegementFromVC(m_app->root));
        QVERIFY(container);
        auto *transferable = qobject_cast<TransferableAssetsVC *>(container->pagedContainer()->page(0));
        ProduListTableView *list = transferable->tableView();
        // The seed's two holdings plus the new one.
        QTRY_COMPARE_WITH_TIMEOUT(list->dataArry().size(), size_t(3), 5000);
        tapRow(list, 0, 0);
        auto *form = qobject_cast<AssignedClaimVC *>(m_app->top());
        QVERIFY(form);
        QTRY_VERIFY_WITH_TIMEOUT(form->tableView()->viewModel().has_value(), 5000);
        // The small holding is prefilled whole and the field is locked, like the whole-holding row
        // in listing_data.
        QCOMPARE(form->tableView()->claimTextField()->text(), QStringLiteral("80.00"));
        QVERIFY(!form->tableView()->claimTextField()->isEnabled());
        type(form->tableView()->claimTitleTextField(), QStringLiteral("小额转让"));
        tap(form->tableView()->bottomView()->okButton());
        QTRY_COMPARE_WITH_TIMEOUT(m_app->top(), static_cast<ViewController *>(container), 5000);
        // Listing the whole holding removes it, bringing the list back to the seed's two rows.
        QTRY_COMPARE_WITH_TIMEOUT(list->dataArry().size(), size_t(2), 5000);
        // The whole amount is sent with two decimals.
        QCOMPARE(m_app->lastRequest(kDoAddBond).params.value("bond_money"), QStringLiteral("80.00"));
        QCOMPARE(m_app->lastRequest(kDoAddBond).params.value("bond_name"), QStringLiteral("小额转让"));
    }
};

QUORVEL_TEST_MAIN(TestTransferListing)
#include "tst_transferlisting.moc"
