#pragma once

class QWidget;

// A pop-up (a card or alert laid over the screens) whose input is a text
// field takes the keyboard focus into that field when it appears, as a phone
// brings up its keyboard with such a card, and gives it back when it goes:
// to the widget that had it before, when that one can still take it, or to
// nothing, never to whatever comes next in the tab chain of the screens
// beneath (a field the user cannot see being typed into).
//
// The window's overlay layer applies this to every widget shown on it, and
// ModalView to itself; a pop-up built on either needs nothing of its own.
namespace PopupFocus {

// The pop-up has just appeared: its first text field that takes typing
// (visible, enabled, not read-only, in the order Tab would visit them) gets
// the focus, unless the focus is in the pop-up already. A pop-up without
// such a field leaves the focus where it is.
void popupShown(QWidget *popup);

// A layer that must have the keyboard whatever it holds (the lock screen):
// editing ends where the focus is now, and the layer's first text field, or
// else the layer itself, takes the focus. popupClosing() gives it back.
void takeFocus(QWidget *layer);

// The pop-up is going (call it while the focus may still be inside it):
// when the focus is inside it or nowhere, it goes back to where it was
// before popupShown() took it, when that widget is still shown and enabled,
// or nowhere. A focus the app has since put elsewhere stays where it is.
void popupClosing(QWidget *popup);

} // namespace PopupFocus
