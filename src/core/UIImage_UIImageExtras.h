#pragma once

#include <QImage>
#include <QSizeF>

namespace UIImageExtras {

// The image stretched to exactly that size in points (aspect ratio not kept),
// at the main screen's device pixel ratio.
QImage TransformtoSize(const QImage &image, const QSizeF &size);
// The same at a device pixel ratio of 1; writes the screen's ratio to the log.
QImage IcontoSize(const QImage &image, const QSizeF &size);

} // namespace UIImageExtras
