#pragma once

#include "TenderDetailModel.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <optional>

class ProductDetailHeaderView;
class QLabel;

// Told of row taps (the detail screen).
class InvestTenderDetaiTableViewDelegate
{
public:
    virtual ~InvestTenderDetaiTableViewDelegate() = default;
    virtual void tableViewDidSelectRow(const IndexPath &indexPath) = 0;
};

// The detail table: a stretchy header with the tinted image and the figure
// panel, then the detail rows of the last answer (title left, value right).
class InvestTenderDetaiTableView : public TableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kHeightView = 268.0;
    static constexpr double kStatusAndNavHeight = 64.0;

    explicit InvestTenderDetaiTableView(QWidget *parent = nullptr);

    qint64 moduleType() const { return m_moduleType; }
    // Also prepares the header's captions for the type.
    void setModuleType(qint64 type);

    void setInvestTenderDeleagte(InvestTenderDetaiTableViewDelegate *delegate) { m_tapDelegate = delegate; }
    InvestTenderDetaiTableViewDelegate *investTenderDeleagte() const { return m_tapDelegate; }

    // Nothing for nothing; otherwise the rows and the header follow the model.
    void updateModel(const std::optional<TenderDetailModel> &model);
    const std::optional<TenderDetailModel> &DataModel() const { return m_model; }
    QList<QStringList> titleArry() const { return m_titleArry; }
    QList<QStringList> dataArry() const { return m_dataArry; }

    ProductDetailHeaderView *overView() const { return m_overView; }
    QWidget *headerView() const { return m_headerView; }
    QLabel *headerImageView() const { return m_headerImageView; }
    // The band that stays below the navigation bar once the header has scrolled away.
    QWidget *headerBand() const { return m_band; }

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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHeader();
    void layoutHeader();

    qint64 m_moduleType = 0;
    InvestTenderDetaiTableViewDelegate *m_tapDelegate = nullptr;
    std::optional<TenderDetailModel> m_model;
    QList<QStringList> m_titleArry;
    QList<QStringList> m_dataArry;
    QWidget *m_container = nullptr;
    QWidget *m_headerView = nullptr;
    QLabel *m_headerImageView = nullptr;
    ProductDetailHeaderView *m_overView = nullptr;
    QWidget *m_band = nullptr;
    QLabel *m_bandImage = nullptr;
    int m_imageWidth = -1;
};
