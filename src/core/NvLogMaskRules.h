#pragma once

// What the log mask knows, as rows: the marks of free text, the separators
// between a key and its value, the families of keys (the Chinese keys of free
// text among them), the shapes of written numbers, the values a key may show,
// the escapes a text is read through. The scanner (NvLogMask_Text.cpp) and the
// description of maps and answers (NvLogMask_Describe.cpp) hold no list of
// their own: a new shape is a new row here.

#include <QChar>
#include <QString>
#include <QStringView>

#include <array>
#include <string_view>

namespace NvLogMask::Reads {
class CountedText;
}

namespace NvLogMask::Rules {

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

inline constexpr Mark kMarks[] = {
    {u' ', Blank | EndsValue | GroupSeparator, 0},
    {u'\t', Blank | EndsValue, 0},
    {u'\u3000', EndsValue | GroupSeparator, 0}, // full-width space
    // Other blanks and dashes a card or phone number is written with:
    // "6222\u00A00212\u00A03456\u00A07890", "138–0013–8000", "138.0013.8000".
    // An amount ("1.00"), a date ("2016.12.14") or a version has no group
    // shape of a card's, a phone's or an ID number's anyway.
    {u'\u00A0', EndsValue | GroupSeparator, 0}, // no-break space
    {u'\u2000', EndsValue | GroupSeparator, 0}, // en quad
    {u'\u2001', EndsValue | GroupSeparator, 0}, // em quad
    {u'\u2002', EndsValue | GroupSeparator, 0}, // en space
    {u'\u2003', EndsValue | GroupSeparator, 0}, // em space
    {u'\u2004', EndsValue | GroupSeparator, 0}, // three-per-em space
    {u'\u2005', EndsValue | GroupSeparator, 0}, // four-per-em space
    {u'\u2006', EndsValue | GroupSeparator, 0}, // six-per-em space
    {u'\u2007', EndsValue | GroupSeparator, 0}, // figure space
    {u'\u2008', EndsValue | GroupSeparator, 0}, // punctuation space
    {u'\u2009', EndsValue | GroupSeparator, 0}, // thin space
    {u'\u200A', EndsValue | GroupSeparator, 0}, // hair space
    {u'\u202F', EndsValue | GroupSeparator, 0}, // narrow no-break space
    {u'\u205F', EndsValue | GroupSeparator, 0}, // medium mathematical space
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
inline constexpr Separator kSeparators[] = {
    {u"->", After::AnyKey}, {u"=>", After::AnyKey}, {u"=", After::AnyKey},          {u":", After::AnyKey},
    {u"：", After::AnyKey}, {u"＝", After::AnyKey}, {u"→", After::AnyKey},          {u",", After::DoubleQuotedKey},
    {u">", After::TagName},
};
// Between a Chinese key and its value in words: "验证码是 482913".
inline constexpr char16_t kChineseCopulas[] = {u'是', u'为'};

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

inline bool has(QChar c, quint16 roles) { return (rolesOf(c) & roles) != 0; }

inline QChar partnerOf(QChar c)
{
    for (const Mark &mark : kMarks) {
        if (mark.c == c.unicode())
            return QChar(mark.partner);
    }
    return QChar();
}

// --- Keys ---------------------------------------------------------------------

enum class Family : quint8 {
    Result,    // a result's code: no secret, whatever else the key says; kept as a record is
    Password,  // a password: a secret, and beside it a plain "id" names who logs in
    Secret,    // a credential, a card, account or ID number, a person's name or contact, a one-time code
    LoginName, // a log-in name: a phone number as any long digit run, any other name as a personal value
    Time,      // a time may be shown
    Count,     // a flag or a count may be shown, when the key names a secret
    Name,      // a person's name: a secret; in Chinese free text its value only after a separator
    Record,    // what support finds a record by (an order's, a payment's, a loan's, a bond's or a
               // product's number): its value shown when it has an id's shape, unless the key
               // also names a secret
    Amount,    // an amount: its value shown when it has an amount's shape, unless the key also
               // names a secret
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
// masked (or kept) without anyone listing it. The rows of a secret or a
// record family spelled in Chinese are also the Chinese keys of free text,
// which has no blanks between words: found by their spelling, the longest
// first. A name's value only after a separator ("姓名：张三"); a password's, a
// code's or a record's also after a copula, a bracket or nothing ("验证码是
// 482913", "验证码【482913】", "验证码482913", "订单号201612141730470001").
inline constexpr KeyRow kKeys[] = {
    // Result codes: the log is useless without them.
    {Family::Result, Where::Is, u"rescode"},
    {Family::Result, Where::Is, u"errcode"},
    {Family::Result, Where::Is, u"errorcode"},
    {Family::Result, Where::Is, u"resultcode"},
    {Family::Result, Where::Is, u"statuscode"},
    {Family::Result, Where::Is, u"retcode"},
    {Family::Result, Where::Is, u"returncode"},
    {Family::Result, Where::Is, u"respcode"},
    {Family::Result, Where::Is, u"responsecode"},
    {Family::Result, Where::Is, u"errno"},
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
    {Family::Secret, Where::WordIs, u"otp"}, // otp, otpCode, sms_otp
    {Family::Secret, Where::Is, u"totp"},
    {Family::Secret, Where::Has, u"otpcode"},
    {Family::Secret, Where::Has, u"passcode"},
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
    {Family::Secret, Where::Has, u"imgcode"},
    {Family::Secret, Where::Has, u"imagecode"},
    {Family::Secret, Where::Has, u"vercode"},  // verCode; not "versionCode"
    {Family::Secret, Where::Has, u"valicode"},
    // ... and as Chinese backends spell them in pinyin: yzm (dxyzm, sjyzm, tpyzm: by SMS, phone, picture).
    {Family::Secret, Where::Has, u"yzm"},
    {Family::Secret, Where::Has, u"yanzhengma"},
    {Family::Secret, Where::Has, u"jiaoyanma"},
    {Family::Secret, Where::Has, u"dongtaima"},
    {Family::Secret, Where::Has, u"验证码"},
    {Family::Secret, Where::Has, u"校验码"},
    {Family::Secret, Where::Has, u"动态码"},
    {Family::Secret, Where::Has, u"短信码"},
    // Credentials, signatures, keys, and the headers that carry them ("key" and
    // "secret" hold apikey, x-api-key, access_key, client_secret).
    {Family::Secret, Where::Has, u"token"},
    {Family::Secret, Where::Has, u"secret"},
    {Family::Secret, Where::Has, u"session"},
    {Family::Secret, Where::Has, u"sign"},
    {Family::Secret, Where::Has, u"key"},
    {Family::Secret, Where::Has, u"bearer"},
    {Family::Secret, Where::Has, u"authorization"},
    {Family::Secret, Where::Has, u"cookie"},
    {Family::Secret, Where::StartsWith, u"refresh"},
    {Family::Secret, Where::Is, u"auth"},
    {Family::Secret, Where::Has, u"credential"},
    {Family::Secret, Where::Has, u"passphrase"},
    {Family::Secret, Where::WordIs, u"jwt"},
    {Family::Secret, Where::WordIs, u"csrf"},
    {Family::Secret, Where::WordIs, u"xsrf"},
    {Family::Secret, Where::Is, u"ak"}, // an access key and its secret, as cloud services name them
    {Family::Secret, Where::Is, u"sk"},
    // Session cookies and ids as web servers and gateways name them ("session"
    // holds JSESSIONID, ASP.NET_SessionId, laravel_session); a short one only
    // as a word: "sid" in "connect.sid", not in "side".
    {Family::Secret, Where::Has, u"sessid"}, // PHPSESSID
    {Family::Secret, Where::WordIs, u"sid"},
    {Family::Secret, Where::WordIs, u"ssid"},
    {Family::Secret, Where::WordIs, u"sess"},
    {Family::Secret, Where::Is, u"rememberme"},
    // Tickets of single sign-on: a ticket, CAS's service ticket ("st") and
    // ticket-granting ticket and cookie; "ticketId" and "ticketCount" name no ticket's value.
    {Family::Secret, Where::LastWordIs, u"ticket"},
    {Family::Secret, Where::Is, u"st"},
    {Family::Secret, Where::WordIs, u"tgt"},
    {Family::Secret, Where::WordIs, u"tgc"},
    {Family::Secret, Where::Is, u"castgc"},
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
    {Family::Name, Where::Is, u"name"},
    {Family::Name, Where::Is, u"inviter"},
    {Family::Name, Where::Has, u"payee"},
    {Family::Name, Where::Has, u"realname"},
    {Family::Name, Where::Has, u"truename"},
    {Family::Name, Where::Has, u"fullname"},
    {Family::Name, Where::Has, u"holdername"},
    {Family::Name, Where::Has, u"accountname"},
    {Family::Name, Where::Has, u"invitername"},
    {Family::Name, Where::Has, u"contactname"},
    {Family::Name, Where::LastWordIs, u"holder"}, // holder, accountHolder; not placeholder
    {Family::Name, Where::Has, u"customername"},
    {Family::Name, Where::Has, u"custname"},
    {Family::Name, Where::Has, u"acctname"},
    {Family::Name, Where::Has, u"ownername"},
    {Family::Name, Where::Has, u"investorname"},
    {Family::Name, Where::Has, u"borrowername"},
    {Family::Name, Where::Has, u"lendername"},
    {Family::Name, Where::Has, u"payername"},
    {Family::Name, Where::Has, u"firstname"},
    {Family::Name, Where::Has, u"lastname"},
    {Family::Name, Where::Has, u"surname"},
    {Family::Name, Where::Has, u"真实姓名"},
    {Family::Name, Where::Has, u"姓名"},
    {Family::Name, Where::Has, u"持卡人"},
    {Family::Name, Where::Has, u"开户名"},
    {Family::Name, Where::Has, u"用户名"},
    {Family::Name, Where::Has, u"户名"},
    {Family::Name, Where::Has, u"收款人"},
    {Family::Name, Where::Has, u"联系人"},
    {Family::Name, Where::Has, u"客户名称"},
    // A person by a role: "投资人", not "投资人数".
    {Family::Name, Where::EndsWith, u"投资人"},
    {Family::Name, Where::EndsWith, u"投资者"},
    {Family::Name, Where::EndsWith, u"出借人"},
    {Family::Name, Where::EndsWith, u"借款人"},
    {Family::Name, Where::EndsWith, u"开户人"},
    {Family::Name, Where::EndsWith, u"持有人"},
    {Family::Name, Where::EndsWith, u"付款人"},
    {Family::Name, Where::EndsWith, u"户主"},
    {Family::Secret, Where::Has, u"email"},
    {Family::Secret, Where::Has, u"address"},
    // Log-in names.
    {Family::LoginName, Where::Has, u"username"},
    {Family::LoginName, Where::Has, u"loginname"},
    // What support finds a record by: the number of an order, a payment, a
    // loan, a bond or a product ("outTradeNo", "detailBorrowId"), and amounts
    // ("useMoney", "txnAmt", "sellFee"). A user's id names a person: no row.
    {Family::Record, Where::EndsWith, u"orderno"},
    {Family::Record, Where::EndsWith, u"orderid"},
    {Family::Record, Where::EndsWith, u"ordersn"},
    {Family::Record, Where::EndsWith, u"ordernum"},
    {Family::Record, Where::EndsWith, u"ordernumber"},
    {Family::Record, Where::EndsWith, u"tradeno"},
    {Family::Record, Where::EndsWith, u"tradeid"},
    {Family::Record, Where::EndsWith, u"transactionid"},
    {Family::Record, Where::EndsWith, u"transactionno"},
    {Family::Record, Where::EndsWith, u"transid"},
    {Family::Record, Where::EndsWith, u"transno"},
    {Family::Record, Where::EndsWith, u"txnid"},
    {Family::Record, Where::EndsWith, u"txnno"},
    {Family::Record, Where::EndsWith, u"serialno"},
    {Family::Record, Where::EndsWith, u"flowno"},
    {Family::Record, Where::EndsWith, u"flowid"},
    {Family::Record, Where::EndsWith, u"billno"},
    {Family::Record, Where::EndsWith, u"paymentid"},
    {Family::Record, Where::EndsWith, u"paymentno"},
    {Family::Record, Where::EndsWith, u"refundno"},
    {Family::Record, Where::EndsWith, u"requestno"},
    {Family::Record, Where::EndsWith, u"contractno"},
    {Family::Record, Where::EndsWith, u"borrowid"},
    {Family::Record, Where::EndsWith, u"borrowno"},
    {Family::Record, Where::EndsWith, u"borrowlogid"},
    {Family::Record, Where::EndsWith, u"loanid"},
    {Family::Record, Where::EndsWith, u"loanno"},
    {Family::Record, Where::EndsWith, u"bondid"},
    {Family::Record, Where::EndsWith, u"bondno"},
    {Family::Record, Where::EndsWith, u"productid"},
    {Family::Record, Where::EndsWith, u"productno"},
    {Family::Record, Where::EndsWith, u"produlistid"},
    {Family::Record, Where::EndsWith, u"tenderid"},
    {Family::Record, Where::EndsWith, u"tenderno"},
    {Family::Record, Where::EndsWith, u"investid"},
    {Family::Record, Where::EndsWith, u"investno"},
    {Family::Amount, Where::LastWordIs, u"amount"},
    {Family::Amount, Where::LastWordIs, u"amt"},
    {Family::Amount, Where::LastWordIs, u"money"},
    {Family::Amount, Where::LastWordIs, u"balance"},
    {Family::Amount, Where::LastWordIs, u"fee"},
    {Family::Amount, Where::LastWordIs, u"interest"},
    {Family::Amount, Where::LastWordIs, u"principal"},
    {Family::Amount, Where::LastWordIs, u"price"},
    {Family::Amount, Where::LastWordIs, u"profit"},
    {Family::Record, Where::EndsWith, u"订单号"},
    {Family::Record, Where::EndsWith, u"订单编号"},
    {Family::Record, Where::EndsWith, u"交易单号"},
    {Family::Record, Where::EndsWith, u"交易号"},
    {Family::Record, Where::EndsWith, u"流水号"},
    {Family::Record, Where::EndsWith, u"借款编号"},
    {Family::Record, Where::EndsWith, u"标的编号"},
    {Family::Record, Where::EndsWith, u"产品编号"},
    {Family::Record, Where::EndsWith, u"合同编号"},
    {Family::Amount, Where::EndsWith, u"金额"},
    {Family::Amount, Where::EndsWith, u"余额"},
    {Family::Amount, Where::EndsWith, u"手续费"},
    {Family::Amount, Where::EndsWith, u"利息"},
    {Family::Amount, Where::EndsWith, u"本金"},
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
// A run of blanks between two groups ("138  0013  8000") is one separator, up
// to this many.
inline constexpr qsizetype kWidestGroupGap = 4;
inline constexpr GroupedNumber kGroupedNumbers[] = {
    {{4, 4, 4, 4}, 4, true},  // a card
    {{3, 4, 4, 0}, 3, false}, // a mobile phone
    {{6, 8, 4, 0}, 3, false}, // an ID number
    {{6, 8, 3, 0}, 3, false},
    {{6, 4, 4, 4}, 4, false}, // an ID number, its date split
    {{6, 4, 4, 3}, 4, false},
};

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

// --- Keys named by a value ----------------------------------------------------

// A key whose value names another key, and where the named key's value then
// stands: <input name="password" value="…"> (or <meta name="csrf-token"
// content="…">), a property list's <key>password</key><string>…</string>, a
// form's part (Content-Disposition: form-data; name="payPwd", a blank line,
// the value). The name stays readable as a key does; the value beside it is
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
    {u"key", Beside::Element, u"string"},     {u"key", Beside::Element, u"integer"},
    {u"key", Beside::Element, u"real"},       {u"key", Beside::Element, u"date"},
    {u"key", Beside::Element, u"data"},       {u"name", Beside::Part, u"\r\n\r\n"},
    {u"name", Beside::Part, u"\n\n"},
};

// --- What a key may show ------------------------------------------------------

// A time as a server writes it, never a number of a phone's (11 digits), a
// card's (16 to 19) or an ID number's (15 or 18) length. Patterns, with the
// fields below put in.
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
inline constexpr Field kTimeFields[] = {
    {u"{Y}", u"(?:19|20)\\d\\d"},      {u"{MM}", u"(?:0[1-9]|1[0-2])"},         {u"{M}", u"(?:0?[1-9]|1[0-2])"},
    {u"{DD}", u"(?:0[1-9]|[12]\\d|3[01])"}, {u"{D}", u"(?:0?[1-9]|[12]\\d|3[01])"}, {u"{hh}", u"(?:[01]\\d|2[0-3])"},
    {u"{h}", u"(?:[01]?\\d|2[0-3])"},  {u"{mm}", u"[0-5]\\d"},                  {u"{ss}", u"(?:[0-5]\\d|60)"},
    {u"{f}", u"\\d{1,9}"},             {u"{zone}", u"(?:Z|[+-](?:[01]\\d|2[0-3]):?[0-5]\\d)"},
};
// A flag or a count: 0 or 1, true or false, or a count of at most two digits.
inline constexpr Spelling kCountShapes[] = {
    u"(?i:true|false)",
    u"-?\\d{1,2}",
};
// What support finds a record by, under a key that names one ("orderNo",
// "resCode"): an id, a number or a code of digits, letters, "-" and "_" that
// starts and ends with a letter or a digit, with a sign before it
// ("201612141730470001", "ORD-20161214_01", "-1001"). Never a text with
// blanks or marks (a phone in a sentence, an e-mail address), nor what no
// record's number is: an ID number with its check character.
inline constexpr Spelling kRecordShapes[] = {
    u"[-+]?[A-Za-z0-9](?:[A-Za-z0-9_-]*[A-Za-z0-9])?",
};
inline constexpr Spelling kNoRecordShapes[] = {
    u"\\d{17}[Xx]",
};
// An amount, under a key that names one ("amount", "useMoney", "金额"): its
// sign, thousands separators and decimals ("123456789.00", "-1,234,567.89"),
// and as the time shapes are bounded, never a number of a phone's, a card's or
// an ID number's length: ten digits at most before the point, eight after.
inline constexpr Spelling kAmountShapes[] = {
    u"[-+]?(?:\\d{1,3}(?:,\\d{3})+|\\d{1,10})(?:\\.\\d{1,8})?",
};
// No kept value is longer: a longer one is none.
inline constexpr qsizetype kLongestKeptValue = 48;

// --- Escapes the mask reads through -------------------------------------------

// JSON's "\u5bc6" (and "\\u5bc6" in a string inside a string: any run of
// backslashes, up to this many) is read as the character it stands for, a
// pair of them as one character beyond the first plane; but not a mark that
// would end or escape the string it is written in (a Quote, an Escapes) nor a
// control: those belong to the value.
inline constexpr qsizetype kDeepestUnicodeEscape = 15;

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
};

// =============================================================================
// Reading the tables
// =============================================================================

inline bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
inline bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// Digits as people type them: ASCII and full-width.
inline bool isDigit(QChar c) { return isAsciiDigit(c) || (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19); }
// A key of the API's kind: "oauthToken", "pay_pwd", "x-token", "a.b".
inline bool isKeyCharacter(QChar c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_' || c == u'.' || c == u'-'; }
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

// What a key says of its value, read from the key alone.
enum class Kind : quint8 { Plain, Secret, LoginName };
enum class Kept : quint8 { Nothing, Time, Count, Record, Amount };
struct KeyKind
{
    Kind kind = Kind::Plain;
    Kept kept = Kept::Nothing;
    bool password = false;
    bool result = false;
    // Whether the value is worth looking for.
    bool matters() const { return kind != Kind::Plain || kept == Kept::Time || kept == Kept::Record || kept == Kept::Amount; }
};

bool sameWord(QStringView word, Spelling spelling);
// Spelled without case or separators ("Card_No", "cardNo" and "card-no" are all
// "cardno"), at any length.
QString normalisedKey(QStringView key);
KeyKind keyKind(QStringView key);
// keyKind() through a small cache: a hostile text repeats its keys, and a
// look-up costs less than the verdict.
KeyKind cachedKeyKind(QStringView key);
// Whether a key names a password, read from that family's rows alone.
bool namesPassword(QStringView key);

// The length of the separator between two groups of a number that starts
// `text` (one mark, or a run of blanks up to kWidestGroupGap), when a digit
// follows it; else 0.
qsizetype groupGapLength(QStringView text);

// Whether `word` is a secret by its shape alone (kShapedSecrets), or starts as one.
bool isShapedSecret(QStringView word);
bool startsShapedSecret(QStringView word);

bool isTimeText(QStringView text);
bool isCountText(QStringView text);
// A record's id or code; no value that reads as a key of a secret
// ("orderNo=token abc123" keeps no "token" over the secret after it).
bool isRecordText(QStringView text);
bool isAmountText(QStringView text);
// The length of what a key of `kind` that names no secret shows at the start
// of `text` (a time, a record, an amount) and that ends where a value may
// end, not between the groups of a number ("orderNo=138 0013 8000"), or 0.
qsizetype leadingKeptLength(const KeyKind &kind, QStringView text);
// Whether a key of `kind` shows `value` as it is.
bool keeps(const KeyKind &kind, QStringView value);

// A Chinese key of free text: its spelling, whether it names a person, and
// what it says of its value.
struct ChineseKey
{
    Spelling word;
    bool name;
    KeyKind kind;
};
// The Chinese key that starts at `at`, the longest that does, or null: read
// through the text's counter, as far as the longest key reaches.
const ChineseKey *chineseKeyAt(const Reads::CountedText &text, qsizetype at);

} // namespace NvLogMask::Rules
