/*
 * Reads the primary screen's device pixel ratio, or 1 without a GUI application or screen.
 */
#include "ScreenScale.h"

#include <QGuiApplication>
#include <QScreen>

namespace ScreenScale {

qreal mainScreenScale()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 1.0;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

} // namespace ScreenScale
