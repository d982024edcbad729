#pragma once

#include "BankCardListTableView.h"

#include "core/NvAppError.h"
#include "ui/NVRootViewController.h"
#include "ui/NormalAlertView.h"

class Button;

// "我的银行卡": the bound cards as card faces. A tap on a card offers to unbind
// it on the server's signed page; the placeholder card and the screen's
// button open the binding form. The list is fetched once on every appearance
// (so a card bound or unbound meanwhile shows) and on a pull-down.
//
// Binding is offered only once an answer has told which cards are bound: a
// list that failed while no card is on show is no "no card" (the investor
// may well have one), so the network-problem view lies over the screen and
// its 重新加载 asks again.
class MyBankListVC : public NVRootViewController,
                     public BankCardListTableViewDelegate,
                     public NormalAlertViewDelegate,
                     public NVRootViewControllerDelegate
{
    Q_OBJECT
public:
    explicit MyBankListVC(QObject *parent = nullptr);

    BankCardListTableView *bankCardList() const { return m_bankCardList; }
    Button *editButton() const { return m_editButton; }
    QString bankCard() const { return m_bankCard; }
    bool isAddBank() const { return m_isAddBank; }

    void requestData();
    void editButtonClicked();

    void bankCardListTableViewRequestNewViewModel(BankCardListTableView *table) override;
    void bankCardListTableViewDidSelectViewModel(BankCardListTableView *table,
                                                 const BankCardCellViewModel &viewModel) override;
    void addBankCardListTableView() override;

    void normalAlertViewOkClicked(NormalAlertView *alert) override;
    void normalAlertViewCancelClicked(NormalAlertView *alert) override;

    void requestNow() override { requestData(); }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void listArrived(const std::optional<MyBankCardListModel> &model, const NvAppError &error);

    BankCardListTableView *m_bankCardList = nullptr;
    Button *m_editButton = nullptr;
    QString m_bankCard;
    bool m_isAddBank = false;
    // A pull-down while a load is out waits for its answer.
    bool m_requestOut = false;
};
