// Renders the home and product tabs, as the tab bar shows them with sandbox
// data, to PNG files under the build folder for people to look at.
#include "tst_productlists_support.h"

#include "invest/HomePageVC.h"
#include "invest/ProductListVC.h"
#include "invest/ProductSegementVC.h"
#include "platform/ImageDownloader.h"
#include "platform/PagedContainer.h"
#include "platform/TabBarController.h"
#include "shell/CustomTabBarVC.h"
#include "shell/ShellScenes.h"
#include "ui/NVBannnerView.h"

#include <QDir>

using namespace ProductTest;

// Each test slot gets a fresh App and tab bar from init(), which waits until the home data and
// banner pictures are in before any screenshot is taken; cleanup() drops the App so the next slot
// starts over.
class TestProductScreens : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<App> m_app;
    CustomTabBarVC *m_tabs = nullptr;

    static QString outputDir()
    {
        // The folder sits beside the executable's folder, e.g. ".../bin/../screens". mkpath
        // succeeds when the folder already exists, and the absolute path removes the "..".
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screens");
        QDir().mkpath(dir);
        return QDir(dir).absolutePath();
    }
    void save(const QString &name)
    {
        // Repainting before the grab makes the picture show what the events just flushed have
        // changed.
        Window::instance()->repaint();
        const QImage picture = Window::instance()->grab().toImage();
        QVERIFY(!picture.isNull());
        QVERIFY(picture.save(outputDir() + QLatin1Char('/') + name));
    }
    template <class Screen>
    Screen *tabRoot(int tab)
    {
        // Each tab holds a NavigationController whose first controller is the tab's root. A
        // missing tab or a wrong type gives nullptr, so callers QVERIFY the result.
        auto *nav = qobject_cast<NavigationController *>(m_tabs->viewControllers().value(tab));
        return nav ? qobject_cast<Screen *>(nav->viewControllers().value(0)) : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
        registerShellScenes();
        m_tabs = new CustomTabBarVC;
        Window::instance()->setRootViewController(m_tabs);
        Window::instance()->show();
        flushEvents();
        // The home tab loads at once; its banner pictures come in before
        // anything else (a download cut short would hold the sandbox up).
        auto *home = tabRoot<HomePageVC>(CustomTabBarVC::Home);
        QVERIFY(home);
        // This waits up to five seconds for three things: the data model is set, at least one
        // banner exists, and every banner's picture is in the downloader's cache.
        QVERIFY(QTest::qWaitFor([&] {
            const auto &banners = home->tableView()->bannerView()->bannerImages();
            return home->dataModel().has_value() && !banners.empty() &&
                   std::all_of(banners.begin(), banners.end(), [](const BannerModel &banner) {
                       return !ImageDownloader::shared().cachedImage(QUrl(banner.imageUrl)).isNull();
                   });
        }, 5000));
    }
    void cleanup() { m_app.reset(); }

    void homeTab()
    {
        save(QStringLiteral("home.png"));
    }

    void productTab()
    {
        m_tabs->setSelectedIndex(CustomTabBarVC::Product);
        flushEvents();
        auto *tab = tabRoot<ProductSegementVC>(CustomTabBarVC::Product);
        QVERIFY(tab);
        auto *products = qobject_cast<ProductListVC *>(tab->pagedContainer()->page(0));
        auto *claims = qobject_cast<ProductListVC *>(tab->pagedContainer()->page(1));
        // Both lists must hold their 10 rows now, since the claims picture is taken after
        // switching with no further wait.
        QVERIFY(QTest::qWaitFor([&] {
            return products->tableView()->dataArry().size() == 10 && claims->tableView()->dataArry().size() == 10;
        }, 5000));
        save(QStringLiteral("products.png"));
        // Row 9 is the last of the 10, brought to the bottom edge so the picture shows the list's
        // end.
        products->tableView()->scrollToRow(IndexPath(0, 9), TableView::ScrollPosition::Bottom);
        save(QStringLiteral("products-scrolled.png"));
        // Segment 1 turns the paged container to the claims list, page 1 above.
        tab->segementControl()->tapSegment(1);
        flushEvents();
        save(QStringLiteral("claims.png"));
    }
};

QUORVEL_TEST_MAIN(TestProductScreens)
#include "tst_productscreens.moc"
