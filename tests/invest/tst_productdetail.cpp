// The product and claim detail against the sandbox: rows, header and invest
// bar from real answers, the failed load (network-problem view and retry, never
// a button that could buy), the invest-button flow for each kind of user, the
// row taps and the scene contexts they write, and the calculator card.
#include "DetailTestSupport.h"

#include "invest/CalculatorView.h"
#include "invest/ProductDetailHeaderView.h"
#include "invest/ProductDetailVC.h"
#include "invest/ProjectDetailSegementVC.h"
#include "invest/PurchaseProductsVC.h"
#include "invest/InvestmentRecordVC.h"
#include "platform/NavigationBar.h"
#include "platform/TextField.h"
#include "routing/NVWebViewVC.h"
#include "routing/ProductPageJumpMethod.h"

#include <QUrlQuery>

using namespace DetailTest;

namespace {

// The sandbox records requests per path. These are the product detail, the claim detail, and the
// security-info check that a logged-on tap on the invest button sends. Tests count requests on
// them to tell which load or check ran.
const QString kProductPath = QStringLiteral("/app/invest/detail.html");
const QString kClaimPath = QStringLiteral("/app/bond/detail.html");
const QString kSecurityPath = QStringLiteral("/app/account/securityInfo.html");

} // namespace

// Each test gets a fresh App with a running sandbox from init, and cleanup drops it. Server
// overrides, held answers and account edits made through m_app therefore end with the test that
// made them.
class TestProductDetail : public QObject
{
    Q_OBJECT

    std::unique_ptr<App> m_app;

    // The first seeded product (or claim) that satisfies the condition.
    QJsonObject product(const std::function<bool(const QJsonObject &)> &match)
    {
        // The state lock is held for the whole scan. match sees each entry as an object, and an
        // empty object comes back when nothing matches, which callers check with isEmpty.
        auto guard = m_app->state().lock();
        for (const QJsonValue v : std::as_const(m_app->state().market.products)) {
            if (match(v.toObject()))
                return v.toObject();
        }
        return {};
    }
    QJsonObject claim(const std::function<bool(const QJsonObject &)> &match)
    {
        // The same scan as product, over the seeded claims instead of the products.
        auto guard = m_app->state().lock();
        for (const QJsonValue v : std::as_const(m_app->state().market.claims)) {
            if (match(v.toObject()))
                return v.toObject();
        }
        return {};
    }
    QJsonObject openProduct()
    {
        // An open product is less than 100 sold and has newbieOnly 0, so any test user may buy it.
        // A product at exactly 100 is skipped and is left for fullProductShowsItsStatus.
        return product([](const QJsonObject &p) {
            return p.value("progress").toDouble() < 100 && p.value("newbieOnly").toInt() == 0;
        });
    }
    QJsonObject openClaim()
    {
        // The claim must still have some amount on offer. Claims with remainAmount 0 or below are
        // the sold case that soldClaimIsComplete picks instead.
        return claim([](const QJsonObject &c) { return c.value("remainAmount").toDouble() > 0; });
    }

    // Opens the detail as a list row does: the context first, then the route;
    // waits for the detail's answer.
    ProductDetailVC *openDetail(qint64 moduleType, const QJsonObject &item)
    {
        // The jump is made from the root controller, so the navigation is opened first when the
        // test has not done so itself.
        if (!m_app->root)
            m_app->openNavigation();
        // The detail reads the uuid under "detailBorrowId" and the id under "bondId" from this
        // context. The context must therefore exist before the jump, and
        // productDetailFromTheServer shows it is gone once read.
        const auto context = NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"));
        context->setString(item.value("uuid").toString(), QStringLiteral("detailBorrowId"));
        context->setString(item.value("id").toString(), QStringLiteral("bondId"));
        // The cast yields null when the jump returns anything but a ProductDetailVC, and every
        // caller then fails its QVERIFY instead of using a wrong type.
        auto *detail = qobject_cast<ProductDetailVC *>(
            ProductPageJumpMethod::jumpToProductDetailFromVC(m_app->root, moduleType, QString()));
        if (!detail)
            return nullptr;
        // Loading counts as over once the detail has a log id, which a good answer gives, or has
        // made its network-problem view, which a failed one gives. A timeout only warns, so the
        // caller's own checks report what went wrong.
        if (!waitUntil([&] { return !detail->logId().isEmpty() || detail->networkProblemView(); }))
            qWarning("the detail did not load");
        return detail;
    }

    // The invest button lives in the detail's invest status view. Every enabled, title and colour
    // check below goes through this one accessor.
    Button *investButton(ProductDetailVC *detail) { return detail->investStatusView()->InvestBntStatus(); }

    void tapInvest(ProductDetailVC *detail)
    {
        Button *button = investButton(detail);
        // A disabled button fails the test here, rather than letting it pass on a click that did
        // nothing. The click lands at the button's centre.
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        // Every test depends on the sandbox answering, so a sandbox that did not start stops the
        // test before any screen is opened.
        QVERIFY(m_app->sandbox->isRunning());
    }
    void cleanup() { m_app.reset(); }

    void productDetailFromTheServer()
    {
        const QJsonObject p = openProduct();
        QVERIFY(!p.isEmpty());
        ProductDetailVC *detail = openDetail(0, p);
        QVERIFY(detail);
        QCOMPARE(detail->title(), p.value("name").toString());
        QCOMPARE(detail->logId(), p.value("id").toString());
        // The context the list wrote is read once and closed.
        QVERIFY(!NvSceneContext::findContextWithId(QStringLiteral("detailBorrowId")));
        // Exactly one request reached the product path, and it carried the item's uuid, so the
        // first showing loads the detail once.
        const auto requests = m_app->server().requestsTo(kProductPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().params.value("uuid"), p.value("uuid").toString());

        InvestTenderDetaiTableView *table = detail->tableView();
        // There are two sections: four term rows, then the two navigation rows that rowTaps opens.
        QCOMPARE(static_cast<TableView *>(table)->numberOfSections(), 2);
        QCOMPARE(table->titleArry().value(0), (QStringList{"回款方式", "发布时间", "投资区间", "剩余可投"}));
        QCOMPARE(table->titleArry().value(1), (QStringList{"了解项目", "投资记录"}));
        // The records row shows the count of tenders seeded for this product id, followed by 笔.
        // For example, 4 seeded tenders read "4笔".
        const int tenders = int(m_app->state().market.tenders.value(p.value("id").toString()).size());
        QCOMPARE(table->dataArry().value(1).value(1), QStringLiteral("%1笔").arg(tenders));
        // The investment range row (section 0, row 2) must start at the 100 minimum; its upper end
        // is left unchecked here.
        QVERIFY(table->dataArry().value(0).value(2).startsWith(QStringLiteral("100元 ~ ")));

        ProductDetailHeaderView *header = table->overView();
        QCOMPARE(header->leftTitleLabel()->text(), QStringLiteral("项目总额(元)"));
        // The first open product of the seed, 稳盈宝QV2405001, is 62.5 % sold.
        QCOMPARE(p.value("progress").toDouble(), 62.5);
        // Progress is shown with two decimals, so 62.5 reads "62.50%".
        QCOMPARE(header->persentLabel()->text(), QStringLiteral("62.50%"));

        QCOMPARE(investButton(detail)->currentTitle(), QStringLiteral("立即投资"));
        QVERIFY(investButton(detail)->isEnabled());
        // An open product keeps the calculator active, and its button is drawn at 0.9 alpha.
        QVERIFY(detail->investStatusView()->isCalculatorActive());
        QCOMPARE(detail->investStatusView()->calculatButton()->alpha(), 0.9);
        screenshot(QStringLiteral("product_detail"));
    }

    // Pulled down 100 points by the finger (the content follows at half
    // speed: 50), the 268-point header reaches up to the table's top and
    // grows to 318; its image grows from the centre by 318 / 268:
    // 375 × 318 / 268 = 444.96 wide at x = -(444.96 - 375) / 2 = -34.98.
    void pullingDownStretchesTheHeader()
    {
        ProductDetailVC *detail = openDetail(0, openProduct());
        QVERIFY(detail);
        InvestTenderDetaiTableView *table = detail->tableView();
        QCOMPARE(table->width(), 375);
        QWidget *viewport = table->viewport();
        QCOMPARE(table->headerView()->geometry(), QRect(0, 0, 375, 268));

        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(viewport, QPoint(100, 150));
        QTest::mouseMove(viewport, QPoint(100, 200));
        QCOMPARE(table->contentOffset(), -50);
        QCOMPARE(table->headerView()->geometry(), QRect(0, 0, 375, 318));
        // The comment's 444.96 and -34.98 appear as 444 and -34 in the integer rect: cut toward
        // zero, not rounded to 445 and -35.
        QCOMPARE(table->headerImageView()->geometry(), QRect(-34, 0, 444, 318));
        screenshot(QStringLiteral("product_detail_pulled"));

        // Letting go springs the content back to offset 0. Header and image both return to their
        // resting 375 × 268.
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 200));
        QCOMPARE(table->contentOffset(), 0);
        QCOMPARE(table->headerView()->geometry(), QRect(0, 0, 375, 268));
        QCOMPARE(table->headerImageView()->geometry(), QRect(0, 0, 375, 268));
    }

    void fullProductShowsItsStatus()
    {
        // Any product at 100 or more sold is taken. Its detail disables the button, reports the
        // product's status field as its full status, and turns the calculator off.
        const QJsonObject p = product([](const QJsonObject &p) { return p.value("progress").toDouble() >= 100; });
        QVERIFY(!p.isEmpty());
        ProductDetailVC *detail = openDetail(0, p);
        QVERIFY(detail);
        QVERIFY(!investButton(detail)->isEnabled());
        // The seed keeps status as a numeric string, so it is converted with toLongLong before
        // being compared with the view's qint64.
        QCOMPARE(detail->investStatusView()->ProductHasFullstatus(), p.value("status").toString().toLongLong());
        QVERIFY(!detail->investStatusView()->isCalculatorActive());
    }

    void claimDetailFromTheServer()
    {
        const QJsonObject c = openClaim();
        QVERIFY(!c.isEmpty());
        ProductDetailVC *detail = openDetail(1, c);
        QVERIFY(detail);
        // The claim detail is asked on the claim path with both the id and the uuid that the
        // context carried.
        const auto requests = m_app->server().requestsTo(kClaimPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().params.value("id"), c.value("id").toString());
        QCOMPARE(requests.first().params.value("uuid"), c.value("uuid").toString());
        // borrowID takes the claim's borrowId field, not the claim's own id.
        QCOMPARE(detail->borrowID(), c.value("borrowId").toString());
        // A claim's term rows have no investment range; the starting amount comes last, and the
        // second navigation row is the transfer record.
        QCOMPARE(detail->tableView()->titleArry().value(0), (QStringList{"回款方式", "发布时间", "剩余可投", "起投金额"}));
        QCOMPARE(detail->tableView()->titleArry().value(1).value(1), QStringLiteral("转让记录"));
        ProductDetailHeaderView *header = detail->tableView()->overView();
        QCOMPARE(header->leftTitleLabel()->text(), QStringLiteral("债权总额(元)"));
        // The header's middle label shows the remaining days as a plain integer.
        QCOMPARE(header->midDetailLabel()->text(), QString::number(c.value("remainDays").toInt()));
        QCOMPARE(investButton(detail)->currentTitle(), QStringLiteral("立即受让"));
        QVERIFY(investButton(detail)->isEnabled());
        screenshot(QStringLiteral("claim_detail"));
    }

    void soldClaimIsComplete()
    {
        // A claim with nothing left on offer: its detail shows the complete title, takes no taps
        // and has no calculator.
        const QJsonObject c = claim([](const QJsonObject &c) { return c.value("remainAmount").toDouble() <= 0; });
        QVERIFY(!c.isEmpty());
        ProductDetailVC *detail = openDetail(1, c);
        QVERIFY(detail);
        QCOMPARE(investButton(detail)->currentTitle(), QStringLiteral("转让完成"));
        QVERIFY(!investButton(detail)->isEnabled());
        QVERIFY(!detail->investStatusView()->isCalculatorActive());
    }

    // A count-down product from the server's answer shows the time left at
    // once and runs on the app's clock.
    void countDownFromTheAnswer()
    {
        const QJsonObject p = openProduct();
        // The override answers with the product as seeded plus a 3-second count-down. It also sets
        // type as a string, zero tenders, and the earnings the sandbox works out, so the rest of
        // the answer reads like a real one.
        QJsonObject answer = p;
        answer.insert("timeToStart", 3);
        // As the detail answers it.
        answer.insert("type", QString::number(p.value("type").toInt()));
        answer.insert("tenderTimes", 0);
        answer.insert("possibleEarnedAmount", yuanOf(sandboxProductInterest(p)));
        // HTTP 200 with envelope code 1 and "成功" is a successful answer, and setOverride replaces
        // what the sandbox would send on this path.
        m_app->server().setOverride(kProductPath, SandboxReply{200, SandboxServer::envelope(1, "成功", answer)});
        // The manual clock is set before the detail opens, so the count-down's ticks follow
        // Clock::advance and not real time.
        Clock::setManual(true);
        ProductDetailVC *detail = openDetail(0, p);
        QVERIFY(detail);
        QCOMPARE(detail->investStatusView()->UserStatus(), qint64(6));
        QVERIFY(!investButton(detail)->isEnabled());
        // The title shows days, hours, minutes and seconds, so 3 seconds left reads "0天00时00分03秒".
        QCOMPARE(investButton(detail)->currentTitle(), QStringLiteral("0天00时00分03秒"));
        Clock::advance(1.0);
        QCOMPARE(investButton(detail)->title(), QStringLiteral("0天00时00分02秒"));
        // Three more seconds make 4 in all, past the 3-second mark. The count-down is over and the
        // button is back to the open product's title and enabled state.
        Clock::advance(3.0);
        QCOMPARE(investButton(detail)->currentTitle(), QStringLiteral("立即投资"));
        QVERIFY(investButton(detail)->isEnabled());
    }

    // A product that opens later counts down to the same moment on every
    // visit: an hour later the count-down shows an hour less.
    void laterProductCountsDownToItsOpening()
    {
        const QJsonObject p = product([](const QJsonObject &p) { return p.value("name").toString() == QStringLiteral("稳盈宝QV2406013"); });
        QVERIFY(!p.isEmpty());
        // opensAt is read as milliseconds since the epoch, the unit that setCurrentMSecsSinceEpoch
        // takes below.
        const qint64 opensAt = p.value("opensAt").toInteger();
        Clock::setManual(true);
        // The sandbox state reads time from the same manual clock, so the server's answer and the
        // app's count-down agree on now.
        m_app->state().setClock([] { return Clock::currentMSecsSinceEpoch(); });
        // Two hours and half a second before the opening: 7,201 seconds to go.
        Clock::setCurrentMSecsSinceEpoch(opensAt - 2 * 3600 * 1000 - 500);
        ProductDetailVC *first = openDetail(0, p);
        QVERIFY(first);
        QCOMPARE(first->investStatusView()->UserStatus(), qint64(6));
        Clock::advance(1.0);
        // One second on, 7,199.5 seconds remain; the part second counts up, so it shows as 7,200,
        // that is 0 days 02:00:00.
        QCOMPARE(investButton(first)->title(), QStringLiteral("0天02时00分00秒"));
        // The first detail is popped without animation, and events are flushed before the clock
        // moves on to the second visit.
        m_app->navigation->pop(false);
        flushEvents();
        // An hour later, the next visit.
        Clock::setCurrentMSecsSinceEpoch(opensAt - 3600 * 1000 - 500);
        ProductDetailVC *second = openDetail(0, p);
        QVERIFY(second);
        Clock::advance(1.0);
        // The same arithmetic an hour on: 3,599.5 seconds left show as 01:00:00. The second visit
        // therefore counts to the same opening as the first.
        QCOMPARE(investButton(second)->title(), QStringLiteral("0天01时00分00秒"));
    }

    // Whatever went wrong, no button that could buy: the network-problem view
    // instead, whose retry loads again.
    void failedLoad_data()
    {
        QTest::addColumn<qint64>("moduleType");
        QTest::addColumn<QByteArray>("answer");
        // There are three ways to fail: an envelope error code, a body that is not JSON, and a
        // claim-side error code. All arrive with HTTP 200, so only the body marks them as
        // failures.
        QTest::newRow("product, server error") << qint64(0) << SandboxServer::envelope(500, "服务器内部错误");
        QTest::newRow("product, not JSON") << qint64(0) << QByteArray("<html>bad gateway</html>");
        QTest::newRow("claim, server error") << qint64(1) << SandboxServer::envelope(1004, "债权不存在");
    }
    void failedLoad()
    {
        QFETCH(qint64, moduleType);
        QFETCH(QByteArray, answer);
        const QString path = moduleType == 0 ? kProductPath : kClaimPath;
        const QJsonObject item = moduleType == 0 ? openProduct() : openClaim();
        m_app->server().setOverride(path, SandboxReply{200, answer});
        ProductDetailVC *detail = openDetail(moduleType, item);
        QVERIFY(detail);
        // The problem view must be visible, not merely created.
        QVERIFY(waitUntil([&] { return detail->networkProblemView() && detail->networkProblemView()->isVisible(); }));
        QVERIFY(!investButton(detail)->isEnabled());
        // An empty log id shows that nothing from the failed answer was kept as loaded data.
        QVERIFY(detail->logId().isEmpty());
        // The bar is clear over the header only: over the retry view it is opaque.
        NavigationBar *bar = m_app->navigation->navigationBar();
        QCOMPARE(bar->barColor(), QColor(0x56, 0x87, 0xbe));

        // With the override cleared, the retry reaches the real sandbox answer.
        m_app->server().clearOverride(path);
        detail->networkProblemView()->refreshButton();
        QVERIFY(waitUntil([&] { return !detail->logId().isEmpty(); }));
        // After a good reload the detail holds no problem view any more.
        QVERIFY(!detail->networkProblemView());
        QVERIFY(investButton(detail)->isEnabled());
        // Back over the header, the bar's colour is fully transparent again (alpha 0).
        QCOMPARE(bar->barColor().alpha(), 0);
    }

    // While the detail loads, the invest button promises nothing: drawn as a
    // button that takes no taps, it takes none and names neither "立即投资"
    // nor "立即受让", the same for a product and a claim. The answer then
    // decides its title and look.
    void investButtonBeforeTheAnswer_data()
    {
        QTest::addColumn<qint64>("moduleType");
        QTest::addColumn<QString>("title");
        QTest::newRow("product") << qint64(0) << "立即投资";
        QTest::newRow("claim") << qint64(1) << "立即受让";
    }
    void investButtonBeforeTheAnswer()
    {
        QFETCH(qint64, moduleType);
        QFETCH(QString, title);
        const QString path = moduleType == 0 ? kProductPath : kClaimPath;
        const QJsonObject item = moduleType == 0 ? openProduct() : openClaim();
        // The user is logged on, so a tap that got through would send the security check. That
        // path's request count is how the test tells whether the disabled button took the tap.
        m_app->logOn();
        m_app->openNavigation();
        // holdAnswers keeps the sandbox from answering the detail path until releaseHeld, which
        // holds the button in its loading state.
        m_app->server().holdAnswers(path);
        // The context and the jump are done here rather than through openDetail, which would wait
        // for the answer that is now held.
        const auto context = NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"));
        context->setString(item.value("uuid").toString(), QStringLiteral("detailBorrowId"));
        context->setString(item.value("id").toString(), QStringLiteral("bondId"));
        auto *detail = qobject_cast<ProductDetailVC *>(
            ProductPageJumpMethod::jumpToProductDetailFromVC(m_app->root, moduleType, QString()));
        QVERIFY(detail);
        // One held request means the detail has asked. flushEvents then lets the loading state be
        // laid out and drawn before it is grabbed.
        QVERIFY(waitUntil([&] { return m_app->server().heldCount() == 1; }));
        flushEvents();

        Button *button = investButton(detail);
        QVERIFY(button->isVisible());
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->currentTitle(), QStringLiteral("加载中…"));
        // Drawn in the light grey of the buttons that take no taps.
        const QColor grey = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);
        const QImage loading = button->grab().toImage();
        // Pixel (3, 3), just inside the corner, is the point sampled for the button's colour in
        // both states.
        QCOMPARE(loading.pixelColor(3, 3).rgb(), grey.rgb());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        flushEvents();
        // No security request and the detail still on top: the tap on the loading button did
        // nothing.
        QCOMPARE(m_app->requestCount(kSecurityPath), 0);
        QCOMPARE(m_app->visible(), static_cast<ViewController *>(detail));

        m_app->server().releaseHeld();
        QVERIFY(waitUntil([&] { return !detail->logId().isEmpty(); }));
        QCOMPARE(button->currentTitle(), title);
        QVERIFY(button->isEnabled());
        const QImage loaded = button->grab().toImage();
        // Once loaded, the same pixel takes the 0x5687be blue instead of the grey.
        QCOMPARE(loaded.pixelColor(3, 3).rgb(), QColor(0x56, 0x87, 0xbe).rgb());
        tapInvest(detail);
        // The button goes off while the security check runs and back on with its answer. Waiting
        // for both leaves no request pending when the test ends.
        QVERIFY(waitUntil([&] { return m_app->requestCount(kSecurityPath) == 1 && investButton(detail)->isEnabled(); }));
    }

    // A reload that fails after a good one leaves no button that could buy either.
    void failedReloadDisablesTheButton()
    {
        ProductDetailVC *detail = openDetail(0, openProduct());
        QVERIFY(detail);
        QVERIFY(investButton(detail)->isEnabled());
        // The override makes the next load fail. Pushing and popping another controller brings the
        // detail back into view, which starts that load.
        m_app->server().setOverride(kProductPath, SandboxReply{200, SandboxServer::envelope(500, "服务器内部错误")});
        m_app->navigation->push(new ViewController, false);
        m_app->navigation->pop(false);
        QVERIFY(waitUntil([&] { return detail->networkProblemView() != nullptr; }));
        QVERIFY(!investButton(detail)->isEnabled());
    }

    void detailReloadsOnEveryAppearance()
    {
        ProductDetailVC *detail = openDetail(0, openProduct());
        QVERIFY(detail);
        m_app->navigation->push(new ViewController, false);
        m_app->navigation->pop(false);
        // The first open made request 1, and coming back into view makes request 2.
        QVERIFY(waitUntil([&] { return m_app->requestCount(kProductPath) == 2; }));
    }

    void investFlow_data()
    {
        QTest::addColumn<qint64>("moduleType");
        QTest::addColumn<bool>("loggedOn");
        QTest::addColumn<bool>("realName");
        QTest::addColumn<bool>("payPassword");
        QTest::addColumn<QString>("notice"); // "ShowAlertViewWithErrorType" object, or empty
        QTest::addColumn<bool>("purchase");
        // The row names pair each notice with its case: "100" comes with the cleared real name,
        // "103" with no pay password, and "1" with a ready user. A logged-out user gets no notice
        // and no security request.
        QTest::newRow("product, logged out") << qint64(0) << false << true << true << "" << false;
        QTest::newRow("product, no escrow account") << qint64(0) << true << false << true << "100" << false;
        QTest::newRow("product, no trading password") << qint64(0) << true << true << false << "103" << false;
        QTest::newRow("product, ready") << qint64(0) << true << true << true << "1" << true;
        QTest::newRow("claim, no escrow account") << qint64(1) << true << false << false << "100" << false;
        QTest::newRow("claim, no trading password") << qint64(1) << true << true << false << "103" << false;
        QTest::newRow("claim, ready") << qint64(1) << true << true << true << "1" << true;
    }
    void investFlow()
    {
        QFETCH(qint64, moduleType);
        QFETCH(bool, loggedOn);
        QFETCH(bool, realName);
        QFETCH(bool, payPassword);
        QFETCH(QString, notice);
        QFETCH(bool, purchase);
        {
            // The demo account is edited under the state lock before logging on. Clearing realName
            // gives the no-escrow rows, and an empty payPassword gives the no-password rows.
            auto guard = m_app->state().lock();
            SandboxAccount &account = m_app->state().account(m_app->state().demoUserId);
            if (!realName)
                account.realName.clear();
            account.payPassword = payPassword ? QStringLiteral("135790") : QString();
        }
        if (loggedOn)
            m_app->logOn();
        const QJsonObject item = moduleType == 0 ? openProduct() : openClaim();
        ProductDetailVC *detail = openDetail(moduleType, item);
        QVERIFY(detail);
        // The posted log is cleared after the detail opens, so only notices caused by the tap are
        // counted.
        NotificationCenter::defaultCenter().clearPostedLog();
        tapInvest(detail);

        // Logged out, the tap presents another controller instead of asking the security path, and
        // the button stays enabled.
        if (!loggedOn) {
            QVERIFY(m_app->navigation->presentedViewController());
            QCOMPARE(m_app->requestCount(kSecurityPath), 0);
            QVERIFY(investButton(detail)->isEnabled());
            return;
        }
        QVERIFY(!investButton(detail)->isEnabled()); // until the answer
        QVERIFY(waitUntil([&] { return investButton(detail)->isEnabled(); }));
        QCOMPARE(m_app->requestCount(kSecurityPath), 1);
        const QString event = QStringLiteral("ShowAlertViewWithErrorType");
        // Exactly one notice carries the expected object, whichever case the row is.
        QCOMPARE(postedCount(event, notice), 1);
        if (notice == QLatin1String("103"))
            QCOMPARE(postedCount(event), 2); // the facade's "1", then the screen's "103"
        // No spinner is left up once the security answer is handled.
        QVERIFY(Hud::current().kind != Hud::Kind::Spinner);
        // The visible screen has changed exactly when a purchase is expected.
        QCOMPARE(m_app->visible() != detail, purchase);
        if (!purchase)
            return;
        ViewController *next = m_app->visible();
        QCOMPARE(next->objectName(), QStringLiteral("PurchaseProductsVC"));
        QCOMPARE(next->property("moduleType").toLongLong(), moduleType);
        QCOMPARE(next->title(), QStringLiteral("投资"));
        // The purchase screen has read (and closed) the "detailBorrowId" context.
        auto *purchaseScreen = qobject_cast<PurchaseProductsVC *>(next);
        QVERIFY(purchaseScreen);
        QVERIFY(!NvSceneContext::findContextWithId(QStringLiteral("detailBorrowId")));
        // A product purchase is keyed by the product's uuid. A claim purchase is keyed by the
        // claim id, with the uuid carried in its request.
        if (moduleType == 0) {
            QCOMPARE(purchaseScreen->produlistId(), item.value("uuid").toString());
        } else {
            QCOMPARE(purchaseScreen->produlistId(), item.value("id").toString());
            QCOMPARE(purchaseScreen->request().uuid, item.value("uuid").toString());
        }
        QVERIFY(!NvAppUserProfile::sharedInstance().phoneNumber().isEmpty());
    }

    void rowTaps_data()
    {
        QTest::addColumn<qint64>("moduleType");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("scene");
        // An empty scene means the tap pushes nothing. The terms row (section 0, row 2) instead
        // writes a "borrowLogID" context, and the detail stays on top.
        QTest::newRow("product terms row") << qint64(0) << 0 << 2 << "";
        QTest::newRow("product project") << qint64(0) << 1 << 0 << "ProjectDetailSegementVC";
        QTest::newRow("product records") << qint64(0) << 1 << 1 << "InvestmentRecordVC";
        QTest::newRow("claim project") << qint64(1) << 1 << 0 << "ProjectDetailSegementVC";
        QTest::newRow("claim records") << qint64(1) << 1 << 1 << "InvestmentRecordVC";
    }
    void rowTaps()
    {
        QFETCH(qint64, moduleType);
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, scene);
        const QJsonObject item = moduleType == 0 ? openProduct() : openClaim();
        ProductDetailVC *detail = openDetail(moduleType, item);
        QVERIFY(detail);
        detail->tableView()->tapRow(IndexPath(section, row));
        flushEvents();
        QString expectedId = item.value("id").toString();
        if (moduleType == 1 && section == 1 && row == 0)
            expectedId = item.value("borrowId").toString(); // the loan behind the claim
        if (scene.isEmpty()) {
            QCOMPARE(m_app->visible(), detail);
            // The context keeps a map under the key "borrowLogID", holding the item's uuid and the
            // expected id.
            const auto context = NvSceneContext::findContextWithId(QStringLiteral("borrowLogID"));
            QVERIFY(context);
            const QVariantMap ids = context->objectForKey("borrowLogID").toMap();
            QCOMPARE(ids.value("uuid").toString(), item.value("uuid").toString());
            QCOMPARE(ids.value("id").toString(), expectedId);
            return;
        }
        ViewController *next = m_app->visible();
        QCOMPARE(next->objectName(), scene);
        if (auto *project = qobject_cast<ProjectDetailSegementVC *>(next)) {
            // The project screen has two pages. The first is a web view whose URL carries the
            // expected id, and a uuid only when opened from a product.
            QCOMPARE(project->pagedContainer()->count(), 2);
            auto *info = qobject_cast<NVWebViewVC *>(project->pagedContainer()->page(0));
            QVERIFY(info);
            const QUrlQuery query(QUrl(info->url()));
            QCOMPARE(query.queryItemValue("id"), expectedId);
            QCOMPARE(query.hasQueryItem("uuid"), moduleType == 0);
        } else if (auto *records = qobject_cast<InvestmentRecordVC *>(next)) {
            QCOMPARE(records->temId(), expectedId);
            QCOMPARE(records->uuid(), item.value("uuid").toString());
            // The title follows the module: an investment record for a product, a transfer record
            // for a claim.
            QCOMPARE(records->title(), moduleType == 0 ? QStringLiteral("投资纪录") : QStringLiteral("转让纪录"));
            // The records screen loads its first page by itself once shown.
            QVERIFY(waitUntil([&] { return records->tableView()->pages()->loadedPage() == 1; }));
        }
    }

    void calculatorForTheProduct()
    {
        const QJsonObject p = openProduct();
        ProductDetailVC *detail = openDetail(0, p);
        QVERIFY(detail);
        // Calling InvestViewCalcuDidClick directly opens the calculator card without a tap.
        detail->InvestViewCalcuDidClick();
        CalculatorView *card = detail->calculatorView();
        QVERIFY(card);
        // 稳盈宝QV2405001: 200,000 for 3 months at 8.5 % in equal
        // instalments (r = 8.5 % ÷ 12, q = (1 + r)^3), earning
        // 3 × 200,000 × r × q ÷ (q − 1) − 200,000 = 2,840.00 in all; 10,000
        // of it earns 142.00.
        QCOMPARE(yuanOf(sandboxProductInterest(p)), 2840.0);
        // Term 3 with the unit 月 comes from the product's month-based term.
        QCOMPARE(card->investTimeTextField->text(), QStringLiteral("3"));
        QCOMPARE(card->typeTimeLab->text(), QStringLiteral("月"));
        QTest::keyClicks(card->investAmountTextField, QStringLiteral("10000"));
        // 10,000 is one twentieth of 200,000, so 2,840 ÷ 20 = 142, shown with two decimals.
        QCOMPARE(card->incomeLabel->text(), QStringLiteral("142.00"));
        screenshot(QStringLiteral("product_calculator"));
    }

    // The detail loads again each time it comes back into view. A calculator
    // opened on the figures it held before that answer closes, as its own
    // close, when the answer replaces them: it never works on figures the
    // detail no longer holds.
    void calculatorClosesWhenTheDetailReloads_data()
    {
        QTest::addColumn<qint64>("moduleType");
        QTest::newRow("product") << qint64(0);
        QTest::newRow("claim") << qint64(1);
    }
    void calculatorClosesWhenTheDetailReloads()
    {
        QFETCH(qint64, moduleType);
        ProductDetailVC *detail = openDetail(moduleType, moduleType == 0 ? openProduct() : openClaim());
        QVERIFY(detail);
        // Waiting for the network to go idle first finishes the first load, so the reload started
        // below is the only one in flight.
        QVERIFY(waitUntil(&networkIdle));
        m_app->navigation->push(new ViewController, false);
        m_app->navigation->pop(false);
        // Quicker than the answer of the load it has just asked for.
        detail->InvestViewCalcuDidClick();
        // A QPointer reads null if the card is deleted on close, so the check after the answer
        // passes whether the card is gone or only hidden.
        QPointer<CalculatorView> card = detail->calculatorView();
        QVERIFY(card && card->isVisible());
        // The idle wait lets the reload's answer arrive, and flushEvents lets the close it causes
        // take effect.
        QVERIFY(waitUntil(&networkIdle));
        flushEvents();
        QVERIFY(!card || !card->isVisible());
        // Opened again, it works on the detail's new figures and stays.
        detail->InvestViewCalcuDidClick();
        card = detail->calculatorView();
        QVERIFY(waitUntil(&networkIdle));
        flushEvents();
        // This card was opened after the new figures arrived, so no later answer closes it.
        QVERIFY(card && card->isVisible());
    }

    void calculatorForTheClaim()
    {
        const QJsonObject c = openClaim();
        ProductDetailVC *detail = openDetail(1, c);
        QVERIFY(detail);
        detail->InvestViewCalcuDidClick();
        CalculatorView *card = detail->calculatorView();
        QVERIFY(card);
        // For a claim, the card takes the remaining days as its term. It also takes allInterest, a
        // string in the seed, converted to a number, as the possible earnings, and the claim's
        // amount.
        QCOMPARE(card->investTimeTextField->text(), QString::number(c.value("remainDays").toInt()));
        QCOMPARE(card->possibleEarnedAmount, c.value("allInterest").toString().toDouble());
        QCOMPARE(card->amount, c.value("amount").toDouble());
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QUORVEL_TEST_MAIN(TestProductDetail)
#include "tst_productdetail.moc"
