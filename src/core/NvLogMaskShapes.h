#pragma once

// Values by their shape: a secret wherever it stands (a JSON Web Token), and
// what a key may show (a time, a flag or a count, a record's number, an
// amount), read through counted patterns.

#include "NvLogMaskKeys.h"

#include <QStringView>

#include <optional>

namespace NvLogMask::Rules {

// Whether `word` is a secret by its shape alone (kShapedSecrets), or starts as one.
bool isShapedSecret(QStringView word);
bool startsShapedSecret(QStringView word);
bool isShapedSecret(const Reads::CountedText &word);
bool startsShapedSecret(const Reads::CountedText &word);

// Of base64's alphabet, the standard's or a URL's ("+", "/", "-", "_").
bool isBase64Character(QChar c);
// The number of base64 characters of the key's encoded body that starts
// `text` (kDerSequence…), padding and all, as the body's own length says;
// 0 when `text` starts no such body. Only its first characters are read.
qsizetype keyBodyCharacters(const Reads::CountedText &text);
// The text a run of base64 (one alphabet, padded or not) decodes to when it
// is text (UTF-8, no control characters but line breaks and tabs); nothing
// when it is none.
std::optional<QString> base64Text(const Reads::CountedText &run);

bool isTimeText(QStringView text);
bool isCountText(QStringView text);
// A secret's lifetime under a key that names its unit (kLifetimeShapes).
bool isLifetimeText(QStringView text);
// A product's term under an expiry's key (kTermShapes).
bool isTermText(QStringView text);
// An answer's result under the bare key "code" (kResultCodeShapes): a
// code that is a name, and a number, which is one only beside a message.
bool isResultName(QStringView text);
bool isResultNumber(QStringView text);
bool isResultName(const Reads::CountedText &text);
bool isResultNumber(const Reads::CountedText &text);
// A record's id or code; no value that reads as a key of a secret
// ("orderNo=token abc123" keeps no "token" over the secret after it).
bool isRecordText(QStringView text);
bool isAmountText(QStringView text);
// The length of what a key of `kind` that names no secret shows at the start
// of `text` (a time, a record, an amount) and that ends where a value may
// end, not between the groups of a number ("orderNo=138 0013 8000"), or 0.
qsizetype leadingKeptLength(const KeyKind &kind, QStringView text);
qsizetype leadingKeptLength(const KeyKind &kind, const Reads::CountedText &text);
// The length of a term at the start of `text` that a key of `kind` shows
// ("Wed, 17 Dec 2025 10:00:00 GMT; Path=/"), or 0: a term may hold the marks
// that end a value.
qsizetype leadingTermLength(const KeyKind &kind, QStringView text);
qsizetype leadingTermLength(const KeyKind &kind, const Reads::CountedText &text);
// The length of an amount within its bound and its currency at the start of
// `text` ("1234567890.50元"), or 0: under any key or none, it is an amount.
qsizetype currencyAmountLength(QStringView text);
qsizetype currencyAmountLength(const Reads::CountedText &text);
// Whether a key of `kind` shows `value` as it is.
bool keeps(const KeyKind &kind, QStringView value);
bool keeps(const KeyKind &kind, const Reads::CountedText &value);

} // namespace NvLogMask::Rules
