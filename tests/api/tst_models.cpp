#include "api/models/Models.h"
#include "api/models/SamplePlist.h"
#include "platform/PropertyList.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QFile>
#include <QJsonDocument>

#include <memory>

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(QUORVEL_TEST_FIXTURES "/") + QLatin1String(name);
}

// A fixture answer mapped the way the facades do: envelope first, then the
// model from its "resData".
template <class T>
std::optional<T> answer(const char *name)
{
    QFile file(fixture(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    int code = -1;
    const auto envelope = NvJson::fromJsonText<NvAppServiceResult>(file.readAll(), &code);
    if (!envelope || !envelope->resData)
        qFatal("fixture %s is no envelope with resData (code %d)", name, code);
    return NvJson::fromJson<T>(*envelope->resData);
}

// The mapper's verdict for a model chosen by name: its error code.
int mapByName(const QString &model, const QByteArray &json)
{
    int code = -1;
#define QUORVEL_TRY_MODEL(Model)                                                                                       \
    if (model == QLatin1String(#Model)) {                                                                              \
        NvJson::fromJsonText<Model>(json, &code);                                                                      \
        return code;                                                                                                   \
    }
    QUORVEL_API_MODELS(QUORVEL_TRY_MODEL)
#undef QUORVEL_TRY_MODEL
    qFatal("unknown model %s", qPrintable(model));
}

QDateTime utcMs(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); }

// A default model, with the one date member set so that it writes as a number.
template <class T> T sample() { return T{}; }

// The type of a described member, named without an object: GCC 12 at -O0 (a
// sanitizer build) rejects `sample.*member.pointer` inside the nested generic
// lambda below.
template <class C, class M> M memberType(M C::*);
template <> BorrowListItemModel sample<BorrowListItemModel>()
{
    BorrowListItemModel m;
    m.addTime = utcMs(0);
    return m;
}

} // namespace

class TestModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_home = std::make_unique<TestAppHome>(); }
    void cleanup() { m_home.reset(); }

    // Every model maps its own JSON, and every member that is not optional
    // is required: without it no model is built.
    void everyModelMapsAndRequiresItsKeys()
    {
        int models = 0;
        auto check = [&]<class T>(T sample, const char *name) {
            ++models;
            const QJsonObject json = NvJson::toJson(sample);
            int code = -1;
            QVERIFY2(NvJson::fromJson<T>(json, &code), name);
            using Members = boost::describe::describe_members<T, boost::describe::mod_public>;
            boost::mp11::mp_for_each<Members>([&](auto member) {
                using Field = std::decay_t<decltype(memberType(decltype(member)::pointer))>;
                QJsonObject without = json;
                without.remove(QLatin1String(member.name));
                const bool mapped = NvJson::fromJson<T>(without, &code).has_value();
                QVERIFY2(mapped == NvJson::detail::IsOptional<Field>::value,
                         qPrintable(QStringLiteral("%1.%2").arg(QLatin1String(name), QLatin1String(member.name))));
            });
        };
#define QUORVEL_CHECK_MODEL(Model) check(sample<Model>(), #Model);
        QUORVEL_API_MODELS(QUORVEL_CHECK_MODEL)
#undef QUORVEL_CHECK_MODEL
        QCOMPARE(models, 75); // the API's 74 models and the verification item of a borrower's profile
    }

    void login()
    {
        const auto m = answer<DoLoginModel>("doLogin.json");
        QVERIFY(m);
        QCOMPARE(m->userId, QStringLiteral("9007199254740993")); // a number beyond 2^53, every digit kept
        QCOMPARE(m->expiresIn, QStringLiteral("7200"));
        QCOMPARE(m->oauthToken, QStringLiteral("a1b2c3d4e5f6"));
        QCOMPARE(m->bindingId, QString());
        QCOMPARE(m->username, QStringLiteral("13812345678"));
    }

    void account()
    {
        const auto m = answer<AccountModel>("account_basic.json");
        QVERIFY(m);
        QCOMPARE(m->hideMobilePhone, QStringLiteral("138****5678"));
        QCOMPARE(m->useMoney, 12345.67);
        QCOMPARE(m->totalMoney, 58230.12);
        QCOMPARE(m->bankCardCount, 1);
        QCOMPARE(m->hasSetPayPwd, 1);
        QCOMPARE(m->unreadMessageCount, 3);
        QCOMPARE(m->toBondToCollectEarnMoney, 12.5);
        QCOMPARE(m->bondInvestedAmount, 8000.0);
    }

    void productPage()
    {
        const auto m = answer<ProductListModel>("investList.json");
        QVERIFY(m);
        QCOMPARE(m->pageNumber, 2);
        QCOMPARE(m->pageCount, 5);
        QCOMPARE(m->list.size(), size_t(2));
        const BorrowListItemModel &sold = m->list[0];
        QCOMPARE(sold.id, QStringLiteral("3021"));
        QCOMPARE(sold.name, QStringLiteral("车贷宝-20170301期"));
        QCOMPARE(sold.progress, 100.0);
        QCOMPARE(sold.addTime, utcMs(1488326400000));
        QVERIFY(!sold.newbieOnly);
        const BorrowListItemModel &open = m->list[1];
        QCOMPARE(open.apr, 9.8);
        QCOMPARE(open.timeType, QStringLiteral("1"));
        QCOMPARE(open.timeLimit, 30);
        QCOMPARE(open.status, QStringLiteral("1"));
        QCOMPARE(open.directional, 1);
        QVERIFY(open.newbieOnly);
        QCOMPARE(open.logonRequired, 1);
    }

    void investPreparationWithCoupons()
    {
        const auto m = answer<InitTenderModel>("toInvest.json");
        QVERIFY(m);
        QCOMPARE(m->sessionId, QStringLiteral("5f2c9a0e-7d41-4b8e-9c3a-1e6f0b2d8a44"));
        QCOMPARE(m->tenderMultiple, 50);
        QCOMPARE(m->tenderRedEnvelopeRate, 0.01);
        QVERIFY(!m->repayType);
        QCOMPARE(m->availableRedEnvelopes.size(), size_t(2)); // the second arrives wrapped in an array
        const CouponsModel &first = m->availableRedEnvelopes[0];
        QCOMPARE(first.id, QStringLiteral("77001"));
        QVERIFY(first.timetype);
        QVERIFY(first.ifcontenttime);
        QCOMPARE(first.expireTime, Q_INT64_C(1490918400000));
        QCOMPARE(first.canExcharge, QStringLiteral("1"));
        const CouponsModel &second = m->availableRedEnvelopes[1];
        QCOMPARE(second.amount, 5.0);
        QVERIFY(!second.timetype);
        QVERIFY(!second.ifcontenttime);
        QCOMPARE(m->availableExperiences.size(), size_t(1));
        QCOMPARE(m->availableExperiences[0].status, QStringLiteral("0"));
        QCOMPARE(m->availableUpRates.size(), size_t(1));
        QCOMPARE(m->availableUpRates[0].upApr, 1.5);
        QVERIFY(!m->availableUpRates[0].timetype);
    }

    void claimMarket()
    {
        const auto m = answer<CreditAssignmentListModel>("bondList.json");
        QVERIFY(m);
        QCOMPARE(m->list.size(), size_t(2));
        QCOMPARE(m->list[0].id, QStringLiteral("501"));
        QCOMPARE(m->list[0].borrowRepayType, QStringLiteral("2"));
        QCOMPARE(m->list[0].remainDays, 93);
        QCOMPARE(m->list[0].apr, 0.5);
        QVERIFY(!m->list[1].id);
        QVERIFY(!m->list[1].uuid);
        QCOMPARE(m->list[1].borrowRepayType, QStringLiteral("5"));
    }

    void boughtClaimWithSchedule()
    {
        const auto m = answer<BondBoughtItemDetailModel>("boughDetail.json");
        QVERIFY(m);
        QCOMPARE(m->id, QStringLiteral("6602"));
        QVERIFY(!m->name);
        QCOMPARE(m->repayType, 2);
        QCOMPARE(m->bondMoney + m->toCollectMoney + m->earnedMoney, 4110.0);
        QCOMPARE(m->logList.size(), 3);
        std::vector<InvestRecordDetailCollectionItemModel> schedule;
        for (const QJsonValue item : m->logList) {
            const auto instalment = NvJson::fromJson<InvestRecordDetailCollectionItemModel>(item);
            QVERIFY(instalment);
            schedule.push_back(*instalment);
        }
        QCOMPARE(schedule[1].addTime, 1488326400000.5); // a fraction is kept: the field is floating
        QCOMPARE(schedule[2].status, 0);
        QCOMPARE(schedule[2].period, 3);
        QCOMPARE(schedule[2].amount, 4036.66);
    }

    void withdrawalPreparation()
    {
        const auto m = answer<InitCashModel>("toCash.json");
        QVERIFY(m);
        QCOMPARE(m->sessionId, QStringLiteral("c0ffee00-1111-2222-3333-444455556666"));
        QCOMPARE(m->bankTypeList.size(), size_t(2));
        QCOMPARE(m->bankTypeList[1].bankTypeCode, QStringLiteral("308"));
        QCOMPARE(m->bankTypeList[1].sort, 2);
        QCOMPARE(m->provinceList[0].sort, QStringLiteral("1"));
        QCOMPARE(m->provinceList[1].provName, QStringLiteral("上海市"));
        QCOMPARE(m->useMoney, 12345.67);

        // The card list stays dictionaries; a card without realTimeLimit cannot be wrapped.
        QCOMPARE(m->bankCardList.size(), 2);
        const auto card = NvJson::fromJson<MyBankCardListItemModel>(m->bankCardList.at(0));
        QVERIFY(card);
        QCOMPARE(card->cardNumber, QStringLiteral("6222020200112233445"));
        QCOMPARE(card->realTimeLimit, 50000.0);
        int code = -1;
        QVERIFY(!NvJson::fromJson<MyBankCardListItemModel>(m->bankCardList.at(1), &code));
        QCOMPARE(code, int(NvJson::KeyOrTypeError));
    }

    void autoTender()
    {
        const auto m = answer<AutoTenderDetail>("autoTenderDetail.json");
        QVERIFY(m);
        QCOMPARE(m->enable, 1);
        QCOMPARE(m->tenderStyle, 3);
        QCOMPARE(m->min, 1000.0);
        QCOMPARE(m->max, 5000.0);
        QCOMPARE(m->style, QStringLiteral("1,3"));
        QVERIFY(!m->minUseMoney);
        QCOMPARE(m->userMoney, QStringLiteral("12345"));
    }

    void investmentDetail()
    {
        const auto m = answer<InvestRecordDetailModel>("investRecordDetail.json");
        QVERIFY(m);
        QCOMPARE(m->id, QStringLiteral("880123"));
        QCOMPARE(m->starTime, Q_INT64_C(1488355200000));
        QCOMPARE(m->repaymentType, 2);
        QCOMPARE(m->protrcolUrl, QStringLiteral("https://www.quorvel.com/protocol/tender/880123.html"));
        QCOMPARE(m->collections.size(), 2);
        QCOMPARE(m->collections.at(1).toObject().value("amount").toDouble(), 10104.17);
    }

    void samplePlist()
    {
        int code = -1;
        const auto m = SamplePlist::load<CapitalRecordListModel>(fixture("investRecordList.plist"), &code);
        QCOMPARE(code, int(NvJson::NoError));
        QVERIFY(m);
        QCOMPARE(m->pageCount, 3);
        QCOMPARE(m->list.size(), size_t(2));
        QCOMPARE(m->list[0].id, QStringLiteral("880123"));
        QCOMPARE(m->list[0].statusStr, QStringLiteral("回款中"));
        QCOMPARE(m->list[1].money, 5000.5);
        QCOMPARE(m->list[1].starTime, Q_INT64_C(1477958400000));
        QVERIFY(!m->list[1].statusStr);
    }

    void samplePlistFailures_data()
    {
        QTest::addColumn<QVariant>("plist"); // invalid: no file at all
        QTest::addColumn<int>("error");
        auto envelope = [](const char *json) { return QVariant(QVariantMap{{"data", QString::fromUtf8(json)}}); };
        QTest::newRow("no file") << QVariant() << int(NvJson::NoInput);
        QTest::newRow("no data entry") << QVariant(QVariantMap{{"other", 1}}) << int(NvJson::NoInput);
        QTest::newRow("data not text") << QVariant(QVariantMap{{"data", 12}}) << int(NvJson::NoInput);
        QTest::newRow("data not json") << envelope("{resCode:1") << int(NvJson::InvalidJsonText);
        QTest::newRow("no envelope") << envelope(R"({"resMsg":""})") << int(NvJson::KeyOrTypeError);
        QTest::newRow("no resData") << envelope(R"({"resCode":1,"resMsg":""})") << int(NvJson::NoInput);
        QTest::newRow("bad element") << envelope(R"({"resCode":1,"resMsg":"","resData":{"pageNumber":1,"pageCount":1,"list":[{"name":"x"}]}})")
                                     << int(NvJson::KeyOrTypeError);
        QTest::newRow("data as bytes") << QVariant(QVariantMap{{"data", QByteArray(R"({"resCode":1,"resMsg":"","resData":{"pageNumber":1,"pageCount":1,"list":[]}})")}})
                                       << int(NvJson::NoError);
    }

    void samplePlistFailures()
    {
        QFETCH(QVariant, plist);
        QFETCH(int, error);
        const QString path = m_home->path() + QStringLiteral("/sample.plist");
        if (plist.isValid())
            QVERIFY(PropertyList::writeFile(path, plist));
        int code = -1;
        const auto m = SamplePlist::load<CapitalRecordListModel>(path, &code);
        QCOMPARE(code, error);
        QCOMPARE(m.has_value(), error == NvJson::NoError);
    }

    // The rules each model family relies on, one small answer each.
    void familyRules_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("error");

        const QByteArray login = R"("expiresIn":"7200","oauthToken":"t","refreshToken":"r","bindingId":"b","username":"u","tokenType":"bearer")";
        QTest::newRow("login: number id") << "DoLoginModel" << "{" + login + R"(,"userId":42})" << 0;
        QTest::newRow("login: extra key") << "DoLoginModel" << "{" + login + R"(,"userId":"42","vip":true})" << 0;
        QTest::newRow("login: id missing") << "DoLoginModel" << "{" + login + "}" << 1;
        QTest::newRow("login: id null") << "DoLoginModel" << "{" + login + R"(,"userId":null})" << 1;

        const QByteArray market = R"("borrowName":"b","borrowType":"1","borrowApr":1,"name":"n","amount":1,"remainAmount":1,"remainDays":1,"apr":1,"progress":1,"status":"1")";
        QTest::newRow("market: no id or uuid") << "CreditAssignmentListModel"
                                               << R"({"pageNumber":1,"pageCount":1,"list":[{)" + market + R"(,"borrowRepayType":"1"}]})" << 0;
        QTest::newRow("market: no repay type fails page") << "CreditAssignmentListModel"
                                                          << R"({"pageNumber":1,"pageCount":1,"list":[{)" + market + "}]}" << 1;
        QTest::newRow("market: negative days left") << "CreditAssignmentListModel"
            << R"({"pageNumber":1,"pageCount":1,"list":[{)" + QByteArray(market).replace(R"("remainDays":1)", R"("remainDays":-1)")
                   + R"(,"borrowRepayType":"1"}]})" << 4;
        QTest::newRow("product page: no list") << "ProductListModel" << QByteArray(R"({"pageNumber":1,"pageCount":1})") << 1;
        QTest::newRow("product page: negative page count") << "ProductListModel"
                                                           << QByteArray(R"({"pageNumber":1,"pageCount":-1,"list":[]})") << 4;

        // A term is never negative: the newest products with one map to nothing.
        const QByteArray borrow = R"("id":1,"uuid":"u","name":"n","apr":9.8,"amount":1000,"timeType":"0","progress":10,"status":"1",)"
                                  R"("minAmount":100,"remainAmount":900,"directional":0,"recommended":1,"type":1,"addTime":0,)"
                                  R"("newbieOnly":false,"logonRequired":0)";
        QTest::newRow("newest products: term 12") << "RecommendedBorrowListModel"
                                                  << R"({"recommendedBorrowList":[{)" + borrow + R"(,"timeLimit":12}]})" << 0;
        QTest::newRow("newest products: term -5") << "RecommendedBorrowListModel"
                                                  << R"({"recommendedBorrowList":[{)" + borrow + R"(,"timeLimit":-5}]})" << 4;
        QTest::newRow("product page: empty list") << "ProductListModel" << QByteArray(R"({"pageNumber":1,"pageCount":0,"list":[]})") << 0;

        const QByteArray cash = R"("bankCardList":[],"bankTypeList":[],"sessionId":"s","bankNumber":"","authorizated":1,"useMoney":1)";
        QTest::newRow("cash: province without sort") << "InitCashModel"
                                                     << "{" + cash + R"(,"provinceList":[{"provCode":"11","provName":"北京"}]})" << 1;
        QTest::newRow("recharge records: empty") << "RechargeRecordListModel" << QByteArray(R"({"pageNumber":1,"pageCount":0,"list":[]})") << 0;
        QTest::newRow("listing terms: fee type beyond 32 bits") << "BondToAddBondModel"
            << QByteArray(R"({"minBondApr":0.05,"maxBondApr":0.1,"minSoldAllAmount":100,"frozen":0,"sessionId":"s","feeType":4294967297,"sellFee":2,"totalIncome":0})") << 1;

        const QByteArray tender = R"("id":1,"money":0,"min":0,"max":0,"aprDown":0,"timelimitUp":0,"timelimitDown":0,"style":"1","tenderStyle":1,"updateTime":0,"addTime":0)";
        QTest::newRow("auto-tender: optional texts absent") << "AutoTenderDetail" << "{" + tender + R"(,"enable":0})" << 0;
        QTest::newRow("auto-tender: enable missing") << "AutoTenderDetail" << "{" + tender + "}" << 1;
        QTest::newRow("auto-tender: negative term") << "AutoTenderDetail"
            << "{" + QByteArray(tender).replace(R"("timelimitUp":0)", R"("timelimitUp":-1)") + R"(,"enable":0})" << 4;
        QTest::newRow("notice list") << "NoticeListModel"
                                     << QByteArray(R"({"currentPage":1,"pageCount":1,"noticeList":[{"noticeName":"公告","createTime":86400}]})") << 0;
        QTest::newRow("payment plan: period as number") << "PaymentRecordListModel"
            << QByteArray(R"({"pageNumber":1,"pageCount":1,"list":[{"uuid":"u","name":"n","apr":1,"totalCapital":1,"startDate":0,"repaymentTime":0,"capital":1,"interest":0,"period":3,"allPeriod":6}]})") << 0;
        QTest::newRow("payment plan: period as object") << "PaymentRecordListModel"
            << QByteArray(R"({"pageNumber":1,"pageCount":1,"list":[{"uuid":"u","name":"n","apr":1,"totalCapital":1,"startDate":0,"repaymentTime":0,"capital":1,"interest":0,"period":{},"allPeriod":6}]})") << 1;
        QTest::newRow("no fields") << "DoInvestModel" << QByteArray("{}") << 0;
    }

    void familyRules()
    {
        QFETCH(QString, model);
        QFETCH(QByteArray, json);
        QFETCH(int, error);
        QCOMPARE(mapByName(model, json), error);
    }

    void paymentPeriodText()
    {
        const auto m = NvJson::fromJsonText<PaymentRecordModel>(
            R"({"uuid":"u","name":"n","apr":1,"totalCapital":1,"startDate":0,"repaymentTime":0,"capital":1,"interest":0,"period":3,"allPeriod":6})");
        QVERIFY(m);
        QCOMPARE(m->period, QStringLiteral("3"));
        QCOMPARE(m->allPeriod, QStringLiteral("6"));
    }

private:
    std::unique_ptr<TestAppHome> m_home;
};

QUORVEL_TEST_MAIN(TestModels)
#include "tst_models.moc"
