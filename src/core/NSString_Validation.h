#pragma once

#include <QString>

// The field rules of the forms. A rule passes when the WHOLE text matches its
// pattern (Unicode-aware: \w and \d take letters and digits of any script).
//   0 mobile number          5 day of month 1-31       10 Chinese name (empty passes)
//   1 e-mail                 6 password 8-16, letter    11 Latin letters and digits
//   2 identity card number     and digit                   (empty passes)
//   3 dotted IPv4 address    7 user name               12 digits only (empty passes)
//   4 month 1-12             8 bank card: 16 or 19 digits
//                            9 SMS code: 6 digits
namespace Validation {

bool validationType(const QString &text, int type);
// Whether the whole text matches the pattern; an invalid pattern matches nothing.
bool validationExpression(const QString &text, const QString &pattern);
// The rule's pattern; an empty text outside 0..12.
QString expressionByValidationType(int type);

// An integer from the start (white space before it allowed) followed by
// nothing but white space: " 12" passes, "12a" fails.
bool isPrueInt(const QString &text);
// The same with a decimal number: "12", "12.5" and ".5" pass.
bool isPrueFloat(const QString &text);
bool isPrueIntOrFloat(const QString &text);

} // namespace Validation
