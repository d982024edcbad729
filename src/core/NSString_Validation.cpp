/*
 * Checks form input against fixed patterns chosen by number, and checks whether a text is a plain
 * number. validationType looks up the pattern with expressionByValidationType and hands it to
 * validationExpression, which anchors it and matches it against the whole text. The number checks
 * use TextScan to read a number from the start, then require only white space after it.
 */
#include "NSString_Validation.h"

#include "TextScan.h"

#include <QRegularExpression>

namespace Validation {

QString expressionByValidationType(int type)
{
    switch (type) {
    case 0: return QStringLiteral(R"(^((1[34578][0-9])|(14[57])|(17[0678]))\d{8}$)");
    case 1: return QStringLiteral(R"(^\w+([-+.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*$)");
    case 2: return QStringLiteral(R"(^\d{8,18}|[0-9x]{8,18}|[0-9X]{8,18}?$)");
    case 3: return QStringLiteral(R"(((?:(?:25[0-5]|2[0-4]\d|[01]?\d?\d)\.){3}(?:25[0-5]|2[0-4]\d|[01]?\d?\d)))");
    case 4: return QStringLiteral(R"(^(0?[1-9]|1[0-2])$)");
    case 5: return QStringLiteral(R"(^((0?[1-9])|((1|2)[0-9])|30|31)$)");
    case 6: return QStringLiteral(R"(^(?![^a-zA-Z]+$)(?!\D+$).{8,16}$)");
    case 7: return QStringLiteral(u"^[a-zA-Z0-9\u4e00-\u9fa5]+$");
    case 8: return QStringLiteral(R"(^\d{16}|\d{19}$)");
    case 9: return QStringLiteral(R"(^\d{6})");
    case 10: return QStringLiteral(u"^[\u4e00-\u9fa5]*$");
    case 11: return QStringLiteral(R"(^[a-zA-Z0-9]{0,}$)");
    case 12: return QStringLiteral(R"(^[0-9]*$)");
    default: return QString(QLatin1String(""));
    }
}

// Because of the anchoring, rule 9's "^\d{6}" rejects "1234567", and rule 8 accepts 16 or 19
// digits but rejects 17.
bool validationExpression(const QString &text, const QString &pattern)
{
    // Anchoring the whole pattern makes every alternative stand for the whole
    // text, as a MATCHES predicate does.
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern),
                                        QRegularExpression::UseUnicodePropertiesOption);
    // An invalid pattern fails here rather than at the match, so it never passes.
    if (!expression.isValid())
        return false;
    return expression.match(text).hasMatch();
}

bool validationType(const QString &text, int type)
{
    return validationExpression(text, expressionByValidationType(type));
}

bool isPrueInt(const QString &text)
{
    const TextScan::IntegerScan scan = TextScan::scanInteger(text);
    // scan.end is where the number stopped; the text passes only if skipping white space from
    // there reaches its end, so "12a" stops at 2 and fails.
    return scan.ok && TextScan::skipSpaces(text, scan.end) == text.size();
}

bool isPrueFloat(const QString &text)
{
    const TextScan::DoubleScan scan = TextScan::scanDouble(text);
    return scan.ok && TextScan::skipSpaces(text, scan.end) == text.size();
}

bool isPrueIntOrFloat(const QString &text)
{
    return isPrueFloat(text) || isPrueInt(text);
}

} // namespace Validation
