/*
 * Runs the home screen: it fills its view with a HomeTableView, serves as that table's delegate
 * and as the cards' delegate, and feeds it the banner and recommended-product answers from
 * P2PProductService. Each callback holds a QPointer and drops the answer once the screen or its
 * table is gone. Two FirstLoad states let viewWillAppear ask again for a first load that failed.
 */
#include "HomePageVC.h"

#include "api/P2PProductService.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "core/NvSceneContext.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/Settings.h"
#include "routing/HomePageJumpMethod.h"
#include "routing/ProductPageJumpMethod.h"

#include <QDebug>
#include <QUrl>
#include <QVBoxLayout>

HomePageVC::HomePageVC(QObject *parent)
    : NVRootViewController(parent)
{
    setTitle(QStringLiteral("首页"));
}

void HomePageVC::viewDidLoad()
{
    setNvRootViewControllerDelegate(this);
    if (NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = new HomeTableView(view());
    layout->addWidget(m_tableView);
    // The screen serves as both delegates, and the call also reloads the table so its row picks up
    // the card delegate.
    m_tableView->setHomeTableViewDelegate(this, this);
    // This is what asks for the products: any refresh the table began in its constructor found no
    // delegate to ask.
    m_tableView->refresh();
    getBannerResult();
}

void HomePageVC::viewWillAppear(bool animated)
{
    // Not passed on: the base would bring the navigation bar back.
    Hud::hide();
    if (NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, animated);
    // The first loads that failed are asked again, once per appearance.
    if (m_products == FirstLoad::Failed && m_tableView) {
        // Marked Asked before the request goes out, so appearing again while it is pending does
        // not ask a second time.
        m_products = FirstLoad::Asked;
        m_tableView->beginRefreshing();
    }
    if (m_banners == FirstLoad::Failed) {
        m_banners = FirstLoad::Asked;
        getBannerResult();
    }
}

void HomePageVC::getBannerResult()
{
    const QPointer<HomePageVC> self(this);
    P2PProductService::getRecommendBannerWithResult(
        [self](const std::optional<BannerListModel> &banners, const NvAppError &error) {
            if (!self || !self->m_tableView)
                return;
            // An error code other than 1, or no list, counts as failure. A load that once
            // succeeded is never set back to Failed, so later failures start no retries.
            if (error.errCode() != 1 || !banners) {
                if (self->m_banners != FirstLoad::Done)
                    self->m_banners = FirstLoad::Failed;
                return;
            }
            self->m_banners = FirstLoad::Done;
            self->m_tableView->UpDateBanner(*banners);
        });
}

void HomePageVC::HomeTableViewDelegateloadrequest()
{
    const QPointer<HomePageVC> self(this);
    P2PProductService::getRecommendProductInfoWithResult(
        [self](const std::optional<RecommendedBorrowListModel> &list, const NvAppError &error) {
            if (!self || !self->m_tableView)
                return;
            if (error.errCode() == 1 && list) {
                self->m_products = FirstLoad::Done;
                self->m_dataModel = *list;
                // The model lives only for this call; updateHomeTable copies its tender list.
                const ProdulistHomeModel model(*list, Settings::windowSize().height());
                self->m_tableView->updateHomeTable(&model, true);
            } else {
                if (self->m_products != FirstLoad::Done)
                    self->m_products = FirstLoad::Failed;
                // Still called on failure so the pull-down ends; the cards on show stay.
                self->m_tableView->updateHomeTable(nullptr, false);
            }
        });
}

bool HomePageVC::isOpenableBannerLink(const QString &link)
{
    // Strict parsing of the trimmed link. Requiring a host turns away relative links such as
    // /promo, and the scheme is compared in lower case, so HTTPS passes too.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void HomePageVC::bannerViewSelect(int index, const BannerModel &data)
{
    Q_UNUSED(index);
    if (data.link.isEmpty())
        return;
    if (!isOpenableBannerLink(data.link)) {
        qWarning() << "HomePageVC: banner link is not a web address, not opened:" << data.link;
        return;
    }
    ProductPageJumpMethod::jumpToWebVCFromHomePageVC(this, data.link.trimmed(), data.title);
}

void HomePageVC::DidselectIndex(int index)
{
    // The index is checked against the last stored answer; before any answer, nothing happens.
    if (!m_dataModel || index < 0 || index >= int(m_dataModel->recommendedBorrowList.size()))
        return;
    const BorrowListItemModel &item = m_dataModel->recommendedBorrowList[size_t(index)];
    if (!NvAppUserProfile::sharedInstance().isLogon()) {
        // Not logged in: the login screen opens and the chosen product is not remembered.
        NvAppService::toLoginVC(this);
        return;
    }
    NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"))->setObject(item.uuid, QStringLiteral("detailBorrowId"));
    HomePageJumpMethod::jumpToProductDetailFromVC(this, 0, QStringLiteral("0"));
}

void HomePageVC::requestNow()
{
    getBannerResult();
}
