#pragma once

#include "api/models/ClaimModels.h"
#include "api/models/ProductModels.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/NvPagedList.h"
#include "ui/NvTableView.h"

#include <QPointer>

#include <vector>

class QLabel;

// One investment in a product, or one purchase of a claim, as a row shows it.
struct RepaymentPlanCellModel {
    QString username; // as the server sends it (already masked)
    QString time;     // "yyyy-MM-dd HH:mm:ss"
    QString money;    // grouped, two decimals, no unit

    static RepaymentPlanCellModel initWithModel(const TenderLogModel &model);
    static RepaymentPlanCellModel initWithBondLogModel(const CreditLogModel &model);
};

// The rows of one answer, in its order (none without an answer).
struct InvestmentRecordTableViewViewModel {
    static std::vector<RepaymentPlanCellModel> initWithModel(const std::optional<TenderLogListModel> &model);
    static std::vector<RepaymentPlanCellModel> initWithBondLogModel(const std::optional<CreditLogListModel> &model);
};

class RepaymentPlanLogCell : public TableViewCell
{
    Q_OBJECT
public:
    RepaymentPlanLogCell();
    void updataModele(const RepaymentPlanCellModel &model);

    QLabel *userName() const { return m_userName; }
    QLabel *timeLab() const { return m_timeLab; }
    QLabel *moneyLab() const { return m_moneyLab; }

protected:
    void layoutSubviews() override;

private:
    QLabel *m_userName = nullptr;
    QLabel *m_timeLab = nullptr;
    QLabel *m_moneyLab = nullptr;
};

// The paged list of a product's investments or a claim's purchases.
class RepaymentPlanLogTableView : public NvTableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    using Pages = NvPagedRows<RepaymentPlanCellModel>;

    // `screen` shows the network-problem view when the first page fails.
    explicit RepaymentPlanLogTableView(NVRootViewController *screen, QWidget *parent = nullptr);

    Pages *pages() const { return m_pages; }

    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    QWidget *viewForHeaderInSection(TableView *table, int section) override;
    double heightForHeaderInSection(TableView *table, int section) override;

private:
    Pages *m_pages = nullptr;
};
