#pragma once

#include <functional>

class QWidget;

// A touch on a form that no control takes (its background, a label, an empty
// row) ends editing there, as a tap beside a field puts the keyboard away on
// the phone. Fields and buttons take their own touches, so a tap on them is
// not such a touch.
namespace TouchOutsideFields {

// Watches `area` for as long as it exists. Each such touch runs `touched`
// when given (a screen that does more on it, or ends editing in fewer
// fields), otherwise ends editing in every field of `area`.
void install(QWidget *area, std::function<void()> touched = {});

} // namespace TouchOutsideFields
