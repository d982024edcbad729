/*
 * Checks how NvAppError turns an optional service error and an optional decoded answer envelope
 * into an error code and a message, and what it does as it goes. The effects checked are at most
 * one notification for certain result codes and an error HUD for any code but 1. init resets the
 * HUD and the notification center before each test, so the HUD history and the posted log a test
 * reads come only from that test. The other tests cover decoding the envelope and its result code
 * from JSON text, and turning a decoded paged list model into NvPagedData.
 */
#include "core/NvAppError.h"
#include "core/NvJsonMapper.h"
#include "core/NvPagedData.h"
#include "platform/Hud.h"
#include "platform/NotificationCenter.h"
#include "support/TestMain.h"

#include <boost/describe/class.hpp>

namespace {

// A minimal list element, described to Boost.Describe so NvJson can fill its name field from the
// JSON key of the same name.
struct ItemModel {
    QString name;
};
BOOST_DESCRIBE_STRUCT(ItemModel, (), (name))

struct ItemListModel {
    // The field names match the JSON keys in pagedData. fromListModel turns pageNumber 2 and
    // pageCount 5 into the quint64 values currentPage 2 and pageCount 5.
    qint64 pageNumber = 0;
    qint64 pageCount = 0;
    std::vector<ItemModel> list;
};
BOOST_DESCRIBE_STRUCT(ItemListModel, (), (pageNumber, pageCount, list))

} // namespace

class TestAppError : public QObject
{
    Q_OBJECT

    QObject m_observer;

private Q_SLOTS:
    void init()
    {
        // Both are process-wide singletons whose state outlives a test. Clearing them here is what
        // makes the empty-history and empty-log checks below hold per test.
        Hud::reset();
        NotificationCenter::defaultCenter().reset();
    }

    void fromOutcome_data()
    {
        QTest::addColumn<qint64>("errorCode");  // 0: no error
        QTest::addColumn<bool>("hasEnvelope");
        QTest::addColumn<qint64>("resCode");
        QTest::addColumn<qint64>("errCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("notification"); // empty: none
        // In each row the expected errCode is the column after resCode. An envelope alone yields
        // its own resCode. A transport error yields -2 and a mapping error yields -1, whatever
        // envelope is present.
        QTest::newRow("success") << qint64(0) << true << qint64(1) << qint64(1) << "成功" << "";
        QTest::newRow("token 259") << qint64(0) << true << qint64(259) << qint64(259) << "登录已失效" << "TokenInvalid";
        QTest::newRow("token 260") << qint64(0) << true << qint64(260) << qint64(260) << "登录已失效" << "TokenInvalid";
        QTest::newRow("token 532") << qint64(0) << true << qint64(532) << qint64(532) << "登录已失效" << "TokenInvalid";
        QTest::newRow("frozen 545") << qint64(0) << true << qint64(545) << qint64(545) << "模块已冻结" << "FrozenModuleNotice";
        QTest::newRow("code 0") << qint64(0) << true << qint64(0) << qint64(0) << "失败" << "";
        QTest::newRow("no envelope") << qint64(0) << false << qint64(0) << qint64(0) << "" << "";
        // With both a transport error and an envelope carrying 259, the error decides: errCode is
        // -2 and no TokenInvalid is posted.
        QTest::newRow("time-out beats 259") << qint64(NvServiceError::TimedOut) << true << qint64(259) << qint64(-2) << "网络错误" << "";
        QTest::newRow("status 500") << qint64(NvServiceError::BadServerResponse) << false << qint64(0) << qint64(-2) << "网络错误" << "";
        // 3840 lies outside 1..5, so fromOutcome builds a transport error from it, and it maps to
        // -2 like the other transport codes.
        QTest::newRow("not json (3840)") << qint64(3840) << false << qint64(0) << qint64(-2) << "网络错误" << "";
        // Codes 1 to 5 are built as mapping errors in fromOutcome, and every one of them is
        // expected to map to -1.
        for (int code = 1; code <= 5; ++code)
            QTest::addRow("mapping %d", code) << qint64(code) << false << qint64(0) << qint64(-1) << "数据转换错误" << "";
    }

    void fromOutcome()
    {
        QFETCH(qint64, errorCode);
        QFETCH(bool, hasEnvelope);
        QFETCH(qint64, resCode);
        QFETCH(qint64, errCode);
        QFETCH(QString, message);
        QFETCH(QString, notification);

        std::optional<NvServiceError> error;
        // Zero means no error. Codes 1..5 become mapping errors, and any other code becomes a
        // transport error with a placeholder description.
        if (errorCode != 0)
            error = errorCode <= 5 && errorCode > 0 ? NvServiceError::mapping(int(errorCode))
                                                    : NvServiceError::transport(errorCode, QStringLiteral("x"));
        std::optional<NvAppServiceResult> envelope;
        if (hasEnvelope)
            envelope = NvAppServiceResult{resCode, message, std::nullopt};

        // Notifications come before the HUD.
        QList<Hud::Kind> hudAtPost;
        // Each observer records the HUD kind current at the moment its notification is delivered.
        // The expected None later shows that the error HUD had not yet been shown when the post
        // happened.
        for (const char *name : {"TokenInvalid", "FrozenModuleNotice"})
            NotificationCenter::defaultCenter().addObserver(&m_observer, QString::fromLatin1(name),
                                                            [&](const Notification &) { hudAtPost << Hud::current().kind; });

        // All effects happen in the constructor: the code and message are fixed, and any post and
        // any HUD happen here.
        const NvAppError e(envelope, error);
        QCOMPARE(e.errCode(), errCode);
        QCOMPARE(e.errMessage(), message);
        const auto &posted = NotificationCenter::defaultCenter().postedLog();
        if (notification.isEmpty()) {
            QVERIFY(posted.isEmpty());
        } else {
            QCOMPARE(posted.size(), 1);
            QCOMPARE(posted[0].name, notification);
            QCOMPARE(hudAtPost, QList<Hud::Kind>{Hud::Kind::None});
        }
        // Only code 1 leaves the HUD untouched. Every other row expects exactly one error HUD with
        // the same text as errMessage, including code 0 and the row with neither envelope nor
        // error, where the text is empty.
        if (errCode == 1) {
            QVERIFY(Hud::history().isEmpty());
        } else {
            QCOMPARE(Hud::history().size(), 1);
            QCOMPARE(Hud::history()[0], (Hud::State{Hud::Kind::Error, message}));
        }
    }

    void plainErrorShowsAndPostsNothing()
    {
        // withCode sets only the code. Even 259, which posts TokenInvalid when it comes from an
        // envelope, shows no HUD and posts nothing here.
        const NvAppError e = NvAppError::withCode(259, QStringLiteral("x"));
        QCOMPARE(e.errCode(), 259);
        QVERIFY(Hud::history().isEmpty());
        QVERIFY(NotificationCenter::defaultCenter().postedLog().isEmpty());
    }

    void envelopeWithoutResData()
    {
        int error = -1;
        // The unknown key extra is ignored, and a missing resData leaves the optional empty with
        // error 0. A JSON null for resData gives the same empty optional.
        const auto r = NvJson::fromJsonText<NvAppServiceResult>("{\"resCode\":1,\"resMsg\":\"ok\",\"extra\":3}", &error);
        QVERIFY(r);
        QCOMPARE(error, 0);
        QVERIFY(!r->resData);
        const auto n = NvJson::fromJsonText<NvAppServiceResult>("{\"resCode\":1,\"resMsg\":\"ok\",\"resData\":null}", &error);
        QVERIFY(n && !n->resData);
    }

    // Only the whole number 1 is success; a code that is no whole number is
    // an answer that does not map, never a success cut down to one.
    void resultCodeFromTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<qint64>("errCode");
        QTest::newRow("1") << QByteArray("{\"resCode\":1,\"resMsg\":\"ok\"}") << qint64(1);
        QTest::newRow("1.0 is the number 1") << QByteArray("{\"resCode\":1.0,\"resMsg\":\"ok\"}") << qint64(1);
        QTest::newRow("text 1") << QByteArray("{\"resCode\":\"1\",\"resMsg\":\"ok\"}") << qint64(1);
        QTest::newRow("1.9") << QByteArray("{\"resCode\":1.9,\"resMsg\":\"x\"}") << qint64(-1);
        QTest::newRow("1.0000001") << QByteArray("{\"resCode\":1.0000001,\"resMsg\":\"x\"}") << qint64(-1);
        QTest::newRow("text 1.9") << QByteArray("{\"resCode\":\"1.9\",\"resMsg\":\"x\"}") << qint64(-1);
        QTest::newRow("true") << QByteArray("{\"resCode\":true,\"resMsg\":\"x\"}") << qint64(-1);
        QTest::newRow("259.5 is no token code") << QByteArray("{\"resCode\":259.5,\"resMsg\":\"x\"}") << qint64(-1);
        QTest::newRow("2") << QByteArray("{\"resCode\":2,\"resMsg\":\"x\"}") << qint64(2);
    }

    void resultCodeFromTheAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(qint64, errCode);
        int mapError = NvJson::NoError;
        const auto envelope = NvJson::fromJsonText<NvAppServiceResult>(answer, &mapError);
        // A failed decode is handed on as a mapping error carrying the mapper's code. So every row
        // that does not decode expects -1, and 259.5 does not trigger the token notification.
        const NvAppError e(envelope, envelope ? std::nullopt : std::optional(NvServiceError::mapping(mapError)));
        QCOMPARE(e.errCode(), errCode);
        QVERIFY(NotificationCenter::defaultCenter().postedLog().isEmpty());
    }

    void pagedData()
    {
        const auto model = NvJson::fromJsonText<ItemListModel>(
            "{\"pageNumber\":2,\"pageCount\":5,\"list\":[{\"name\":\"a\"},{\"name\":\"b\"},{\"name\":\"c\"}]}");
        QVERIFY(model);
        // fromListModel copies the page fields and moves the list over element by element, as the
        // check on the third name shows.
        const auto page = NvPagedData<ItemModel>::fromListModel(*model);
        QCOMPARE(page.currentPage, quint64(2));
        QCOMPARE(page.pageCount, quint64(5));
        QCOMPARE(page.dataArray.size(), size_t(3));
        QCOMPARE(page.dataArray[2].name, QStringLiteral("c"));
    }
};

QUORVEL_TEST_MAIN(TestAppError)
#include "tst_apperror.moc"
