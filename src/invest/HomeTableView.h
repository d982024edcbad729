#pragma once

#include "ProdulistHomeViewModel.h"
#include "api/models/ProductModels.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/NVBannnerView.h"

#include <QPointer>

#include <vector>

class ProdulistHomeViewDelegate;

// What the home table asks of and tells the home screen.
class HomeTableViewDelegate
{
public:
    virtual ~HomeTableViewDelegate() = default;
    // Load the recommendations and answer through updateHomeTable().
    virtual void HomeTableViewDelegateloadrequest() = 0;
    virtual void bannerViewSelect(int index, const BannerModel &data) = 0;
};

// The home page's table: the banner carousel over one row holding the strip
// of recommended-product cards; pull-down reloads the recommendations.
class HomeTableView : public TableView, public TableViewDataSource, public TableViewDelegate, public NVBannerViewDelegate
{
    Q_OBJECT
public:
    explicit HomeTableView(QWidget *parent = nullptr);

    // Heights by the screen height h (points).
    static double bannerHeight(double screenHeight);
    static double cellHeight(double screenHeight);

    // Not owned; `cards` receives the buy-button taps (usually the same screen).
    void setHomeTableViewDelegate(HomeTableViewDelegate *delegate, ProdulistHomeViewDelegate *cards);

    void refreshData();
    void refresh();
    // The recommendation answer: with status true the cards are replaced; with
    // false (a failed request) the cards on show stay. Ends the pull-down.
    void updateHomeTable(const ProdulistHomeModel *model, bool status);
    // A non-empty banner list replaces the banners; an empty one changes nothing.
    void UpDateBanner(const BannerListModel &banners);

    NVBannnerView *bannerView();
    const std::vector<ProdulistHomeViewModel> &dataArry() const { return m_dataArry; }

    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    void bannerTapIndex(int index, const BannerModel &data) override;

private:
    std::vector<ProdulistHomeViewModel> m_dataArry;
    QPointer<NVBannnerView> m_bannerView;
    HomeTableViewDelegate *m_delegate = nullptr;
    ProdulistHomeViewDelegate *m_cardsDelegate = nullptr;
};
