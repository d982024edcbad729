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
// "refreshButton".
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

    // Outlets (set by the nib).
    QPointer<ImageView> networkProblemImgView;
    QPointer<QLabel> networkProblemLabel;
    QPointer<Button> refreshButtonView;

private:
    NetworkProblemViewDelegate *m_delegate = nullptr;
};
