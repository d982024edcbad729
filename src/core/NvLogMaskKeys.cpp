#include "NvLogMaskKeys.h"

#include "NvLogMaskEscapes.h"
#include "NvLogMaskKeyRows.h"
#include "NvLogMaskReads.h"
#include "NvLogMaskWordList.h"

#include <QByteArray>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <iterator>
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
using Families = std::array<bool, kFamilies>;

// How often keyKind() goes over a key: once to normalise it, once to part
// it and split it into words, once to join them, and once more for each row
// that looks for its spelling anywhere in the key (the other rows read a
// few characters at a word's end; sameWord() and the word list count their own).
constexpr qint64 keyKindPasses()
{
    qint64 passes = 3;
    for (const KeyRow &row : kKeys)
        passes += row.where == Where::Has || row.where == Where::BeforeWhen ? 1 : 0;
    return passes;
}

bool isLowerAsciiWord(QStringView word)
{
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
}
bool isNumber(QStringView word) { return !word.isEmpty() && word.front().isDigit(); }

// The words of a written part, as its case, separators, digits and scripts
// mark them: "repaymentTime" is "repayment" and "Time", "pay_pwd" "pay" and
// "pwd", "HTTPTime" "HTTP" and "Time", "CVV2码" "CVV", "2" and "码".
template <typename F> void forEachWrittenWord(QStringView key, F &&f)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i <= key.size(); ++i) {
        const bool part = i < key.size() && key.at(i).isLetterOrNumber();
        if (start < 0) {
            start = part ? i : -1;
            continue;
        }
        bool ends = !part;
        if (part && i > start) {
            const QChar c = key.at(i);
            const QChar before = key.at(i - 1);
            ends = (c.isUpper() && (!before.isUpper() || (i + 1 < key.size() && key.at(i + 1).isLower())))
                   // Chinese beside Latin letters or digits, digits beside letters: a word
                   // ends where the writing changes.
                   || isChinese(c) != isChinese(before) || c.isDigit() != before.isDigit();
        }
        if (ends) {
            f(key.mid(start, i - start));
            start = part ? i : -1;
        }
    }
}

// Whether `word`, in lower case, is an ordinary word that holds a secret's
// word and is none ("hairpin", "spinner", "compass", "monkey", "design"):
// the system's word list, read at build time (cmake/LogMaskWords.cmake).
bool isOrdinaryWord(QStringView word)
{
    Reads::lookedUp(word, 1);
    const std::u16string_view w(reinterpret_cast<const char16_t *>(word.utf16()), size_t(word.size()));
    return std::binary_search(std::begin(kOrdinaryWords), std::end(kOrdinaryWords), w);
}

// Whether `word` ends with a record's spelling that holds what stands at
// `at` of it ("transid" holds "sid"): the rows know that word.
bool endsWithRecord(QStringView word, qsizetype at)
{
    static const std::vector<Spelling> records = [] {
        std::vector<Spelling> out;
        for (const KeyRow &row : kKeys) {
            if (row.family == Family::Record && isLowerAsciiWord(view(row.spelling)))
                out.push_back(row.spelling);
        }
        return out;
    }();
    return std::any_of(records.begin(), records.end(), [&](Spelling record) {
        const qsizetype length = qsizetype(record.size());
        Reads::lookedUp(word.right(length), 1);
        return word.size() - length <= at && word.endsWith(view(record));
    });
}

// The words of one part of a key, lower case, one after another in
// `joined`; `starts` where each starts, and the end last.
struct Words
{
    QString joined;
    QVarLengthArray<qsizetype, 16> starts{0};

    qsizetype count() const { return starts.size() - 1; }
    QStringView word(qsizetype i) const { return QStringView(joined).mid(starts[i], starts[i + 1] - starts[i]); }
    void append(QStringView word)
    {
        joined += word;
        starts.append(joined.size());
    }
};

// A key as it was meant, before it is read: percent-escapes decoded however
// deep ("user%255BpayPwd%255D"), full-width forms read as their ASCII
// ("ｐｗｄ", "user［pwd］"), characters nobody sees dropped ("p\u200Bwd").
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

// What parts a key as a path or a form's fields do ("user[pwd]",
// "data.bank.code", "<data[verifyCode]>"): brackets of any kind, number and
// balance, tags, dots and slashes. Quotes and other marks only part words.
bool partsKey(QChar c) { return opensField(c) || closesField(c) || QStringView(u"<>./").contains(c); }
// A dot or a slash parts a path, whose parts name one field together
// ("id.number"); a bracket or a tag a form's fields, each named apart ("vcode[0]").
bool partsPath(QChar c) { return c == u'.' || c == u'/'; }

// A key read as its words, the one reading every rule of a key's kind goes
// by: its writing made plain (plainKey()), parted as a path or a form's
// fields, each part's words split by case, separators, digits and scripts,
// in lower case.
struct KeyRead
{
    Words words;                            // all its words, one after another
    QVarLengthArray<qsizetype, 8> parts{0}; // the word each part starts at, and the count of words last
    QVarLengthArray<qsizetype, 8> paths;    // for each part, the last part of the path it is in

    qsizetype partCount() const { return parts.size() - 1; }
    // The field that the parts from `p` to `last` name together ("id.number"
    // of "user.status.id.number"), as one part.
    Words partsFrom(qsizetype p, qsizetype last) const
    {
        Words out;
        for (qsizetype i = parts[p]; i < parts[last + 1]; ++i)
            out.append(words.word(i));
        return out;
    }
};
KeyRead readKey(QStringView key)
{
    const QString plain = plainKey(key);
    KeyRead read;
    QString lower; // each word in lower case, in one buffer
    qsizetype from = 0;
    QVarLengthArray<bool, 8> joins;
    bool path = false; // whether the part being read goes on a path
    for (qsizetype at = 0; at <= plain.size(); ++at) {
        if (at < plain.size() && !partsKey(plain.at(at)))
            continue;
        forEachWrittenWord(QStringView(plain).mid(from, at - from), [&read, &lower](QStringView word) {
            lower.resize(0);
            for (const QChar c : word)
                lower.append(c.toLower());
            read.words.append(lower);
        });
        if (read.words.count() > read.parts.back()) {
            read.parts.append(read.words.count());
            const qsizetype part = read.partCount() - 1;
            // Whether the part goes on the path of the one before: each path's
            // last part is read from the end, once (a hostile key has a great
            // many parts, "a.a.a…").
            joins.append(path && part > 0);
            path = at < plain.size() && partsPath(plain.at(at));
        } else if (at < plain.size() && !partsPath(plain.at(at))) {
            path = false;
        }
        from = at + 1;
    }
    read.paths.resize(read.partCount());
    for (qsizetype p = read.partCount() - 1; p >= 0; --p)
        read.paths[p] = p + 1 < read.partCount() && joins[p + 1] ? read.paths[p + 1] : p;
    return read;
}

// Whether a word beside a code names a kind of record (Where::Codes): the
// whole word in letters ("bank"); Chinese, which has no blanks between its
// words, ending with one ("提现订单").
bool namesAKind(QStringView word)
{
    static const std::pair<QSet<QString>, std::vector<Spelling>> kinds = [] {
        std::pair<QSet<QString>, std::vector<Spelling>> out;
        for (const KeyRow &row : kKeys) {
            if (row.where != Where::Codes)
                continue;
            if (isChinese(QChar(row.spelling.back())))
                out.second.push_back(row.spelling);
            else
                out.first.insert(view(row.spelling).toString());
        }
        return out;
    }();
    if (word.isEmpty())
        return false;
    if (!isChinese(word.back())) {
        Reads::lookedUp(word, 1);
        return kinds.first.contains(word.toString().toLower());
    }
    return std::any_of(kinds.second.begin(), kinds.second.end(), [word](Spelling kind) {
        Reads::lookedUp(word.right(qsizetype(kind.size())), 1);
        return word.endsWith(view(kind));
    });
}

// Where a code's word stands in `word`: "code" in a word of letters that is
// no ordinary word ("smscode", "codetype"; not "decode"), or the 码 that ends
// a Chinese word (编码, 代码); -1 when none. `coded`, when asked, the Chinese
// words before its 码 that say what it codes ("订单" of "订单编码").
qsizetype codeIn(QStringView word, QStringView *coded = nullptr)
{
    static const std::vector<KeyRow> codeRows = [] {
        std::vector<KeyRow> out;
        std::copy_if(std::begin(kKeys), std::end(kKeys), std::back_inserter(out), [](const KeyRow &row) { return row.family == Family::CodeKey; });
        return out;
    }();
    if (word.isEmpty())
        return -1;
    for (const KeyRow &row : codeRows) {
        const QStringView s = view(row.spelling);
        if (row.where == Where::Has) {
            Reads::lookedUp(word, 1);
            const qsizetype at = word.indexOf(s, 0, Qt::CaseInsensitive);
            if (at >= 0 && (word.size() == s.size() || !isOrdinaryWord(word)))
                return at;
        } else if (row.where == Where::EndsWith && isChinese(word.back()) && word.endsWith(s)) {
            if (coded) {
                *coded = word.chopped(s.size());
                if (!coded->isEmpty() && QStringView(u"编編代").contains(coded->back()))
                    coded->chop(1);
            }
            return word.size() - s.size();
        }
    }
    return -1;
}

// Whether `word` says nothing of what its key holds ("text", "value",
// "field"), so that the words before it decide.
bool saysNothing(QStringView word)
{
    return std::any_of(std::begin(kWordsSayingNothing), std::end(kWordsSayingNothing), [word](Spelling s) { return sameWord(word, s); });
}

// A part's words without those that say nothing: after its words
// ("expiryText", "ticket.value") and a member's "m" before them ("mVcode").
Words saying(const Words &words)
{
    if (words.count() == 0)
        return words;
    qsizetype first = 0;
    qsizetype last = words.count() - 1;
    while (last > first && saysNothing(words.word(last)))
        --last;
    if (last > first && sameWord(words.word(first), u"m"))
        ++first;
    // Joined to the last word ("namestr", "expirytext"): what stands before it.
    QStringView lastWord = words.word(last);
    for (const Spelling nothing : kWordsSayingNothing) {
        const qsizetype length = qsizetype(nothing.size());
        if (lastWord.size() > length + 1 && lastWord.endsWith(view(nothing))) {
            lastWord.chop(length);
            break;
        }
    }
    if (first == 0 && last == words.count() - 1 && lastWord.size() == words.word(last).size())
        return words;
    Words out;
    for (qsizetype i = first; i < last; ++i)
        out.append(words.word(i));
    out.append(lastWord);
    return out;
}

// What the rows say of one part of a key, read as written: the families it belongs to.
Families familiesOfWords(const Words &words)
{
    Families family{};
    const QStringView key(words.joined);
    if (key.isEmpty())
        return family;
    // starts[i]: a word starts (or the last one ends) at i of the key;
    // wordAt[i]: the word that holds i.
    std::vector<bool> starts(key.size() + 1, false);
    std::vector<qsizetype> wordAt(key.size(), 0);
    for (qsizetype w = 0; w < words.count(); ++w) {
        starts[words.starts[w]] = true;
        std::fill(wordAt.begin() + words.starts[w], wordAt.begin() + words.starts[w + 1], w);
    }
    starts[key.size()] = true;
    // The first and last words, a number being none ("ticket2").
    qsizetype first = 0;
    while (first < words.count() - 1 && isNumber(words.word(first)))
        ++first;
    qsizetype last = words.count() - 1;
    while (last > 0 && isNumber(words.word(last)))
        --last;
    // A spelling anywhere in the key, joined or apart: inside one word, unless
    // that word is an ordinary one ("hairpin", "monkey"; not "encpin",
    // "walletpin") or ends with a record's word that holds it ("transid");
    // or over words, to a word's end, from a word's start ("idNo", "vCode")
    // or from two letters at least of a word that is no ordinary one
    // ("useridNo", "combidNo"; not "bidNumber", "transId").
    const auto found = [&](Spelling spelling) {
        const QStringView s = view(spelling);
        const bool letters = isLowerAsciiWord(s);
        for (qsizetype at = key.indexOf(s); at >= 0; at = key.indexOf(s, at + 1)) {
            if (!letters)
                return true;
            const qsizetype w = wordAt[at];
            const qsizetype end = at + s.size();
            if (end <= words.starts[w + 1] ? !isOrdinaryWord(words.word(w)) && !endsWithRecord(words.word(w), at - words.starts[w])
                                           : starts[end] && (at == words.starts[w] || (words.starts[w + 1] - at >= 2 && !isOrdinaryWord(words.word(w)))))
                return true;
        }
        return false;
    };
    // The code's words and what each codes ("bank" of "bankCode" and of
    // "bankcode"): a code that codes no kind of record is a one-time code's.
    // A kind of record after a code's word says what of the codes it is
    // ("codeType", "codeLength", "smsCodeStatus"): a flag or a count.
    QVarLengthArray<QStringView, 4> coded;
    bool ofCodes = false;
    const auto wordBeside = [&](qsizetype i, int step) {
        for (i += step; i >= 0 && i < words.count(); i += step) {
            if (!isNumber(words.word(i)))
                return words.word(i);
        }
        return QStringView();
    };
    for (qsizetype i = 0; i < words.count(); ++i) {
        QStringView chineseCoded;
        const QStringView word = words.word(i);
        const qsizetype at = codeIn(word, &chineseCoded);
        if (at < 0)
            continue;
        const qsizetype after = isChinese(word.back()) ? word.size() : at + 4;
        coded.append(!chineseCoded.isEmpty() ? chineseCoded : at > 0 && !isChinese(word.back()) ? word.left(at) : wordBeside(i, -1));
        ofCodes = ofCodes || namesAKind(after < word.size() ? word.mid(after) : wordBeside(i, 1));
    }
    for (const KeyRow &row : kKeys) {
        const QStringView s = view(row.spelling);
        bool match = false;
        switch (row.where) {
        case Where::Is: match = key == s; break;
        case Where::Has: match = found(row.spelling); break;
        case Where::StartsWith: match = key.startsWith(s); break;
        case Where::EndsWith: match = key.endsWith(s); break;
        case Where::FirstWordIs: match = sameWord(words.word(first), row.spelling); break;
        case Where::LastWordIs: match = sameWord(words.word(last), row.spelling); break;
        // Every code names a record: a one-time code anywhere is a secret.
        case Where::Codes: break;
        // An expiry's word, then what says when, ending a word ("expireDate", "couponexpiredate").
        case Where::BeforeWhen:
            for (qsizetype at = key.indexOf(s); at >= 0 && !match; at = key.indexOf(s, at + 1)) {
                match = std::any_of(std::begin(kExpiryWhen), std::end(kExpiryWhen), [&](Spelling when) {
                    const qsizetype end = at + s.size() + qsizetype(when.size());
                    return end <= key.size() && starts[end] && key.mid(at + s.size()).startsWith(view(when));
                });
            }
            break;
        }
        family[size_t(row.family)] = family[size_t(row.family)] || match;
    }
    const bool recordKinds = !coded.isEmpty() && std::all_of(coded.begin(), coded.end(), namesAKind);
    family[size_t(Family::RecordKind)] = recordKinds;
    family[size_t(Family::Count)] = family[size_t(Family::Count)] || ofCodes;
    family[size_t(Family::CodeKey)] = !coded.isEmpty();
    return family;
}

bool any(const Families &family) { return std::any_of(family.begin(), family.end(), [](bool b) { return b; }); }

// What the rows say of one part of a key: what its words say, and what they
// say without those that say nothing ("expiryText", "skNo", "mVcode"): the
// verdict only grows with them. A code's is a record's only where both say so.
Families familiesOf(const Words &words)
{
    const Words said = saying(words);
    Families family = familiesOfWords(words);
    if (said.joined.size() == words.joined.size())
        return family;
    const Families without = familiesOfWords(said);
    const bool record = (family[int(Family::RecordKind)] || !family[int(Family::CodeKey)])
                        && (without[int(Family::RecordKind)] || !without[int(Family::CodeKey)]);
    // What the key is about, or a result's, only as written ("bankNo" is a card's, not a bank's).
    for (size_t f = 0; f < family.size(); ++f)
        family[f] = family[f] || (without[f] && f != size_t(Family::About) && f != size_t(Family::Result));
    family[int(Family::RecordKind)] = record && family[int(Family::CodeKey)];
    return family;
}

// Whether a reading says only what a value may show (a time, a flag, a
// count: "date", "status"): the parts before it may still name a secret
// ("exp.date", "smsCode[status]").
bool saysOnlyWhatShows(const Families &family)
{
    bool shows = false;
    for (size_t f = 0; f < family.size(); ++f) {
        const bool modest = f == size_t(Family::Time) || f == size_t(Family::When) || f == size_t(Family::Count)
                            || f == size_t(Family::Lifetime);
        if (family[f] && !modest)
            return false;
        shows = shows || family[f];
    }
    return shows;
}

// Whether a part's words name a secret that wins over every other word: a
// password, a credential or a one-time code.
bool namesSecret(const Families &family)
{
    return family[int(Family::Password)] || family[int(Family::Secret)] || family[int(Family::CheckCode)]
           || (family[int(Family::CodeKey)] && !family[int(Family::RecordKind)]);
}

// What the rows say of a key: of the innermost field of a path or a form's
// fields that says anything, read from its last part outwards, each time
// with the parts after it ("user[password]", "pwd[0]", "user.code",
// "card[type]", "id.number" of "user.status.id.number"; "Auth.java" names
// no "auth"), of the last few read; or of all its words together when none
// does ("order.no"); and a secret's word anywhere among its words wins as
// it does in one part ("token[type]", "smsCode[status]").
// `bare`: whether the field that decides is one word ("exp", "data.expiry").
Families familiesOfKey(const KeyRead &read, bool *bare)
{
    const auto oneWord = [](const Words &words) {
        return std::count_if(words.starts.begin(), words.starts.end() - 1, [&words](qsizetype start) {
                   return !isNumber(QStringView(words.joined).mid(start, 1));
               }) == 1;
    };
    // A hostile key of a great many parts ("a.a.a…") is read whole, as one
    // part: only its last few parts are read apart.
    constexpr qsizetype kPartsReadApart = 8;
    const Families together = familiesOf(read.words);
    *bare = oneWord(saying(read.words));
    if (read.partCount() <= 1)
        return together;
    Families family = together;
    Families shows{}; // the first reading that says only what a value may show
    bool showsBare = false;
    bool found = false;
    for (qsizetype p = read.partCount() - 1; p >= 0 && read.partCount() - p <= kPartsReadApart; --p) {
        if (p == 0 && read.paths[0] == read.partCount() - 1)
            break; // the whole key, read together already
        // The rows go over the key's words together, and over these once more.
        const Words part = read.partsFrom(p, read.paths[p]);
        Reads::lookedUp(part.joined, keyKindPasses());
        Families said = familiesOf(part);
        if (saysOnlyWhatShows(said) && !any(shows)) {
            shows = said;
            showsBare = oneWord(saying(part));
        } else if (any(said) && !saysOnlyWhatShows(said)) {
            for (size_t f = 0; f < said.size(); ++f)
                said[f] = said[f] || shows[f];
            family = said;
            *bare = oneWord(saying(part));
            found = true;
            break;
        }
    }
    if (!found && any(shows) && saysOnlyWhatShows(together)) {
        family = shows;
        *bare = showsBare;
    }
    if (namesSecret(together) && !namesSecret(family)) {
        family[int(Family::Result)] = false;
        family[int(Family::Password)] = family[int(Family::Password)] || together[int(Family::Password)];
        family[int(Family::CheckCode)] = family[int(Family::CheckCode)] || together[int(Family::CheckCode)];
        family[int(Family::Secret)] = true;
    }
    return family;
}

} // namespace

bool sameWord(QStringView word, Spelling spelling)
{
    Reads::lookedUp(word.left(qsizetype(spelling.size())), 1);
    return word.compare(view(spelling), Qt::CaseInsensitive) == 0;
}

QList<QStringList> keyWords(QStringView key)
{
    const KeyRead read = readKey(key);
    QList<QStringList> out;
    for (qsizetype p = 0; p < read.partCount(); ++p) {
        QStringList words;
        for (qsizetype i = read.parts[p]; i < read.parts[p + 1]; ++i)
            words << read.words.word(i).toString();
        out << words;
    }
    return out;
}

// Where the extension of a source file's name starts ("PayPasswordForm.cpp"), or -1.
qsizetype sourceFileExtension(QStringView key)
{
    const qsizetype dot = key.lastIndexOf(u'.');
    const bool source = dot > 0 && isAsciiLetter(key.at(dot - 1))
                        && std::any_of(std::begin(kSourceFileExtensions), std::end(kSourceFileExtensions),
                                       [tail = key.mid(dot + 1)](Spelling extension) { return tail == view(extension); });
    return source ? dot : -1;
}

KeyKind keyKind(QStringView key)
{
    Reads::lookedUp(key, keyKindPasses());
    KeyKind out;
    // A source file's name says what its words say; where its line's number
    // follows it, the scanner reads no key in it.
    if (const qsizetype extension = sourceFileExtension(key); extension > 0) {
        out = keyKind(key.left(extension));
        out.sourceFile = true;
        return out;
    }
    const KeyRead read = readKey(key);
    out.opensWithCode = read.words.count() > 0 && codeIn(read.words.word(0)) == 0;
    out.bareCode = out.opensWithCode && read.words.count() == 1 && (sameWord(read.words.word(0), u"code") || read.words.word(0).size() == 1);
    const Families family = familiesOfKey(read, &out.bare);
    out.message = family[int(Family::Message)];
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
    out.checkCode = family[int(Family::CheckCode)];
    // A key with a code's word: a one-time code's unless what each of its
    // codes codes is a kind of record ("sub_code": "ACQ.TRADE_HAS_SUCCESS").
    const bool oneTimeCode = family[int(Family::CodeKey)] && !family[int(Family::RecordKind)];
    const bool recordCode = family[int(Family::CodeKey)] && !oneTimeCode;
    const bool named = out.password || family[int(Family::Secret)] || out.checkCode || oneTimeCode
                       || (!about && (family[int(Family::Personal)] || family[int(Family::Name)]));
    // An expiry that names no other secret may show a product's term.
    const bool expiry = !about && family[int(Family::Expiry)];
    const bool secret = named || expiry;
    const bool loginName = !secret && !about && (family[int(Family::LoginName)] || family[int(Family::Contact)]);
    // A time a secret's key holds may be the secret ("pwdTime", a birthday
    // as a PIN): only a flag or a count, which no secret is, stays there.
    out.kept = (family[int(Family::Time)] || family[int(Family::When)]) && !secret ? Kept::Time
               : family[int(Family::Count)]                                        ? Kept::Count
               : family[int(Family::Lifetime)]                                     ? Kept::Lifetime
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

bool opensWithCode(const Reads::CountedText &key) { return cachedKeyKind(key).opensWithCode; }

bool isBareCode(const Reads::CountedText &key) { return cachedKeyKind(key).bareCode; }

} // namespace NvLogMask::Rules
