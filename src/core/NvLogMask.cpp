#include "NvLogMask.h"

#include "core/TextScan.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <string_view>

namespace NvLogMask {

namespace {

using Spelling = std::u16string_view;

// =============================================================================
// What the mask knows, as rows: the marks of free text, the separators between
// a key and its value, the families of keys, the Chinese keys of free text,
// the shapes of written numbers, the values a key may show, the escapes a text
// is read through. The scanner further down holds no list of its own: a new
// shape is a new row.
// =============================================================================

// --- Marks: what a character does in free text --------------------------------

enum Role : quint16 {
    Blank = 1 << 0,          // between the words of a phrase
    EndsValue = 1 << 1,      // a value that opens with no mark never runs over it
    EndsGroup = 1 << 2,      // nor does a value inside brackets: the end of a line or of a sentence
    Quote = 1 << 3,          // opens a quoted value, which the same mark closes
    Escapes = 1 << 4,        // "\" before a quote: a quote of a text written inside a text
    Opens = 1 << 5,          // opens a group that its partner closes
    OpensAtStart = 1 << 6,   // opens a group only where a value starts; elsewhere a tag follows ("x</pwd>")
    Closes = 1 << 7,         // closes the group its partner opened; one nobody opened ends a value
    PairSeparator = 1 << 8,  // stands between a key and its value (see kSeparators)
    GroupSeparator = 1 << 9, // between the groups of a card or phone number written in groups
};

struct Mark
{
    char16_t c;
    quint16 roles;
    char16_t partner;
};

constexpr Mark kMarks[] = {
    {u' ', Blank | EndsValue | GroupSeparator, 0},
    {u'\t', Blank | EndsValue, 0},
    {u'\u3000', EndsValue | GroupSeparator, 0}, // full-width space
    {u'-', GroupSeparator, 0},
    {u'\uFF0D', GroupSeparator, 0}, // full-width hyphen
    {u';', EndsValue, 0},
    {u',', EndsValue, 0},
    {u'&', EndsValue | EndsGroup, 0},
    {u'"', Quote | EndsValue, 0},
    {u'\'', Quote | EndsValue, 0},
    {u'\\', Escapes, 0},
    {u'(', Opens, u')'},
    {u')', Closes, u'('},
    {u'[', Opens, u']'},
    {u']', Closes, u'['},
    {u'{', Opens, u'}'},
    {u'}', Closes, u'{'},
    {u'<', EndsValue | OpensAtStart, u'>'},
    {u'>', Closes, u'<'},
    {u'，', EndsValue | EndsGroup, 0},
    {u'。', EndsValue | EndsGroup, 0},
    {u'；', EndsValue | EndsGroup, 0},
    {u'！', EndsValue | EndsGroup, 0},
    {u'？', EndsValue | EndsGroup, 0},
    {u'、', EndsValue | EndsGroup, 0},
    {u'（', Opens, u'）'},
    {u'）', Closes, u'（'},
    {u'【', Opens, u'】'},
    {u'】', Closes, u'【'},
    {u'「', Opens, u'」'},
    {u'」', Closes, u'「'},
    {u'《', Opens, u'》'},
    {u'》', Closes, u'《'},
};

// --- Separators: what stands between a key and its value ----------------------

enum class After : quint8 {
    AnyKey,
    DoubleQuotedKey, // Qt's printing of a map: ("key", QVariant(QString, "value"))
    TagName,         // <key>value</key>
};

struct Separator
{
    Spelling spelling;
    After after;
};

// The longer first: "->" before "-".
constexpr Separator kSeparators[] = {
    {u"->", After::AnyKey}, {u"=>", After::AnyKey}, {u"=", After::AnyKey},          {u":", After::AnyKey},
    {u"：", After::AnyKey}, {u"＝", After::AnyKey}, {u"→", After::AnyKey},          {u",", After::DoubleQuotedKey},
    {u">", After::TagName},
};
// Between a Chinese key and its value in words: "验证码是 482913".
constexpr char16_t kChineseCopulas[] = {u'是', u'为'};

constexpr std::array<quint16, 128> asciiRoles()
{
    std::array<quint16, 128> roles{};
    for (char16_t c = 0; c <= 0x20; ++c)
        roles[c] = EndsValue | EndsGroup; // line breaks and other controls
    roles[u' '] = 0;
    roles[u'\t'] = 0;
    for (const Mark &mark : kMarks) {
        if (mark.c < 0x80)
            roles[mark.c] |= mark.roles;
    }
    for (const Separator &separator : kSeparators) {
        if (separator.after == After::AnyKey && separator.spelling.size() == 1 && separator.spelling[0] < 0x80)
            roles[separator.spelling[0]] |= PairSeparator;
    }
    return roles;
}
constexpr std::array<quint16, 128> kAsciiRoles = asciiRoles();

quint16 rolesOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return kAsciiRoles[u];
    if (u >= 0x4E00 && u <= 0x9FFF) // ideographs are words, never marks
        return 0;
    quint16 roles = 0;
    for (const Mark &mark : kMarks) {
        if (mark.c == u)
            roles |= mark.roles;
    }
    for (const Separator &separator : kSeparators) {
        if (separator.after == After::AnyKey && separator.spelling.size() == 1 && separator.spelling[0] == u)
            roles |= PairSeparator;
    }
    if (roles == 0 && c.isSpace())
        roles = EndsValue;
    return roles;
}

bool has(QChar c, quint16 roles) { return (rolesOf(c) & roles) != 0; }

QChar partnerOf(QChar c)
{
    for (const Mark &mark : kMarks) {
        if (mark.c == c.unicode())
            return QChar(mark.partner);
    }
    return QChar();
}

// --- Keys ---------------------------------------------------------------------

enum class Family : quint8 {
    Result,    // a result's code: no secret, whatever else the key says
    Password,  // a password: a secret, and beside it a plain "id" names who logs in
    Secret,    // a credential, a card, account or ID number, a person's name or contact, a one-time code
    LoginName, // a log-in name: a phone number as any long digit run, any other name as a personal value
    Time,      // a time may be shown
    Count,     // a flag or a count may be shown, when the key names a secret
};

enum class Where : quint8 {
    Is,          // the key, without case or separators ("Card_No" is "cardno")
    Has,         // a part of it
    StartsWith,
    EndsWith,
    WordIs,      // one of its words ("pay_pin", "payPin": "pay" and "pin"), without case
    FirstWordIs,
    LastWordIs,
};

struct KeyRow
{
    Family family;
    Where where;
    Spelling spelling;
};

// A field of the API or of the escrow service that belongs to a family is
// masked without anyone listing it.
constexpr KeyRow kKeys[] = {
    // Result codes: the log is useless without them.
    {Family::Result, Where::Is, u"rescode"},
    {Family::Result, Where::Is, u"errcode"},
    {Family::Result, Where::Is, u"errorcode"},
    {Family::Result, Where::Is, u"resultcode"},
    {Family::Result, Where::Is, u"statuscode"},
    // Passwords.
    {Family::Password, Where::Has, u"pwd"},
    {Family::Password, Where::Has, u"password"},
    {Family::Password, Where::Has, u"passwd"},
    {Family::Password, Where::Has, u"密码"},
    {Family::Password, Where::Has, u"口令"},
    // Short secrets, as words: "pin" in "payPin", not in "shipping".
    {Family::Secret, Where::WordIs, u"pass"},
    {Family::Secret, Where::WordIs, u"pin"},
    {Family::Secret, Where::WordIs, u"cvv"},
    {Family::Secret, Where::WordIs, u"cvv2"},
    {Family::Secret, Where::WordIs, u"cvc"},
    {Family::Secret, Where::WordIs, u"cvc2"},
    {Family::Secret, Where::WordIs, u"cvn2"},
    // One-time codes a user types; other codes (a bank's, a city's, a result's) name things.
    {Family::Secret, Where::Is, u"code"},
    {Family::Secret, Where::Is, u"vcode"},
    {Family::Secret, Where::Is, u"otp"},
    {Family::Secret, Where::Has, u"smscode"},
    {Family::Secret, Where::Has, u"verifycode"},
    {Family::Secret, Where::Has, u"verificationcode"},
    {Family::Secret, Where::Has, u"validatecode"},
    {Family::Secret, Where::Has, u"validcode"},
    {Family::Secret, Where::Has, u"checkcode"},
    {Family::Secret, Where::Has, u"authcode"},
    {Family::Secret, Where::Has, u"phonecode"},
    {Family::Secret, Where::Has, u"mobilecode"},
    {Family::Secret, Where::Has, u"dynamiccode"},
    {Family::Secret, Where::Has, u"securitycode"},
    {Family::Secret, Where::Has, u"captcha"},
    {Family::Secret, Where::Has, u"验证码"},
    {Family::Secret, Where::Has, u"校验码"},
    {Family::Secret, Where::Has, u"动态码"},
    {Family::Secret, Where::Has, u"短信码"},
    // Credentials, signatures, keys, and the headers that carry them.
    {Family::Secret, Where::Has, u"token"},
    {Family::Secret, Where::Has, u"secret"},
    {Family::Secret, Where::Has, u"session"},
    {Family::Secret, Where::Has, u"sign"},
    {Family::Secret, Where::Has, u"key"},
    {Family::Secret, Where::Has, u"bearer"},
    {Family::Secret, Where::Has, u"authorization"},
    {Family::Secret, Where::Has, u"cookie"},
    {Family::Secret, Where::StartsWith, u"refresh"},
    // Card, account and ID numbers.
    {Family::Secret, Where::Has, u"card"},
    {Family::Secret, Where::Has, u"bankno"},
    {Family::Secret, Where::Has, u"accountno"},
    {Family::Secret, Where::Has, u"idno"},
    {Family::Secret, Where::Has, u"idnumber"},
    {Family::Secret, Where::Has, u"identification"},
    {Family::Secret, Where::Has, u"identity"},
    {Family::Secret, Where::Has, u"certno"},
    // A person's name, e-mail and postal address.
    {Family::Secret, Where::Is, u"name"},
    {Family::Secret, Where::Is, u"inviter"},
    {Family::Secret, Where::Has, u"payee"},
    {Family::Secret, Where::Has, u"realname"},
    {Family::Secret, Where::Has, u"truename"},
    {Family::Secret, Where::Has, u"fullname"},
    {Family::Secret, Where::Has, u"holdername"},
    {Family::Secret, Where::Has, u"accountname"},
    {Family::Secret, Where::Has, u"invitername"},
    {Family::Secret, Where::Has, u"contactname"},
    {Family::Secret, Where::Has, u"姓名"},
    {Family::Secret, Where::Has, u"持卡人"},
    {Family::Secret, Where::Has, u"户名"}, // 开户名, 用户名
    {Family::Secret, Where::Has, u"收款人"},
    {Family::Secret, Where::Has, u"联系人"},
    {Family::Secret, Where::Has, u"email"},
    {Family::Secret, Where::Has, u"address"},
    // Log-in names.
    {Family::LoginName, Where::Has, u"username"},
    {Family::LoginName, Where::Has, u"loginname"},
    // What a key's value may show: a time under a time key ("ts", "addTime",
    // "startDate"); a flag or a count under a key that only names a secret
    // ("hasSetPayPwd", "bankCardCount").
    {Family::Time, Where::LastWordIs, u"time"},
    {Family::Time, Where::LastWordIs, u"date"},
    {Family::Time, Where::LastWordIs, u"ts"},
    {Family::Time, Where::LastWordIs, u"timestamp"},
    {Family::Time, Where::EndsWith, u"时间"},
    {Family::Time, Where::EndsWith, u"日期"},
    {Family::Count, Where::FirstWordIs, u"has"},
    {Family::Count, Where::FirstWordIs, u"is"},
    {Family::Count, Where::FirstWordIs, u"need"},
    {Family::Count, Where::FirstWordIs, u"can"},
    {Family::Count, Where::LastWordIs, u"count"},
    {Family::Count, Where::LastWordIs, u"status"},
    {Family::Count, Where::LastWordIs, u"state"},
    {Family::Count, Where::LastWordIs, u"locked"},
    {Family::Count, Where::LastWordIs, u"flag"},
    {Family::Count, Where::LastWordIs, u"times"},
    {Family::Count, Where::LastWordIs, u"total"},
    {Family::Count, Where::LastWordIs, u"enabled"},
};

// The Chinese keys of free text, which has no blanks between words: found by
// their spelling, the longest first. A name's value only after a separator
// ("姓名：张三"); a password's or a code's also after a copula, a bracket or
// nothing ("验证码是 482913", "验证码【482913】", "验证码482913").
struct ChineseKey
{
    Spelling word;
    bool name;
};
constexpr ChineseKey kChineseKeys[] = {
    {u"真实姓名", true}, {u"开户名", true},  {u"持卡人", true},  {u"收款人", true},  {u"联系人", true},
    {u"用户名", true},   {u"姓名", true},    {u"户名", true},    {u"验证码", false}, {u"校验码", false},
    {u"动态码", false},  {u"短信码", false}, {u"密码", false},   {u"口令", false},
};

// --- Numbers written in groups ------------------------------------------------

// Card, phone and ID numbers as people write them, by the lengths of their
// groups ("6222 0212 3456 7890", "138-0013-8000", "110105 19491231 0021");
// an ID number's closing X stays outside, as in the ungrouped form. A card
// takes any more groups of four, and then one of one to three digits. Other
// grouped digits (dates, amounts, lists of ids) are no such shape.
struct GroupedNumber
{
    std::array<quint8, 4> groups;
    quint8 count;
    bool card;
};
constexpr GroupedNumber kGroupedNumbers[] = {
    {{4, 4, 4, 4}, 4, true},  // a card
    {{3, 4, 4, 0}, 3, false}, // a mobile phone
    {{6, 8, 4, 0}, 3, false}, // an ID number
    {{6, 8, 3, 0}, 3, false},
    {{6, 4, 4, 4}, 4, false}, // an ID number, its date split
    {{6, 4, 4, 3}, 4, false},
};

// --- What a key may show ------------------------------------------------------

// A time as a server writes it, never a number of a phone's (11 digits), a
// card's (16 to 19) or an ID number's (15 or 18) length. Patterns, with the
// fields below put in.
constexpr Spelling kTimeShapes[] = {
    u"[1-3]\\d{9}(?:\\.\\d{1,6})?",                                         // seconds since 1970 (2001 to 2096): 1481707847
    u"[1-3]\\d{12}(?:\\.\\d{1,6})?",                                         // milliseconds: 1481709692000
    u"{Y}{MM}{DD}(?:{hh}{mm}{ss})?",                                        // 20161214, 20161214173047
    u"{Y}[-/.]{M}[-/.]{D}(?:[ T]{h}:{mm}(?::{ss}(?:\\.{f})?)?)?{zone}?",    // 2016-12-14 17:30:47, 2016-12-14T17:30:47+08:00
    u"{Y}[-/.]{M}",                                                         // 2016-12
    u"{Y}年{M}月(?:{D}[日号])?(?: ?{h}[时点](?:{mm}分(?:{ss}秒)?)?)?",      // 2016年12月14日 17时30分
    u"{h}:{mm}(?::{ss}(?:\\.{f})?)?{zone}?",                                // 17:30, 17:30:47.123
    u"{h}[时点](?:{mm}分(?:{ss}秒)?)?",                                     // 17时30分
};
struct Field
{
    Spelling name;
    Spelling pattern;
};
constexpr Field kTimeFields[] = {
    {u"{Y}", u"(?:19|20)\\d\\d"},      {u"{MM}", u"(?:0[1-9]|1[0-2])"},         {u"{M}", u"(?:0?[1-9]|1[0-2])"},
    {u"{DD}", u"(?:0[1-9]|[12]\\d|3[01])"}, {u"{D}", u"(?:0?[1-9]|[12]\\d|3[01])"}, {u"{hh}", u"(?:[01]\\d|2[0-3])"},
    {u"{h}", u"(?:[01]?\\d|2[0-3])"},  {u"{mm}", u"[0-5]\\d"},                  {u"{ss}", u"(?:[0-5]\\d|60)"},
    {u"{f}", u"\\d{1,9}"},             {u"{zone}", u"(?:Z|[+-](?:[01]\\d|2[0-3]):?[0-5]\\d)"},
};
// A flag or a count: 0 or 1, true or false, or a count of at most two digits.
constexpr Spelling kCountShapes[] = {
    u"(?i:true|false)",
    u"-?\\d{1,2}",
};
// No kept value is longer: a longer one is none.
constexpr qsizetype kLongestKeptValue = 48;

// --- Escapes the mask reads through -------------------------------------------

// HTML's named characters that can stand for a mark ("pwd&equals;x",
// "{&quot;pwd&quot;:&quot;x&quot;}"); numbered ones ("&#61;", "&#x3D;") are
// read by their number.
struct Entity
{
    Spelling name;
    char16_t c;
};
constexpr Entity kEntities[] = {
    {u"amp", u'&'},   {u"quot", u'"'},   {u"apos", u'\''},   {u"lt", u'<'},     {u"gt", u'>'},
    {u"equals", u'='}, {u"colon", u':'}, {u"semi", u';'},    {u"comma", u','},  {u"lpar", u'('},
    {u"rpar", u')'},  {u"lsqb", u'['},   {u"rsqb", u']'},    {u"lbrack", u'['}, {u"rbrack", u']'},
    {u"lcub", u'{'},  {u"rcub", u'}'},   {u"lbrace", u'{'},  {u"rbrace", u'}'}, {u"nbsp", u'\u00A0'},
    {u"commat", u'@'}, {u"percnt", u'%'}, {u"num", u'#'},    {u"sol", u'/'},    {u"quest", u'?'},
    {u"bsol", u'\\'}, {u"rarr", u'→'},
};

// =============================================================================
// Reading the tables
// =============================================================================

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// Digits as people type them: ASCII and full-width.
bool isDigit(QChar c) { return isAsciiDigit(c) || (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19); }
// A key of the API's kind: "oauthToken", "pay_pwd", "x-token", "a.b".
bool isKeyCharacter(QChar c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_' || c == u'.' || c == u'-'; }
bool isLocalPartCharacter(QChar c)
{
    switch (c.unicode()) {
    case u'.': case u'_': case u'%': case u'+': case u'-':
        return true;
    default:
        return isAsciiLetter(c) || isAsciiDigit(c);
    }
}
// Where a word ends for a cut or a Chinese key's value: any mark.
bool breaksWord(QChar c) { return has(c, EndsValue | Quote | Opens | Closes); }

QStringView view(Spelling s) { return QStringView(s.data(), qsizetype(s.size())); }

// What a key says of its value, read from the key alone.
enum class Kind : quint8 { Plain, Secret, LoginName };
enum class Kept : quint8 { Nothing, Time, Count };
struct KeyKind
{
    Kind kind = Kind::Plain;
    Kept kept = Kept::Nothing;
    bool password = false;
    bool result = false;
    // Whether the value is worth looking for.
    bool matters() const { return kind != Kind::Plain || kept == Kept::Time; }
};

bool sameWord(QStringView word, Spelling spelling) { return word.compare(view(spelling), Qt::CaseInsensitive) == 0; }

// The words of a key: "repaymentTime" is "repayment" and "Time", "pay_pwd"
// "pay" and "pwd", "HTTPTime" "HTTP" and "Time".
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
        if (!part || camel) {
            f(key.mid(start, i - start));
            start = part ? i : -1;
        }
    }
}

// Spelled without case or separators ("Card_No", "cardNo" and "card-no" are all
// "cardno"), at any length.
QString normalisedKey(QStringView key)
{
    QString k;
    k.reserve(key.size());
    for (const QChar c : key) {
        if (c.isLetterOrNumber())
            k.append(c.toLower());
    }
    return k;
}

KeyKind keyKind(QStringView key)
{
    const QString normalised = normalisedKey(key);
    const QStringView k(normalised);
    KeyKind out;
    if (k.isEmpty())
        return out;
    QStringView first;
    QStringView last;
    std::array<bool, std::size(kKeys)> wordMatches{};
    forEachWord(key, [&](QStringView word) {
        if (first.isNull())
            first = word;
        last = word;
        for (size_t r = 0; r < std::size(kKeys); ++r)
            wordMatches[r] = wordMatches[r] || (kKeys[r].where == Where::WordIs && sameWord(word, kKeys[r].spelling));
    });
    bool family[6] = {};
    for (size_t r = 0; r < std::size(kKeys); ++r) {
        const KeyRow &row = kKeys[r];
        const QStringView s = view(row.spelling);
        bool match = false;
        switch (row.where) {
        case Where::Is: match = k == s; break;
        case Where::Has: match = k.contains(s); break;
        case Where::StartsWith: match = k.startsWith(s); break;
        case Where::EndsWith: match = k.endsWith(s); break;
        case Where::WordIs: match = wordMatches[r]; break;
        case Where::FirstWordIs: match = !first.isNull() && sameWord(first, row.spelling); break;
        case Where::LastWordIs: match = !last.isNull() && sameWord(last, row.spelling); break;
        }
        family[int(row.family)] = family[int(row.family)] || match;
    }
    if (family[int(Family::Result)]) {
        out.result = true;
        return out;
    }
    out.kept = family[int(Family::Time)] ? Kept::Time : family[int(Family::Count)] ? Kept::Count : Kept::Nothing;
    out.password = family[int(Family::Password)];
    if (out.password || family[int(Family::Secret)])
        out.kind = Kind::Secret;
    else if (family[int(Family::LoginName)])
        out.kind = Kind::LoginName;
    return out;
}

// keyKind() through a small cache: a hostile text repeats its keys, and a
// look-up costs less than the verdict.
KeyKind cachedKeyKind(QStringView key)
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
    }
    return entry.kind;
}

// The kept shapes as patterns: a whole value, or a value at the start of a
// text that ends where a value may end.
QString shapesPattern(const Spelling *begin, const Spelling *end)
{
    QStringList rows;
    for (const Spelling *shape = begin; shape != end; ++shape) {
        QString row = view(*shape).toString();
        for (const Field &field : kTimeFields)
            row.replace(view(field.name).toString(), view(field.pattern).toString());
        rows << row;
    }
    return QStringLiteral("(?:") + rows.join(u'|') + u')';
}

QString valueEndPattern()
{
    QString marks = QStringLiteral("\\x00-\\x20\\s");
    for (const Mark &mark : kMarks) {
        if (mark.roles & (EndsValue | Quote | Escapes | Closes))
            marks += QRegularExpression::escape(QString(QChar(mark.c)));
    }
    return QStringLiteral("(?=[") + marks + QStringLiteral("]|\\z)");
}

const QRegularExpression &wholeTime()
{
    static const QRegularExpression pattern(
        QStringLiteral("\\A") + shapesPattern(std::begin(kTimeShapes), std::end(kTimeShapes)) + QStringLiteral("\\z"));
    return pattern;
}

const QRegularExpression &leadingTime()
{
    static const QRegularExpression pattern(QStringLiteral("\\A")
                                            + shapesPattern(std::begin(kTimeShapes), std::end(kTimeShapes))
                                            + valueEndPattern());
    return pattern;
}

const QRegularExpression &wholeCount()
{
    static const QRegularExpression pattern(
        QStringLiteral("\\A") + shapesPattern(std::begin(kCountShapes), std::end(kCountShapes)) + QStringLiteral("\\z"));
    return pattern;
}

bool isTimeText(QStringView text)
{
    return !text.isEmpty() && text.size() <= kLongestKeptValue && wholeTime().match(text).hasMatch();
}

bool isCountText(QStringView text)
{
    return !text.isEmpty() && text.size() <= kLongestKeptValue && wholeCount().match(text).hasMatch();
}

// The length of a time at the start of `text` that ends where a value may end, or 0.
qsizetype leadingTimeLength(QStringView text)
{
    const QRegularExpressionMatch match = leadingTime().match(text.left(kLongestKeptValue + 1));
    return match.hasMatch() ? match.capturedLength() : 0;
}

// Whether a key of `kind` shows `value` as it is.
bool keeps(const KeyKind &kind, QStringView value)
{
    return (kind.kept == Kept::Time && isTimeText(value))
           || (kind.kept == Kept::Count && kind.kind != Kind::Plain && isCountText(value));
}

const ChineseKey *chineseKeyAt(QStringView text, qsizetype at)
{
    if (text.at(at).unicode() < 0x4E00)
        return nullptr;
    const QStringView rest = text.mid(at, 4);
    for (const ChineseKey &key : kChineseKeys) {
        if (rest.startsWith(view(key.word)))
            return &key;
    }
    return nullptr;
}

// --- Cuts ---------------------------------------------------------------------

// A stretch [from, to) of the text to replace by `with`.
struct Cut
{
    qsizetype from;
    qsizetype to;
    QString with;
};
using Cuts = QList<Cut>;

// --- Reading ------------------------------------------------------------------

// The text the mask reads: percent-escapes and HTML's character references
// decoded ("%3D" and "&#61;" are "=", "%E5%AF%86%E7%A0%81" is "密码", "%253D"
// twice decoded "="), each character with the position in the written text
// where it starts. What is found in the reading is masked in the written text,
// whose other characters keep their own spelling; a decoded secret never
// reaches the log.
struct Reading
{
    QString text;
    QList<qsizetype> origin; // empty when nothing was decoded; else text.size() + 1 positions

    qsizetype written(qsizetype at) const { return origin.isEmpty() ? at : origin.at(at); }
};

// The byte of a percent-escape at `at`, or -1.
int escapedByte(QStringView text, qsizetype at)
{
    if (at + 2 >= text.size() || text.at(at) != u'%')
        return -1;
    const int high = TextScan::hexDigit(text.at(at + 1));
    const int low = TextScan::hexDigit(text.at(at + 2));
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// An escape at `at` and what it stands for; length 0 when there is none.
struct Decoded
{
    QString text;
    qsizetype length = 0;
};

Decoded percentEscapeAt(QStringView in, qsizetype at)
{
    const int lead = escapedByte(in, at);
    // A UTF-8 sequence of escapes is one character.
    const int length = lead < 0 ? 0 : lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                                   : (lead & 0xF8) == 0xF0 ? 4 : 0;
    QByteArray bytes;
    for (int i = 0; i < length; ++i) {
        const int byte = escapedByte(in, at + 3 * i);
        if (byte < 0 || (i > 0 && (byte & 0xC0) != 0x80))
            return {};
        bytes.append(char(byte));
    }
    if (length == 0)
        return {};
    return {QString::fromUtf8(bytes), 3 * length};
}

Decoded entityAt(QStringView in, qsizetype at)
{
    const qsizetype n = in.size();
    if (at + 2 >= n || in.at(at) != u'&')
        return {};
    qsizetype i = at + 1;
    if (in.at(i) == u'#') {
        ++i;
        const bool hex = i < n && (in.at(i) == u'x' || in.at(i) == u'X');
        if (hex)
            ++i;
        const qsizetype digits = i;
        char32_t value = 0;
        while (i < n && i - digits < 7 && (hex ? TextScan::hexDigit(in.at(i)) >= 0 : isAsciiDigit(in.at(i)))) {
            value = value * (hex ? 16 : 10) + char32_t(TextScan::hexDigit(in.at(i)));
            ++i;
        }
        if (i == digits || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return {};
        if (i < n && in.at(i) == u';')
            ++i;
        return {QString::fromUcs4(&value, 1), i - at};
    }
    while (i < n && i - at <= 8 && isAsciiLetter(in.at(i)))
        ++i;
    if (i >= n || in.at(i) != u';')
        return {};
    const QStringView name = in.mid(at + 1, i - at - 1);
    for (const Entity &entity : kEntities) {
        if (name == view(entity.name))
            return {QString(QChar(entity.c)), i + 1 - at};
    }
    return {};
}

Decoded decodedAt(QStringView in, qsizetype at)
{
    const QChar c = in.at(at);
    return c == u'%' ? percentEscapeAt(in, at) : c == u'&' ? entityAt(in, at) : Decoded{};
}

// `in` with one round of escapes decoded into `out`, and where each character
// of `out` starts in `in`; false when `in` has none.
bool decodeOnce(QStringView in, QString &out, QList<qsizetype> &origin)
{
    qsizetype first = 0;
    while (first < in.size() && decodedAt(in, first).length == 0)
        ++first;
    if (first == in.size())
        return false;
    out.reserve(in.size());
    origin.reserve(in.size() + 1);
    out.append(in.left(first));
    for (qsizetype at = 0; at < first; ++at)
        origin.append(at);
    qsizetype at = first;
    while (at < in.size()) {
        const Decoded decoded = decodedAt(in, at);
        if (decoded.length == 0) {
            out.append(in.at(at));
            origin.append(at);
            ++at;
            continue;
        }
        for (const QChar c : decoded.text) {
            out.append(c);
            origin.append(at);
        }
        at += decoded.length;
    }
    origin.append(in.size());
    return true;
}

Reading readingOf(const QString &text)
{
    Reading reading{text, {}};
    // Twice more at most: an address inside an address inside a parameter.
    for (int round = 0; round < 3; ++round) {
        QString decoded;
        QList<qsizetype> origin;
        if (!decodeOnce(reading.text, decoded, origin))
            break;
        if (!reading.origin.isEmpty()) {
            for (qsizetype &at : origin)
                at = reading.origin.at(at);
        }
        reading.text = std::move(decoded);
        reading.origin = std::move(origin);
    }
    return reading;
}

// The written text with the cuts (found in its reading, in order and apart) made.
QString applied(const QString &text, const Reading &reading, const Cuts &cuts)
{
    if (cuts.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (const Cut &cut : cuts) {
        const qsizetype start = reading.written(cut.from);
        out += QStringView(text).mid(from, start - from);
        out += cut.with;
        from = reading.written(cut.to);
    }
    out += QStringView(text).mid(from);
    return out;
}

// =============================================================================
// The scanner
// =============================================================================

// Reads a text once from its start, and finds what to mask as it goes: a key's
// kind is known from the key before its value is looked for, only a key that
// says something of its value has it looked for, and a value's end is sought
// only where the value is then masked or kept, and passed over, never read
// again. A time under a key that says nothing else is looked for within the
// few characters a time takes. The one look that is not passed over, a word
// after a key ("token abc123"), ends at the next blank; no look goes back over
// more than the blanks before a word. So the cost grows with the text's
// length, never its square.
class Scanner
{
public:
    enum class Scope { Everything, Numbers };

    Scanner(QStringView text, Scope scope) : t(text), n(text.size()), m_scope(scope) {}

    Cuts run()
    {
        qsizetype localStart = -1; // where the e-mail address being read would start
        qsizetype i = 0;
        while (i < n) {
            const QChar c = t.at(i);
            if (m_scope == Scope::Everything) {
                qsizetype next = -1;
                if ((isAsciiLetter(c) || c == u'_') && i >= m_wordEnd)
                    next = atWord(i);
                else if (const ChineseKey *key = chineseKeyAt(t, i))
                    next = atChineseKey(i, *key);
                else if (c == u':' && t.mid(i).startsWith(u"://"))
                    next = afterCredentials(i + 3);
                if (next > i) {
                    i = next;
                    localStart = -1;
                    m_tagBreak = i - 1;
                    continue;
                }
                if (c == u'<')
                    m_tagOpen = i;
                else if (!(isKeyCharacter(c) || c.isLetterOrNumber()))
                    m_tagBreak = i;
            }
            if (isDigit(c) && i >= m_digitsDone && !(i > 0 && isDigit(t.at(i - 1))))
                maskDigitRun(i);
            if (m_scope == Scope::Everything) {
                if (isLocalPartCharacter(c)) {
                    if (localStart < 0)
                        localStart = i;
                } else {
                    if (c == u'@' && localStart >= 0 && domainFollows(i + 1))
                        maskLocalPart(localStart, i);
                    localStart = -1;
                }
            }
            ++i;
        }
        return std::move(m_cuts);
    }

private:
    QStringView t;
    qsizetype n;
    Scope m_scope;
    Cuts m_cuts;
    qsizetype m_digitsDone = 0; // digit runs before this are masked
    qsizetype m_wordEnd = 0;    // no word starts before this
    qsizetype m_previousWordStart = -1;
    qsizetype m_previousWordEnd = -1;
    qsizetype m_tagOpen = -1;  // the last "<"
    qsizetype m_tagBreak = -1; // the last character a tag's name does not hold

    void cut(qsizetype from, qsizetype to, QString with)
    {
        // Two that overlap are masked together.
        if (!m_cuts.isEmpty() && from < m_cuts.last().to) {
            m_cuts.last().to = std::max(m_cuts.last().to, to);
            m_cuts.last().with = kMask;
            return;
        }
        m_cuts.append({from, to, std::move(with)});
    }

    qsizetype skipBlanks(qsizetype at) const
    {
        while (at < n && has(t.at(at), Blank))
            ++at;
        return at;
    }

    // --- Quotes ---

    // A quote at `at`: ", ', or a " written inside a text once or more
    // (\", \\\"); its length and the backslashes before its mark.
    struct QuoteMark
    {
        qsizetype length = 0;
        qsizetype escapes = 0;
        QChar mark;
    };
    static constexpr qsizetype kDeepestQuote = 15;

    QuoteMark quoteAt(qsizetype at) const
    {
        qsizetype i = at;
        while (i < n && i - at <= kDeepestQuote && t.at(i) == u'\\')
            ++i;
        if (i >= n)
            return {};
        const QChar c = t.at(i);
        if (c == u'"' || (c == u'\'' && i == at))
            return {i + 1 - at, i - at, c};
        return {};
    }

    // Where the value of the quote `q` that starts at `from` ends: before its
    // closing quote, or at the end of the line. Inside a text written once
    // inside another, \" is a quote of the inner text and \\\" one of a text
    // inside that: a quote closes when the backslashes before it are as many
    // as its opening's, past any pairs that stand for a backslash.
    qsizetype quotedEnd(qsizetype from, const QuoteMark &q, qsizetype bound = -1) const
    {
        if (bound < 0)
            bound = n;
        qsizetype run = 0;
        for (qsizetype at = from; at < bound; ++at) {
            const QChar c = t.at(at);
            if (c == u'\n')
                return at;
            if (c == q.mark && (q.mark == u'\'' || run % (2 * q.escapes + 2) == q.escapes))
                return at - q.escapes;
            run = c == u'\\' ? run + 1 : 0;
        }
        return bound;
    }

    // --- Values ---

    // How far a value may run from `at`. A value ends at a blank, a
    // separator of pairs, a quote, a Chinese mark or a closing bracket nobody
    // opened; a bracket opened inside it holds what it holds up to such an
    // end. A bracket that opens a value (`groups`) runs to the bracket that
    // closes it over blanks, separators and quoted texts too, if that bracket
    // comes within kLongestGroup characters and before the end of a line, an
    // "&" or the end of a Chinese sentence; `firstGroupEnd` tells where.
    struct Token
    {
        qsizetype end;
        qsizetype firstGroupEnd = -1;
    };
    static constexpr qsizetype kLongestGroup = 256;

    // After the bracket that closes the one at `open`, or -1.
    qsizetype bracketEnd(qsizetype open) const
    {
        const qsizetype bound = std::min(n, open + kLongestGroup);
        QVarLengthArray<QChar, 8> awaited{partnerOf(t.at(open))};
        qsizetype i = open + 1;
        while (i < bound) {
            const QChar c = t.at(i);
            if (c == awaited.last()) {
                awaited.removeLast();
                if (awaited.isEmpty())
                    return i + 1;
                ++i;
                continue;
            }
            const quint16 roles = rolesOf(c);
            if (roles & Opens) {
                awaited.append(partnerOf(c));
                ++i;
                continue;
            }
            if (roles & (EndsGroup | Closes))
                return -1;
            if (const QuoteMark q = roles & (Quote | Escapes) ? quoteAt(i) : QuoteMark{}; q.length > 0) {
                const qsizetype end = quotedEnd(i + q.length, q, bound);
                if (end >= bound || t.at(end) == u'\n')
                    return -1;
                i = end + q.length;
                continue;
            }
            ++i;
        }
        return -1;
    }

    Token token(qsizetype at, bool valueStart, bool groups) const
    {
        Token out{at};
        qsizetype i = at;
        if (groups && valueStart && at < n && has(t.at(at), Opens | OpensAtStart)) {
            out.firstGroupEnd = bracketEnd(at);
            if (out.firstGroupEnd > 0)
                i = out.firstGroupEnd;
        }
        QVarLengthArray<QChar, 8> awaited; // the closers of the brackets open
        while (i < n) {
            const QChar c = t.at(i);
            const quint16 roles = rolesOf(c);
            if (!awaited.isEmpty() && c == awaited.last()) {
                awaited.removeLast();
                ++i;
                if (awaited.isEmpty() && out.firstGroupEnd < 0 && has(t.at(at), Opens | OpensAtStart))
                    out.firstGroupEnd = i;
                continue;
            }
            if ((roles & Opens) || ((roles & OpensAtStart) && i == at && valueStart)) {
                awaited.append(partnerOf(c));
                ++i;
                continue;
            }
            if (roles & Closes) {
                // A value that opens with a closer is a value still: "pwd=)S9X7";
                // a Chinese one there closes a sentence's bracket ("（联系人：）").
                if (i == at && valueStart && c.unicode() < 0x80 && i + 1 < n && t.at(i + 1).unicode() < 0x80
                    && !has(t.at(i + 1), EndsValue | Closes | Quote)) {
                    ++i;
                    continue;
                }
                break;
            }
            if (roles & EndsValue)
                break;
            ++i;
        }
        out.end = i;
        return out;
    }

    // A phrase: tokens over blanks, up to the end of the line, a separator of
    // pairs or the next pair ("userId=7", "money = 100").
    Token phrase(qsizetype at) const
    {
        Token first = token(at, true, true);
        // A value in brackets is what they hold: "pwd=(S9X7) next".
        if (first.firstGroupEnd == first.end)
            return first;
        // "pinFlag= 密码 = x": a key that a separator follows is the next pair's,
        // and this value is empty ("password = abc = d" masks "abc").
        if (followedBySeparator(first.end) && isKeyThatMatters(at, first.end))
            return {at};
        qsizetype end = first.end;
        while (end > at) {
            const qsizetype next = skipBlanks(end);
            if (next == end)
                break;
            const qsizetype after = token(next, false, true).end;
            if (after == next)
                break;
            if (startsPair(next, after))
                break;
            end = after;
        }
        first.end = end;
        return first;
    }

    // Whether the word [from, to) starts the next pair: it holds a separator
    // or one follows it, after blanks or a key's closing quote ("userId=7",
    // "money = 100", "pwd->x", "name\": x").
    bool startsPair(qsizetype from, qsizetype to) const
    {
        for (qsizetype at = from; at < to; ++at) {
            if (separatorAt(at, false, false) > 0)
                return true;
        }
        // "pwd->x": a separator of two characters that the word's end splits.
        if (to > from && separatorAt(to - 1, false, false) == 2)
            return true;
        if (followedBySeparator(to))
            return true;
        const bool word = std::all_of(t.begin() + from, t.begin() + to, isKeyCharacter);
        const qsizetype next = skipBlanks(to);
        // "status code: 404", "Error Code=-1001": two words that name a result's code.
        if (word && next > to) {
            qsizetype nextEnd = next;
            while (nextEnd < n && isKeyCharacter(t.at(nextEnd)))
                ++nextEnd;
            if (nextEnd > next && followedBySeparator(nextEnd)
                && keyKind(t.mid(from, to - from).toString() + t.mid(next, nextEnd - next).toString()).result)
                return true;
        }
        // "name is x": a secret key in words (written in letters: a Chinese key has no such form).
        return word && next > to && t.mid(next).startsWith(u"is") && next + 2 < n && has(t.at(next + 2), Blank)
               && cachedKeyKind(t.mid(from, to - from)).kind != Kind::Plain;
    }

    // Whether [from, to) is a key whose value is looked for ("token", "支付密码").
    bool isKeyThatMatters(qsizetype from, qsizetype to) const
    {
        if (from < to && std::all_of(t.begin() + from, t.begin() + to, isKeyCharacter))
            return cachedKeyKind(t.mid(from, to - from)).matters();
        for (qsizetype at = from; at < to; ++at) {
            if (chineseKeyAt(t, at))
                return true;
        }
        return false;
    }

    // A separator after blanks, or after a key's closing quote ("name\": x").
    bool followedBySeparator(qsizetype at) const
    {
        qsizetype beyond = skipBlanks(at);
        if (const QuoteMark q = quoteAt(beyond); q.length > 0)
            beyond = skipBlanks(beyond + q.length);
        return separatorAt(beyond, false, false) > 0;
    }

    // Whether [from, to) ends with a separator and blanks ("x；pwd＝ ").
    bool endsWithSeparator(qsizetype from, qsizetype to) const
    {
        while (to > from && has(t.at(to - 1), Blank))
            --to;
        return to > from && (has(t.at(to - 1), PairSeparator) || (to - 2 >= from && separatorAt(to - 2, false, false) == 2));
    }

    // The value to mask [from, to), and where the scan goes on.
    struct Span
    {
        qsizetype from;
        qsizetype to;
        qsizetype next;
    };

    // A value that opens with a bracket keeps the bracket, and the one that
    // closes it when nothing follows; what is between is the value.
    Span spanOf(qsizetype at, const Token &tok) const
    {
        if (tok.end > at && has(t.at(at), Opens | OpensAtStart))
            return {at + 1, tok.firstGroupEnd == tok.end ? tok.end - 1 : tok.end, tok.end};
        return {at, tok.end, tok.end};
    }

    // A value after a separator: quoted, or a phrase. A text whose quotes do
    // not pair ("a\":\"x, pwd\": y", "a\":\"x；pwd＝\"y\"") has a quote that
    // "closes" the value where a key inside it ends or a value inside it
    // starts: the value runs on over that key's value.
    Span statedSpan(qsizetype at) const
    {
        QuoteMark q = quoteAt(at);
        Span span = oneValue(at, q);
        // One value after another, in a loop: a hostile text repeats the shape.
        while (q.length > 0 && span.to < n && t.at(span.to) != u'\n') {
            const qsizetype after = skipBlanks(span.to + q.length);
            const qsizetype separator = separatorAt(after, false, false);
            qsizetype more = -1;
            if (separator > 0)
                more = skipBlanks(after + separator);
            else if (endsWithSeparator(span.from, span.to))
                more = span.to;
            if (more < 0 || more >= n)
                break;
            q = quoteAt(more);
            const Span next = oneValue(more, q);
            if (next.to <= span.to)
                break;
            span.to = next.to;
            span.next = next.next;
        }
        return span;
    }

    // A value quoted by `q`, or a phrase.
    Span oneValue(qsizetype at, const QuoteMark &q) const
    {
        if (q.length == 0)
            return spanOf(at, phrase(at));
        const qsizetype end = quotedEnd(at + q.length, q);
        return {at + q.length, end, end};
    }

    // The value [from, to) of a key of `kind`, kept, masked or left to the
    // scan; where the scan goes on, or -1.
    qsizetype maskValue(const Span &span, const KeyKind &kind)
    {
        if (span.to <= span.from)
            return -1;
        if (keeps(kind, t.mid(span.from, span.to - span.from)))
            return span.next;
        if (kind.kind == Kind::Plain)
            return -1;
        // A card number after "card " is masked whole, not up to its first blank, and as a number.
        const qsizetype digits = span.from + (!isDigit(t.at(span.from)) && span.from + 1 < span.to ? 1 : 0);
        if (isDigit(t.at(digits)) && digitRunEnd(digits) > span.to) {
            const qsizetype end = digitRunEnd(digits);
            cut(span.from, end, kMask + lastDigits(digits, end));
            m_digitsDone = end;
            return std::max(span.next, end);
        }
        if (kind.kind == Kind::LoginName) {
            cut(span.from, span.to, maskedLoginName(t.mid(span.from, span.to - span.from).toString()));
            return span.next;
        }
        cut(span.from, span.to, kMask);
        m_digitsDone = std::max(m_digitsDone, span.to);
        return span.next;
    }

    // A time under a key that says nothing else: where it ends, quote and
    // all, or -1. Only the few characters a time takes are read.
    qsizetype keptTimeEnd(qsizetype at) const
    {
        const QuoteMark q = quoteAt(at);
        const qsizetype from = at + q.length;
        const qsizetype length = leadingTimeLength(t.mid(from));
        if (length == 0)
            return -1;
        const qsizetype end = from + length;
        if (q.length == 0)
            return end;
        return t.mid(end, q.length) == t.mid(at, q.length) ? end + q.length : -1;
    }

    qsizetype statedValue(qsizetype at, const KeyKind &kind)
    {
        if (kind.kind == Kind::Plain)
            return kind.kept == Kept::Time ? keptTimeEnd(at) : -1;
        return maskValue(statedSpan(at), kind);
    }

    // What follows a key with only a blank between may be a secret, or just
    // the next word: it is taken for one when it has a digit and four
    // characters at least ("hunter2", "abc123XYZ", "482913"), not a word
    // ("expired") or a small count ("2").
    bool looksLikeSecret(qsizetype from, qsizetype to) const
    {
        const QStringView word = t.mid(from, to - from);
        return word.size() >= 4 && std::any_of(word.begin(), word.end(), isDigit);
    }

    qsizetype separatorAt(qsizetype at, bool doubleQuotedKey, bool tag) const
    {
        if (at >= n)
            return 0;
        const QStringView rest = t.mid(at, 2);
        for (const Separator &separator : kSeparators) {
            const bool applies = separator.after == After::AnyKey
                                 || (separator.after == After::DoubleQuotedKey && doubleQuotedKey)
                                 || (separator.after == After::TagName && tag);
            if (applies && rest.startsWith(view(separator.spelling)))
                return qsizetype(separator.spelling.size());
        }
        return 0;
    }

    qsizetype skipQVariant(qsizetype at) const
    {
        if (!t.mid(at).startsWith(u"QVariant("))
            return at;
        qsizetype end = at + 9;
        while (end < n && end - at < 48 && isAsciiLetter(t.at(end)))
            ++end;
        return end < n && t.at(end) == u',' ? skipBlanks(end + 1) : at;
    }

    static bool isCopula(QChar c)
    {
        return std::find(std::begin(kChineseCopulas), std::end(kChineseCopulas), c.unicode()) != std::end(kChineseCopulas);
    }

    // Inside "<...": a key there is a tag's name, and ">" its separator.
    bool inTagName(qsizetype keyStart) const { return m_tagOpen >= 0 && m_tagOpen > m_tagBreak && m_tagOpen < keyStart; }

    // A value after a key [keyStart, keyEnd), for a key written in letters
    // (`chinese` null) or one of the Chinese keys.
    qsizetype afterKey(qsizetype keyStart, qsizetype keyEnd, const KeyKind &kind, const ChineseKey *chinese)
    {
        const QuoteMark closing = quoteAt(keyEnd);
        qsizetype at = skipBlanks(keyEnd + closing.length);
        bool stated = false;
        if (chinese && at < n && isCopula(t.at(at))) {
            stated = true;
            at = skipBlanks(at + 1);
        }
        const bool tag = closing.length == 0 && inTagName(keyStart);
        if (const qsizetype separator = separatorAt(at, closing.mark == u'"', tag))
            return statedValue(skipQVariant(skipBlanks(at + separator)), kind);
        if (chinese) {
            // 验证码【482913】, 密码"hunter2", 密码是<x>; a name only in the brackets of a
            // code's kind. Without a copula "<" starts markup: "支付密码<input ...>".
            if (at < n
                && ((!chinese->name && (has(t.at(at), Opens) || quoteAt(at).length > 0 || (stated && has(t.at(at), OpensAtStart))))
                    || t.at(at) == u'【'))
                return statedValue(at, kind);
            if (chinese->name)
                return -1;
            // The ASCII word after the key, a closing bracket before it too ("验证码)48291").
            auto wordCharacter = [](QChar c) { return (c.unicode() > 0x20 && c.unicode() < 0x7F && !breaksWord(c)) || isDigit(c); };
            qsizetype end = at;
            if (end + 1 < n && t.at(end).unicode() < 0x7F && has(t.at(end), Closes) && wordCharacter(t.at(end + 1)))
                ++end;
            while (end < n && wordCharacter(t.at(end)))
                ++end;
            return stated || looksLikeSecret(at, end) ? maskValue({at, end, end}, kind) : -1;
        }
        // In words: "password is hunter2", "password+is+hunter2", "token abc123XYZ", "Bearer eyJ...".
        if (kind.kind == Kind::Plain)
            return -1;
        auto spaces = [this](qsizetype from) {
            while (from < n && (has(t.at(from), Blank) || t.at(from) == u'+'))
                ++from;
            return from;
        };
        at = spaces(keyEnd);
        if (at < n && isCopula(t.at(at))) // "pwd是hunter2", "token为空"
            at = spaces(at + 1);
        if (at == keyEnd || at >= n)
            return -1;
        if (t.mid(at).startsWith(u"is") && spaces(at + 2) > at + 2)
            return statedValue(spaces(at + 2), kind);
        // A word, quoted or up to the next blank, whatever bracket it opens.
        const QuoteMark q = quoteAt(at);
        const Span word = q.length > 0 ? oneValue(at, q) : spanOf(at, token(at, true, false));
        const bool bearer = t.mid(keyStart, keyEnd - keyStart).compare(u"bearer", Qt::CaseInsensitive) == 0;
        return bearer || looksLikeSecret(word.from, word.to) ? maskValue(word, kind) : -1;
    }

    // "Error Code=-1001", "status code 404": the word before a plain "code"
    // tells a result's code from a one-time code.
    bool namesStatusCode(qsizetype keyStart, qsizetype keyEnd) const
    {
        const QStringView key = t.mid(keyStart, keyEnd - keyStart);
        if (key.compare(u"code", Qt::CaseInsensitive) != 0)
            return false;
        qsizetype before = keyStart;
        while (before > 0 && has(t.at(before - 1), Blank))
            --before;
        if (before == keyStart || before != m_previousWordEnd)
            return false;
        return keyKind(t.mid(m_previousWordStart, m_previousWordEnd - m_previousWordStart).toString() + key.toString()).result;
    }

    qsizetype atWord(qsizetype start)
    {
        qsizetype end = start;
        while (end < n && isKeyCharacter(t.at(end)))
            ++end;
        m_wordEnd = end;
        // "password->", "password." : the key's own characters end with a letter or digit.
        qsizetype keyEnd = end;
        while (keyEnd > start + 1 && (t.at(keyEnd - 1) == u'-' || t.at(keyEnd - 1) == u'.'))
            --keyEnd;
        qsizetype next = -1;
        const KeyKind kind = cachedKeyKind(t.mid(start, keyEnd - start));
        if (kind.matters() && !namesStatusCode(start, keyEnd)) {
            // The scan passes over the key with its value: a number that starts
            // in the key ("payee138 0013 8000") is masked first.
            for (qsizetype at = start + 1; at < end; ++at) {
                if (isDigit(t.at(at)) && !isDigit(t.at(at - 1)) && at >= m_digitsDone)
                    maskDigitRun(at);
            }
            next = afterKey(start, keyEnd, kind, nullptr);
        }
        m_previousWordStart = start;
        m_previousWordEnd = keyEnd;
        return next;
    }

    qsizetype atChineseKey(qsizetype start, const ChineseKey &key)
    {
        const qsizetype end = start + qsizetype(key.word.size());
        const qsizetype next = afterKey(start, end, {Kind::Secret, Kept::Nothing}, &key);
        return next > start ? next : end;
    }

    // The user and password of a URL ("https://user:secret@host/").
    qsizetype afterCredentials(qsizetype from)
    {
        qsizetype end = from;
        while (end < n && !t.at(end).isSpace() && !QStringView(u"/?#@\"'<>").contains(t.at(end)))
            ++end;
        if (end == from || end >= n || t.at(end) != u'@')
            return -1;
        cut(from, end, kMask);
        return end;
    }

    // --- Numbers ---

    qsizetype groupEnd(qsizetype at) const
    {
        while (at < n && isDigit(t.at(at)))
            ++at;
        return at;
    }

    // The end of the group after the one ending at `end`, or -1.
    qsizetype nextGroupEnd(qsizetype end) const
    {
        if (end < 0 || end + 1 >= n || !has(t.at(end), GroupSeparator) || !isDigit(t.at(end + 1)))
            return -1;
        return groupEnd(end + 1);
    }

    // A run of kLongDigitRun digits or more, or a number in groups of one of
    // kGroupedNumbers' shapes, starting at `start`: its end, or `start`.
    qsizetype digitRunEnd(qsizetype start) const
    {
        std::array<qsizetype, 4> ends{};
        std::array<qsizetype, 4> lengths{};
        ends[0] = groupEnd(start);
        lengths[0] = ends[0] - start;
        if (lengths[0] >= kLongDigitRun)
            return ends[0];
        int groups = 1;
        for (; groups < 4; ++groups) {
            const qsizetype end = nextGroupEnd(ends[groups - 1]);
            if (end < 0)
                break;
            ends[groups] = end;
            lengths[groups] = end - ends[groups - 1] - 1;
        }
        for (const GroupedNumber &shape : kGroupedNumbers) {
            if (groups < shape.count)
                continue;
            bool same = true;
            for (int g = 0; g < shape.count; ++g)
                same = same && lengths[g] == shape.groups[g];
            if (!same)
                continue;
            qsizetype end = ends[shape.count - 1];
            if (shape.card) {
                qsizetype next = nextGroupEnd(end);
                while (next >= 0 && next - end - 1 == 4) {
                    end = next;
                    next = nextGroupEnd(end);
                }
                if (next >= 0 && next - end - 1 <= 3)
                    end = next;
            }
            return end;
        }
        return start;
    }

    // The last four digits stay, enough to tell two cards apart.
    QString lastDigits(qsizetype start, qsizetype end) const
    {
        QString tail;
        for (qsizetype at = end; at > start && tail.size() < 4; --at) {
            if (isDigit(t.at(at - 1)))
                tail.prepend(t.at(at - 1));
        }
        return tail;
    }

    void maskDigitRun(qsizetype start)
    {
        const qsizetype end = digitRunEnd(start);
        if (end == start)
            return;
        cut(start, end, kMask + lastDigits(start, end));
        m_digitsDone = end;
    }

    // --- E-mail addresses ---

    // A domain after an e-mail address's "@": labels and a top level of two
    // letters at least ("example.com").
    bool domainFollows(qsizetype at) const
    {
        qsizetype label = 0;
        for (; at < n; ++at) {
            const QChar c = t.at(at);
            if (isAsciiLetter(c) || isAsciiDigit(c) || c == u'-') {
                ++label;
            } else if (c == u'.' && label > 0) {
                if (at + 2 < n && isAsciiLetter(t.at(at + 1)) && isAsciiLetter(t.at(at + 2)))
                    return true;
                label = 0;
            } else {
                return false;
            }
        }
        return false;
    }

    // The domain stays: it tells a mail provider, not a person.
    void maskLocalPart(qsizetype from, qsizetype to)
    {
        while (!m_cuts.isEmpty() && m_cuts.last().from >= from)
            m_cuts.removeLast();
        cut(from, to, kMask);
    }
};

QString maskedIn(const QString &text, Scanner::Scope scope)
{
    if (text.isEmpty())
        return text;
    if (scope == Scanner::Scope::Numbers)
        return applied(text, Reading{text, {}}, Scanner(text, scope).run());
    const Reading reading = readingOf(text);
    return applied(text, reading, Scanner(reading.text, scope).run());
}

// Where a kept part may end: after white space, a separator, a quote or a
// mark, but not between the groups of a number.
bool breaksAfter(QStringView text, qsizetype at)
{
    const QChar c = text.at(at - 1);
    if (!(breaksWord(c) || has(c, PairSeparator)))
        return false;
    return !(has(c, GroupSeparator) && at >= 2 && isDigit(text.at(at - 2)));
}

// How much of `text` a line with room for `room` characters keeps: all of it,
// or up to a break, so that no word, number in groups or escape is cut in two
// and the kept part masks as it would within the whole ("pwd=hun" still
// shows its key, "138001" is not left of a phone number). A word longer than
// a key or an address is cut where the room ends, but not in its digits nor
// between the halves of a character.
qsizetype keptLength(QStringView text, qsizetype room)
{
    if (text.size() <= room)
        return text.size();
    if (room <= 0)
        return 0;
    constexpr qsizetype kLongestWord = 64;
    for (qsizetype at = room; at > 0 && room - at <= kLongestWord; --at) {
        if (breaksAfter(text, at))
            return at;
    }
    qsizetype at = room;
    while (at > 0 && (isDigit(text.at(at - 1)) || text.at(at - 1).isHighSurrogate()))
        --at;
    return at;
}

// A masked text cut to `limit` once more (masks are longer than some values
// they hide), between characters.
void truncateWhole(QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return;
    text.truncate(limit > 0 && text.at(limit - 1).isHighSurrogate() ? limit - 1 : std::max<qsizetype>(limit, 0));
}

} // namespace

bool isSecretKey(const QString &key) { return keyKind(key).kind == Kind::Secret; }

QString maskedLoginName(const QString &value)
{
    // A phone number used as the name keeps its last four digits, as it does
    // anywhere; a name that only holds a number among other things is a name;
    // a text with marks or blanks in it is no name (its end may be another
    // secret's) and is masked whole.
    const QString digits = maskedDigits(value);
    const bool number = digits.startsWith(kMask) && digits.size() <= kMask.size() + 5;
    if (digits != value && number)
        return digits;
    const bool word = std::all_of(value.begin(), value.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'-' || c == u'@' || c == u'*'; });
    return word ? maskedPersonal(value) : kMask;
}

QString maskedDigits(const QString &text) { return maskedIn(text, Scanner::Scope::Numbers); }

QString maskedPersonal(const QString &value) { return value.size() > 4 ? kMask + value.right(2) : kMask; }

QString maskedText(const QString &text) { return maskedIn(text, Scanner::Scope::Everything); }

QString maskedText(const QString &text, qsizetype limit, bool *whole)
{
    const qsizetype kept = keptLength(text, limit);
    QString out = maskedText(kept == text.size() ? text : text.left(kept));
    bool complete = kept == text.size();
    if (out.size() > limit) {
        truncateWhole(out, limit);
        complete = false;
    }
    if (whole)
        *whole = complete;
    return out;
}

QString maskedUrl(const QString &url)
{
    // The parameters of the query and of the fragment, split by "&" or ";",
    // the credentials before the host, and whatever the values hold.
    return maskedText(url);
}

QString maskedUrl(const QString &url, qsizetype limit, bool *whole) { return maskedText(url, limit, whole); }

namespace {

// A number's text as the mask reads it: an integer's digits, or the shortest
// decimal form.
QString numberText(double d)
{
    const qint64 i = qint64(d);
    if (std::abs(d) < 9.2e18 && double(i) == d)
        return QString::number(i);
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

bool isTime(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::QString:
        return isTimeText(value.toString());
    case QMetaType::Double:
    case QMetaType::Float:
        return isTimeText(numberText(value.toDouble()));
    default:
        return false;
    }
}
// A JSON number keeps a 64-bit integer exactly.
QString numberText(const QJsonValue &value)
{
    const qint64 i = value.toInteger();
    return double(i) == value.toDouble() ? QString::number(i) : numberText(value.toDouble());
}

bool isTime(const QJsonValue &value)
{
    return (value.isDouble() && isTimeText(numberText(value))) || (value.isString() && isTimeText(value.toString()));
}

bool isCount(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        return isCountText(numberText(value.toDouble()));
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
    case QMetaType::QVariantHash:
    case QMetaType::QStringList:
        return false;
    default:
        return isCountText(value.toString());
    }
}
bool isCount(const QJsonValue &value)
{
    return value.isBool() || (value.isDouble() && isCountText(numberText(value)))
           || (value.isString() && isCountText(value.toString()));
}

template <typename Value> bool keepsValue(const KeyKind &kind, const Value &value)
{
    return (kind.kept == Kept::Time && isTime(value)) || (kind.kept == Kept::Count && kind.kind != Kind::Plain && isCount(value));
}

// The value of a key, masked as its kind says (a log-in name aside).
template <typename Value> Value maskedByKey(const KeyKind &kind, const Value &value)
{
    if (keepsValue(kind, value))
        return value;
    return kind.kind == Kind::Secret ? Value(kMask) : masked(value);
}

// Beside a password, a plain "id" or "account" names who logs in.
bool isIdentifierBesidePassword(const QString &key)
{
    return key.compare(u"id", Qt::CaseInsensitive) == 0 || key.compare(u"account", Qt::CaseInsensitive) == 0
           || key.compare(u"login", Qt::CaseInsensitive) == 0;
}

// Whether a key names a password, read from that family's rows alone.
bool namesPassword(QStringView key)
{
    const QString k = normalisedKey(key);
    return std::any_of(std::begin(kKeys), std::end(kKeys), [&k](const KeyRow &row) {
        return row.family == Family::Password && row.where == Where::Has && QStringView(k).contains(view(row.spelling));
    });
}

bool holdsPassword(const QVariantMap &parameters)
{
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        if (keyKind(it.key()).password)
            return true;
    }
    return false;
}

QVariant maskedNumber(const QVariant &value, const QString &digits)
{
    const QString maskedForm = maskedDigits(digits);
    return maskedForm == digits ? value : QVariant(maskedForm);
}

// A hash is masked and described as a map: in the order of its keys.
QVariantMap mapOf(const QVariantHash &hash)
{
    QVariantMap map;
    for (auto it = hash.begin(); it != hash.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

// Whether a parameter's text is a log-in name: under a log-in name's key, or
// under a plain identifier's in a log-in request.
bool isLoginName(const KeyKind &kind, const QString &key, const QVariant &value, bool logIn)
{
    return (kind.kind == Kind::LoginName || (logIn && isIdentifierBesidePassword(key))) && value.typeId() == QMetaType::QString;
}

// A log-in name in a line: one too long to be a name is masked whole, unread.
QString loginNameInLine(const QString &value) { return value.size() <= 64 ? maskedLoginName(value) : kMask; }

} // namespace

QVariant masked(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        return masked(value.toMap());
    case QMetaType::QVariantHash:
        return masked(mapOf(value.toHash()));
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QVariant &v : value.toList())
            list.append(masked(v));
        return list;
    }
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonValue:
        return QVariant::fromValue(masked(value.toJsonValue()));
    case QMetaType::QString:
        return maskedText(value.toString());
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
        return maskedNumber(value, value.toString());
    case QMetaType::Double:
    case QMetaType::Float:
        return maskedNumber(value, numberText(value.toDouble()));
    default:
        return value;
    }
}

QVariantMap masked(const QVariantMap &parameters)
{
    const bool logIn = holdsPassword(parameters);
    QVariantMap out;
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        const KeyKind kind = keyKind(it.key());
        const QVariant &value = it.value();
        const QVariant shown = isLoginName(kind, it.key(), value, logIn) ? QVariant(maskedLoginName(value.toString()))
                                                                        : maskedByKey(kind, value);
        out.insert(maskedText(it.key()), shown);
    }
    return out;
}

QJsonValue masked(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it) {
            const KeyKind kind = keyKind(it.key());
            const QJsonValue v = it.value();
            out.insert(maskedText(it.key()), kind.kind == Kind::LoginName && v.isString() ? QJsonValue(maskedLoginName(v.toString()))
                                                                                        : maskedByKey(kind, v));
        }
        return out;
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue v : value.toArray())
            out.append(masked(v));
        return out;
    }
    if (value.isString()) {
        const QString text = value.toString();
        const QString maskedForm = maskedText(text);
        return maskedForm == text ? value : QJsonValue(maskedForm);
    }
    if (value.isDouble()) {
        const QString digits = numberText(value);
        const QString maskedForm = maskedDigits(digits);
        if (maskedForm != digits)
            return QJsonValue(maskedForm);
    }
    return value;
}

namespace {

QString scalarText(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("(null)");
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.typeId() == QMetaType::QStringList)
        return describe(QVariant(value.toList()));
    return value.toString();
}

QString scalarText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("<null>");
    case QJsonValue::Undefined:
        return QStringLiteral("(null)");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double:
        return numberText(value);
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Object:
    case QJsonValue::Array:
        break;
    }
    return {};
}

// A line being written, as far as `limit`: each text is cut to what the line
// keeps before it is masked, so a large value costs what the line keeps.
class Line
{
public:
    explicit Line(qsizetype limit) : m_limit(limit) {}

    QString out;
    bool cut = false;

    // Text the line holds as it is (masked already, or the description's own).
    void add(QStringView s)
    {
        if (cut)
            return;
        if (out.size() + s.size() > m_limit) {
            qsizetype room = m_limit - out.size();
            if (room > 0 && s.at(room - 1).isHighSurrogate())
                --room;
            out += s.left(room);
            cut = true;
            return;
        }
        out += s;
    }

    // A text of a value: only what the line keeps is masked.
    void addMasked(const QString &s)
    {
        if (cut)
            return;
        bool whole = true;
        add(maskedText(s, m_limit - out.size(), &whole));
        cut = cut || !whole;
    }

    qsizetype limit() const { return m_limit; }

private:
    qsizetype m_limit;
};

// The text form of an answer, masked when `mask`.
void describeJson(Line &line, const QJsonValue &value, bool mask);

void describeJsonMember(Line &line, const QString &key, const QJsonValue &v, bool mask)
{
    if (!mask) {
        describeJson(line, v, false);
        return;
    }
    if (line.cut) // a key longer than the line: its value is never shown
        return;
    const KeyKind kind = keyKind(key);
    if (keepsValue(kind, v))
        line.add(scalarText(v));
    else if (kind.kind == Kind::Secret)
        line.add(kMask);
    else if (kind.kind == Kind::LoginName && v.isString())
        line.add(loginNameInLine(v.toString()));
    else
        describeJson(line, v, true);
}

void describeJson(Line &line, const QJsonValue &value, bool mask)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        line.add(u"{");
        for (auto it = object.begin(); it != object.end() && !line.cut; ++it) {
            if (it != object.begin())
                line.add(u" ");
            if (mask)
                line.addMasked(it.key());
            else
                line.add(it.key());
            line.add(u" = ");
            describeJsonMember(line, it.key(), it.value(), mask);
            line.add(u";");
        }
        line.add(u"}");
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        line.add(u"(");
        for (qsizetype i = 0; i < array.size() && !line.cut; ++i) {
            if (i > 0)
                line.add(u", ");
            describeJson(line, array.at(i), mask);
        }
        line.add(u")");
    } else if (value.isString()) {
        if (mask)
            line.addMasked(value.toString());
        else
            line.add(value.toString());
    } else {
        line.add(scalarText(mask ? masked(value) : value));
    }
}

// describe(masked(value)) for parameters, as far as the line goes.
void describeMaskedVariant(Line &line, const QVariant &value);

void describeMaskedMap(Line &line, const QVariantMap &map)
{
    // In the order of its keys, each key masked as the line reaches it. A key
    // longer than the line fills it, and its value is never shown: only what
    // a line can hold of a key is read.
    bool identifier = false;
    for (auto it = map.begin(); it != map.end() && !identifier; ++it)
        identifier = isIdentifierBesidePassword(it.key());
    bool logIn = false;
    for (auto it = map.begin(); it != map.end() && identifier && !logIn; ++it)
        logIn = namesPassword(QStringView(it.key()).left(line.limit()));
    line.add(u"{");
    for (auto it = map.begin(); it != map.end() && !line.cut; ++it) {
        if (it != map.begin())
            line.add(u" ");
        line.addMasked(it.key());
        line.add(u" = ");
        if (line.cut)
            break;
        const QString &key = it.key();
        const QVariant &v = it.value();
        const KeyKind kind = keyKind(key);
        if (isLoginName(kind, key, v, logIn))
            line.add(loginNameInLine(v.toString()));
        else if (keepsValue(kind, v))
            line.add(scalarText(v));
        else if (kind.kind == Kind::Secret)
            line.add(kMask);
        else
            describeMaskedVariant(line, v);
        line.add(u";");
    }
    line.add(u"}");
}

void describeMaskedVariant(Line &line, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        describeMaskedMap(line, value.toMap());
        return;
    case QMetaType::QVariantHash:
        describeMaskedMap(line, mapOf(value.toHash()));
        return;
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        line.add(u"(");
        for (qsizetype i = 0; i < list.size() && !line.cut; ++i) {
            if (i > 0)
                line.add(u", ");
            describeMaskedVariant(line, list.at(i));
        }
        line.add(u")");
        return;
    }
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonValue:
        describeJson(line, value.toJsonValue(), true);
        return;
    case QMetaType::QString:
        line.addMasked(value.toString());
        return;
    default:
        line.add(scalarText(masked(value)));
        return;
    }
}

} // namespace

QString describe(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QString out = QStringLiteral("{");
        for (auto it = map.begin(); it != map.end(); ++it)
            out += it.key() + QStringLiteral(" = ") + describe(it.value()) + QStringLiteral("; ");
        if (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        return out + QLatin1Char('}');
    }
    case QMetaType::QVariantList: {
        QStringList items;
        for (const QVariant &v : value.toList())
            items << describe(v);
        return QLatin1Char('(') + items.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonValue:
        return describe(value.toJsonValue());
    default:
        return scalarText(value);
    }
}

QString describe(const QJsonValue &value)
{
    Line line(std::numeric_limits<qsizetype>::max());
    describeJson(line, value, false);
    return line.out;
}

QString describeMasked(const QJsonValue &value, qsizetype limit, bool *whole)
{
    Line line(limit);
    describeJson(line, value, true);
    if (whole)
        *whole = !line.cut;
    return line.out;
}

QString describeMasked(const QVariantMap &parameters, qsizetype limit, bool *whole)
{
    Line line(limit);
    describeMaskedMap(line, parameters);
    if (whole)
        *whole = !line.cut;
    return line.out;
}

namespace {

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
}

// How a control character is written: "\n", "\r", "\t", or "\u" and four hex digits.
qsizetype escapedLength(QChar c) { return c == u'\n' || c == u'\r' || c == u'\t' ? 2 : 6; }

void appendEscaped(QString &out, QChar c)
{
    if (c == u'\n')
        out += QLatin1String("\\n");
    else if (c == u'\r')
        out += QLatin1String("\\r");
    else if (c == u'\t')
        out += QLatin1String("\\t");
    else
        out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
}

} // namespace

QString oneLine(const QString &text) { return oneLine(text, std::numeric_limits<qsizetype>::max()); }

QString oneLine(const QString &text, qsizetype limit, bool *whole)
{
    const qsizetype n = text.size();
    limit = std::max<qsizetype>(limit, 0);
    // Read only as far as the line can reach.
    const qsizetype reach = std::min(n, limit);
    qsizetype plain = 0;
    while (plain < reach && !isControl(text.at(plain)))
        ++plain;
    if (plain == n) {
        if (whole)
            *whole = true;
        return text;
    }
    QString out;
    out.reserve(std::min(limit, n + 16));
    qsizetype at = 0;
    while (at < n) {
        const QChar c = text.at(at);
        const bool control = isControl(c);
        // A character and its escape are written whole, or not at all.
        const qsizetype units = !control && c.isHighSurrogate() && at + 1 < n && text.at(at + 1).isLowSurrogate() ? 2 : 1;
        const qsizetype width = control ? escapedLength(c) : units;
        if (out.size() + width > limit)
            break;
        if (control)
            appendEscaped(out, c);
        else
            out.append(text.constData() + at, units);
        at += units;
    }
    if (whole)
        *whole = at == n;
    return out;
}

QString logLine(const QString &message, bool maskedAlready)
{
    // Only what the line keeps is masked: a long message costs no more than a
    // short one.
    bool maskedWhole = true;
    bool lineWhole = true;
    QString text = oneLine(maskedAlready ? message : maskedText(message, kMaximumLineCharacters, &maskedWhole),
                           kMaximumLineCharacters, &lineWhole);
    if (!maskedWhole || !lineWhole)
        text += kCutNote;
    return text;
}

namespace {

QString noted(const QString &text, bool whole) { return whole ? text : text + kCutNote; }

} // namespace

QString maskedUrlForLine(const QString &url, qsizetype limit)
{
    bool whole = true;
    const QString text = maskedUrl(url, limit, &whole);
    return noted(text, whole);
}

QString describeMaskedForLine(const QJsonValue &value, qsizetype limit)
{
    bool whole = true;
    const QString text = describeMasked(value, limit, &whole);
    return noted(text, whole);
}

QString describeMaskedForLine(const QVariantMap &parameters, qsizetype limit)
{
    bool whole = true;
    const QString text = describeMasked(parameters, limit, &whole);
    return noted(text, whole);
}

namespace {

QtMessageHandler g_next = nullptr;

void maskingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString text = logLine(message);
    if (g_next) {
        g_next(type, context, text);
        return;
    }
    fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, text)));
    fflush(stderr);
}

} // namespace

void installMessageFilter()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_next = qInstallMessageHandler(maskingHandler);
}

} // namespace NvLogMask
