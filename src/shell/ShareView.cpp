/*
 * Shows the share panel as a bottom sheet. shareViewController builds a dimming ShareOverlay over
 * the root view, reparents the panel into it and animates both in over 0.3 s. exit animates them
 * out, then hides the panel and deletes the overlay. m_overlay is the state they share: it is
 * non-null while the panel is up, and each of the two methods resets it. Taps on the overlay call
 * exit, taps on the panel are swallowed, and clickshare sends to the target picked by the button
 * tag before closing.
 */
#include "ShareView.h"

#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/SocialShare.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QString kInvitation = QStringLiteral("您有一封来自好友的邀请函，来和我一起加入互金正规军Quorvel吧");

// The dimming layer under the panel; a tap on it closes the panel.
class ShareOverlay : public QWidget
{
public:
    explicit ShareOverlay(ShareView *panel, QWidget *parent) : QWidget(parent), m_panel(panel)
    {
        setObjectName(QStringLiteral("shareOverlay"));
    }
    // alpha runs from 0 to 1, and paintEvent scales it to 0–255. The 0.6 used by the animations
    // therefore paints at 153.
    void setAlpha(double alpha)
    {
        m_alpha = alpha;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(45, 45, 45, int(m_alpha * 255)));
    }
    // Accepting the press is what makes this widget receive the matching release.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // Only a release inside the overlay closes the panel, so a drag that ends outside it
        // leaves the panel up.
        if (m_panel && rect().contains(event->position().toPoint()))
            m_panel->exit();
    }

private:
    QPointer<ShareView> m_panel;
    double m_alpha = 0;
};

} // namespace

ShareView::ShareView(QWidget *parent) : QWidget(parent) {}

ShareView::~ShareView()
{
    // The overlay may be the one deleting us; it goes on the next turn either way.
    if (m_overlay)
        m_overlay->deleteLater();
}

// Swallowing presses and releases keeps taps on the panel from reaching the overlay beneath, which
// would close it.
void ShareView::mousePressEvent(QMouseEvent *event) { event->accept(); }

void ShareView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    tapSelf();
}

void ShareView::closeEvent(QCloseEvent *event)
{
    event->accept();
    exit();
}

void ShareView::shareViewController(ViewController *controller)
{
    Window *window = Window::instance();
    ViewController *root = window->rootViewController();
    // Falls back to the window itself when there is no root controller.
    QWidget *host = root ? root->view() : static_cast<QWidget *>(window);
    if (m_overlay) {
        // Shown again while still up: keep the panel, drop the old overlay.
        setParent(nullptr);
        delete m_overlay.data();
    }
    auto *overlay = new ShareOverlay(this, host);
    m_overlay = overlay;
    overlay->setGeometry(host->rect());
    const int height = overlay->height();
    // Uses the panel's own height when it has one, which the nib fixes at 170, and otherwise uses
    // 180.
    const int panelHeight = this->height() > 0 ? this->height() : 180;
    setParent(overlay);
    // The panel starts just below the overlay's bottom edge. With an 800-high overlay and a 170
    // panel, y moves from 800 up to 630.
    setGeometry(0, height, overlay->width(), panelHeight);
    overlay->show();
    overlay->raise();
    show();
    QPointer<ShareView> self(this);
    Animation::run(overlay, 0.3, [self, overlay, height, panelHeight](double p) {
        overlay->setAlpha(0.6 * p);
        if (self)
            self->move(0, height - int(panelHeight * p));
    });
    if (controller)
        controller->addPopup(this);
    // Checks the installed apps on every showing, so the buttons' enabled state matches the device
    // at that moment.
    scanAppIsInstall();
}

void ShareView::scanAppIsInstall()
{
    const bool weChat = SocialShare::isWeChatInstalled();
    if (wxShareButton)
        wxShareButton->setEnabled(weChat);
    if (wxShareFriendsButton)
        wxShareFriendsButton->setEnabled(weChat);
    if (sinaShareButton)
        sinaShareButton->setEnabled(SocialShare::isWeiboInstalled());
}

void ShareView::clickshare(Button *sender)
{
    // A null sender gives tag 0, which falls to default and only closes the panel.
    const int tag = sender ? sender->tag() : 0;
    switch (tag) {
    case kWeChatTag:
        SocialShare::sendWeChatWebPage(SocialShare::WeChatScene::Session, titleString, contentString, shareImage,
                                       urlString);
        break;
    case kMomentsTag:
        // For Moments, the fixed invitation text is sent as the title in place of titleString.
        SocialShare::sendWeChatWebPage(SocialShare::WeChatScene::Timeline, kInvitation, contentString, shareImage,
                                       urlString);
        break;
    case kWeiboTag:
        // Weibo takes plain text, so the content and the link are joined with a space.
        SocialShare::sendWeiboText(QStringLiteral("%1 %2").arg(contentString, urlString),
                                   {{QStringLiteral("ShareMessageFrom"), QStringLiteral("shareView")}});
        break;
    default:
        break;
    }
    exit();
}

void ShareView::exit()
{
    // Returns at once when the panel is not showing, so a second call to exit does nothing.
    QWidget *overlay = m_overlay;
    if (!overlay)
        return;
    auto *dim = static_cast<ShareOverlay *>(overlay);
    const int height = overlay->height();
    // The slide starts from wherever the panel currently is. With height 800 and startY 700, the
    // panel sits at y 750 when p is 0.5.
    const int startY = y();
    QPointer<ShareView> self(this);
    QPointer<QWidget> guard(overlay);
    Animation::run(overlay, 0.3,
                   [self, dim, height, startY](double p) {
                       dim->setAlpha(0.6 * (1.0 - p));
                       if (self)
                           self->move(0, startY + int((height - startY) * p));
                   },
                   [self, guard] {
                       if (self) {
                           self->hide();
                           self->setParent(nullptr);
                       }
                       if (guard) {
                           guard->hide();
                           guard->deleteLater();
                       }
                   });
    // Cleared at once, not when the animation ends, so isShown reports false straight away and a
    // repeat call to exit returns early.
    m_overlay = nullptr;
}
