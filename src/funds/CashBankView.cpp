/*
 * A four-row form whose buttons pick, in order, a bank type, a province, a city and a branch for a
 * large-amount withdrawal. Bank types and provinces come from the InitCashModel given to
 * setModel(). Cities and branches are fetched through the CashBankViewDelegate each time their
 * button is tapped. Each button opens one picker and records its step in m_index, and
 * pickerViewClickAtIndex() writes the confirmed row back to that step. Choosing a step again
 * resets the steps below it (for city and branch, once the fetched list arrives). The delegate is
 * told the branch number when a branch is chosen and std::nullopt whenever it is cleared.
 */
#include "CashBankView.h"

#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/PickerWheel.h"
#include "platform/TextField.h"
#include "platform/ViewController.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>

namespace {

// An unset step's prompt is drawn in this light grey, and a chosen name in the darker grey below.
const QColor kPlaceholderColour(203, 203, 203);
const QColor kChosenColour(85, 85, 85); // the system dark grey

QString placeholderOf(int level)
{
    // Any level other than the first three, Branch included, gets the branch prompt.
    switch (level) {
    case CashBankView::BankType: return QStringLiteral("请选择银行类别");
    case CashBankView::Province: return QStringLiteral("请选择所属省");
    case CashBankView::City: return QStringLiteral("请选择所属市");
    default: return QStringLiteral("请选择所属支行");
    }
}

QString textOf(const QJsonObject &object, const char *key)
{
    const QJsonValue v = object.value(QLatin1String(key));
    // A numeric value becomes decimal text, so 110 and "110" read the same. A missing or null key
    // yields an empty string, because QJsonValue::toString() gives an empty string for
    // non-strings.
    return v.isDouble() ? QString::number(v.toInteger()) : v.toString();
}

} // namespace

CashBankView::CashBankView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cashBankView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setFixedHeight(kHeight);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(15, 0, 15, 0);
    grid->setVerticalSpacing(0);
    const QStringList captions{QStringLiteral("银行类别"), QStringLiteral("开户省份"), QStringLiteral("开户城市"),
                               QStringLiteral("开户支行")};
    const char *names[] = {"bankName", "bankProvince", "bankCity", "branch"};
    // These are pointers to the member pointers, so the loop can fill m_bankName through m_branch
    // in the same order as the captions.
    Button **buttons[] = {&m_bankName, &m_bankProvince, &m_bankCity, &m_branch};
    for (int i = 0; i < 4; ++i) {
        auto *caption = new QLabel(captions.at(i), this);
        QPalette captionPalette = caption->palette();
        captionPalette.setColor(QPalette::WindowText, NvAppSkinColor::sharedInstance().labelImportantColor());
        caption->setPalette(captionPalette);
        auto *button = new Button(this);
        button->setObjectName(QLatin1String(names[i]));
        button->setContentAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Each row is kHeight / 4 = 43 high, so the four rows fill the view's fixed height.
        button->setFixedHeight(kHeight / 4);
        *buttons[i] = button;
        grid->addWidget(caption, i, 0);
        grid->addWidget(button, i, 1);
    }
    // Only the button column stretches, so the captions keep their natural width and the buttons
    // take the rest.
    grid->setColumnStretch(1, 1);
    connect(m_bankName, &Button::touchUpInside, this, [this] { selectBankName(); });
    connect(m_bankProvince, &Button::touchUpInside, this, [this] { selectBnkProvince(); });
    connect(m_bankCity, &Button::touchUpInside, this, [this] { selectBankCity(); });
    connect(m_branch, &Button::touchUpInside, this, [this] { selectBranch(); });
    // No delegate can be set yet at this point, so this first branch-cleared notice goes nowhere.
    initData();
}

void CashBankView::showPlaceholder(Button *button)
{
    // The button is mapped back to its level by identity. Any button other than the first three is
    // treated as the branch.
    const int level = button == m_bankName ? BankType : button == m_bankProvince ? Province : button == m_bankCity ? City : Branch;
    button->setTitle(placeholderOf(level));
    button->setTitleColor(kPlaceholderColour);
}

void CashBankView::showChoice(Button *button, const QString &name)
{
    button->setTitle(name);
    button->setTitleColor(kChosenColour);
}

void CashBankView::initData()
{
    m_bankNameStr.reset();
    m_bankProvinceStr.reset();
    m_bankCityStr.reset();
    m_branchStr.reset();
    m_cashBankCityList = QJsonArray();
    m_cashBranchList = QJsonArray();
    for (Button *button : {m_bankName, m_bankProvince, m_bankCity, m_branch})
        showPlaceholder(button);
    // Callers reset the branch number through this notice, which is sent every time initData()
    // runs.
    if (m_delegate)
        m_delegate->uploadBranchNo(std::nullopt);
}

void CashBankView::clearBranch()
{
    m_branchStr.reset();
    m_cashBranchList = QJsonArray();
    showPlaceholder(m_branch);
    if (m_delegate)
        m_delegate->uploadBranchNo(std::nullopt);
}

bool CashBankView::requireAbove(Level level)
{
    // The checks run top-down and stop at the first gap. With nothing chosen, requireAbove(Branch)
    // reports only the missing bank type. BankType itself needs nothing.
    if (level > BankType && !m_bankNameStr) {
        Hud::showError(QStringLiteral("请选择银行类别"));
        return false;
    }
    if (level > Province && !m_bankProvinceStr) {
        Hud::showError(QStringLiteral("请选择所属省"));
        return false;
    }
    if (level > City && !m_bankCityStr) {
        Hud::showError(QStringLiteral("请选择所属市"));
        return false;
    }
    return true;
}

void CashBankView::openPicker(Level level, const QStringList &rows)
{
    // m_index tells pickerViewClickAtIndex() which step the answer belongs to.
    m_index = level;
    m_myPickerView = PickerView::initWithDelegate(this, {rows});
    // The picker is shown only if one was made and a host controller has been set.
    if (m_myPickerView && m_superVC)
        m_myPickerView->showInViewController(m_superVC);
}

void CashBankView::selectBankName()
{
    if (QWidget *host = parentWidget())
        TextField::resignAllIn(host);
    // Bank type is the top step, so picking it restarts the whole chain, branch number included.
    initData();
    QStringList rows;
    // Without a model the picker opens with no rows.
    if (m_model)
        for (const CashBankTypeList &type : m_model->bankTypeList)
            rows << type.bankTypeName;
    openPicker(BankType, rows);
}

void CashBankView::selectBnkProvince()
{
    if (QWidget *host = parentWidget())
        TextField::resignAllIn(host);
    if (!requireAbove(Province))
        return;
    // Province and everything below it are cleared before the list opens, so a cancelled pick
    // leaves no stale city or branch.
    m_bankProvinceStr.reset();
    m_bankCityStr.reset();
    m_cashBankCityList = QJsonArray();
    showPlaceholder(m_bankProvince);
    showPlaceholder(m_bankCity);
    clearBranch();
    QStringList rows;
    if (m_model)
        for (const CashBankProvinceList &province : m_model->provinceList)
            rows << province.provName;
    openPicker(Province, rows);
}

void CashBankView::selectBankCity()
{
    if (QWidget *host = parentWidget())
        TextField::resignAllIn(host);
    if (!requireAbove(City) || !m_delegate)
        return;
    // The reply may come after this view is gone; the QPointer lets the callback drop it then.
    QPointer<CashBankView> self(this);
    // The province code is taken from the province last confirmed in the picker.
    m_delegate->getBankCityWithProvince(m_cashBankProvince.provCode, [self](const std::optional<QJsonArray> &list) {
        // A failed fetch (std::nullopt) changes nothing on screen.
        if (!self || !list)
            return;
        self->m_bankCityStr.reset();
        self->showPlaceholder(self->m_bankCity);
        self->clearBranch();
        self->m_cashBankCityList = *list;
        // An empty list still clears the old city and branch. It shows an error after half a
        // second and opens no picker.
        if (list->isEmpty()) {
            MainQueue::after(0.5, self, [] { Hud::showError(QStringLiteral("暂无城市信息")); });
            return;
        }
        QStringList rows;
        for (const QJsonValue city : *list)
            rows << textOf(city.toObject(), "cityName");
        self->openPicker(City, rows);
    });
}

void CashBankView::selectBranch()
{
    if (QWidget *host = parentWidget())
        TextField::resignAllIn(host);
    if (!requireAbove(Branch) || !m_delegate)
        return;
    QPointer<CashBankView> self(this);
    m_delegate->getBankListBranchListWithCity(textOf(m_cashCity, "cityCode"), m_cashBankType.bankTypeCode,
                                              [self](const std::optional<QJsonArray> &list) {
                                                  if (!self || !list)
                                                      return;
                                                  // The old branch is cleared, and the delegate told,
                                                  // before the new list replaces it.
                                                  self->clearBranch();
                                                  self->m_cashBranchList = *list;
                                                  if (list->isEmpty()) {
                                                      MainQueue::after(0.5, self, [] {
                                                          Hud::showError(QStringLiteral("暂无支行信息"));
                                                      });
                                                      return;
                                                  }
                                                  QStringList rows;
                                                  for (const QJsonValue branch : *list)
                                                      rows << textOf(branch.toObject(), "bankName");
                                                  self->openPicker(Branch, rows);
                                              });
}

void CashBankView::pickerViewClickAtIndex(PickerView *picker)
{
    // The selected row is clamped to at least 0, so -1 reads as 0. With no wheel the row is 0.
    const int row = picker && picker->pickerView() ? qMax(0, picker->pickerView()->selectedRow(0)) : 0;
    // Anything but the confirm button, or no picker at all, clears the choice of the step the
    // picker was opened for.
    if (!picker || picker->index() != PickerView::kConfirmTag) {
        switch (m_index) {
        case BankType: m_bankNameStr.reset(); showPlaceholder(m_bankName); break;
        case Province: m_bankProvinceStr.reset(); showPlaceholder(m_bankProvince); break;
        case City: m_bankCityStr.reset(); showPlaceholder(m_bankCity); break;
        case Branch: clearBranch(); break;
        default: break;
        }
        return;
    }
    switch (m_index) {
    case BankType:
        if (!m_model || m_model->bankTypeList.empty())
            return;
        // The row is clamped to the last entry, so row 7 in a five-entry list picks entry 4.
        m_cashBankType = m_model->bankTypeList.at(size_t(qMin<qsizetype>(row, m_model->bankTypeList.size() - 1)));
        m_bankNameStr = m_cashBankType.bankTypeName;
        showChoice(m_bankName, *m_bankNameStr);
        break;
    case Province:
        if (!m_model || m_model->provinceList.empty())
            return;
        m_cashBankProvince = m_model->provinceList.at(size_t(qMin<qsizetype>(row, m_model->provinceList.size() - 1)));
        m_bankProvinceStr = m_cashBankProvince.provName;
        showChoice(m_bankProvince, *m_bankProvinceStr);
        break;
    case City:
        if (m_cashBankCityList.isEmpty())
            return;
        // The whole city object is kept because selectBranch() later reads its "cityCode".
        m_cashCity = m_cashBankCityList.at(qMin<qsizetype>(row, m_cashBankCityList.size() - 1)).toObject();
        m_bankCityStr = textOf(m_cashCity, "cityName");
        showChoice(m_bankCity, *m_bankCityStr);
        break;
    case Branch: {
        if (m_cashBranchList.isEmpty())
            return;
        m_cashBranch = m_cashBranchList.at(qMin<qsizetype>(row, m_cashBranchList.size() - 1)).toObject();
        if (m_delegate)
            m_delegate->uploadBranchNo(textOf(m_cashBranch, "bankNo"));
        m_branchStr = textOf(m_cashBranch, "bankName");
        showChoice(m_branch, *m_branchStr);
        break;
    }
    default:
        break;
    }
}
