#pragma once

#include "core/NvMoney.h"
#include "CouponsTableViewCellViewModel.h"
#include "api/models/ClaimModels.h"
#include "api/models/ProductModels.h"

#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

// Everything the tender form shows and checks, from the purchase's preparing
// answer: a product (InitTenderModel) or a claim (InitCreditAssignmentModel).
//
// Money is held in cents (qint64); texts are made from those with the app's
// money format, so no figure drifts through floating-point sums. The chosen
// rate-up rate is the coupons' rates as received, since it is sent to the
// server as it stands. Where the app rounds (a claim's price, the
// earnings), it rounds half away from zero to the cent.
class TenderTableViewModel
{
public:
    // One coupon row of the form.
    struct CouponsInfo {
        QString title;
        QString detail;
        bool canClick = false;
        bool operator==(const CouponsInfo &) const = default;
    };

    // What the confirm button leads to, in the order the checks run.
    enum class ConfirmOutcome {
        Proceed,             // hand the amount to the screen
        Message,             // show `message` in the HUD's error style
        NeedAuthorization,   // the escrow authorisation prompt
        NeedSetPayPwd,       // the "set a trading password" dialog
        NeedRecharge,        // the "balance too low" dialog
    };
    struct ConfirmResult {
        ConfirmOutcome outcome = ConfirmOutcome::Proceed;
        QString message;
    };

    static TenderTableViewModel initViewModel(const InitTenderModel &model);
    static TenderTableViewModel initViewWithBondModel(const InitCreditAssignmentModel &model);

    // A later answer: the figures change; the entered amount, the coupon lists
    // and their choices stay, except the coupons the answer no longer offers,
    // which leave the lists, chosen or not.
    void setModel(const InitTenderModel &model);
    void setBondModel(const InitCreditAssignmentModel &model);

    bool isClaim() const { return m_bondModel.has_value(); }
    const std::optional<InitTenderModel> &model() const { return m_model; }
    const std::optional<InitCreditAssignmentModel> &bondModel() const { return m_bondModel; }

    // The coupon rows offered (products only), shared with the coupon picker.
    const CouponRowList &couponsList() const { return m_couponsList; }
    const CouponRowList &upRateList() const { return m_upRateList; }
    const CouponRowList &ExperienceList() const { return m_experienceList; }
    // Unchooses every coupon (both flags).
    void clearSelectedCoupons();

    // The entered amount.
    qint64 inputCents() const { return m_inputCents; }
    void setInputCents(qint64 cents) { m_inputCents = cents; }
    double inputMoney() const { return double(m_inputCents) / 100.0; }
    // Whole yuan, cut towards zero.
    qint64 inputWholeYuan() const { return m_inputCents / 100; }
    // The amount as the purchase page takes it: "12345.00".
    QString canonicalInputMoney() const { return NvMoney::plainText(m_inputCents); }

    // The extra interest of the chosen rate-up coupon, the server's "upinterest"
    // as it was written ("7.5"); nothing until received.
    const std::optional<QString> &upRateProfit() const { return m_upRateProfit; }
    void setUpRateProfit(const std::optional<QString> &value) { m_upRateProfit = value; }
    // The text of an "upinterest" value: a text as it stands, a number in its
    // shortest decimal form; nothing for anything else.
    static std::optional<QString> upRateProfitText(const QJsonValue &value);

    // --- Figures -----------------------------------------------------------------
    qint64 surplusCents() const;
    double surplusMoney() const { return double(surplusCents()) / 100.0; }
    qint64 minTender() const;        // whole yuan
    qint64 maxTender() const;        // whole yuan; 0 no limit
    qint64 tenderMultiple() const;
    qint64 useMoneyCents() const;
    qint64 directional() const;
    qint64 authorized() const;
    qint64 hasSetPayPwd() const;
    qint64 canUseExperience() const;
    qint64 selectCouponsCents() const;            // chosen red packets
    qint64 selectExperienceCouponsCents() const;  // chosen experience coupons
    double selectUpRate() const;                  // chosen rate-up rates, percent points, unrounded
    qint64 enableSelectCouponsCents() const;      // all red packets offered
    qint64 enbleSelectMaxRedCouponsCents() const; // entered amount × "tenderRedEnvelopeRate", cut down to the cent
    bool isEnableSelectCoupons() const { return true; }

    // --- Texts -------------------------------------------------------------------
    QString surplusMoneyString() const;
    QString useMoneyString() const;
    QString selectCouponsString() const;
    QString selectExperienceCouponsString() const;
    QString selectUpRateCouponsString() const;
    QString needPayMoney() const;
    QString bondAprMoney() const;
    QString profitString() const;
    QString tenderRegion() const;
    std::vector<CouponsInfo> couponsInfoArray() const;
    QString useRedCouponsString() const;
    QString useUpRateCouponsString() const;
    QString useExperienceCouponsString() const;

    // The confirm checks, first failure wins.
    ConfirmResult confirmCheck(bool amountFieldEmpty, bool directionalPasswordEmpty) const;

    // The amount field's rule for a candidate text (the field's text with the
    // change applied): the amount in cents, or nothing when the change is
    // refused. The empty text is accepted as 0.
    static std::optional<qint64> amountForCandidate(const QString &candidate);

private:
    TenderTableViewModel() = default;
    qint64 chosenSum(const CouponRowList &list) const;
    QString chosenIds(const CouponRowList &list) const;

    std::optional<InitTenderModel> m_model;
    std::optional<InitCreditAssignmentModel> m_bondModel;
    CouponRowList m_couponsList = std::make_shared<std::vector<CouponRow>>();
    CouponRowList m_upRateList = std::make_shared<std::vector<CouponRow>>();
    CouponRowList m_experienceList = std::make_shared<std::vector<CouponRow>>();
    qint64 m_inputCents = 0;
    std::optional<QString> m_upRateProfit;
};
