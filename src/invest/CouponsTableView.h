#pragma once

#include "CouponsTableViewCellViewModel.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/TableViewCell.h"
#include "ui/NvPagedList.h"
#include "ui/NvTableView.h"

#include <QPointer>

class Button;
class CouponsTableViewCell;
class ImageView;
class NVRootViewController;

// Told what happens in a coupon list.
class CouponsTableViewDelegate
{
public:
    virtual ~CouponsTableViewDelegate() = default;
    // Picker mode: a row was tapped.
    virtual void couponsTableViewSelect(CouponsTableViewCell *cell, const CouponRow &viewModel,
                                        const std::vector<CouponRow> &dataSource)
    {
        Q_UNUSED(cell);
        Q_UNUSED(viewModel);
        Q_UNUSED(dataSource);
    }
    // List mode: send the request for a page; answer through
    // CouponsTableView::pageArrived() / pageFailed() with the same request.
    virtual void requestData(const NvPagedList::Request &request) { Q_UNUSED(request); }
    // List mode: a red packet's exchange button.
    virtual void exchangeRedWithId(const QString &couponsId) { Q_UNUSED(couponsId); }
};

// One coupon: its picture with the amount and unit, name, terms and expiry,
// the stamp of its state, the selection mark (picker mode) and the exchange
// button (exchangeable red packets, list mode).
class CouponsTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kHeight = 88;

    explicit CouponsTableViewCell(QWidget *parent = nullptr);

    // The row's height: more than kHeight when the button and the stamp
    // together push the expiry line down.
    static int heightFor(const CouponsTableViewCellViewModel &viewModel, unsigned cellType);

    void loadWithViewModel(const CouponsTableViewCellViewModel &viewModel);
    // 0 list, 1 picker.
    void setCellType(unsigned type);
    unsigned cellType() const { return m_cellType; }
    void setCouponsType(qint64 type);
    qint64 couponsType() const { return m_couponsType; }
    bool couponsSelected() const;
    void setCouponsSelected(bool selected);
    // Ticks an unticked mark and unticks a ticked one.
    void selectCoupons();

    QLabel *money() const { return m_money; }
    QLabel *unit() const { return m_unit; }
    QLabel *typeString() const { return m_typeString; }
    QLabel *condition() const { return m_condition; }
    QLabel *expires() const { return m_expires; }
    // The panel that shows the coupon's terms over the row (hidden until a long press).
    QWidget *conditionView() const { return m_conditionView; }
    QLabel *conditionLabel() const { return m_conditionLabel; }
    Button *selectButton() const { return m_selectButton; }
    Button *exchangeBtn() const { return m_exchangeBtn; }
    QString leftImageName() const { return m_leftImageName; }
    QString rightImageName() const { return m_rightImageName; }
    bool isStampShown() const;

protected:
    void layoutSubviews() override;

private:
    unsigned m_cellType = 0;
    qint64 m_couponsType = 0;
    int m_selectAreaWidth = 0;
    QString m_leftImageName;
    QString m_rightImageName;
    QWidget *m_backView = nullptr;
    ImageView *m_leftImage = nullptr;
    ImageView *m_rightImage = nullptr;
    QLabel *m_money = nullptr;
    QLabel *m_unit = nullptr;
    QLabel *m_typeString = nullptr;
    QLabel *m_condition = nullptr;
    QLabel *m_expires = nullptr;
    Button *m_selectButton = nullptr;
    Button *m_exchangeBtn = nullptr;
    QWidget *m_conditionView = nullptr;
    QLabel *m_conditionLabel = nullptr;
};

// Every list of coupons: list mode (0) pages through the investor's coupons
// with the app's paged-list rules; picker mode (1) shows the coupons offered
// for a purchase, each with its selection mark, without paging.
class CouponsTableView : public NvTableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit CouponsTableView(QWidget *parent = nullptr);

    // List mode also starts the pull-down refresh at once (page 1 is asked
    // for); `screen` shows the network-problem view for a failed first page.
    void setTableviewType(unsigned type, NVRootViewController *screen = nullptr);
    unsigned tableviewType() const { return m_tableviewType; }
    void setCouponsType(qint64 type) { m_couponsType = type; }
    qint64 couponsType() const { return m_couponsType; }
    void setCouponsTableViewDelegate(CouponsTableViewDelegate *delegate) { m_couponsDelegate = delegate; }

    // Picker mode: the rows shown (the shared rows of the purchase).
    void loadViewModel(const CouponsTableViewViewModel &viewModel);
    // List mode: a page's answer.
    void pageArrived(const NvPagedList::Request &request, std::vector<CouponRow> rows);
    void pageFailed(const NvPagedList::Request &request);
    NvPagedRows<CouponRow> *pages() const { return m_pages; }

    const std::vector<CouponRow> &rows() const;

    // A long press over the list (viewport coordinates): it shows the terms
    // of the pressed row while it lasts. Nothing attaches a recogniser yet, so
    // a press and hold on a row stays an ordinary tap.
    enum class LongPressState { Possible, Began, Changed, Ended, Cancelled, Failed };
    void handleLongPress(LongPressState state, const QPoint &position);

    // The empty-state provider's description; the empty view of the base
    // table (picture and text by kind) takes its place.
    QLabel *descriptionForEmptyDataSet() const;

    // TableViewDataSource / TableViewDelegate
    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

private:
    void doExchange(int row);

    unsigned m_tableviewType = 0;
    qint64 m_couponsType = 0;
    CouponsTableViewDelegate *m_couponsDelegate = nullptr;
    NvPagedRows<CouponRow> *m_pages = nullptr;
    std::vector<CouponRow> m_pickerRows;
    IndexPath m_lastIndexPath;
};
