#pragma once

#include <QColor>

// The application's colours that every widget draws with unless it sets its
// own, installed once, right after the application's style (Label::install):
// calling it again does nothing new.
//
// The selection: selected text is drawn in selectedText() on selection(), in
// every colour group, so that it reads at 4.5:1 or more in every field,
// whatever the field's own background (the selection is opaque).
namespace AppPalette {

void install();

QColor selection();
QColor selectedText();

} // namespace AppPalette
