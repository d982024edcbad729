#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

class Button;
class QLabel;
class TextField;

// Told what the user did with the pay-password card.
class PayPasswordViewDelegate
{
public:
    virtual ~PayPasswordViewDelegate() = default;
    // The user confirmed; the card has gone. The text is empty when the card
    // had no password field. Never log it.
    virtual void payPasswordViewFinish(const QString &password) = 0;
    // The user wants to reset a forgotten pay password; the card has gone.
    virtual void forgetPayPwdButton() = 0;
};

// A centred card that asks for the pay password before a money operation,
// optionally with a summary of an investment above the field (red packet,
// experience coupon, rate-up, invested amount, amount to pay). Load it with
// Nib::load("PayPasswordView", owner) (the last object), set the delegate,
// then call initPayPasswordViewNeedShowExtraInfo() to show it above every
// screen over a dimming layer. Cancel, a confirmed password or the
// forgotten-password button take it away again (dismiss()); it then goes
// back, hidden, under the parent it had when it was shown. Closing it from
// outside (QWidget::close(), as the lock screen does when it comes) is its
// cancel: nothing typed is passed on, then or later. The card belongs to
// whoever loaded it.
class PayPasswordView : public QWidget
{
    Q_OBJECT
public:
    explicit PayPasswordView(QWidget *parent = nullptr);
    ~PayPasswordView() override;

    // The nib's name.
    static QString nibName() { return QStringLiteral("PayPasswordView"); }

    // Lays the card out by the two flags and shows it (see frameFor()).
    void initPayPasswordViewNeedShowExtraInfo(bool showExtraInfo, bool showInputTextField);
    // Fills the summary: amounts as money with "元", the rate as a percent.
    void payPasswordViewExtraInfoWithUseRedCoupons(float redCoupons, float experienceCoupons, float upRate,
                                                   float investMoney, float payMoney);

    void initTarget();
    void cancelBtn(Button *sender);
    void sureBtn(Button *sender);
    void forgetPayPwdButton(Button *sender);
    void dismiss();
    // Between initPayPasswordViewNeedShowExtraInfo() and dismiss(): the only
    // time its buttons answer, so a click that comes after the first answer
    // took it away passes nothing on.
    bool isUp() const { return !m_backView.isNull(); }

    // Where the card goes on a screen of the given size (the dimming layer's).
    static QRect frameFor(bool showExtraInfo, bool showInputTextField, const QSize &screen);

    PayPasswordViewDelegate *delegate() const;
    void setDelegate(PayPasswordViewDelegate *delegate);

    bool showInputTextField() const { return m_showInputTextField; }
    QWidget *backView() const { return m_backView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    TextField *passwordTextField() const { return m_passwordTextField; }
    Button *cancelBtn() const { return m_cancelBtn; }
    Button *sureBtn() const { return m_sureBtn; }
    Button *forgetPayPwdButton() const { return m_forgetPayPwdButton; }
    QWidget *extraInfoView() const { return m_extraInfoView; }
    QLabel *useRedCouponsAmountLabel() const { return m_useRedCouponsAmountLabel; }
    QLabel *useExperienceCouponsAmountLabel() const { return m_useExperienceCouponsAmountLabel; }
    QLabel *useUpRateCouponsAmountLabel() const { return m_useUpRateCouponsAmountLabel; }
    QLabel *investMoneyLabel() const { return m_investMoneyLabel; }
    QLabel *payMoneyLabel() const { return m_payMoneyLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void layoutCard();

    QPointer<QWidget> m_backView;
    QPointer<QWidget> m_home; // the parent before showing
    bool m_showInputTextField = false;
    PayPasswordViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    bool m_targetsWired = false;

    QLabel *m_titleLabel = nullptr;
    TextField *m_passwordTextField = nullptr;
    Button *m_cancelBtn = nullptr;
    Button *m_sureBtn = nullptr;
    Button *m_forgetPayPwdButton = nullptr;
    QWidget *m_extraInfoView = nullptr;
    QLabel *m_useRedCouponsAmountLabel = nullptr;
    QLabel *m_useExperienceCouponsAmountLabel = nullptr;
    QLabel *m_useUpRateCouponsAmountLabel = nullptr;
    QLabel *m_investMoneyLabel = nullptr;
    QLabel *m_payMoneyLabel = nullptr;
    QWidget *m_separator = nullptr;
    QWidget *m_buttonDivider = nullptr;
};
