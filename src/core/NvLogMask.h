#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Keeps secrets and personal data out of the log and off stderr. A value is
// masked, at any depth, when its key belongs to a family of secret keys
// (passwords, PINs, tokens, session ids and cookies, tickets, signatures,
// keys, credentials, card, account and ID numbers, a person's, a customer's
// or an account holder's name, e-mail and postal addresses, one-time codes;
// "密码", "口令", "验证码", "姓名", "持卡人", "开户名", "收款人", "联系人",
// "用户名", "客户名称", "投资人", "户主"), whatever its case, its separators and
// its length. A key is read as its words before any rule, in one place
// (NvLogMaskKeys): the brackets of a form's fields of any kind however many
// and however balanced, quotes (quotes inside quotes too), tags and a path's
// parts around it ("user[[pwd]]", "u(pwd)", "{\"[pwd]\":…}",
// "{\"\\\"pwd\\\"\":…}", "<data[verifyCode]>", "user.code": the innermost
// field that says anything decides, a path's last parts read together,
// "user.status.id.number"), its own characters ending before its separator
// ("data[pwd]->"), its camel, snake, kebab or upper case, its digits
// ("mfaCode2") and words joined in one case, split into words the tables
// know ("paypin", "pinnumber", "logincodevalue"; not "hairpin"). A secret's word anywhere among
// them wins over every other word ("pwdKeyboard", "tokenType", "token[type]",
// "passwordExpire"); what a key says of a person's data names none
// ("bankCardType", "cardBank"); a word that holds a key's spelling and is
// none ("monkey", "design") says so only where a word of the key starts
// with it ("monkeyTest", not "daemonkey"). The bare key "code" is a one-time
// code's (at the end of a path too: "user.code"), and so is any key with a
// code's word among its words, whatever follows it ("loginCode",
// "codeInput", "X-Code", "提现码"), unless the whole word just before it
// names the kind of record it codes: then it is a record's or an error's
// code ("sub_code", "failCode", "bankCode", "exitCode", "订单码", "訂單码"; not
// "authenticityCode"); a kind of record after it says what of the codes it
// is, where a flag or a count stays ("codeType", "codeOrder"). An expiry's
// key in any writing ("有效期", "有效期至", "validDate", "expireTime",
// "exp_thru", "exp", "validity") hides a card's expiry and shows a
// product's term ("30天", "1年", "永久", "2024-06-01至2024-06-30"); a time
// since 1970 only under a key of more than its expiry's word
// ("couponExpire", not "exp"). A key that names a secret, quoted deeper
// than an escape is read (JSON inside JSON five times or more), hides the
// rest of the text it stands in.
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
// secret a flag or a count stays ("hasSetPayPwd", "bankCardCount": 0, 1,
// true, false, or at most two digits). No kept value is a phone, a card or
// an ID number in any grouping ("orderNo=138-0013-8000"). Wherever the key
// does not say, an e-mail address loses all but its domain, and a run of
// kLongDigitRun or more digits (phone, card, ID and user numbers; not an
// amount within its bound that its currency follows, "1234567890.50元") or a
// number whose digits, read through any gap, in any grouping, have a
// phone's (with its country code, "+86 (139) 1234-5678"), a card's or an ID
// number's own marks keeps only its last four digits; counting numbers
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
// "\"cardNo\":\"..\"", "{\"pwd\":\"..\"}" escaped in a string once or more,
// "<pwd>..</pwd>", "'pwd': '..'", "pwd：..", "password->..", "密码：..",
// "验证码【..】", "Authorization: Bearer ..", also after another key as in
// "error: token=..", and over line breaks, written or escaped, before and
// after the separator: "pwd=\n  ..", "pwd\r\n=..", "{\"pwd\"\\n:..}"; a key
// quoted by "\u0022" as by a quote); a secret written in words ("password is ..", "token
// abc123", "Bearer eyJ..", "验证码是 .."); the value beside a key that a value
// names ("<input name=\"pwd\" value=\"..\">", "name=\"user[password]\"", "<key>pwd</key><string>..</string>",
// a form's part name="pwd", a blank line, ".."), the name staying readable; a
// JSON Web Token wherever it stands; the parameters of URLs inside the text,
// the credentials of a URL, log-in names, e-mail addresses and long digit
// runs. A value is a value whatever mark it opens with ("pwd=(..",
// "pwd=[..]", "密码：「..」"): a bracket runs to the one that closes it. A
// value ends at a blank, a separator of pairs, a Chinese mark (，。；！？、）】),
// a bracket it did not open or the next "key=", so the rest of a sentence
// stays. The mask reads the text with its percent-escapes, HTML character
// references and JSON's "\u" escapes decoded, twice over at most
// ("pay_password%253D123456", "pwd&#61;x", "{\"\u5bc6\u7801\":\"x\"}" are
// pairs), and masks the text as written. "Error Code=-1001"
// stays: the code of an error or a result is no one-time code.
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
