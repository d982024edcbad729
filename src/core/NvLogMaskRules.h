#pragma once

// What the log mask knows of free text, as rows: its marks, the separators
// between a key and its value, the shapes of written numbers, the keys a value
// names, the values a key may show, the escapes a text is read through (the
// families of keys are the rows of NvLogMaskKeyRows.h). The scanner
// (NvLogMask_Text.cpp) and the description of maps and answers
// (NvLogMask_Describe.cpp) hold no list of their own: a new shape is a new
// row here.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <string_view>

namespace NvLogMask::Rules {

using Spelling = std::u16string_view;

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
    Gap = 1 << 10,           // a blank between a key, its separator and its value: any blank
                             // ("密码：　x", "pwd:&nbsp;x"); only a Blank joins the words of a phrase
    LineBreak = 1 << 11,     // ends a line; around a key's separator a blank still ("pwd=\nx", "密码：\r\nx", "pwd\n=x")
};

struct Mark
{
    char16_t c;
    quint16 roles;
    char16_t partner;
};

inline constexpr Mark kMarks[] = {
    {u' ', Blank | Gap | EndsValue | GroupSeparator, 0},
    {u'\t', Blank | Gap | EndsValue, 0},
    {u'\u3000', Gap | EndsValue | GroupSeparator, 0}, // full-width space
    // Any other blank parts a key from its value too (a Chinese text puts
    // U+3000 after "："), but ends a value. Blanks and dashes are also what a
    // card or phone number is written with:
    // "6222\u00A00212\u00A03456\u00A07890", "138–0013–8000", "138.0013.8000".
    // An amount ("1.00"), a date ("2016.12.14") or a version has no group
    // shape of a card's, a phone's or an ID number's anyway.
    {u'\u00A0', Gap | EndsValue | GroupSeparator, 0}, // no-break space
    {u'\u2000', Gap | EndsValue | GroupSeparator, 0}, // en quad
    {u'\u2001', Gap | EndsValue | GroupSeparator, 0}, // em quad
    {u'\u2002', Gap | EndsValue | GroupSeparator, 0}, // en space
    {u'\u2003', Gap | EndsValue | GroupSeparator, 0}, // em space
    {u'\u2004', Gap | EndsValue | GroupSeparator, 0}, // three-per-em space
    {u'\u2005', Gap | EndsValue | GroupSeparator, 0}, // four-per-em space
    {u'\u2006', Gap | EndsValue | GroupSeparator, 0}, // six-per-em space
    {u'\u2007', Gap | EndsValue | GroupSeparator, 0}, // figure space
    {u'\u2008', Gap | EndsValue | GroupSeparator, 0}, // punctuation space
    {u'\u2009', Gap | EndsValue | GroupSeparator, 0}, // thin space
    {u'\u200A', Gap | EndsValue | GroupSeparator, 0}, // hair space
    {u'\u202F', Gap | EndsValue | GroupSeparator, 0}, // narrow no-break space
    {u'\u205F', Gap | EndsValue | GroupSeparator, 0}, // medium mathematical space
    {u'\u1680', Gap | EndsValue, 0}, // ogham space mark
    // Line breaks end a value; around a key's separator they are blanks.
    {u'\n', EndsValue | EndsGroup | LineBreak, 0},
    {u'\r', EndsValue | EndsGroup | LineBreak, 0},
    {u'\v', EndsValue | EndsGroup | LineBreak, 0},
    {u'\f', EndsValue | EndsGroup | LineBreak, 0},
    {u'\u0085', EndsValue | EndsGroup | LineBreak, 0}, // next line
    {u'\u2028', EndsValue | EndsGroup | LineBreak, 0}, // line separator
    {u'\u2029', EndsValue | EndsGroup | LineBreak, 0}, // paragraph separator
    {u'-', GroupSeparator, 0},
    {u'\u2010', GroupSeparator, 0}, // hyphen
    {u'\u2011', GroupSeparator, 0}, // non-breaking hyphen
    {u'\u2012', GroupSeparator, 0}, // figure dash
    {u'\u2013', GroupSeparator, 0}, // en dash
    {u'\u2014', GroupSeparator, 0}, // em dash
    {u'\u2212', GroupSeparator, 0}, // minus sign
    {u'\uFE63', GroupSeparator, 0}, // small hyphen-minus
    {u'\uFF0D', GroupSeparator, 0}, // full-width hyphen
    {u'.', GroupSeparator, 0},
    {u'\uFF0E', GroupSeparator, 0}, // full-width full stop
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
    {u'『', Opens, u'』'},
    {u'』', Closes, u'『'},
    {u'《', Opens, u'》'},
    {u'》', Closes, u'《'},
    // Typographic double quotes pair as brackets do ("“password”: “a b”");
    // a single one is an apostrophe as often ("don’t"), and no mark.
    {u'\u201C', Opens, u'\u201D'},
    {u'\u201D', Closes, u'\u201C'},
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
inline constexpr Separator kSeparators[] = {
    {u"->", After::AnyKey}, {u"=>", After::AnyKey}, {u"=", After::AnyKey},          {u":", After::AnyKey},
    {u"：", After::AnyKey}, {u"＝", After::AnyKey}, {u"→", After::AnyKey},          {u",", After::DoubleQuotedKey},
    {u">", After::TagName},
};
// Between a Chinese key and its value in words: "验证码是 482913".
inline constexpr char16_t kChineseCopulas[] = {u'是', u'为', u'為'};

// Whether `c` is a Chinese character (a CJK ideograph, of the main block, its
// extension or the compatibility block): the one answer every rule of the
// mask goes by.
inline bool isChinese(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF);
}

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
inline constexpr std::array<quint16, 128> kAsciiRoles = asciiRoles();

inline quint16 rolesOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return kAsciiRoles[u];
    if (isChinese(c)) // ideographs are words, never marks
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

inline bool has(QChar c, quint16 roles) { return (rolesOf(c) & roles) != 0; }

// Characters nobody sees: inside a number they split nothing ("138", a
// zero-width space, "0013" reads as "1380013"), and they may stand in a gap
// beside a blank or a mark.
inline constexpr char16_t kInvisibles[] = {
    u'\u00AD' /* soft hyphen */, u'\u034F' /* combining grapheme joiner */, u'\u061C', u'\u180E',
    u'\u200B' /* zero-width space */, u'\u200C', u'\u200D', u'\u200E', u'\u200F', u'\u2060' /* word joiner */,
    u'\u2061', u'\u2062', u'\u2063', u'\u2064', u'\uFEFF' /* zero-width no-break space */,
};
// A character nobody sees (a zero-width space or joiner, a word joiner, a
// soft hyphen, a byte order mark, a direction mark, any other format
// character): read as nothing, so that it splits no key ("p\u200Bwd"), no
// separator from its key and no number. Written in the text still; the mask
// only reads past it.
inline bool isInvisible(QChar c)
{
    return (c.unicode() >= 0xAD && c.category() == QChar::Other_Format)
           || std::find(std::begin(kInvisibles), std::end(kInvisibles), c.unicode()) != std::end(kInvisibles);
}

inline QChar partnerOf(QChar c)
{
    for (const Mark &mark : kMarks) {
        if (mark.c == c.unicode())
            return QChar(mark.partner);
    }
    return QChar();
}

// A string literal's prefix, written right before its opening quote
// (u"…", L"…", b'…', rb"…", u8R"…", f"…", Objective-C's and C#'s @"…", C#'s
// $"…"): the value after a separator is the literal it opens, and the
// prefix stays. Compared ignoring case; the longer first.
inline constexpr Spelling kLiteralPrefixes[] = {
    u"u8r", u"u8", u"lr", u"ur", u"rb", u"br", u"fr", u"rf", u"$@", u"@$",
    u"u",   u"l",  u"b",  u"r",  u"f",  u"@",  u"$",
};

// --- Numbers written in groups ------------------------------------------------

// Card, phone and ID numbers as people write them, by the lengths of their
// groups ("6222 0212 3456 7890", "138-0013-8000", "110105 19491231 0021");
// an ID number's closing X stays outside, as in the ungrouped form. A card
// takes any more groups of four (each four of them the shape again), and then
// one of one to three digits. Other
// grouped digits (dates, amounts, lists of ids) are no such shape.
struct GroupedNumber
{
    std::array<quint8, 4> groups;
    quint8 count;
    bool card;
};
// A run of blanks between two groups ("138  0013  8000") is one separator, up
// to this many characters.
inline constexpr qsizetype kWidestGroupGap = 4;
// A group in round brackets, a phone's area part ("+86 (139) 1234-5678",
// "（139）1234 5678"), is a group of the number: the bracket opens in the gap
// before it when it closes after at most this many digits, and closes in the
// gap after it.
inline constexpr qsizetype kLongestBracketedGroup = 4;
struct NumberBracket
{
    char16_t opens;
    char16_t closes;
};
inline constexpr NumberBracket kNumberBrackets[] = {{u'(', u')'}, {u'\uFF08', u'\uFF09'}};
// What a gap is read from: the gap, its brackets, and the group after an
// opening bracket with the bracket that closes it (or the group after a
// thousands separator with the character after it).
inline constexpr qsizetype kGapWindow = 1 + kWidestGroupGap + 1 + kLongestBracketedGroup + 1;
// Besides the marks above, what people put between the groups of a number:
// any Unicode blank (read by its category), a tab, slashes and plus signs
// ("138/0013/8000", "138+0013+8000"); one visible mark a gap at most.
inline constexpr char16_t kNumberGapMarks[] = {
    u'\t', u'/', u'+', u'\uFF0F' /* full-width solidus */, u'\uFF0B' /* full-width plus */,
    u'\u2044' /* fraction slash */, u'\u2215' /* division slash */,
};
// A thousands separator joins a group of exactly three digits to the one
// before ("6,222,021,234,567,894"): an amount beyond its bound is a number.
inline constexpr char16_t kThousandsSeparator = u',';
// A person's number is known by its own marks, read through its gaps in any
// grouping, one digit at a time too: a mobile phone (11 digits, "1[3-9]…"),
// a card (13 to 19 digits that start as a card issuer's number does, its
// last digit Luhn's check; a UnionPay card, "62…", of 16 to 19 may carry
// none) and an ID number (18, a province's code first, a birth date in its
// middle and a check character, which may be X; or the older 15, a birth
// date of six digits in its middle). Digits without these marks (an order's
// number that starts with a date) are no person's number.
inline constexpr qsizetype kPhoneDigits = 11;
// Counting numbers are no number's groups: a list of pages or terms ("1 3 6
// 12 18 24 36 个月", "1 2 3 … 12 13") counts upwards, each group larger than
// the one before and at most a digit longer, in more groups than a person's
// number is written in ("139 1234 5678" and a card's four groups of four may
// rise too).
inline constexpr qsizetype kMostGroupsOfANumber = 4;
// A phone dialled from abroad: the international prefix, the country code,
// then the number ("+86 139…", "0086 139…", "+00 139…").
inline constexpr char16_t kInternationalPrefix[] = u"00";
inline constexpr char16_t kCountryCode[] = u"86";
inline constexpr qsizetype kShortestCard = 13;
inline constexpr qsizetype kLongestCard = 19;
inline constexpr qsizetype kShortestUnionPayCard = 16;
inline constexpr char16_t kUnionPayStart[] = u"62";
// How a card issuer's numbers start: the numbers of the first `digits`
// digits from `first` to `last` (China UnionPay 62, Visa 4, Mastercard 51-55
// and 2221-2720, American Express 34 and 37, JCB 35, Diners Club 30, 36 and
// 38, Discover 60 and 65, the domestic cards 9).
struct CardStart
{
    quint16 first;
    quint16 last;
    quint8 digits;
};
inline constexpr CardStart kCardStarts[] = {
    {62, 62, 2}, {4, 4, 1},   {51, 55, 2}, {2221, 2720, 4}, {34, 34, 2}, {37, 37, 2}, {35, 35, 2},
    {30, 30, 2}, {36, 36, 2}, {38, 38, 2}, {60, 60, 2},     {65, 65, 2}, {9, 9, 1},
};
inline constexpr qsizetype kIdDigits = 18;
inline constexpr qsizetype kOldIdDigits = 15;
inline constexpr qsizetype kLongestPersonalNumber = 19;
// The codes of the provinces an ID number's first two digits name: the
// provinces, regions and cities of the mainland, Taiwan, and Hong Kong and
// Macao (whose residents' permits carry 81 and 82, and Taiwan's 83).
inline constexpr quint8 kIdRegions[] = {11, 12, 13, 14, 15, 21, 22, 23, 31, 32, 33, 34, 35, 36, 37, 41, 42,
                                        43, 44, 45, 46, 50, 51, 52, 53, 54, 61, 62, 63, 64, 65, 71, 81, 82, 83};
// The weights of an ID number's first 17 digits, and its check character by
// their sum modulo 11.
inline constexpr quint8 kIdWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
inline constexpr char16_t kIdCheckCharacters[] = u"10X98765432";
// These groupings are a person's number whatever their check digits say.
inline constexpr GroupedNumber kGroupedNumbers[] = {
    {{4, 4, 4, 4}, 4, true},  // a card
    {{3, 4, 4, 0}, 3, false}, // a mobile phone
    {{6, 8, 4, 0}, 3, false}, // an ID number
    {{6, 8, 3, 0}, 3, false},
    {{6, 4, 4, 4}, 4, false}, // an ID number, its date split
    {{6, 4, 4, 3}, 4, false},
};

// What a long run of digits is not, though it has kLongDigitRun digits or
// more: the id of a record that its letters name ("P2024121503",
// "INV20241217104100000931", "SMS_186950042"), upper-case letters written
// right before the digits, at most this many, at a word's start, with one
// "_" or "-" between them at most, and no more digits than kLongestIdDigits
// (longer, it is no id a record is found by); and a time since 1970 in seconds with its
// fraction ("1734402093.456789"): ten digits from 1 to 3, a point and a
// fraction of kShortestTimeFraction to kLongestTimeFraction digits. Only a
// phone, a card or an ID number by its own marks is masked there.
inline constexpr qsizetype kLongestIdPrefix = 8;
inline constexpr qsizetype kLongestIdDigits = 24;
inline constexpr char16_t kIdPrefixJoins[] = {u'_', u'-'};
inline constexpr qsizetype kSecondsSince1970Digits = 10;
inline constexpr qsizetype kShortestTimeFraction = 3;
inline constexpr qsizetype kLongestTimeFraction = 9;
// A time of day's seconds and their fraction ("10:21:40.118", "10:21:40,118")
// end a number: the digits after them (a process's and a thread's id in an
// Android line's header, "10:21:40.118  4721  4721") are no group of it.
inline constexpr char16_t kTimeFractionMarks[] = {u'.', u','};

// --- Secrets by their shape, wherever they stand ------------------------------

// A text that is a secret with no key before it: a JSON Web Token
// ("eyJhbGciOi….eyJ1aWQiOjEyMzQ1fQ.SflKxw…": a JSON header, "{\"" in base64, and
// two parts more, or four for an encrypted one), whatever it follows. Its
// parts are base64url (letters, digits, "-", "_"), none empty, split by
// `separator`; `parts` of them at least.
struct ShapedSecret
{
    Spelling start;
    quint8 parts;
    char16_t separator;
};
inline constexpr ShapedSecret kShapedSecrets[] = {
    {u"eyJ", 3, u'.'},
};

// A key block as PEM writes it: "-----BEGIN RSA PRIVATE KEY-----", its body
// over line breaks written or escaped ("\n"), "-----END RSA PRIVATE
// KEY-----". Its body is hidden whatever names it, or nothing does, up to
// its end mark, or to the end of the text where none follows; its marks
// stay, for support to tell what was loaded. Only a block whose label names
// what is published anyway (a certificate, a public key) keeps its body: a
// label nobody listed may be a key.
inline constexpr Spelling kBlockBegins = u"-----BEGIN ";
inline constexpr Spelling kBlockEnds = u"-----END ";
inline constexpr Spelling kBlockLabelEnds = u"-----";
inline constexpr qsizetype kLongestBlockLabel = 48;
inline constexpr Spelling kPublicBlocks[] = {
    u"CERTIFICATE",         u"TRUSTED CERTIFICATE", u"X509 CERTIFICATE", u"PUBLIC KEY",  u"RSA PUBLIC KEY",
    u"CERTIFICATE REQUEST", u"NEW CERTIFICATE REQUEST", u"X509 CRL",    u"PGP PUBLIC KEY BLOCK", u"PGP SIGNATURE",
    u"SSH2 PUBLIC KEY",     u"DH PARAMETERS",       u"EC PARAMETERS",    u"PKCS7",
};
// A key's encoded body with no block around it ("私钥加载成功：MIIEow…"):
// base64 of DER, a SEQUENCE whose first member is an INTEGER of one byte,
// the key's version (PKCS #1's RSA key, PKCS #8's and SEC 1's EC key start
// so; a certificate and a public key start with a SEQUENCE inside). Its own
// length says where the body ends, over the line breaks that a body written
// as lines holds; a body the text cuts short is hidden to where it stops.
inline constexpr quint8 kDerSequence = 0x30;
inline constexpr quint8 kDerInteger = 0x02;
inline constexpr quint8 kHighestKeyVersion = 2;
// No key is shorter: an Ed25519 key in PKCS #8 takes 48 bytes.
inline constexpr qsizetype kShortestKeyBody = 48;
// A run of base64 ("eyJ1c2VyTmFtZSI6…", a body logged encoded) that decodes
// to text in which the mask finds anything to hide is hidden whole: its
// text would show what the mask hides. Runs shorter than this are words.
inline constexpr qsizetype kShortestBase64Text = 16;

// --- A call named for a secret ------------------------------------------------

// A word that names a secret with a bracket right after it is a call
// ("setPassword(", "password.set(", "checkCode("): what the bracket holds up
// to the one that closes it is the secret's value, as after a separator. A
// message to an object ("[self setPassword:…]") holds its argument after
// the selector's ":" up to the next part of the selector or the bracket that
// closes the message. A frame of a back trace keeps the addresses its
// arguments are ("Sign(0xc000010000, {0xc0000a2000, 0x10})").
inline constexpr char16_t kCallOpens = u'(';
inline constexpr char16_t kMessageOpens = u'[';
inline constexpr char16_t kMessageCloses = u']';
inline constexpr char16_t kSelectorEnds = u':';
inline constexpr qsizetype kLongestReceiver = 64;

// --- Credentials after a word -------------------------------------------------

// The schemes of an Authorization header: the credentials follow the
// scheme's word, whatever marks they hold ("Basic aW52…==").
inline constexpr Spelling kAuthSchemes[] = {
    u"Basic", u"Bearer", u"Digest", u"Negotiate", u"NTLM", u"Token", u"OAuth", u"AWS4-HMAC-SHA256",
    // A mail server's and a directory's authentication mechanisms ("AUTH PLAIN AGpvaG4A…").
    u"PLAIN", u"LOGIN", u"XOAUTH2", u"CRAM-MD5",
};
inline constexpr qsizetype kShortestCredential = 8;
// The options of a command line after which a user and a password follow
// ("curl -u investor0:secret", "--user", "--proxy-user"): hidden whole, as a
// URL's user information is.
// A short option may hold its value ("mysql -uroot -pS3cr3t"); "-p" is a
// port's as often, hidden all the same, as is "-w", the directory tools'
// password ("ldapsearch -D cn=admin -w …") and a format or a wait elsewhere.
inline constexpr Spelling kCredentialOptions[] = {u"-u", u"-p", u"--user", u"--password", u"--proxy-user", u"-U", u"-w"};
// A user and a password before "@" and a host with no scheme before them:
// a Go driver's "user:pass@tcp(10.0.3.17:3306)/db", Oracle's
// "scott/tiger@//host:1521/svc" (after "jdbc:oracle:thin:"), "user:pass@db.host:5432".
// The user is a name's characters from where a word starts (or from a ":"
// before Oracle's "/"); what stands after "@" is one of these, or a host
// name with a dot (or "localhost") and a port or a path after it. An e-mail
// address has no such user before its "@", a module's path
// ("github.com/go-sql-driver/mysql@v1.7.1/") no word's start before its user.
inline constexpr Spelling kHostsAfterCredentials[] = {u"tcp(", u"unix(", u"udp(", u"//", u"(", u"[", u"/"};
inline constexpr char16_t kUserPasswordSeparators[] = {u':', u'/'};
inline constexpr qsizetype kLongestUserAndPassword = 256;
// A URL under a secret's key is read as a URL, its credentials and secret
// parameters hidden, what support reads it by kept
// ("NSErrorFailingURLStringKey=https://…?bondId=88123").
inline constexpr Spelling kUrlSchemes[] = {u"https://", u"http://"};

// What stands between a code and the words that name it after it
// ("742711是您的验证码", "742711 is your verification code"): the code is hidden.
inline constexpr Spelling kCodeNamedAfter[] = {u"是您的", u"为您的", u"是你的", u"为你的", u"is your", u"is the"};
inline constexpr qsizetype kShortestNamedCode = 4;
inline constexpr qsizetype kLongestNamedCode = 8;

// --- Keys named by a value ----------------------------------------------------

// A key whose value names another key, and where the named key's value then
// stands: <input name="password" value="…"> (or <meta name="csrf-token"
// content="…">), a property list's <key>password</key><string>…</string>, a
// table's cell (<th>payPwd</th><td>477841</td>, <td>pwd</td><td>…</td>: a
// row's cell that holds a key names the cell beside it), a form's part
// (Content-Disposition: form-data; name="payPwd", a blank line, the value). The name stays readable as a key does; the value beside it is
// masked as the named key says.
enum class Beside : quint8 {
    Attribute, // a later attribute of the same tag, named `value`
    Element,   // the next element, after the key's own closes, whose tag is `value`
    Part,      // after `value`, a blank line
};
struct NamedKey
{
    Spelling key;
    Beside beside;
    Spelling value;
};
inline constexpr NamedKey kNamedKeys[] = {
    {u"name", Beside::Attribute, u"value"},   {u"name", Beside::Attribute, u"content"},
    {u"key", Beside::Attribute, u"value"},
    {u"key", Beside::Element, u"string"},     {u"key", Beside::Element, u"integer"},
    {u"key", Beside::Element, u"real"},       {u"key", Beside::Element, u"date"},
    {u"key", Beside::Element, u"data"},       {u"th", Beside::Element, u"td"},
    {u"td", Beside::Element, u"td"},          {u"name", Beside::Part, u"\r\n\r\n"},
    {u"name", Beside::Part, u"\n\n"},
};

// --- What a key may show ------------------------------------------------------

// A time as a server writes it, never a number of a phone's (11 digits) or an
// ID number's (15 or 18) length, nor a card's (13 to 19) but for a time in
// milliseconds: thirteen digits that start with 1 to 3, as hardly a card of
// thirteen digits does (a Visa's starts with 4); thirteen digits that are a
// card by its marks are none. Patterns, with the fields below put in.
inline constexpr Spelling kTimeShapes[] = {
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
inline constexpr Field kShapeFields[] = {
    // An amount's sign, digits and decimals (kAmountShapes).
    {u"{amount}", u"[-+]?(?:\\d(?:,\\d{3}){3}|\\d{1,3}(?:,\\d{3}){1,2}|\\d{1,10})(?:\\.\\d{1,8})?"},
    // A whole date, and a time of day after it, as kTimeShapes write them (kTermShapes).
    {u"{date}", u"(?:{Y}[-/.]{M}[-/.]{D}(?:[ T]{h}:{mm}(?::{ss}(?:\\.{f})?)?{zone}?)?|{Y}{MM}{DD}(?:{hh}{mm}{ss})?"
                u"|{Y}年{M}月{D}[日号](?: ?{h}[时点](?:{mm}分(?:{ss}秒)?)?)?)"},
    {u"{Y}", u"(?:19|20)\\d\\d"},      {u"{MM}", u"(?:0[1-9]|1[0-2])"},         {u"{M}", u"(?:0?[1-9]|1[0-2])"},
    {u"{DD}", u"(?:0[1-9]|[12]\\d|3[01])"}, {u"{D}", u"(?:0?[1-9]|[12]\\d|3[01])"}, {u"{hh}", u"(?:[01]\\d|2[0-3])"},
    {u"{h}", u"(?:[01]?\\d|2[0-3])"},  {u"{mm}", u"[0-5]\\d"},                  {u"{ss}", u"(?:[0-5]\\d|60)"},
    {u"{f}", u"\\d{1,9}"},             {u"{zone}", u"(?:Z|[+-](?:[01]\\d|2[0-3]):?[0-5]\\d)"},
    // The unit of a lifetime or a term ("300秒", "5 minutes", "30天").
    {u"{unit}", u"(?:秒钟|秒|分钟|小时|小時|天|日|个月|個月|周|週|年|(?i:ms|s|secs?|seconds?|mins?|minutes?|h|hours?|days?|weeks?|months?|years?))"},
    // A day's and a month's English names, whole or cut to three letters, as HTTP's dates write them.
    {u"{weekday}", u"(?:Mon|Tue|Wed|Thu|Fri|Sat|Sun)(?:day|sday|nesday|rsday|urday)?"},
    {u"{month}", u"(?:Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)"},
    // The currency an amount is written with ("123456789.00元").
    {u"{currency}", u"(?:元|万元|亿元|圆|块|人民币|RMB|CNY|USD|美元)"},
};
// A flag or a count: 0 or 1, true or false, or a count of at most two digits.
inline constexpr Spelling kCountShapes[] = {
    u"(?i:true|false)",
    u"-?\\d{1,2}",
};
// What an expiry's key ("有效期", "validDate", "expireTime") shows: the terms
// of a product or a coupon, a whole date (and its time), a span of dates, a
// time since 1970, a time of day, a number of seconds, minutes, hours, days,
// months or years ("300秒", "30天", "1年"), no end ("长期", "永久") or a
// date as HTTP writes it (a cookie's "Expires=Wed, 17 Dec 2025 10:00:00 GMT",
// "Wednesday, 17-Dec-25 …"), whose comma and blanks are the date's; never a
// card's expiry, a month and a year ("12/28",
// "1228", "12/2028", "2028-12"), nor what it does not know.
inline constexpr Spelling kTermShapes[] = {
    u"{date}(?: ?(?:至|到|~|～|-|—|–) ?{date})?",
    u"[1-3]\\d{9}(?:\\d{3})?(?:\\.\\d{1,6})?",
    u"{h}:{mm}(?::{ss}(?:\\.{f})?)?{zone}?",
    u"\\d{1,4} ?{unit}",
    u"(?:长期|長期|永久)(?:有效)?",
    u"{weekday}, ?{D}[ -]{month}[ -](?:{Y}|\\d\\d)(?: {hh}:{mm}:{ss}(?: (?:GMT|UTC))?)?",
};
// A lifetime, under a key whose last word names its unit and that names a
// secret ("sms.code.expire-seconds", "otpTtl"): a figure of at most five
// digits, its unit after it or not; never a one-time code's or a PIN's
// length, which a figure of six digits or more may be.
inline constexpr Spelling kLifetimeShapes[] = {
    u"\\d{1,5}(?: ?{unit})?",
};
// The result of an answer under the bare key "code", which is otherwise a
// one-time code's: a code that is a name, of letters only, in words joined by
// "_", "." or "-" or written in camel case, kNamedResultWords of them at
// least of kShortestResultWord letters and kShortestNamedResult letters in
// all ("E_BALANCE_LOW", "DeadlineExceeded", "ACQ.TRADE_HAS_SUCCESS"; never
// the few letters of a picture's code, "xKpD"); or, in the member right
// before or after an answer's message (Family::Message), a whole number of
// at most kLongestResultDigits digits and its sign ({"code":0,"msg":"ok"},
// {"message":"…","code":40101}).
inline constexpr qsizetype kNamedResultWords = 2;
inline constexpr qsizetype kShortestResultWord = 3;
inline constexpr qsizetype kShortestNamedResult = 8;
inline constexpr qsizetype kLongestResultDigits = 5;
inline constexpr char16_t kResultNameJoins[] = {u'_', u'.', u'-'};
// No message's key is longer ("errorMessage", "error_message").
inline constexpr qsizetype kLongestMessageKey = 16;
// What support finds a record by, under a key that names one ("orderNo",
// "resCode"): an id, a number or a code of digits, letters, "-" and "_" that
// starts and ends with a letter or a digit, with a sign before it
// ("201612141730470001", "ORD-20161214_01", "-1001"). Never a text with
// blanks or marks (a phone in a sentence, an e-mail address), nor what no
// record's number is: an ID number with its check character, or digits that
// read as a phone, a card or an ID number in any grouping ("138-0013-8000",
// "6222021234567894": holdsPersonalNumber).
inline constexpr Spelling kRecordShapes[] = {
    u"[-+]?[A-Za-z0-9](?:[A-Za-z0-9_-]*[A-Za-z0-9])?",
};
inline constexpr Spelling kNoRecordShapes[] = {
    u"\\d{17}[Xx]",
};
// An amount, under a key that names one ("amount", "useMoney", "金额"): its
// sign, thousands separators and decimals ("123456789.00", "-1,234,567.89"),
// and as the time shapes are bounded, never a number of a phone's, a card's or
// an ID number's length: ten digits at most before the point, however they
// are written ("1,234,567,890", not "13,800,138,000"), eight after; and the
// currency it is in ("123456789.00元").
inline constexpr Spelling kAmountShapes[] = {
    u"{amount}{currency}?",
};
// An amount within that bound with its currency after it is one under any
// key and under none ("本次充值 1234567890.50元 已到账"): its digits are no
// long run to hide. The currency ends it, whatever follows.
inline constexpr Spelling kCurrencyAmountShapes[] = {
    u"{amount}{currency}",
};
// No kept value is longer: a longer one is none.
inline constexpr qsizetype kLongestKeptValue = 48;

// --- Escapes the mask reads through -------------------------------------------

// HTML's named characters that can stand for a mark ("pwd&equals;x",
// "{&quot;pwd&quot;:&quot;x&quot;}"); numbered ones ("&#61;", "&#x3D;") are
// read by their number.
struct Entity
{
    Spelling name;
    char16_t c;
};
inline constexpr Entity kEntities[] = {
    {u"amp", u'&'},   {u"quot", u'"'},   {u"apos", u'\''},   {u"lt", u'<'},     {u"gt", u'>'},
    {u"equals", u'='}, {u"colon", u':'}, {u"semi", u';'},    {u"comma", u','},  {u"lpar", u'('},
    {u"rpar", u')'},  {u"lsqb", u'['},   {u"rsqb", u']'},    {u"lbrack", u'['}, {u"rbrack", u']'},
    {u"lcub", u'{'},  {u"rcub", u'}'},   {u"lbrace", u'{'},  {u"rbrace", u'}'}, {u"nbsp", u'\u00A0'},
    {u"commat", u'@'}, {u"percnt", u'%'}, {u"num", u'#'},    {u"sol", u'/'},    {u"quest", u'?'},
    {u"bsol", u'\\'}, {u"rarr", u'→'},
    // Blanks, and characters nobody sees ("pwd:&nbsp;x", "pwd:&ZeroWidthSpace;x").
    {u"ensp", u'\u2002'}, {u"emsp", u'\u2003'}, {u"emsp13", u'\u2004'}, {u"emsp14", u'\u2005'}, {u"numsp", u'\u2007'},
    {u"puncsp", u'\u2008'}, {u"thinsp", u'\u2009'}, {u"ThinSpace", u'\u2009'}, {u"hairsp", u'\u200A'},
    {u"VeryThinSpace", u'\u200A'}, {u"MediumSpace", u'\u205F'}, {u"NonBreakingSpace", u'\u00A0'},
    {u"ZeroWidthSpace", u'\u200B'}, {u"NegativeThinSpace", u'\u200B'}, {u"zwnj", u'\u200C'}, {u"zwj", u'\u200D'},
    {u"NoBreak", u'\u2060'}, {u"shy", u'\u00AD'}, {u"lrm", u'\u200E'}, {u"rlm", u'\u200F'},
};
// The longest name of an entity above: no longer run of letters is read as one.
inline constexpr qsizetype kLongestEntity = [] {
    size_t longest = 0;
    for (const Entity &entity : kEntities)
        longest = std::max(longest, entity.name.size());
    return qsizetype(longest);
}();

// --- What a character is -----------------------------------------------------

inline bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
inline bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// Digits as people type them: ASCII and full-width.
inline bool isDigit(QChar c) { return isAsciiDigit(c) || (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19); }
// Letters as a full-width input method types them ("ｐｗｄ").
inline bool isWideLetter(QChar c) { return (c.unicode() >= 0xFF21 && c.unicode() <= 0xFF3A) || (c.unicode() >= 0xFF41 && c.unicode() <= 0xFF5A); }
// A key of the API's kind: "oauthToken", "pay_pwd", "x-token", "a.b", and
// the same typed full width ("ｐａｙ＿ｐｗｄ").
inline bool isKeyCharacter(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_' || c == u'.' || c == u'-' || isWideLetter(c)
           || (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) || c == u'\uFF3F';
}
// The brackets around a key or a form's fields, of any kind, ASCII, full
// width or Chinese ("user[pwd]", "u(pwd)", "{pwd}", "user［pwd］",
// "「密码」：", "【验证码】"): the one list of them. A page's form names its
// fields in square brackets ("user[pwd]", "data［0］"), which a value that
// names a key may hold (<input name="user[pwd]">).
enum FieldBrackets : quint8 { FormField = 1, Group = 2, Label = 4, AnyField = FormField | Group | Label };
struct FieldBracket
{
    char16_t opens;
    char16_t closes;
    quint8 kind;
};
inline constexpr FieldBracket kFieldBrackets[] = {
    {u'[', u']', FormField},     {u'\uFF3B', u'\uFF3D', FormField}, {u'(', u')', Group},  {u'{', u'}', Group},
    {u'\uFF08', u'\uFF09', Group}, {u'\uFF5B', u'\uFF5D', Group},     {u'「', u'」', Label}, {u'【', u'】', Label},
    {u'『', u'』', Label},      {u'\u201C', u'\u201D', Label}, {u'\u2018', u'\u2019', Label},
};
// The kinds of bracket a character opens or closes, looked up at once for
// ASCII (every character of a text asks).
inline quint8 fieldBracketKind(QChar c, bool opens)
{
    static constexpr auto ascii = [](bool opening) {
        std::array<quint8, 128> kinds{};
        for (const FieldBracket &b : kFieldBrackets) {
            const char16_t u = opening ? b.opens : b.closes;
            if (u < 128)
                kinds[u] |= b.kind;
        }
        return kinds;
    };
    static constexpr std::array<quint8, 128> kOpens = ascii(true), kCloses = ascii(false);
    if (c.unicode() < 128)
        return (opens ? kOpens : kCloses)[c.unicode()];
    quint8 kinds = 0;
    for (const FieldBracket &b : kFieldBrackets)
        kinds |= (opens ? b.opens : b.closes) == c.unicode() ? b.kind : 0;
    return kinds;
}
inline bool opensField(QChar c, quint8 kinds = AnyField) { return fieldBracketKind(c, true) & kinds; }
inline bool closesField(QChar c, quint8 kinds = AnyField) { return fieldBracketKind(c, false) & kinds; }
inline bool isLocalPartCharacter(QChar c)
{
    switch (c.unicode()) {
    case u'.': case u'_': case u'%': case u'+': case u'-':
        return true;
    default:
        return isAsciiLetter(c) || isAsciiDigit(c);
    }
}
// Where a word ends for a cut or a Chinese key's value: any mark.
inline bool breaksWord(QChar c) { return has(c, EndsValue | Quote | Opens | Closes); }

inline QStringView view(Spelling s) { return QStringView(s.data(), qsizetype(s.size())); }

} // namespace NvLogMask::Rules
