/*
 * Declares the payback timeline cell and the investment record detail controller. The controller
 * owns the paging header, the paging view and two tables. It is their data source and delegate,
 * and also the header's and the root controller's delegate. The ids and the URL it stores are
 * filled from the server reply and read when a row is tapped.
 */
#pragma once

#include "InvestRecordDetailViewModel.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/HeaderViewSelectButton.h"
#include "ui/NVRootViewController.h"

#include <QPointer>

class NvTableView;
class QLabel;
#include "RecordPagingView.h"
class TableView;

// One payback period on the detail's timeline: the dot and its line pieces,
// the payback time and amount, "第N期" and whether it has been received.
class CollectionRecordTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    // The payback table registers its cell factory under this identifier and dequeues with it.
    static inline const QString kIdentifier = QStringLiteral("collectionCell");
    explicit CollectionRecordTableViewCell(QWidget *parent = nullptr);

    // Fills the labels from one period; row 0 of the index path gets the first dot and no top
    // line.
    void dataWithDict(const InvestRecordDetailCollectionItemModel &period, const IndexPath &indexPath);

    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *moneyLabel() const { return m_moneyLabel; }
    QLabel *rightRemarkLabel() const { return m_rightRemarkLabel; }
    QLabel *bottomRemarkLabel() const { return m_bottomRemarkLabel; }
    QWidget *topLine() const { return m_topLine; }
    QWidget *bottomLine() const { return m_bottomLine; }
    QLabel *pointImageView() const { return m_pointImageView; }
    // True after a call for row 0.
    bool showsFirstDot() const { return m_firstDot; }

protected:
    void layoutSubviews() override;

private:
    QWidget *m_topLine = nullptr;
    QWidget *m_bottomLine = nullptr;
    QLabel *m_pointImageView = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_moneyLabel = nullptr;
    QLabel *m_rightRemarkLabel = nullptr;
    QLabel *m_bottomRemarkLabel = nullptr;
    // m_image1 is the first row's dot; m_image2 is the dot of every later row.
    QPixmap m_image1;
    QPixmap m_image2;
    bool m_firstDot = false;
};

// "详情" of one investment record: "投资信息" (the record's rows; the title
// row opens the product) and "回款信息" (summary and payback timeline), side
// by side under a two-title header. The record id comes in the scene context
// "tenderId"; productType (0 loan product, 1 bought claim) and the list's
// status text come from the route.
class InvestRecordDetailVC : public NVRootViewController,
                             public NVRootViewControllerDelegate,
                             public HeaderViewDelegate,
                             public TableViewDataSource,
                             public TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(qint64 productType READ productType WRITE setProductType)
    Q_PROPERTY(QString status READ status WRITE setStatus)
public:
    explicit InvestRecordDetailVC(QObject *parent = nullptr);

    // 0 requests the tender log and any other value the bought claim log. 1 also adds the bond id
    // when the product is opened.
    qint64 productType() const { return m_productType; }
    void setProductType(qint64 type) { m_productType = type; }
    QString status() const { return m_status; }
    // Passed only into the tender rows.
    void setStatus(const QString &status) { m_status = status; }

    // Read from the "tenderId" scene context in viewDidLoad; empty when there is none.
    QString tenderId() const { return m_tenderId; }
    QString uuid() const { return m_uuid; }
    // Set only by a bought claim reply.
    QString bondId() const { return m_bondId; }
    // Opened when the "协议" row is tapped.
    QString protocolUrl() const { return m_protocolUrl; }

    HeaderViewSelectButton *headerView() const { return m_headerView; }
    RecordPagingView *scrollView() const { return m_scrollView; }
    TableView *firstTableView() const { return m_firstTableView; }
    NvTableView *secondTableView() const { return m_secondTableView; }
    const std::vector<InvestRecordDetailViewModel::Section> &firstTableDataArray() const { return m_firstTableDataArray; }
    const InvestRecordDetailViewModel::PaybackPage &collectionArray() const { return m_collectionArray; }

    void getDataFromSever();
    // The root controller's delegate hook; it sends the same request again.
    void requestNow() override { getDataFromSever(); }
    // The header's delegate call; it scrolls to that page.
    void selectAtIndex(int index) override;

    // Read and then closed in viewDidLoad.
    static inline const QString kTenderIdContext = QStringLiteral("tenderId");
    // Created on a tap of the title row, carrying uuid and, for productType 1, bondId.
    static inline const QString kDetailBorrowIdContext = QStringLiteral("detailBorrowId");

    int numberOfSections(TableView *table) override;
    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForHeaderInSection(TableView *table, int section) override;
    double heightForFooterInSection(TableView *table, int section) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    // Connected to the paging view's contentOffsetChanged.
    void scrollViewDidScroll(int x);
    void reloadTables();
    // Hides the payback empty view unless content has already loaded, then reports the failure.
    void loadFailed();

    qint64 m_productType = 0;
    QString m_status;
    QString m_tenderId;
    QString m_uuid;
    QString m_bondId;
    QString m_protocolUrl;
    QPointer<HeaderViewSelectButton> m_headerView;
    QPointer<RecordPagingView> m_scrollView;
    QPointer<TableView> m_firstTableView;
    // The table with an empty state, so it can show "暂无回款信息".
    QPointer<NvTableView> m_secondTableView;
    std::vector<InvestRecordDetailViewModel::Section> m_firstTableDataArray;
    // Summary rows and payback periods, with the empty flag that sets the second table's section
    // count.
    InvestRecordDetailViewModel::PaybackPage m_collectionArray;
};
