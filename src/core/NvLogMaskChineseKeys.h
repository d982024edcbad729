#pragma once

// The Chinese keys of free text, which has no blanks between its words:
// found by their spelling off the key rows, the longest first, and a key
// that ends in 码 by what the few characters before it code.

#include "NvLogMaskKeys.h"

#include <optional>

namespace NvLogMask::Rules {

// A Chinese key of free text: its spelling, whether it names a person, and
// what it says of its value.
struct ChineseKey
{
    Spelling word;
    bool name;
    KeyKind kind;
};
// The Chinese key that starts at `at`, the longest that does, or none: read
// through the text's counter, as far as the longest key reaches.
std::optional<ChineseKey> chineseKeyAt(const Reads::CountedText &text, qsizetype at);
// Where the Chinese words before a code's word at `at` ("码", "Code") that may
// say what it codes start ("订单" of "订单码", "短信" of "短信Code"); `at` when none.
qsizetype codedWordsBefore(const Reads::CountedText &text, qsizetype at);

} // namespace NvLogMask::Rules
