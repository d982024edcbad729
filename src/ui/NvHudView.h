#pragma once

#include <QString>

class ViewController;

// A class-method front for the app's progress HUD.
class NvHudView
{
public:
    enum class MaskType { None, Black };

    static void showHudViewWithText(const QString &text);
    static void showErrorWithText(const QString &text);
    static void showHudViewWithController(ViewController *controller, const QString &text);
    // The spinner over a black mask that blocks touches; later HUDs have no mask.
    static void showHudViewWithBlack(const QString &unused = {});
    static void dismiss();

    // The mask of the HUD now on screen (None once that HUD is gone).
    static MaskType currentMaskType();
    // The mask new HUDs get (None except inside showHudViewWithBlack).
    static MaskType defaultMaskType();
};
