/*
 * Wraps the platform Hud with an optional black mask that blocks touches. Showing a spinner drops
 * any earlier mask. A new mask is added as a window overlay only while the default mask type is
 * Black, and it is tied to the Hud state it was shown with. The mask polls every 50 ms and deletes
 * itself once Hud::current() differs from that state, so it leaves however the HUD ends.
 */
#include "NvHudView.h"

#include "platform/Hud.h"
#include "platform/Window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

NvHudView::MaskType g_defaultMask = NvHudView::MaskType::None;

// The black mask under a HUD: swallows every touch and goes away with the HUD
// it was shown for, however that HUD is hidden.
class HudMask : public QWidget
{
public:
    explicit HudMask(const Hud::State &shownWith) : m_state(shownWith)
    {
        setObjectName(QStringLiteral("hudMask"));
        setAttribute(Qt::WA_NoSystemBackground);
        auto *watch = new QTimer(this);
        watch->setInterval(50);
        // Polling catches a HUD hidden through Hud directly, bypassing dismiss().
        connect(watch, &QTimer::timeout, this, [this] { checkHud(); });
        watch->start();
    }
    bool stillShown() const { return Hud::current() == m_state; }
    void checkHud()
    {
        if (!stillShown())
            deleteLater();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 128));
    }
    // Accepting the presses and releases keeps them from reaching the widgets below the mask.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }

private:
    Hud::State m_state;
};

QPointer<HudMask> g_mask;

void dropMask()
{
    if (g_mask) {
        // Hidden at once, because deleteLater() deletes only when the event loop next runs.
        g_mask->hide();
        g_mask->deleteLater();
        g_mask = nullptr;
    }
}

void showMaskFor(const Hud::State &state)
{
    dropMask();
    // With no window there is nothing to attach the mask to, so the spinner runs unmasked.
    if (g_defaultMask != NvHudView::MaskType::Black || !Window::hasInstance())
        return;
    g_mask = new HudMask(state);
    Window::instance()->addOverlay(g_mask);
}

void showSpinner(const QString &text)
{
    Hud::showSpinner(text);
    // The state is read after showing, so the mask follows this spinner rather than the previous
    // HUD.
    showMaskFor(Hud::current());
}

} // namespace

void NvHudView::showHudViewWithText(const QString &text) { showSpinner(text); }

void NvHudView::showErrorWithText(const QString &text)
{
    // An error HUD never gets a mask.
    dropMask();
    Hud::showError(text);
}

void NvHudView::showHudViewWithController(ViewController *controller, const QString &text)
{
    Q_UNUSED(controller);
    showSpinner(text);
}

void NvHudView::showHudViewWithBlack(const QString &unused)
{
    Q_UNUSED(unused);
    g_defaultMask = MaskType::Black;
    showSpinner(QString());
    // Restored right away, so later HUDs get no mask.
    g_defaultMask = MaskType::None;
}

void NvHudView::dismiss()
{
    dropMask();
    Hud::hide();
}

NvHudView::MaskType NvHudView::currentMaskType()
{
    // A mask whose HUD has ended, but whose timer has not yet fired, already reads None.
    return (g_mask && g_mask->stillShown()) ? MaskType::Black : MaskType::None;
}

NvHudView::MaskType NvHudView::defaultMaskType() { return g_defaultMask; }
