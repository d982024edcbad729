#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Keeps secrets and personal data out of the log and off stderr. A value is
// masked, at any depth, when its key belongs to a family of secret keys
// (passwords, PINs, tokens, session ids and cookies, tickets, signatures,
// keys, credentials, card, account and ID numbers, a person's name, e-mail
// and postal addresses, one-time codes; "密码", "验证码", "姓名", "持卡人",
// "开户名", "收款人", "联系人", "用户名", "投资人", "户主" …). A key is read as
// its words before any rule, in one place (NvLogMaskKeys): its writing made
// plain, the brackets around it and its fields of any kind ("user[[pwd]]",
// "「密码」", "<data[verifyCode]>"), quotes, tags and a path's parts (the
// innermost field that says anything decides, "user.status.id.number"),
// its case, separators and digits. The verdict only grows with what a key
// holds: a secret's word anywhere in it, joined or apart, before or after
// any other word ("encpin", "walletPin", "smsVcode", "ssoticket"), makes a
// secret's key, unless the word holding it is an ordinary English word
// ("hairpin", "compass", "monkey", "design": cmake/LogMaskWords.cmake reads
// them from the system's word list) or a record's ("transid"). Words that
// say nothing pass the verdict on ("self.expiry.text", "ticket.value",
// "mVcode", "skNo"). A secret's word wins over every other word
// ("pwdKeyboard", "tokenType", "passwordExpire"); what a key says of a
// person's data names none ("bankCardType", "cardBank"). The bare key
// "code", and any key with a code's word, is a one-time code's ("loginCode",
// "codeInput", "X-Code", "提现码"), unless all that stands before "code" names
// the kind of record it codes ("sub_code", "bankcode", "订单码"; not
// "authenticityCode", "userbankcode"); a kind of record after it ("codeType",
// "codeLength") keeps a flag or a count. An answer's result under the bare
// "code" stays: a code that is a name ("E_BALANCE_LOW", "DeadlineExceeded"),
// or a number in the member beside the answer's message ({"code":0,"msg":"ok"}). An expiry's key in any writing
// ("有效期", "validDate", "exp.date", "validity") hides a card's expiry and
// shows a product's term ("30天", "1年", "2024-06-01至2024-06-30"); a time
// since 1970 only under a key of more than its expiry's word. A key quoted
// deeper than an escape is read (JSON inside JSON five times or more) hides
// the rest of the text it stands in. A source file's name before its line's
// number is no key ("PayPasswordForm.cpp:218", "card.go:88",
// "CardService.cs:line 57").
// What support finds a record by stays: under a key that names an order, a
// payment, a loan, a bond or a product ("orderNo", "borrowId", "订单号"), a
// result or a record's code ("resCode", "sub_code") a value of an id's or a
// code's shape, under an amount's
// ("amount", "useMoney", "金额") an amount of at most ten digits before its
// point, with its currency ("123456789.00元"); never under a key that names a
// secret as well ("orderPwd"). Under a time key ("ts", "addTime",
// "startDate") a value that reads as a time stays (a date or a time written
// out, "20161214", or a number of seconds or milliseconds since 1970 of a
// time's length and range: ten digits, or thirteen that start with 1 to 3),
// never a number of a phone's or an ID number's length, nor of a card's but
// for those thirteen digits, which no card starts as (of thirteen digits
// only a Visa's, which starts with 4); never under a key that names a secret
// as well ("tokenExpireTime", "cardExpire", "pwdDate"); under a key that only names a
// secret a flag or a count stays ("hasSetPayPwd", "bankCardCount",
// "password.min-length": 0, 1, true, false, or at most two digits), and a
// lifetime in the unit the key names ("sms.code.expire-seconds=300"). No kept value is a phone, a card or
// an ID number in any grouping ("orderNo=138-0013-8000"). Wherever the key
// does not say, an e-mail address loses all but its domain, and a run of
// kLongDigitRun or more digits (phone, card, ID and user numbers; not an
// amount within its bound that its currency follows, "1234567890.50元") or a
// number whose digits, read through any gap, in any grouping, have a
// phone's (with its country code, "+86 (139) 1234-5678"), a card's or an ID
// number's own marks keeps only its last four digits (a long run is none
// where it is a record's id after the upper-case letters that name its kind,
// "P2024121503", or seconds since 1970 with their fraction; a time of day's
// seconds and fraction end a number, "10:21:40.118  4721  4721"); counting numbers
// ("1 2 3 … 12 13", "1 3 6 12 18 24 36 个月") are no number's groups.
// Keys are masked as values are. And the text form used in log lines: a
// dictionary prints as "{key = value; key = value;}", a list as "(a, b)", a
// missing value as "(null)".
//
// Whatever a server sends is hostile: masking reads a text once, from start to
// end, so its cost grows with the text's length, never its square; and a line
// that keeps only the start of a long text masks only that start. What the
// mask knows is rows: the families of keys in NvLogMaskKeyRows.h, the marks,
// separators, gaps and shapes of free text in NvLogMaskRules.h. Each job has
// its unit: reading a key (NvLogMaskKeys), the Chinese keys of free text
// (NvLogMaskChineseKeys), a log-in name's value (NvLogMaskLoginNames), a person's numbers
// (NvLogMaskNumbers), values by their shape (NvLogMaskShapes), the escapes a
// text is read through (NvLogMaskDecoding), the one scanner of free text
// (NvLogMask_Text.cpp), which reads only through the counter of
// NvLogMaskReads.h, maps and answers (NvLogMask_Describe.cpp), and a log line
// and the cut of a text to it (NvLogMask_Line.cpp).
namespace NvLogMask {

inline const QString kMask = QStringLiteral("******");
inline constexpr int kLongDigitRun = 9;
// The longest line the log and stderr take from one message; more is cut.
inline constexpr qsizetype kMaximumLineCharacters = 16 * 1024;

bool isSecretKey(const QString &key);
// A log-in name for the log ("username", "loginName"): a phone number as any
// long digit run, any other name as a personal value.
QString maskedLoginName(const QString &value);
// Long digit runs masked, ASCII or full-width, and a card, phone or ID number
// in any grouping (split by blanks of any kind, a run of a few of them,
// dashes, dots, slashes, plus signs or invisible characters: "6222 0212 3456
// 7890", "139 123 45678", "138/0013/8000"), told by its check digits; the rest
// of the text kept.
QString maskedDigits(const QString &text);
// Free text: the value after a secret key ("pwd=..", "token: ..",
// "{\"pwd\":\"..\"}" escaped in a string once or more, "<pwd>..</pwd>",
// "pwd：..", "password->..", "密码：..", "验证码【..】", "Authorization: Basic
// ..", "curl -u user:pass"), over line breaks before and after the separator
// ("pwd=\n  ..", "{\"pwd\"\\n:..}"); a secret in words ("password is ..",
// "Bearer eyJ..", "验证码是 .."); the value beside a key that a value names
// (<input name="pwd" value="..">, <key>pwd</key><string>..</string>, a form's
// part, {"name":"pwd","value":".."}); a code before the words that name it
// ("742711是您的验证码"); a JSON Web Token wherever it stands; the parameters
// and credentials of URLs, log-in names, e-mail addresses and long digit
// runs. A value opening with a bracket runs to the one that closes it
// ("pwd=(..", "密码：「..」"). A secret's value runs to the end of its
// structure: a blank, its closing quote, a bracket it did not open, the next
// pair or key ("pwd=Qk8V,x3Lm&n=1", "password: Optional(\"..\")"), after a
// Chinese key a Chinese clause's mark; any other value ends at the first
// mark, so the rest of a sentence stays. The text is read with its
// percent-escapes, HTML character references and JSON's "\u" escapes decoded,
// twice over at most ("pay_password%253D123456", "pwd&#61;x"), and masked as
// written. "Error Code=-1001" stays: an error's code is no one-time code.
QString maskedText(const QString &text);
// The start of `text` that a line of `limit` characters keeps, masked: the
// text is cut where no word, number or escape is split in two, so that what
// is kept masks as it would within the whole, and only that is masked. At most
// `limit` characters; `whole` tells whether nothing was left out.
QString maskedText(const QString &text, qsizetype limit, bool *whole = nullptr);

// A personal value (user id, phone, name) for a diagnostic line: the mask and,
// for a value longer than four characters, its last two.
QString maskedPersonal(const QString &value);

// One entry, one line: line breaks and other control characters written
// escaped ("\n", "\r", "\u2028"), so that no message, whatever it holds, can
// end its entry and write one of its own.
QString oneLine(const QString &text);
// The same, at most `limit` characters once escaped: a line is cut between
// characters and between escapes, never inside one ("\u001b", a character
// written in two halves). `whole` tells whether nothing was left out.
QString oneLine(const QString &text, qsizetype limit, bool *whole = nullptr);

// A message as one entry of the log or of stderr: masked (unless its caller
// masked it already) and written on one line, each cut to
// kMaximumLineCharacters; a cut line ends in "... (more characters)".
QString logLine(const QString &message, bool maskedAlready = false);

// Routes every Qt message (qDebug ... qFatal) through logLine before it
// reaches stderr or the handler installed before. Once per process.
void installMessageFilter();

QVariant masked(const QVariant &value);
QVariantMap masked(const QVariantMap &parameters);
QJsonValue masked(const QJsonValue &value);
// A URL for the log, masked as any free text is: the secret parameters of its
// query and fragment, its credentials, and what looks like a phone, card or
// ID number or an e-mail address anywhere in it.
QString maskedUrl(const QString &url);
// The start of `url` that a line of `limit` characters keeps, masked, as
// maskedText(text, limit, whole) cuts a text.
QString maskedUrl(const QString &url, qsizetype limit, bool *whole = nullptr);

QString describe(const QVariant &value);
QString describe(const QJsonValue &value);
// describe(masked(value)) for a log line that keeps only its first `limit`
// characters: each key and text is cut to what the line keeps before it is
// masked, so a large answer or a long message costs no more than a small one.
// The members of a map, a hash or an object are shown by the same rule as
// masked() gives them (a log-in name of more than 64 characters is none, and
// masked whole; a plain "id" beside a password is one), so with room for all
// it is describe(masked(value)), but for two keys that mask alike: a line
// keeps both, a masked map one.
// `whole` tells whether the text is the whole description (otherwise it is
// cut, and holds at most `limit` characters).
QString describeMasked(const QJsonValue &value, qsizetype limit, bool *whole = nullptr);
// describe(masked(parameters)), as far as `limit`, the same way: the entries
// in the order of their keys, each key masked as the line reaches it.
QString describeMasked(const QVariantMap &parameters, qsizetype limit, bool *whole = nullptr);

// What a log line adds after a text it could not keep whole.
inline const QString kCutNote = QStringLiteral("... (more characters)");
// For a log line of `limit` characters: maskedText / maskedUrl /
// describeMasked as far as the line keeps, followed by kCutNote where that is
// not all.
QString maskedTextForLine(const QString &text, qsizetype limit);
QString maskedUrlForLine(const QString &url, qsizetype limit);
QString describeMaskedForLine(const QJsonValue &value, qsizetype limit);
QString describeMaskedForLine(const QVariantMap &parameters, qsizetype limit);

// What masking has read on this thread since the last reset, in characters:
// each character a scan, a round of decoding or a description reads, and the
// text handed to each look-up (a key's kind, a kept shape's match, a Chinese
// key, a separator), once for every pass the look-up makes over it. Its
// growth with a text's length tells a cost that grows with the length from
// one that grows with its square, whatever else the machine is doing: tests
// count it; timings belong in benchmarks/bench_logmask.
qint64 charactersRead();
void resetCharactersRead();

} // namespace NvLogMask
