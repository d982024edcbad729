// The tender view model: figures and texts of a product and a claim, the
// amount field's rule and the confirm checks in their order.
#include "invest/CouponsBottomViewViewModel.h"
#include "invest/TenderTableViewModel.h"
#include "support/TestMain.h"

namespace {

// Builds an offered red packet with the given id and amount, a fixed name and the far-off expiry
// that every coupon helper here uses.
CouponsModel redPacket(const QString &id, double amount)
{
    CouponsModel c;
    c.id = id;
    c.name = QStringLiteral("红包");
    c.amount = amount;
    c.expireTime = 4102444800000; // 2100
    return c;
}

UpRateModel upRate(const QString &id, double apr)
{
    UpRateModel u;
    u.id = id;
    u.upApr = apr;
    u.expireTime = 4102444800000;
    return u;
}

// Builds a product answer. Its amount 100,000 and possibleEarnedAmount 8,000 make earnings 8 % of
// the input: 1,000 gives 80.00 and 80 gives 6.40, as the figures rows expect. The balance of
// 1,000,000, a set pay password and authorisation pass the confirm checks unless a row overrides
// them. The red-packet share of 0.01 sets the cap. A maximum of 0 shows as "不限" in the region.
InitTenderModel product(double remain, double min, double max, qint64 multiple)
{
    InitTenderModel m;
    m.remainAmount = remain;
    m.minAmount = min;
    m.maxAmount = max;
    m.tenderMultiple = multiple;
    m.amount = 100000;
    m.possibleEarnedAmount = 8000;
    m.useMoney = 1000000;
    m.hasSetPayPwd = 1;
    m.authorized = 1;
    m.tenderRedEnvelopeRate = 0.01;
    m.availableRedEnvelopes = {redPacket("r50", 50), redPacket("r100", 100)};
    m.availableUpRates = {upRate("u15", 1.5)};
    return m;
}

// Builds a claim answer with a face amount of 10,000 at 2 %, accrued interest of 150 and earnings
// of 800. For an input of 10,000, the bond discount is 10,000 × 2 % = 200 and the amount to pay is
// 10,000 − 200 + 150 = 9,950. The balance, pay password and authorisation pass their checks by
// default.
InitCreditAssignmentModel claim(double remain, double min, const QString &repayType = QStringLiteral("2"))
{
    InitCreditAssignmentModel b;
    b.accountWait = remain;
    b.minBondMoney = min;
    b.amount = 10000;
    b.bondApr = 2;
    b.allNeePayInterest = 150;
    b.allInterest = 800;
    b.useMoney = 1000000;
    b.hasSetPayPwd = 1;
    b.authorize = 1;
    b.borrowRepayType = repayType;
    return b;
}

// Sets only isSelected on the row whose id matches, and leaves temIsSelected and the other rows as
// they are. An id no row has, such as the empty redChosen, changes nothing.
void choose(const CouponRowList &list, const QString &id)
{
    for (const CouponRow &row : *list) {
        if (row->couponsId() == id)
            row->setIsSelected(true);
    }
}

ExperienceMoneyModel experience(const QString &id, double amount)
{
    ExperienceMoneyModel e;
    e.id = id;
    e.amount = amount;
    e.expireTime = 4102444800000;
    return e;
}

// A product answer offering red packets of 20 and 50, rate-up coupons of 1.5
// and 0.5 and an experience coupon of 888, or only those of `offered`.
InitTenderModel offering(const std::optional<QStringList> &offered = std::nullopt)
{
    // Every variant shares the same product figures: remaining 50,000, minimum 100, no maximum and
    // multiple 1. Only the coupon lists differ.
    InitTenderModel m = product(50000, 100, 0, 1);
    m.availableRedEnvelopes = {redPacket("r20", 20), redPacket("r50", 50)};
    m.availableUpRates = {upRate("u15", 1.5), upRate("u05", 0.5)};
    m.availableExperiences = {experience("e888", 888)};
    // With a list given, each of the three coupon lists keeps just the ids in it. An empty list
    // therefore strips every coupon.
    if (offered) {
        // A generic lambda, so the one filter serves red packets, rate-up coupons and experience
        // coupons alike.
        auto keep = [&](auto &list) {
            std::erase_if(list, [&](const auto &coupon) { return !offered->contains(coupon.id); });
        };
        keep(m.availableRedEnvelopes);
        keep(m.availableUpRates);
        keep(m.availableExperiences);
    }
    return m;
}

// Collects ids in the order red packets, rate-up coupons, experience coupons. That is the order
// the "rows" column lists them in.
QStringList rowIds(const TenderTableViewModel &vm)
{
    QStringList ids;
    for (const CouponRowList &list : {vm.couponsList(), vm.upRateList(), vm.ExperienceList()}) {
        for (const CouponRow &row : *list)
            ids << row->couponsId();
    }
    return ids;
}

} // namespace

class TestTenderViewModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs an input amount and a coupon choice with the four figure texts and the two
    // coupon-row texts. An empty redChosen picks no red packet.
    void figures_data()
    {
        QTest::addColumn<bool>("isClaim");
        QTest::addColumn<double>("remain");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<QString>("repayType");
        QTest::addColumn<qint64>("inputCents");
        QTest::addColumn<QString>("redChosen");
        QTest::addColumn<bool>("upRateChosen");
        QTest::addColumn<QString>("needPay");
        QTest::addColumn<QString>("profit");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("bondAprMoney");
        QTest::addColumn<QString>("redRow");
        QTest::addColumn<QString>("upRateRow");

        // 1,000 − 50 = 950.00, which shows without a thousands separator. The red-packet row shows
        // the chosen 50.00元.
        QTest::newRow("product, red packet 50 on 1,000")
            << false << 50000.0 << 100.0 << 0.0 << "" << qint64(100000) << "r50" << false
            << "950.00" << "预计收益：80.00元" << "100.00元-不限" << "0.00" << "50.00元" << "请选择加息券";
        // With no amount, a 100 red packet still leaves 0.00 to pay, never a negative figure. A
        // maximum of 20,000 appears in the region.
        QTest::newRow("product, red packet 100 on nothing")
            << false << 50000.0 << 100.0 << 20000.0 << "" << qint64(0) << "r100" << false
            << "0.00" << "预计收益：0.00元" << "100.00元-20,000.00元" << "0.00" << "100.00元" << "请选择加息券";
        QTest::newRow("product earnings on 2,500")
            << false << 50000.0 << 0.0 << 0.0 << "" << qint64(250000) << "" << false
            << "2,500.00" << "预计收益：200.00元" << "不限-不限" << "0.00" << "请选择红包" << "请选择加息券";
        // Only 80 remains, under the minimum of 100, so the region is the remaining amount alone.
        // Earnings are 80 × 8 % = 6.40.
        QTest::newRow("product below its minimum remaining")
            << false << 80.0 << 100.0 << 0.0 << "" << qint64(8000) << "" << false
            << "80.00" << "预计收益：6.40元" << "80.00元" << "0.00" << "请选择红包" << "请选择加息券";
        // A chosen rate-up coupon adds "+ --元" until an extra-interest text is set. Its row shows
        // the coupon's 1.5%.
        QTest::newRow("product with a rate-up coupon, no extra interest yet")
            << false << 50000.0 << 100.0 << 0.0 << "" << qint64(100000) << "" << true
            << "1,000.00" << "预计收益：80.00元 + --元" << "100.00元-不限" << "0.00" << "请选择红包" << "1.5%";
        // Claims show the amount to pay without grouping (9950.00) and have no coupon rows.
        // Earnings are allInterest scaled by input ÷ 10,000: 800.
        QTest::newRow("claim 10,000 at 2% with accrued interest")
            << true << 12000.0 << 100.0 << 0.0 << "2" << qint64(1000000) << "" << false
            << "9950.00" << "预计收益：800.00元" << "100.00元-12,000.00元" << "200.00" << "" << "";
        // Earnings use 12,345 whole yuan: 12,345 × 800 ÷ 10,000 = 987.60. The discount is
        // 12,345.67 × 2 % = 246.91. The amount to pay is 12,345.67 − 246.91 + 185.18 = 12,283.94,
        // where 185.18 is the accrued 150 scaled to the amount.
        QTest::newRow("claim taken whole, earnings on the whole yuan")
            << true << 12345.67 << 100.0 << 0.0 << "1" << qint64(1234567) << "" << false
            << "12283.94" << "预计收益：987.60元" << "12,345.67元" << "246.91" << "" << "";
    }
    void figures()
    {
        QFETCH(bool, isClaim);
        QFETCH(double, remain);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(QString, repayType);
        QFETCH(qint64, inputCents);
        QFETCH(QString, redChosen);
        QFETCH(bool, upRateChosen);

        // The product is always built with multiple 1, so no figures row depends on the multiple.
        TenderTableViewModel vm = isClaim ? TenderTableViewModel::initViewWithBondModel(claim(remain, minimum, repayType))
                                          : TenderTableViewModel::initViewModel(product(remain, minimum, maximum, 1));
        // The amount is set before any choice, so the coupon figures are read against it.
        vm.setInputCents(inputCents);
        choose(vm.couponsList(), redChosen);
        if (upRateChosen)
            choose(vm.upRateList(), QStringLiteral("u15"));

        QTEST(vm.needPayMoney(), "needPay");
        QTEST(vm.profitString(), "profit");
        QTEST(vm.tenderRegion(), "region");
        QTEST(vm.bondAprMoney(), "bondAprMoney");
        const auto rows = vm.couponsInfoArray();
        // Claims produce no coupon rows. Products produce exactly two, red packets first and
        // rate-up coupons second.
        QCOMPARE(rows.empty(), isClaim);
        if (!isClaim) {
            QCOMPARE(rows.size(), size_t(2));
            QTEST(rows[0].detail, "redRow");
            QTEST(rows[1].detail, "upRateRow");
        }
    }

    // The extra part is the server's "upinterest" as it was written.
    void upRateProfitShownOnlyWhileChosen_data()
    {
        QTest::addColumn<QJsonValue>("upinterest");
        QTest::addColumn<QString>("withRateUp");

        // The number 7.5 keeps its single decimal, and the whole number 12 shows with none.
        QTest::newRow("number") << QJsonValue(7.5) << QStringLiteral("预计收益：200.00元 + 7.5元");
        QTest::newRow("whole number") << QJsonValue(12) << QStringLiteral("预计收益：200.00元 + 12元");
        // A string arrives as written, so "7.50" keeps its trailing zero. An undefined value falls
        // back to "--".
        QTest::newRow("text as written") << QJsonValue(QStringLiteral("7.50")) << QStringLiteral("预计收益：200.00元 + 7.50元");
        QTest::newRow("nothing usable") << QJsonValue() << QStringLiteral("预计收益：200.00元 + --元");
    }
    // 2,500 at 8 % earns 200.00. The extra text stays set but shows only while a rate-up coupon is
    // chosen, and clearSelectedCoupons hides it again.
    void upRateProfitShownOnlyWhileChosen()
    {
        QFETCH(QJsonValue, upinterest);
        TenderTableViewModel vm = TenderTableViewModel::initViewModel(product(50000, 100, 0, 1));
        vm.setInputCents(250000);
        vm.setUpRateProfit(TenderTableViewModel::upRateProfitText(upinterest));
        QCOMPARE(vm.profitString(), QStringLiteral("预计收益：200.00元"));
        choose(vm.upRateList(), QStringLiteral("u15"));
        QTEST(vm.profitString(), "withRateUp");
        vm.clearSelectedCoupons();
        QCOMPARE(vm.profitString(), QStringLiteral("预计收益：200.00元"));
    }

    // A rate is sent to the server as it came: 0.125 stays 0.125.
    void upRateKeptUnrounded()
    {
        // Compared exactly, with no tolerance: both the row's money and the selected rate must be
        // the very 0.125 received.
        InitTenderModel m = product(50000, 100, 0, 1);
        m.availableUpRates = {upRate("u0.125", 0.125)};
        TenderTableViewModel vm = TenderTableViewModel::initViewModel(m);
        QCOMPARE(vm.upRateList()->front()->money(), 0.125);
        choose(vm.upRateList(), QStringLiteral("u0.125"));
        QCOMPARE(vm.selectUpRate(), 0.125);
    }

    // Red packets of 0.1 and 0.2 are added after r50 and r100, which brings the total offered to
    // 150.30.
    void chosenIdsAndSums()
    {
        InitTenderModel m = product(50000, 100, 0, 1);
        m.availableRedEnvelopes.push_back(redPacket("r0.1", 0.1));
        m.availableRedEnvelopes.push_back(redPacket("r0.2", 0.2));
        TenderTableViewModel vm = TenderTableViewModel::initViewModel(m);
        // With nothing chosen, the ids text is an empty string rather than a null one. The next
        // check tells the two apart.
        QCOMPARE(vm.useRedCouponsString(), QString(""));
        QVERIFY(!vm.useRedCouponsString().isNull());
        QCOMPARE(vm.useUpRateCouponsString(), QString(""));
        QCOMPARE(vm.useExperienceCouponsString(), QString(""));
        choose(vm.couponsList(), QStringLiteral("r0.1"));
        choose(vm.couponsList(), QStringLiteral("r0.2"));
        choose(vm.couponsList(), QStringLiteral("r50"));
        // Ten and twenty cents make thirty exactly.
        QCOMPARE(vm.selectCouponsCents(), qint64(5030));
        // Ids come in list order, not the order of choosing: r50 sits before the added packets.
        QCOMPARE(vm.useRedCouponsString(), QStringLiteral("r50,r0.1,r0.2"));
        // The selectable total counts every offered red packet, chosen or not: 50 + 100 + 0.10 +
        // 0.20 = 150.30, or 15,030 cents.
        QCOMPARE(vm.enableSelectCouponsCents(), qint64(15030));

        // A later answer still offering the coupons keeps the lists and the choice.
        InitTenderModel later = m;
        // Only the remaining amount changes. It shows up as a surplus of 100.00, while the four
        // rows and the choice stay.
        later.remainAmount = 100;
        vm.setModel(later);
        QCOMPARE(vm.couponsList()->size(), size_t(4));
        QCOMPARE(vm.selectCouponsCents(), qint64(5030));
        QCOMPARE(vm.surplusCents(), qint64(10000));
    }

    // A later preparing answer: a coupon it no longer offers (spent, gone)
    // leaves its list, chosen or not; the others keep their choice. Amount
    // 2,000 of a product of 100,000 earning 8,000: 2,000 × 8,000 ÷ 100,000 =
    // 160.00 earned; the extra interest of a rate-up coupon received as 7.5.
    void laterAnswerDropsCouponsNoLongerOffered_data()
    {
        // "chosen" lists the ids ticked before the later answer, "offered" the ids that answer
        // still carries, and "rows" the ids expected to remain.
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("redIds");
        QTest::addColumn<QString>("upRateIds");
        QTest::addColumn<QString>("experienceIds");
        QTest::addColumn<QString>("needPay");
        QTest::addColumn<QString>("profit");
        QTest::addColumn<QString>("redRow");
        QTest::addColumn<QString>("upRateRow");

        const QStringList all{"r20", "r50", "u15", "u05", "e888"};
        QTest::newRow("chosen red packet still offered")
            << QStringList{"r20"} << all << all << "r20" << "" << ""
            << "1,980.00" << "预计收益：160.00元" << "20.00元" << "请选择加息券";
        // The only chosen packet is gone, so nothing is deducted. Its row falls back to "请选择红包"
        // because r50 is still offered.
        QTest::newRow("chosen red packet spent: the whole amount to pay")
            << QStringList{"r20"} << QStringList{"r50", "u15", "u05", "e888"}
            << QStringList{"r50", "u15", "u05", "e888"} << "" << "" << ""
            << "2,000.00" << "预计收益：160.00元" << "请选择红包" << "请选择加息券";
        QTest::newRow("two chosen, one spent")
            << QStringList{"r20", "r50"} << QStringList{"r50", "u15", "u05", "e888"}
            << QStringList{"r50", "u15", "u05", "e888"} << "r50" << "" << ""
            << "1,950.00" << "预计收益：160.00元" << "50.00元" << "请选择加息券";
        QTest::newRow("not chosen and gone: only leaves the list")
            << QStringList{"r20"} << QStringList{"r20", "u15", "e888"}
            << QStringList{"r20", "u15", "e888"} << "r20" << "" << ""
            << "1,980.00" << "预计收益：160.00元" << "20.00元" << "请选择加息券";
        // An empty list shows "无可用红包" instead of the prompt to choose, and canClick turns false.
        QTest::newRow("every red packet gone")
            << QStringList{"r50"} << QStringList{"u15", "u05", "e888"}
            << QStringList{"u15", "u05", "e888"} << "" << "" << ""
            << "2,000.00" << "预计收益：160.00元" << "无可用红包" << "请选择加息券";
        // The extra 7.5 comes from the text the test function sets before the later answer.
        QTest::newRow("chosen rate-up coupon still offered")
            << QStringList{"u15"} << all << all << "" << "u15" << ""
            << "2,000.00" << "预计收益：160.00元 + 7.5元" << "请选择红包" << "1.5%";
        // The extra interest disappears together with the rate-up coupon, even though its text was
        // set.
        QTest::newRow("chosen rate-up coupon gone: no extra interest")
            << QStringList{"u15"} << QStringList{"r20", "r50", "u05", "e888"}
            << QStringList{"r20", "r50", "u05", "e888"} << "" << "" << ""
            << "2,000.00" << "预计收益：160.00元" << "请选择红包" << "请选择加息券";
        // Dropping a chosen experience coupon leaves the other choice, r20, in place.
        QTest::newRow("chosen experience coupon gone")
            << QStringList{"e888", "r20"} << QStringList{"r20", "r50", "u15", "u05"}
            << QStringList{"r20", "r50", "u15", "u05"} << "r20" << "" << ""
            << "1,980.00" << "预计收益：160.00元" << "20.00元" << "请选择加息券";
        QTest::newRow("nothing offered any more")
            << QStringList{"r20", "u15", "e888"} << QStringList{} << QStringList{} << "" << "" << ""
            << "2,000.00" << "预计收益：160.00元" << "无可用红包" << "无可用加息券";
    }
    void laterAnswerDropsCouponsNoLongerOffered()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, rows);

        // The amount of 2,000 and the extra text 7.5 are set once, before the later answer
        // arrives.
        TenderTableViewModel vm = TenderTableViewModel::initViewModel(offering());
        vm.setInputCents(200000);
        vm.setUpRateProfit(QStringLiteral("7.5"));
        // Holds every original row, so dropped rows can still be inspected after setModel.
        std::vector<CouponRow> before;
        const CouponRowList lists[] = {vm.couponsList(), vm.upRateList(), vm.ExperienceList()};
        for (const CouponRowList &list : lists) {
            for (const CouponRow &row : *list) {
                // Chosen as the picker leaves a confirmed choice: both flags.
                row->setIsSelected(chosen.contains(row->couponsId()));
                row->setTemIsSelected(row->isSelected());
                before.push_back(row);
            }
        }

        // A later answer carrying only the offered ids.
        vm.setModel(offering(offered));

        QCOMPARE(rowIds(vm), rows);
        // The very lists (and rows) the coupon picker shares.
        QCOMPARE(vm.couponsList().get(), lists[0].get());
        QCOMPARE(vm.upRateList().get(), lists[1].get());
        QCOMPARE(vm.ExperienceList().get(), lists[2].get());
        // Rows that left their list must end with both flags cleared. Kept rows must keep exactly
        // their earlier choice.
        for (const CouponRow &row : before) {
            const bool kept = rows.contains(row->couponsId());
            const bool stillChosen = kept && chosen.contains(row->couponsId());
            QCOMPARE(row->isSelected(), stillChosen);
            QCOMPARE(row->temIsSelected(), stillChosen);
        }
        QTEST(vm.useRedCouponsString(), "redIds");
        QTEST(vm.useUpRateCouponsString(), "upRateIds");
        QTEST(vm.useExperienceCouponsString(), "experienceIds");
        QTEST(vm.needPayMoney(), "needPay");
        QTEST(vm.profitString(), "profit");
        const auto info = vm.couponsInfoArray();
        QCOMPARE(info.size(), size_t(2));
        QTEST(info[0].detail, "redRow");
        QTEST(info[1].detail, "upRateRow");
        // A coupon row can be tapped only while its list still holds something.
        QCOMPARE(info[0].canClick, !vm.couponsList()->empty());
        QCOMPARE(info[1].canClick, !vm.upRateList()->empty());
    }

    // Ticked in the picker on the view model's own list, confirmed, then the
    // answer that follows the picker's closing: the choice is what the form
    // counts; the next opening of the picker shows only what is offered.
    void pickerRoundTripKeepsTheChoice()
    {
        // The picker is built over the view model's own red-packet list, so a committed choice
        // becomes the form's choice with no copying.
        TenderTableViewModel vm = TenderTableViewModel::initViewModel(offering());
        // 5,000 at 1 %: red packets may pay 50.00.
        vm.setInputCents(500000);
        // The picker gets the total offered, the red-packet cap (5,000 × 1 % = 50.00) and the
        // shared list.
        CouponsBottomViewViewModel picker(vm.enableSelectCouponsCents(), vm.enbleSelectMaxRedCouponsCents(), 0,
                                          vm.couponsList());
        picker.setCouponsType(0);
        // Row 1 is r50. An empty returned text means the tap was accepted with no message.
        QCOMPARE(picker.tapCoupon(vm.couponsList()->at(1), vm.inputWholeYuan()), QString());
        picker.commitChoice();
        // 5,000 − 50 = 4,950.00 once the choice is committed.
        QCOMPARE(vm.needPayMoney(), QStringLiteral("4,950.00"));

        InitTenderModel next = offering();
        // A second answer that differs only in its sessionId keeps r50 chosen and the same amount
        // to pay.
        next.sessionId = QStringLiteral("second");
        vm.setModel(next);
        QCOMPARE(vm.useRedCouponsString(), QStringLiteral("r50"));
        QCOMPARE(vm.needPayMoney(), QStringLiteral("4,950.00"));
        QCOMPARE(vm.couponsInfoArray().at(0).detail, QStringLiteral("50.00元"));

        // r20 spent elsewhere: the picker opens on r50 alone, still ticked.
        vm.setModel(offering(QStringList{"r50", "u15", "u05", "e888"}));
        CouponsBottomViewViewModel again(vm.enableSelectCouponsCents(), vm.enbleSelectMaxRedCouponsCents(), 0,
                                         vm.couponsList());
        again.setCouponsType(0);
        // With r20 gone, the reopened picker holds r50 alone. It is still ticked, and the offered
        // total drops to 50.00.
        QCOMPARE(again.select()->size(), size_t(1));
        QCOMPARE(again.hadSelectString(), QStringLiteral("已选红包:50.00元"));
        QCOMPARE(again.enableSelectString(), QStringLiteral("红包总额:50.00元"));
        QCOMPARE(vm.needPayMoney(), QStringLiteral("4,950.00"));
    }

    // What the picker is handed as the most red packets may pay: the amount
    // × "tenderRedEnvelopeRate", cut down to the cent (never past the share).
    void redPacketCap_data()
    {
        QTest::addColumn<qint64>("inputCents");
        QTest::addColumn<double>("rate");
        QTest::addColumn<qint64>("capCents");

        // 500,000 cents × 0.01 = 5,000 cents, that is 50.00.
        QTest::newRow("5,000 at 1 %") << qint64(500000) << 0.01 << qint64(5000);
        QTest::newRow("1,000 at 1 %") << qint64(100000) << 0.01 << qint64(1000);
        // 1,235 × 0.005 = 6.175: 6.17, not 6.18.
        QTest::newRow("1,235 at 0.5 %") << qint64(123500) << 0.005 << qint64(617);
        // 0.29 is held as 0.28999…: still 29.00 of 100.
        QTest::newRow("100 at 29 %") << qint64(10000) << 0.29 << qint64(2900);
        // A share of 0 or an amount of 0 both give a cap of 0.
        QTest::newRow("no share announced") << qint64(500000) << 0.0 << qint64(0);
        QTest::newRow("no amount") << qint64(0) << 0.01 << qint64(0);
    }
    void redPacketCap()
    {
        QFETCH(qint64, inputCents);
        QFETCH(double, rate);
        InitTenderModel m = offering();
        m.tenderRedEnvelopeRate = rate;
        TenderTableViewModel vm = TenderTableViewModel::initViewModel(m);
        vm.setInputCents(inputCents);
        QTEST(vm.enbleSelectMaxRedCouponsCents(), "capCents");
    }

    // Amount-field rule: an empty field means 0. Otherwise only a positive whole number, with an
    // optional plus sign and leading zeros, of at most eleven characters is accepted and turned
    // into cents.
    void amountField_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<qint64>("cents"); // -1: refused

        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("one") << "1" << qint64(100);
        QTest::newRow("zero") << "0" << qint64(-1);
        QTest::newRow("leading zeros") << "007" << qint64(700);
        QTest::newRow("plus sign") << "+5" << qint64(500);
        QTest::newRow("decimal") << "5.5" << qint64(-1);
        QTest::newRow("letters") << "5a" << qint64(-1);
        QTest::newRow("negative") << "-5" << qint64(-1);
        // The largest accepted value: 99,999,999,999 × 100 cents.
        QTest::newRow("eleven digits") << "99999999999" << qint64(9999999999900);
        QTest::newRow("twelve characters") << "100000000000" << qint64(-1);
    }
    void amountField()
    {
        QFETCH(QString, candidate);
        QFETCH(qint64, cents);
        const std::optional<qint64> got = TenderTableViewModel::amountForCandidate(candidate);
        // value_or(-1) maps a refused candidate to -1, so one column covers both outcomes.
        QCOMPARE(got.value_or(-1), cents);
    }

    // plainText writes cents as yuan with two decimals and no grouping: 7 cents gives 0.07.
    void canonicalAmounts()
    {
        QCOMPARE(NvMoney::plainText(1234500), QStringLiteral("12345.00"));
        QCOMPARE(NvMoney::plainText(500), QStringLiteral("5.00"));
        QCOMPARE(NvMoney::plainText(7), QStringLiteral("0.07"));
    }

    // Each row fails or passes one check. Message rows carry the text to show. The other outcomes
    // send the user elsewhere and carry no text.
    void confirmChecks_data()
    {
        QTest::addColumn<bool>("isClaim");
        QTest::addColumn<double>("remain");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<qint64>("multiple");
        QTest::addColumn<qint64>("input");        // whole yuan; -1: field empty
        QTest::addColumn<int>("directional");
        QTest::addColumn<bool>("pwdEmpty");
        QTest::addColumn<int>("hasPayPwd");
        QTest::addColumn<int>("authorized");
        QTest::addColumn<double>("balance");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");

        using O = TenderTableViewModel::ConfirmOutcome;
        const int msg = int(O::Message);
        QTest::newRow("empty field") << false << 10000.0 << 100.0 << qint64(50) << qint64(-1) << 0 << true << 1 << 1
                                     << 1e6 << msg << "请先输入金额";
        QTest::newRow("directional without password") << false << 10000.0 << 100.0 << qint64(50) << qint64(100) << 1
                                                      << true << 1 << 1 << 1e6 << msg << "请输入定向密码";
        // 120 is not a whole multiple of 50.
        QTest::newRow("120 not a multiple of 50") << false << 10000.0 << 100.0 << qint64(50) << qint64(120) << 0 << true
                                                  << 1 << 1 << 1e6 << msg << "投资金额只能为50的整数倍";
        QTest::newRow("50 below the minimum 100") << false << 10000.0 << 100.0 << qint64(50) << qint64(50) << 0 << true
                                                  << 1 << 1 << 1e6 << msg << "实际投资金额不能小于最小投标金额100元！";
        QTest::newRow("20,000 above what remains") << false << 10000.0 << 100.0 << qint64(50) << qint64(20000) << 0
                                                   << true << 1 << 1 << 1e6 << msg << "您输入的投资金额超过了剩余可投金额";
        // With a multiple of 0, even 200 is refused with the multiple's message.
        QTest::newRow("multiple 0 fails every amount") << false << 10000.0 << 100.0 << qint64(0) << qint64(200) << 0
                                                       << true << 1 << 1 << 1e6 << msg << "投资金额只能为0的整数倍";
        // When only 50 remains, under the minimum of 100, the remainder must be bought whole. 40
        // is refused as too little, 60 as over the remainder, and 50 passes despite the minimum
        // and the multiple of 100.
        QTest::newRow("remaining 50 under minimum 100: 40 refused") << false << 50.0 << 100.0 << qint64(100)
                                                                    << qint64(40) << 0 << true << 1 << 1 << 1e6 << msg
                                                                    << "您需一次性购买剩余的产品";
        QTest::newRow("remaining 50 under minimum 100: 60 refused") << false << 50.0 << 100.0 << qint64(100)
                                                                    << qint64(60) << 0 << true << 1 << 1 << 1e6 << msg
                                                                    << "您输入的投资金额超过了剩余可投金额";
        QTest::newRow("remaining 50 under minimum 100: 50 passes") << false << 50.0 << 100.0 << qint64(100)
                                                                   << qint64(50) << 0 << true << 1 << 1 << 1e6
                                                                   << int(O::Proceed) << "";
        QTest::newRow("not authorised") << false << 10000.0 << 100.0 << qint64(50) << qint64(100) << 0 << true << 1 << 0
                                        << 1e6 << int(O::NeedAuthorization) << "";
        QTest::newRow("no trading password") << false << 10000.0 << 100.0 << qint64(50) << qint64(100) << 0 << true << 0
                                             << 1 << 1e6 << int(O::NeedSetPayPwd) << "";
        // A balance of 99.99 against 100 to pay asks for a recharge.
        QTest::newRow("balance too low") << false << 10000.0 << 100.0 << qint64(50) << qint64(100) << 0 << true << 1 << 1
                                         << 99.99 << int(O::NeedRecharge) << "";
        // A balance of exactly 100 is enough for 100.
        QTest::newRow("directional with password") << false << 10000.0 << 100.0 << qint64(50) << qint64(100) << 1
                                                   << false << 1 << 1 << 100.0 << int(O::Proceed) << "";
        QTest::newRow("claim empty") << true << 10000.0 << 100.0 << qint64(0) << qint64(-1) << 0 << true << 1 << 1 << 1e6
                                     << msg << "请先输入金额";
        // Claims skip the multiple check: 123 proceeds with a multiple of 0.
        QTest::newRow("claim any amount in range") << true << 10000.0 << 100.0 << qint64(0) << qint64(123) << 0 << true
                                                   << 1 << 1 << 1e6 << int(O::Proceed) << "";
        // The claim's balance is compared with the amount itself. 1,000 − 20 + 15 = 995 is due,
        // yet 999 still asks for a recharge.
        QTest::newRow("claim balance is the claim amount") << true << 10000.0 << 100.0 << qint64(0) << qint64(1000) << 0
                                                           << true << 1 << 1 << 999.0 << int(O::NeedRecharge) << "";
    }
    void confirmChecks()
    {
        QFETCH(bool, isClaim);
        QFETCH(double, remain);
        QFETCH(double, minimum);
        QFETCH(qint64, multiple);
        QFETCH(qint64, input);
        QFETCH(int, directional);
        QFETCH(bool, pwdEmpty);
        QFETCH(int, hasPayPwd);
        QFETCH(int, authorized);
        QFETCH(double, balance);

        // Held in an optional so that either factory's result can be assigned after the branch.
        std::optional<TenderTableViewModel> vm;
        if (isClaim) {
            InitCreditAssignmentModel b = claim(remain, minimum);
            b.hasSetPayPwd = hasPayPwd;
            b.authorize = authorized;
            b.useMoney = balance;
            vm = TenderTableViewModel::initViewWithBondModel(b);
        } else {
            InitTenderModel m = product(remain, minimum, 0, multiple);
            m.directional = directional;
            m.hasSetPayPwd = hasPayPwd;
            m.authorized = authorized;
            m.useMoney = balance;
            vm = TenderTableViewModel::initViewModel(m);
        }
        // An input of -1 stands for an empty field. The amount becomes 0 and emptiness is passed
        // separately to confirmCheck.
        vm->setInputCents(qMax<qint64>(input, 0) * 100);
        const auto result = vm->confirmCheck(input < 0, pwdEmpty);
        QTEST(int(result.outcome), "outcome");
        QTEST(result.message, "message");
    }

    // 1,000 against a balance of 950 needs a recharge until r50 lowers the amount to pay to 950,
    // which the balance covers exactly.
    void redPacketsLowerTheBalanceNeeded()
    {
        InitTenderModel m = product(10000, 100, 0, 50);
        m.useMoney = 950;
        TenderTableViewModel vm = TenderTableViewModel::initViewModel(m);
        vm.setInputCents(100000);
        QCOMPARE(int(vm.confirmCheck(false, true).outcome), int(TenderTableViewModel::ConfirmOutcome::NeedRecharge));
        choose(vm.couponsList(), QStringLiteral("r50"));
        QCOMPARE(int(vm.confirmCheck(false, true).outcome), int(TenderTableViewModel::ConfirmOutcome::Proceed));
    }
};

QUORVEL_TEST_MAIN(TestTenderViewModel)
#include "tst_tenderviewmodel.moc"
