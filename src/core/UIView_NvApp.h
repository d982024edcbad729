#pragma once

#include <QString>

class QWidget;

// Views from nibs (platform/Nib.h), added to a view. The nib is loaded with
// the receiver as its owner; its first top-level object is the view. Further
// top-level objects of the nib are kept alive by the receiver. A missing nib,
// or one whose first top-level object is not a widget, gives nullptr.
namespace NvApp {

// Adds the loaded view as a child of the receiver, keeping the nib's geometry.
QWidget *addSubViewFromNib(QWidget *view, const QString &nibName);
// The same from a bundle: nibs ship in the main bundle only, so another bundle
// identifier finds no nib (an empty one means the main bundle).
QWidget *addSubViewFromNib(QWidget *view, const QString &nibName, const QString &bundleIdentifier);
// As addSubViewFromNib, then the loaded view takes the receiver's bounds.
QWidget *attachViewFromNib(QWidget *view, const QString &nibName);
QWidget *attachViewFromNib(QWidget *view, const QString &nibName, const QString &bundleIdentifier);
// The first child view of the receiver's window; nullptr when it has none.
QWidget *rootView(const QWidget *view);

} // namespace NvApp
