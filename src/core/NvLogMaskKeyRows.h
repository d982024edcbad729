#pragma once

// The families of keys, as rows: which keys hold a secret, a person's data,
// a log-in name, a record's number, an amount, a time, and what a key may
// say of what it holds. Read by NvLogMaskKeys.cpp alone; the Chinese keys of
// free text are read off these rows too.

#include <string_view>

#include <QtGlobal>

namespace NvLogMask::Rules {

using Spelling = std::u16string_view;

enum class Family : quint8 {
    Result,      // a result's code: no secret, whatever else the key says; kept as a record is
    Message,     // an answer's message: beside it, the bare "code" is the answer's result
                 // ({"code":40101,"msg":"…"}), kept as kResultCodeShapes say
    Password,    // a password: a secret, and beside it a plain "id" names who logs in
    Secret,      // a credential, a PIN, a key, a signature, a session, a ticket, a card's check
                 // code, a one-time code: a secret whatever else the key's words say
                 // ("pwdKeyboard", "tokenType", "payPwdType")
    CheckCode,   // a card's check code: a secret, as Secret; its value of three or four digits
                 // stands after a blank too ("cvv 123"), where another secret's takes four characters
    CodeKey,     // a key with a code's word ("code" in a word that is no ordinary one, or a word
                 // that ends in 码, 编码, 代码): a one-time code's unless what stands before each
                 // of its codes names the kind of record it codes (RecordKind: "sub_code",
                 // "bankcode", "smsTypeCode", "订单码"), then a record's or an error's code, kept
                 // as a record is; "loginCode", "X-Code", "authenticityCode", "提现码" are none
    RecordKind,  // a kind of record a code names, what stands before its "code" (Where::Codes)
    Expiry,      // an expiry: a card's, a secret, unless the key's other words say what it is
                 // about (About); shown when it has a product's term's shape (kTermShapes:
                 // "30天", "永久", "2024-06-01至2024-06-30"), unless the key names a secret as well
    Personal,    // a card, account or ID number, a contact, an address: a secret, unless the
                 // key's other words say what it is about (About: "bankCardType")
    LoginName,   // a log-in name: a phone number as any long digit run, any other name as a personal value
    Time,        // a time may be shown, under any key ("tokenExpireTime")
    When,        // a date or an expiry may be shown, under a key that names no secret: under a
                 // secret's key it may be the secret ("cardExpire=12/28", a birthday)
    Count,       // a flag or a count may be shown, when the key names a secret
    Lifetime,    // a lifetime in the unit the key's last word names may be shown, when the key
                 // names a secret ("sms.code.expire-seconds", "otpTtl": kLifetimeShapes)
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
    Has,         // a part of it: in letters, inside one of its words that is no ordinary
                 // word ("encpin", "walletPin"; not "hairpin": kOrdinaryWords) or as whole
                 // words ("idNo"; not "bidNumber"); in Chinese, anywhere
    StartsWith,
    EndsWith,
    FirstWordIs, // its first word, its last: a number among its words is no word ("ticket2")
    LastWordIs,
    Codes,       // all that stands before a code's word in its word, or else the word before it
                 // ("bank" of "bankCode", "BANK_CODE", "bankcode"; not of "authenticityCode");
                 // in Chinese, which has no blanks between words, what stands before 码 (编码,
                 // 代码) ends with it: "订单" of "订单编码"
    BeforeWhen,  // its spelling, then what says when ending a word (kExpiryWhen): "expireDate",
                 // "exp_time", "couponexpiredate"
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
    {Family::Result, Where::EndsWith, u"errordomaincode"}, // an error's domain and its code: "NSURLErrorDomain Code"
    // An answer's message, beside which "code" is the answer's result.
    {Family::Message, Where::Is, u"msg"},
    {Family::Message, Where::Is, u"message"},
    {Family::Message, Where::Is, u"errmsg"},
    {Family::Message, Where::Is, u"errormsg"},
    {Family::Message, Where::Is, u"errormessage"},
    {Family::Message, Where::Is, u"retmsg"},
    {Family::Message, Where::Is, u"resmsg"},
    {Family::Message, Where::Is, u"resultmsg"},
    {Family::Message, Where::Is, u"respmsg"},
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
    // Short secrets, anywhere: "pin" in "payPin" and "encpin", not in "shipping".
    {Family::Secret, Where::Has, u"pass"},
    {Family::Secret, Where::Has, u"pin"},
    // A card's check code: "cvv2" is "cvv" and a number.
    {Family::CheckCode, Where::Has, u"cvv"},
    {Family::CheckCode, Where::Has, u"cvc"},
    {Family::CheckCode, Where::Has, u"cvn"},
    // One-time codes a user types: the bare key "code", and any key with a
    // code's word (CodeKey, RecordKind below). A number ("手机号码") is no code.
    {Family::Secret, Where::Is, u"code"},
    {Family::CodeKey, Where::Has, u"code"},
    {Family::CodeKey, Where::EndsWith, u"码"},
    {Family::CodeKey, Where::EndsWith, u"碼"},
    {Family::Secret, Where::Has, u"vcode"},
    {Family::Secret, Where::Has, u"otp"}, // otp, otpCode, sms_otp, totp
    {Family::Secret, Where::Has, u"passcode"},
    {Family::Secret, Where::Has, u"captcha"},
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
    {Family::Secret, Where::Has, u"tkn"},
    {Family::Secret, Where::Has, u"secret"},
    {Family::Secret, Where::Has, u"session"},
    {Family::Secret, Where::Has, u"sign"},
    {Family::Secret, Where::Has, u"signature"},
    {Family::Secret, Where::Has, u"sig"},
    {Family::Secret, Where::Has, u"hmac"},
    {Family::Secret, Where::Has, u"key"},
    {Family::Secret, Where::Has, u"bearer"},
    {Family::Secret, Where::Has, u"authorization"},
    {Family::Secret, Where::Has, u"cookie"},
    {Family::Personal, Where::StartsWith, u"refresh"}, // a refresh token; "refreshInterval" is About
    {Family::Secret, Where::Has, u"auth"},
    {Family::Secret, Where::Has, u"credential"},
    {Family::Secret, Where::Has, u"passphrase"},
    {Family::Secret, Where::Has, u"jwt"},
    {Family::Secret, Where::Has, u"csrf"},
    {Family::Secret, Where::Has, u"xsrf"},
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
    {Family::Secret, Where::Has, u"会话"}, // a session ("会话ID")
    {Family::Secret, Where::Has, u"會話"},
    {Family::Secret, Where::Has, u"凭证"},
    {Family::Secret, Where::Has, u"憑證"},
    // Session cookies and ids as web servers and gateways name them ("session"
    // holds JSESSIONID, ASP.NET_SessionId, laravel_session; "sid" PHPSESSID,
    // "connect.sid"; "side" is an ordinary word).
    {Family::Secret, Where::Has, u"sid"},
    {Family::Secret, Where::Has, u"sess"},
    {Family::Secret, Where::Is, u"rememberme"},
    // Tickets of single sign-on: a ticket, CAS's service ticket ("st") and
    // ticket-granting ticket and cookie ("CASTGC").
    {Family::Secret, Where::Has, u"ticket"},
    {Family::Secret, Where::Is, u"st"},
    {Family::Secret, Where::Has, u"tgt"},
    {Family::Secret, Where::Has, u"tgc"},
    // Card, account and ID numbers; an expiry ("expDate", "expireDate",
    // "expiry_time", "expMonth", "validThru", "有效期", "有效期至": a card's
    // unless it has a term's shape; "cardExpire" is a card's by its "card") and
    // a card's check code ("CVV2码" by its "cvv", "安全码").
    {Family::Expiry, Where::EndsWith, u"expdate"},
    {Family::Expiry, Where::EndsWith, u"expirydate"},
    {Family::Expiry, Where::EndsWith, u"expmonth"},
    {Family::Expiry, Where::EndsWith, u"expyear"},
    {Family::Expiry, Where::EndsWith, u"expirymonth"},
    {Family::Expiry, Where::EndsWith, u"expiryyear"},
    {Family::Expiry, Where::EndsWith, u"expiry"},
    {Family::Expiry, Where::EndsWith, u"expiration"},
    {Family::Expiry, Where::EndsWith, u"expirationdate"},
    {Family::Expiry, Where::EndsWith, u"validdate"},
    {Family::Expiry, Where::Has, u"validthru"},
    {Family::Expiry, Where::EndsWith, u"expire"},
    {Family::Expiry, Where::EndsWith, u"expires"},
    {Family::Expiry, Where::Is, u"exp"},
    {Family::Expiry, Where::EndsWith, u"validity"},
    {Family::Expiry, Where::BeforeWhen, u"expire"},
    {Family::Expiry, Where::BeforeWhen, u"expires"},
    {Family::Expiry, Where::BeforeWhen, u"expiry"},
    {Family::Expiry, Where::BeforeWhen, u"expiration"},
    {Family::Expiry, Where::BeforeWhen, u"exp"},
    {Family::Expiry, Where::BeforeWhen, u"valid"},
    {Family::Expiry, Where::BeforeWhen, u"validity"},
    {Family::Expiry, Where::Has, u"有效期"},
    {Family::Expiry, Where::Has, u"有效期至"},
    {Family::CheckCode, Where::Has, u"安全码"},
    {Family::CheckCode, Where::Has, u"安全碼"},
    {Family::Personal, Where::Has, u"card"},
    {Family::Personal, Where::Has, u"bankno"},
    {Family::Personal, Where::Has, u"accountno"},
    {Family::Personal, Where::Has, u"acctno"},
    {Family::Personal, Where::Has, u"bankacct"},
    {Family::Personal, Where::Has, u"bankaccount"},
    {Family::Personal, Where::Has, u"idno"},
    {Family::Personal, Where::Has, u"idnumber"},
    {Family::Personal, Where::Has, u"identification"},
    {Family::Personal, Where::Has, u"identity"},
    {Family::Personal, Where::Has, u"certno"},
    {Family::Personal, Where::Has, u"certificate"},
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
    {Family::Record, Where::EndsWith, u"repayid"},
    {Family::Record, Where::EndsWith, u"repayno"},
    {Family::Record, Where::EndsWith, u"messageid"},
    {Family::Record, Where::EndsWith, u"msgid"},
    {Family::Record, Where::EndsWith, u"requestid"},
    {Family::Record, Where::EndsWith, u"uuid"},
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
    {Family::Time, Where::StartsWith, u"time"}, // timegoBack
    {Family::Time, Where::LastWordIs, u"ts"},
    {Family::Time, Where::LastWordIs, u"timestamp"},
    {Family::Time, Where::EndsWith, u"时间"},
    {Family::When, Where::LastWordIs, u"date"},
    {Family::When, Where::LastWordIs, u"at"},  // opensAt, soldOutAt
    {Family::When, Where::EndsWith, u"日期"},
    {Family::Count, Where::FirstWordIs, u"has"},
    {Family::Count, Where::FirstWordIs, u"is"},
    {Family::Count, Where::FirstWordIs, u"need"},
    {Family::Count, Where::FirstWordIs, u"can"},
    {Family::Count, Where::FirstWordIs, u"show"},
    {Family::Count, Where::LastWordIs, u"count"},
    {Family::Count, Where::LastWordIs, u"status"},
    {Family::Count, Where::LastWordIs, u"state"},
    {Family::Count, Where::LastWordIs, u"locked"},
    {Family::Count, Where::LastWordIs, u"flag"},
    {Family::Count, Where::LastWordIs, u"times"},
    {Family::Count, Where::LastWordIs, u"total"},
    {Family::Count, Where::LastWordIs, u"enabled"},
    // What a key says of a secret that is none itself, after the secret's
    // word: its length, its count of tries, its limit ("password.min-length",
    // "pinMaxAttempts"), or its lifetime in the unit the key names
    // ("sms.code.expire-seconds", "tokenTtl").
    {Family::Count, Where::LastWordIs, u"length"},
    {Family::Count, Where::LastWordIs, u"len"},
    {Family::Count, Where::LastWordIs, u"limit"},
    {Family::Count, Where::LastWordIs, u"attempts"},
    {Family::Count, Where::LastWordIs, u"retries"},
    {Family::Lifetime, Where::LastWordIs, u"seconds"},
    {Family::Lifetime, Where::LastWordIs, u"secs"},
    {Family::Lifetime, Where::LastWordIs, u"minutes"},
    {Family::Lifetime, Where::LastWordIs, u"mins"},
    {Family::Lifetime, Where::LastWordIs, u"millis"},
    {Family::Lifetime, Where::LastWordIs, u"ttl"},
    {Family::Lifetime, Where::LastWordIs, u"timeout"},
    {Family::Lifetime, Where::LastWordIs, u"lifetime"},
    // What a key says of a person's data: no such data itself ("bankCardType",
    // "cardBank", "emailType"). A card's expiry is card data ("cardExpire").
    {Family::About, Where::EndsWith, u"type"},
    {Family::About, Where::EndsWith, u"interval"},
    {Family::About, Where::LastWordIs, u"bank"},
    {Family::About, Where::EndsWith, u"bankname"},
    // The kinds of record a code names, the word just before its "code": the
    // code is that kind's, not one a person types ("bankCode", "errorCode",
    // "exitCode", "rspCode", "订单码", "訂單码"). "号" of "号码" makes a number,
    // no code. Not "tx": an abbreviated transaction's, and as often the
    // initials of 提现 ("txmm" is its password), whose code is one a person is sent.
    {Family::RecordKind, Where::Codes, u"result"}, {Family::RecordKind, Where::Codes, u"res"}, {Family::RecordKind, Where::Codes, u"ret"},
    {Family::RecordKind, Where::Codes, u"resp"}, {Family::RecordKind, Where::Codes, u"response"}, {Family::RecordKind, Where::Codes, u"return"},
    {Family::RecordKind, Where::Codes, u"error"}, {Family::RecordKind, Where::Codes, u"err"}, {Family::RecordKind, Where::Codes, u"status"},
    {Family::RecordKind, Where::Codes, u"state"}, {Family::RecordKind, Where::Codes, u"http"}, {Family::RecordKind, Where::Codes, u"reason"},
    {Family::RecordKind, Where::Codes, u"exit"}, {Family::RecordKind, Where::Codes, u"rsp"}, {Family::RecordKind, Where::Codes, u"txn"},
    {Family::RecordKind, Where::Codes, u"sub"}, {Family::RecordKind, Where::Codes, u"fail"}, {Family::RecordKind, Where::Codes, u"bank"},
    {Family::RecordKind, Where::Codes, u"branch"}, {Family::RecordKind, Where::Codes, u"area"}, {Family::RecordKind, Where::Codes, u"zip"},
    {Family::RecordKind, Where::Codes, u"post"}, {Family::RecordKind, Where::Codes, u"postal"}, {Family::RecordKind, Where::Codes, u"city"},
    {Family::RecordKind, Where::Codes, u"prov"}, {Family::RecordKind, Where::Codes, u"province"}, {Family::RecordKind, Where::Codes, u"region"},
    {Family::RecordKind, Where::Codes, u"district"}, {Family::RecordKind, Where::Codes, u"country"}, {Family::RecordKind, Where::Codes, u"currency"},
    {Family::RecordKind, Where::Codes, u"lang"}, {Family::RecordKind, Where::Codes, u"language"}, {Family::RecordKind, Where::Codes, u"locale"},
    {Family::RecordKind, Where::Codes, u"product"}, {Family::RecordKind, Where::Codes, u"goods"}, {Family::RecordKind, Where::Codes, u"item"},
    {Family::RecordKind, Where::Codes, u"order"}, {Family::RecordKind, Where::Codes, u"trade"}, {Family::RecordKind, Where::Codes, u"trans"},
    {Family::RecordKind, Where::Codes, u"biz"}, {Family::RecordKind, Where::Codes, u"business"}, {Family::RecordKind, Where::Codes, u"merchant"},
    {Family::RecordKind, Where::Codes, u"channel"}, {Family::RecordKind, Where::Codes, u"project"}, {Family::RecordKind, Where::Codes, u"batch"},
    {Family::RecordKind, Where::Codes, u"contract"}, {Family::RecordKind, Where::Codes, u"template"}, {Family::RecordKind, Where::Codes, u"coupon"},
    {Family::RecordKind, Where::Codes, u"promo"}, {Family::RecordKind, Where::Codes, u"discount"}, {Family::RecordKind, Where::Codes, u"voucher"},
    {Family::RecordKind, Where::Codes, u"invite"}, {Family::RecordKind, Where::Codes, u"invitation"}, {Family::RecordKind, Where::Codes, u"referral"},
    {Family::RecordKind, Where::Codes, u"version"}, {Family::RecordKind, Where::Codes, u"type"}, {Family::RecordKind, Where::Codes, u"category"},
    {Family::RecordKind, Where::Codes, u"length"}, {Family::RecordKind, Where::Codes, u"len"},
    {Family::RecordKind, Where::Codes, u"订单"}, {Family::RecordKind, Where::Codes, u"訂單"}, {Family::RecordKind, Where::Codes, u"產品"}, {Family::RecordKind, Where::Codes, u"产品"},
    {Family::RecordKind, Where::Codes, u"商品"}, {Family::RecordKind, Where::Codes, u"银行"}, {Family::RecordKind, Where::Codes, u"銀行"},
    {Family::RecordKind, Where::Codes, u"分行"}, {Family::RecordKind, Where::Codes, u"支行"}, {Family::RecordKind, Where::Codes, u"网点"},
    {Family::RecordKind, Where::Codes, u"網點"}, {Family::RecordKind, Where::Codes, u"区号"}, {Family::RecordKind, Where::Codes, u"區號"},
    {Family::RecordKind, Where::Codes, u"地区"}, {Family::RecordKind, Where::Codes, u"地區"}, {Family::RecordKind, Where::Codes, u"区域"},
    {Family::RecordKind, Where::Codes, u"區域"}, {Family::RecordKind, Where::Codes, u"城市"}, {Family::RecordKind, Where::Codes, u"省份"},
    {Family::RecordKind, Where::Codes, u"国家"}, {Family::RecordKind, Where::Codes, u"國家"}, {Family::RecordKind, Where::Codes, u"行政区划"}, {Family::RecordKind, Where::Codes, u"行政區劃"},
    {Family::RecordKind, Where::Codes, u"邮政"}, {Family::RecordKind, Where::Codes, u"郵政"}, {Family::RecordKind, Where::Codes, u"项目"},
    {Family::RecordKind, Where::Codes, u"項目"}, {Family::RecordKind, Where::Codes, u"错误"}, {Family::RecordKind, Where::Codes, u"錯誤"},
    {Family::RecordKind, Where::Codes, u"状态"}, {Family::RecordKind, Where::Codes, u"狀態"}, {Family::RecordKind, Where::Codes, u"结果"},
    {Family::RecordKind, Where::Codes, u"結果"}, {Family::RecordKind, Where::Codes, u"返回"}, {Family::RecordKind, Where::Codes, u"响应"},
    {Family::RecordKind, Where::Codes, u"響應"}, {Family::RecordKind, Where::Codes, u"模板"}, {Family::RecordKind, Where::Codes, u"範本"},
    {Family::RecordKind, Where::Codes, u"批次"}, {Family::RecordKind, Where::Codes, u"合同"}, {Family::RecordKind, Where::Codes, u"币种"},
    {Family::RecordKind, Where::Codes, u"幣種"}, {Family::RecordKind, Where::Codes, u"货币"}, {Family::RecordKind, Where::Codes, u"貨幣"},
    {Family::RecordKind, Where::Codes, u"邀请"}, {Family::RecordKind, Where::Codes, u"邀請"}, {Family::RecordKind, Where::Codes, u"推荐"},
    {Family::RecordKind, Where::Codes, u"推薦"}, {Family::RecordKind, Where::Codes, u"优惠"}, {Family::RecordKind, Where::Codes, u"優惠"},
    {Family::RecordKind, Where::Codes, u"优惠券"}, {Family::RecordKind, Where::Codes, u"優惠券"}, {Family::RecordKind, Where::Codes, u"商户"},
    {Family::RecordKind, Where::Codes, u"商戶"}, {Family::RecordKind, Where::Codes, u"渠道"}, {Family::RecordKind, Where::Codes, u"业务"},
    {Family::RecordKind, Where::Codes, u"業務"}, {Family::RecordKind, Where::Codes, u"版本"}, {Family::RecordKind, Where::Codes, u"类型"},
    {Family::RecordKind, Where::Codes, u"類型"}, {Family::RecordKind, Where::Codes, u"类别"}, {Family::RecordKind, Where::Codes, u"類別"},
    {Family::RecordKind, Where::Codes, u"号"}, {Family::RecordKind, Where::Codes, u"號"},
};

// Words that say nothing of what their key holds: after a key's words
// ("pinText", "expiry.text", "ticket.value", "skNo"), the words before them
// decide, as well as all the words together ("cardNo", "orderNo").
// A member's "m" before a key's words ("mVcode") says nothing either.
inline constexpr Spelling kWordsSayingNothing[] = {
    u"text", u"txt", u"value", u"val", u"field", u"input", u"label", u"str", u"string", u"no", u"num", u"number",
};

// A source file's name before its line's number is no key, whatever its
// words ("PayPasswordForm.cpp:218", "Auth.java:42", "card.go:88",
// "CardService.cs:line 57", "File \"reset_password.py\", line 88"): support
// reads a back trace by it, in the languages of the services the app talks
// to too (Go, C#, Rust, C). Anywhere else its words are read as a key's.
inline constexpr Spelling kSourceFileExtensions[] = {
    u"cpp", u"cc", u"cxx", u"hpp", u"mm", u"swift", u"java", u"kt", u"qml", u"js", u"py", u"rb", u"php",
    u"go", u"cs", u"rs", u"c", u"h",
};

// What says when in an expiry's key, the word after its expiry's word
// (Where::BeforeWhen): "expireDate", "exp_time", "validThru", "expiryMonth".
inline constexpr Spelling kExpiryWhen[] = {
    u"date", u"time", u"thru", u"through", u"till", u"until", u"month", u"year", u"period", u"at",
};

} // namespace NvLogMask::Rules
