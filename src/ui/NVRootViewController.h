#pragma once

#include "NetworkProblemView.h"
#include "platform/ViewController.h"

#include <QPointer>

#include <utility>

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
//
// A screen that loads its content on entry (and again on appearing, on a
// pull-down or from the retry view) runs each load through ContentLoad:
// loads may overlap, and only the newest one's answers count, so an older
// answer arriving last neither shows what is no longer current nor brings
// back a failure already retried. A failed load leaves content on show as it
// is; before any content came, the retry view lies over the screen.
class NVRootViewController : public ViewController, public NetworkProblemViewDelegate
{
    Q_OBJECT
public:
    // One load of the screen's content.
    class ContentLoad
    {
    public:
        // Whether the screen lives and no load of it began after this one.
        bool isNewest() const { return m_screen && m_screen->m_newestLoad == m_number; }
        // The answer's handler, run only while the load is the newest (it may
        // then use the screen freely); a handler for each call of a load made
        // of several.
        template <typename Handler>
        auto ifNewest(Handler handler) const
        {
            return [load = *this, handler = std::move(handler)](auto &&...answer) mutable {
                if (load.isNewest())
                    handler(std::forward<decltype(answer)>(answer)...);
            };
        }

    private:
        friend class NVRootViewController;
        QPointer<NVRootViewController> m_screen;
        quint64 m_number = 0;
    };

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

    // Whether a load has brought the screen's content.
    bool isContentLoaded() const { return m_contentLoaded; }

protected:
    void viewWillAppear(bool animated) override;

    // Starts a load; the loads begun before no longer count.
    ContentLoad beginContentLoad();
    // The newest load brought the content: the retry view goes, and the
    // pop-ups opened on the content it replaces close as their cancel
    // (ViewController::contentReplaced()). Said before the screen takes the
    // new content in, so a cancel still finds the old one.
    void contentLoaded();
    // The newest load failed and its error has shown its message, which goes
    // after a moment: content on show stays, and with none yet the retry
    // view says what happened and offers to load again.
    void contentLoadFailed();

private:
    void updateBarLook();
    quint64 m_newestLoad = 0;
    bool m_contentLoaded = false;
    QPointer<NetworkProblemView> m_networkProblemView;
    NVRootViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
};
