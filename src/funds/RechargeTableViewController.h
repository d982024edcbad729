/*
 * Declares the quick-recharge screen's controller. It is the text field delegate for amount
 * filtering, the alert delegate for escrow prompts and the pays delegate for payment results. The
 * session, card and code state sits in the owned RechargeFormViewModel, and the controller keeps
 * only widgets and the amount rule. The workflow methods are public, and the form's buttons call
 * them through their connections.
 */
#pragma once

#include "FundsMoney.h"
#include "RechargeFormViewModel.h"

#include "api/pay/NVPaysDelegate.h"
#include "platform/TextFieldDelegate.h"
#include "ui/NVRootViewController.h"
#include "ui/NormalAlertView.h"

#include <QJsonObject>

#include <optional>

class Button;
class NvAppError;
class NVButton;
class NVCountDownButton;
class QLabel;
class TextField;

// The quick recharge: a one-time session from the server, an SMS code for the
// card, the amount (at least 1 yuan), then the server's signed recharge page.
class RechargeTableViewController : public NVRootViewController,
                                    public TextFieldDelegate,
                                    public NormalAlertViewDelegate,
                                    public NVPaysDelegate
{
    Q_OBJECT
public:
    // Taken from the view model, so the placeholder and the checks name the same minimum.
    static constexpr qint64 kRechargeMoneyMin = RechargeFormViewModel::kRechargeMoneyMin; // yuan
    // Length of the code button's countdown after a code is sent.
    static constexpr int kSmsSeconds = 180;

    explicit RechargeTableViewController(QObject *parent = nullptr);

    void requestData();
    void getCode();
    void countDownMethodWith(NVCountDownButton *button);
    void rechargeButtonClick();
    void valideUser();
    void doRecharge();
    void bankCardButtonClick();
    void recordButtonClicked();
    void needAuthorizated();
    void authorizatedNow();

    void normalAlertViewOkClicked(NormalAlertView *alert) override;
    void normalAlertViewCancelClicked(NormalAlertView *alert) override;
    void paysResult(const QVariantMap &result, qint32 remark) override;
    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override;

    const RechargeViewModel &model() const { return m_viewModel.model(); }
    const RechargeFormViewModel &viewModel() const { return m_viewModel; }
    QString sessionId() const { return m_viewModel.sessionId(); }
    QJsonObject codeDate() const { return m_viewModel.codeDate(); }

    TextField *moneyTF() const { return m_moneyTF; }
    TextField *codeTF() const { return m_codeTF; }
    NVCountDownButton *getCodeBtn() const { return m_getCodeBtn; }
    NVButton *rechargeButton() const { return m_rechargeButton; }
    Button *bankCardButton() const { return m_bankCardButton; }
    Button *recordButton() const { return m_recordButton; }
    QLabel *cashInfoLabel() const { return m_cashInfoLabel; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void setFormEnabled(bool enabled);
    void preparationFailed(const NvAppError &error);
    void reloadData();

    // Reset on every appearance and refilled by each preparation answer.
    RechargeFormViewModel m_viewModel;
    // Filters each edit of the amount field in shouldChangeCharactersInRange.
    AmountFieldRule m_amountRule{9};

    QWidget *m_form = nullptr;
    QLabel *m_cashInfoLabel = nullptr;
    Button *m_bankCardButton = nullptr;
    Button *m_recordButton = nullptr;
    TextField *m_moneyTF = nullptr;
    NVButton *m_rechargeButton = nullptr;
    TextField *m_codeTF = nullptr;
    NVCountDownButton *m_getCodeBtn = nullptr;
    QLabel *m_useMoneyLabel = nullptr;
    QLabel *m_mobileLabel = nullptr;
};
