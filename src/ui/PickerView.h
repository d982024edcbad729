#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class PickerView;
#include "platform/PickerWheel.h"
class ViewController;

class PickerViewDelegate
{
public:
    virtual ~PickerViewDelegate() = default;
    // The sheet was closed; picker->index() says by what (1 = confirm).
    virtual void pickerViewClickAtIndex(PickerView *picker) = 0;
};

// The choice sheet: a dimmed overlay with a sheet that slides up from the
// bottom holding a picker wheel and the buttons ("取消" tag 2, "确定" tag 1).
// The opener fills the wheel (pickerView()->setComponents(...)), learns which
// control closed the sheet and reads the chosen row itself.
class PickerView : public QWidget
{
    Q_OBJECT
public:
    // Loads the sheet from the nib "PickerView", sized to the window, the sheet
    // parked below the visible area. The wheel gets components when given.
    static PickerView *initWithDelegate(PickerViewDelegate *delegate, const QList<QStringList> &components = {});
    explicit PickerView(QWidget *parent = nullptr);

    // Over the controller's navigation view (its own view when it has none),
    // one of the controller's pop-ups (ViewController::addPopup()): closed
    // from outside, it closes as its cancel button does.
    void showInViewController(ViewController *controller);
    void tapBgView();
    // The tags of its bar's buttons, which index() reports after a tap.
    static constexpr int kConfirmTag = 1;
    static constexpr int kCancelTag = 2;
    void pickerViewClickButton(int tag);
    void dismiss();

    int index() const { return m_index; }
    PickerWheel *pickerView() const { return m_pickerView; }
    QWidget *pickerBGView() const { return m_pickerBGView; }
    PickerViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(PickerViewDelegate *delegate) { m_delegate = delegate; }
    // The backdrop's current alpha (0 hidden, 0.5 shown).
    qreal backgroundAlpha() const { return m_alpha; }

    // Wires the nib's outlets (used by the nib factory).
    void setOutlets(PickerWheel *picker, QWidget *sheet);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void animateTo(qreal alpha, int sheetY, bool hideAtEnd);

    int m_index = 0;
    QPointer<PickerWheel> m_pickerView;
    QPointer<QWidget> m_pickerBGView;
    PickerViewDelegate *m_delegate = nullptr;
    qreal m_alpha = 0;
    bool m_pressedOnBackground = false;
    bool m_closing = false; // a choice was made: the sheet answers no more
};
