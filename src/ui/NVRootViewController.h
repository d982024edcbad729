#pragma once

#include "NetworkProblemView.h"
#include "platform/ViewController.h"

#include <QPointer>

// Asked to request again when the user taps refresh on the network-problem view.
class NVRootViewControllerDelegate
{
public:
    virtual ~NVRootViewControllerDelegate() = default;
    virtual void requestNow() = 0;
};

// Base of the app's screens: brings the navigation bar back whenever a screen
// comes on screen at the second level or deeper, and can lay the
// network-problem view over itself (a transparent navigation bar above it
// then takes its opaque look: see CustomNavigationVC::showClearBG).
class NVRootViewController : public ViewController, public NetworkProblemViewDelegate
{
    Q_OBJECT
public:
    explicit NVRootViewController(QObject *parent = nullptr);
    ~NVRootViewController() override;

    NetworkProblemView *networkProblemView() const { return m_networkProblemView; }
    // A screen whose load on entry failed, with nothing of its own to show,
    // lays the view over itself; its retry asks the delegate (requestNow).
    // Shown again (the retry failed too), the view takes the next tap.
    void showNetworkProblemView();
    void dismissNetwrokProblemView();
    // Whether a view of the screen's state (the network-problem view) lies
    // over the screen in place of its content.
    bool isStateViewShown() const;

    // Not owned; forgotten when it is a QObject that goes away.
    NVRootViewControllerDelegate *nvRootViewControllerDelegate() const;
    void setNvRootViewControllerDelegate(NVRootViewControllerDelegate *delegate);

    void requestCauseNetworkProblem() override;

protected:
    void viewWillAppear(bool animated) override;

private:
    void updateBarLook();
    QPointer<NetworkProblemView> m_networkProblemView;
    NVRootViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
};
