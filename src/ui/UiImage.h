#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// Images of the app's resources by name, the way screens name them ("backBtn",
// "appLogo.png"): looked up under ":/images/" as given, then as .svg and .png.
// Vector images are drawn at twice their size for sharp rendering on the
// phone's 2x screens (device pixel ratio 2). A null image for an unknown name.
namespace UiImage {

QImage named(const QString &name);
QPixmap pixmap(const QString &name);
bool exists(const QString &name);

} // namespace UiImage
