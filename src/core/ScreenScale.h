#pragma once

#include <QtGlobal>

namespace ScreenScale {

// The main screen's device pixel ratio; 1 without a screen.
qreal mainScreenScale();

} // namespace ScreenScale
