#pragma once

// A log-in name's value in free text, masked as maskedLoginName() masks one.

#include <QString>

namespace NvLogMask::Reads {
class CountedText;
}

namespace NvLogMask::Rules {

QString maskedLoginNameOf(const Reads::CountedText &value);

} // namespace NvLogMask::Rules
