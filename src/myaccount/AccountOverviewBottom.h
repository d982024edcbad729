/*
 * Declares the bottom bar and its delegate interface. The delegate methods have empty defaults, so
 * a receiver overrides only the side it needs.
 */
#pragma once

#include <QWidget>

class Button;

class AccountOverviewBottomDelegate
{
public:
    virtual ~AccountOverviewBottomDelegate() = default;
    virtual void leftButtonClick(Button *button) { Q_UNUSED(button); }
    virtual void rightButtonClick(Button *button) { Q_UNUSED(button); }
};

// The asset statistics' bottom bar: recharge on the left, withdraw on the right.
class AccountOverviewBottom : public QWidget
{
    Q_OBJECT
public:
    explicit AccountOverviewBottom(QWidget *parent = nullptr);

    // The bar does not own the delegate and holds no guard on it, so the delegate has to stay
    // valid while the bar can be tapped.
    void setBottomViewDelegate(AccountOverviewBottomDelegate *delegate) { m_delegate = delegate; }
    Button *leftButton() const { return m_leftButton; }
    Button *rightButton() const { return m_rightButton; }

    void leftButtonClick();
    void rightButtonClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    AccountOverviewBottomDelegate *m_delegate = nullptr;
    Button *m_leftButton = nullptr;
    Button *m_rightButton = nullptr;
};
