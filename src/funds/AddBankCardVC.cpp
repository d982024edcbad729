/*
 * Screen for binding a bank card. viewDidLoad builds a column of labelled rows and a confirm
 * button. requestData then fetches the bank list, holder name and session ID, and reads the
 * province and city list from a plist. A PickerView is created for each bank or area choice, and
 * m_isArea tells the shared confirm/cancel callback which state to update. sureToAdd checks the
 * bank, card number and area in that order, then submits them with the latest session ID.
 */
#include "AddBankCardVC.h"

#include "FundsLook.h"

#include "api/UserService.h"
#include "core/NSString_Validation.h"
#include "core/NvAppSkinColor.h"
#include "platform/AppHome.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/PickerWheel.h"
#include "platform/PropertyList.h"
#include "platform/TextField.h"
#include "ui/NVButton.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QColor kDarkGrey(85, 85, 85); // the system dark grey

QVariantMap entry(const QVariantList &list, int row)
{
    // An out-of-range row gives an empty map, so names and area codes read from it become empty
    // strings rather than failing.
    return row >= 0 && row < list.size() ? list.at(row).toMap() : QVariantMap();
}

QStringList namesOf(const QVariantList &list)
{
    QStringList names;
    for (const QVariant &item : list)
        names << item.toMap().value(QStringLiteral("name")).toString();
    return names;
}

} // namespace

AddBankCardVC::AddBankCardVC(QObject *parent) : NVRootViewController(parent) {}

void AddBankCardVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    setNvRootViewControllerDelegate(this);
    QWidget *root = view();
    FundsLook::paintBackground(root);
    m_realNameLabel = FundsLook::detailLabel(root, QStringLiteral("realNameLabel"));
    m_realNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_selectBankButton = new Button(QStringLiteral("请选择开户银行"), root);
    m_selectBankButton->setObjectName(QStringLiteral("selectBankButton"));
    m_selectAreaButton = new Button(QStringLiteral("请选择所在地区"), root);
    m_selectAreaButton->setObjectName(QStringLiteral("selectAreaButton"));
    for (Button *button : {m_selectBankButton, m_selectAreaButton}) {
        button->setContentAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        button->setTitleColor(kDarkGrey);
    }
    m_bankCardNoTextField = FundsLook::field(QStringLiteral("bankCardNoTextField"), QStringLiteral("请输入银行卡号"));
    m_bankCardNoTextField->setKeyboardType(TextField::KeyboardType::NumberPad);
    m_bankCardNoTextField->setPlaceholderColor(kDarkGrey);
    m_bankCardNoTextField->setTextColor(kDarkGrey);
    m_bankCardNoTextField->setDelegate(this);
    m_bankNameTextField = FundsLook::field(QStringLiteral("bankNameTextField"), QStringLiteral("请输入开户支行"));
    m_bankNameTextField->setPlaceholderColor(kDarkGrey);
    m_sureButton = new NVButton(QStringLiteral("确认绑定"), root);
    m_sureButton->setObjectName(QStringLiteral("sureButton"));
    m_sureButton->setFixedHeight(44);

    // Rows are stacked with 1-point spacing below a 20-point top margin; the stretch keeps them at
    // the top as the view grows.
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 20, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(FundsLook::row(root, QStringLiteral("持卡人"), m_realNameLabel));
    layout->addWidget(FundsLook::row(root, QStringLiteral("开户银行"), m_selectBankButton));
    layout->addWidget(FundsLook::row(root, QStringLiteral("所在地区"), m_selectAreaButton));
    layout->addWidget(FundsLook::row(root, QStringLiteral("开户支行"), m_bankNameTextField));
    layout->addWidget(FundsLook::row(root, QStringLiteral("银行卡号"), m_bankCardNoTextField));
    auto *bottom = new QVBoxLayout;
    bottom->setContentsMargins(15, 30, 15, 0);
    bottom->addWidget(m_sureButton);
    layout->addLayout(bottom);
    layout->addStretch();

    connect(m_selectBankButton, &Button::touchUpInside, this, [this] { selectBankButton(); });
    connect(m_selectAreaButton, &Button::touchUpInside, this, [this] { selectAreaButton(); });
    connect(m_sureButton, &Button::touchUpInside, this, [this] { sureToAdd(); });
    // Loading starts only after the widgets exist, because the reply writes into m_realNameLabel.
    requestData();
}

void AddBankCardVC::requestData()
{
    // The newest load's session is the one the server keeps.
    const ContentLoad load = beginContentLoad();
    UserService::initToAddBank(load.ifNewest([this](const std::optional<ToAddBankCardList> &model, const NvAppError &error) {
        // errCode 1 counts as success here and in sureToAdd. Any other code, or a missing model,
        // marks the load failed and leaves the bank list, name and session as they were.
        if (error.errCode() != 1 || !model) {
            contentLoadFailed();
            return;
        }
        contentLoaded();
        m_bankListModel = model;
        m_realNameLabel->setText(model->realName);
        m_sessionID = model->sessionId;
    }));
    const QVariant areas = PropertyList::readFile(AppHome::documentPath(QStringLiteral("areaData.plist")));
    // If the file does not give a map holding a "province" list, m_areaArray is empty and the area
    // picker has no rows.
    m_areaArray = areas.toMap().value(QStringLiteral("province")).toList();
}

bool AddBankCardVC::shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement)
{
    if (field != m_bankCardNoTextField)
        return true;
    // The edit is applied to a copy of the text, so the whole result is tested. Example: pasting
    // 20 digits is refused by the 19-character cap even if validation passes.
    const QString proposed = field->text().replace(location, length, replacement);
    return Validation::validationType(proposed, 12) && proposed.size() <= 19;
}

void AddBankCardVC::selectBankButton()
{
    TextField::resignAllIn(view());
    m_isArea = false;
    QStringList rows;
    if (m_bankListModel)
        for (const ToAddBankCardModel &bank : m_bankListModel->availableBankList)
            rows << bank.name;
    // A fresh picker replaces any earlier one. Its single column lists banks in model order, so
    // row n maps to availableBankList[n].
    m_myPickerView = PickerView::initWithDelegate(this, {rows});
    if (!m_myPickerView)
        return;
    connect(m_myPickerView->pickerView(), &PickerWheel::didSelectRow, this, [this](int row, int) {
        // A row outside the current list is ignored, and the earlier pick stays in place.
        if (m_bankListModel && row >= 0 && size_t(row) < m_bankListModel->availableBankList.size())
            m_bankSelectModel = m_bankListModel->availableBankList.at(size_t(row));
    });
    m_myPickerView->showInViewController(this);
}

void AddBankCardVC::provincePicked(int row)
{
    const QVariantMap province = entry(m_provinceArray, row);
    m_cityArray = province.value(QStringLiteral("city")).toList();
    m_proviceName = province.value(QStringLiteral("name")).toString();
    m_provinceId = province.value(QStringLiteral("areaCode")).toString();
    // The city follows the province: its first city until another is picked.
    const QVariantMap city = entry(m_cityArray, 0);
    m_cityName = city.value(QStringLiteral("name")).toString();
    m_cityId = city.value(QStringLiteral("areaCode")).toString();
}

void AddBankCardVC::selectAreaButton()
{
    TextField::resignAllIn(view());
    m_isArea = true;
    // Each opening restarts from the full province list with the first province and its first city
    // chosen, so confirming without turning the wheel yields those.
    m_provinceArray = m_areaArray;
    provincePicked(0);
    m_myPickerView = PickerView::initWithDelegate(this, {namesOf(m_provinceArray), namesOf(m_cityArray)});
    if (!m_myPickerView)
        return;
    PickerWheel *wheel = m_myPickerView->pickerView();
    connect(wheel, &PickerWheel::didSelectRow, this, [this, wheel](int row, int component) {
        if (component == 0) {
            provincePicked(row);
            // Changing province reloads the city column and moves it to row 0, which matches the
            // first city that provincePicked has just stored.
            wheel->setRows(1, namesOf(m_cityArray));
            wheel->selectRow(0, 1);
        } else {
            const QVariantMap city = entry(m_cityArray, row);
            m_cityName = city.value(QStringLiteral("name")).toString();
            m_cityId = city.value(QStringLiteral("areaCode")).toString();
        }
    });
    m_myPickerView->showInViewController(this);
}

void AddBankCardVC::pickerViewClickAtIndex(PickerView *picker)
{
    // Anything other than the confirm tag, including a null picker, counts as a cancel.
    const bool confirmed = picker && picker->index() == PickerView::kConfirmTag;
    if (m_isArea) {
        if (confirmed) {
            PickerWheel *wheel = picker->pickerView();
            const QString province = entry(m_provinceArray, wheel->selectedRow(0)).value(QStringLiteral("name")).toString();
            const QString city = entry(m_cityArray, wheel->selectedRow(1)).value(QStringLiteral("name")).toString();
            m_selectAreaButton->setTitle(QStringLiteral("%1 %2").arg(province, city));
        } else {
            // Cancelling clears every area field, so sureToAdd refuses to submit until an area is
            // picked again.
            m_provinceArray.clear();
            m_cityArray.clear();
            m_proviceName.clear();
            m_cityName.clear();
            m_provinceId.clear();
            m_cityId.clear();
            m_selectAreaButton->setTitle(QStringLiteral("请选择所在地区"));
        }
        return;
    }
    if (!confirmed || !m_bankListModel || m_bankListModel->availableBankList.empty())
        return;
    // If nothing has been picked yet, confirming takes the first bank in the list.
    if (!m_bankSelectModel)
        m_bankSelectModel = m_bankListModel->availableBankList.front();
    m_selectBankButton->setTitle(m_bankSelectModel->name);
}

void AddBankCardVC::sureToAdd()
{
    // The 0 fallback only lets the ID be built before the checks; the next check returns when no
    // bank is picked, so 0 is never sent.
    const QString bankID = QString::number(m_bankSelectModel ? m_bankSelectModel->id : 0);
    const QString number = m_bankCardNoTextField->text();
    if (!m_bankSelectModel) {
        Hud::showError(QStringLiteral("请选择开户银行"));
        return;
    }
    if (number.isEmpty()) {
        Hud::showError(QStringLiteral("请输入银行账号"));
        return;
    }
    // Example: a 16- or 19-character number that passes validation kind 8 is accepted, while 18
    // characters fail with the rule message.
    if (!Validation::validationType(number, 8) || (number.size() != 16 && number.size() != 19)) {
        Hud::showError(QStringLiteral("银行账号不符合规则"));
        return;
    }
    if (m_proviceName.isEmpty() || m_cityName.isEmpty()) {
        Hud::showError(QStringLiteral("请选择所在地区"));
        return;
    }
    const QString empty;
    // The reply may arrive after the screen is gone, so the callback checks the guarded pointer
    // before it touches the screen.
    QPointer<AddBankCardVC> self(this);
    UserService::addBankWithBankId(bankID, m_provinceId, m_cityId, empty, empty, number, m_sessionID,
                                   [self](const std::optional<QJsonObject> &data, const NvAppError &error) {
                                       if (!self)
                                           return;
                                       if (error.errCode() == 1) {
                                           Hud::showSuccess(QStringLiteral("绑卡成功"));
                                           if (NavigationController *navigation = self->navigationController())
                                               navigation->pop(true);
                                           return;
                                       }
                                       // On failure, a sessionId in the reply replaces the stored
                                       // one for the next attempt; a missing body or key keeps the
                                       // old one.
                                       const QString fresh = data.value_or(QJsonObject()).value(QStringLiteral("sessionId")).toString();
                                       if (!fresh.isEmpty())
                                           self->m_sessionID = fresh;
                                   });
}
