#pragma once

#include "api/models/ClaimModels.h"

#include <QString>

#include <optional>

// The figures of the claim-listing form, built from the listing terms of
// "/app/bond/toAddBond.html".
//
// Money is held in integer cents and the discount rate in tenths of a
// percent (the stepper's unit), so that price, fee and the values sent are
// exact: 10,000.00 at 1.0 % is a price of 9,900.00 and a fee of 29.70. The
// rate never leaves the server's bounds; it starts at the lower bound.
class AssignedClaimTableViewViewModel
{
public:
    AssignedClaimTableViewViewModel() = default;
    // initWithProductViewModel: the terms answer, the holding's transferable
    // amount (yuan) and its name.
    AssignedClaimTableViewViewModel(const BondToAddBondModel &terms, double holdingAmount, const QString &holdingName);

    // --- Amount -----------------------------------------------------------
    qint64 claimCents() const { return m_claimCents; }
    void setClaimCents(qint64 cents) { m_claimCents = cents; }
    qint64 maxClaimCents() const { return m_maxClaimCents; }
    void setMaxClaimCents(qint64 cents) { m_maxClaimCents = cents; }
    // The smallest amount that may be offered, whole yuan (the server's
    // "minSoldAllAmount" with its fraction dropped).
    qint64 minClaim() const { return m_minClaim; }
    qint64 minClaimCents() const { return m_minClaim * 100; }
    // At or below the minimum the whole holding is offered and the amount is fixed.
    bool offersWholeHolding() const { return m_maxClaimCents <= minClaimCents(); }

    // --- Discount rate (tenths of a percent) --------------------------------
    int discountRateTenths() const { return m_rateTenths; }
    int minRateTenths() const { return m_minRateTenths; }
    int maxRateTenths() const { return m_maxRateTenths; }
    bool canIncreaseRate() const { return m_rateTenths < m_maxRateTenths; }
    bool canDecreaseRate() const { return m_rateTenths > m_minRateTenths; }
    // One step of 0.1 %, never past a bound.
    void increaseRate();
    void decreaseRate();

    // --- Texts --------------------------------------------------------------
    qint64 priceCents() const;
    qint64 feeCents() const;
    QString finalAmountString() const;   // "9,900.00元": the transfer price
    QString discountPriceString() const { return finalAmountString(); }
    QString finalAmountFee() const;      // "29.70元": the listing fee on the price
    QString discountRateString() const;  // "1.0%"
    QString claimString() const;         // "10,000.00元"
    QString maxClaimString() const;      // the holding's transferable value, "30,000.00元"
    QString feeString() const;           // the server's "sellFee" as money, without unit
    QString bondTip() const;

    // --- What is sent -------------------------------------------------------
    // "bond_apr": the rate in percent, shortest form ("1.5", "2", "0").
    QString bondAprText() const;
    // "bond_money": "12345.00".
    QString bondMoneyText() const;

    QString claimTitle() const { return m_claimTitle; }
    void setClaimTitle(const QString &title) { m_claimTitle = title; }
    std::optional<QString> protrcolUrl() const { return m_dataModel.protrcolUrl; }
    double fee() const { return m_dataModel.sellFee; }
    const BondToAddBondModel &dataModel() const { return m_dataModel; }

    // --- Amount texts -------------------------------------------------------
    // Strict reading of an amount typed in yuan (NvMoney::typedCents: a lone
    // "." is no amount), below a trillion yuan; the empty text reads as 0.
    static std::optional<qint64> centsFromText(const QString &text);

private:
    BondToAddBondModel m_dataModel;
    qint64 m_claimCents = 0;
    qint64 m_maxClaimCents = 0;
    qint64 m_minClaim = 0;
    int m_rateTenths = 0;
    int m_minRateTenths = 0;
    int m_maxRateTenths = 0;
    QString m_claimTitle;
};
