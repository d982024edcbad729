#pragma once

#include "platform/TextFieldDelegate.h"
#include "ui/NVRootViewController.h"

class NVButton;
class QLabel;
class TextField;

// "添加银行卡" through the bank-depository channel: the card number typed
// twice; the channel knows the holder and the bank. Pops after "绑卡成功".
class VTQAddBankCardVC : public NVRootViewController, public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit VTQAddBankCardVC(QObject *parent = nullptr);

    TextField *bankCardTF() const { return m_bankCardTF; }
    TextField *bankCardAgainTF() const { return m_bankCardAgainTF; }
    NVButton *sureBtn() const { return m_sureBtn; }

    // The form's first complaint, or the empty text when it may be sent.
    static QString validate(const QString &number, const QString &again);
    void addBankCard();

    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override;
    bool shouldReturn(TextField *field) override;

protected:
    void viewDidLoad() override;

private:
    TextField *m_bankCardTF = nullptr;
    TextField *m_bankCardAgainTF = nullptr;
    NVButton *m_sureBtn = nullptr;
};
