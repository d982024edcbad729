// A newcomers' product ("新手专享") against the sandbox, through the app's
// screens in a real window (xcb under Xvfb): the demo investor, who has lent before, sees "只有新手可投" on its
// detail and cannot open the purchase; the seeded newcomer buys it through
// the purchase form, the trading password and the signed page, once: back on
// the detail, it is no longer for that investor either.
#include "invest/DetailTestSupport.h"

#include "invest/CalculatorView.h"
#include "invest/ProductDetailVC.h"
#include "invest/PurchaseProductsVC.h"
#include "invest/TenderTableView.h"
#include "platform/RecordingWebView.h"
#include "routing/NVWebViewVC.h"
#include "routing/ProductPageJumpMethod.h"
#include "support/PurchaseSteps.h"
#include "support/WindowInput.h"

#include <QUrlQuery>

using namespace DetailTest;

namespace {

const QString kPayPassword = QStringLiteral("135790");

} // namespace

class TestNewcomerProduct : public QObject
{
    Q_OBJECT

    std::unique_ptr<App> m_app;

    // The investor logged on, as a finished login leaves the profile.
    void logOnAs(const QString &userId)
    {
        SandboxState &s = m_app->state();
        const auto guard = s.lock();
        const SandboxTokens tokens = s.issueTokens(userId);
        auto &profile = NvAppUserProfile::sharedInstance();
        profile.setOauthToken(tokens.oauthToken);
        profile.setRefresh_token(tokens.refreshToken);
        profile.setUserId(tokens.userId);
    }

    // The seed's newcomers' product open for sale now.
    QJsonObject newcomersProduct()
    {
        auto guard = m_app->state().lock();
        for (const QJsonValue v : std::as_const(m_app->state().market.products)) {
            const QJsonObject p = v.toObject();
            if (p.value("newbieOnly").toInt() == 1 && p.value("canTender").toInt() == 1 && p.value("opensAt").toInteger() == 0)
                return p;
        }
        return {};
    }

    // Opens the detail as a list row does, and waits for its answer.
    ProductDetailVC *openDetail(const QJsonObject &item)
    {
        if (!m_app->root) {
            m_app->openNavigation();
            // Xvfb has no window manager to give the shown window the keyboard.
            Window::instance()->activateWindow();
            if (!QTest::qWaitForWindowActive(Window::instance()))
                qWarning("the window is not active");
        }
        NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"))
            ->setString(item.value("uuid").toString(), QStringLiteral("detailBorrowId"));
        auto *detail = qobject_cast<ProductDetailVC *>(ProductPageJumpMethod::jumpToProductDetailFromVC(m_app->root, 0, QString()));
        if (detail && !waitUntil([&] { return !detail->logId().isEmpty(); }))
            qWarning("the detail did not load");
        return detail;
    }

    static Button *investButton(ProductDetailVC *detail) { return detail->investStatusView()->InvestBntStatus(); }

    qint64 balanceOf(const QString &userId)
    {
        auto guard = m_app->state().lock();
        return m_app->state().account(userId).useCents;
    }

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
        auto guard = m_app->state().lock();
        for (const QString &id : {m_app->state().demoUserId, m_app->state().newcomerUserId}) {
            m_app->state().account(id).payPassword = kPayPassword;
            m_app->state().account(id).authorized = true;
        }
    }
    void cleanup() { m_app.reset(); }

    void anInvestorWhoHasLentSeesNewcomersOnly()
    {
        const QJsonObject p = newcomersProduct();
        QVERIFY(!p.isEmpty());
        m_app->logOn();
        ProductDetailVC *detail = openDetail(p);
        QVERIFY(detail);
        QCOMPARE(detail->title(), p.value("name").toString());
        QCOMPARE(investButton(detail)->currentTitle(), QStringLiteral("只有新手可投"));
        QVERIFY(!investButton(detail)->isEnabled());
        // What the X server shows: the bar's button in its grey, not the blue
        // of a button that buys.
        QVERIFY(WindowInput::buttonTitled(Window::instance(), QStringLiteral("只有新手可投")));
        QVERIFY(WindowInput::repainted(investButton(detail)));
        const QImage shown = WindowInput::onScreen(Window::instance());
        const QPoint edge = investButton(detail)->mapTo(Window::instance(), QPoint(4, investButton(detail)->height() / 2));
        const QRgb colour = shown.pixel(edge);
        QVERIFY2(qAbs(qRed(colour) - qBlue(colour)) < 16 && qGray(colour) < 240,
                 qPrintable(QColor(colour).name()));
        // A tap on it opens nothing.
        ViewController *open = m_app->visible();
        QTest::mouseClick(investButton(detail), Qt::LeftButton, {}, investButton(detail)->rect().center());
        flushEvents();
        QCOMPARE(m_app->visible(), open);
        screenshot(QStringLiteral("newcomers_product_lent_before"));
    }

    void theNewcomerBuysItOnce()
    {
        const QJsonObject p = newcomersProduct();
        QVERIFY(!p.isEmpty());
        const QString newcomer = m_app->state().newcomerUserId;
        logOnAs(newcomer);
        ProductDetailVC *detail = openDetail(p);
        QVERIFY(detail);
        QCOMPARE(investButton(detail)->currentTitle(), QStringLiteral("立即投资"));
        QVERIFY(investButton(detail)->isEnabled());
        screenshot(QStringLiteral("newcomers_product_newcomer"));
        Button *button = investButton(detail);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());

        QVERIFY(waitUntil([&] { return qobject_cast<PurchaseProductsVC *>(m_app->visible()) != nullptr; }, 10000));
        auto *screen = qobject_cast<PurchaseProductsVC *>(m_app->visible());
        QVERIFY(waitUntil([&] { return screen->viewModel().has_value(); }, 10000));
        TenderTableView *form = screen->tableView();
        type(form->textCell()->inputMoney(), QStringLiteral("100"));
        PayPasswordView *pay = confirmAndTypePayPassword(form, kPayPassword);
        QVERIFY(pay);
        tap(pay->sureBtn());

        auto *page = qobject_cast<NVWebViewVC *>(m_app->visible());
        QVERIFY(page);
        const QUrl url(page->url());
        QCOMPARE(url.path(), QStringLiteral("/app/invest/doInvest.html"));
        QCOMPARE(QUrlQuery(url).queryItemValue("uuid"), p.value("uuid").toString());
        const qint64 balance = balanceOf(newcomer);
        const Page done = fetchPage(url);
        const QString link = returnLink(done.text());
        QVERIFY2(link.startsWith(QStringLiteral("mobile:finish?resCode=1&")), qPrintable(done.text()));
        QCOMPARE(balanceOf(newcomer), balance - 10000);
        RecordingWebView *view = RecordingWebView::last();
        QVERIFY(view);
        view->simulateLoadFinished();
        view->simulateNavigation(QUrl(link));
        flushEvents();

        // Back on the detail, reloaded: bought once, it is no longer for this investor.
        QVERIFY(waitUntil([&] { return investButton(detail)->currentTitle() == QStringLiteral("只有新手可投"); }, 10000));
        QVERIFY(!investButton(detail)->isEnabled());
    }
};

QUORVEL_TEST_MAIN(TestNewcomerProduct)
#include "tst_newcomerproduct.moc"
