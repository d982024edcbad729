/*
 * Manages a screen's network-problem view and its content loads. A failed load shows the problem
 * view only while nothing has loaded yet. A successful load deletes the view and marks the content
 * as loaded. Showing or dismissing the view refreshes the custom navigation bar's look. A retry
 * goes to the delegate, which reads as absent if it was a QObject that has since been destroyed.
 */
#include "NVRootViewController.h"

#include "CustomNavigationVC.h"

#include <QWidget>

NVRootViewController::NVRootViewController(QObject *parent) : ViewController(parent) {}

NVRootViewController::~NVRootViewController() = default;

void NVRootViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    NavigationController *nav = navigationController();
    // A pushed screen, one that is not the stack's first, shows the navigation bar with animation.
    if (nav && nav->viewControllers().size() >= 2)
        nav->setNavigationBarHidden(false, true);
}

void NVRootViewController::showNetworkProblemView()
{
    // The view is created on first need; dismissal deletes it, so the next show makes a new one.
    if (!m_networkProblemView)
        m_networkProblemView = NetworkProblemView::initNetworkProblemWithDelegate(this);
    if (!m_networkProblemView)
        return;
    QWidget *host = view();
    if (m_networkProblemView->parentWidget() != host)
        m_networkProblemView->setParent(host);
    // Shown again: the retry it was waiting for failed, and may be tried again.
    m_networkProblemView->setLoading(false);
    m_networkProblemView->show();
    m_networkProblemView->raise();
    updateBarLook();
}

void NVRootViewController::dismissNetwrokProblemView()
{
    if (!m_networkProblemView)
        return;
    m_networkProblemView->hide();
    // The view is detached before its deferred deletion, so it leaves the screen at once.
    m_networkProblemView->setParent(nullptr);
    m_networkProblemView->deleteLater();
    m_networkProblemView = nullptr;
    updateBarLook();
}

bool NVRootViewController::isStateViewShown() const
{
    return m_networkProblemView && !m_networkProblemView->isHidden();
}

NVRootViewController::ContentLoad NVRootViewController::beginContentLoad()
{
    ContentLoad load;
    load.m_screen = this;
    // Each load gets a number one above the newest so far.
    load.m_number = ++m_newestLoad;
    return load;
}

void NVRootViewController::contentLoaded()
{
    m_contentLoaded = true;
    dismissNetwrokProblemView();
    contentReplaced();
}

void NVRootViewController::contentLoadFailed()
{
    if (!m_contentLoaded)
        showNetworkProblemView();
}

void NVRootViewController::updateBarLook()
{
    if (auto *navigation = qobject_cast<CustomNavigationVC *>(navigationController()))
        navigation->updateBarLook();
}

NVRootViewControllerDelegate *NVRootViewController::nvRootViewControllerDelegate() const
{
    // A delegate that was a QObject and has been destroyed reads as null rather than as a dangling
    // pointer.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void NVRootViewController::setNvRootViewControllerDelegate(NVRootViewControllerDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = !m_delegateObject.isNull();
}

void NVRootViewController::requestCauseNetworkProblem()
{
    if (NVRootViewControllerDelegate *delegate = nvRootViewControllerDelegate()) {
        delegate->requestNow();
        return;
    }
    // Nobody to ask: nothing is loading.
    if (m_networkProblemView)
        m_networkProblemView->setLoading(false);
}
