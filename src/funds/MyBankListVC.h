#pragma once

#include "BankCardListTableView.h"

#include "ui/NVRootViewController.h"
#include "ui/NormalAlertView.h"

class Button;

// "我的银行卡": the bound cards as card faces. A tap on a card offers to unbind
// it on the server's signed page; the placeholder card and the screen's
// button open the binding form. The list is fetched on every appearance.
class MyBankListVC : public NVRootViewController, public BankCardListTableViewDelegate, public NormalAlertViewDelegate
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

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    BankCardListTableView *m_bankCardList = nullptr;
    Button *m_editButton = nullptr;
    QString m_bankCard;
    bool m_isAddBank = false;
};
