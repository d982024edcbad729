#include "NvLogMaskKeys.h"

#include "NvLogMask.h"
#include "NvLogMaskEscapes.h"
#include "NvLogMaskKeyRows.h"
#include "NvLogMaskReads.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <vector>

namespace NvLogMask::Rules {

namespace {

// As many families as the rows name.
constexpr size_t families()
{
    size_t count = 0;
    for (const KeyRow &row : kKeys)
        count = std::max(count, size_t(row.family) + 1);
    return count;
}
constexpr size_t kFamilies = families();

// How often keyKind() goes over a key: once to normalise it, once to split
// it into words, and once more for each row that looks for its spelling
// anywhere in the key (the other rows read a few characters at one end, and
// a word is compared by sameWord(), which counts its own reads).
constexpr qint64 keyKindPasses()
{
    qint64 passes = 2;
    for (const KeyRow &row : kKeys)
        passes += row.where == Where::Has || row.where == Where::HasAsWords ? 1 : 0;
    return passes;
}

bool isIdeograph(QChar c) { return (c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF) || (c.unicode() >= 0xF900 && c.unicode() <= 0xFAFF); }

// The words of a key: "repaymentTime" is "repayment" and "Time", "pay_pwd"
// "pay" and "pwd", "HTTPTime" "HTTP" and "Time", "CVV2码" "CVV2" and "码".
template <typename F> void forEachWord(QStringView key, F &&f)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i <= key.size(); ++i) {
        const bool part = i < key.size() && key.at(i).isLetterOrNumber();
        if (start < 0) {
            start = part ? i : -1;
            continue;
        }
        const bool camel = part && i > start && key.at(i).isUpper()
                           && (!key.at(i - 1).isUpper() || (i + 1 < key.size() && key.at(i + 1).isLower()));
        // Chinese beside Latin letters or digits: a word ends where the writing changes.
        const bool script = part && isIdeograph(key.at(i)) != isIdeograph(key.at(i - 1));
        if (!part || camel || script) {
            f(key.mid(start, i - start));
            start = part ? i : -1;
        }
    }
}

} // namespace

bool sameWord(QStringView word, Spelling spelling)
{
    Reads::lookedUp(word.left(qsizetype(spelling.size())), 1);
    return word.compare(view(spelling), Qt::CaseInsensitive) == 0;
}

namespace {

// A key as it was meant, before it is read: percent-escapes decoded however
// deep ("user%255BpayPwd%255D"), full-width forms read as their ASCII
// ("ｐｗｄ"), characters nobody sees dropped ("p\u200Bwd").
QString plainKey(QStringView key)
{
    QString decoded;
    if (key.contains(u'%')) {
        QByteArray bytes;
        bytes.reserve(key.size());
        for (qsizetype at = 0; at < key.size();) {
            const EscapedByte escaped = escapedByteAt(key, at, true);
            if (escaped.byte >= 0) {
                bytes.append(char(escaped.byte));
                at += escaped.length;
            } else {
                bytes.append(QStringView(key.mid(at, 1)).toUtf8());
                ++at;
            }
        }
        decoded = QString::fromUtf8(bytes);
        key = decoded;
    }
    QString out;
    out.reserve(key.size());
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            out.append(QChar(char16_t(u - 0xFEE0)));
        else if (!isInvisible(c))
            out.append(c);
    }
    return out;
}

// What the rows say of one field: the families it belongs to.
std::array<bool, kFamilies> familiesOf(QStringView field)
{
    std::array<bool, kFamilies> family{};
    // The key without case or separators, and where each of its words starts in it.
    QString k;
    k.reserve(field.size());
    std::vector<bool> starts; // starts[i]: a word starts (or the last one ends) at i of k
    QStringView first;
    QStringView last;
    std::array<bool, std::size(kKeys)> wordMatches{};
    forEachWord(field, [&](QStringView word) {
        if (first.isNull())
            first = word;
        last = word;
        starts.resize(k.size() + 1, false);
        starts[k.size()] = true;
        for (const QChar c : word)
            k.append(c.toLower());
        for (size_t r = 0; r < std::size(kKeys); ++r) {
            if (kKeys[r].where == Where::WordIs)
                wordMatches[r] = wordMatches[r] || sameWord(word, kKeys[r].spelling);
        }
    });
    if (k.isEmpty())
        return family;
    starts.resize(k.size() + 1, false);
    starts[k.size()] = true;
    // Words crossed strictly inside [from, to): counted from the left.
    std::vector<int> crossed(k.size() + 1, 0);
    for (qsizetype i = 1; i <= k.size(); ++i)
        crossed[i] = crossed[i - 1] + (i < k.size() && starts[i] ? 1 : 0);
    const QStringView key(k);
    // A spelling as words of their own: ending with a word where it runs
    // into the next ("idNo", not "idNotice"), and not inside a word that only
    // holds it, of those written for that spelling ("bid" of "bidNumber",
    // "keyword"; but "bidKey" holds a key). Such a word excuses only where
    // one of the key's words starts with it ("monkeyTest", "assignedTo",
    // "bid_no"), never from inside another ("commonkey", "codesign").
    const auto asWords = [&](qsizetype from, qsizetype to, Spelling spelling) {
        const bool crosses = to - 1 > from && crossed[to - 1] - crossed[from] > 0;
        if (crosses && !starts[to])
            return false;
        return std::none_of(std::begin(kWordsAroundKeys), std::end(kWordsAroundKeys), [&](const WordAroundKey &around) {
            if (!spelling.starts_with(around.key))
                return false;
            const QStringView holder = view(around.word);
            const qsizetype start = from - holder.indexOf(view(around.key));
            return start >= 0 && starts[start] && key.mid(start).startsWith(holder);
        });
    };
    // What a "…code" key codes: what stands before its last "code" (码, and
    // a 编 or 代 before it: "订单编码", "错误代码").
    QStringView coded;
    for (const QStringView ending : {QStringView(u"code"), QStringView(u"码"), QStringView(u"碼")}) {
        if (key.endsWith(ending)) {
            coded = key.chopped(ending.size());
            if (ending.size() == 1 && !coded.isEmpty() && QStringView(u"编編代").contains(coded.back()))
                coded.chop(1);
            break;
        }
    }
    const auto found = [&](Spelling spelling, bool words) {
        const QStringView s = view(spelling);
        for (qsizetype at = key.indexOf(s); at >= 0; at = key.indexOf(s, at + 1)) {
            if (!words || asWords(at, at + s.size(), spelling))
                return true;
        }
        return false;
    };
    for (size_t r = 0; r < std::size(kKeys); ++r) {
        const KeyRow &row = kKeys[r];
        const QStringView s = view(row.spelling);
        bool match = false;
        switch (row.where) {
        case Where::Is: match = key == s; break;
        case Where::Has: match = found(row.spelling, false); break;
        case Where::HasAsWords: match = found(row.spelling, true); break;
        case Where::StartsWith: match = key.startsWith(s); break;
        case Where::EndsWith: match = key.endsWith(s); break;
        case Where::WordIs: match = wordMatches[r]; break;
        case Where::FirstWordIs: match = !first.isNull() && sameWord(first, row.spelling); break;
        case Where::LastWordIs: match = !last.isNull() && sameWord(last, row.spelling); break;
        case Where::Codes: match = !coded.isEmpty() && coded.endsWith(s); break;
        }
        family[size_t(row.family)] = family[size_t(row.family)] || match;
    }
    return family;
}

std::array<bool, kFamilies> familiesOfKey(QStringView key)
{
    const QString plain = plainKey(key);
    const QStringView k(plain);
    const auto isBracket = [](QChar c) { return c == u'[' || c == u']'; };
    // A bare "code" at the end of a path ("user.code", "order.code") is the
    // bare key, whatever the path says.
    if (const qsizetype dot = k.lastIndexOf(u'.'); dot >= 0 && k.mid(dot + 1).compare(u"code", Qt::CaseInsensitive) == 0)
        return familiesOf(k.mid(dot + 1));
    if (!std::any_of(k.begin(), k.end(), isBracket))
        return familiesOf(k);
    // A form names a nested field in brackets ("user[password]", "pwd[0]",
    // "user[plainPassword][first]"): the innermost field that says something
    // of its value decides; an index, or a word no row names, leaves it to
    // the field around it.
    qsizetype end = k.size();
    while (end > 0) {
        qsizetype from = end;
        while (from > 0 && !isBracket(k.at(from - 1)))
            --from;
        const QStringView field = k.mid(from, end - from);
        if (std::any_of(field.begin(), field.end(), [](QChar c) { return c.isLetter(); })) {
            const std::array<bool, kFamilies> family = familiesOf(field);
            if (std::any_of(family.begin(), family.end(), [](bool b) { return b; }))
                return family;
        }
        end = from > 0 ? from - 1 : 0;
    }
    return {};
}

} // namespace

KeyKind keyKind(QStringView key)
{
    Reads::lookedUp(key, keyKindPasses());
    KeyKind out;
    const std::array<bool, kFamilies> family = familiesOfKey(key);
    if (family[int(Family::Result)]) {
        out.result = true;
        out.kept = Kept::Record;
        return out;
    }
    // A secret's word wins over every other word of its key ("pwdKeyboard",
    // "tokenType", "passwordExpire"); a person's data yields only to what the
    // key says it is about ("bankCardType").
    const bool about = family[int(Family::About)];
    out.password = family[int(Family::Password)];
    // A "…code" key: a one-time code's unless what it codes is a kind of
    // record ("sub_code": "ACQ.TRADE_HAS_SUCCESS").
    const bool oneTimeCode = family[int(Family::CodeKey)] && !family[int(Family::RecordKind)];
    const bool recordCode = family[int(Family::CodeKey)] && !oneTimeCode;
    const bool named = out.password || family[int(Family::Secret)] || oneTimeCode
                       || (!about && (family[int(Family::Personal)] || family[int(Family::Name)]));
    // An expiry that names no other secret may show a product's term.
    const bool expiry = !about && family[int(Family::Expiry)];
    const bool secret = named || expiry;
    const bool loginName = !secret && !about && (family[int(Family::LoginName)] || family[int(Family::Contact)]);
    // A time a secret's key holds may be the secret ("pwdTime", a birthday
    // as a PIN): only a flag or a count, which no secret is, stays there.
    out.kept = (family[int(Family::Time)] || family[int(Family::When)]) && !secret ? Kept::Time
               : family[int(Family::Count)]                                        ? Kept::Count
               : expiry && !named                                                  ? Kept::Term
                                                                                   : Kept::Nothing;
    if (secret)
        out.kind = Kind::Secret;
    else if (loginName)
        out.kind = Kind::LoginName;
    // A key that names a secret as well ("orderPwd", "cardId") keeps no record or amount.
    else if (!about && out.kept != Kept::Time && (family[int(Family::Record)] || recordCode))
        out.kept = Kept::Record;
    else if (!about && out.kept != Kept::Time && family[int(Family::Amount)])
        out.kept = Kept::Amount;
    return out;
}

namespace {

// What keyKind() said of the last key kept in each slot; a key is read again
// only when another took its slot. `hitReads` is what a look-up that finds
// its key counts as read.
KeyKind keptKeyKind(QStringView key, qint64 hitReads)
{
    struct Entry
    {
        QString key;
        KeyKind kind;
    };
    thread_local std::array<Entry, 256> cache;
    Entry &entry = cache[qHash(key) % cache.size()];
    if (entry.key.isNull() || entry.key != key) {
        entry.key = key.toString();
        entry.kind = keyKind(key);
    } else {
        Reads::lookedUp(key, hitReads);
    }
    return entry.kind;
}

} // namespace

KeyKind cachedKeyKind(QStringView key)
{
    Reads::lookedUp(key, 2); // hashed, and compared with the key kept
    return keptKeyKind(key, 0);
}

// Counted as a whole reading, kept or not: what a description reads then
// follows the members it describes, whatever the cache happens to hold.
KeyKind memberKeyKind(QStringView key) { return keptKeyKind(key, keyKindPasses()); }

bool namesPassword(QStringView key) { return memberKeyKind(key).password; }

KeyKind cachedKeyKind(const Reads::CountedText &key) { return cachedKeyKind(RawText::of(key)); }

KeyKind keyKindOfWords(const Reads::CountedText &first, const Reads::CountedText &second)
{
    const QStringView a = RawText::of(first);
    const QStringView b = RawText::of(second);
    Reads::lookedUp(a, 1); // joined
    Reads::lookedUp(b, 1);
    return keyKind(a.toString() + b.toString());
}

bool sameWord(const Reads::CountedText &word, Spelling spelling) { return sameWord(RawText::of(word), spelling); }

QString maskedLoginNameOf(const Reads::CountedText &value)
{
    const QStringView v = RawText::of(value);
    Reads::lookedUp(v, 1); // copied
    return maskedLoginName(v.toString());
}

namespace {

// The Chinese keys of free text, read off the key rows: the spellings in
// Chinese of the families that hold a secret, a phone or a record, the longest first,
// each with what the key alone says of its value.
std::vector<ChineseKey> chineseKeys()
{
    std::vector<ChineseKey> keys;
    for (const KeyRow &row : kKeys) {
        const bool read = row.family == Family::Password || row.family == Family::Secret || row.family == Family::Personal
                          || row.family == Family::Expiry
                          || row.family == Family::Name || row.family == Family::Contact || row.family == Family::Record
                          || row.family == Family::Amount;
        const bool found = row.where == Where::Has || row.where == Where::EndsWith || row.where == Where::Is;
        if (read && found && !row.spelling.empty() && row.spelling.front() >= 0x4E00)
            keys.push_back({row.spelling, row.family == Family::Name, keyKind(view(row.spelling))});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const ChineseKey &a, const ChineseKey &b) { return a.word.size() > b.word.size(); });
    return keys;
}

// A Chinese key that ends in 码 and no row names ("提现码", "订单码"), found at
// its 码: what a few characters before it code decides, as for any "…code"
// key (RecordKind). A number's 号码 is none, nor a password's 密码: their rows
// read them.
const ChineseKey *codeKeyAt(const Reads::CountedText &text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c != u'码' && c != u'碼')
        return nullptr;
    const qsizetype from = codedWordsBefore(text, at);
    if (from < at && QStringView(u"号號密").contains(text.at(at - 1)))
        return nullptr;
    thread_local ChineseKey key{u"码", false, {}};
    key.kind = cachedKeyKind(text.mid(from, at + 1 - from));
    return key.kind.matters() ? &key : nullptr;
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
    while (from > 0 && at - from < before && isIdeograph(text.at(from - 1)) && text.at(from - 1) != u'码' && text.at(from - 1) != u'碼')
        --from;
    return from;
}

const ChineseKey *chineseKeyAt(const Reads::CountedText &text, qsizetype at)
{
    static const std::vector<ChineseKey> keys = chineseKeys();
    static const qsizetype longest = keys.empty() ? 0 : qsizetype(keys.front().word.size());
    if (text.at(at).unicode() < 0x4E00)
        return nullptr;
    // The keys are compared with the few characters the longest reaches.
    const QStringView rest = RawText::of(text.mid(at, longest));
    Reads::lookedUp(rest, 1);
    for (const ChineseKey &key : keys) {
        if (rest.startsWith(view(key.word)))
            return &key;
    }
    return codeKeyAt(text, at);
}

} // namespace NvLogMask::Rules
