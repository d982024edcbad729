#include "NvLogMaskChineseKeys.h"

#include "NvLogMaskKeyRows.h"
#include "NvLogMaskReads.h"

#include <algorithm>
#include <vector>

namespace NvLogMask::Rules {

namespace {

// The Chinese keys of free text, read off the key rows: the spellings in
// Chinese of the families that hold a secret, a phone or a record, the longest first,
// each with what the key alone says of its value.
std::vector<ChineseKey> chineseKeys()
{
    std::vector<ChineseKey> keys;
    for (const KeyRow &row : kKeys) {
        const bool read = row.family == Family::Password || row.family == Family::Secret || row.family == Family::CheckCode
                          || row.family == Family::Personal
                          || row.family == Family::Expiry
                          || row.family == Family::Name || row.family == Family::Contact || row.family == Family::Record
                          || row.family == Family::Amount;
        const bool found = row.where == Where::Has || row.where == Where::EndsWith || row.where == Where::Is;
        if (read && found && !row.spelling.empty() && isChinese(QChar(row.spelling.front())))
            keys.push_back({row.spelling, row.family == Family::Name, keyKind(view(row.spelling))});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const ChineseKey &a, const ChineseKey &b) { return a.word.size() > b.word.size(); });
    return keys;
}

// A Chinese key that ends in 码 and no row names ("提现码", "订单码"), found at
// its 码: what a few characters before it code decides, as for any "…code"
// key (RecordKind). A number's 号码 is none, nor a password's 密码: their rows
// read them.
std::optional<ChineseKey> codeKeyAt(const Reads::CountedText &text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c != u'码' && c != u'碼')
        return std::nullopt;
    const qsizetype from = codedWordsBefore(text, at);
    if (from < at && QStringView(u"号號密").contains(text.at(at - 1)))
        return std::nullopt;
    const ChineseKey key{u"码", false, cachedKeyKind(text.mid(from, at + 1 - from))};
    return key.kind.matters() ? std::optional(key) : std::nullopt;
}

} // namespace

qsizetype codedWordsBefore(const Reads::CountedText &text, qsizetype at)
{
    // The longest kind of record a code names, and a 编 or 代 after it.
    static const qsizetype before = [] {
        size_t longest = 0;
        for (const KeyRow &row : kKeys)
            longest = row.where == Where::Codes ? std::max(longest, row.spelling.size()) : longest;
        return qsizetype(longest) + 1;
    }();
    qsizetype from = at;
    while (from > 0 && at - from < before && isChinese(text.at(from - 1)) && text.at(from - 1) != u'码' && text.at(from - 1) != u'碼')
        --from;
    return from;
}

std::optional<ChineseKey> chineseKeyAt(const Reads::CountedText &text, qsizetype at)
{
    static const std::vector<ChineseKey> keys = chineseKeys();
    static const qsizetype longest = keys.empty() ? 0 : qsizetype(keys.front().word.size());
    if (!isChinese(text.at(at)))
        return std::nullopt;
    // The keys are compared with the few characters the longest reaches.
    const QStringView rest = RawText::of(text.mid(at, longest));
    Reads::lookedUp(rest, 1);
    for (const ChineseKey &key : keys) {
        if (rest.startsWith(view(key.word)))
            return key;
    }
    return codeKeyAt(text, at);
}

} // namespace NvLogMask::Rules
