#pragma once

#include "api/models/FundsModels.h"
#include "ui/PickerView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class Button;
class ViewController;

// Where the branch chooser gets its cities and branches, and where the chosen
// branch number goes. A delegate that does not answer leaves the step idle.
class CashBankViewDelegate
{
public:
    using ListCompletion = std::function<void(const std::optional<QJsonArray> &list)>; // nothing on failure
    virtual ~CashBankViewDelegate() = default;
    virtual void getBankCityWithProvince(const QString &provinceCode, ListCompletion completion)
    {
        Q_UNUSED(provinceCode);
        Q_UNUSED(completion);
    }
    virtual void getBankListBranchListWithCity(const QString &cityCode, const QString &bankType, ListCompletion completion)
    {
        Q_UNUSED(cityCode);
        Q_UNUSED(bankType);
        Q_UNUSED(completion);
    }
    // The chosen branch's number, or nothing when the branch is cleared.
    virtual void uploadBranchNo(const std::optional<QString> &branchNo) { Q_UNUSED(branchNo); }
};

// The four-step branch chooser of a large-amount withdrawal: bank type,
// province, city, branch. Each step opens a bottom-sheet picker and needs
// every step above it chosen.
class CashBankView : public QWidget, public PickerViewDelegate
{
    Q_OBJECT
public:
    enum Level { BankType = 1, Province = 2, City = 3, Branch = 4 };
    static constexpr int kHeight = 172;

    explicit CashBankView(QWidget *parent = nullptr);

    void setDelegate(CashBankViewDelegate *delegate) { m_delegate = delegate; }
    void setSuperVC(ViewController *controller) { m_superVC = controller; }
    void setModel(const InitCashModel &model) { m_model = model; }

    // Everything back to the placeholders; the branch number is cleared.
    void initData();

    void selectBankName();
    void selectBnkProvince();
    void selectBankCity();
    void selectBranch();

    void pickerViewClickAtIndex(PickerView *picker) override;

    int index() const { return m_index; }
    PickerView *myPickerView() const { return m_myPickerView; }
    std::optional<QString> bankNameStr() const { return m_bankNameStr; }
    std::optional<QString> bankProvinceStr() const { return m_bankProvinceStr; }
    std::optional<QString> bankCityStr() const { return m_bankCityStr; }
    std::optional<QString> branchStr() const { return m_branchStr; }
    Button *bankName() const { return m_bankName; }
    Button *bankProvince() const { return m_bankProvince; }
    Button *bankCity() const { return m_bankCity; }
    Button *branch() const { return m_branch; }

private:
    void openPicker(Level level, const QStringList &rows);
    void showPlaceholder(Button *button);
    void showChoice(Button *button, const QString &name);
    void clearBranch();
    bool requireAbove(Level level);

    CashBankViewDelegate *m_delegate = nullptr;
    QPointer<ViewController> m_superVC;
    std::optional<InitCashModel> m_model;
    Button *m_bankName = nullptr;
    Button *m_bankProvince = nullptr;
    Button *m_bankCity = nullptr;
    Button *m_branch = nullptr;
    int m_index = 0;
    QPointer<PickerView> m_myPickerView;
    std::optional<QString> m_bankNameStr;
    std::optional<QString> m_bankProvinceStr;
    std::optional<QString> m_bankCityStr;
    std::optional<QString> m_branchStr;
    CashBankTypeList m_cashBankType;
    CashBankProvinceList m_cashBankProvince;
    QJsonObject m_cashCity;
    QJsonObject m_cashBranch;
    QJsonArray m_cashBankCityList;
    QJsonArray m_cashBranchList;
};
