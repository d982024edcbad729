#pragma once

#include "api/models/FundsModels.h"
#include "platform/TextFieldDelegate.h"
#include "ui/NVRootViewController.h"
#include "ui/PickerView.h"

#include <QPointer>
#include <QVariantList>

#include <optional>

class Button;
class NVButton;
class QLabel;
class TextField;

// The older binding form: a bank and an area picked from lists, the card
// number typed once, under the one-time session of "/app/account/toAddBank.html".
// The live form is VTQAddBankCardVC; only its route leads here. Without the
// bank list nothing can be bound: a failed load lays the retry view over it.
class AddBankCardVC : public NVRootViewController,
                      public NVRootViewControllerDelegate,
                      public TextFieldDelegate,
                      public PickerViewDelegate
{
    Q_OBJECT
public:
    explicit AddBankCardVC(QObject *parent = nullptr);

    void selectBankButton();
    void selectAreaButton();
    void sureToAdd();

    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override;
    void pickerViewClickAtIndex(PickerView *picker) override;
    void requestNow() override { requestData(); }

    QLabel *realNameLabel() const { return m_realNameLabel; }
    Button *bankButton() const { return m_selectBankButton; }
    Button *areaButton() const { return m_selectAreaButton; }
    TextField *bankCardNoTextField() const { return m_bankCardNoTextField; }
    NVButton *sureButton() const { return m_sureButton; }
    PickerView *myPickerView() const { return m_myPickerView; }
    QString sessionID() const { return m_sessionID; }

protected:
    void viewDidLoad() override;

private:
    void requestData();
    void provincePicked(int row);

    std::optional<ToAddBankCardList> m_bankListModel;
    std::optional<ToAddBankCardModel> m_bankSelectModel;
    QString m_sessionID;
    bool m_isArea = false;
    QPointer<PickerView> m_myPickerView;
    QVariantList m_areaArray;
    QVariantList m_provinceArray;
    QVariantList m_cityArray;
    QString m_proviceName;
    QString m_cityName;
    QString m_provinceId;
    QString m_cityId;

    QLabel *m_realNameLabel = nullptr;
    Button *m_selectBankButton = nullptr;
    Button *m_selectAreaButton = nullptr;
    TextField *m_bankCardNoTextField = nullptr;
    TextField *m_bankNameTextField = nullptr;
    NVButton *m_sureButton = nullptr;
};
