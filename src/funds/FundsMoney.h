#pragma once

#include "core/NvMoney.h"

#include <QJsonObject>
#include <QString>

#include <optional>

struct MyBankCardListItemModel;

// Amounts of the recharge and withdraw forms, in integer cents.
namespace FundsMoney {

// The withdraw fee as shown: "0元" for nothing, "1元" up to 50,000 yuan,
// "3元" up to 200,000, "5元" above.
QString cashFeeText(qint64 cents);

// The real-time withdraw limit before a card is chosen, and for a card without
// the key (a card whose limit is 0 has a limit of 0).
inline constexpr qint64 kDefaultRealTimeLimitCents = 200000LL * 100;

// "%@ 尾号(%@)": the bank name and the last four characters of the number
// (a shorter number whole).
QString cardTitle(const MyBankCardListItemModel &card);

// A card of a preparation or list answer. Every field the answer has is
// taken; a missing field stays empty (or 0), so one absent key does not lose
// the whole card. `realTimeLimitCents` is nothing when the card has no
// readable, non-negative "realTimeLimit".
MyBankCardListItemModel cardFrom(const QJsonObject &card, std::optional<qint64> *realTimeLimitCents = nullptr);

} // namespace FundsMoney

// The typing rule of the amount fields: digits and one ".", no leading "0" or
// ".", at most two decimals, and (for recharge) at most `maxLength` characters.
// While the text holds a ".", a digit goes in only right before it or after it.
// Every character of a paste is judged where it lands, so a paste can never
// make an amount the form cannot read.
class AmountFieldRule
{
public:
    explicit AmountFieldRule(int maxLength = -1) : m_maxLength(maxLength) {}

    // The user replaces [location, location + length) of `current` with `replacement`.
    bool accepts(const QString &current, int location, int length, const QString &replacement) const;

private:
    static bool acceptsCharacter(const QString &text, int position, QChar c);
    int m_maxLength;
};
