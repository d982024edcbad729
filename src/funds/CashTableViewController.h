/*
 * Declares the withdraw screen's controller. It takes the text field, picker, alert, pay, password
 * and branch-view delegate roles, so each of those views calls back into it. The form's rules live
 * in the CashFormViewModel member, and most public accessors forward to that member or expose the
 * form's widgets.
 */
#pragma once

#include "CashBankView.h"
#include "CashFormViewModel.h"
#include "FundsMoney.h"

#include "api/FacadeCompletions.h"
#include "api/models/FundsModels.h"
#include "api/pay/NVPaysDelegate.h"
#include "platform/TextFieldDelegate.h"
#include "ui/NVRootViewController.h"
#include "ui/NormalAlertView.h"
#include "ui/PayPasswordView.h"
#include "ui/PickerView.h"

#include <QPointer>

#include <optional>

class Button;
class ImageView;
class NVButton;
class QLabel;
class TextField;

// "提现": a card, an amount up to the balance with the fee of its tier, the
// real-time route up to the card's limit or the large-amount route through a
// chosen branch, then the server's signed withdraw page.
class CashTableViewController : public NVRootViewController,
                                public TextFieldDelegate,
                                public PickerViewDelegate,
                                public NormalAlertViewDelegate,
                                public NVPaysDelegate,
                                public PayPasswordViewDelegate,
                                public CashBankViewDelegate
{
    Q_OBJECT
public:
    // Tag of the real-time button. The large-amount button uses kRealTimeTag + 1, and
    // selectCashType treats any tag but this one as the large-amount route.
    static constexpr int kRealTimeTag = 100;

    explicit CashTableViewController(QObject *parent = nullptr);

    void requestData();
    void setBankCardButtonTittle(int row);
    void bankCardButtonClick();
    void selectCashType(Button *sender);
    void textFieldDidChange();
    // Fee text for an amount in cents; the form uses it for the initial zero fee.
    static QString uploadFee(qint64 cents) { return FundsMoney::cashFeeText(cents); }
    void cashButtonClick();
    void DoCashActionWithPwd(const std::optional<QString> &payPassword);
    void recordButtonClick();
    void needAuthorizated();
    void authorizatedNow();
    // Unlike payPasswordViewFinish, this sends the password on without checking that it is empty.
    void sureToInputPayPwd(const QString &password) { DoCashActionWithPwd(password); }
    void forgetPayPwd();

    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override;
    void pickerViewClickAtIndex(PickerView *picker) override;
    void normalAlertViewOkClicked(NormalAlertView *alert) override;
    void normalAlertViewCancelClicked(NormalAlertView *alert) override;
    void paysResult(const QVariantMap &result, qint32 remark) override;
    void payPasswordViewFinish(const QString &password) override;
    void forgetPayPwdButton() override;
    void getBankCityWithProvince(const QString &provinceCode, ListCompletion completion) override;
    void getBankListBranchListWithCity(const QString &cityCode, const QString &bankType, ListCompletion completion) override;
    // The branch view reports the chosen branch (or none) straight into the view model.
    void uploadBranchNo(const std::optional<QString> &branchNo) override { m_viewModel.setBranchNo(branchNo); }

    const std::optional<CashViewModel> &model() const { return m_viewModel.model(); }
    const CashFormViewModel &viewModel() const { return m_viewModel; }
    std::optional<MyBankCardListItemModel> selectBankCard() const { return m_viewModel.selectBankCard(); }
    // Empty until the first preparation arrives.
    QString sessionId() const { return model() ? model()->sessionId : QString(); }
    bool isOpenBranch() const { return m_viewModel.isOpenBranch(); }
    QString routFlag() const { return m_viewModel.routFlag(); }
    std::optional<QString> branchNo() const { return m_viewModel.branchNo(); }
    qint64 limitCashMoneyCents() const { return m_viewModel.limitCashMoneyCents(); }
    // The card picker row last moved to; it is reset to 0 on each picker open and on each
    // appearance.
    int selectIndex() const { return m_selectIndex; }

    Button *bankCardButton() const { return m_bankCardButton; }
    TextField *moneyTF() const { return m_moneyTF; }
    NVButton *cashButton() const { return m_cashButton; }
    ImageView *bankIconImg() const { return m_bankIconImg; }
    Button *routFlagN() const { return m_routFlagN; }
    Button *routFlagY() const { return m_routFlagY; }
    Button *recordButton() const { return m_recordButton; }
    QLabel *fee() const { return m_fee; }
    QLabel *useMoneyLabel() const { return m_useMoneyLabel; }
    CashBankView *cashBankView() const { return m_cashBankView; }
    PayPasswordView *payView() const { return m_payView; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void reloadData();
    void showRoute();
    void setFormEnabled(bool enabled);
    Facade::PayloadCompletion listAnswer(ListCompletion completion);

    CashFormViewModel m_viewModel;
    // Turns null once the view deleted on the next appearance is gone.
    QPointer<PayPasswordView> m_payView;
    int m_selectIndex = 0;
    // Decides which keystrokes the amount field accepts.
    AmountFieldRule m_amountRule;
    // Replaced on every open of the card picker.
    QPointer<PickerView> m_cardPicker;

    // Parent of every form widget; it is disabled while a request runs.
    QWidget *m_form = nullptr;
    Button *m_bankCardButton = nullptr;
    TextField *m_moneyTF = nullptr;
    NVButton *m_cashButton = nullptr;
    ImageView *m_bankIconImg = nullptr;
    Button *m_routFlagN = nullptr;
    Button *m_routFlagY = nullptr;
    Button *m_recordButton = nullptr;
    QLabel *m_fee = nullptr;
    QLabel *m_useMoneyLabel = nullptr;
    // Holds the note and the branch chooser; it is visible only on the large-amount route.
    QWidget *m_branchSection = nullptr;
    CashBankView *m_cashBankView = nullptr;
};
