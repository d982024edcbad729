// The purchase road against the sandbox: a product with a red packet (coupon
// picker, fresh token, confirmation card, trading password, signed page, the
// "mobile:" return to the detail) and a claim (straight to its page, which
// asks for the trading password), each with the sandbox's recorded purchase;
// purchases whose page breaks or never answers after the sandbox took them;
// and every money page whose answer never comes.
#include "account/AccountTestSupport.h"
#include "account/PasswordTestSupport.h"
#include "invest/ConfirmToInvestView.h"
#include "invest/CouponsListVC.h"
#include "invest/InvestScenes.h"
#include "invest/MyCouponsListVC.h"
#include "invest/PurchaseProductsVC.h"
#include "platform/EngineWebView.h"
#include "platform/PagedContainer.h"
#include "platform/RecordingWebView.h"
#include "platform/SegmentedControl.h"
#include "routing/NVPaysWebViewController.h"
#include "routing/NVWebViewVC.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "support/Checked.h"
#include "support/CuttingProxy.h"
#include "support/PurchaseSteps.h"
#include "support/ScopedEnv.h"
#include "routing/ProductPageJumpMethod.h"
#include "ui/CustomNavigationVC.h"
#include "ui/PayPasswordView.h"

#include <QUrlQuery>

using namespace AccountTest;

namespace {

const QString kPayPassword = QStringLiteral("135790");

class DetailStandIn : public NVRootViewController
{
    Q_OBJECT
};

} // namespace

class TestPurchase : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<App> m_app;
    CustomNavigationVC *m_nav = nullptr;
    ViewController *m_detail = nullptr;


    PurchaseProductsVC *openPurchase(qint64 moduleType)
    {
        m_nav = new CustomNavigationVC(new DetailStandIn);
        Window::instance()->setRootViewController(m_nav);
        m_detail = new DetailStandIn;
        m_nav->push(m_detail, false);
        auto *screen = qobject_cast<PurchaseProductsVC *>(ProductPageJumpMethod::jumpToPurchaseProductVCFromVC(m_detail, moduleType));
        flushEvents();
        return screen;
    }

    // The seed's first product's purchase form, its figures answered.
    void openFirstProductPurchase(PurchaseProductsVC *&opened)
    {
        NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"))
            ->setString(m_app->state().market.products.at(0).toObject().value("uuid").toString(), QStringLiteral("detailBorrowId"));
        PurchaseProductsVC *screen = openPurchase(0);
        QTRY_VERIFY_WITH_TIMEOUT(screen->viewModel().has_value(), 10000);
        opened = screen;
    }

    // The seed's first product (稳盈宝, open to every investor) on the
    // purchase form, prepared, with the figures before any purchase.
    struct FirstProduct {
        QString uuid;
        double remainBefore = 0;
        double balanceBefore = 0;
        PurchaseProductsVC *screen = nullptr;
    };
    void openFirstProduct(FirstProduct &opened)
    {
        {
            auto guard = m_app->state().lock();
            const QJsonObject p = m_app->state().market.products.at(0).toObject();
            QVERIFY(p.value("name").toString().startsWith(QStringLiteral("稳盈宝")));
            QCOMPARE(p.value("canTender").toInt(), 1);
            QCOMPARE(p.value("directional").toInt(), 0);
            opened.uuid = p.value("uuid").toString();
            opened.remainBefore = p.value("remainAmount").toDouble();
            opened.balanceBefore = yuanOf(m_app->account().useCents);
        }
        NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"))->setString(opened.uuid, QStringLiteral("detailBorrowId"));
        opened.screen = openPurchase(0);
        QVERIFY(opened.screen);
        QVERIFY(!NvSceneContext::findContextWithId(QStringLiteral("detailBorrowId")));
        QTRY_VERIFY_WITH_TIMEOUT(opened.screen->viewModel().has_value(), 10000);
    }

    ViewController *top() const { return m_nav->topViewController(); }

    // The figure a row of the form shows ("剩余可购金额", "投资区间", "可用余额").
    static QString formFigure(TenderTableView *form, const QString &title)
    {
        for (int section = 0; section < 3; ++section) {
            for (int row = 0; row < 8; ++row) {
                TableViewCell *cell = form->cellForRowAt(IndexPath(section, row));
                if (cell && cell->textLabel()->text() == title)
                    return cell->detailTextLabel()->text();
            }
        }
        return {};
    }

    // The app's pages and calls go through a proxy in front of the sandbox,
    // and its pages load in the real engine.
    std::unique_ptr<CuttingProxy> throughProxy()
    {
        RecordingWebView::uninstall();
        auto proxy = std::make_unique<CuttingProxy>(m_app->server());
        if (!proxy->isRunning())
            return {};
        proxy->routeAppThrough();
        NvAppService::sharedInstance().configureFromSettings();
        return proxy;
    }

    // Back from the broken page: the form is prepared again (a new token).
    void backToTheForm(PurchaseProductsVC *screen)
    {
        const QString token = screen->request().sessionId.value_or(QString());
        auto *back = Window::instance()->findChild<Button *>(QStringLiteral("webBackButton"));
        QVERIFY(back);
        tap(back);
        QTRY_COMPARE(top(), static_cast<ViewController *>(screen));
        QTRY_VERIFY_WITH_TIMEOUT(screen->request().sessionId.value_or(token) != token, 10000);
        flushEvents();
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
        registerPurchaseScenes();
        m_app->recordWebPages();
        m_app->logOn();
        auto guard = m_app->state().lock();
        m_app->account().payPassword = kPayPassword;
        m_app->account().authorized = true;
    }
    void cleanup()
    {
        m_app.reset();
    }

    void productWithRedPacket()
    {
        FirstProduct opened;
        CHECKED(openFirstProduct(opened));
        const QString uuid = opened.uuid;
        const double remainBefore = opened.remainBefore;
        const double balanceBefore = opened.balanceBefore;
        PurchaseProductsVC *screen = opened.screen;
        const QString firstToken = screen->request().sessionId.value_or(QString());
        QVERIFY(!firstToken.isEmpty());
        TenderTableView *form = screen->tableView();

        // Coupon rows refuse taps until an amount is typed.
        form->tapRow(IndexPath(2, 0));
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("请输入投资金额")));
        type(form->textCell()->inputMoney(), QStringLiteral("5000x"));
        QCOMPARE(form->textCell()->inputMoney()->text(), QStringLiteral("5000"));
        QCOMPARE(screen->viewModel()->inputCents(), qint64(500000));
        screenshot(QStringLiteral("purchase_form"));

        // The red-packet picker: 302 then 301 leaves 301; confirm.
        form->tapRow(IndexPath(2, 0));
        auto *picker = qobject_cast<CouponsListVC *>(top());
        QVERIFY(picker);
        QCOMPARE(picker->title(), QStringLiteral("使用红包"));
        CouponsTableView *coupons = picker->tableView();
        QCOMPARE(coupons->rows().size(), size_t(2));
        coupons->tapRow(IndexPath(0, 1));
        coupons->tapRow(IndexPath(0, 0));
        QCOMPARE(picker->bottomView()->hadSelect()->text(), QStringLiteral("已选红包:50.00元"));
        screenshot(QStringLiteral("coupon_picker"));
        tap(picker->bottomView()->ok());
        QTRY_COMPARE(top(), static_cast<ViewController *>(screen));

        // Back on the form: prepared again, a new token, the red packet counted.
        QTRY_VERIFY_WITH_TIMEOUT(screen->request().sessionId.value_or(firstToken) != firstToken, 10000);
        QCOMPARE(screen->viewModel()->couponsInfoArray().at(0).detail, QStringLiteral("50.00元"));
        QCOMPARE(form->confirmView()->money()->text(), QStringLiteral("4,950.00"));

        // The confirmation card, whole, then the trading password.
        tap(form->confirmView()->confirm());
        auto *card = Window::instance()->findChild<ConfirmToInvestView *>(QStringLiteral("confirmToInvestView"));
        QVERIFY(card);
        // A 44-point heading, four rows of 44 and a 60-point footer.
        QCOMPARE(card->card()->height(), 280);
        QVERIFY(card->confirmButton()->geometry().bottom() < card->card()->height());
        QVERIFY(card->cancelButton()->geometry().bottom() < card->card()->height());
        QCOMPARE(card->card()->findChild<QLabel *>(QStringLiteral("detail_实际支付"))->text(), QStringLiteral("4,950.00元"));
        screenshot(QStringLiteral("confirm_card"));
        tap(card->confirmButton());
        auto *pay = Window::instance()->findChild<PayPasswordView *>();
        QVERIFY(pay && pay->isVisible());
        tap(pay->sureBtn()); // an empty password is refused; the card stays
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("请输入密码")));
        QVERIFY(pay->isVisible());
        QCOMPARE(top(), static_cast<ViewController *>(screen));
        type(pay->passwordTextField(), kPayPassword);
        tap(pay->sureBtn());

        // The signed page "支付" with the purchase in its query.
        auto *page = qobject_cast<NVWebViewVC *>(top());
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("支付"));
        QVERIFY(page->forbiddenGoBack());
        // The page's request carries the password; the purchase screen keeps none.
        const QUrl url(page->url());
        QCOMPARE(openedPage(), url);
        QVERIFY(!screen->request().paypwd.has_value());
        QCOMPARE(url.path(), QStringLiteral("/app/invest/doInvest.html"));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue("money"), QStringLiteral("5000.00"));
        QCOMPARE(query.queryItemValue("red_ids"), QStringLiteral("301"));
        QVERIFY(query.hasQueryItem("up_rate_id") && query.queryItemValue("up_rate_id").isEmpty());
        QVERIFY(query.hasQueryItem("experience_ids"));
        QCOMPARE(query.queryItemValue("session_id"), screen->request().sessionId.value_or(QString()));
        QCOMPARE(query.queryItemValue("uuid"), uuid);
        QCOMPARE(query.queryItemValue("ifweb"), QStringLiteral("1"));
        QVERIFY(!query.hasQueryItem("pwd"));
        QCOMPARE(QByteArray::fromBase64(QUrl::fromPercentEncoding(query.queryItemValue("paypwd", QUrl::FullyEncoded).toLatin1()).toLatin1()),
                 kPayPassword.toLatin1());

        // The page pays and hands back; the sandbox has the investment.
        const Page done = fetchPage(url);
        QCOMPARE(done.status, 200);
        const QString link = returnLink(done.text());
        QVERIFY2(link.startsWith(QStringLiteral("mobile:finish?resCode=1&")), qPrintable(done.text()));
        QCOMPARE(fetchPage(url).text(), done.text()); // the token is spent: a repeat answers as it did, paying nothing
        {
            auto guard = m_app->state().lock();
            const QJsonObject p = m_app->state().market.products.at(0).toObject();
            QCOMPARE(p.value("remainAmount").toDouble(), remainBefore - 5000);
            QCOMPARE(yuanOf(m_app->account().useCents), balanceBefore - 4950);
            QCOMPARE(m_app->account().redEnvelopes.at(0).toObject().value("status").toInt(), 1);
        }
        RecordingWebView *view = RecordingWebView::last();
        QVERIFY(view);
        view->simulateLoadFinished();
        view->simulateNavigation(QUrl(link));
        flushEvents();
        QCOMPARE(top(), m_detail);
    }

    // Red packets may pay 1 % of the amount ("tenderRedEnvelopeRate" 0.01):
    // on 5,000 a packet of 1,888.88 is refused with the cap, 50.00, and stays
    // unticked; the 50 of 301 is the whole share and is taken.
    void pickerKeepsTheRedPacketShare()
    {
        {
            auto guard = m_app->state().lock();
            QJsonObject large = m_app->account().redEnvelopes.at(0).toObject();
            large.insert("id", "3901");
            large.insert("amount", 1888.88);
            large.insert("limitmoney", 100);
            large.insert("condition", QStringLiteral("单笔投资满100元可用"));
            m_app->account().redEnvelopes.append(large);
        }
        FirstProduct opened;
        CHECKED(openFirstProduct(opened));
        TenderTableView *form = opened.screen->tableView();
        type(form->textCell()->inputMoney(), QStringLiteral("5000"));
        form->tapRow(IndexPath(2, 0));
        auto *picker = qobject_cast<CouponsListVC *>(top());
        QVERIFY(picker);
        CouponsTableView *coupons = picker->tableView();
        auto rowOf = [&](const QString &id) {
            for (size_t i = 0; i < coupons->rows().size(); ++i) {
                if (coupons->rows().at(i)->couponsId() == id)
                    return IndexPath(0, int(i));
            }
            return IndexPath(0, -1);
        };
        auto ticked = [&](const QString &id) {
            auto *cell = static_cast<CouponsTableViewCell *>(coupons->cellForRowAt(rowOf(id)));
            return cell && cell->couponsSelected();
        };
        QVERIFY(rowOf("3901").isValid() && rowOf("301").isValid());

        coupons->tapRow(rowOf("3901"));
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("红包使用总额不得超过50.00元")));
        QVERIFY(!ticked("3901"));
        QCOMPARE(picker->bottomView()->hadSelect()->text(), QStringLiteral("已选红包:0.00元"));
        screenshot(QStringLiteral("coupon_picker_over_the_share"));

        coupons->tapRow(rowOf("301"));
        QVERIFY(ticked("301"));
        QVERIFY(!ticked("3901"));
        QCOMPARE(picker->bottomView()->hadSelect()->text(), QStringLiteral("已选红包:50.00元"));
        tap(picker->bottomView()->ok());
        QTRY_COMPARE(top(), static_cast<ViewController *>(opened.screen));
        QTRY_COMPARE(form->confirmView()->money()->text(), QStringLiteral("4,950.00"));
    }

    // Paid with the red packet 302 (20 on 2,000: 1,980 to pay), then back
    // from the result page: the packet is spent, so the form drops it and asks
    // for the whole 2,000, and a second purchase goes through without it.
    void secondPurchaseAfterBackFromTheResultPage()
    {
        FirstProduct opened;
        CHECKED(openFirstProduct(opened));
        const double remainBefore = opened.remainBefore;
        const double balanceBefore = opened.balanceBefore;
        PurchaseProductsVC *screen = opened.screen;
        TenderTableView *form = screen->tableView();
        type(form->textCell()->inputMoney(), QStringLiteral("2000"));

        // The picker: the red packet 302 of 20.
        form->tapRow(IndexPath(2, 0));
        auto *picker = qobject_cast<CouponsListVC *>(top());
        QVERIFY(picker);
        CouponsTableView *coupons = picker->tableView();
        int row302 = -1;
        for (size_t i = 0; i < coupons->rows().size(); ++i) {
            if (coupons->rows().at(i)->couponsId() == QLatin1String("302"))
                row302 = int(i);
        }
        QVERIFY(row302 >= 0);
        coupons->tapRow(IndexPath(0, row302));
        QCOMPARE(picker->bottomView()->hadSelect()->text(), QStringLiteral("已选红包:20.00元"));
        QString token = screen->request().sessionId.value_or(QString());
        tap(picker->bottomView()->ok());
        QTRY_COMPARE(top(), static_cast<ViewController *>(screen));
        QTRY_VERIFY_WITH_TIMEOUT(screen->request().sessionId.value_or(token) != token, 10000);
        QCOMPARE(form->confirmView()->money()->text(), QStringLiteral("1,980.00"));

        // Card, trading password, page; the page pays.
        struct Bought {
            QString cardRed;
            QString cardPaid;
            QUrl page;
        };
        auto buy = [&] {
            Bought bought;
            tap(form->confirmView()->confirm());
            auto *card = Window::instance()->findChild<ConfirmToInvestView *>(QStringLiteral("confirmToInvestView"));
            if (!card)
                return bought;
            bought.cardRed = card->card()->findChild<QLabel *>(QStringLiteral("detail_红包"))->text();
            bought.cardPaid = card->card()->findChild<QLabel *>(QStringLiteral("detail_实际支付"))->text();
            tap(card->confirmButton());
            auto *pay = Window::instance()->findChild<PayPasswordView *>();
            if (!pay || !pay->isVisible())
                return bought;
            type(pay->passwordTextField(), kPayPassword);
            tap(pay->sureBtn());
            if (qobject_cast<NVWebViewVC *>(top()))
                bought.page = openedPage();
            return bought;
        };
        const Bought firstBuy = buy();
        const QUrl first = firstBuy.page;
        QVERIFY(first.isValid());
        QCOMPARE(firstBuy.cardPaid, QStringLiteral("1,980.00元"));
        QCOMPARE(QUrlQuery(first).queryItemValue("red_ids"), QStringLiteral("302"));
        QVERIFY(returnLink(fetchPage(first).text()).startsWith(QStringLiteral("mobile:finish?resCode=1&")));

        // Back from the result page: prepared again, without the spent packet.
        token = screen->request().sessionId.value_or(QString());
        auto *back = top()->findChild<Button *>(QStringLiteral("webBackButton"));
        if (!back)
            back = Window::instance()->findChild<Button *>(QStringLiteral("webBackButton"));
        QVERIFY(back);
        tap(back);
        QTRY_COMPARE(top(), static_cast<ViewController *>(screen));
        QTRY_VERIFY_WITH_TIMEOUT(screen->request().sessionId.value_or(token) != token, 10000);
        flushEvents();
        QCOMPARE(form->textCell()->inputMoney()->text(), QStringLiteral("2000"));
        QCOMPARE(form->confirmView()->money()->text(), QStringLiteral("2,000.00"));
        auto *redCell = form->cellForRowAt(IndexPath(2, 0));
        QVERIFY(redCell);
        QCOMPARE(redCell->detailTextLabel()->text(), QStringLiteral("请选择红包"));
        for (const CouponRow &row : *screen->viewModel()->couponsList())
            QVERIFY(row->couponsId() != QLatin1String("302"));
        screenshot(QStringLiteral("purchase_after_spent_red_packet"));

        // 确认投资 again: no red packet on the card or in the query, and it pays.
        const Bought secondBuy = buy();
        const QUrl second = secondBuy.page;
        QVERIFY(second.isValid());
        QCOMPARE(secondBuy.cardRed, QStringLiteral("0.00元"));
        QCOMPARE(secondBuy.cardPaid, QStringLiteral("2,000.00元"));
        const QUrlQuery query(second);
        QVERIFY(query.hasQueryItem("red_ids") && query.queryItemValue("red_ids").isEmpty());
        const Page done = fetchPage(second);
        QVERIFY2(returnLink(done.text()).startsWith(QStringLiteral("mobile:finish?resCode=1&")), qPrintable(done.text()));
        {
            auto guard = m_app->state().lock();
            const QJsonObject p = m_app->state().market.products.at(0).toObject();
            QCOMPARE(p.value("remainAmount").toDouble(), remainBefore - 4000);
            // 1,980 then 2,000.
            QCOMPARE(yuanOf(m_app->account().useCents), balanceBefore - 3980);
        }
    }

    // The first claim of the seed: 20,000 of 安鑫计划QV2405005 (11.5 %) at a
    // discount of 1.5 %, 5,000 sold. The sandbox's clock stands 15 days into
    // the loan's running period, so 15 days of interest have accrued,
    // 20,000 × 11.5 % × 15 / 360 = 95.83.
    void claim()
    {
        const qint64 now = m_app->sandbox->daysIntoRunningPeriod(QStringLiteral("88001"), 15);
        m_app->state().setClock([now] { return now; });
        QString claimId;
        QString productUuid;
        double balanceBefore = 0;
        {
            auto guard = m_app->state().lock();
            const QJsonObject c = m_app->state().market.claims.at(0).toObject();
            claimId = c.value("id").toString();
            productUuid = c.value("uuid").toString();
            QCOMPARE(c.value("remainAmount").toDouble(), 15000.0);
            QCOMPARE(sandboxClaimAnswer(c, now).value("allNeePayInterest").toString(), QStringLiteral("95.83"));
            balanceBefore = yuanOf(m_app->account().useCents);
        }
        auto context = NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"));
        context->setString(claimId, QStringLiteral("detailBorrowId"));
        context->setString(productUuid, QStringLiteral("bonduuid"));
        PurchaseProductsVC *screen = openPurchase(1);
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->viewModel().has_value(), 10000);
        TenderTableView *form = screen->tableView();
        QCOMPARE(form->confirmView()->title()->text(), QStringLiteral("实际支付"));
        QVERIFY(form->confirmView()->bondTitle()->isVisibleTo(form->confirmView()));
        // Monthly interest (type 3), so the buyer chooses the amount.
        QVERIFY(form->textCell()->inputMoney()->isEnabled());
        type(form->textCell()->inputMoney(), QStringLiteral("1000"));
        screenshot(QStringLiteral("purchase_claim"));
        // What the form says the buyer pays ("实际支付") is what the purchase will charge.
        const QString quoted = form->confirmView()->money()->text();
        tap(form->confirmView()->confirm());

        // No card: straight to the page, without coupons or passwords.
        auto *page = qobject_cast<NVWebViewVC *>(top());
        QVERIFY(page);
        const QUrl url = openedPage();
        QCOMPARE(url.path(), QStringLiteral("/app/bond/doBond.html"));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue("money"), QStringLiteral("1000.00"));
        QCOMPARE(query.queryItemValue("id"), claimId);
        QCOMPARE(query.queryItemValue("uuid"), productUuid);
        for (const char *key : {"red_ids", "up_rate_id", "experience_ids"})
            QVERIFY(query.hasQueryItem(key) && query.queryItemValue(key).isEmpty());
        QVERIFY(!query.hasQueryItem("pwd"));
        QVERIFY(!query.hasQueryItem("paypwd"));

        // The page asks for the trading password itself; a wrong one pays nothing.
        const Page form1 = fetchPage(url);
        QVERIFY2(form1.text().contains(QStringLiteral("tradepwd")), qPrintable(form1.text()));
        const QUrl action(m_app->sandbox->baseUrl() + QStringLiteral("app/bond/doBond.html"));
        const Page wrong = fetchPage(action, filledForm(form1.text(), {{QStringLiteral("tradepwd"), QStringLiteral("000000")}}));
        QVERIFY(wrong.text().contains(QStringLiteral("交易密码错误")));
        const Page done = fetchPage(action, filledForm(form1.text(), {{QStringLiteral("tradepwd"), kPayPassword}}));
        const QString link = returnLink(done.text());
        QVERIFY2(link.startsWith(QStringLiteral("mobile:finish?resCode=1&")), qPrintable(done.text()));
        {
            auto guard = m_app->state().lock();
            const QJsonObject c = m_app->state().market.claims.at(0).toObject();
            QCOMPARE(c.value("remainAmount").toDouble(), 14000.0);
            // 1,000 × 98.5 % = 985.00, plus 95.83 / 20,000 × 1,000 = 4.7915 of
            // accrued interest: 989.7915, paid as 989.79.
            QCOMPARE(yuanOf(m_app->account().useCents), balanceBefore - 989.79);
            // and the quote the form showed is what was charged.
            QCOMPARE(qRound64(quoted.toDouble() * 100), 98979);
        }
        RecordingWebView::last()->simulateLoadFinished();
        RecordingWebView::last()->simulateNavigation(QUrl(link));
        flushEvents();
        QCOMPARE(top(), m_detail);
    }

    // The signed purchase page in the real engine, through a proxy that lets
    // its request reach the sandbox (which makes the purchase) and cuts the
    // answer. The page says that the outcome is unknown and where to look,
    // never "网络错误"; back on the form, what remains to buy and the balance
    // are read afresh: the money already gone shows before a second try.
    void purchaseWhosePageBreaks_data()
    {
        QTest::addColumn<double>("fraction"); // < 0: the answer never comes
        QTest::newRow("closed before any byte") << 0.0;
        QTest::newRow("half the page") << 0.5;
        QTest::newRow("the outcome shown, not the link") << 0.8;
        QTest::newRow("never answers") << -1.0;
    }
    void purchaseWhosePageBreaks()
    {
        QFETCH(double, fraction);
        const bool held = fraction < 0;
        std::unique_ptr<CuttingProxy> proxy = throughProxy();
        QVERIFY(proxy);
        if (held)
            proxy->hold(QStringLiteral("/app/invest/doInvest.html"));
        else
            proxy->cut(QStringLiteral("/app/invest/doInvest.html"), fraction);
        FirstProduct opened;
        CHECKED(openFirstProduct(opened));
        PurchaseProductsVC *screen = opened.screen;
        TenderTableView *form = screen->tableView();
        // 稳盈宝QV2405001: 200,000 of which 62.5 % sold; the demo investor's balance.
        QCOMPARE(formFigure(form, QStringLiteral("剩余可购金额")), QStringLiteral("75,000.00元"));
        QCOMPARE(formFigure(form, QStringLiteral("可用余额")), QStringLiteral("20,386.05元"));

        type(form->textCell()->inputMoney(), QStringLiteral("1000"));
        PayPasswordView *pay = confirmAndTypePayPassword(form, kPayPassword);
        QVERIFY(pay);
        if (held)
            Clock::setManual(true);
        tap(pay->sureBtn());
        auto *page = qobject_cast<NVWebViewVC *>(top());
        QVERIFY(page);
        QVERIFY(qobject_cast<EngineWebView *>(page->webView()));

        const QString unknown = QStringLiteral("结果未知，请在投资记录中查看");
        if (held) {
            // The sandbox took the purchase; its answer stays away past the
            // deadline of the API's calls that act on the server.
            QTRY_COMPARE_WITH_TIMEOUT(proxy->heldCount(), 1, 30000);
            Clock::advance(NVWebViewVC::moneyPageDeadline() - 0.1);
            QVERIFY(page->webView()->message().isEmpty());
            QCOMPARE(Hud::current().kind, Hud::Kind::Spinner);
            Clock::advance(0.2);
            QCOMPARE(page->webView()->message(), unknown);
            QTRY_COMPARE_WITH_TIMEOUT(proxy->heldClosedCount(), 1, 10000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(page->webView()->message(), unknown, 30000);
            QCOMPARE(proxy->cutCount(), 1);
        }
        // Read on the page, once.
        QCOMPARE(Hud::current().kind, Hud::Kind::None);
        QVERIFY(!hudShowed(Hud::Kind::Info, unknown));
        {
            auto guard = m_app->state().lock();
            QCOMPARE(m_app->state().market.products.at(0).toObject().value("remainAmount").toDouble(), 74000.0);
            QCOMPARE(yuanOf(m_app->account().useCents), 19386.05);
        }
        backToTheForm(screen);
        QCOMPARE(formFigure(form, QStringLiteral("剩余可购金额")), QStringLiteral("74,000.00元"));
        QCOMPARE(formFigure(form, QStringLiteral("可用余额")), QStringLiteral("19,386.05元"));
        QVERIFY(!hudShowed(Hud::Kind::Error, QStringLiteral("网络错误")));
        QCOMPARE(m_app->requestCount(QStringLiteral("/app/invest/doInvest.html")), 1);
    }

    // A claim's page asks for the trading password and pays on its form's
    // post: the post's answer is lost, or never comes (the post has its own
    // deadline, however long the form was on show). The outcome is unknown,
    // and the claim form shows what remains of the claim and the balance
    // after the purchase.
    void claimWhosePageBreaks_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("closed before any byte") << false;
        QTest::newRow("never answers") << true;
    }
    void claimWhosePageBreaks()
    {
        QFETCH(bool, held);
        const qint64 now = m_app->sandbox->daysIntoRunningPeriod(QStringLiteral("88001"), 15);
        m_app->state().setClock([now] { return now; });
        std::unique_ptr<CuttingProxy> proxy = throughProxy();
        QVERIFY(proxy);
        if (held)
            proxy->hold(QStringLiteral("/app/bond/doBond.html"), QStringLiteral("POST"));
        else
            proxy->cut(QStringLiteral("/app/bond/doBond.html"), 0, QStringLiteral("POST"));
        {
            auto guard = m_app->state().lock();
            const QJsonObject c = m_app->state().market.claims.at(0).toObject();
            auto context = NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"));
            context->setString(c.value("id").toString(), QStringLiteral("detailBorrowId"));
            context->setString(c.value("uuid").toString(), QStringLiteral("bonduuid"));
        }
        PurchaseProductsVC *screen = openPurchase(1);
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->viewModel().has_value(), 10000);
        TenderTableView *form = screen->tableView();
        QCOMPARE(formFigure(form, QStringLiteral("剩余可购金额")), QStringLiteral("15,000.00元"));
        QCOMPARE(formFigure(form, QStringLiteral("可用余额")), QStringLiteral("20,386.05元"));
        type(form->textCell()->inputMoney(), QStringLiteral("1000"));
        Hud::clearHistory();
        if (held)
            Clock::setManual(true);
        tap(form->confirmView()->confirm());
        auto *page = qobject_cast<NVWebViewVC *>(top());
        QVERIFY(page);
        auto *engine = qobject_cast<EngineWebView *>(page->webView());
        QVERIFY(engine);

        // The password form on show (its load ended), then typed and sent.
        QTRY_VERIFY_WITH_TIMEOUT(hudShowed(Hud::Kind::Spinner, {}) && Hud::current().kind == Hud::Kind::None, 30000);
        const double deadline = NVWebViewVC::moneyPageDeadline();
        if (held)
            Clock::advance(deadline + 5); // the person takes their time
        engine->runJavaScript(QStringLiteral("document.getElementById('tradepwd').value = '%1';"
                                             "document.getElementById('submit').click();").arg(kPayPassword));
        const QString unknown = QStringLiteral("结果未知，请在投资记录中查看");
        if (held) {
            QTRY_COMPARE_WITH_TIMEOUT(proxy->heldCount(), 1, 30000);
            Clock::advance(deadline - 0.1);
            QVERIFY(engine->message().isEmpty());
            Clock::advance(0.2);
            QCOMPARE(engine->message(), unknown);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(engine->message(), unknown, 30000);
            QCOMPARE(proxy->cutCount(), 1);
        }
        // Read on the page, once.
        QCOMPARE(Hud::current().kind, Hud::Kind::None);
        QVERIFY(!hudShowed(Hud::Kind::Info, unknown));
        {
            auto guard = m_app->state().lock();
            QCOMPARE(m_app->state().market.claims.at(0).toObject().value("remainAmount").toDouble(), 14000.0);
            // 1,000 at 98.5 % and the interest accrued on it (see claim()): 989.79.
            QCOMPARE(yuanOf(m_app->account().useCents), 19396.26);
        }
        backToTheForm(screen);
        QCOMPARE(formFigure(form, QStringLiteral("剩余可购金额")), QStringLiteral("14,000.00元"));
        QCOMPARE(formFigure(form, QStringLiteral("可用余额")), QStringLiteral("19,396.26元"));
        QVERIFY(!hudShowed(Hud::Kind::Error, QStringLiteral("网络错误")));
    }

    // Every money page whose answer never comes, in the real engine through
    // a proxy that lets the request reach the sandbox and holds the answer:
    // it waits as long as an API call that acts on the server and no longer,
    // then stops (the connection closed, nothing sent again) and says that
    // the outcome is unknown and where to look, on the page, once.
    void moneyPagesThatNeverAnswer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("records"); // empty: none named
        QTest::addColumn<bool>("channelPage"); // the payment channel's own page
        QTest::addColumn<QString>("said");
        auto in = [](const char *records) { return QStringLiteral("结果未知，请在%1中查看").arg(QString::fromUtf8(records)); };
        const QString later = QStringLiteral("结果未知，请稍后查看");
        QTest::newRow("purchase") << "/app/invest/doInvest.html" << "支付" << "投资记录" << false << in("投资记录");
        QTest::newRow("claim purchase") << "/app/bond/doBond.html" << "支付" << "投资记录" << false << in("投资记录");
        QTest::newRow("recharge") << "/app/account/doRecharge.html" << "充值" << "充值记录" << false << in("充值记录");
        QTest::newRow("withdrawal") << "/app/account/doCash.html" << "提现" << "提现记录" << false << in("提现记录");
        QTest::newRow("card binding") << "/app/account/addBank.html" << "绑卡" << "我的银行卡" << false << in("我的银行卡");
        QTest::newRow("card unbinding") << "/app/account/disableBank.html" << "解绑银行卡" << "我的银行卡" << false
                                        << in("我的银行卡");
        QTest::newRow("automatic investing") << "/app/invest/autoTender.html" << "自动投标" << "" << false << later;
        QTest::newRow("payment channel page") << "/app/invest/doInvest.html" << "" << "" << true << later;
    }
    void moneyPagesThatNeverAnswer()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(QString, records);
        QFETCH(bool, channelPage);
        QFETCH(QString, said);
        std::unique_ptr<CuttingProxy> proxy = throughProxy();
        QVERIFY(proxy);
        proxy->hold(path);
        Clock::setManual(true);
        m_nav = new CustomNavigationVC(new DetailStandIn);
        Window::instance()->setRootViewController(m_nav);
        m_nav->push(new DetailStandIn, false);
        WebView *view = nullptr;
        if (channelPage) {
            auto *page = new NVPaysWebViewController;
            page->apiUrl = path;
            page->parma = {{QStringLiteral("money"), QStringLiteral("100.00")}};
            m_nav->push(page, false);
            view = page->webView();
        } else {
            const QString url = NvAppService::sharedInstance().urlForWebView(path, {{QStringLiteral("ifweb"), QStringLiteral("1")}});
            auto *page = qobject_cast<NVWebViewVC *>(ProductPageJumpMethod::jumpToPayWebviewVC(top(), url, title, records));
            QVERIFY(page);
            view = page->webView();
        }
        flushEvents();
        QVERIFY(qobject_cast<EngineWebView *>(view));
        ViewController *page = top();
        QTRY_COMPARE_WITH_TIMEOUT(proxy->heldCount(), 1, 30000);
        Hud::clearHistory();

        // Up to the deadline the page waits; then it stops and says so.
        const double deadline = NVWebViewVC::moneyPageDeadline();
        QCOMPARE(deadline, NvAppService::kPostTimeoutMs / 1000.0);
        QCOMPARE(view->loadDeadline(), deadline);
        Clock::advance(deadline - 0.1);
        QVERIFY(Hud::history().isEmpty());
        QVERIFY(view->message().isEmpty());
        Clock::advance(0.2);
        QCOMPARE(view->message(), said);
        QCOMPARE(Hud::current().kind, Hud::Kind::None); // the page's spinner has ended
        QTRY_COMPARE_WITH_TIMEOUT(proxy->heldClosedCount(), 1, 10000);
        QTest::qWait(300); // room for the engine's own end of the load, or a second attempt

        // The page keeps the words, and the HUD draws them nowhere else.
        Clock::advance(Hud::kLongestDisplay);
        QCOMPARE(Hud::history(), QList<Hud::State>{});
        QCOMPARE(view->message(), said);
        QCOMPARE(top(), page);
        QCOMPARE(m_app->requestCount(path), 1);
        QCOMPARE(proxy->heldCount(), 1);
    }

    // A money page whose document has come and can be used stays when a
    // picture or a script of it is held past the deadline (in the real
    // engine, the proxy holding that answer): no unknown outcome is said, no
    // spinner stays over the form, the held request is not given up, and
    // the form still does its work. A page whose document is held is
    // stopped: see moneyPagesThatNeverAnswer.
    void moneyPageUsableWhileItsPartsAreHeld_data()
    {
        QTest::addColumn<QString>("held");
        QTest::newRow("the bank's logo") << "/images/bank/icbc.png";
        QTest::newRow("the form's script") << "/sandbox/form.js";
    }
    void moneyPageUsableWhileItsPartsAreHeld()
    {
        QFETCH(QString, held);
        std::unique_ptr<CuttingProxy> proxy = throughProxy();
        QVERIFY(proxy);
        proxy->hold(held);
        QString session;
        {
            auto guard = m_app->state().lock();
            session = m_app->state().issueSessionId("cash/" + m_app->state().demoUserId);
        }
        Clock::setManual(true);
        m_nav = new CustomNavigationVC(new DetailStandIn);
        Window::instance()->setRootViewController(m_nav);
        m_nav->push(new DetailStandIn, false);
        const QString path = QStringLiteral("/app/account/doCash.html");
        const QString url = NvAppService::sharedInstance().urlForWebView(
            path, {{QStringLiteral("ifweb"), QStringLiteral("1")}, {QStringLiteral("session_id"), session},
                   {QStringLiteral("money"), QStringLiteral("100.00")}, {QStringLiteral("bank_no"), QStringLiteral("6222021234567890123")},
                   {QStringLiteral("bank"), QStringLiteral("中国工商银行")}, {QStringLiteral("routFlag"), QStringLiteral("N")}});
        auto *page = qobject_cast<NVWebViewVC *>(
            ProductPageJumpMethod::jumpToPayWebviewVC(top(), url, QStringLiteral("提现"), QStringLiteral("提现记录")));
        QVERIFY(page);
        flushEvents();
        auto *engine = qobject_cast<EngineWebView *>(page->webView());
        QVERIFY(engine);
        QSignalSpy ready(engine, &WebView::documentReady);
        QTRY_COMPARE_WITH_TIMEOUT(proxy->heldCount(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, 30000);
        QCOMPARE(Hud::current().kind, Hud::Kind::None);
        Hud::clearHistory();

        Clock::advance(NVWebViewVC::moneyPageDeadline() + 0.1);
        QTest::qWait(300); // room for a stop to close the held request
        QVERIFY(Hud::history().isEmpty());
        QVERIFY(engine->message().isEmpty());
        QCOMPARE(top(), static_cast<ViewController *>(page));
        QCOMPARE(proxy->heldClosedCount(), 0);
        QCOMPARE(engine->title(), QStringLiteral("提现"));

        // Still the person's to use: the password sent, the 100.00 leave the
        // balance of 20,386.05.
        engine->runJavaScript(QStringLiteral("document.getElementById('password').value = '%1';"
                                             "document.getElementById('submit').click();").arg(kPayPassword));
        const auto balance = [this] {
            auto guard = m_app->state().lock();
            return yuanOf(m_app->account().useCents);
        };
        QTRY_COMPARE_WITH_TIMEOUT(balance(), 20286.05, 30000);
        QCOMPARE(m_app->requestCount(path), 2);
    }

    // Until the form is prepared, and when preparing fails, what is left to
    // buy, the amounts one may invest and the balance are not known: they read
    // as such, never as 0.00元 or as "no limit". "不限" stands only for a
    // bound the answer left open.
    void figuresNotYetKnown_data()
    {
        QTest::addColumn<QString>("answer"); // "held", "failed", "good" or "no upper bound"
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("balance");
        // 稳盈宝QV2405001: 200,000 at 62.5 %, 100 at least, the whole loan at most.
        QTest::newRow("before the answer") << "held" << "----" << "----" << "----";
        QTest::newRow("after a failed preparing call") << "failed" << "----" << "----" << "----";
        QTest::newRow("after a good answer") << "good" << "75,000.00元" << "100.00元-200,000.00元" << "20,386.05元";
        QTest::newRow("an answer without an upper bound") << "no upper bound" << "75,000.00元" << "100.00元-不限"
                                                          << "20,386.05元";
    }
    void figuresNotYetKnown()
    {
        QFETCH(QString, answer);
        QFETCH(QString, remaining);
        QFETCH(QString, range);
        QFETCH(QString, balance);
        const QString path = QStringLiteral("/app/invest/toInvest.html");
        QString uuid;
        {
            auto guard = m_app->state().lock();
            QJsonArray &products = m_app->state().market.products;
            QJsonObject first = products.at(0).toObject();
            uuid = first.value("uuid").toString();
            if (answer == QLatin1String("no upper bound")) {
                first.insert("maxAmount", 0);
                products.replace(0, first);
            }
        }
        if (answer == QLatin1String("held"))
            m_app->server().holdAnswers(path);
        else if (answer == QLatin1String("failed"))
            m_app->server().setOverride(path, SandboxServer::fail(1005, QStringLiteral("系统繁忙")));
        NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"))->setString(uuid, QStringLiteral("detailBorrowId"));
        PurchaseProductsVC *screen = openPurchase(0);
        QVERIFY(screen);
        TenderTableView *form = screen->tableView();
        if (answer == QLatin1String("held"))
            QTRY_COMPARE_WITH_TIMEOUT(m_app->server().heldCount(), 1, 10000);
        else if (answer == QLatin1String("failed"))
            QTRY_VERIFY_WITH_TIMEOUT(hudShowed(Hud::Kind::Error, QStringLiteral("系统繁忙")), 10000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(screen->viewModel().has_value(), 10000);
        QCOMPARE(screen->viewModel().has_value(), remaining != QLatin1String("----"));
        QCOMPARE(formFigure(form, QStringLiteral("剩余可购金额")), remaining);
        QCOMPARE(formFigure(form, QStringLiteral("投资区间")), range);
        QCOMPARE(formFigure(form, QStringLiteral("可用余额")), balance);
    }

    void dialogsBeforeThePage()
    {
        {
            auto guard = m_app->state().lock();
            m_app->account().authorized = false;
        }
        PurchaseProductsVC *screen = nullptr;
        openFirstProductPurchase(screen);
        QVERIFY(screen);
        TenderTableView *form = screen->tableView();
        tap(form->confirmView()->confirm());
        QVERIFY(hudShowed(Hud::Kind::Error, QStringLiteral("请先输入金额")));
        type(form->textCell()->inputMoney(), QStringLiteral("100"));
        tap(form->confirmView()->confirm());
        QVERIFY(NormalAlertView::hasSharedView());
        QCOMPARE(NormalAlertView::sharedView()->tag(), QStringLiteral("认证"));
        QCOMPARE(NormalAlertView::sharedView()->contentLabel()->text(), QStringLiteral("您尚未授权给三方支付"));
        NormalAlertView::sharedView()->cancelClicked();
        QCOMPARE(top(), static_cast<ViewController *>(screen));
    }

    // The segmented control in the bar: 250 points on a 320-point screen,
    // 290 elsewhere, centred: x = (320 - 250) / 2 = 35, (375 - 290) / 2 = 42.5.
    void myCouponsSegmentFitsTheScreen_data()
    {
        QTest::addColumn<QByteArray>("screen");
        QTest::addColumn<QRect>("frame");
        QTest::newRow("320 wide") << QByteArray("320x568") << QRect(35, 7, 250, 30);
        QTest::newRow("375 wide") << QByteArray("375x667") << QRect(42, 7, 290, 30);
    }
    void myCouponsSegmentFitsTheScreen()
    {
        QFETCH(QByteArray, screen);
        QFETCH(QRect, frame);
        m_app.reset();
        const ScopedEnv windowSize("QUORVEL_WINDOW_SIZE", screen);
        init();
        m_nav = new CustomNavigationVC(new DetailStandIn);
        Window::instance()->setRootViewController(m_nav);
        Window::instance()->show();
        auto *coupons = qobject_cast<CouponsSegementVC *>(
            MyAccountPageJumpMethod::jumpToCouponsSegementFromVC(m_nav->topViewController()));
        QVERIFY(coupons);
        flushEvents();
        SegmentedControl *control = coupons->segementControl();
        QCOMPARE(control->size(), frame.size());
        QCOMPARE(control->x(), frame.x());
        QCOMPARE(Window::instance()->width(), screen.startsWith("320") ? 320 : 375);
        screenshot(QStringLiteral("my_coupons_") + QString::fromLatin1(screen));
    }

    void fastDoubleClickDoesNotPayThroughTheConfirmation()
    {
        PurchaseProductsVC *screen = nullptr;
        openFirstProductPurchase(screen);
        QVERIFY(screen);
        TenderTableView *form = screen->tableView();
        type(form->textCell()->inputMoney(), QStringLiteral("5000"));
        Clock::setManual(true);

        // Through the window, as a person clicks: "确认投资", and the second
        // click of the double click where the card's "确认" came up.
        clickInWindow(form->confirmView()->confirm());
        QPointer<ConfirmToInvestView> card =
            Window::instance()->findChild<ConfirmToInvestView *>(QStringLiteral("confirmToInvestView"));
        QVERIFY(card && card->isVisible());
        clickInWindow(card->confirmButton());
        QVERIFY(card && card->isVisible());
        QVERIFY(!Window::instance()->findChild<PayPasswordView *>());

        // Seen, the card takes its clicks.
        Clock::advance(0.5);
        flushEvents();
        clickInWindow(card->confirmButton());
        auto *pay = Window::instance()->findChild<PayPasswordView *>();
        QVERIFY(pay && pay->isVisible());
    }

    // The pay-password card comes up ready for the password, as the phone's
    // keyboard comes up with it: what a person types lands in its field.
    // Once the card has gone, nothing typed reaches its hidden field, nor a
    // field of the form nobody chose (the amount).
    void payPasswordCardTakesTheTyping()
    {
        PurchaseProductsVC *screen = nullptr;
        openFirstProductPurchase(screen);
        QVERIFY(screen);
        TenderTableView *form = screen->tableView();
        TextField *amount = form->textCell()->inputMoney();
        type(amount, QStringLiteral("5000"));
        for (int round = 0; round < 2; ++round) {
            tap(form->confirmView()->confirm());
            auto *card = Window::instance()->findChild<ConfirmToInvestView *>(QStringLiteral("confirmToInvestView"));
            QVERIFY(card);
            tap(card->confirmButton());
            auto *pay = Window::instance()->findChild<PayPasswordView *>();
            QVERIFY(pay && pay->isVisible());
            QWidget *focus = Window::instance()->focusWidget();
            QCOMPARE(focus, static_cast<QWidget *>(pay->passwordTextField()));
            QTest::keyClicks(focus, kPayPassword);
            QCOMPARE(pay->passwordTextField()->text(), kPayPassword);

            tap(pay->cancelBtn());
            QVERIFY(!pay->isVisible());
            // Back where it was (the form's table the tap went through), not
            // to a field: what is typed now changes nothing.
            QWidget *after = Window::instance()->focusWidget();
            QVERIFY2(!qobject_cast<QLineEdit *>(after), after ? qPrintable(after->objectName()) : "");
            QVERIFY(!pay->isAncestorOf(after));
            if (after)
                QTest::keyClicks(after, QStringLiteral("99"));
            QCOMPARE(pay->passwordTextField()->text(), QString());
            QCOMPARE(amount->text(), QStringLiteral("5000"));
            QCOMPARE(top(), static_cast<ViewController *>(screen));
        }
    }

    // The amount is whole yuan: typing a fraction does not multiply it.
    void amountWithFractionStaysWhole()
    {
        PurchaseProductsVC *screen = nullptr;
        openFirstProductPurchase(screen);
        QVERIFY(screen);
        TenderTableView *form = screen->tableView();
        type(form->textCell()->inputMoney(), QStringLiteral("100.50"));
        QCOMPARE(form->textCell()->inputMoney()->text(), QStringLiteral("100"));
        QCOMPARE(screen->viewModel()->inputCents(), qint64(10000));
        QCOMPARE(form->confirmView()->money()->text(), QStringLiteral("100.00"));
    }

    void myCoupons()
    {
        m_nav = new CustomNavigationVC(new DetailStandIn);
        Window::instance()->setRootViewController(m_nav);
        Clock::setManual(true);
        auto *screen = qobject_cast<CouponsSegementVC *>(
            MyAccountPageJumpMethod::jumpToCouponsSegementFromVC(m_nav->topViewController()));
        QVERIFY(screen);
        flushEvents();
        auto *reds = qobject_cast<MyCouponsListVC *>(screen->container()->page(0));
        QVERIFY(reds);
        QTRY_COMPARE_WITH_TIMEOUT(reds->tableView()->rows().size(), size_t(6), 10000);
        screenshot(QStringLiteral("my_coupons"));
        // 302 is exchangeable.
        auto *cell = static_cast<CouponsTableViewCell *>(reds->tableView()->cellForRowAt(IndexPath(0, 1)));
        QVERIFY(cell && cell->exchangeBtn()->isVisibleTo(cell));
        QCOMPARE(static_cast<CouponsTableViewCell *>(reds->tableView()->cellForRowAt(IndexPath(0, 2)))->rightImageName(),
                 QStringLiteral("used"));
        QCOMPARE(static_cast<CouponsTableViewCell *>(reds->tableView()->cellForRowAt(IndexPath(0, 3)))->rightImageName(),
                 QStringLiteral("expire"));
        tap(cell->exchangeBtn());
        QTRY_VERIFY_WITH_TIMEOUT(NormalAlertView::hasSharedView() && NormalAlertView::sharedView()->isVisible(), 10000);
        QCOMPARE(NormalAlertView::sharedView()->contentLabel()->text(), QStringLiteral("确定兑换红包?"));
        const double before = yuanOf(m_app->account().useCents);
        NormalAlertView::sharedView()->okClicked();
        Clock::advance(0.5);
        QTRY_VERIFY_WITH_TIMEOUT(m_app->account().redEnvelopes.at(1).toObject().value("status").toInt() == 1, 10000);
        QCOMPARE(yuanOf(m_app->account().useCents), before + 20);
        QTRY_VERIFY_WITH_TIMEOUT(!reds->tableView()->rows().at(1)->canExchange(), 10000);

        screen->segementControl()->tapSegment(1);
        auto *rates = qobject_cast<MyCouponsListVC *>(screen->container()->page(1));
        QCOMPARE(screen->container()->currentIndex(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(rates->tableView()->rows().size(), size_t(4), 10000);
        QCOMPARE(rates->tableView()->rows().at(0)->moneyString(), QStringLiteral("0.5%"));
        screenshot(QStringLiteral("my_coupons_uprate"));
    }
};

QUORVEL_TEST_MAIN(TestPurchase)
#include "tst_purchase.moc"
