#pragma once

#include "HomeTableView.h"
#include "ProdulistHomeView.h"
#include "api/models/ProductModels.h"
#include "ui/NVRootViewController.h"

#include <QPointer>

#include <optional>

// The home tab: banners over the strip of recommended products. No
// navigation bar. Banner links open in the in-app web page; a card's buy
// button opens the product's detail behind the login gate.
//
// The products and the banners are loaded once, when the screen loads. One
// of those first loads that failed (the server out of reach at launch, say)
// is asked again when the screen comes into view again, after the lock
// among others, until it has succeeded once.
class HomePageVC : public NVRootViewController,
                   public NVRootViewControllerDelegate,
                   public HomeTableViewDelegate,
                   public ProdulistHomeViewDelegate
{
    Q_OBJECT
public:
    explicit HomePageVC(QObject *parent = nullptr);

    HomeTableView *tableView() const { return m_tableView; }
    // The last recommendation answer (nothing before the first).
    const std::optional<RecommendedBorrowListModel> &dataModel() const { return m_dataModel; }

    void getBannerResult();
    // Only web addresses open; anything else (another scheme, a relative or
    // malformed link) is not handed to the web page.
    static bool isOpenableBannerLink(const QString &link);

    void HomeTableViewDelegateloadrequest() override;
    void bannerViewSelect(int index, const BannerModel &data) override;
    void DidselectIndex(int index) override;
    void requestNow() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QPointer<HomeTableView> m_tableView;
    std::optional<RecommendedBorrowListModel> m_dataModel;
    // Where each first load stands: not yet answered, failed, or done.
    enum class FirstLoad { Asked, Failed, Done };
    FirstLoad m_products = FirstLoad::Asked;
    FirstLoad m_banners = FirstLoad::Asked;
};
