#pragma once

#include "platform/NavigationController.h"

#include <QColor>
#include <QImage>

class BarButtonItem;

// Every tab's navigation stack: an opaque bar in the theme's main colour with
// white titles, a white back arrow of our own from the second screen on, and
// swipe-back on every level. Screens that draw under the bar switch it to the
// transparent look while they are visible; the bar is clear only while the
// top screen shows what it drew for it there (its header, its gradient).
class CustomNavigationVC : public NavigationController
{
    Q_OBJECT
public:
    explicit CustomNavigationVC(ViewController *root = nullptr, QObject *parent = nullptr);

    // The opaque bar in the main colour, no hairline.
    void setNormalNavBg();
    // The transparent bar: screens fill the area under it. The bar is clear
    // over the top screen's own content; while a view of the screen's state
    // lies there instead (the retry view of a failed load), the bar keeps the
    // opaque look over it, so that the white title and back arrow read as on
    // every other screen. The screens' layout does not change with the look.
    void showClearBG();
    // Looks again at what lies under a transparent bar (see showClearBG):
    // the base screen calls it when a view of its state comes or goes.
    void updateBarLook();
    void removeShadowImage();
    // A 1 x 1 image filled with the colour.
    static QImage createImageWithColor(const QColor &color);
    // The back item ("backBtn" at 8 x 15) that pops the top screen.
    BarButtonItem *createBackButton();
    void popself();

    // pushViewController:animated: — a pushed screen without a left item of
    // its own gets the back item from the second level on.
    void push(ViewController *controller, bool animated = true) override;
    void pushViewController(ViewController *controller, bool animated) { push(controller, animated); }
    void pushViewController(ViewController *controller, const QString &title, bool animated);

    // Swipe-back is allowed on every screen, although the back item is our own.
    bool gestureRecognizerShouldBegin() const { return true; }

protected:
    void viewDidLoad() override;
};
