#pragma once

// Reading a percent-escape, at any depth, for the key's reader and the
// scanner alike.

#include "core/TextScan.h"

#include <QChar>
#include <QtGlobal>

namespace NvLogMask::Rules {

// A percent-escape at `at` of `text` (a QStringView or a counted text): "%3D",
// or the same escaped again at any depth ("%253D", "%2525253D": a "%" is
// "%25" once more each time), read as the byte it stands for, with its
// written length; byte -1 when there is none. `deep` false reads one level.
struct EscapedByte
{
    int byte = -1;
    qsizetype length = 0;
};
template <typename Text> EscapedByte escapedByteAt(const Text &text, qsizetype at, bool deep)
{
    using TextScan::hexDigit;
    const qsizetype n = text.size();
    if (at + 2 >= n || text.at(at) != u'%')
        return {};
    qsizetype i = at + 1;
    while (deep && i + 3 < n && text.at(i) == u'2' && text.at(i + 1) == u'5' && hexDigit(text.at(i + 2)) >= 0 && hexDigit(text.at(i + 3)) >= 0)
        i += 2;
    const int high = hexDigit(text.at(i));
    const int low = hexDigit(text.at(i + 1));
    if (high < 0 || low < 0)
        return {};
    return {high * 16 + low, i + 2 - at};
}

} // namespace NvLogMask::Rules
