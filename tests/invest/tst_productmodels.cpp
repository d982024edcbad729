/*
 * Checks the merge rules that P2PProductModel and P2PFlowProductModel share by running one
 * template test against each type. A helper fills a model with known values, another compares
 * every field, and each check merges a second model into a filled receiver and then compares the
 * receiver with a freshly filled copy, so any field the merge changed shows up. The flow model's
 * test also checks its extra price field.
 */
#include "invest/P2PProductModel.h"

#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Gives most fields a value other than the default so a merge that overwrites one is caught;
// isExperiencing, content and startTime keep their defaults, which lets later merges show whether
// they fill them in.
template <class Model>
Model filled()
{
    Model m;
    m.ID = 7;
    m.uuid = QStringLiteral("u-7");
    m.name = QStringLiteral("稳盈宝");
    m.amount = 1000;
    m.soldAmount = 200;
    m.apr = 9.5;
    m.minInvest = 100;
    m.maxInvest = 500;
    m.progress = 20;
    m.duration = 3;
    m.durationType = 1;
    m.isRecommended = true;
    m.type = 2;
    m.status = 6;
    m.addTime = QDateTime::fromSecsSinceEpoch(1700000000);
    m.bidNumber = QStringLiteral("QVB1");
    m.paybackType = 1;
    m.tenderedCount = 4;
    m.images = {QStringLiteral("a.png")};
    return m;
}

// Compares every field field by field, including the three that filled leaves at their defaults,
// so two filled copies compare equal and any change a merge makes is caught.
template <class Model>
bool same(const Model &a, const Model &b)
{
    return a.ID == b.ID && a.uuid == b.uuid && a.name == b.name && a.amount == b.amount && a.soldAmount == b.soldAmount &&
           a.apr == b.apr && a.minInvest == b.minInvest && a.maxInvest == b.maxInvest && a.progress == b.progress &&
           a.duration == b.duration && a.durationType == b.durationType && a.isRecommended == b.isRecommended &&
           a.isExperiencing == b.isExperiencing && a.type == b.type && a.status == b.status && a.addTime == b.addTime &&
           a.bidNumber == b.bidNumber && a.content == b.content && a.startTime == b.startTime &&
           a.paybackType == b.paybackType && a.tenderedCount == b.tenderedCount && a.images == b.images;
}

} // namespace

class TestProductModels : public QObject
{
    Q_OBJECT
private:
    template <class Model>
    void mergeRules()
    {
        // A default model marks type, status and paybackType as absent with -1, which is how a
        // merge can tell an unset type apart from a real type 0.
        const Model fresh;
        QCOMPARE(fresh.type, -1);
        QCOMPARE(fresh.status, -1);
        QCOMPARE(fresh.paybackType, -1);
        QVERIFY(!fresh.isRecommended && fresh.uuid.isNull());

        // Another ID: nothing changes.
        Model receiver = filled<Model>();
        Model other = filled<Model>();
        // The name differs too, so a merge that ignored the ID mismatch would be caught by the
        // comparison below.
        other.ID = 8;
        other.name = QStringLiteral("别的");
        receiver.merge(other);
        QVERIFY(same(receiver, filled<Model>()));

        // A fresh model of the same ID brings nothing.
        Model empty;
        empty.ID = 7;
        receiver.merge(empty);
        QVERIFY(same(receiver, filled<Model>()));

        // Present values win; zero progress is absent, type 0 is present; YES is never lost.
        Model update;
        update.ID = 7;
        // Receiver progress is 20 and stays 20 after the merge, while type goes from 2 to 0.
        update.progress = 0;
        update.type = 0;
        update.name = QStringLiteral("新名");
        update.isExperiencing = true;
        receiver.merge(update);
        QCOMPARE(receiver.progress, filled<Model>().progress);
        QCOMPARE(receiver.type, 0);
        QCOMPARE(receiver.name, QStringLiteral("新名"));
        // update.isRecommended is false, yet the receiver keeps true; isExperiencing moves from
        // false to true.
        QVERIFY(receiver.isRecommended);
        QVERIFY(receiver.isExperiencing);
        QCOMPARE(receiver.ID, 7);
    }

private Q_SLOTS:
    void productMerge() { mergeRules<P2PProductModel>(); }
    void flowProductMerge()
    {
        mergeRules<P2PFlowProductModel>();
        // Both are default models, so the price comes over only because b has one set.
        P2PFlowProductModel a;
        P2PFlowProductModel b;
        b.price = 1.5;
        a.merge(b);
        QCOMPARE(a.price, 1.5);
    }
};

QUORVEL_TEST_MAIN(TestProductModels)
#include "tst_productmodels.moc"
