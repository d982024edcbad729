#pragma once

#include "platform/TableViewCell.h"
#include "platform/TextFieldDelegate.h"
#include "ui/PickerView.h"

#include <QStringList>

#include <optional>

class AutoTenderSettingTableViewViewModel;
class Button;
class QLabel;
class TextField;

// What the four cells of the parameter form report, each on every change.
class AutoTenderMoneyDelegate
{
public:
    virtual ~AutoTenderMoneyDelegate() = default;
    // Amount mode (1 whole balance, 2 fixed, 3 range, 0 none) and the amounts in whole yuan.
    virtual void autotenderMoneyWithTenderType(qint64 tenderType, qint64 money, qint64 min, qint64 max) = 0;
};

class AutoTenderTimeDelegate
{
public:
    virtual ~AutoTenderTimeDelegate() = default;
    // Shortest and longest term in months; 0 and 0 no limit, -1 and -1 not chosen.
    virtual void timeSelectWithTimelimitDown(qint64 timelimitDown, qint64 timelimitUp) = 0;
};

class AutoTenderAprDelegate
{
public:
    virtual ~AutoTenderAprDelegate() = default;
    // Lowest annual rate in percent; 0 no limit, -1 not chosen.
    virtual void AutoTenderAprSettingWithApr(double apr) = 0;
};

class AutoTenderRepayMethodDelegate
{
public:
    virtual ~AutoTenderRepayMethodDelegate() = default;
    // The chosen repayment codes ("1,3"); nothing when none is chosen.
    virtual void autoTenderRepayMethod(const std::optional<QString> &style) = 0;
};

// What the four cells have in common: a caption over a row of option buttons
// that act as a radio group which can also be emptied (the repayment cell's
// buttons are independent switches instead).
class AutoTenderSettingCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit AutoTenderSettingCell(const QString &caption, const QString &reuseIdentifier, QWidget *parent = nullptr);

    // Fills the cell from enabled saved settings and reports (nothing to
    // fill before the settings arrive, or when they are not enabled).
    virtual void updateDataModel(const AutoTenderSettingTableViewViewModel *viewModel) = 0;

    QLabel *captionLabel() const { return m_caption; }

protected:
    Button *makeOption(const QString &title, const char *name);
    TextField *makeField(const char *name, const QString &placeholder, TextFieldDelegate *delegate);
    QLabel *makeUnit(const QString &text);
    // Radio behaviour: tapping the selected button empties the group, tapping
    // another selects it alone. Answers whether `tapped` is now selected.
    static bool toggleInGroup(Button *tapped, const QList<Button *> &group);
    static void select(Button *button, const QList<Button *> &group);
    void layoutOptions(const QList<Button *> &buttons, int y, int height = 32);

private:
    QLabel *m_caption = nullptr;
};

// Amount: the whole available balance, a fixed amount or a range.
class AutoTenderSettingFirstStyleCell : public AutoTenderSettingCell, public TextFieldDelegate
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 8;
    explicit AutoTenderSettingFirstStyleCell(QWidget *parent = nullptr);

    AutoTenderMoneyDelegate *delegate() const { return m_delegate; }
    void setDelegate(AutoTenderMoneyDelegate *delegate) { m_delegate = delegate; }
    void updateDataModel(const AutoTenderSettingTableViewViewModel *viewModel) override;

    Button *balanceBtn() const { return m_balanceBtn; }
    Button *fixedBtn() const { return m_fixedBtn; }
    Button *rangeBtn() const { return m_rangeBtn; }
    TextField *fixedAmountInputTextField() const { return m_fixedField; }
    TextField *minAmountInputTextField() const { return m_minField; }
    TextField *maxAmountInputTextField() const { return m_maxField; }
    qint64 tenderStyle() const { return m_tenderStyle; }

    bool shouldBeginEditing(TextField *field) override;
    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override;

protected:
    void layoutSubviews() override;

private:
    void modeTapped(Button *button, qint64 mode);
    void report(qint64 money, qint64 min, qint64 max);

    AutoTenderMoneyDelegate *m_delegate = nullptr;
    Button *m_balanceBtn = nullptr;
    Button *m_fixedBtn = nullptr;
    Button *m_rangeBtn = nullptr;
    TextField *m_fixedField = nullptr;
    TextField *m_minField = nullptr;
    TextField *m_maxField = nullptr;
    QLabel *m_fixedUnit = nullptr;
    QLabel *m_rangeDash = nullptr;
    QLabel *m_rangeUnit = nullptr;
    qint64 m_tenderStyle = 0;
};

// Term: no limit, or a range of 0 to 12 months picked from a list.
class AutoTenderSetiingSecondStyleCell : public AutoTenderSettingCell, public PickerViewDelegate
{
    Q_OBJECT
public:
    explicit AutoTenderSetiingSecondStyleCell(QWidget *parent = nullptr);

    AutoTenderTimeDelegate *delegate() const { return m_delegate; }
    void setDelegate(AutoTenderTimeDelegate *delegate) { m_delegate = delegate; }
    void updateDataModel(const AutoTenderSettingTableViewViewModel *viewModel) override;

    Button *NolimitBtn() const { return m_nolimitBtn; }
    Button *limitBtn() const { return m_limitBtn; }
    Button *leftTimeBtn() const { return m_leftTimeBtn; }
    Button *rightTimeBtn() const { return m_rightTimeBtn; }
    QLabel *arrowLeft() const { return m_arrowLeft; }
    QLabel *arrowRight() const { return m_arrowRight; }
    static QStringList monthList();
    // The sheet while it is open.
    PickerView *picker() const { return m_picker; }

    void pickerViewClickAtIndex(PickerView *picker) override;

protected:
    void layoutSubviews() override;

private:
    void nolimitTapped();
    void limitTapped();
    void termTapped(Button *button);
    void wheelSettled(int row);
    void clearTitles();
    void reportFromTitles();
    void report(qint64 down, qint64 up);
    void setArrowsVisible(bool visible);

    AutoTenderTimeDelegate *m_delegate = nullptr;
    Button *m_nolimitBtn = nullptr;
    Button *m_limitBtn = nullptr;
    Button *m_leftTimeBtn = nullptr;
    Button *m_rightTimeBtn = nullptr;
    QLabel *m_arrowLeft = nullptr;
    QLabel *m_arrowRight = nullptr;
    QLabel *m_dash = nullptr;
    QStringList m_months;
    Button *m_pickingButton = nullptr;
    int m_currentRow = 0;
    QPointer<PickerView> m_picker;
};

// Rate floor: no limit, or a typed lowest annual rate.
class AutoTenderSettingThirdStyleCell : public AutoTenderSettingCell, public TextFieldDelegate
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 5;
    explicit AutoTenderSettingThirdStyleCell(QWidget *parent = nullptr);

    AutoTenderAprDelegate *delegate() const { return m_delegate; }
    void setDelegate(AutoTenderAprDelegate *delegate) { m_delegate = delegate; }
    void updateDataModel(const AutoTenderSettingTableViewViewModel *viewModel) override;

    Button *nolimitBtn() const { return m_nolimitBtn; }
    Button *limintBtn() const { return m_limitBtn; }
    TextField *aprInputTextField() const { return m_aprField; }

    bool shouldBeginEditing(TextField *field) override;
    bool shouldChangeCharactersInRange(TextField *field, int location, int length, const QString &replacement) override;

protected:
    void layoutSubviews() override;

private:
    void report(double apr);

    AutoTenderAprDelegate *m_delegate = nullptr;
    Button *m_nolimitBtn = nullptr;
    Button *m_limitBtn = nullptr;
    TextField *m_aprField = nullptr;
    QLabel *m_unit = nullptr;
};

// Repayment methods: any combination of codes 1, 2 and 3.
class AutoTenderSettingFourthStyleCell : public AutoTenderSettingCell
{
    Q_OBJECT
public:
    explicit AutoTenderSettingFourthStyleCell(QWidget *parent = nullptr);

    AutoTenderRepayMethodDelegate *delegate() const { return m_delegate; }
    void setDelegate(AutoTenderRepayMethodDelegate *delegate) { m_delegate = delegate; }
    void updateDataModel(const AutoTenderSettingTableViewViewModel *viewModel) override;

    Button *anyuefenqiBtn() const { return m_buttons.at(0); }
    Button *yicixinghuankuanBtn() const { return m_buttons.at(1); }
    Button *meiyuehuanxidaoqihuanbenBtn() const { return m_buttons.at(2); }
    // "1,3" style text of the selected codes; nothing when none is selected.
    std::optional<QString> methodText() const;

protected:
    void layoutSubviews() override;

private:
    void report();

    AutoTenderRepayMethodDelegate *m_delegate = nullptr;
    QList<Button *> m_buttons;
};
