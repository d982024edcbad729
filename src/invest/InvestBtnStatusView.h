#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class Button;
class RepeatingTimer;

// Told of the invest bar's taps (the detail screen).
class InvestBtnStatusViewStatusDelegate
{
public:
    virtual ~InvestBtnStatusViewStatusDelegate() = default;
    // The bar's last user status goes along with every tap.
    virtual void InvestViewBtnDidChooseStatus(qint64 userStatus) = 0;
    virtual void InvestViewCalcuDidClick() = 0;
};

// The bar at the bottom of the detail screen: the invest button, whose title
// and colour say whether and when the product or claim can be bought, and the
// calculator button. It turns three inputs into the button's look: the status
// of a fully sold product, the user status of an open product (with the
// count-down to the start of sales) and the status of a claim.
//
// Until the first status arrives (and again when the detail could not be
// had) the bar knows nothing: the invest button looks as one that takes no
// taps does (light grey), takes none, and reads unknownTitle(), never a
// promise such as "立即投资". The first status brings the theme's colour back
// before it applies its own look.
//
// The count-down shows the time left as soon as it starts and runs towards a
// fixed moment on the app's clock, so late or missed ticks never make it
// drift; it stops when another status is applied and goes with the bar.
class InvestBtnStatusView : public QWidget
{
    Q_OBJECT
public:
    explicit InvestBtnStatusView(QWidget *parent = nullptr);
    ~InvestBtnStatusView() override;

    Button *InvestBntStatus() const { return m_investButton; }
    Button *calculatButton() const { return m_calculatButton; }

    // Not owned.
    void setInvestBtnStatusViewDelegate(InvestBtnStatusViewStatusDelegate *delegate) { m_delegate = delegate; }
    InvestBtnStatusViewStatusDelegate *investBtnStatusViewDelegate() const { return m_delegate; }

    // A fully sold product: disables the button, then its status title.
    void setProductHasFullstatus(qint64 status);
    // An open product; 6 starts the count-down from remainTime().
    void setUserStatus(qint64 status);
    // A claim: 0 open, 1 transfer complete.
    void setBondStatus(qint64 status);
    void setRemainTime(qint64 seconds) { m_remainTime = seconds; }
    // Nothing known about the product or claim (its detail did not load):
    // the count-down stops and the bar looks as before the first status.
    void setUnavailable();
    // Whether a status has decided the bar's look since it was made or last
    // made unavailable.
    bool isStatusKnown() const { return m_statusKnown; }
    // The invest button's title while no status is known.
    static QString unknownTitle();

    qint64 ProductHasFullstatus() const { return m_productStatus; }
    qint64 UserStatus() const { return m_userStatus; }
    qint64 remainTime() const { return m_remainTime; }
    bool isCountingDown() const;

    // The calculator button's look: tinted and active, or grey and inert.
    void setCalculatorActive(bool active);
    bool isCalculatorActive() const { return m_calculatorActive; }

    void StatusBtnClick();
    void CalcuClick();

    // The count-down text for whole seconds left: "%ld天%02ld时%02ld分%02ld秒",
    // or "00:00:00" when nothing is left.
    static QString countDownText(qint64 secondsLeft);
    // The text a tick shows for the counter value n: the span to a moment n
    // seconds ahead read a moment later, so n − 1 whole seconds.
    static QString countDownShow(qint64 n);

    static QColor lightGrayColor();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void needCountDown();
    void stopCountDown();
    void startCountDown();
    void setBackgroundGrey();
    void showUnknown();
    // Leaves the unknown look; answers whether this is the first status since
    // the bar was made or last made unavailable.
    bool takeFirstStatus();

    Button *m_investButton = nullptr;
    Button *m_calculatButton = nullptr;
    InvestBtnStatusViewStatusDelegate *m_delegate = nullptr;
    qint64 m_productStatus = 0;
    qint64 m_userStatus = 0;
    qint64 m_remainTime = 0;
    qint64 m_deadlineMs = 0;
    QPointer<RepeatingTimer> m_countTimer;
    bool m_calculatorActive = false;
    bool m_statusKnown = false;
};
