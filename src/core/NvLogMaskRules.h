#pragma once

// What the log mask knows, as rows: the marks of free text, the separators
// between a key and its value, the families of keys (the Chinese keys of free
// text among them), the shapes of written numbers, the values a key may show,
// the escapes a text is read through. The scanner (NvLogMask_Text.cpp) and the
// description of maps and answers (NvLogMask_Describe.cpp) hold no list of
// their own: a new shape is a new row here.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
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
    Gap = 1 << 10,           // a blank between a key, its separator and its value: any blank
                             // ("密码：　x", "pwd:&nbsp;x"); only a Blank joins the words of a phrase
    LineBreak = 1 << 11,     // ends a line; after a key's separator a blank still ("pwd=\nx", "密码：\r\nx")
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
    // Line breaks end a value; after a key's separator they stand before one.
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

// A character nobody sees (a zero-width space or joiner, a word joiner, a
// soft hyphen, a byte order mark, a direction mark): read as nothing, so
// that it splits no key ("p\u200Bwd"), no separator from its key and no
// number. Written in the text still; the mask only reads past it.
bool isInvisible(QChar c);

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
    Result,      // a result's code: no secret, whatever else the key says; kept as a record is
    Password,    // a password: a secret, and beside it a plain "id" names who logs in
    Secret,      // a credential, a PIN, a key, a signature, a session, a ticket, a card's check
                 // code, a one-time code: a secret whatever else the key's words say
                 // ("pwdKeyboard", "tokenType", "payPwdType")
    OneTimeCode, // a code a person types: a key whose last word is "code", unless another of its
                 // words names a kind of record (RecordKind: "bankCode", "countryCode")
    RecordKind,  // a kind of record a code may name
    Personal,    // a card, account or ID number, a contact, an address: a secret, unless the
                 // key's other words say what it is about (About: "bankCardType")
    LoginName,   // a log-in name: a phone number as any long digit run, any other name as a personal value
    Time,        // a time may be shown, under any key ("tokenExpireTime")
    When,        // a date or an expiry may be shown, under a key that names no secret: under a
                 // secret's key it may be the secret ("cardExpire=12/28", a birthday)
    Count,       // a flag or a count may be shown, when the key names a secret
    Name,        // a person's name: a secret, unless About; in Chinese free text its value only after a separator
    Record,      // what support finds a record by (an order's, a payment's, a loan's, a bond's or a
                 // product's number): its value shown when it has an id's shape, unless the key
                 // also names a secret
    Amount,      // an amount: its value shown when it has an amount's shape, unless the key also
                 // names a secret
    Contact,     // a person's phone: masked as a log-in name's number is, to its last four digits,
                 // whatever its shape
    About,       // what a key says of a person's data that is none itself: its type, bank or
                 // interval ("bankCardType", "cardBank", "refreshInterval"); never of a
                 // secret ("tokenType" is a secret's key)
};

enum class Where : quint8 {
    Is,          // the key, without case or separators ("Card_No" is "cardno")
    Has,         // a part of it
    StartsWith,
    EndsWith,
    HasAsWords,  // a part of it that is words of its own: "idNo", "useridNo"; not "bidNumber" (kWordsAroundKeys)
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
    {Family::Password, Where::Has, u"psw"},
    {Family::Password, Where::Has, u"密码"},
    {Family::Password, Where::Has, u"密碼"},
    {Family::Password, Where::Has, u"口令"},
    // ... in pinyin (mima), and by the initials of 支付密码, 交易密码, 登录密码,
    // 提现密码 and 资金密码, as Chinese backends name them.
    {Family::Password, Where::Has, u"mima"},
    {Family::Password, Where::Has, u"zfmm"},
    {Family::Password, Where::Has, u"jymm"},
    {Family::Password, Where::Has, u"dlmm"},
    {Family::Password, Where::Has, u"txmm"},
    {Family::Password, Where::Has, u"zjmm"},
    // Short secrets, as words: "pin" in "payPin", not in "shipping".
    {Family::Secret, Where::WordIs, u"pass"},
    {Family::Secret, Where::WordIs, u"pin"},
    {Family::Secret, Where::WordIs, u"cvv"},
    {Family::Secret, Where::WordIs, u"cvv2"},
    {Family::Secret, Where::WordIs, u"cvc"},
    {Family::Secret, Where::WordIs, u"cvc2"},
    {Family::Secret, Where::WordIs, u"cvn2"},
    // One-time codes a user types: any key whose last word is "code" ("code",
    // "sms_code", "emailCode"), unless another word names what the code is of
    // (a bank's, a city's, a result's: RecordKind below); and the spellings
    // that name one as a single word.
    {Family::OneTimeCode, Where::LastWordIs, u"code"},
    {Family::Secret, Where::Is, u"vcode"},
    {Family::Secret, Where::WordIs, u"otp"}, // otp, otpCode, sms_otp
    {Family::Secret, Where::Is, u"totp"},
    {Family::Secret, Where::Has, u"otpcode"},
    {Family::Secret, Where::Has, u"passcode"},
    {Family::Secret, Where::Has, u"smscode"},
    {Family::Secret, Where::Has, u"msgcode"},
    {Family::Secret, Where::Has, u"mailcode"},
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
    {Family::Secret, Where::Has, u"驗證碼"},
    {Family::Secret, Where::Has, u"校驗碼"},
    {Family::Secret, Where::Has, u"動態碼"},
    {Family::Secret, Where::Has, u"短信碼"},
    // Credentials, signatures, keys, and the headers that carry them ("key" and
    // "secret" hold apikey, x-api-key, access_key, client_secret).
    {Family::Secret, Where::Has, u"token"},
    {Family::Secret, Where::Has, u"secret"},
    {Family::Secret, Where::Has, u"session"},
    {Family::Secret, Where::HasAsWords, u"sign"},
    {Family::Secret, Where::WordIs, u"sig"},
    {Family::Secret, Where::WordIs, u"hmac"},
    {Family::Secret, Where::HasAsWords, u"key"},
    {Family::Secret, Where::Has, u"bearer"},
    {Family::Secret, Where::Has, u"authorization"},
    {Family::Secret, Where::Has, u"cookie"},
    {Family::Personal, Where::StartsWith, u"refresh"}, // a refresh token; "refreshInterval" is About
    {Family::Secret, Where::Is, u"auth"},
    {Family::Secret, Where::Has, u"credential"},
    {Family::Secret, Where::Has, u"passphrase"},
    {Family::Secret, Where::WordIs, u"jwt"},
    {Family::Secret, Where::WordIs, u"csrf"},
    {Family::Secret, Where::WordIs, u"xsrf"},
    {Family::Secret, Where::Is, u"ak"}, // an access key and its secret, as cloud services name them
    {Family::Secret, Where::Is, u"sk"},
    {Family::Secret, Where::Has, u"签名"},
    {Family::Secret, Where::Has, u"簽名"},
    {Family::Secret, Where::Has, u"密钥"},
    {Family::Secret, Where::Has, u"密鑰"},
    {Family::Secret, Where::Has, u"秘钥"},
    {Family::Secret, Where::Has, u"秘鑰"},
    {Family::Secret, Where::Has, u"私钥"},
    {Family::Secret, Where::Has, u"私鑰"},
    {Family::Secret, Where::Has, u"令牌"},
    {Family::Secret, Where::Has, u"凭证"},
    {Family::Secret, Where::Has, u"憑證"},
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
    // Card, account and ID numbers, and a card's expiry ("expDate",
    // "validThru"; "cardExpire" by its "card").
    {Family::Personal, Where::EndsWith, u"expdate"},
    {Family::Personal, Where::Has, u"validthru"},
    {Family::Personal, Where::HasAsWords, u"card"},
    {Family::Personal, Where::Has, u"bankno"},
    {Family::Personal, Where::Has, u"accountno"},
    {Family::Personal, Where::Has, u"acctno"},
    {Family::Personal, Where::Has, u"bankacct"},
    {Family::Personal, Where::Has, u"bankaccount"},
    {Family::Personal, Where::HasAsWords, u"idno"},
    {Family::Personal, Where::HasAsWords, u"idnumber"},
    {Family::Personal, Where::Has, u"identification"},
    {Family::Personal, Where::Has, u"identity"},
    {Family::Personal, Where::Has, u"certno"},
    {Family::Personal, Where::Has, u"passport"},
    {Family::Personal, Where::Has, u"sfz"},          // 身份证, 身份证号 (sfzh) in initials
    {Family::Personal, Where::Has, u"shenfenzheng"},
    {Family::Personal, Where::Has, u"zjhm"},         // 证件号码
    // ... and as the platform's pages and messages name them; the full forms
    // too, which free text finds by their spelling ("身份证号码：…").
    {Family::Personal, Where::Has, u"银行卡号"},
    {Family::Personal, Where::Has, u"银行卡号码"},
    {Family::Personal, Where::Has, u"卡号"},
    {Family::Personal, Where::Has, u"银行账号"},
    {Family::Personal, Where::Has, u"银行帐号"},
    {Family::Personal, Where::Has, u"身份证号"},
    {Family::Personal, Where::Has, u"身份证号码"},
    {Family::Personal, Where::Has, u"身份证"},
    {Family::Personal, Where::Has, u"证件号"},
    {Family::Personal, Where::Has, u"证件号码"},
    {Family::Personal, Where::Has, u"銀行卡號"},
    {Family::Personal, Where::Has, u"銀行卡號碼"},
    {Family::Personal, Where::Has, u"卡號"},
    {Family::Personal, Where::Has, u"銀行賬號"},
    {Family::Personal, Where::Has, u"銀行帳號"},
    {Family::Personal, Where::Has, u"身份證號"},
    {Family::Personal, Where::Has, u"身份證號碼"},
    {Family::Personal, Where::Has, u"身份證"},
    {Family::Personal, Where::Has, u"身分證"},
    {Family::Personal, Where::Has, u"證件號"},
    {Family::Personal, Where::Has, u"證件號碼"},
    // A person's phone, by the Chinese keys of the platform's pages and
    // messages; a Latin "phone" or "mobile" is as often a device or a page
    // ("mobile:finish?resCode=1"), and a phone's number is masked by its shape.
    {Family::Contact, Where::Has, u"手机号"},
    {Family::Contact, Where::Has, u"手机号码"},
    {Family::Contact, Where::EndsWith, u"手机"},
    {Family::Contact, Where::Has, u"电话"},
    {Family::Contact, Where::Has, u"电话号码"},
    {Family::Contact, Where::Has, u"手機號"},
    {Family::Contact, Where::Has, u"手機號碼"},
    {Family::Contact, Where::EndsWith, u"手機"},
    {Family::Contact, Where::Has, u"電話"},
    {Family::Contact, Where::Has, u"電話號碼"},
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
    {Family::Name, Where::Has, u"真實姓名"},
    {Family::Name, Where::Has, u"開戶名"},
    {Family::Name, Where::Has, u"用戶名"},
    {Family::Name, Where::Has, u"戶名"},
    {Family::Name, Where::Has, u"聯繫人"},
    {Family::Name, Where::Has, u"聯絡人"},
    {Family::Name, Where::Has, u"客戶名稱"},
    // A person by a role: "投资人", not "投资人数".
    {Family::Name, Where::EndsWith, u"投资人"},
    {Family::Name, Where::EndsWith, u"投资者"},
    {Family::Name, Where::EndsWith, u"出借人"},
    {Family::Name, Where::EndsWith, u"借款人"},
    {Family::Name, Where::EndsWith, u"开户人"},
    {Family::Name, Where::EndsWith, u"持有人"},
    {Family::Name, Where::EndsWith, u"付款人"},
    {Family::Name, Where::EndsWith, u"户主"},
    {Family::Name, Where::EndsWith, u"開戶人"},
    {Family::Name, Where::EndsWith, u"戶主"},
    {Family::Personal, Where::Has, u"email"},
    {Family::Personal, Where::Has, u"address"},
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
    {Family::Time, Where::EndsWith, u"time"}, // addTime, addtime
    {Family::Time, Where::LastWordIs, u"ts"},
    {Family::Time, Where::LastWordIs, u"timestamp"},
    {Family::Time, Where::EndsWith, u"时间"},
    {Family::When, Where::LastWordIs, u"date"},
    {Family::When, Where::LastWordIs, u"at"},  // opensAt, soldOutAt
    {Family::When, Where::EndsWith, u"expire"},
    {Family::When, Where::EndsWith, u"expires"},
    {Family::When, Where::EndsWith, u"expiry"},
    {Family::When, Where::EndsWith, u"日期"},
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
    // What a key says of a person's data: no such data itself ("bankCardType",
    // "cardBank", "emailType"). A card's expiry is card data ("cardExpire").
    {Family::About, Where::EndsWith, u"type"},
    {Family::About, Where::EndsWith, u"interval"},
    {Family::About, Where::LastWordIs, u"bank"},
    {Family::About, Where::EndsWith, u"bankname"},
    {Family::About, Where::Has, u"keyword"}, // a word searched for
    {Family::About, Where::Has, u"keyboard"},
    // The kinds of record a code names: before a last word "code", the code is
    // that kind's, not one a person types ("bankCode", "areaCode", "errorCode").
    {Family::RecordKind, Where::WordIs, u"result"},   {Family::RecordKind, Where::WordIs, u"res"},
    {Family::RecordKind, Where::WordIs, u"ret"},      {Family::RecordKind, Where::WordIs, u"resp"},
    {Family::RecordKind, Where::WordIs, u"response"}, {Family::RecordKind, Where::WordIs, u"return"},
    {Family::RecordKind, Where::WordIs, u"error"},    {Family::RecordKind, Where::WordIs, u"err"},
    {Family::RecordKind, Where::WordIs, u"status"},   {Family::RecordKind, Where::WordIs, u"state"},
    {Family::RecordKind, Where::WordIs, u"http"},     {Family::RecordKind, Where::WordIs, u"reason"},
    {Family::RecordKind, Where::WordIs, u"bank"},     {Family::RecordKind, Where::WordIs, u"branch"},
    {Family::RecordKind, Where::WordIs, u"area"},     {Family::RecordKind, Where::WordIs, u"zip"},
    {Family::RecordKind, Where::WordIs, u"post"},     {Family::RecordKind, Where::WordIs, u"postal"},
    {Family::RecordKind, Where::WordIs, u"city"},     {Family::RecordKind, Where::WordIs, u"prov"},
    {Family::RecordKind, Where::WordIs, u"province"}, {Family::RecordKind, Where::WordIs, u"region"},
    {Family::RecordKind, Where::WordIs, u"district"}, {Family::RecordKind, Where::WordIs, u"country"},
    {Family::RecordKind, Where::WordIs, u"currency"}, {Family::RecordKind, Where::WordIs, u"lang"},
    {Family::RecordKind, Where::WordIs, u"language"}, {Family::RecordKind, Where::WordIs, u"locale"},
    {Family::RecordKind, Where::WordIs, u"product"},  {Family::RecordKind, Where::WordIs, u"goods"},
    {Family::RecordKind, Where::WordIs, u"item"},     {Family::RecordKind, Where::WordIs, u"order"},
    {Family::RecordKind, Where::WordIs, u"trade"},    {Family::RecordKind, Where::WordIs, u"trans"},
    {Family::RecordKind, Where::WordIs, u"biz"},      {Family::RecordKind, Where::WordIs, u"business"},
    {Family::RecordKind, Where::WordIs, u"merchant"}, {Family::RecordKind, Where::WordIs, u"channel"},
    {Family::RecordKind, Where::WordIs, u"coupon"},   {Family::RecordKind, Where::WordIs, u"promo"},
    {Family::RecordKind, Where::WordIs, u"discount"}, {Family::RecordKind, Where::WordIs, u"voucher"},
    {Family::RecordKind, Where::WordIs, u"invite"},   {Family::RecordKind, Where::WordIs, u"invitation"},
    {Family::RecordKind, Where::WordIs, u"referral"}, {Family::RecordKind, Where::WordIs, u"version"},
    {Family::RecordKind, Where::WordIs, u"type"},     {Family::RecordKind, Where::WordIs, u"category"},
};

// A word that holds a key of a HasAsWords row and is no such key: "bid" in
// "bidNumber" is no "id", "assign" no "sign", "keyword" no "key". Each
// excuses only the key it was written for: "bidKey" and "androidKey" are keys.
struct WordAroundKey
{
    Spelling key;  // the start of the rows' spellings it excuses ("id": "idno", "idnumber")
    Spelling word; // the word that holds it
};
inline constexpr WordAroundKey kWordsAroundKeys[] = {
    {u"id", u"bid"},     {u"id", u"paid"},    {u"id", u"unpaid"}, {u"id", u"prepaid"}, {u"id", u"valid"},
    {u"id", u"invalid"}, {u"id", u"void"},    {u"id", u"avoid"},  {u"id", u"grid"},    {u"id", u"android"},
    {u"id", u"hybrid"},  {u"id", u"rapid"},   {u"id", u"liquid"}, {u"id", u"solid"},   {u"id", u"fluid"},
    {u"id", u"raid"},    {u"id", u"said"},
    {u"sign", u"assign"}, {u"sign", u"consign"}, {u"sign", u"design"},
    {u"card", u"discard"},
    {u"key", u"monkey"}, {u"key", u"donkey"}, {u"key", u"turkey"}, {u"key", u"hockey"}, {u"key", u"jockey"},
    {u"key", u"whiskey"}, {u"key", u"keyword"}, {u"key", u"keyboard"},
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
// What a gap is read from: the gap, and the group after a thousands separator
// with the character after it.
inline constexpr qsizetype kGapWindow = kWidestGroupGap + 5;
// Besides the marks above, what people put between the groups of a number:
// any Unicode blank (read by its category), a tab, slashes and plus signs
// ("138/0013/8000", "138+0013+8000"); one visible mark a gap at most.
inline constexpr char16_t kNumberGapMarks[] = {
    u'\t', u'/', u'+', u'\uFF0F' /* full-width solidus */, u'\uFF0B' /* full-width plus */,
    u'\u2044' /* fraction slash */, u'\u2215' /* division slash */,
};
// Characters nobody sees: inside a number they split nothing ("138", a
// zero-width space, "0013" reads as "1380013"), and they may stand in a gap
// beside a blank or a mark.
inline constexpr char16_t kInvisibles[] = {
    u'\u00AD' /* soft hyphen */, u'\u034F' /* combining grapheme joiner */, u'\u061C', u'\u180E',
    u'\u200B' /* zero-width space */, u'\u200C', u'\u200D', u'\u200E', u'\u200F', u'\u2060' /* word joiner */,
    u'\u2061', u'\u2062', u'\u2063', u'\u2064', u'\uFEFF' /* zero-width no-break space */,
};
// A thousands separator joins a group of exactly three digits to the one
// before ("6,222,021,234,567,894"): an amount beyond its bound is a number.
inline constexpr char16_t kThousandsSeparator = u',';
// The lengths a person's number has, read through its gaps: a mobile phone
// (11 digits, "1[3-9]…"), a card (13 to 19, its last digit Luhn's check; a
// UnionPay card, "62…", of 16 to 19 may carry none) and an ID number (18, a
// birth date in its middle and a check character, which may be X; or the
// older 15, a birth date of six digits in its middle).
inline constexpr qsizetype kPhoneDigits = 11;
// A card or an ID number read through more groups than this is written as
// one number's groups only when they have one length, of at least
// kShortestRepeatedGroup digits, but for its first and its last ("6222 0212
// 3456 7890 123", "6,222,021,234,567,894");
// counting numbers joined by blanks ("1 2 3 … 9 10 11 12 13") are none.
// A phone is read through any grouping.
inline constexpr qsizetype kMostGroupsOfAnyLength = 4;
inline constexpr qsizetype kShortestRepeatedGroup = 3;
// A phone dialled from abroad: the international prefix, the country code,
// then the number ("+86 139…", "0086 139…", "+00 139…").
inline constexpr char16_t kInternationalPrefix[] = u"00";
inline constexpr char16_t kCountryCode[] = u"86";
inline constexpr qsizetype kShortestCard = 13;
inline constexpr qsizetype kLongestCard = 19;
inline constexpr qsizetype kShortestUnionPayCard = 16;
inline constexpr char16_t kUnionPayStart[] = u"62";
inline constexpr qsizetype kIdDigits = 18;
inline constexpr qsizetype kOldIdDigits = 15;
inline constexpr qsizetype kLongestPersonalNumber = 19;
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
inline constexpr Field kShapeFields[] = {
    {u"{Y}", u"(?:19|20)\\d\\d"},      {u"{MM}", u"(?:0[1-9]|1[0-2])"},         {u"{M}", u"(?:0?[1-9]|1[0-2])"},
    {u"{DD}", u"(?:0[1-9]|[12]\\d|3[01])"}, {u"{D}", u"(?:0?[1-9]|[12]\\d|3[01])"}, {u"{hh}", u"(?:[01]\\d|2[0-3])"},
    {u"{h}", u"(?:[01]?\\d|2[0-3])"},  {u"{mm}", u"[0-5]\\d"},                  {u"{ss}", u"(?:[0-5]\\d|60)"},
    {u"{f}", u"\\d{1,9}"},             {u"{zone}", u"(?:Z|[+-](?:[01]\\d|2[0-3]):?[0-5]\\d)"},
    // The currency an amount is written with ("123456789.00元").
    {u"{currency}", u"(?:元|万元|亿元|圆|块|人民币|RMB|CNY|USD|美元)"},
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
    u"[-+]?(?:\\d(?:,\\d{3}){3}|\\d{1,3}(?:,\\d{3}){1,2}|\\d{1,10})(?:\\.\\d{1,8})?{currency}?",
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
    const auto hex = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'0' && u <= u'9' ? int(u - u'0') : u >= u'a' && u <= u'f' ? int(u - u'a' + 10)
                                                      : u >= u'A' && u <= u'F' ? int(u - u'A' + 10) : -1;
    };
    const qsizetype n = text.size();
    if (at + 2 >= n || text.at(at) != u'%')
        return {};
    qsizetype i = at + 1;
    while (deep && i + 3 < n && text.at(i) == u'2' && text.at(i + 1) == u'5' && hex(text.at(i + 2)) >= 0 && hex(text.at(i + 3)) >= 0)
        i += 2;
    const int high = hex(text.at(i));
    const int low = hex(text.at(i + 1));
    if (high < 0 || low < 0)
        return {};
    return {high * 16 + low, i + 2 - at};
}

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

// =============================================================================
// Reading the tables
// =============================================================================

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

// Whether `c` may stand between the groups of a number: a blank, a dash, a
// dot, a slash, a plus sign; and whether nobody sees it.
bool joinsGroups(QChar c);
// Whether `c` belongs to a number's gaps as the line's cut reads them: the
// above, or a thousands separator.
inline bool inNumberGap(QChar c) { return joinsGroups(c) || isInvisible(c) || c == kThousandsSeparator; }

// The length of the separator between two groups of a number that starts
// `text` (blanks, invisible characters and one mark, up to kWidestGroupGap;
// or a thousands separator before three digits), when a digit follows it;
// else 0. `text` holds kGapWindow characters, or what is left.
qsizetype groupGapLength(QStringView text);
// Whether a number ends after its group of `groupLength` digits, between
// the gaps `before` and `after`: a decimal fraction ends an amount ("1625.48
// 100.00", "29.55 1"), unless dots go on ("138.0013.8000", "1.5.2").
bool endsAtFraction(QStringView before, qsizetype groupLength, QStringView after);
// The end of the group of digits that starts at `at` of `text` (a view or a
// counted text): its digits, and the invisible characters between them.
template <typename Text> qsizetype groupEnd(const Text &text, qsizetype at)
{
    const qsizetype n = text.size();
    while (at < n) {
        if (isDigit(text.at(at))) {
            ++at;
            continue;
        }
        // Invisible characters between digits split nothing.
        qsizetype invisible = at;
        while (invisible < n && invisible - at < kWidestGroupGap && isInvisible(text.at(invisible)))
            ++invisible;
        if (invisible == at || invisible >= n || !isDigit(text.at(invisible)))
            break;
        at = invisible;
    }
    return at;
}

// A number read through its gaps: its digits, where each group starts among
// them (and, last, their count), and whether an ID number's X closes it.
struct NumberGroups
{
    QString digits;
    QList<qsizetype> starts{0};
    bool closingX = false;
    qsizetype count() const { return starts.size() - 1; }
};
// The groups [first, last] of `number` that read as a person's number,
// overlapping ones merged, in order. Such a number is a phone, a card or an ID
// number by its digits (kPhoneDigits ...), one of kGroupedNumbers, or, when
// `longRuns`, a group of kLongDigitRun digits or more; none starts with a date
// ("2016-12-14 2016-12-15").
struct GroupSpan
{
    qsizetype first;
    qsizetype last;
};
QList<GroupSpan> personalNumbers(const NumberGroups &number, bool longRuns);
// Whether the digits `number` (ASCII or full-width; an ID number's X last)
// are a phone, a card or an ID number by their length and check digits.
bool isPersonalNumber(QStringView number);
// Whether `text` holds a person's number in any grouping, its long runs of
// digits read by their check digits alone ("orderNo=13800138000").
bool holdsPersonalNumber(QStringView text);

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
