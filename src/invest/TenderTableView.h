#pragma once

#include "TenderTableViewModel.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "platform/TextFieldDelegate.h"

#include <QPointer>

#include "ui/ConfirmButtonView.h"
#include "ui/DirectionalCell.h"
#include "ui/TextFieldTableViewCell.h"

// What the tender form hands its screen.
class TenderTableViewDelegate
{
public:
    virtual ~TenderTableViewDelegate() = default;
    // The entry passed every check; the amount in canonical form ("1000.00").
    virtual void tenderProductMoney(const QString &money, const std::optional<QString> &directionPwd) = 0;
    // A coupon row was tapped: its list, its kind, and two amounts in cents.
    virtual void tenderSelectCoupons(const CouponRowList &coupons, qint64 couponsType, qint64 enableSelectCents,
                                     qint64 canSelectMaxCents) = 0;
    virtual void needSetPayPwd() = 0;
    virtual void needRechargeMoney() = 0;
    virtual void needAuthorizated() = 0;
};

// One coupon row of the form: title, value, and whether it takes taps.
class CouponsInfoCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit CouponsInfoCell(QWidget *parent = nullptr);
    void updateWithData(const TenderTableViewModel::CouponsInfo &data);
    bool canClick() const { return m_canClick; }

private:
    bool m_canClick = false;
};

// The purchase form: what remains and the range, the amount, for a product
// the coupon rows and the directional password, the balance, the expected
// earnings and what is to be paid, and the confirm checks.
class TenderTableView : public TableView, public TableViewDataSource, public TableViewDelegate, public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit TenderTableView(QWidget *parent = nullptr);

    void setTenderDelegate(TenderTableViewDelegate *delegate) { m_tenderDelegate = delegate; }
    // 0 product, 1 claim.
    void setProductType(qint64 type) { m_productType = type; }
    qint64 productType() const { return m_productType; }

    // The form shows this view model (not owned; it outlives the form's use of it).
    void loadViewModel(TenderTableViewModel *viewModel);
    void loadUpsuProfitMoney() { reloadData(); }
    TenderTableViewModel *viewModel() const { return m_viewModel; }

    // The confirm button.
    void tender();

    TextFieldTableViewCell *textCell() const { return m_textCell; }
    DirectionalCell *directionPwdCell() const { return m_directionPwdCell; }
    ConfirmButtonView *confirmView() const { return m_confirmView; }
    QLabel *profitMoney() const { return m_profitMoney; }
    bool isEnableSelectCoupons() const { return m_isEnableSelectCoupons; }

    // TableViewDataSource / TableViewDelegate
    int numberOfSections(TableView *table) override;
    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    QWidget *viewForHeaderInSection(TableView *table, int section) override;
    double heightForHeaderInSection(TableView *table, int section) override;
    QWidget *viewForFooterInSection(TableView *table, int section) override;
    double heightForFooterInSection(TableView *table, int section) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;
    // TextFieldDelegate: the amount rule.
    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override;

private:
    void isProductTypeNormal();
    void isProductTypeCreditAssignment();
    void refreshTotals();
    bool showsRange() const;
    int couponRowCount() const;
    TableViewCell *valueCell(const QString &title, const QString &value);

    TenderTableViewDelegate *m_tenderDelegate = nullptr;
    qint64 m_productType = 0;
    TenderTableViewModel *m_viewModel = nullptr;
    QPointer<TextFieldTableViewCell> m_textCell;
    QPointer<DirectionalCell> m_directionPwdCell;
    QPointer<ConfirmButtonView> m_confirmView;
    QPointer<QLabel> m_profitMoney;
    bool m_isEnableSelectCoupons = false;
};
