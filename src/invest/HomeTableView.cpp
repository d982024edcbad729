/*
 * Builds the home table with the banner carousel as its header and one row of cards. It passes
 * banner taps and load requests to its HomeTableViewDelegate, and hands the card delegate to each
 * dequeued cell.
 */
#include "HomeTableView.h"

#include "HomeProductlistViewCell.h"
#include "RecommandHomeView.h"
#include "platform/Settings.h"

HomeTableView::HomeTableView(QWidget *parent)
    : TableView(Style::Plain, parent)
{
    setObjectName(QStringLiteral("HomeTableView"));
    setBackgroundColor(Qt::white);
    setSeparatorStyle(SeparatorStyle::None);
    registerCellFactory(QStringLiteral("cell"), [] { return new HomeProductlistViewCell(QStringLiteral("cell")); });
    setRowHeight(int(cellHeight(Settings::windowSize().height())));
    // One empty card model, so the single row has data before the first answer arrives.
    m_dataArry.push_back(ProdulistHomeViewModel{});
    // The carousel is the list's header: one section, so it sits where the
    // section header would, and the table keeps it across reloads.
    setTableHeaderView(bannerView());
    // The table asks its data source at once: everything it needs is ready now.
    setDataSource(this);
    setDelegate(this);
    setRefreshHandler([this] { refreshData(); });
    // If this refresh calls the handler now, refresh() finds no delegate and asks nothing.
    beginRefreshing();
}

double HomeTableView::bannerHeight(double h)
{
    // Screens up to 568 points get a 200-point banner; taller ones scale it, so a height of 667
    // gives about 234.9.
    return h <= 568 ? 200.0 : h * 200.0 / 568.0;
}

double HomeTableView::cellHeight(double h)
{
    // For 568: 568 − 200 − 60 = 308; for 667: 667 − 234.9 − 120 ≈ 312.1.
    return h <= 568 ? h - bannerHeight(h) - 60 : h - bannerHeight(h) - 120;
}

void HomeTableView::setHomeTableViewDelegate(HomeTableViewDelegate *delegate, ProdulistHomeViewDelegate *cards)
{
    m_delegate = delegate;
    m_cardsDelegate = cards;
    reloadData();
}

void HomeTableView::refreshData()
{
    refresh();
}

void HomeTableView::refresh()
{
    if (m_delegate)
        m_delegate->HomeTableViewDelegateloadrequest();
}

void HomeTableView::updateHomeTable(const ProdulistHomeModel *model, bool status)
{
    // Ends the pull-down on every answer, failed ones included.
    endRefreshing();
    if (status && model) {
        m_dataArry = model->tenderList;
        reloadData();
    }
}

void HomeTableView::UpDateBanner(const BannerListModel &banners)
{
    if (banners.banner_list.empty())
        return;
    bannerView()->setBannerImages(banners.banner_list);
}

NVBannnerView *HomeTableView::bannerView()
{
    // Made on first use. The QPointer goes null if the view is destroyed, and a new one is then
    // made.
    if (!m_bannerView) {
        const QSize screen = Settings::windowSize();
        m_bannerView = new NVBannnerView(QRect(0, 0, screen.width(), qRound(bannerHeight(screen.height()))));
        m_bannerView->setObjectName(QStringLiteral("bannerView"));
        m_bannerView->setFixedHeight(qRound(bannerHeight(screen.height())));
        m_bannerView->setDelegate(this);
    }
    return m_bannerView;
}

int HomeTableView::numberOfRowsInSection(TableView *, int)
{
    return 1;
}

TableViewCell *HomeTableView::cellForRow(TableView *table, const IndexPath &)
{
    // The cast relies on the factory registered for "cell" in the constructor.
    auto *cell = static_cast<HomeProductlistViewCell *>(table->dequeueReusableCell(QStringLiteral("cell")));
    cell->HomeRecommand()->setDelegate(m_cardsDelegate);
    cell->HomeRecommand()->updateData(m_dataArry);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

double HomeTableView::heightForRow(TableView *, const IndexPath &)
{
    return cellHeight(Settings::windowSize().height());
}

void HomeTableView::bannerTapIndex(int index, const BannerModel &data)
{
    if (m_delegate)
        m_delegate->bannerViewSelect(index, data);
}
