/*
 * Makes a switch whose state only its delegate sets. A transparent child covering the whole switch
 * takes presses, and a completed tap runs changeStatus(), which leads to a fingerprint check
 * instead of a toggle. The check's result is bounced to the main queue and turned by deliver()
 * into a delegate call. updateTouchIDState() and setSwithcStatus() let the host put the switch in
 * the state it decides.
 */
#include "FingerUISwitch.h"

#include "platform/Biometrics.h"
#include "platform/Bundle.h"
#include "platform/MainQueue.h"

#include <QMouseEvent>
#include <QPointer>

namespace {

// Takes every touch meant for the switch and turns a tap into changeStatus().
class TapCover : public QWidget
{
public:
    TapCover(FingerUISwitch *owner)
        : QWidget(owner)
        , m_owner(owner)
    {
        setObjectName(QStringLiteral("fingerSwitchCover"));
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    // Accepting the press keeps it from reaching the switch underneath, which would otherwise
    // toggle.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the cover, or with another button, cancels the tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_owner->changeStatus();
    }

private:
    FingerUISwitch *m_owner;
};

} // namespace

FingerUISwitch::FingerUISwitch(QWidget *parent)
    : Switch(parent)
{
    setObjectName(QStringLiteral("fingerSwitch"));
    // Only the check decides: no keyboard toggling either.
    setFocusPolicy(Qt::NoFocus);
    resize(sizeHint());
    m_cover = new TapCover(this);
    // The switch is first sized to its hint so the cover starts with a real size; resizeEvent()
    // keeps the two equal afterwards.
    m_cover->setGeometry(rect());
    m_cover->raise();
}

void FingerUISwitch::resizeEvent(QResizeEvent *event)
{
    Switch::resizeEvent(event);
    m_cover->setGeometry(rect());
}

bool FingerUISwitch::isEnabledTouchID()
{
    return Biometrics::canEvaluate();
}

void FingerUISwitch::updateTouchIDState()
{
    if (!isEnabledTouchID()) {
        m_openTouchID = false;
        setOn(false, false);
        return;
    }
    if (m_delegate)
        m_delegate->canEnableTouchID(this);
}

void FingerUISwitch::setSwithcStatus(bool on, bool animated, std::function<void()> afterDo)
{
    m_openTouchID = on;
    setOn(on, animated);
    if (afterDo)
        afterDo();
}

void FingerUISwitch::changeStatus()
{
    if (m_delegate && m_delegate->answersBeforeIdentification()) {
        int error = Biometrics::NoError;
        const bool can = Biometrics::canEvaluate(&error);
        const int reported = can ? int(Biometrics::NoError) : error;
        QPointer<FingerUISwitch> self(this);
        // The availability report is queued, so the delegate hears it after this call returns; the
        // delegate is checked again then, since it may have changed.
        MainQueue::after(0, this, [self, reported] {
            if (self && self->m_delegate && self->m_delegate->answersBeforeIdentification())
                self->m_delegate->beforeIdentification(self, reported);
        });
        if (!can)
            return;
    }
    // The platform check shows no password fallback (its fallback title is empty).
    const QString reason = Bundle::localizedString(QStringLiteral("请进行指纹识别"));
    QPointer<FingerUISwitch> self(this);
    Biometrics::evaluate(reason, this, [self](bool success, int error) {
        if (!self)
            return;
        // The answer may come from elsewhere: touch the host only on the main queue.
        MainQueue::after(0, self, [self, success, error] {
            if (self)
                self->deliver(success, error);
        });
    });
}

void FingerUISwitch::deliver(bool success, int error)
{
    if (!m_delegate)
        return;
    // A user cancel reaches no hook.
    if (success)
        m_delegate->DidIndentificationSuccess(this);
    else if (error == Biometrics::UserFallback)
        m_delegate->UserClickEnterPassword(this, error);
    else if (error != Biometrics::UserCancel)
        m_delegate->DidIndentificationFail(this, error);
}
