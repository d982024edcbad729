/*
 * Drives the home screen through the test sandbox. Each test gets a fresh App in init and drops it
 * in cleanup, then opens the storyboard's initial home controller under a navigation controller.
 * It checks banners, recommended product cards, pull-down refresh and taps against the requests
 * the server recorded. The pure helpers on HomeTableView, ProdulistHomeModel and HomePageVC are
 * checked with data rows and no screen at all. openHome is the shared entry point and returns null
 * unless the whole first load has finished, so callers must QVERIFY its result before using it.
 */
#include "tst_productlists_support.h"

#include "invest/HomePageVC.h"
#include "invest/HomeProductlistViewCell.h"
#include "invest/HomeTableView.h"
#include "invest/ProdulistHomeView.h"
#include "invest/RecommandHomeView.h"
#include "platform/Button.h"
#include "platform/ImageDownloader.h"
#include "platform/RecordingWebView.h"
#include "routing/NVWebViewVC.h"
#include "ui/CustomNavigationVC.h"

#include <QLabel>

using namespace ProductTest;

namespace {
// The recommendations and the banners are fetched from separate paths, so comparing the request
// count on each tells a first load from a refresh.
const QString kRecommendPath = QStringLiteral("/app/index/newestBorrow.html");
const QString kBannerPath = QStringLiteral("/app/index/banner.html");

} // namespace

class TestHomePage : public QObject
{
    Q_OBJECT
private:
    // Built in init and reset in cleanup, so server overrides, logon state and recorded requests
    // from one test are gone before the next.
    std::unique_ptr<App> m_app;

    // Returns the controller only once four things hold: exactly one banner request has gone out,
    // the table has stopped refreshing, and the banner list is non-empty with every image in the
    // downloader cache. If that takes longer than five seconds the result is nullptr.
    HomePageVC *openHome()
    {
        auto *home = qobject_cast<HomePageVC *>(Storyboard::instantiateInitial(QStringLiteral("home")));
        if (!home)
            return nullptr;
        Window::instance()->setRootViewController(new CustomNavigationVC(home));
        Window::instance()->show();
        flushEvents();
        // Also wait for the banner pictures: a download cut short by the end
        // of a test would keep the sandbox waiting on its connection.
        const bool answered = QTest::qWaitFor([&] {
            if (m_app->server().requestsTo(kBannerPath).size() != 1 || home->tableView()->isRefreshing())
                return false;
            const auto &banners = home->tableView()->bannerView()->bannerImages();
            // all_of over an empty range is true, which is why an empty banner list is rejected
            // separately and keeps the wait going.
            return !banners.empty() && std::all_of(banners.begin(), banners.end(), [](const BannerModel &banner) {
                return !ImageDownloader::shared().cachedImage(QUrl(banner.imageUrl)).isNull();
            });
        }, 5000);
        return answered ? home : nullptr;
    }
    // The recommended cards live in the cell at row 0 of section 0. If that cell is not a
    // HomeProductlistViewCell the list comes back empty, so later size checks fail instead of
    // crashing.
    static QList<ProdulistHomeView *> cards(HomePageVC *home)
    {
        auto *cell = qobject_cast<HomeProductlistViewCell *>(home->tableView()->cellForRowAt(IndexPath(0, 0)));
        return cell ? cell->HomeRecommand()->cards() : QList<ProdulistHomeView *>{};
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
        m_app->recordWebPages();
    }
    void cleanup() { m_app.reset(); }

    // Expected heights per screen height, rounded to two decimals. The two smallest screens share
    // a banner height of 200, and on the larger ones both heights grow with the screen.
    void heightsFollowTheScreen_data()
    {
        QTest::addColumn<double>("screen");
        QTest::addColumn<double>("banner");
        QTest::addColumn<double>("row");
        QTest::newRow("480") << 480.0 << 200.0 << 220.0;
        QTest::newRow("568") << 568.0 << 200.0 << 308.0;
        QTest::newRow("667") << 667.0 << 234.86 << 312.14;
        QTest::newRow("736") << 736.0 << 259.15 << 356.85;
    }
    void heightsFollowTheScreen()
    {
        QFETCH(double, screen);
        QFETCH(double, banner);
        QFETCH(double, row);
        // Rounding to cents keeps floating-point noise out of the compare. For example, 234.857
        // becomes qRound(23485.7) = 23486, and then 234.86.
        QCOMPARE(qRound(HomeTableView::bannerHeight(screen) * 100) / 100.0, banner);
        QCOMPARE(qRound(HomeTableView::cellHeight(screen) * 100) / 100.0, row);
    }

    // 1,500,000 is expected in the 万 unit with two decimals (150.00), and 8,000 with thousands
    // separators. The orange column is the single highlighted span inside the total text.
    void cardTexts_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("orange");
        QTest::newRow("millions") << 1500000.0 << "总额 150.00万元" << "150.00万";
        QTest::newRow("thousands") << 8000.0 << "总额 8,000.00元" << "8,000.00";
    }
    void cardTexts()
    {
        QFETCH(double, amount);
        QFETCH(QString, total);
        QFETCH(QString, orange);
        RecommendedBorrowListModel list;
        BorrowListItemModel item;
        item.name = QStringLiteral("稳盈宝");
        item.amount = amount;
        item.apr = 12;
        item.timeType = QStringLiteral("1");
        item.timeLimit = 30;
        item.minAmount = 100;
        list.recommendedBorrowList = {item};
        // The card model is built for a 667-point screen, where the yield span's point size is 70.
        // The same list built for 568 gives 50.
        const ProdulistHomeViewModel card = ProdulistHomeModel(list, 667).tenderList.front();
        QCOMPARE(card.lowercast.text, total);
        QCOMPARE(card.lowercast.spans.size(), size_t(1));
        // The span is cut out of the text by its start and length, so it must cover only the
        // amount, not the label in front of it.
        QCOMPARE(card.lowercast.text.mid(card.lowercast.spans[0].start, card.lowercast.spans[0].length), orange);
        QCOMPARE(card.timelimited.text, QStringLiteral("期限 30 天"));
        QCOMPARE(card.hadcastPeople.text, QStringLiteral("100元起购"));
        QCOMPARE(card.annualyield.text, QStringLiteral("12.00%"));
        QCOMPARE(card.annualyield.spans[0].pointSize, std::optional<int>(70));
        QCOMPARE(ProdulistHomeModel(list, 568).tenderList.front().annualyield.spans[0].pointSize, std::optional<int>(50));
        QVERIFY(!card.isFull);
    }

    void homeShowsBannersAndRecommendedCards()
    {
        HomePageVC *home = openHome();
        QVERIFY(home);
        QVERIFY(home->navigationController()->isNavigationBarHidden());
        QCOMPARE(home->tableView()->bannerView()->bannerImages().size(), size_t(3));
        const QList<ProdulistHomeView *> shown = cards(home);
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0]->name()->text(), QStringLiteral("稳盈宝QV2405001"));
        QCOMPARE(shown[0]->expectedannual()->text(), QStringLiteral("预期年化利率"));
        QCOMPARE(shown[0]->selectBnt()->title(), QStringLiteral("立即抢购"));
        // Cards sit one screen width (375) apart, so three cards make the strip three screens
        // wide. Scrolling to page 2 brings the third card to x 0 in its parent.
        QCOMPARE(shown[1]->geometry().x() - shown[0]->geometry().x(), 375);
        // The strip pages by whole screens.
        auto *strip = qobject_cast<RecommandHomeView *>(shown[0]->parentWidget()->parentWidget());
        QVERIFY(strip);
        QCOMPARE(strip->contentWidth(), 3 * 375);
        strip->scrollToPage(2);
        QCOMPARE(shown[2]->geometry().x(), 0);
        // A pull-down asks for the recommendations again, not the banners.
        home->tableView()->beginRefreshing();
        // The first load made one recommendation request, so two means the pull-down sent exactly
        // one more. The spinner must also stop before the banner count is read, or a late banner
        // request could be missed.
        QVERIFY(QTest::qWaitFor([&] { return m_app->server().requestsTo(kRecommendPath).size() == 2; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return !home->tableView()->isRefreshing(); }, 5000));
        QCOMPARE(m_app->server().requestsTo(kBannerPath).size(), 1);
    }

    // With the recommendation request failing, the card row keeps a single placeholder card whose
    // texts are dashes.
    void placeholderStaysWhenTheFirstAnswerFails()
    {
        m_app->server().setOverride(kRecommendPath, failure());
        auto *home = qobject_cast<HomePageVC *>(Storyboard::instantiateInitial(QStringLiteral("home")));
        Window::instance()->setRootViewController(new CustomNavigationVC(home));
        Window::instance()->show();
        flushEvents();
        QVERIFY(QTest::qWaitFor([&] { return !home->tableView()->isRefreshing(); }, 5000));
        const QList<ProdulistHomeView *> shown = cards(home);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0]->name()->text(), QStringLiteral("----"));
        QCOMPARE(shown[0]->annualyield()->text(), QStringLiteral("----"));
        // Its button does nothing: there is nothing to open.
        shown[0]->selectBnt()->sendTouchUpInside();
        flushEvents();
        // Home is still the visible controller and no login was requested, so the placeholder's
        // tap neither navigates nor reaches the login gate.
        QCOMPARE(m_app->visible(), home);
        QVERIFY(m_app->loginRequests.isEmpty());
    }

    // Progress 100 is written into the sandbox's market state before the screen loads, so the
    // first card is built as full from the start.
    void fullProductCardTakesNoTaps()
    {
        m_app->logOn();
        // The first recommended product sells out.
        QJsonArray &products = m_app->state().market.products;
        QJsonObject first = products.at(0).toObject();
        first.insert("progress", 100.0);
        products.replace(0, first);
        HomePageVC *home = openHome();
        QVERIFY(home);
        const QList<ProdulistHomeView *> shown = cards(home);
        QCOMPARE(shown.size(), 3);
        Button *buy = shown[0]->selectBnt();
        QCOMPARE(buy->title(), QStringLiteral("已抢光"));
        // A full product's button is grey at two thirds in each channel. Neither a mouse click at
        // its center nor a direct touch-up may leave the home screen.
        QCOMPARE(buy->backgroundColor(), QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3));
        QTest::mouseClick(shown[0], Qt::LeftButton, {}, buy->geometry().center());
        buy->sendTouchUpInside();
        flushEvents();
        QCOMPARE(m_app->visible(), home);
    }

    void buyButtonBehindLoginGate_data()
    {
        QTest::addColumn<bool>("logon");
        QTest::newRow("logged off") << false;
        QTest::newRow("logged on") << true;
    }
    // The second card is tapped so that the uuid check ties the context to the tapped card rather
    // than to the first one. Logged off, the tap only records one login request. Logged on, it
    // opens ProductDetailVC with moduleType 0 and no bondId.
    void buyButtonBehindLoginGate()
    {
        QFETCH(bool, logon);
        if (logon)
            m_app->logOn();
        HomePageVC *home = openHome();
        QVERIFY(home);
        cards(home)[1]->selectBnt()->sendTouchUpInside();
        flushEvents();
        const auto context = NvSceneContext::findContextWithId(QStringLiteral("detailBorrowId"));
        if (!logon) {
            QCOMPARE(m_app->loginRequests.size(), 1);
            QVERIFY(!context);
            QCOMPARE(m_app->visible(), home);
            return;
        }
        QVERIFY(context);
        QCOMPARE(context->stringForKey(QStringLiteral("detailBorrowId")), home->dataModel()->recommendedBorrowList[1].uuid);
        QVERIFY(!context->objectForKey(QStringLiteral("bondId")).isValid());
        ViewController *detail = m_app->visible();
        QCOMPARE(detail->objectName(), QStringLiteral("ProductDetailVC"));
        QCOMPARE(detail->property("moduleType").toLongLong(), 0);
    }

    // Only absolute http or https links with a host open, and the scheme is matched without regard
    // to case. Other schemes, scheme-less text, hostless URLs and the empty string are refused.
    void bannerLinkRule_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://www.quorvel.com/activity/newcomer.html" << true;
        QTest::newRow("http, upper-case scheme") << "HTTP://www.quorvel.com/a.html" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("app link") << "mobile:back" << false;
        QTest::newRow("no scheme") << "www.quorvel.com/a.html" << false;
        QTest::newRow("no host") << "https:///a.html" << false;
    }
    void bannerLinkRule()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        // The expected value also requires a non-empty link, so the empty row is refused even
        // apart from its opens column.
        QCOMPARE(HomePageVC::isOpenableBannerLink(link), opens && !link.isEmpty());

        HomePageVC *home = openHome();
        QVERIFY(home);
        BannerModel banner;
        banner.link = link;
        banner.title = QStringLiteral("活动");
        // A hand-made banner is fed straight into the table's tap handler, so the rule is checked
        // on the real tap path whatever the sandbox's own banners link to.
        home->tableView()->bannerTapIndex(0, banner);
        flushEvents();
        auto *page = qobject_cast<NVWebViewVC *>(m_app->visible());
        QCOMPARE(page != nullptr, opens);
        QVERIFY(m_app->loginRequests.isEmpty()); // no login gate on banners
        if (!opens)
            return;
        // An opened banner page carries the link as its URL and the banner's title. It allows
        // going back and hides the bottom bar when pushed.
        QCOMPARE(page->url(), link);
        QCOMPARE(page->title(), QStringLiteral("活动"));
        QVERIFY(!page->forbiddenGoBack());
        QVERIFY(page->hidesBottomBarWhenPushed());
    }

    // An update with an empty banner list leaves the three banners from the first load on show
    // instead of clearing the carousel.
    void emptyBannerListKeepsTheBanners()
    {
        HomePageVC *home = openHome();
        QVERIFY(home);
        home->tableView()->UpDateBanner(BannerListModel{});
        QCOMPARE(home->tableView()->bannerView()->bannerImages().size(), size_t(3));
    }
};

QUORVEL_TEST_MAIN(TestHomePage)
#include "tst_homepage.moc"
