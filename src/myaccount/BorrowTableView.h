#pragma once

#include "BorrowViewModels.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/TableView.h"

#include <QPointer>
#include <QRectF>

#include <optional>

class Button;
class CircleView;
class QLabel;

// Where the loan list's stretchy header puts its pieces for a vertical
// content offset y, measured as the phone measures it: y = -64 at rest (the
// status and navigation bars above the list), smaller while pulled down,
// larger while scrolled up. Frames are in the list's content coordinates.
struct BorrowHeaderLayout {
    static constexpr double kHeight = 170;          // H, the header's height
    static constexpr double kStatusAndNavHeight = 64; // N
    static constexpr double kRequestOffset = -170;  // pulled beyond this asks for new data

    QRectF header;
    QRectF image;
    // Absent where the card keeps its last frame and caption alpha.
    std::optional<QRectF> overview;
    std::optional<double> captionAlpha;
    bool pinned = false; // the header is a strip under the navigation bar

    static BorrowHeaderLayout at(double y, double width);
    // The card's frame at rest.
    static QRectF restingOverview(double width);
};

// The loan overview card: two captions with their figures.
class BorrowOverviewView : public QWidget
{
    Q_OBJECT
public:
    explicit BorrowOverviewView(QWidget *parent = nullptr);
    QLabel *leftTitle() const { return m_leftTitle; }
    QLabel *rightTitle() const { return m_rightTitle; }
    QLabel *leftNumber() const { return m_leftNumber; }
    QLabel *rightNumber() const { return m_rightNumber; }
    // The captions' opacity (0 to 1).
    void setCaptionAlpha(double alpha);
    double captionAlpha() const { return m_captionAlpha; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_leftTitle = nullptr;
    QLabel *m_rightTitle = nullptr;
    QLabel *m_leftNumber = nullptr;
    QLabel *m_rightNumber = nullptr;
    double m_captionAlpha = 1.0;
};

// The row with the repayment button above the loans.
class BorrowTableViewHeadCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("headCell");
    explicit BorrowTableViewHeadCell(QWidget *parent = nullptr);
    Button *repaymentButton() const { return m_repaymentButton; }

protected:
    void layoutSubviews() override;

private:
    Button *m_repaymentButton = nullptr;
};

// One loan: title and status, the amount and the amount raised, the progress ring.
class BorrowTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("cell");
    explicit BorrowTableViewCell(QWidget *parent = nullptr);
    void updateWithViewModel(const BorrowTableViewCellViewModel &viewModel);

    QLabel *productTitle() const { return m_productTitle; }
    QLabel *productStatus() const { return m_productStatus; }
    QLabel *borrowMoney() const { return m_borrowMoney; }
    QLabel *hadBorrowMoney() const { return m_hadBorrowMoney; }
    QLabel *borrowMoneyTitle() const { return m_borrowMoneyTitle; }
    QLabel *hadBorrowMoneyTitle() const { return m_hadBorrowMoneyTitle; }
    QLabel *progressLabel() const { return m_progressLabel; }
    CircleView *circle() const { return m_circle; }

protected:
    void layoutSubviews() override;

private:
    QLabel *m_productTitle = nullptr;
    QLabel *m_productStatus = nullptr;
    QLabel *m_borrowMoney = nullptr;
    QLabel *m_hadBorrowMoney = nullptr;
    QLabel *m_borrowMoneyTitle = nullptr;
    QLabel *m_hadBorrowMoneyTitle = nullptr;
    QLabel *m_progressLabel = nullptr;
    CircleView *m_circle = nullptr;
};

class BorrowTableView;

class BorrowTableViewDelegate
{
public:
    virtual ~BorrowTableViewDelegate() = default;
    virtual void borrowTableViewRequestNewData(BorrowTableView *table) { Q_UNUSED(table); }
    virtual void borrowTableViewSelectAtCellViewModel(BorrowTableView *table, const BorrowTableViewCellViewModel &viewModel)
    {
        Q_UNUSED(table);
        Q_UNUSED(viewModel);
    }
    virtual void borrowTableViewToRepayment(BorrowTableView *table, const std::optional<BorrowTableViewModel> &viewModel)
    {
        Q_UNUSED(table);
        Q_UNUSED(viewModel);
    }
};

// The borrower's loans under a stretchy header: pulling down stretches the
// header image and, past a trigger, asks once for new data; scrolling up
// shrinks the overview card and finally pins a strip of the image at the top.
class BorrowTableView : public TableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit BorrowTableView(QWidget *parent = nullptr);

    BorrowTableViewDelegate *borrowTableViewDelegate() const { return m_borrowDelegate; }
    void setBorrowTableViewDelegate(BorrowTableViewDelegate *delegate) { m_borrowDelegate = delegate; }

    void loadViewModel(const BorrowTableViewModel &viewModel);
    const std::optional<BorrowTableViewModel> &viewModel() const { return m_viewModel; }
    void toRepayment();
    bool isHadRequest() const { return m_isHadRequest; }

    // Lays the header out for the phone's offset y (see BorrowHeaderLayout).
    void scrollViewDidScroll(double y);
    // The phone's offset for this list's own scrolling position.
    double phoneOffset() const;

    QWidget *headerView() const { return m_headerView; }
    QLabel *headerImageView() const { return m_headerImageView; }
    BorrowOverviewView *overView() const { return m_overView; }

    int numberOfSections(TableView *table) override;
    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForHeaderInSection(TableView *table, int section) override;
    double heightForFooterInSection(TableView *table, int section) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;
    void didScroll(TableView *table) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A released pull lets the list spring back without a scroll report.
    bool viewportEvent(QEvent *event) override;

private:
    void place(const QRectF &contentFrame, double y, QWidget *widget);

    BorrowTableViewDelegate *m_borrowDelegate = nullptr;
    std::optional<BorrowTableViewModel> m_viewModel;
    std::vector<BorrowTableViewCellViewModel> m_items;
    bool m_isHadRequest = false;
    double m_lastY = -BorrowHeaderLayout::kStatusAndNavHeight;
    QPointer<QWidget> m_headerView;
    QPointer<QLabel> m_headerImageView;
    QPointer<BorrowOverviewView> m_overView;
};
