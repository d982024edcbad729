/*
 * Turns withdraw amounts into the fee text, names a bank card by its bank and number tail, reads a
 * card out of a JSON answer field by field, and judges each edit of an amount field before it
 * lands. cardFrom reads strings and numbers leniently, so one malformed key leaves only its own
 * field empty. It hands the card's limit back in cents through an optional out-parameter.
 * AmountFieldRule::accepts replays a replacement one character at a time through acceptsCharacter,
 * so a paste obeys the same rules as typing.
 */
#include "FundsMoney.h"
#include "core/NvMoney.h"

#include "api/models/FundsModels.h"

#include <QJsonValue>

#include <cmath>

namespace FundsMoney {

// The bounds are in cents: 50000LL * 100 is 5,000,000 cents, or 50,000 yuan. For example,
// 5,000,000 gives "1元" and 5,000,001 gives "3元".
QString cashFeeText(qint64 cents)
{
    if (cents <= 0)
        return QStringLiteral("0元");
    if (cents <= 50000LL * 100)
        return QStringLiteral("1元");
    if (cents <= 200000LL * 100)
        return QStringLiteral("3元");
    return QStringLiteral("5元");
}

QString cardTitle(const MyBankCardListItemModel &card)
{
    // For example, "6222021234567890" gives "7890", and "12" stays "12".
    const QString tail = card.cardNumber.size() <= 4 ? card.cardNumber : card.cardNumber.right(4);
    return QStringLiteral("%1 尾号(%2)").arg(card.bankName, tail);
}

MyBankCardListItemModel cardFrom(const QJsonObject &object, std::optional<qint64> *realTimeLimitCents)
{
    // A JSON number becomes its integer digits, so a card number sent as a number still reads as
    // text; any other non-string value gives an empty string.
    auto text = [&](const char *key) {
        const QJsonValue v = object.value(QLatin1String(key));
        return v.isDouble() ? QString::number(v.toInteger()) : v.toString();
    };
    // Takes a JSON number or a numeric string, so "12.5" gives 12.5; "abc", a missing key or null
    // give nothing.
    auto number = [&](const char *key) -> std::optional<double> {
        const QJsonValue v = object.value(QLatin1String(key));
        if (v.isDouble())
            return v.toDouble();
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    };
    MyBankCardListItemModel card;
    card.logoPicUrl = text("logoPicUrl");
    card.cardNumber = text("cardNumber");
    card.bankName = text("bankName");
    card.hiddenCardNumber = text("hiddenCardNumber");
    // A missing or unreadable id becomes 0; a fractional value is cut toward zero by the cast.
    card.bankId = qint64(number("bankId").value_or(0));
    card.canBeDisabled = qint64(number("canBeDisabled").value_or(0));
    const std::optional<double> limit = number("realTimeLimit");
    // A limit of 0 is a limit of 0; one that is no amount (negative, not
    // finite, beyond any money) names none, as a card without the key.
    std::optional<qint64> limitCents = limit ? NvMoney::checkedCents(*limit) : std::nullopt;
    if (limitCents && *limitCents < 0)
        limitCents.reset();
    // The model keeps the limit in yuan exactly as sent, and 0 when no usable limit was read.
    card.realTimeLimit = limitCents ? *limit : 0;
    // When a pointer is given, its optional is always overwritten, so a value left over from an
    // earlier card never survives.
    if (realTimeLimitCents) {
        if (limitCents)
            *realTimeLimitCents = *limitCents;
        else
            realTimeLimitCents->reset();
    }
    return card;
}

} // namespace FundsMoney

// Works on a copy of `current`: the cut range is removed first, then each replacement character is
// checked at the position where it would land.
bool AmountFieldRule::accepts(const QString &current, int location, int length, const QString &replacement) const
{
    if (replacement.isEmpty())
        return true; // deleting is always allowed
    // The range is clamped to the text. For example, current "12" with location 5 and length 3
    // becomes location 2 and length 0.
    location = qBound(0, location, int(current.size()));
    length = qBound(0, length, int(current.size()) - location);
    QString text = current;
    text.remove(location, length);
    // The length limit is checked for the whole paste before any character is tried; a negative
    // m_maxLength means no limit.
    if (m_maxLength >= 0 && text.size() + replacement.size() > m_maxLength)
        return false;
    int position = location;
    // Each character sees the text with the earlier characters of the same paste already inserted,
    // so "1.234" is refused at its last digit.
    for (const QChar c : replacement) {
        if (!acceptsCharacter(text, position, c))
            return false;
        text.insert(position, c);
        ++position;
    }
    return true;
}

// Judges one character inserted at `position` in `text`, where `text` is the amount as it stands
// before that character goes in.
bool AmountFieldRule::acceptsCharacter(const QString &text, int position, QChar c)
{
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digit && c != QLatin1Char('.'))
        return false;
    // No amount starts with "0" or ".".
    if (position == 0 && (c == QLatin1Char('0') || c == QLatin1Char('.')))
        return false;
    // This is the position of the one dot, if there is one; every rule below is measured against
    // it.
    const int dot = int(text.indexOf(QLatin1Char('.')));
    if (c == QLatin1Char('.'))
        return dot < 0 && text.size() - position <= 2;
    // Without a dot, any digit fits, because a leading "0" was already refused above. Inserting
    // right before the dot lengthens the whole part.
    if (dot < 0 || position == dot)
        return true;
    // Digits placed inside the whole part, ahead of the dot but not right against it, are refused.
    if (position < dot)
        return false;
    // After the dot, a digit fits only while fewer than two decimals exist. "12.3" has dot 2 and
    // size 4, so 1 decimal and the digit is taken; "12.34" already has 2 and the digit is refused.
    return text.size() - dot - 1 < 2;
}
