#pragma once

#include <QPointer>
#include <QWidget>

class Button;
class ImageView;
class QLabel;

// Told when the user asks to try again from the network-problem view.
class NetworkProblemViewDelegate
{
public:
    virtual ~NetworkProblemViewDelegate() = default;
    virtual void requestCauseNetworkProblem() {}
};

// A full-screen "no network" notice with a refresh button, from the nib
// "NetworkProblemView". Widgets: "networkProblemImgView", "networkProblemLabel",
// "refreshButton". A tap on refresh shows that it is loading (the button
// disabled, titled "加载中…") and asks the delegate once; it stays so until
// the screen shows the view again (the retry failed) or takes it away: a
// person sees that the tap was taken, and further taps send nothing meanwhile.
class NetworkProblemView : public QWidget
{
    Q_OBJECT
public:
    explicit NetworkProblemView(QWidget *parent = nullptr);

    // The nib's view sized to the window, with the delegate (not owned) and the default text.
    static NetworkProblemView *initNetworkProblemWithDelegate(NetworkProblemViewDelegate *delegate);

    NetworkProblemViewDelegate *networkProblemDelegate() const { return m_delegate; }
    void setNetworkProblemDelegate(NetworkProblemViewDelegate *delegate) { m_delegate = delegate; }

    void showDefaultNetworkProblemInfo();
    void refreshButton();

    bool isLoading() const { return m_loading; }
    void setLoading(bool loading);

    // Outlets (set by the nib).
    QPointer<ImageView> networkProblemImgView;
    QPointer<QLabel> networkProblemLabel;
    QPointer<Button> refreshButtonView;

private:
    NetworkProblemViewDelegate *m_delegate = nullptr;
    bool m_loading = false;
};
