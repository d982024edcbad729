#pragma once

class QWidget;

namespace ClickShield {

// Keeps a view that has just come up from taking a click the person began
// before they could see it: the second click of a fast double click on the
// button that brought the view up would land on whatever the view holds under
// the same spot. For the double-click interval after this call (on the app's
// clock) the view and everything in it take no press, release or double
// click; a press taken then does not become a click later either.
void cover(QWidget *view);

// Whether the view is still covered.
bool isCovered(const QWidget *view);

} // namespace ClickShield
