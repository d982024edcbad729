#pragma once

#include "platform/Switch.h"

#include <functional>

class FingerUISwitch;

// The host of a fingerprint switch decides its state; the switch only
// reports what the fingerprint check said. Error codes are Biometrics'
// (0 = none).
class FingerUISwitchDelegate
{
public:
    virtual ~FingerUISwitchDelegate() = default;
    // Asked by updateTouchIDState() on a device that can check fingerprints.
    virtual void canEnableTouchID(FingerUISwitch *fingerSwitch) = 0;
    // Whether beforeIdentification() is implemented: only then is the
    // availability tested before a check (and a failed test stops it).
    virtual bool answersBeforeIdentification() const { return false; }
    virtual void beforeIdentification(FingerUISwitch *fingerSwitch, int error) { Q_UNUSED(fingerSwitch); Q_UNUSED(error); }
    virtual void DidIndentificationSuccess(FingerUISwitch *fingerSwitch) { Q_UNUSED(fingerSwitch); }
    virtual void DidIndentificationFail(FingerUISwitch *fingerSwitch, int error) { Q_UNUSED(fingerSwitch); Q_UNUSED(error); }
    virtual void UserClickEnterPassword(FingerUISwitch *fingerSwitch, int error) { Q_UNUSED(fingerSwitch); Q_UNUSED(error); }
};

// The fingerprint-unlock switch. A tap never flips it: a transparent cover
// takes the tap and starts a fingerprint check, and the delegate sets the
// new state through setSwithcStatus(). Outcomes reach the delegate on the
// main queue, never inside the tap.
class FingerUISwitch : public Switch
{
    Q_OBJECT
public:
    explicit FingerUISwitch(QWidget *parent = nullptr);

    bool openTouchID() const { return m_openTouchID; }
    // Not owned; the host outlives its switch or clears this first.
    void setDelegate(FingerUISwitchDelegate *delegate) { m_delegate = delegate; }
    FingerUISwitchDelegate *delegate() const { return m_delegate; }

    // Whether the device can check a fingerprint now.
    static bool isEnabledTouchID();
    // Off (without asking the delegate) when no check is possible; otherwise
    // the delegate's canEnableTouchID() sets the state.
    void updateTouchIDState();
    // Sets and shows the state, then runs afterDo.
    void setSwithcStatus(bool on, bool animated, std::function<void()> afterDo);
    // The check a tap on the cover starts.
    void changeStatus();

    QWidget *cover() const { return m_cover; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void deliver(bool success, int error);

    bool m_openTouchID = false;
    FingerUISwitchDelegate *m_delegate = nullptr;
    QWidget *m_cover = nullptr;
};
