/*
 * A navigation controller that styles its bar with the skin's main colour and a white title, and
 * gives each pushed screen a back button unless it already has a left item. setNormalNavBg and
 * showClearBG switch the bar between opaque and clear. Both go through updateBarLook, which keeps
 * the bar opaque while the top NVRootViewController shows its state view.
 */
#include "CustomNavigationVC.h"

#include "NVRootViewController.h"
#include "UiImage.h"
#include "core/NvAppSkinColor.h"
#include "core/UIImage_UIImageExtras.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationItem.h"

#include <QFont>

CustomNavigationVC::CustomNavigationVC(ViewController *root, QObject *parent) : NavigationController(root, parent) {}

void CustomNavigationVC::viewDidLoad()
{
    NavigationController::viewDidLoad();
    setNormalNavBg();
    NavigationBar *bar = navigationBar();
    bar->setTintColor(Qt::white);
    bar->setTitleColor(Qt::white);
    QFont font = bar->titleFont();
    font.setPixelSize(17);
    bar->setTitleFont(font);
    // Whether the interactive pop is enabled is read from gestureRecognizerShouldBegin once, when
    // the view loads.
    setInteractivePopEnabled(gestureRecognizerShouldBegin());
}

void CustomNavigationVC::setNormalNavBg()
{
    setBarTranslucent(false);
    updateBarLook();
}

void CustomNavigationVC::showClearBG()
{
    setBarTranslucent(true);
    updateBarLook();
}

void CustomNavigationVC::updateBarLook()
{
    // White over the retry view's pale grey would all but vanish: the bar
    // is clear only over what the screen drew to lie under it.
    const auto *screen = qobject_cast<const NVRootViewController *>(topViewController());
    const bool clear = isBarTranslucent() && !(screen && screen->isStateViewShown());
    // The colour passes through a 1×1 image and is read back from its only pixel.
    const QImage fill = createImageWithColor(NvAppSkinColor::sharedInstance().mainColor());
    navigationBar()->setBarColor(clear ? QColor(0, 0, 0, 0) : fill.pixelColor(0, 0));
    removeShadowImage();
}

void CustomNavigationVC::removeShadowImage() { navigationBar()->setShadowVisible(false); }

QImage CustomNavigationVC::createImageWithColor(const QColor &color)
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

BarButtonItem *CustomNavigationVC::createBackButton()
{
    const QImage arrow = UIImageExtras::TransformtoSize(UiImage::named(QStringLiteral("backBtn")), QSizeF(8, 15));
    // The item captures this controller and pops with animation when tapped.
    auto *item = new BarButtonItem(QPixmap::fromImage(arrow), [this] { popself(); });
    item->setObjectName(QStringLiteral("backBtn"));
    return item;
}

void CustomNavigationVC::popself() { pop(true); }

void CustomNavigationVC::push(ViewController *controller, bool animated)
{
    if (!controller)
        return;
    NavigationController::push(controller, animated);
    // A push that did not take, leaving the controller off the stack, gets no back button.
    if (!viewControllers().contains(controller))
        return;
    NavigationItem *item = controller->navigationItem();
    // The root, in a stack of one, gets no back button, and an existing left item is never
    // replaced.
    if (!item->leftItem() && viewControllers().size() >= 2)
        item->setLeftItem(createBackButton());
}

void CustomNavigationVC::pushViewController(ViewController *controller, const QString &title, bool animated)
{
    push(controller, animated);
    // The title is set only after the push has run.
    if (controller)
        controller->setTitle(title);
}
