#pragma once

#include "api/pay/NVPaysDelegate.h"
#include "platform/TextFieldDelegate.h"
#include "ui/NVRootViewController.h"

class NVButton;
class QLabel;
class TextField;

// "支付账户": legal name, identity card number and bank card number; after
// the checks and a fresh security state it opens the signed page that
// verifies the real name or opens the depository account.
class AccountRealNameTableViewController : public NVRootViewController,
                                           public TextFieldDelegate,
                                           public NVPaysDelegate
{
    Q_OBJECT
public:
    explicit AccountRealNameTableViewController(QObject *parent = nullptr);

    TextField *realNameTF() const { return m_realNameTF; }
    TextField *idCardTF() const { return m_idCardTF; }
    TextField *bankCardTF() const { return m_bankCardTF; }
    NVButton *submitButton() const { return m_submitButton; }
    QLabel *messageLabel() const { return m_messageLabel; }

    void submit();
    void VTQRealname();
    void textFieldDidChange(TextField *field);

    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override;
    bool shouldReturn(TextField *field) override;
    void paysResult(const QVariantMap &result, qint32 remark) override;

protected:
    void viewDidLoad() override;

private:
    void tidyIdCard();
    void updateSubmitButton();
    void setSubmitLook(bool enabled);
    void endEditing();

    TextField *m_realNameTF = nullptr;
    TextField *m_idCardTF = nullptr;
    TextField *m_bankCardTF = nullptr;
    NVButton *m_submitButton = nullptr;
    QLabel *m_messageLabel = nullptr;
    bool m_fetching = false;
};
