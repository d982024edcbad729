#include "NvLogMaskKeys.h"

#include "NvLogMaskEscapes.h"
#include "NvLogMaskKeyRows.h"
#include "NvLogMaskReads.h"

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
// few characters at a word's end, and a word is compared by sameWord(),
// which counts its own reads, as the split of a joined word counts its own).
constexpr qint64 keyKindPasses()
{
    qint64 passes = 3;
    for (const KeyRow &row : kKeys)
        passes += row.where == Where::Has || row.where == Where::HasAsWords ? 1 : 0;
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

// The rows' words that split a joined word where they end it: the short
// secrets', a code's and a ticket's (the rows of a secret that read words).
const std::vector<Spelling> &splittingWords()
{
    static const std::vector<Spelling> words = [] {
        std::vector<Spelling> out;
        for (const KeyRow &row : kKeys) {
            const bool secret = row.family == Family::Secret || row.family == Family::Password || row.family == Family::CodeKey;
            const bool word = row.where == Where::WordIs || row.where == Where::LastWordIs;
            const bool splits = std::find(std::begin(kWordsThatSplitNone), std::end(kWordsThatSplitNone), row.spelling)
                                == std::end(kWordsThatSplitNone);
            if (secret && word && splits && isLowerAsciiWord(view(row.spelling)))
                out.push_back(row.spelling);
        }
        return out;
    }();
    return words;
}

// The words that say what a code codes or what expires, in letters: the
// spellings of the rows that read the word before a code's or a when.
const std::vector<Spelling> &wordsOfRows(Where where)
{
    static const auto of = [](Where w) {
        std::vector<Spelling> out;
        for (const KeyRow &row : kKeys) {
            if (row.where == w && isLowerAsciiWord(view(row.spelling)))
                out.push_back(row.spelling);
        }
        return out;
    };
    static const std::vector<Spelling> codes = of(Where::Codes);
    static const std::vector<Spelling> expiries = of(Where::BeforeWhen);
    return where == Where::Codes ? codes : expiries;
}
const std::vector<Spelling> &expiryWords() { return wordsOfRows(Where::BeforeWhen); }
// The kinds of record and the expiries' words, which split a joined word
// after words the tables know.
const std::vector<Spelling> &kindWords()
{
    static const std::vector<Spelling> words = [] {
        std::vector<Spelling> out = wordsOfRows(Where::Codes);
        out.insert(out.end(), expiryWords().begin(), expiryWords().end());
        return out;
    }();
    return words;
}

// The words that keys are made of, for a record's word read out of a joined
// word: the rows' words in letters, the kinds of record, the words after a
// secret's and kKeyWords.
const QSet<QString> &knownWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> out;
        const auto add = [&out](Spelling s) {
            if (isLowerAsciiWord(view(s)))
                out.insert(view(s).toString());
        };
        for (const KeyRow &row : kKeys)
            add(row.spelling);
        for (const Spelling s : kWordsAfterSecrets)
            add(s);
        for (const Spelling s : kExpiryWhen)
            add(s);
        for (const Spelling s : kKeyWords)
            add(s);
        return out;
    }();
    return words;
}

// Whether `text` is known words one after another ("user", "userbank").
bool madeOfKnownWords(QStringView text)
{
    constexpr qsizetype kLongestWords = 32;
    constexpr qsizetype kLongestWord = 16;
    if (text.isEmpty() || text.size() > kLongestWords)
        return false;
    std::array<bool, kLongestWords + 1> made{};
    made[0] = true;
    for (qsizetype end = 1; end <= text.size(); ++end) {
        for (qsizetype start = std::max<qsizetype>(0, end - kLongestWord); start < end && !made[end]; ++start) {
            if (made[start]) {
                Reads::lookedUp(text.mid(start, end - start), 1);
                made[end] = knownWords().contains(text.mid(start, end - start).toString());
            }
        }
    }
    return made[text.size()];
}

// Whether `spelling` is a code's word in letters ("code").
bool isCodeSpelling(Spelling spelling)
{
    static const std::vector<Spelling> codes = [] {
        std::vector<Spelling> out;
        for (const KeyRow &row : kKeys) {
            if (row.family == Family::CodeKey && row.where == Where::WordIs)
                out.push_back(row.spelling);
        }
        return out;
    }();
    return std::find(codes.begin(), codes.end(), spelling) != codes.end();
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
    // A word joined in one case ("paypin", "logincodevalue", "pinnumber")
    // split where a splitting word ends it after words the tables know (a
    // code's word after any two letters), or starts it before them ("pay" +
    // "pin", "pin" + "number"; not "hairpin", "firstpass"), or where what
    // says when ends it after an expiry's word
    // ("expiredate"); then where a kind of record or an expiry's word ends it
    // after words the tables know ("userbank", "couponexpire"; not
    // "authenticity", "border").
    void appendSplit(QStringView word)
    {
        QVarLengthArray<QStringView, 8> ends;
        const auto splitOff = [&](Spelling spelling, const auto &before) {
            const qsizetype length = qsizetype(spelling.size());
            if (word.size() <= length)
                return false;
            Reads::lookedUp(word.right(length), 1);
            if (!word.endsWith(view(spelling)) || !before(word.chopped(length)))
                return false;
            ends.append(word.right(length));
            word.chop(length);
            return true;
        };
        // No word of three letters or fewer is two words.
        const bool joined = word.size() > 3 && isLowerAsciiWord(word);
        if (joined) {
            // A secret's word first, known words after it ("pinnumber", "otpnum").
            for (const Spelling spelling : splittingWords()) {
                const qsizetype length = qsizetype(spelling.size());
                Reads::lookedUp(word.left(length), 1);
                if (word.size() > length && word.startsWith(view(spelling)) && madeOfKnownWords(word.mid(length))) {
                    append(word.left(length));
                    append(word.mid(length));
                    return;
                }
            }
        }
        for (bool split = joined; split;) {
            split = false;
            // A code's word after any word ("velocitycode": what a code
            // codes is read apart), a short secret's after known words only.
            for (const Spelling spelling : splittingWords()) {
                split = isCodeSpelling(spelling) ? splitOff(spelling, [](QStringView rest) { return rest.size() >= 2; })
                                                 : splitOff(spelling, madeOfKnownWords);
                if (split)
                    break;
            }
            // A word written after a secret's, where a secret's word stands before it
            // ("pinvalue", "logincodetype"; not "prototype").
            for (const Spelling after : kWordsAfterSecrets) {
                split = split || splitOff(after, [](QStringView rest) {
                    return std::any_of(splittingWords().begin(), splittingWords().end(), [rest](Spelling secret) {
                        return rest.endsWith(view(secret));
                    });
                });
            }
            for (const Spelling when : kExpiryWhen) {
                split = split || splitOff(when, [](QStringView rest) {
                    return std::any_of(expiryWords().begin(), expiryWords().end(), [rest](Spelling expiry) {
                        return rest.endsWith(view(expiry));
                    });
                });
            }
        }
        for (bool split = joined; split;) {
            split = false;
            for (const Spelling kind : kindWords()) {
                if (splitOff(kind, madeOfKnownWords)) {
                    split = true;
                    break;
                }
            }
        }
        append(word);
        for (qsizetype i = ends.size() - 1; i >= 0; --i)
            append(ends[i]);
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
// lower case, and a word joined in one case split where a secret's word
// ends it.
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
    bool path = false; // whether the part being read goes on a path
    for (qsizetype at = 0; at <= plain.size(); ++at) {
        if (at < plain.size() && !partsKey(plain.at(at)))
            continue;
        forEachWrittenWord(QStringView(plain).mid(from, at - from), [&read, &lower](QStringView word) {
            lower.resize(0);
            for (const QChar c : word)
                lower.append(c.toLower());
            read.words.appendSplit(lower);
        });
        if (read.words.count() > read.parts.back()) {
            read.parts.append(read.words.count());
            const qsizetype part = read.partCount() - 1;
            read.paths.append(part);
            if (path && part > 0) {
                for (qsizetype p = part - 1; p >= 0 && read.paths[p] == part - 1; --p)
                    read.paths[p] = part;
            }
            path = at < plain.size() && partsPath(plain.at(at));
        } else if (at < plain.size() && !partsPath(plain.at(at))) {
            path = false;
        }
        from = at + 1;
    }
    return read;
}

// Whether a word beside a code names a kind of record (Where::Codes): the
// whole word ("bank", and "bank" of "userbank", which the reading splits,
// looked up among the kinds in letters at once); Chinese, which has no
// blanks between its words, ending with one ("提现订单").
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

// Whether `word` is a code's word: "code", or a Chinese word that ends in
// 码 (编码, 代码); `coded`, when asked, the Chinese words before its 码 that
// say what it codes ("订单" of "订单编码").
bool isCodeWord(QStringView word, QStringView *coded = nullptr)
{
    static const std::vector<KeyRow> codeRows = [] {
        std::vector<KeyRow> out;
        std::copy_if(std::begin(kKeys), std::end(kKeys), std::back_inserter(out), [](const KeyRow &row) { return row.family == Family::CodeKey; });
        return out;
    }();
    for (const KeyRow &row : codeRows) {
        if (row.where == Where::WordIs && sameWord(word, row.spelling))
            return true;
        if (row.where == Where::EndsWith && isChinese(word.back()) && word.endsWith(view(row.spelling))) {
            if (coded) {
                *coded = word.chopped(qsizetype(row.spelling.size()));
                if (!coded->isEmpty() && QStringView(u"编編代").contains(coded->back()))
                    coded->chop(1);
            }
            return true;
        }
    }
    return false;
}

// What the code's word at `i` of `words` codes: the words before it in the
// same Chinese word, or else the word before it ("订单" of "订单编码", "bank"
// of "bankCode", "CVV" of "CVV2码": a number is no word); null when none.
QStringView codedBy(const Words &words, qsizetype i, QStringView chineseCoded)
{
    if (!chineseCoded.isEmpty())
        return chineseCoded;
    for (qsizetype before = i - 1; before >= 0; --before) {
        if (!isNumber(words.word(before)))
            return words.word(before);
    }
    return {};
}

// What the rows say of one part of a key: the families it belongs to.
Families familiesOf(const Words &words)
{
    Families family{};
    const QStringView key(words.joined);
    if (key.isEmpty())
        return family;
    // starts[i]: a word starts (or the last one ends) at i of the key; and
    // the words crossed strictly inside [from, to), counted from the left.
    std::vector<bool> starts(key.size() + 1, false);
    for (const qsizetype start : words.starts)
        starts[start] = true;
    std::vector<int> crossed(key.size() + 1, 0);
    for (qsizetype i = 1; i <= key.size(); ++i)
        crossed[i] = crossed[i - 1] + (i < key.size() && starts[i] ? 1 : 0);
    // The first and last words, a number being none ("ticket2").
    qsizetype first = 0;
    while (first < words.count() - 1 && isNumber(words.word(first)))
        ++first;
    qsizetype last = words.count() - 1;
    while (last > 0 && isNumber(words.word(last)))
        --last;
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
    const auto found = [&](Spelling spelling, bool asWordsOnly) {
        const QStringView s = view(spelling);
        for (qsizetype at = key.indexOf(s); at >= 0; at = key.indexOf(s, at + 1)) {
            if (!asWordsOnly || asWords(at, at + s.size(), spelling))
                return true;
        }
        return false;
    };
    // A word of the key's is `spelling`: only a word of its length is compared.
    const auto isWord = [&](qsizetype i, Spelling spelling) {
        return words.starts[i + 1] - words.starts[i] == qsizetype(spelling.size()) && sameWord(words.word(i), spelling);
    };
    const auto anyWord = [&](const auto &test) {
        for (qsizetype i = 0; i < words.count(); ++i) {
            if (test(i))
                return true;
        }
        return false;
    };
    // The code's words and what each codes ("bank" of "bankCode"): a code
    // that codes no kind of record is a one-time code's. A kind of record
    // after a code's word says what of the codes it is ("codeType",
    // "codeOrder", "smsCodeStatus"): a flag or a count.
    QVarLengthArray<QStringView, 4> coded;
    bool ofCodes = false;
    for (qsizetype i = 0; i < words.count(); ++i) {
        QStringView chineseCoded;
        if (!isCodeWord(words.word(i), &chineseCoded))
            continue;
        coded.append(codedBy(words, i, chineseCoded));
        qsizetype after = i + 1;
        while (after < words.count() && isNumber(words.word(after)))
            ++after;
        ofCodes = ofCodes || (after < words.count() && namesAKind(words.word(after)));
    }
    const auto whenFollows = [&](qsizetype i) {
        return i + 1 < words.count() && std::any_of(std::begin(kExpiryWhen), std::end(kExpiryWhen), [&](Spelling when) {
                   return sameWord(words.word(i + 1), when);
               });
    };
    for (const KeyRow &row : kKeys) {
        const QStringView s = view(row.spelling);
        bool match = false;
        switch (row.where) {
        case Where::Is: match = key == s; break;
        case Where::Has: match = found(row.spelling, false); break;
        case Where::HasAsWords: match = found(row.spelling, true); break;
        case Where::StartsWith: match = key.startsWith(s); break;
        case Where::EndsWith: match = key.endsWith(s); break;
        case Where::WordIs: match = anyWord([&](qsizetype i) { return isWord(i, row.spelling); }); break;
        case Where::FirstWordIs: match = sameWord(words.word(first), row.spelling); break;
        case Where::LastWordIs: match = sameWord(words.word(last), row.spelling); break;
        // Every code names a record: a one-time code anywhere is a secret.
        case Where::Codes: break;
        case Where::BeforeWhen:
            match = anyWord([&](qsizetype i) { return isWord(i, row.spelling) && whenFollows(i); });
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

// Whether a part's words name a secret that wins over every other word: a
// password, a credential or a one-time code.
bool namesSecret(const Families &family)
{
    return family[int(Family::Password)] || family[int(Family::Secret)]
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
    *bare = oneWord(read.words);
    if (read.partCount() <= 1)
        return together;
    Families family = together;
    for (qsizetype p = read.partCount() - 1; p >= 0 && read.partCount() - p <= kPartsReadApart; --p) {
        if (p == 0 && read.paths[0] == read.partCount() - 1)
            break; // the whole key, read together already
        // The rows go over the key's words together, and over these once more.
        const Words part = read.partsFrom(p, read.paths[p]);
        Reads::lookedUp(part.joined, keyKindPasses());
        const Families said = familiesOf(part);
        if (any(said)) {
            family = said;
            *bare = oneWord(part);
            break;
        }
    }
    if (namesSecret(together) && !namesSecret(family)) {
        family[int(Family::Result)] = false;
        family[int(Family::Password)] = family[int(Family::Password)] || together[int(Family::Password)];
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

KeyKind keyKind(QStringView key)
{
    Reads::lookedUp(key, keyKindPasses());
    KeyKind out;
    const KeyRead read = readKey(key);
    out.opensWithCode = read.words.count() > 0 && isCodeWord(read.words.word(0));
    out.bareCode = out.opensWithCode && read.words.count() == 1;
    const Families family = familiesOfKey(read, &out.bare);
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
    // A key with a code's word: a one-time code's unless what each of its
    // codes codes is a kind of record ("sub_code": "ACQ.TRADE_HAS_SUCCESS").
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

bool opensWithCode(const Reads::CountedText &key) { return cachedKeyKind(key).opensWithCode; }

bool isBareCode(const Reads::CountedText &key) { return cachedKeyKind(key).bareCode; }

} // namespace NvLogMask::Rules
