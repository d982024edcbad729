#pragma once

// The scanner of free text (NvLogMask_Text.cpp), for the line's cut.

#include "NvLogMaskReads.h"

#include <QString>

#include <optional>

namespace NvLogMask::Scan {

enum class Scope { Everything, Numbers };

// `text` masked, or nothing when nothing of it is (it stays as it is);
// `cut`: the text is the start of a longer one, cut at its end, so a word
// that its end splits may be the start of a secret. The text is read only
// through its counter.
std::optional<QString> maskedIn(const Reads::WrittenText &text, Scope scope, bool cut = false);

} // namespace NvLogMask::Scan
