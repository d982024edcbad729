#pragma once

#include "CouponsBottomViewViewModel.h"
#include "CouponsTableView.h"
#include "ui/NVRootViewController.h"

#include <QPointer>

#include <optional>

class Button;

// Told that the investor confirmed the coupon choice (the choice itself is in
// the shared coupon rows).
class CouponsSelectedDelegate
{
public:
    virtual ~CouponsSelectedDelegate() = default;
    virtual void couponsSelectedNeedRefresh() {}
};

// The picker's bottom bar: the total offered, the total chosen, and the confirm button.
class CouponsBottomView : public QWidget
{
    Q_OBJECT
public:
    explicit CouponsBottomView(QWidget *parent = nullptr);
    void loadViewModel(const CouponsBottomViewViewModel &viewModel);
    QLabel *enableSelect() const { return m_enableSelect; }
    QLabel *hadSelect() const { return m_hadSelect; }
    Button *ok() const { return m_ok; }

Q_SIGNALS:
    void determine();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_enableSelect = nullptr;
    QLabel *m_hadSelect = nullptr;
    Button *m_ok = nullptr;
};

// The coupon picker of a purchase: the coupons of one kind offered, ticked
// and unticked under the kind's rules; the confirm button commits the choice,
// leaving any other way drops it.
class CouponsListVC : public NVRootViewController, public CouponsTableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(qint64 couponsType READ couponsType WRITE setCouponsType)
    Q_PROPERTY(qint64 inputMoney READ inputMoney WRITE setInputMoney)
    Q_PROPERTY(QObject *delegate READ delegateObject WRITE setDelegateObject)
public:
    explicit CouponsListVC(QObject *parent = nullptr);

    qint64 couponsType() const { return m_couponsType; }
    void setCouponsType(qint64 type) { m_couponsType = type; }
    qint64 inputMoney() const { return m_inputMoney; }
    void setInputMoney(qint64 money) { m_inputMoney = money; }
    QObject *delegateObject() const { return m_delegate; }
    void setDelegateObject(QObject *delegate) { m_delegate = delegate; }

    CouponsTableView *tableView() const { return m_tableView; }
    CouponsBottomView *bottomView() const { return m_bottomView; }
    const std::optional<CouponsBottomViewViewModel> &bottomViewModel() const { return m_bottomViewModel; }

    // The scene context and key of a coupon kind ("selectCoupons"/"selectData"...).
    static std::optional<std::pair<QString, QString>> contextFor(qint64 couponsType);

    void couponsTableViewSelect(CouponsTableViewCell *cell, const CouponRow &viewModel,
                                const std::vector<CouponRow> &dataSource) override;
    void determine();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;

private:
    qint64 m_couponsType = 0;
    qint64 m_inputMoney = 0;
    QPointer<QObject> m_delegate;
    CouponsTableView *m_tableView = nullptr;
    CouponsBottomView *m_bottomView = nullptr;
    std::optional<CouponsBottomViewViewModel> m_bottomViewModel;
};
