#include "core/NvLogMask.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// What reaches the log and stderr: secrets by the family of their key,
// personal numbers by their value.
class TestLogMask : public QObject
{
    Q_OBJECT

    static QStringList g_lines;

    static void capture(QtMsgType, const QMessageLogContext &, const QString &message) { g_lines << message; }

private Q_SLOTS:
    // The API's and the escrow service's field names, spelled as they come.
    void keyFamilies_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("secret");
        // passwords
        for (const char *k : {"pwd", "payPwd", "paypwd", "old_pwd", "new_paypwd", "oldPassword", "password", "PassWord", "passwd"})
            QTest::newRow(k) << k << true;
        // tokens, sessions, signatures, keys
        for (const char *k : {"oauthToken", "refreshToken", "refresh_token", "token", "accessToken", "access_token", "tokenType",
                              "session_id", "sessionId", "signa", "SignInfo", "sign", "signature", "privatekey", "publickey",
                              "appkey", "secretKey", "appSecret"})
            QTest::newRow(k) << k << true;
        // card, account and ID numbers, names
        for (const char *k : {"CardNo", "cardNo", "card_no", "cardNumber", "cardId", "cardID", "bankCard", "bank_no", "bankNo",
                              "id_card", "idcard", "IdentificationNo", "idNo", "ID_NO", "idNumber", "identityNo", "realName",
                              "realname", "RealName", "trueName"})
            QTest::newRow(k) << k << true;
        // verification codes, not result codes
        for (const char *k : {"code", "smsCode", "sms_code", "verifyCode", "Code"})
            QTest::newRow(k) << k << true;
        // contact, names, credentials
        for (const char *k : {"email", "Email", "phone_or_email", "name", "address", "Address", "authorization",
                              "Authorization", "refresh", "refreshTicket", "refresh_time"})
            QTest::newRow(k) << k << true;
        for (const char *k : {"resCode", "errCode", "ResultCode", "statusCode", "resMsg", "Message", "userId", "phone",
                              "bankName", "money", "amount", "ts", "versionNumber", "mobileType", "resData", "list",
                              "userName", "productId", "productName", "title", "rate", ""})
            QTest::newRow(*k ? k : "(empty)") << k << false;
    }

    void keyFamilies()
    {
        QFETCH(QString, key);
        QFETCH(bool, secret);
        QCOMPARE(NvLogMask::isSecretKey(key), secret);
    }

    void digitRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("phone") << "13800138000" << "******8000";
        QTest::newRow("ID number") << "11010519491231002X" << "******1002X";
        QTest::newRow("card in groups") << "6222 0212 3456 7890" << "******7890";
        QTest::newRow("19-digit card in groups") << "6222 0212 3456 7890 123" << "******0123";
        QTest::newRow("card with hyphens") << "6222-0212-3456-7890" << "******7890";
        QTest::newRow("phone with hyphens") << "138-0013-8000" << "******8000";
        QTest::newRow("phone with spaces") << "138 0013 8000" << "******8000";
        QTest::newRow("ID number in groups") << "110105 19491231 002X" << "******1002X";
        QTest::newRow("full-width phone") << "１３８００１３８０００" << "******８０００";
        QTest::newRow("full-width grouped phone") << "１３８－００１３－８０００" << "******８０００";
        QTest::newRow("years") << "2015 2016 2017" << "2015 2016 2017";
        QTest::newRow("two amounts") << "10000 20000" << "10000 20000";
        QTest::newRow("date with hyphens") << "2016-05-01" << "2016-05-01";
        QTest::newRow("card in one run") << "6222021234567890123" << "******0123";
        QTest::newRow("user id beyond 2^53") << "9007199254740993" << "******0993";
        QTest::newRow("in a sentence") << "call 13800138000 now" << "call ******8000 now";
        QTest::newRow("two runs") << "a 123456789 b 987654321" << "a ******6789 b ******4321";
        QTest::newRow("amount") << "12345.00" << "12345.00";
        QTest::newRow("eight digits") << "12345678" << "12345678";
        QTest::newRow("date") << "2016-05-01 09:30:05" << "2016-05-01 09:30:05";
        QTest::newRow("empty") << "" << "";
    }

    void digitRuns()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(NvLogMask::maskedDigits(text), masked);
    }

    // A hostile answer's own field names are masked wherever they sit.
    void hostileAnswer()
    {
        const QJsonObject answer = QJsonDocument::fromJson(
            "{\"resCode\":1,\"resMsg\":\"ok\",\"resData\":{\"CardNo\":\"6222021234567890\",\"IdentificationNo\":\"110105194912310021\","
            "\"cardNo\":\"6222\",\"idNo\":\"1101\",\"SignInfo\":\"abc\",\"token\":\"t-1\",\"accessToken\":\"t-2\","
            "\"list\":[{\"mobilephone\":\"13800138000\",\"userId\":9007199254740993,\"bankName\":\"ICBC\"}]}}").object();
        const QString text = NvLogMask::describe(NvLogMask::masked(QJsonValue(answer)));
        for (const char *leak : {"6222", "1101", "abc", "t-1", "t-2", "13800138000", "9007199254740993"})
            QVERIFY2(!text.contains(QLatin1String(leak)), leak);
        QVERIFY(text.contains(QStringLiteral("resCode = 1;")));
        QVERIFY(text.contains(QStringLiteral("bankName = ICBC;")));
        QVERIFY(text.contains(QStringLiteral("mobilephone = ******8000;")));
    }

    // Free text inside an answer's values is masked as a log line is.
    void freeTextInAnswers()
    {
        const QJsonObject answer = QJsonDocument::fromJson(
            "{\"resCode\":1,\"resMsg\":\"验证码已发送至 zhang@example.com\",\"resData\":{\"remark\":\"卡号 6222 0212 3456 7890\","
            "\"contact\":\"138-0013-8000\",\"amount\":\"1,000.00\"}}").object();
        QCOMPARE(NvLogMask::describe(NvLogMask::masked(QJsonValue(answer))),
                 QStringLiteral("{resCode = 1; resData = {amount = 1,000.00; contact = ******8000; remark = 卡号 ******7890;}; "
                                "resMsg = 验证码已发送至 ******@example.com;}"));
    }

    // A log line's answer text: the same as describing the masked answer,
    // and for a long answer only its start, still masked.
    void describedAnswerIsCutEarly_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("whole");
        QTest::newRow("room for all") << 100000 << true;
        QTest::newRow("inside a key") << 20 << false;
        QTest::newRow("inside the list") << 150 << false;
    }
    void describedAnswerIsCutEarly()
    {
        QFETCH(int, limit);
        QFETCH(bool, whole);
        QJsonArray list;
        for (int i = 0; i < 3; ++i)
            list.append(QJsonObject{{"mobilephone", "13800138000"}, {"token", "t-1"}, {"name", QStringLiteral("稳盈宝%1号").arg(i)}, {"empty", QJsonObject{}}, {"none", QJsonArray{}}});
        const QJsonObject answer{{"resCode", 1}, {"resData", QJsonObject{{"list", list}}}, {"resMsg", "ok"}};
        const QString full = NvLogMask::describe(NvLogMask::masked(QJsonValue(answer)));
        bool complete = !whole;
        const QString text = NvLogMask::describeMasked(answer, limit, &complete);
        QCOMPARE(complete, whole);
        if (whole) {
            QCOMPARE(text, full);
            QVERIFY(text.contains(QStringLiteral("{empty = {}; mobilephone = ******8000; name = ******; none = (); token = ******;}")));
        } else {
            QVERIFY(text.size() >= limit);
            QVERIFY2(full.startsWith(text), qPrintable(text));
            QVERIFY(!text.contains(QStringLiteral("13800138000")));
            QVERIFY(!text.contains(QStringLiteral("t-1")));
        }

        // A thousand rows cost no more than the line keeps.
        QJsonArray rows;
        for (int i = 0; i < 1000; ++i)
            rows.append(QJsonObject{{"id", i}, {"name", QStringLiteral("稳盈宝")}});
        QVERIFY(NvLogMask::describeMasked(rows, 4096).size() < 4200);
    }

    void freeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("dictionary") << "{pwd = c2VjcmV0; money = 100;}" << "{pwd = ******; money = 100;}";
        QTest::newRow("query") << "a.html?oauthToken=abc&x=1" << "a.html?oauthToken=******&x=1";
        QTest::newRow("json") << "{\"CardNo\":\"6222\",\"n\":1}" << "{\"CardNo\":\"******\",\"n\":1}";
        QTest::newRow("colon") << "token: abc def" << "token: ****** def";
        QTest::newRow("phone") << "login 13800138000" << "login ******8000";
        QTest::newRow("plain") << "您进入了 LoginVC" << "您进入了 LoginVC";
        QTest::newRow("result code kept") << "ResultCode = 88; Message = ok" << "ResultCode = 88; Message = ok";
        // Lines in, lines out.
        QTest::newRow("grouped card") << "bind card 6222 0212 3456 7890 123 done" << "bind card ******0123 done";
        QTest::newRow("grouped phone") << "手机号 138-0013-8000 已注册" << "手机号 ******8000 已注册";
        QTest::newRow("full-width phone") << "手机号１３８００１３８０００" << "手机号******８０００";
        QTest::newRow("e-mail") << "sent to zhang.san+p2p@example.com." << "sent to ******@example.com.";
        QTest::newRow("token in a URL") << "打开 https://h.example/app/page.html?userId=7&oauthToken=abc123&x=1"
                                        << "打开 https://h.example/app/page.html?userId=7&oauthToken=******&x=1";
        QTest::newRow("URL only") << "https://h.example/p.html?oauthToken=abc123" << "https://h.example/p.html?oauthToken=******";
        QTest::newRow("encoded in a URL") << "url=https%3A%2F%2Fh%2Fp%3FoauthToken%3Dabc%26x%3D1"
                                          << "url=https%3A%2F%2Fh%2Fp%3FoauthToken%3D******%26x%3D1";
        QTest::newRow("fragment") << "back to app://done#access_token=abc&state=1" << "back to app://done#access_token=******&state=1";
        QTest::newRow("authorization header") << "Authorization: Bearer eyJhbGci.e30.sig" << "Authorization: ******";
        QTest::newRow("contact keys") << "{email = a@b.cn; phone_or_email = 13800138000; name = 张三; address = 北京市朝阳区; bankName = ICBC;}"
                                      << "{email = ******; phone_or_email = ******; name = ******; address = ******; bankName = ICBC;}";
        QTest::newRow("refresh keys") << "refresh_token=r-1&refreshTicket=t-2" << "refresh_token=******&refreshTicket=******";
        QTest::newRow("amounts and dates stay")
            << "invest 1,000.00 at 2016-05-01 09:30:05, productId = 1234, borrowId = 56789012, page 1 of 12"
            << "invest 1,000.00 at 2016-05-01 09:30:05, productId = 1234, borrowId = 56789012, page 1 of 12";
        QTest::newRow("rate and time stay") << "apr 12.5% term 36 months, 10:30" << "apr 12.5% term 36 months, 10:30";
    }

    void freeText()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(NvLogMask::maskedText(text), masked);
    }

    // stderr: every Qt message passes the mask before the next handler.
    void messagesAreMaskedOnTheWayOut()
    {
        const QtMessageHandler previous = qInstallMessageHandler(capture);
        NvLogMask::installMessageFilter();
        qInfo() << "escrow result" << QVariantMap{{"CardNo", "6222021234567890"}, {"RealName", "张三"}};
        qInfo("login phone %s", "13800138000");
        qInstallMessageHandler(previous);
        QCOMPARE(g_lines.size(), 2);
        QVERIFY2(!g_lines[0].contains(QStringLiteral("6222021234567890")), qPrintable(g_lines[0]));
        QVERIFY2(!g_lines[0].contains(QStringLiteral("张三")), qPrintable(g_lines[0]));
        QCOMPARE(g_lines[1], QStringLiteral("login phone ******8000"));
    }

    void personal_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("masked");
        QTest::newRow("user id") << "10086" << "******86";
        QTest::newRow("short") << "1008" << "******";
        QTest::newRow("empty") << "" << "******";
    }

    void personal()
    {
        QFETCH(QString, value);
        QFETCH(QString, masked);
        QCOMPARE(NvLogMask::maskedPersonal(value), masked);
    }
};

QStringList TestLogMask::g_lines;

QUORVEL_TEST_MAIN(TestLogMask)
#include "tst_logmask.moc"
