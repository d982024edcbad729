#pragma once

// Values by their shape: a secret wherever it stands (a JSON Web Token), and
// what a key may show (a time, a flag or a count, a record's number, an
// amount), read through counted patterns.

#include "NvLogMaskKeys.h"

#include <QStringView>

namespace NvLogMask::Rules {

// Whether `word` is a secret by its shape alone (kShapedSecrets), or starts as one.
bool isShapedSecret(QStringView word);
bool startsShapedSecret(QStringView word);
bool isShapedSecret(const Reads::CountedText &word);
bool startsShapedSecret(const Reads::CountedText &word);

bool isTimeText(QStringView text);
bool isCountText(QStringView text);
// A product's term under an expiry's key (kTermShapes).
bool isTermText(QStringView text);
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
