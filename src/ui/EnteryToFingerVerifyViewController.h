/*
 * Declares the fingerprint entry screen and the delegate interface it reports to. Every hook of
 * the interface has an empty default, so a delegate overrides only the outcomes it handles. The
 * screen exposes its labels and buttons so the delegate can fill and style them in updateUI().
 */
#pragma once

#include "platform/ViewController.h"

class Button;
class EnteryToFingerVerifyViewController;
class QLabel;
class QAbstractButton;

// What the fingerprint entry screen reports; every operation is optional.
class EnteryToFingerVerifyProtocol
{
public:
    virtual ~EnteryToFingerVerifyProtocol() = default;
    // Runs once, at the end of viewDidLoad(), after all views exist.
    virtual void updateUI(EnteryToFingerVerifyViewController *vc) { Q_UNUSED(vc); }
    // The bottom button's tap, passed along with that button.
    virtual void bottomButtonClick(QAbstractButton *button, EnteryToFingerVerifyViewController *vc) { Q_UNUSED(button); Q_UNUSED(vc); }
    // Each hook from here on is chosen by deliver() for one check outcome: success, or one
    // platform error code.
    virtual void FingerVerifySucces(EnteryToFingerVerifyViewController *vc) { Q_UNUSED(vc); }
    virtual void FingerVerifyEnterPassword(EnteryToFingerVerifyViewController *vc) { Q_UNUSED(vc); }
    virtual void FingerVerifyCancel(EnteryToFingerVerifyViewController *vc) { Q_UNUSED(vc); }
    virtual void FingerVerifyPasscodeNotSet(EnteryToFingerVerifyViewController *vc) { Q_UNUSED(vc); }
    virtual void FingerVerifySystemCancel(EnteryToFingerVerifyViewController *vc) { Q_UNUSED(vc); }
    virtual void FingerVerifyTouchIDNotAvailable(EnteryToFingerVerifyViewController *vc) { Q_UNUSED(vc); }
    virtual void FingerVerifyTouchIDNotEnrolled(EnteryToFingerVerifyViewController *vc) { Q_UNUSED(vc); }
    virtual void FingerVerifyFail(EnteryToFingerVerifyViewController *vc) { Q_UNUSED(vc); }
};

// A fingerprint entry screen: it starts a fingerprint check each time it is
// about to appear (and on a tap of the finger button) and hands every
// outcome to its delegate on the main queue.
class EnteryToFingerVerifyViewController : public ViewController
{
    Q_OBJECT
public:
    explicit EnteryToFingerVerifyViewController(QObject *parent = nullptr);

    // Not owned.
    void setDelegate(EnteryToFingerVerifyProtocol *delegate) { m_delegate = delegate; }
    EnteryToFingerVerifyProtocol *delegate() const { return m_delegate; }

    QLabel *loginName() const { return m_loginName; }
    QLabel *prompt() const { return m_prompt; }
    QLabel *avatar() const { return m_avatar; }
    Button *fingerImage() const { return m_fingerImage; }
    Button *otherButton() const { return m_otherButton; }
    QLabel *imageLabel() const { return m_imageLabel; }

    // Starts a platform check; viewWillAppear() and fingerVerifyAction() both call it, so each
    // appearance starts a fresh one.
    void verify();
    void fingerVerifyAction();
    void otherAccount(QAbstractButton *button);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // Runs on the main queue; without a delegate the outcome is dropped.
    void deliver(bool success, int error);

    EnteryToFingerVerifyProtocol *m_delegate = nullptr;
    QLabel *m_loginName = nullptr;
    QLabel *m_prompt = nullptr;
    QLabel *m_avatar = nullptr;
    Button *m_fingerImage = nullptr;
    Button *m_otherButton = nullptr;
    QLabel *m_imageLabel = nullptr;
};
