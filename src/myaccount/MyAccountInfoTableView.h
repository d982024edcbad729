#pragma once

#include "MyAccountHeaderView.h"
#include "NVMyAccountBottomView.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>

// Whoever answers the header's buttons and the menu's items: the account tab.
class MyAccountInfoTableViewDelegate : public MyAccountHeaderViewDelegate, public NVMyAccountBottomViewDelegate
{
};

// The account tab's table: the account header as its stretchy header (it
// fills the header area and grows when the list is pulled down past its top),
// and one row holding the menu grid. The header's title bar stays pinned to
// the top of the screen and shows its background once the content is pushed up.
class MyAccountInfoTableView : public TableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit MyAccountInfoTableView(QWidget *parent = nullptr);

    void setMyAccountInfoTableViewDelegate(MyAccountInfoTableViewDelegate *delegate) { m_delegate = delegate; }
    void UpdateSectionHeaderViewModel(const MyAccountHeaderViewModel &viewModel);

    MyAccountHeaderView *headerView() const { return m_headerView; }
    NVMyAccountBottomView *bottomView() const { return m_bottomView; }

    // The title bar's background alpha for a scroll offset measured as the
    // phone's parallax table does (minus the header's height at rest).
    static double titleAlphaForOffset(double offset, int screenWidth);
    // The offset as the phone would report it now.
    double parallaxOffset() const;

    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    QWidget *viewForHeaderInSection(TableView *table, int section) override;
    double heightForHeaderInSection(TableView *table, int section) override;
    QWidget *viewForFooterInSection(TableView *table, int section) override;
    double heightForFooterInSection(TableView *table, int section) override;
    void didScroll(TableView *table) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutHeader();
    int screenWidth() const;

    MyAccountInfoTableViewDelegate *m_delegate = nullptr;
    MyAccountHeaderView *m_headerView = nullptr;
    QPointer<NVMyAccountBottomView> m_bottomView;
    QWidget *m_stretch = nullptr; // the header's background where the list is pulled down
    double m_rowHeight = 360;
};
