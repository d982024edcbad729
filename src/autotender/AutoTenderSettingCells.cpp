/*
 * Builds the four input cells of the auto-tender form on a shared base, which supplies the
 * caption, option buttons, numeric fields, unit labels and one-of-group selection. Each subclass
 * keeps its own selection state and reports it to its delegate (the settings table). It reports on
 * every tap, on every accepted edit, and once when filled from saved settings. Text edits are
 * reported after a short main-queue delay, so the report reads the field after the edit has
 * landed. The term cell reads months from the titles of its two buttons, set through a picker over
 * the list "0个月" to "12个月".
 */
#include "AutoTenderSettingCells.h"

#include "AutoTenderLook.h"
#include "AutoTenderSettingTableViewViewModel.h"
#include "core/NvAppSkinColor.h"
#include "core/TextScan.h"
#include "platform/Button.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/PickerWheel.h"
#include "platform/TabBarController.h"
#include "platform/TextField.h"
#include "platform/Window.h"

#include <QLabel>

namespace {

// Side margin shared by captions, option rows and fields.
constexpr int kSide = 16;

// What the user's edit makes of the field's text.
QString editedText(const TextField *field, int location, int length, const QString &replacement)
{
    // For example, "123" with location 1, length 1 and replacement "45" gives "1453"; the length
    // check is made on this result.
    QString text = field->text();
    text.replace(location, length, replacement);
    return text;
}

// The screen the term picker covers: the first screen of the selected tab of
// the window's root controller (the root itself when it has no tabs).
ViewController *pickerHost()
{
    ViewController *root = Window::instance()->rootViewController();
    if (auto *tabs = qobject_cast<TabBarController *>(root)) {
        ViewController *selected = tabs->selectedViewController();
        if (selected && !selected->childViewControllers().isEmpty())
            return selected->childViewControllers().first();
        return selected ? selected : root;
    }
    return root;
}

} // namespace

// --- Common -------------------------------------------------------------------------

AutoTenderSettingCell::AutoTenderSettingCell(const QString &caption, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_caption = new QLabel(caption, contentView());
    m_caption->setObjectName(QStringLiteral("captionLabel"));
    QFont font = m_caption->font();
    font.setPixelSize(15);
    m_caption->setFont(font);
    AutoTenderLook::setTextColor(m_caption, NvAppSkinColor::sharedInstance().titleFontColor());
    // The caption occupies y 10 to 32; option rows start at y 40.
    m_caption->setGeometry(kSide, 10, 300, 22);
}

Button *AutoTenderSettingCell::makeOption(const QString &title, const char *name)
{
    // Buttons are children of contentView and take their styling from AutoTenderLook.
    auto *button = new Button(title, contentView());
    button->setObjectName(QLatin1String(name));
    AutoTenderLook::styleOptionButton(button);
    return button;
}

// The cell itself is passed as delegate, so editing and length checks go through the subclass.
// Fields default to the number pad, and the rate cell switches to decimals.
TextField *AutoTenderSettingCell::makeField(const char *name, const QString &placeholder, TextFieldDelegate *delegate)
{
    auto *field = new TextField(contentView());
    field->setObjectName(QLatin1String(name));
    field->setBorderStyle(TextField::BorderStyle::None);
    field->setPlaceholder(placeholder);
    field->setKeyboardType(TextField::KeyboardType::NumberPad);
    field->setStyleSheet(QStringLiteral("QLineEdit{background:%1;border:none;border-radius:5px;padding-left:8px;font-size:14px;}")
                             .arg(NvAppSkinColor::sharedInstance().backgroundColor().name()));
    field->setDelegate(delegate);
    return field;
}

QLabel *AutoTenderSettingCell::makeUnit(const QString &text)
{
    auto *label = new QLabel(text, contentView());
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    AutoTenderLook::setTextColor(label, AutoTenderLook::darkGray());
    return label;
}

// Keeps at most one button of the group selected. Tapping the selected button deselects it alone
// and returns false. Tapping any other selects it, clears the rest and returns true.
bool AutoTenderSettingCell::toggleInGroup(Button *tapped, const QList<Button *> &group)
{
    if (tapped->isSelected()) {
        AutoTenderLook::setOptionSelected(tapped, false);
        return false;
    }
    select(tapped, group);
    return true;
}

void AutoTenderSettingCell::select(Button *button, const QList<Button *> &group)
{
    // A button outside the group leaves every group member deselected.
    for (Button *other : group)
        AutoTenderLook::setOptionSelected(other, other == button);
}

void AutoTenderSettingCell::layoutOptions(const QList<Button *> &buttons, int y, int height)
{
    const int gap = 8;
    // Buttons share the width equally, with 8 between them. At width 375 with three buttons, (375
    // - 32 - 16) / 3 = 109, so they start at x 16, 133 and 250.
    const int width = (contentView()->width() - 2 * kSide - gap * (int(buttons.size()) - 1)) / int(buttons.size());
    for (int i = 0; i < buttons.size(); ++i)
        buttons.at(i)->setGeometry(kSide + i * (width + gap), y, width, height);
}

// --- Amount --------------------------------------------------------------------------

AutoTenderSettingFirstStyleCell::AutoTenderSettingFirstStyleCell(QWidget *parent)
    : AutoTenderSettingCell(QStringLiteral("投资金额"), QStringLiteral("kAutoTenderSettingFirstStyleCellID"), parent)
{
    m_balanceBtn = makeOption(QStringLiteral("可用余额全投"), "balanceBtn");
    m_fixedBtn = makeOption(QStringLiteral("固定金额"), "fixedBtn");
    m_rangeBtn = makeOption(QStringLiteral("金额区间"), "rangeBtn");
    m_fixedField = makeField("fixedAmountInputTextField", QStringLiteral("每次投资金额"), this);
    m_minField = makeField("minAmountInputTextField", QStringLiteral("最小金额"), this);
    m_maxField = makeField("maxAmountInputTextField", QStringLiteral("最大金额"), this);
    m_fixedUnit = makeUnit(QStringLiteral("元"));
    m_rangeDash = makeUnit(QStringLiteral("-"));
    m_rangeDash->setAlignment(Qt::AlignCenter);
    m_rangeUnit = makeUnit(QStringLiteral("元"));
    // Mode codes: 1 invests the whole balance, 2 a fixed amount, 3 a range. Saved settings use the
    // same codes.
    connect(m_balanceBtn, &Button::touchUpInside, this, [this] { modeTapped(m_balanceBtn, 1); });
    connect(m_fixedBtn, &Button::touchUpInside, this, [this] { modeTapped(m_fixedBtn, 2); });
    connect(m_rangeBtn, &Button::touchUpInside, this, [this] { modeTapped(m_rangeBtn, 3); });
}

void AutoTenderSettingFirstStyleCell::layoutSubviews()
{
    AutoTenderSettingCell::layoutSubviews();
    const int w = contentView()->width();
    layoutOptions({m_balanceBtn, m_fixedBtn, m_rangeBtn}, 40);
    // The fixed amount on one line, the range on the next.
    const int fieldWidth = qMin(150, (w - 2 * kSide - 18 - 26) / 2);
    m_fixedField->setGeometry(kSide, 82, fieldWidth, 30);
    m_fixedUnit->setGeometry(kSide + fieldWidth + 6, 82, 20, 30);
    m_minField->setGeometry(kSide, 122, fieldWidth, 30);
    m_rangeDash->setGeometry(kSide + fieldWidth, 122, 18, 30);
    m_maxField->setGeometry(kSide + fieldWidth + 18, 122, fieldWidth, 30);
    m_rangeUnit->setGeometry(kSide + 2 * fieldWidth + 24, 122, 20, 30);
}

void AutoTenderSettingFirstStyleCell::modeTapped(Button *button, qint64 mode)
{
    // Deselecting the current mode leaves no mode, reported as style 0.
    const bool selected = toggleInGroup(button, {m_balanceBtn, m_fixedBtn, m_rangeBtn});
    m_tenderStyle = selected ? mode : 0;
    // Any mode change closes the keyboard and empties all three fields. It reports zeros so the
    // request drops amounts from the previous mode.
    TextField::resignAllIn(this);
    m_fixedField->clear();
    m_minField->clear();
    m_maxField->clear();
    report(0, 0, 0);
}

bool AutoTenderSettingFirstStyleCell::shouldBeginEditing(TextField *field)
{
    // Each field is editable only in its own mode; balance mode or no mode blocks all three.
    if (field == m_fixedField)
        return m_fixedBtn->isSelected();
    return m_rangeBtn->isSelected();
}

bool AutoTenderSettingFirstStyleCell::shouldChangeCharactersInRange(TextField *field, int location, int length,
                                                                     const QString &replacement)
{
    // An edit longer than kMaxLength is refused and reports nothing.
    if (editedText(field, location, length, replacement).size() > kMaxLength)
        return false;
    // Read once the edit is in the field.
    QPointer<TextField> changed(field);
    MainQueue::after(0.01, this, [this, changed] {
        if (!changed)
            return;
        if (changed == m_fixedField)
            report(TextScan::scanInteger(m_fixedField->text()).value, 0, 0);
        else
            report(0, TextScan::scanInteger(m_minField->text()).value, TextScan::scanInteger(m_maxField->text()).value);
    });
    return true;
}

void AutoTenderSettingFirstStyleCell::updateDataModel(const AutoTenderSettingTableViewViewModel *viewModel)
{
    if (!viewModel || !viewModel->fillsCells())
        return;
    const AutoTenderDetail &saved = *viewModel->dataModel;
    const auto money = qint64(saved.money);
    const auto min = qint64(saved.min);
    const auto max = qint64(saved.max);
    const QList<Button *> group{m_balanceBtn, m_fixedBtn, m_rangeBtn};
    // Unknown saved styles leave the buttons as they are.
    switch (saved.tenderStyle) {
    case 1:
        select(m_balanceBtn, group);
        break;
    case 2:
        select(m_fixedBtn, group);
        m_fixedField->setText(QString::number(money));
        break;
    case 3:
        select(m_rangeBtn, group);
        m_minField->setText(QString::number(min));
        m_maxField->setText(QString::number(max));
        break;
    default:
        break;
    }
    // Later edits report the mode shown.
    m_tenderStyle = saved.tenderStyle >= 1 && saved.tenderStyle <= 3 ? saved.tenderStyle : 0;
    // This report passes the raw saved style and all three saved amounts, whatever the mode.
    if (m_delegate)
        m_delegate->autotenderMoneyWithTenderType(saved.tenderStyle, money, min, max);
}

void AutoTenderSettingFirstStyleCell::report(qint64 money, qint64 min, qint64 max)
{
    if (m_delegate)
        m_delegate->autotenderMoneyWithTenderType(m_tenderStyle, money, min, max);
}

// --- Term ----------------------------------------------------------------------------

AutoTenderSetiingSecondStyleCell::AutoTenderSetiingSecondStyleCell(QWidget *parent)
    : AutoTenderSettingCell(QStringLiteral("投资时间"), QStringLiteral("kAutoTenderSetiingSecondStyleCellID"), parent)
{
    m_nolimitBtn = makeOption(QStringLiteral("不限"), "NolimitBtn");
    m_limitBtn = makeOption(QStringLiteral("限制期限"), "limitBtn");
    // Term buttons are plain buttons showing a month title, not option-styled toggles.
    auto termButton = [this](const char *name) {
        auto *button = new Button(contentView());
        button->setObjectName(QLatin1String(name));
        button->setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
        button->setCornerRadius(5);
        button->setTitleColor(AutoTenderLook::darkGray());
        QFont font = button->font();
        font.setPixelSize(14);
        button->setFont(font);
        return button;
    };
    m_leftTimeBtn = termButton("leftTimeBtn");
    m_rightTimeBtn = termButton("rightTimeBtn");
    auto arrow = [this](const char *name) {
        QLabel *label = makeUnit(QStringLiteral("▾"));
        label->setObjectName(QLatin1String(name));
        label->setAlignment(Qt::AlignCenter);
        // Arrows ignore the mouse, so a tap on one reaches the term button beneath.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        return label;
    };
    m_arrowLeft = arrow("arrowLeft_img");
    m_arrowRight = arrow("arrowRight_img");
    m_dash = makeUnit(QStringLiteral("至"));
    m_dash->setAlignment(Qt::AlignCenter);
    connect(m_nolimitBtn, &Button::touchUpInside, this, &AutoTenderSetiingSecondStyleCell::nolimitTapped);
    connect(m_limitBtn, &Button::touchUpInside, this, &AutoTenderSetiingSecondStyleCell::limitTapped);
    connect(m_leftTimeBtn, &Button::touchUpInside, this, [this] { termTapped(m_leftTimeBtn); });
    connect(m_rightTimeBtn, &Button::touchUpInside, this, [this] { termTapped(m_rightTimeBtn); });
    // clearTitles reports only once a delegate is set.
    setArrowsVisible(true);
    m_months = monthList();
    clearTitles();
}

// Thirteen entries, where the index equals the number of months.
QStringList AutoTenderSetiingSecondStyleCell::monthList()
{
    QStringList months;
    for (int i = 0; i <= 12; ++i)
        months << QStringLiteral("%1个月").arg(i);
    return months;
}

void AutoTenderSetiingSecondStyleCell::layoutSubviews()
{
    AutoTenderSettingCell::layoutSubviews();
    const int w = contentView()->width();
    layoutOptions({m_nolimitBtn, m_limitBtn}, 40);
    // At width 375 each term button is (375 - 62) / 2 = 156 wide: left 16 to 172, "至" 172 to 202,
    // right 202 to 358.
    const int termWidth = (w - 2 * kSide - 30) / 2;
    m_leftTimeBtn->setGeometry(kSide, 84, termWidth, 32);
    m_dash->setGeometry(kSide + termWidth, 84, 30, 32);
    m_rightTimeBtn->setGeometry(kSide + termWidth + 30, 84, termWidth, 32);
    m_arrowLeft->setGeometry(m_leftTimeBtn->geometry().right() - 24, 84, 20, 32);
    m_arrowRight->setGeometry(m_rightTimeBtn->geometry().right() - 24, 84, 20, 32);
    // Raised so the arrows stay above the buttons they overlap.
    m_arrowLeft->raise();
    m_arrowRight->raise();
}

void AutoTenderSetiingSecondStyleCell::setArrowsVisible(bool visible)
{
    m_arrowLeft->setVisible(visible);
    m_arrowRight->setVisible(visible);
}

void AutoTenderSetiingSecondStyleCell::nolimitTapped()
{
    // Selecting no-limit hides the arrows. clearTitles then reports 0, 0 from the empty titles, or
    // -1, -1 when no-limit was just deselected.
    if (toggleInGroup(m_nolimitBtn, {m_nolimitBtn, m_limitBtn}))
        setArrowsVisible(false);
    clearTitles();
}

void AutoTenderSetiingSecondStyleCell::limitTapped()
{
    // Turning the limit off reports -1, -1 but keeps the titles. Turning it on sets both titles to
    // "1个月" and reports 1, 1.
    if (!toggleInGroup(m_limitBtn, {m_nolimitBtn, m_limitBtn})) {
        report(-1, -1);
        return;
    }
    m_leftTimeBtn->setTitle(m_months.at(1));
    m_rightTimeBtn->setTitle(m_months.at(1));
    reportFromTitles();
    setArrowsVisible(true);
}

void AutoTenderSetiingSecondStyleCell::termTapped(Button *button)
{
    // The picker opens only in limit mode.
    if (!m_limitBtn->isSelected())
        return;
    m_pickingButton = button;
    // A new picker is made on each tap, starting at row 0, so confirming an untouched wheel picks
    // "0个月".
    m_currentRow = 0;
    m_picker = PickerView::initWithDelegate(this, {m_months});
    m_picker->setObjectName(QStringLiteral("termPicker"));
    connect(m_picker->pickerView(), &PickerWheel::didSelectRow, this, [this](int row, int) { wheelSettled(row); });
    m_picker->showInViewController(pickerHost());
}

void AutoTenderSetiingSecondStyleCell::wheelSettled(int row)
{
    // Rows outside the month list are ignored.
    if (row < 0 || row >= m_months.size() || !m_pickingButton)
        return;
    m_currentRow = row;
    m_pickingButton->setTitle(m_months.at(row));
    reportFromTitles();
}

void AutoTenderSetiingSecondStyleCell::pickerViewClickAtIndex(PickerView *picker)
{
    // Only the confirm button picks; the backdrop and "取消" keep what the wheel shows.
    if (picker && picker->index() == PickerView::kConfirmTag && m_pickingButton) {
        m_pickingButton->setTitle(m_months.at(m_currentRow));
        reportFromTitles();
    }
}

void AutoTenderSetiingSecondStyleCell::clearTitles()
{
    m_leftTimeBtn->setTitle(QString());
    m_rightTimeBtn->setTitle(QString());
    if (m_nolimitBtn->isSelected())
        reportFromTitles();
    else
        report(-1, -1);
}

void AutoTenderSetiingSecondStyleCell::reportFromTitles()
{
    // "6个月" loses its two-character suffix and scans as 6. An empty title counts as 0.
    auto months = [](const QString &title) -> qint64 {
        if (title.isEmpty())
            return 0;
        QString number = title;
        if (number.endsWith(QStringLiteral("个月")))
            number.chop(2);
        return TextScan::scanInteger(number).value;
    };
    report(months(m_leftTimeBtn->title()), months(m_rightTimeBtn->title()));
}

void AutoTenderSetiingSecondStyleCell::report(qint64 down, qint64 up)
{
    if (m_delegate)
        m_delegate->timeSelectWithTimelimitDown(down, up);
}

void AutoTenderSetiingSecondStyleCell::updateDataModel(const AutoTenderSettingTableViewViewModel *viewModel)
{
    // Without saved settings the arrows are hidden until the investor chooses.
    if (!viewModel || !viewModel->fillsCells()) {
        setArrowsVisible(false);
        return;
    }
    const AutoTenderDetail &saved = *viewModel->dataModel;
    if (saved.timelimitUp != 0) {
        // limitTapped toggles, so it is called only when limit is off. It reports 1, 1 before the
        // saved titles replace its defaults.
        if (!m_limitBtn->isSelected())
            limitTapped();
        m_leftTimeBtn->setTitle(QStringLiteral("%1个月").arg(saved.timelimitDown));
        m_rightTimeBtn->setTitle(QStringLiteral("%1个月").arg(saved.timelimitUp));
    } else {
        select(m_nolimitBtn, {m_nolimitBtn, m_limitBtn});
        setArrowsVisible(false);
    }
    // Reports the saved term read back from the titles, e.g. 3 and 12 for "3个月" and "12个月".
    reportFromTitles();
}

// --- Rate ----------------------------------------------------------------------------

AutoTenderSettingThirdStyleCell::AutoTenderSettingThirdStyleCell(QWidget *parent)
    : AutoTenderSettingCell(QStringLiteral("年化收益"), QStringLiteral("kAutoTenderSettingThirdStyleCellID"), parent)
{
    m_nolimitBtn = makeOption(QStringLiteral("不限"), "nolimitBtn");
    m_limitBtn = makeOption(QStringLiteral("不低于"), "limintBtn");
    m_aprField = makeField("aprInputTextField", QStringLiteral("最低年化收益"), this);
    m_aprField->setKeyboardType(TextField::KeyboardType::DecimalPad);
    m_unit = makeUnit(QStringLiteral("%"));
    const QList<Button *> group{m_nolimitBtn, m_limitBtn};
    // The group is captured by value, so both handlers toggle the same pair.
    connect(m_nolimitBtn, &Button::touchUpInside, this, [this, group] {
        const bool selected = toggleInGroup(m_nolimitBtn, group);
        TextField::resignAllIn(this);
        m_aprField->clear();
        // Choosing no limit reports 0; deselecting it reports -1.
        report(selected ? 0 : -1);
    });
    connect(m_limitBtn, &Button::touchUpInside, this, [this, group] {
        toggleInGroup(m_limitBtn, group);
        TextField::resignAllIn(this);
        m_aprField->clear();
        // Not chosen until a rate is typed.
        report(-1);
    });
}

void AutoTenderSettingThirdStyleCell::layoutSubviews()
{
    AutoTenderSettingCell::layoutSubviews();
    layoutOptions({m_nolimitBtn, m_limitBtn}, 40);
    m_aprField->setGeometry(kSide, 84, 150, 30);
    m_unit->setGeometry(kSide + 156, 84, 20, 30);
}

bool AutoTenderSettingThirdStyleCell::shouldBeginEditing(TextField *)
{
    // The rate field is editable only under "不低于".
    return m_limitBtn->isSelected();
}

bool AutoTenderSettingThirdStyleCell::shouldChangeCharactersInRange(TextField *field, int location, int length,
                                                                     const QString &replacement)
{
    if (editedText(field, location, length, replacement).size() > kMaxLength)
        return false;
    // After the delayed read, text that scans as 6.5 reports 6.5.
    MainQueue::after(0.01, this, [this] { report(TextScan::scanDouble(m_aprField->text()).value); });
    return true;
}

void AutoTenderSettingThirdStyleCell::updateDataModel(const AutoTenderSettingTableViewViewModel *viewModel)
{
    if (!viewModel || !viewModel->fillsCells())
        return;
    const double apr = viewModel->dataModel->aprDown;
    // A positive saved rate selects the limit and shows it with two decimals, so 7.5 shows as
    // "7.50". Zero or less selects no limit. Either way the raw saved value is reported.
    if (apr > 0) {
        select(m_limitBtn, {m_nolimitBtn, m_limitBtn});
        m_aprField->setText(QString::number(apr, 'f', 2));
    } else {
        select(m_nolimitBtn, {m_nolimitBtn, m_limitBtn});
    }
    report(apr);
}

void AutoTenderSettingThirdStyleCell::report(double apr)
{
    if (m_delegate)
        m_delegate->AutoTenderAprSettingWithApr(apr);
}

// --- Repayment -----------------------------------------------------------------------

AutoTenderSettingFourthStyleCell::AutoTenderSettingFourthStyleCell(QWidget *parent)
    : AutoTenderSettingCell(QStringLiteral("还款方式"), QStringLiteral("kAutoTenderSettingFourthStyleCellID"), parent)
{
    // A button's position in m_buttons, plus one, is its repayment code.
    m_buttons << makeOption(QStringLiteral("按月分期还款"), "anyuefenqiBtn")
              << makeOption(QStringLiteral("一次性还款"), "yicixinghuankuanBtn")
              << makeOption(QStringLiteral("每月还息到期还本"), "meiyuehuanxidaoqihuanbenBtn");
    for (Button *button : std::as_const(m_buttons)) {
        connect(button, &Button::touchUpInside, this, [this, button] {
            // Unlike the other cells, these options toggle independently, so several can be
            // selected at once.
            AutoTenderLook::setOptionSelected(button, !button->isSelected());
            report();
        });
    }
}

void AutoTenderSettingFourthStyleCell::layoutSubviews()
{
    AutoTenderSettingCell::layoutSubviews();
    layoutOptions(m_buttons, 40);
}

std::optional<QString> AutoTenderSettingFourthStyleCell::methodText() const
{
    QStringList codes;
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i)->isSelected())
            codes << QString::number(i + 1);
    }
    if (codes.isEmpty())
        return std::nullopt;
    return codes.join(QLatin1Char(','));
}

void AutoTenderSettingFourthStyleCell::report()
{
    if (m_delegate)
        m_delegate->autoTenderRepayMethod(methodText());
}

void AutoTenderSettingFourthStyleCell::updateDataModel(const AutoTenderSettingTableViewViewModel *viewModel)
{
    if (!viewModel || !viewModel->fillsCells())
        return;
    // Codes the settings lack keep what the investor chose.
    const QString &style = viewModel->dataModel->style;
    // Only codes that repayType accepts for the saved style are turned on; nothing is turned off.
    for (int code = 3; code >= 1; --code) {
        if (AutoTenderSettingTableViewViewModel::repayType(style, code))
            AutoTenderLook::setOptionSelected(m_buttons.at(code - 1), true);
    }
    // Reports the combined selection, including options chosen before the fill.
    report();
}
