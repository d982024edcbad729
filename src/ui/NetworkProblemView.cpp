/*
 * Builds the network-problem view from its nib and sizes it to the window. It turns a refresh tap
 * into one delegate call, guarded by a loading flag. Within this file, only setLoading(false)
 * clears that flag, which also re-enables the button.
 */
#include "NetworkProblemView.h"

#include "BaseViewNibs.h"
#include "platform/Button.h"
#include "platform/Nib.h"
#include "platform/Settings.h"
#include "platform/Window.h"

#include <QLabel>

NetworkProblemView::NetworkProblemView(QWidget *parent) : QWidget(parent) {}

NetworkProblemView *NetworkProblemView::initNetworkProblemWithDelegate(NetworkProblemViewDelegate *delegate)
{
    // The nibs are registered lazily, the first time this view is asked for.
    if (!Nib::has(QStringLiteral("NetworkProblemView")))
        registerBaseViewNibs();
    const QList<QObject *> objects = Nib::load(QStringLiteral("NetworkProblemView"));
    // Only the first loaded object is kept, and only if it is a NetworkProblemView. Every other
    // object from the nib is deleted, so a nib starting with anything else returns null and leaves
    // nothing behind.
    NetworkProblemView *view = objects.isEmpty() ? nullptr : qobject_cast<NetworkProblemView *>(objects.first());
    for (QObject *object : objects) {
        if (object != view)
            delete object;
    }
    if (!view)
        return nullptr;
    // Fills the live window when there is one, otherwise a rectangle of the configured window size
    // at the origin.
    const QRect bounds = Window::hasInstance() ? Window::instance()->rect() : QRect(QPoint(), Settings::windowSize());
    view->setGeometry(bounds);
    view->setNetworkProblemDelegate(delegate);
    view->showDefaultNetworkProblemInfo();
    return view;
}

void NetworkProblemView::showDefaultNetworkProblemInfo()
{
    if (networkProblemLabel)
        networkProblemLabel->setText(QStringLiteral("网络不给力哦！"));
}

void NetworkProblemView::refreshButton()
{
    // A tap while loading, or with no delegate, does nothing, so repeated taps send a single
    // request.
    if (m_loading || !m_delegate)
        return;
    // Set before the delegate call, so taps arriving while that request is handled are already
    // ignored.
    setLoading(true);
    m_delegate->requestCauseNetworkProblem();
}

void NetworkProblemView::setLoading(bool loading)
{
    m_loading = loading;
    if (refreshButtonView)
        refreshButtonView->setEnabled(!loading);
}
