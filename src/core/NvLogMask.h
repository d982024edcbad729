#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Keeps secrets and personal data out of the log and off stderr. A value is
// masked, at any depth, when its key belongs to a family of secret keys
// (passwords, tokens, session ids, signatures, keys, credentials, card, account
// and ID numbers, names, e-mail and postal addresses, one-time codes; "密码",
// "口令", "验证码"), whatever its case and separators; a code that names a
// result, a bank or a place is no secret. In every value an e-mail address loses
// all but its domain and a run of kLongDigitRun or more digits (phone, card,
// ID and user numbers) keeps only its last four digits. And the text form used in
// log lines: a dictionary prints as "{key = value; key = value;}", a list as
// "(a, b)", a missing value as "(null)".
namespace NvLogMask {

inline const QString kMask = QStringLiteral("******");
inline constexpr int kLongDigitRun = 9;

bool isSecretKey(const QString &key);
// Keys of a log-in name ("username", "userName", "loginName"): an identifier
// like the phone number, so it keeps only a tail.
bool isLoginNameKey(const QString &key);
// A log-in name for the log: a phone number as any long digit run, any other
// name as a personal value.
QString maskedLoginName(const QString &value);
// Long digit runs masked, ASCII or full-width, also when written in the groups
// of a card, phone or ID number; the rest of the text kept.
QString maskedDigits(const QString &text);
// A value's text: e-mail addresses (all but the domain) and digit runs masked.
QString maskedValue(const QString &text);
// Free text: values after a secret key ("pwd=..", "token: ..", "\"cardNo\":\"..\"",
// "'pwd': '..'", "pwd：..", "password->..", "密码：..", "Authorization: Bearer ..",
// also after another key as in "error: token=.."), the whole value up to the
// end of the line or the next pair; a secret written in words ("password is
// ..", "token abc123", "验证码是 .."); secret parameters of URLs inside the
// text (query or fragment, "&" or ";"), the credentials of a URL, log-in
// names, e-mail addresses and long digit runs masked. The mask reads the text
// with its percent-escapes decoded ("pay_password%3D123456" is a pair) and
// masks the text as written: the separators around a masked value, and every
// character it leaves, keep their spelling. "Error Code=-1001" stays: the
// code of an error or a result is no one-time code.
QString maskedText(const QString &text);

// A personal value (user id, phone, name) for a diagnostic line: the mask and,
// for a value longer than four characters, its last two.
QString maskedPersonal(const QString &value);

// Routes every Qt message (qDebug ... qFatal) through maskedText before it
// reaches stderr or the handler installed before. Once per process.
void installMessageFilter();

QVariant masked(const QVariant &value);
QVariantMap masked(const QVariantMap &parameters);
QJsonValue masked(const QJsonValue &value);
// A URL for the log, masked as any free text is: the secret parameters of its
// query and fragment, its credentials, and what looks like a phone, card or
// ID number or an e-mail address anywhere in it.
QString maskedUrl(const QString &url);

QString describe(const QVariant &value);
QString describe(const QJsonValue &value);
// describe(masked(value)) for a log line that keeps only its first `limit`
// characters: only as much of the value is masked and described as the line
// keeps, so a large answer costs no more than a small one. `whole` tells
// whether the text is the whole description (otherwise it holds at least
// `limit` characters and is cut).
QString describeMasked(const QJsonValue &value, qsizetype limit, bool *whole = nullptr);

} // namespace NvLogMask
