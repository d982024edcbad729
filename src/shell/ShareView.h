#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class Button;
class ViewController;

// The invitation's share panel: slides up from the bottom over a dimming
// overlay and sends the link to WeChat (chat or moments) or Weibo. Buttons:
// "wxShareButton" (tag 100), "wxShareFriendsButton" (110), "sinaShareButton" (111).
class ShareView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWeChatTag = 100;
    static constexpr int kMomentsTag = 110;
    static constexpr int kWeiboTag = 111;

    explicit ShareView(QWidget *parent = nullptr);
    ~ShareView() override;

    // Shows the panel over the window's root screen (the controller is not used).
    void shareViewController(ViewController *controller);
    void scanAppIsInstall();
    void clickshare(Button *sender);
    // Slides the panel away; it can be shown again.
    void exit();
    void tapSelf() {}

    // The full-screen dimming overlay while the panel is shown.
    QWidget *shareView() const { return m_overlay; }
    bool isShown() const { return m_overlay && m_overlay->isVisible(); }

    QString urlString;
    QString titleString;
    QString contentString;
    QImage shareImage;

    // Outlets (set by the nib).
    QPointer<Button> wxShareFriendsButton;
    QPointer<Button> wxShareButton;
    QPointer<Button> sinaShareButton;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Closed from outside (its screen changed under it): as a tap beside it.
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<QWidget> m_overlay;
};
