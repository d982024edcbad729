#pragma once

// The scanner of free text (NvLogMask_Text.cpp), for the line's cut.

#include <QString>

namespace NvLogMask::Scan {

enum class Scope { Everything, Numbers };

// `text` masked; `cut`: the text is the start of a longer one, cut at its
// end, so a word that its end splits may be the start of a secret.
QString maskedIn(const QString &text, Scope scope, bool cut = false);

} // namespace NvLogMask::Scan
