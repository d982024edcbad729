// The coupon picker's rules: one red packet and one rate-up coupon at most,
// experience coupons freely, the limit and time rules with their messages,
// and the working choice against the committed one.
#include "core/NvSceneContext.h"
#include "invest/CouponsBottomViewViewModel.h"
#include "invest/CouponsListVC.h"
#include "invest/CouponsTableView.h"
#include "support/TestMain.h"

#include <QLabel>

namespace {

// Builds a red-packet row from a CouponsModel: limit is the least investment the packet needs (0
// for none), and the two flags go straight into timetype and ifcontenttime. Unlike rate() and
// experience(), it also sets a fixed expireTime.
CouponRow red(const QString &id, double amount, double limit = 0, bool timetype = false, bool ifcontenttime = false)
{
    CouponsModel c;
    c.id = id;
    c.amount = amount;
    c.limitmoney = limit;
    c.timetype = timetype;
    c.ifcontenttime = ifcontenttime;
    c.expireTime = 4102444800000;
    return std::make_shared<CouponsTableViewCellViewModel>(c);
}

// Builds a rate-up row through initUpRateModel. The taps rows use a limit of 5000 with the flags
// to cover three cases. With no time rule the tap is refused with the limit message. With timetype
// and ifcontenttime it is accepted. With timetype alone it is refused with "加息券不可用".
CouponRow rate(const QString &id, double apr, double limit = 0, bool timetype = false, bool ifcontenttime = false)
{
    UpRateModel u;
    u.id = id;
    u.upApr = apr;
    u.limitmoney = limit;
    u.timetype = timetype;
    u.ifcontenttime = ifcontenttime;
    return std::make_shared<CouponsTableViewCellViewModel>(CouponsTableViewCellViewModel::initUpRateModel(u));
}

// Builds an experience row. Its status is set as the text "0", because ExperienceMoneyModel keeps
// status as a string, while the other two models get theirs through toLongLong in rowLook.
CouponRow experience(const QString &id, double amount)
{
    ExperienceMoneyModel e;
    e.id = id;
    e.amount = amount;
    e.status = QStringLiteral("0");
    return std::make_shared<CouponsTableViewCellViewModel>(CouponsTableViewCellViewModel::initExperienceMoneyModel(e));
}

// The view model and the test share this one vector, so the ticks the view model sets on its rows
// can be read back here through ticked().
CouponRowList listOf(std::initializer_list<CouponRow> rows)
{
    return std::make_shared<std::vector<CouponRow>>(rows);
}

// Collects, in list order, the ids of rows whose working tick (temIsSelected) is set. The
// committed tick (isSelected) is not read here.
QStringList ticked(const CouponRowList &list)
{
    QStringList ids;
    for (const CouponRow &row : *list) {
        if (row->temIsSelected())
            ids << row->couponsId();
    }
    return ids;
}

} // namespace

// Needed so that CouponRow can be a QTest data column in longPressShowsTheTerms_data.
Q_DECLARE_METATYPE(CouponRow)

class TestCouponPicker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Taps in order; the messages of the refusals, the ticks left, the bar's second line.
    void taps_data()
    {
        // kind picks both the rows and the coupon type given to setCouponsType: 0 for red packets,
        // 1 for experience coupons, 2 for rate-up coupons.
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("inputMoney");
        // The value is in cents: 5000 shows as "50.00元" and 150000 shows as "1,500.00元" in the
        // refusal message.
        QTest::addColumn<qint64>("capCents"); // what red packets may pay: the amount × "tenderRedEnvelopeRate"
        QTest::addColumn<QStringList>("taps");
        // One entry per tap, in tap order; an empty string means the tap was accepted.
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("tickedAfter");
        // The bar's second line after the last tap.
        QTest::addColumn<QString>("hadSelect");

        // At 1 % of 5,000.00 the cap is 50.00. The rows on 1,000 further down
        // have a cap of 50.00 too (a rate of 5 %), which "20 then 50" meets
        // exactly: the tap swaps the packets, so the cap weighs 50, not 70.
        QTest::newRow("1,888.88 on 5,000 at 1 %")
            << 0 << qint64(5000) << qint64(5000) << QStringList{"r1888.88"} << QStringList{"红包使用总额不得超过50.00元"}
            << QStringList{} << "已选红包:0.00元";
        // A packet equal to the cap (50.00 against 5000 cents) is accepted, so the cap check is
        // not strict; the next row shows that one cent more is refused.
        QTest::newRow("50 on 5,000 at 1 %: exactly the cap")
            << 0 << qint64(5000) << qint64(5000) << QStringList{"r50"} << QStringList{""} << QStringList{"r50"}
            << "已选红包:50.00元";
        QTest::newRow("50.01 on 5,000 at 1 %: a cent over")
            << 0 << qint64(5000) << qint64(5000) << QStringList{"r50.01"} << QStringList{"红包使用总额不得超过50.00元"}
            << QStringList{} << "已选红包:0.00元";
        QTest::newRow("the cap in the money format")
            << 0 << qint64(150000) << qint64(150000) << QStringList{"r1888.88"}
            << QStringList{"红包使用总额不得超过1,500.00元"} << QStringList{} << "已选红包:0.00元";
        // The refusal of the second tap also takes away the accepted r20, so nothing stays ticked
        // and the bar falls back to 0.00.
        QTest::newRow("refused over the cap, the tick before goes too")
            << 0 << qint64(5000) << qint64(5000) << QStringList{"r20", "r1888.88"}
            << QStringList{"", "红包使用总额不得超过50.00元"} << QStringList{} << "已选红包:0.00元";
        // With a cap of 0 even a 20.00 packet is refused, and the message names 0.00.
        QTest::newRow("no share announced: no red packet")
            << 0 << qint64(1000) << qint64(0) << QStringList{"r20"} << QStringList{"红包使用总额不得超过0.00元"}
            << QStringList{} << "已选红包:0.00元";
        QTest::newRow("red packets 20 then 50 leave 50")
            << 0 << qint64(1000) << qint64(5000) << QStringList{"r20", "r50"} << QStringList{"", ""} << QStringList{"r50"}
            << "已选红包:50.00元";
        QTest::newRow("tapping a ticked red packet unticks it")
            << 0 << qint64(1000) << qint64(5000) << QStringList{"r20", "r20"} << QStringList{"", ""} << QStringList{} << "已选红包:0.00元";
        // The cap here is only 50.00, yet the message names the 1,000.00 invested, so a packet
        // larger than the amount is reported with the amount rule rather than the cap rule.
        QTest::newRow("red packet above the amount")
            << 0 << qint64(1000) << qint64(5000) << QStringList{"r1200"} << QStringList{"红包使用总额不得超过1,000.00元"}
            << QStringList{} << "已选红包:0.00元";
        QTest::newRow("a refused tap clears the previous tick")
            << 0 << qint64(1000) << qint64(5000) << QStringList{"r20", "r1200"} << QStringList{"", "红包使用总额不得超过1,000.00元"}
            << QStringList{} << "已选红包:0.00元";
        // r10limit is worth 10, well under the cap, but needs 5,000 invested; the message carries
        // that limit in money format.
        QTest::newRow("red packet needing 5,000")
            << 0 << qint64(1000) << qint64(5000) << QStringList{"r10limit"} << QStringList{"该红包需投资5,000.00元,才可使用"}
            << QStringList{} << "已选红包:0.00元";
        // capCents is 0 for all rate-up rows and u5000time is still accepted, so the red-packet
        // cap plays no part for rate-up coupons.
        QTest::newRow("rate-up needing 5,000, no time rule")
            << 2 << qint64(1000) << qint64(0) << QStringList{"u5000"} << QStringList{"该加息券需投资5,000.00元,才可使用"}
            << QStringList{} << "已选加息券:0个";
        QTest::newRow("rate-up needing 5,000, usable by time")
            << 2 << qint64(1000) << qint64(0) << QStringList{"u5000time"} << QStringList{""} << QStringList{"u5000time"}
            << "已选加息券:1个";
        QTest::newRow("rate-up needing 5,000, time rule not met")
            << 2 << qint64(1000) << qint64(0) << QStringList{"u5000late"} << QStringList{"加息券不可用"} << QStringList{}
            << "已选加息券:0个";
        // Only one rate-up coupon can be ticked: the second tap replaces u1 with u2 and both taps
        // report no message.
        QTest::newRow("one rate-up coupon at most")
            << 2 << qint64(1000) << qint64(0) << QStringList{"u1", "u2"} << QStringList{"", ""} << QStringList{"u2"}
            << "已选加息券:1个";
        // Experience coupons are accepted with 0 invested and a cap of 0, and the bar counts all
        // three.
        QTest::newRow("three experience coupons")
            << 1 << qint64(0) << qint64(0) << QStringList{"e1", "e2", "e3"} << QStringList{"", "", ""}
            << QStringList{"e1", "e2", "e3"} << "已选体验券红包:3个";
    }
    void taps()
    {
        QFETCH(int, kind);
        QFETCH(qint64, inputMoney);
        QFETCH(qint64, capCents);
        QFETCH(QStringList, taps);

        CouponRowList list;
        if (kind == 0)
            list = listOf({red("r20", 20), red("r50", 50), red("r1200", 1200), red("r10limit", 10, 5000),
                           red("r1888.88", 1888.88), red("r50.01", 50.01)});
        else if (kind == 2)
            list = listOf({rate("u1", 1), rate("u2", 2), rate("u5000", 0.5, 5000), rate("u5000time", 0.5, 5000, true, true),
                           rate("u5000late", 0.5, 5000, true, false)});
        else
            list = listOf({experience("e1", 100), experience("e2", 200), experience("e3", 300)});

        // Only the second argument varies between rows; it is the red-packet cap in cents that the
        // messages quote.
        CouponsBottomViewViewModel vm(0, capCents, 0, list);
        vm.setCouponsType(kind);
        QStringList messages;
        for (const QString &id : taps) {
            // The row is looked up in the shared list, so the tapped object is the same one whose
            // tick ticked() reads afterwards.
            const auto it = std::find_if(list->begin(), list->end(), [&](const CouponRow &r) { return r->couponsId() == id; });
            QVERIFY(it != list->end());
            // tapCoupon returns the refusal message for the tap, or an empty string when the tap
            // is accepted.
            messages << vm.tapCoupon(*it, inputMoney);
        }
        QTEST(messages, "messages");
        QTEST(ticked(list), "tickedAfter");
        QTEST(vm.hadSelectString(), "hadSelect");
    }

    void barLines()
    {
        CouponsBottomViewViewModel reds(7000, 0, 0, listOf({red("a", 20), red("b", 50)}));
        reds.setCouponsType(0);
        QCOMPARE(reds.enableSelectString(), QStringLiteral("红包总额:70.00元"));
        CouponsBottomViewViewModel rates(0, 0, 0, listOf({rate("a", 1), rate("b", 2)}));
        rates.setCouponsType(2);
        QCOMPARE(rates.enableSelectString(), QStringLiteral("可选加息券:2个"));
        // Type 7 is none of 0, 1 or 2, so both bar lines fall back to "--".
        rates.setCouponsType(7);
        QCOMPARE(rates.enableSelectString(), QStringLiteral("--"));
        QCOMPARE(rates.hadSelectString(), QStringLiteral("--"));
    }

    // Covers addCoupons and removeCoupons, which report through a callback of success and message
    // instead of a return value.
    void repeatAndMissing()
    {
        CouponRowList list = listOf({red("a", 20)});
        CouponsBottomViewViewModel vm(0, 5000, 0, list);
        QString message;
        vm.addCoupons(list->at(0), 1000, [&](bool, const QString &m) { message = m; });
        // The first add of a row in the list leaves the message empty.
        QCOMPARE(message, QString());
        vm.addCoupons(list->at(0), 1000, [&](bool ok, const QString &m) { QVERIFY(!ok); message = m; });
        QCOMPARE(message, QStringLiteral("重复选中"));
        int calls = 0;
        // addCoupons on a row that is not in the list never calls its callback, while
        // removeCoupons on such a row does, with false and "取消的红包不存在".
        vm.addCoupons(red("stranger", 1), 1000, [&](bool, const QString &) { ++calls; });
        QCOMPARE(calls, 0);
        vm.removeCoupons(red("stranger", 1), [&](bool ok, const QString &m) { QVERIFY(!ok); message = m; });
        QCOMPARE(message, QStringLiteral("取消的红包不存在"));
    }

    // tapCoupon changes only the working tick, commitChoice turns the working ticks into committed
    // ones, and dropWorkingChoice puts the working ticks back to the committed ones.
    void workingAgainstCommittedChoice()
    {
        CouponRowList list = listOf({red("a", 20), red("b", 50)});
        CouponsBottomViewViewModel vm(0, 5000, 0, list);
        vm.tapCoupon(list->at(0), 1000);
        vm.commitChoice();
        QVERIFY(list->at(0)->isSelected());
        // Opened again: another tick, then back without confirming.
        vm.tapCoupon(list->at(1), 1000);
        // Tapping b replaces a in the working choice, since only one red packet is allowed, while
        // a stays committed.
        QCOMPARE(ticked(list), QStringList{"b"});
        vm.dropWorkingChoice();
        // After the drop, a is ticked again and b is neither ticked nor committed.
        QCOMPARE(ticked(list), QStringList{"a"});
        QVERIFY(list->at(0)->isSelected());
        QVERIFY(!list->at(1)->isSelected());
        // Confirming nothing commits nothing.
        vm.tapCoupon(list->at(0), 1000);
        vm.commitChoice();
        QVERIFY(!list->at(0)->isSelected());
    }

    // How a coupon row looks, by kind, state and expiry (now = 1,000,000 ms).
    void rowLook_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("expireTime");
        QTest::addColumn<QString>("leftImage");
        QTest::addColumn<QString>("stamp");

        QTest::newRow("usable red packet") << 0 << "0" << qint64(2000000) << "redCoupon" << "";
        // An expiry before now (999,999 against 1,000,000) greys the row and stamps it "expire".
        QTest::newRow("red packet past its time") << 0 << "0" << qint64(999999) << "grayCoupon" << "expire";
        // An expiry equal to now still greys the row but gives no stamp, so only an expiry
        // strictly before now counts as past its time.
        QTest::newRow("red packet expiring now") << 0 << "0" << qint64(1000000) << "grayCoupon" << "";
        QTest::newRow("used red packet") << 0 << "1" << qint64(2000000) << "grayCoupon" << "used";
        QTest::newRow("invalid red packet") << 0 << "2" << qint64(2000000) << "grayCoupon" << "coupon_invalid";
        QTest::newRow("frozen red packet") << 0 << "3" << qint64(2000000) << "grayCoupon" << "coupon_dongjie";
        QTest::newRow("expired red packet") << 0 << "-1" << qint64(2000000) << "grayCoupon" << "expire";
        // For rate-up coupons status 3 gives no frozen stamp, unlike red packets and experience
        // coupons. Yet an expiry in the past still stamps it "expire" (next row).
        QTest::newRow("frozen rate-up coupon has no frozen stamp") << 2 << "3" << qint64(2000000) << "grayCoupon" << "";
        QTest::newRow("frozen rate-up coupon past its time") << 2 << "3" << qint64(10) << "grayCoupon" << "expire";
        QTest::newRow("used experience coupon (status as text)") << 1 << "1" << qint64(2000000) << "grayCoupon" << "used";
        QTest::newRow("frozen experience coupon") << 1 << "3" << qint64(2000000) << "grayCoupon" << "coupon_dongjie";
    }
    void rowLook()
    {
        QFETCH(int, kind);
        QFETCH(QString, status);
        QFETCH(qint64, expireTime);
        const qint64 now = 1000000;
        // optional because red packets are built by the constructor taking now, while the other
        // two kinds come from static init functions that also take now.
        std::optional<CouponsTableViewCellViewModel> row;
        if (kind == 0) {
            CouponsModel c;
            // CouponsModel and UpRateModel hold status as a number, so the text column is
            // converted. ExperienceMoneyModel takes it as text.
            c.status = status.toLongLong();
            c.expireTime = expireTime;
            row.emplace(c, now);
        } else if (kind == 1) {
            ExperienceMoneyModel e;
            e.status = status;
            e.expireTime = expireTime;
            row = CouponsTableViewCellViewModel::initExperienceMoneyModel(e, now);
        } else {
            UpRateModel u;
            u.status = status.toLongLong();
            u.expireTime = expireTime;
            row = CouponsTableViewCellViewModel::initUpRateModel(u, now);
        }
        QTEST(row->leftImage(), "leftImage");
        QTEST(row->rightImage(), "stamp");
    }

    void rowTexts()
    {
        CouponsModel c;
        c.amount = 1200.5;
        c.type = QStringLiteral("1");
        c.canExcharge = QStringLiteral("1");
        const CouponsTableViewCellViewModel red(c);
        // moneyString groups thousands and drops the trailing zero (1200.5 gives "1,200.5"). For
        // rate-up rows it adds "%" to upApr.
        QCOMPARE(red.moneyString(), QStringLiteral("1,200.5"));
        // canExchange follows canExcharge: "1" gives true and "0" gives false.
        QVERIFY(red.canExchange());
        c.canExcharge = QStringLiteral("0");
        QVERIFY(!CouponsTableViewCellViewModel(c).canExchange());
        UpRateModel u;
        u.upApr = 1.5;
        QCOMPARE(CouponsTableViewCellViewModel::initUpRateModel(u).moneyString(), QStringLiteral("1.5%"));
        // A new row has neither tick set and is enabled.
        QVERIFY(!red.isSelected() && !red.temIsSelected() && red.isEnable());
    }

    // Opening the picker takes the ticks it shows (the working choice) as the
    // committed one.
    void pickerLoadCommitsTheWorkingChoice()
    {
        CouponRowList list = listOf({red("a", 20), red("b", 50)});
        // Before loading, a is committed but not in the working choice, while b is only in the
        // working choice.
        list->at(0)->setIsSelected(true);
        list->at(1)->setTemIsSelected(true);
        auto transfer = std::make_shared<SelectCouponsTransferModel>();
        transfer->selectedArray = list;
        // The rows reach the picker through the "selectCoupons" scene context under the
        // "selectData" key.
        NvSceneContext::contextWithId(QStringLiteral("selectCoupons"))
            ->setObject(QVariant::fromValue(transfer), QStringLiteral("selectData"));
        CouponsListVC picker;
        picker.setCouponsType(0);
        picker.setInputMoney(1000);
        QVERIFY(picker.view());
        // The ticks are checked after view(): a lost its committed tick and b gained one, matching
        // the bar's 50.00.
        QVERIFY(!list->at(0)->isSelected() && !list->at(0)->temIsSelected());
        QVERIFY(list->at(1)->isSelected() && list->at(1)->temIsSelected());
        QCOMPARE(picker.bottomView()->hadSelect()->text(), QStringLiteral("已选红包:50.00元"));
        // The scene context manager is shared, so it is reset to keep this transfer out of later
        // tests.
        NvSceneContextManager::sharedInstance().reset();
    }

    // A long press shows the row's terms while it lasts.
    void longPressShowsTheTerms_data()
    {
        QTest::addColumn<CouponRow>("row");
        QTest::addColumn<QString>("shown");

        CouponsModel c;
        c.id = QStringLiteral("r1");
        c.condition = QStringLiteral("单笔投资满1000元可用");
        // A red packet with a condition shows that text on long press.
        QTest::newRow("terms") << std::make_shared<CouponsTableViewCellViewModel>(c) << "单笔投资满1000元可用";
        c.condition = QString();
        // An empty condition on a red packet shows "暂无项目描述", while an experience row (next line)
        // shows an empty label.
        QTest::newRow("terms written as nothing") << std::make_shared<CouponsTableViewCellViewModel>(c) << "暂无项目描述";
        QTest::newRow("no terms at all") << experience("e1", 10) << "";
    }
    void longPressShowsTheTerms()
    {
        QFETCH(CouponRow, row);
        CouponsTableView table;
        table.setTableviewType(1);
        table.resize(375, 400);
        CouponsTableViewViewModel rows;
        // A second row is added so that moving the press onto another row can be tested.
        rows.couponsList = {row, red("other", 5)};
        table.loadViewModel(rows);
        table.show();
        auto *first = static_cast<CouponsTableViewCell *>(table.cellForRowAt(IndexPath(0, 0)));
        auto *second = static_cast<CouponsTableViewCell *>(table.cellForRowAt(IndexPath(0, 1)));
        QVERIFY(first && second);
        // The condition panel starts hidden.
        QVERIFY(first->conditionView()->isHidden());

        const QPoint onFirst = table.rectForRow(IndexPath(0, 0)).center();
        table.handleLongPress(CouponsTableView::LongPressState::Began, onFirst);
        QVERIFY(!first->conditionView()->isHidden());
        QTEST(first->conditionLabel()->text(), "shown");
        // Ending the press hides the panel again.
        table.handleLongPress(CouponsTableView::LongPressState::Ended, onFirst);
        QVERIFY(first->conditionView()->isHidden());

        // Moving on to another row puts the first one's panel away.
        table.handleLongPress(CouponsTableView::LongPressState::Began, onFirst);
        // A new Began on the second row, without an Ended in between, hides the first row's panel
        // and shows the second's.
        table.handleLongPress(CouponsTableView::LongPressState::Began, table.rectForRow(IndexPath(0, 1)).center());
        QVERIFY(first->conditionView()->isHidden());
        QVERIFY(!second->conditionView()->isHidden());
    }

    void selectionMarkToggles()
    {
        CouponsTableViewCell cell;
        QVERIFY(!cell.couponsSelected());
        // selectCoupons flips the mark on each call, starting unset.
        cell.selectCoupons();
        QVERIFY(cell.couponsSelected());
        cell.selectCoupons();
        QVERIFY(!cell.couponsSelected());
    }

    void emptyStateDescription()
    {
        CouponsTableView table;
        // The caller takes ownership of the returned label; unique_ptr deletes it when the test
        // ends.
        std::unique_ptr<QLabel> description(table.descriptionForEmptyDataSet());
        QCOMPARE(description->text(), QStringLiteral("很遗憾，您暂无可以使用的红包"));
        QCOMPARE(description->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(description->font().pixelSize(), 15);
    }

    // The archive of a row keeps the red packet and the confirmed choice, nothing else.
    void rowArchive()
    {
        CouponsModel c;
        c.id = QStringLiteral("301");
        c.name = QStringLiteral("新手红包");
        c.amount = 50;
        c.condition = QStringLiteral("满1000元可用");
        CouponsTableViewCellViewModel row(c);
        row.setIsSelected(true);
        row.setTemIsSelected(true);
        // The archive stores the committed tick under "status" and the red-packet model under
        // "model".
        const QVariantMap coder = row.encodeWithCoder();
        QCOMPARE(coder.value(QStringLiteral("status")), QVariant(true));
        QVERIFY(coder.contains(QStringLiteral("model")));

        // Restoring brings back the model and the committed tick only. The working tick is false,
        // and couponsId and moneyString are empty even though the model has an id and an amount.
        const CouponsTableViewCellViewModel back = CouponsTableViewCellViewModel::initWithCoder(coder);
        QVERIFY(back.model());
        QCOMPARE(back.model()->id, QStringLiteral("301"));
        QCOMPARE(back.model()->amount, 50.0);
        QVERIFY(back.isSelected());
        QVERIFY(!back.temIsSelected());
        QCOMPARE(back.couponsId(), QString());
        QCOMPARE(back.moneyString(), QString());

        // A row of another kind has no red packet to keep.
        const QVariantMap rate = CouponsTableViewCellViewModel::initUpRateModel(UpRateModel{}).encodeWithCoder();
        QVERIFY(!rate.contains(QStringLiteral("model")));
        QCOMPARE(rate.value(QStringLiteral("status")), QVariant(false));
    }
};

QUORVEL_TEST_MAIN(TestCouponPicker)
#include "tst_couponpicker.moc"
