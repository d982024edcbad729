#pragma once

#include <QWidget>

class Button;
class QLabel;

// The invest form's footer: the amount to pay (and, for a claim, the claim's
// price on a second row) beside the confirm button.
class ConfirmButtonView : public QWidget
{
    Q_OBJECT
public:
    explicit ConfirmButtonView(QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }
    QLabel *money() const { return m_money; }
    QLabel *unit() const { return m_unit; }
    QLabel *bondTitle() const { return m_bondTitle; }
    // Height of the bond row (0 hides it).
    int bondTitleHeight() const { return m_bondTitleHeight; }
    void setBondTitleHeight(int height);
    QLabel *bondMoney() const { return m_bondMoney; }
    QLabel *bondUnit() const { return m_bondUnit; }
    Button *confirm() const { return m_confirm; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    QLabel *m_title = nullptr;
    QLabel *m_money = nullptr;
    QLabel *m_unit = nullptr;
    QLabel *m_bondTitle = nullptr;
    int m_bondTitleHeight = 0;
    QLabel *m_bondMoney = nullptr;
    QLabel *m_bondUnit = nullptr;
    Button *m_confirm = nullptr;
    bool m_laying = false;
};
