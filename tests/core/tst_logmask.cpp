#include "tst_logmask.h"

// What reaches the log and stderr: free text, addresses, answers and maps
// described, log-in names, and each message as one line of the log.
class TestLogMask : public LogMaskTest
{
    Q_OBJECT

    static QStringList g_lines;
    static QtMessageHandler g_previous;
    static QtMessageHandler g_filter; // the mask's message filter, in front of capture()

    static void capture(QtMsgType, const QMessageLogContext &, const QString &message) { g_lines << message; }

private Q_SLOTS:
    void initTestCase()
    {
        // The filter is installed once per process: kept to be put in front
        // of capture() by the tests that route messages through it.
        g_previous = qInstallMessageHandler(capture);
        NvLogMask::installMessageFilter();
        g_filter = qInstallMessageHandler(g_previous);
    }
    // Any blank between a key, its separator and its value reads as one.
    void blanksBeforeAValue_data()
    {
        QTest::addColumn<int>("blank");
        for (int b = 0; b < LogMaskCases::blanks().size(); ++b)
            QTest::newRow(LogMaskCases::blanks().at(b).name.toUtf8().constData()) << b;
    }

    void blanksBeforeAValue()
    {
        QFETCH(int, blank);
        const QStringList failed = failures(LogMaskCases::blankedPairs(LogMaskCases::blanks().at(blank)));
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(u'\n')));
    }
    // A line break between a key's separator and its value is a blank: the
    // value is masked, written or escaped, and the rest of the line stays.
    void lineBreaksBeforeAValue_data()
    {
        QTest::addColumn<QString>("lineBreak");
        for (const char *name : {"LF", "CR", "CR LF", "VT", "FF", "next line", "line separator", "paragraph separator", "%0A",
                                 "%0D%0A", "&#10;", "&#x0A;"}) {
            static const QHash<QString, QString> written{
                {"LF", "\n"}, {"CR", "\r"}, {"CR LF", "\r\n"}, {"VT", "\v"}, {"FF", "\f"}, {"next line", "\u0085"},
                {"line separator", "\u2028"}, {"paragraph separator", "\u2029"}, {"%0A", "%0A"}, {"%0D%0A", "%0D%0A"},
                {"&#10;", "&#10;"}, {"&#x0A;", "&#x0A;"}};
            QTest::newRow(name) << written.value(QString::fromLatin1(name));
        }
    }

    void lineBreaksBeforeAValue()
    {
        QFETCH(QString, lineBreak);
        QList<LogMaskCases::Case> cases;
        int n = 0;
        for (const char *pair : {"pwd={b}{v}", "pwd = {b}{v}", "{\"pwd\":{b}\"{v}\"}", "密码：{b}{v}", "password:{b}  {v}",
                                 "token: {b}{v}", "验证码：{b}{b}{v}", "<input name=\"pwd\" value={b}\"{v}\">",
                                 // a key the line leaves empty: the next line's pair is its own
                                 "sid={b}auth=\"{v}\"", "laravel_session：{b}{\"acctName\":\"{v}\"}"}) {
            const QString value = QStringLiteral("Zq%1x9w").arg(++n);
            QString text = QString::fromUtf8(pair);
            text.replace(QLatin1String("{b}"), lineBreak).replace(QLatin1String("{v}"), value);
            cases.append({text + LogMaskCases::tail(), {value}, {LogMaskCases::tail()}, QString::fromUtf8(pair)});
        }
        const QStringList failed = failures(cases);
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(u'\n')));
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
            QVERIFY(text.size() <= limit);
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
    // An answer's keys are masked as its values are, so that a line built
    // from masked parts holds no personal number anywhere; names are
    // secrets; times, flags and counts stay.
    void answerKeysAndKinds_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("shown");
        QTest::newRow("phone as a key") << QByteArray("{\"13800138000\":{\"money\":100}}") << "{******8000 = {money = 100;};}";
        QTest::newRow("e-mail as a key") << QByteArray("{\"zhang@example.com\":1}") << "{******@example.com = 1;}";
        QTest::newRow("names") << QByteArray("{\"holderName\":\"赵六\",\"inviter\":\"王大锤\",\"accountName\":\"张三\",\"bankName\":\"ICBC\"}")
                               << "{accountName = ******; bankName = ICBC; holderName = ******; inviter = ******;}";
        QTest::newRow("times") << QByteArray("{\"ts\":1481707847,\"addTime\":\"2016-12-14 17:30:47\",\"repaymentTime\":1481709692000}")
                               << "{addTime = 2016-12-14 17:30:47; repaymentTime = 1481709692000; ts = 1481707847;}";
        QTest::newRow("flags and counts") << QByteArray("{\"hasSetPayPwd\":1,\"payPwdLocked\":false,\"bankCardCount\":2,\"realNameStatus\":\"1\"}")
                                          << "{bankCardCount = 2; hasSetPayPwd = 1; payPwdLocked = 0; realNameStatus = 1;}";
        QTest::newRow("no flag under a flag key") << QByteArray("{\"payPwdLocked\":\"hunter2\",\"addTime\":\"13800138000 x\"}")
                                                  << "{addTime = ******8000 x; payPwdLocked = ******;}";
        // A time key keeps a time, never a number shaped as a phone, a card or an ID number.
        QTest::newRow("no time under a time key")
            << QByteArray("{\"addTime\":\"13800138000\",\"loginTime\":13800138000,\"ts\":\"6222021234567890123\",\"createDate\":\"110101199003071237\"}")
            << "{addTime = ******8000; createDate = ******1237; loginTime = ******8000; ts = ******0123;}";
        QTest::newRow("times of other shapes") << QByteArray("{\"ts\":1481707847.5,\"addTime\":\"20261215\",\"loginTime\":\"2026-12-15 10:00:00\",\"登录时间\":1481709692000}")
                                               << "{addTime = 20261215; loginTime = 2026-12-15 10:00:00; ts = 1481707847.5; 登录时间 = 1481709692000;}";
        // A flag or a count is 0, 1, true, false or at most two digits: a code or a PIN is none.
        QTest::newRow("no code under a flag key") << QByteArray("{\"smsCodeStatus\":\"482913\",\"hasPwd\":482913,\"payPwdTimes\":\"482913\",\"pinFlag\":4829,\"bankCardCount\":12}")
                                                  << "{bankCardCount = 12; hasPwd = ******; payPwdTimes = ******; pinFlag = ******; smsCodeStatus = ******;}";
        QTest::newRow("names of payees and contacts") << QByteArray("{\"payee\":\"张三\",\"contactName\":\"李四\",\"收款人\":\"王五\",\"联系人\":\"赵六\",\"用户名\":\"quorveldemo\"}")
                                                      << "{contactName = ******; payee = ******; 收款人 = ******; 用户名 = ******; 联系人 = ******;}";
        QTest::newRow("a user id beyond 2^53") << QByteArray("{\"userId\":9007199254740993}") << "{userId = ******0993;}";
        QTest::newRow("holders and sessions")
            << QByteArray("{\"holder\":\"张三\",\"accountHolder\":\"李四\",\"placeholder\":\"请输入\",\"sid\":\"s1\",\"ticket\":\"ST-1\"}")
            << "{accountHolder = ******; holder = ******; placeholder = 请输入; sid = ******; ticket = ******;}";
        // What support finds an order by stays; the same digits under no key or a secret one do not.
        QTest::newRow("amounts in a currency")
            << QByteArray("{\"可用余额\":\"123456789.00元\",\"amount\":\"1,234,567,890元\",\"fee\":\"9RMB\"}")
            << QString::fromUtf8("{amount = 1,234,567,890元; fee = 9RMB; 可用余额 = 123456789.00元;}");
        QTest::newRow("records")
            << QByteArray("{\"orderNo\":201612141730470001,\"resCode\":\"100000123\",\"amount\":123456789.5,\"tradeNo\":\"ORD-2016_01\","
                          "\"useMoney\":\"-1,234,567.89\"}")
            << "{amount = 123456789.5; orderNo = 201612141730470001; resCode = 100000123; tradeNo = ORD-2016_01; useMoney = -1,234,567.89;}";
        QTest::newRow("no record under a secret key or none")
            << QByteArray("{\"orderPwd\":\"201612141730470001\",\"cardId\":\"201612141730470001\",\"remark\":\"201612141730470001\"}")
            << "{cardId = ******; orderPwd = ******; remark = ******0001;}";
        QTest::newRow("what a key says of a secret")
            << QByteArray("{\"tokenType\":\"bearer\",\"tokenExpire\":1481709692000,\"refreshInterval\":600,\"bankCardType\":\"DEBIT\","
                          "\"opensAt\":1481709692000,\"addtime\":\"1481709692000\",\"bidNumber\":\"1001\",\"keyword\":\"invest\","
                          "\"cardExpire\":\"2028-12\",\"tokenExpireTime\":1481709692000}")
            << "{addtime = 1481709692000; bankCardType = DEBIT; bidNumber = 1001; cardExpire = ******; keyword = invest; "
               "opensAt = 1481709692000; refreshInterval = 600; tokenExpire = ******; tokenExpireTime = ******; tokenType = ******;}";
        QTest::newRow("a form's nested fields and keys written wide")
            << QByteArray("{\"user[password]\":\"hunter2\",\"pwd[0]\":\"hunter3\",\"user%5BpayPwd%5D\":\"hunter4\",\"ｐｗｄ\":\"hunter5\","
                          "\"p\u200bwd\":\"hunter6\",\"手机号\":\"139 123 45678\"}")
            << QString::fromUtf8("{pwd[0] = ******; p\u200bwd = ******; user%5BpayPwd%5D = ******; user[password] = ******; "
                                 "手机号 = ******5678; ｐｗｄ = ******;}");
        // A key that names a record or an amount and a secret as well keeps nothing.
        QTest::newRow("no record or amount under a key that is a secret's too")
            << QByteArray("{\"pwdOrderNo\":\"201612141730470001\",\"cardOrderNo\":201612141730470001,\"tokenAmount\":\"123.45\","
                          "\"payPwdAmount\":12345}")
            << "{cardOrderNo = ******; payPwdAmount = ******; pwdOrderNo = ******; tokenAmount = ******;}";
        QTest::newRow("no record's shape under a record key")
            << QByteArray("{\"orderNo\":\"call 13800138000\",\"amount\":\"zhang@example.com\",\"bondId\":\"11010519900307123X\"}")
            << "{amount = ******@example.com; bondId = ******7123X; orderNo = call ******8000;}";
    }

    void answerKeysAndKinds()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, shown);
        const QJsonValue answer = QJsonDocument::fromJson(json).object();
        QCOMPARE(NvLogMask::describeMasked(answer, 100000), shown);
        QCOMPARE(NvLogMask::describe(NvLogMask::masked(answer)), shown);
        QCOMPARE(NvLogMask::describe(NvLogMask::masked(answer.toObject().toVariantMap())), shown);
        QCOMPARE(NvLogMask::describeMasked(answer.toObject().toVariantMap(), 100000), shown);
    }
    // A line keeps only the start of a long text, and masks only what it
    // keeps: wherever the line's end falls in a secret, the part kept is
    // masked still, and the line stays within its limit.
    void secretsCutByTheLimitStayMasked_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("leak");
        QTest::addColumn<QString>("before");
        const QString near = QStringLiteral("x ").repeated(40);
        QTest::newRow("password") << "pwd=hunter2" << "hu" << near;
        QTest::newRow("password in words") << "password is hunter2" << "hu" << near;
        QTest::newRow("token in words") << "token abc123XYZ" << "ab" << near;
        QTest::newRow("phone") << "13800138000" << "138" << near;
        QTest::newRow("card in groups") << "6222 0212 3456 7890" << "6222" << near;
        QTest::newRow("ID number in groups") << "110105 19491231 002X" << "110105" << near;
        QTest::newRow("e-mail address") << "zhang.san@example.com" << "zh" << near;
        QTest::newRow("code") << "验证码482913" << "48" << near;
        QTest::newRow("name") << "姓名：张三丰" << "张" << near;
        QTest::newRow("credentials") << "https://user:hunter2@h.example/p" << "hu" << near;
        QTest::newRow("encoded pair") << "pay_password%3Dhunter2" << "hu" << near;
        QTest::newRow("value in brackets") << "pwd=(hunter2)" << "hu" << near;
        QTest::newRow("JSON in a string in a string") << "{\\\\\\\"pwd\\\\\\\":\\\\\\\"hunter2\\\\\\\"}" << "hu" << near;
        QTest::newRow("HTML entity") << "pwd&#61;hunter2" << "hu" << near;
        QTest::newRow("a long key") << QString(70, QLatin1Char('a')) + QStringLiteral("_password=hunter2") << "hu" << near;
        // The only break far back: a number in groups or escapes, a token,
        // kept whole or not at all.
        const QString far = near + QStringLiteral("/p").repeated(40) + QLatin1Char('/');
        QTest::newRow("phone in groups, far") << "138 0013 8000" << "138" << far;
        QTest::newRow("card in groups, far") << "6222 0212 3456 7890" << "6222" << far;
        QTest::newRow("phone with no-break spaces, far") << QStringLiteral("138\u00A00013\u00A08000") << "138" << far;
        QTest::newRow("phone with two spaces, far") << "138  0013  8000" << "138" << far;
        QTest::newRow("card with en dashes, far") << QStringLiteral("6222\u20130212\u20133456\u20137890") << "6222" << far;
        QTest::newRow("phone with dots, far") << "138.0013.8000" << "138" << far;
        QTest::newRow("phone in \\u escapes, far") << LogMaskCases::unicodeEscaped(QStringLiteral("13800138000"))
                                                  << LogMaskCases::unicodeEscaped(QStringLiteral("138")) << far;
        QTest::newRow("phone in percent-escapes, far") << "%31%33%38%30%30%31%33%38%30%30%30" << "%31%33%38" << far;
        QTest::newRow("phone grouped by entities") << "139&nbsp;1234&nbsp;5678" << "1234" << near;
        QTest::newRow("phone grouped by numbered entities") << "139&#160;1234&#160;5678" << "1234" << near;
        QTest::newRow("password after a Chinese key, far") << "密码Q6XZab8" << "Q" << far;
        QTest::newRow("password after an escaped blank, far") << "密码\\u00a0Q6XZab8" << "Q" << far;
        QTest::newRow("phone grouped by entities, far") << "139&nbsp;1234&nbsp;5678" << "1234" << far;
        QTest::newRow("a token") << "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4gRG9lIiwiaWF0IjoxNTE2MjM5MDIyfQ"
                                    ".SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c"
                                 << "eyJ" << near;
    }

    void secretsCutByTheLimitStayMasked()
    {
        QFETCH(QString, secret);
        QFETCH(QString, leak);
        QFETCH(QString, before);
        const QString text = before + secret + QStringLiteral(" and more");
        const QString prefix = QStringLiteral("{resMsg = ");
        for (qsizetype limit = before.size(); limit <= before.size() + secret.size() + 1; ++limit) {
            bool whole = true;
            const QString line = NvLogMask::maskedText(text, limit, &whole);
            QVERIFY2(!line.contains(leak), qPrintable(line));
            QVERIFY(line.size() <= limit);
            QVERIFY(!whole);
            const QString described = NvLogMask::describeMasked(QJsonObject{{"resMsg", text}}, prefix.size() + limit, &whole);
            QVERIFY2(!described.contains(leak), qPrintable(described));
            QVERIFY(described.size() <= prefix.size() + limit);
            QVERIFY(!whole);
        }
        // A long value is cut to the line's limit, not written whole.
        const QString longText = QStringLiteral("a:").repeated(15000);
        QCOMPARE(NvLogMask::describeMasked(QJsonObject{{"resMsg", longText}}, 4096).size(), 4096);
    }
    void freeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("dictionary") << "{pwd = c2VjcmV0; money = 100;}" << "{pwd = ******; money = 100;}";
        QTest::newRow("query") << "a.html?oauthToken=abc&x=1" << "a.html?oauthToken=******&x=1";
        QTest::newRow("json") << "{\"CardNo\":\"6222\",\"n\":1}" << "{\"CardNo\":\"******\",\"n\":1}";
        QTest::newRow("colon") << "token: abc def" << "token: ******";
        QTest::newRow("phone") << "login 13800138000" << "login ******8000";
        QTest::newRow("plain") << "您进入了 LoginVC" << "您进入了 LoginVC";
        QTest::newRow("result code kept") << "ResultCode = 88; Message = ok" << "ResultCode = 88; Message = ok";
        // Lines in, lines out.
        QTest::newRow("grouped card") << "bind card 6222 0212 3456 7890 123 done" << "bind card ******0123 done";
        QTest::newRow("grouped phone") << "手机号 138-0013-8000 已注册" << "手机号 ******8000 已注册";
        QTest::newRow("full-width phone") << "手机号１３８００１３８０００" << "手机号******８０００";
        // A Chinese key of a phone, a card or an ID number masks its value whatever its shape.
        QTest::newRow("phone in groups of no phone's") << "手机号：139 123 45678，已绑定" << "手机号：******5678，已绑定";
        QTest::newRow("phone masked already") << "手机号：******8000，已绑定" << "手机号：******8000，已绑定";
        QTest::newRow("phone, its full name") << "手机号码：1391234 5678，已绑定" << "手机号码：******5678，已绑定";
        QTest::newRow("telephone") << "联系电话：0755 8888 66，谢谢" << "联系电话：******，谢谢";
        QTest::newRow("phone, traditional") << "手機號：139 123 45678，已綁定" << "手機號：******5678，已綁定";
        QTest::newRow("card in groups of no card's") << "银行卡号：6222 0212 34567894，已绑定" << "银行卡号：******，已绑定";
        QTest::newRow("card, short key") << "卡号：62220 21234 567894。" << "卡号：******。";
        QTest::newRow("card, traditional") << "銀行卡號：6222 0212 34567894，" << "銀行卡號：******，";
        QTest::newRow("ID number in groups") << "身份证号：1101 0519 4912 3100 21，" << "身份证号：******，";
        QTest::newRow("ID document number") << "证件号码：G1234 5678，" << "证件号码：******，";
        QTest::newRow("ID number, traditional") << "身份證號：A123 456 789，" << "身份證號：******，";
        QTest::newRow("ID document, traditional") << "證件號碼：1101 0519 4912 3100 21，" << "證件號碼：******，";
        QTest::newRow("signature") << "簽名：abc/def+ghi=，ok" << "簽名：******，ok";
        QTest::newRow("key, Chinese") << "密钥：abc def，ok" << "密钥：******，ok";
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
        // A secret after another key: no pair swallows the rest of the line.
        QTest::newRow("after an error key") << "error: oauthToken=abc123XYZ" << "error: oauthToken=******";
        QTest::newRow("after a params key") << "params: pwd=hunter2" << "params: pwd=******";
        QTest::newRow("key in a value") << "msg=password=hunter2" << "msg=password=******";
        QTest::newRow("after a note, then a parameter") << "note: token=abc123XYZ&x=1" << "note: token=******&x=1";
        QTest::newRow("cookie header") << "Cookie: JSESSIONID=0A1B2C3D4E; theme=dark" << "Cookie: ******; theme=dark";
        QTest::newRow("session cookie after another") << "cookie jar: lang=zh; JSESSIONID=0A1B2C3D4E" << "cookie jar: lang=zh; JSESSIONID=******";
        QTest::newRow("two secrets in a line") << "login pwd=hunter2 code=123456 ok" << "login pwd=****** code=******";
        QTest::newRow("cookie line, a session id after the token") << "Cookie: token=abc; sid=xyz" << "Cookie: ******; sid=******";
        QTest::newRow("cookie line, sessions by other names")
            << "Cookie: theme=dark; PHPSESSID=a1b2; connect.sid=s%3Axyz; laravel_session=e1; ASP.NET_SessionId=f2"
            << "Cookie: ******; PHPSESSID=******; connect.sid=******; laravel_session=******; ASP.NET_SessionId=******";
        QTest::newRow("sessions and tickets") << "sid=abc123&ticket=ST-1-abc&st=ST-2&tgt=TGT-3&status=1"
                                              << "sid=******&ticket=******&st=******&tgt=******&status=1";
        QTest::newRow("short keys inside words stay") << "first stage: 1, side: left, status: ok, placeholder=请输入"
                                                      << "first stage: 1, side: left, status: ok, placeholder=请输入";
        QTest::newRow("codes in pinyin") << "dxyzm=482913&yanzhengma=482913&yzm: 482913" << "dxyzm=******&yanzhengma=******&yzm: ******";
        QTest::newRow("holders and customers") << "{\"holder\": \"张三\", \"custName\": \"李四\"} 客户名称：王五，户主：赵六，投资人数：120"
                                               << "{\"holder\": \"******\", \"custName\": \"******\"} 客户名称：******，户主：******，投资人数：120";
        // What support finds an order by stays; the same digits under no key or a secret one do not.
        QTest::newRow("records kept") << "orderNo=201612141730470001, resCode=100000123, amount=123456789.00, <borrowId>201612141730470001</borrowId>"
                                      << "orderNo=201612141730470001, resCode=100000123, amount=123456789.00, <borrowId>201612141730470001</borrowId>";
        QTest::newRow("records in Chinese") << "订单号：201612141730470001，交易金额：-1,234,567.89元，流水号201612141730470002"
                                            << "订单号：201612141730470001，交易金额：-1,234,567.89元，流水号201612141730470002";
        QTest::newRow("no record under no key or a secret key") << "201612141730470001 pwd=201612141730470001 orderPwd=201612141730470001"
                                                                 << "******0001 pwd=****** orderPwd=******";
        QTest::newRow("no record or amount under a key that is a secret's too")
            << "pwdOrderNo=201612141730470001&cardOrderNo=201612141730470001&tokenAmount=123.45&payPwdAmount=12345"
            << "pwdOrderNo=******&cardOrderNo=******&tokenAmount=******&payPwdAmount=******";
        QTest::newRow("no record's shape under a record key") << "orderNo=call 13800138000; orderId=zhang@example.com; bondId=11010519900307123X"
                                                              << "orderNo=call ******8000; orderId=******@example.com; bondId=******7123X";
        QTest::newRow("no amount of a phone's or an ID number's length") << "amount=13800138000&money=110101199003071237&fee=138 0013 8000"
                                                                          << "amount=******8000&money=******1237&fee=******8000";
        QTest::newRow("no record that starts a number in groups") << "orderNo=138 0013 8000 订单号6222 0212 3456 7890"
                                                                  << "orderNo=******8000 订单号******7890";
        QTest::newRow("a key for a record's value hides no secret after it") << "amount=token abc123XYZ; orderNo=xyz-password->hunter2"
                                                                             << "amount=token ******; orderNo=xyz-password->******";
        // Quotes and full-width separators.
        QTest::newRow("single-quoted value") << "password: 'hunter2'" << "password: '******'";
        QTest::newRow("single-quoted dictionary") << "{'password': 'hunter2', 'money': '100'}" << "{'password': '******', 'money': '100'}";
        QTest::newRow("double-quoted phrase") << "password = \"my secret phrase\"" << "password = \"******\"";
        // A quote a word runs on from opens the next value, not closes this one.
        QTest::newRow("unpaired quote before a key") << QStringLiteral("sfzh=\"138…, CUST_NAME：[\"a1b2\"…")
                                                    << QStringLiteral("sfzh=\"******\"…");
        QTest::newRow("unpaired quote before a Chinese key") << "pwd=\"ab, 密码：[\"x1y2z\" ok" << "pwd=\"******\" ok";
        // The list it opened is one value: its other items are the same key's.
        QTest::newRow("unpaired quote before a list") << QStringLiteral("sfzh=\"138…, CUST_NAME：[\"a1b2\",\"c3\"] ok")
                                                     << QStringLiteral("sfzh=\"******] ok");
        QTest::newRow("unpaired quote and a word") << "pwd=\"ab\"cd ok" << "pwd=\"****** ok";
        // A value whose quotes do not pair never runs on over a key that
        // names the field beside it: that field's value is still masked.
        QTest::newRow("unpaired quote before an input's name")
            << "payMima\":\"&#61; x，<input name=\"signature\" value=\"(x1y2z3) ok\">"
            << "payMima\":\"******<input name=\"signature\" value=\"******\">";
        QTest::newRow("unpaired quote before a form part's name")
            << "{\"zjmm=\"a@b.example.com}form-data; name=\"jwt\"\r\n\r\n482913）"
            << "{\"zjmm=\"******name=\"jwt\"\r\n\r\n******）";
        QTest::newRow("unclosed bracket before a quote") << "密码：[\"x1y2z\" ok" << "密码：[\"******\" ok";
        QTest::newRow("full-width colon") << "pwd：hunter2" << "pwd：******";
        QTest::newRow("full-width equals sign") << "支付密码 pay_pwd＝hunter2" << "支付密码 pay_pwd＝******";
        QTest::newRow("whole phrase") << "password=my secret phrase" << "password=******";
        QTest::newRow("phrase up to the next pair") << "password=my secret phrase userId=7" << "password=****** userId=7";
        QTest::newRow("line by line") << "pwd=one two\nnext line" << "pwd=******\nnext line";
        // URLs.
        QTest::newRow("credentials of a URL") << "https://user:hunter2@h.example/p" << "https://******@h.example/p";
        QTest::newRow("return address inside a value") << "returnUrl=https://h.example/back.html?oauthToken=abc123XYZ&x=1"
                                                       << "returnUrl=https://h.example/back.html?oauthToken=******&x=1";
        QTest::newRow("secret inside a value") << "remark=pay_password=123456" << "remark=pay_password=******";
        QTest::newRow("semicolon parameters") << "h.example/p;jsessionid=0A1B2C;x=1" << "h.example/p;jsessionid=******;x=1";
        // A log-in name keeps only its tail, like a phone number.
        QTest::newRow("log-in name") << "{username = quorveldemo; money = 100;}" << "{username = ******mo; money = 100;}";
        QTest::newRow("log-in name as a phone") << "userName=13800138000" << "userName=******8000";
        // Qt's printing of a map.
        QTest::newRow("printed map") << "QMap((\"CardNo\", QVariant(QString, \"6222\"))(\"money\", QVariant(int, 5)))"
                                     << "QMap((\"CardNo\", QVariant(QString, \"******\"))(\"money\", QVariant(int, 5)))";
        // Percent-escapes are read decoded; the line keeps its spelling and
        // never shows the decoded secret.
        QTest::newRow("encoded separator") << "remark=pay_password%3D123456" << "remark=pay_password%3D******";
        QTest::newRow("encoded e-mail address") << "e=zhang.san%40example.com" << "e=******%40example.com";
        QTest::newRow("encoded secret") << "pwd=hunter%32" << "pwd=******";
        QTest::newRow("encoded Chinese key") << "note=%E5%AF%86%E7%A0%81%3Dhunter2" << "note=%E5%AF%86%E7%A0%81%3D******";
        QTest::newRow("JavaScript-escaped Chinese key") << "%u5BC6%u7801=u48yfun24" << "%u5BC6%u7801=******";
        QTest::newRow("JavaScript escape in a value") << "remark=%u652F%u4ED8%u5BC6%u7801%3Dhunter2"
                                                      << "remark=%u652F%u4ED8%u5BC6%u7801%3D******";
        QTest::newRow("percent sign alone") << "apr 12.5%, fee 0.5%" << "apr 12.5%, fee 0.5%";
        // Chinese keys of passwords and codes.
        QTest::newRow("Chinese password key") << "密码：hunter2" << "密码：******";
        QTest::newRow("pay password key") << "支付密码=123456" << "支付密码=******";
        QTest::newRow("Chinese key in JSON") << "{\"支付密码\":\"hunter2\"}" << "{\"支付密码\":\"******\"}";
        QTest::newRow("code after a copula") << "您的验证码是 482913，五分钟内有效" << "您的验证码是 ******，五分钟内有效";
        QTest::newRow("code without a separator") << "验证码482913" << "验证码******";
        QTest::newRow("pass phrase key") << "口令: abc-123" << "口令: ******";
        QTest::newRow("Chinese keys in a sentence") << "验证码已发送，密码错误" << "验证码已发送，密码错误";
        // Secrets written in words.
        QTest::newRow("password is") << "password is hunter2" << "password is ******";
        QTest::newRow("password is a phrase") << "password is my secret phrase" << "password is ******";
        QTest::newRow("arrow") << "password->hunter2" << "password->******";
        QTest::newRow("token and a blank") << "token abc123XYZ" << "token ******";
        QTest::newRow("code and a blank") << "sms code 482913 sent" << "sms code ****** sent";
        QTest::newRow("a word after a key") << "token expired, log in again" << "token expired, log in again";
        QTest::newRow("a count after a key") << "sign 2 contracts" << "sign 2 contracts";
        // Masked values keep the separators around them.
        QTest::newRow("separators kept") << "pwd=hunter2; token=abc123, code: 482913&x=1"
                                         << "pwd=******; token=******, code: ******&x=1";
        // An error's or a result's code, and an error's name, stay readable;
        // so do codes that name a bank or a place.
        QTest::newRow("transport error") << "NvAppService[0x1f]: responsed error = Error Code=-1001 \"The request timed out.\""
                                         << "NvAppService[0x1f]: responsed error = Error Code=-1001 \"The request timed out.\"";
        QTest::newRow("parse error") << "Error Code=3840 \"The data couldn't be read because it isn't valid JSON (illegal value).\""
                                     << "Error Code=3840 \"The data couldn't be read because it isn't valid JSON (illegal value).\"";
        QTest::newRow("status code") << "status code: 404" << "status code: 404";
        QTest::newRow("bank and city codes") << "code=123456&bankCode=ICBC&cityCode=110000"
                                             << "code=******&bankCode=ICBC&cityCode=110000";
        // A person's name is personal data like a phone number.
        QTest::newRow("name") << "姓名：张三" << "姓名：******";
        QTest::newRow("real name") << "真实姓名=张三" << "真实姓名=******";
        QTest::newRow("card holder") << "持卡人：张三，尾号 8000" << "持卡人：******，尾号 8000";
        QTest::newRow("account holder") << "开户名=张三&bankCode=ICBC" << "开户名=******&bankCode=ICBC";
        QTest::newRow("account name") << "accountName=张三" << "accountName=******";
        QTest::newRow("holder name") << "{holderName = 赵六; bankName = ICBC;}" << "{holderName = ******; bankName = ICBC;}";
        QTest::newRow("inviter") << "params = {inviter = 王大锤; money = 100;}" << "params = {inviter = ******; money = 100;}";
        QTest::newRow("card holder in JSON") << "{\"cardHolder\":\"张三\"}" << "{\"cardHolder\":\"******\"}";
        QTest::newRow("name words without a separator") << "请填写姓名和户名" << "请填写姓名和户名";
        // Secrets in the other shapes servers and pages write them.
        QTest::newRow("code in brackets") << "您的验证码【482913】，请勿告诉他人" << "您的验证码【******】，请勿告诉他人";
        QTest::newRow("SMS code") << "短信码：482913" << "短信码：******";
        QTest::newRow("bearer without its header") << "retry with Bearer eyJhbGciOiJIUzI1NiJ9.e30.sig now"
                                                    << "retry with Bearer ****** now";
        QTest::newRow("JSON inside a string") << "resMsg = {\\\"pwd\\\":\\\"x1y2z3\\\",\\\"n\\\":1}"
                                              << "resMsg = {\\\"pwd\\\":\\\"******\\\",\\\"n\\\":1}";
        QTest::newRow("XML") << "<req><pwd>x1y2z3</pwd><n>1</n></req>" << "<req><pwd>******</pwd><n>1</n></req>";
        QTest::newRow("encoded twice") << "remark=pay_password%253D123456" << "remark=pay_password%253D******";
        QTest::newRow("form-encoded words") << "note=password+is+hunter2" << "note=password+is+******";
        QTest::newRow("pass, PIN and CVV") << "pass=hunter2&pin=1234&cvv2=123&n=1" << "pass=******&pin=******&cvv2=******&n=1";
        // A value ends where a Chinese sentence goes on, as it does at ASCII separators.
        QTest::newRow("rest of a sentence") << "密码：x，投资金额1000.00元" << "密码：******，投资金额1000.00元";
        QTest::newRow("full stop and full-width space") << "密码：hunter2。　下一步 token：abc123　完成"
                                                        << "密码：******。　下一步 token：******　完成";
        QTest::newRow("closing bracket") << "（口令：abc-123）请保管" << "（口令：******）请保管";
        // A time under a time key is a time; a flag or a count is no secret.
        QTest::newRow("times kept") << "ts = 1481707847; addTime = 2016-12-14 17:30:47; repaymentTime = 1481709692000; startDate=2016-12-14"
                                    << "ts = 1481707847; addTime = 2016-12-14 17:30:47; repaymentTime = 1481709692000; startDate=2016-12-14";
        QTest::newRow("no time under a time key") << "addTime = 13800138000" << "addTime = ******8000";
        QTest::newRow("no time under a time key, a sentence on") << "addTime = 13800138000 x" << "addTime = ******8000 x";
        QTest::newRow("a phone under ts") << "ts=13800138000" << "ts=******8000";
        QTest::newRow("a card under a time key") << "loginTime=6222021234567890123" << "loginTime=******0123";
        QTest::newRow("an ID number under a date key") << "createDate：110101199003071237" << "createDate：******1237";
        QTest::newRow("a phone under a time key in JSON") << "{\"loginTime\":13800138000}" << "{\"loginTime\":******8000}";
        QTest::newRow("a card under a time key in JSON") << "{\"addTime\":\"6222021234567890123\"}" << "{\"addTime\":\"******0123\"}";
        QTest::newRow("times of other shapes") << "ts=1481707847 x; createDate=20261215; loginTime=2026-12-15 10:00:00; t=1481709692000"
                                               << "ts=1481707847 x; createDate=20261215; loginTime=2026-12-15 10:00:00; t=******2000";
        QTest::newRow("flags and counts kept") << "{hasSetPayPwd = 1; payPwdLocked = 0; bankCardCount = 2; realNameStatus = 1;}"
                                               << "{hasSetPayPwd = 1; payPwdLocked = 0; bankCardCount = 2; realNameStatus = 1;}";
        QTest::newRow("no flag under a flag key") << "payPwdLocked = hunter2; payPwd = 1" << "payPwdLocked = ******; payPwd = ******";
        QTest::newRow("no code under a flag key") << "smsCodeStatus: 482913, hasPwd=482913&payPwdTimes=482913 pinFlag=4829 bankCardCount=12"
                                                  << "smsCodeStatus: ******, hasPwd=******&payPwdTimes=****** pinFlag=****** bankCardCount=12";
        // A value is a value whatever mark it opens with.
        QTest::newRow("opening bracket") << "payPwd=(S9X7&b=2" << "payPwd=(******&b=2";
        QTest::newRow("square brackets") << "pwd=[S9X7] next" << "pwd=[******] next";
        QTest::newRow("braces") << "pwd={S9X7}" << "pwd={******}";
        QTest::newRow("escaped bracket") << "password=%28S9X7" << "password=%28******";
        QTest::newRow("corner brackets") << "密码：「S9X7」" << "密码：「******」";
        QTest::newRow("full-width brackets") << "密码：（S9X7）" << "密码：（******）";
        QTest::newRow("title marks") << "pwd=《S9X7》" << "pwd=《******》";
        QTest::newRow("closing bracket first") << "pwd=)S9X7; x" << "pwd=******; x";
        QTest::newRow("a list") << "{\"pwds\":[\"S9X7\",\"A1B2\"],\"n\":1}" << "{\"pwds\":[******],\"n\":1}";
        QTest::newRow("a bracket in a sentence") << "（联系人：）请填写" << "（联系人：）请填写";
        // A key is read at any length; names of payees and contacts are names.
        QTest::newRow("a long key") << QString(70, QLatin1Char('a')) + QStringLiteral("_password=S1234X")
                                    << QString(70, QLatin1Char('a')) + QStringLiteral("_password=******");
        QTest::newRow("payee and contact") << "payee=张三&contactName=李四" << "payee=******&contactName=******";
        QTest::newRow("Chinese payee, contact, user name") << "收款人：张三，联系人：李四，用户名：王五"
                                                           << "收款人：******，联系人：******，用户名：******";
        // JSON written inside a text written inside a text; HTML's character references.
        QTest::newRow("JSON escaped twice") << "{\\\\\\\"pwd\\\\\\\":\\\\\\\"x\\\\\\\"}" << "{\\\\\\\"pwd\\\\\\\":\\\\\\\"******\\\\\\\"}";
        QTest::newRow("HTML entity") << "pwd&#61;x" << "pwd&#61;******";
        QTest::newRow("JSON in HTML") << "{&quot;pwd&quot;:&quot;x&quot;}" << "{&quot;pwd&quot;:&quot;******&quot;}";
        // The next pair stays readable however its separator is written.
        QTest::newRow("the next pair after a phrase") << "pwd=my secret phrase name\": x" << "pwd=****** name\": ******";
        QTest::newRow("a result code after a phrase") << "payee: 张三 Error Code=-1001" << "payee: ****** Error Code=-1001";
        QTest::newRow("a next key for a value") << "pinFlag= 密码 = 'S9X7'" << "pinFlag= 密码 = '******'";
        QTest::newRow("a word after a key") << "password = abc = d" << "password = ****** = d";
        QTest::newRow("a next key with an arrow for a value") << "pwd= password->张三" << "pwd= password->******";
        QTest::newRow("a next pair after a Chinese key") << "密码\tpayPwd=6222 0212 3456 7890。value=\"密码}cvv2：100】"
                                                         << "密码\tpayPwd=******。value=\"密码}cvv2：******】";
        QTest::newRow("a number the value's end splits") << "token abc6222 0212 3456 7890 ok" << "token ******7890 ok";
        // A Chinese copula after a key in letters, as after a Chinese one.
        QTest::newRow("a copula after a key in letters") << "pwd是hunter2；token为空，请重新登录" << "pwd是******；token为空，请重新登录";
        QTest::newRow("a log-in name that is a card") << "username是6222 0212 3456 7890 123。" << "username是******0123。";
        // A token by its shape, whatever it follows.
        QTest::newRow("a token with no key") << "token expired: eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOjEyMzQ1fQ.SflKxwRJSMeKKF2Q, log in again"
                                             << "token expired: ******, log in again";
        QTest::newRow("a token under a key that says nothing") << "{\"msg\":\"eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOjEyMzQ1fQ.SflKxw\",\"n\":1}"
                                                               << "{\"msg\":\"******\",\"n\":1}";
        QTest::newRow("a token ending in a hyphen, then a full stop") << "expired: eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOjEyMzQ1fQ.Sfl-Kx_w-."
                                                                     << "expired: ******.";
        QTest::newRow("an encrypted token") << "jwe=eyJhbGciOiJSU0EtT0FFUCJ9.OKOawDo13gRp2ojaHV7LFpZcgV7T6DVZKTyKOMTYUmKoTCVJRgckCL9kiMT03JGe.48V1_ALb6US04U3b.5eym8TW_c8SuK0ltJ3rpYIzOeDQz7TALvtu6UG9oMo4vpzs9tX_EFShS8iB7j6ji.XFBoMYUZodetZdvTiFvSkQ end"
                                            << "jwe=****** end";
        QTest::newRow("no token: two parts, a word, a file") << "eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOjEyMzQ1fQ eyJ a.eyJb.c eyJlogo.png"
                                                             << "eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOjEyMzQ1fQ eyJ a.eyJb.c eyJlogo.png";
        // JSON's \u escapes are read as the characters they stand for.
        QTest::newRow("a key in \\u escapes") << "{\"\\u5bc6\\u7801\": \"hunter2\"}" << "{\"\\u5bc6\\u7801\": \"******\"}";
        QTest::newRow("a key in \\u escapes in a string") << "{\"data\":\"{\\\"\\\\u9a8c\\\\u8bc1\\\\u7801\\\": \\\"582917\\\"}\"}"
                                                         << "{\"data\":\"{\\\"\\\\u9a8c\\\\u8bc1\\\\u7801\\\": \\\"******\\\"}\"}";
        QTest::newRow("a phone in \\u escapes") << "tel \\u0031\\u0033\\u0038\\u0030\\u0030\\u0031\\u0033\\u0038\\u0030\\u0030\\u0030 ok"
                                                << "tel ******8000 ok";
        QTest::newRow("markup in \\u escapes") << "\\u003cpwd\\u003ehunter2\\u003c/pwd\\u003e" << "\\u003cpwd\\u003e******\\u003c/pwd\\u003e";
        QTest::newRow("a name beyond the first plane") << "{\"\\ud842\\udfb7\\u59d3\\u540d\":\"x\"}" << "{\"\\ud842\\udfb7\\u59d3\\u540d\":\"******\"}";
        QTest::newRow("an escaped quote is the value's") << "{\"pwd\":\"ab\\u0022cd ef\"}" << "{\"pwd\":\"******\"}";
        // A key named by a value: the name stays, the value beside it is masked.
        QTest::newRow("an input's value") << "<input type=\"password\" name=\"password\" value=\"hunter2\" />"
                                          << "<input type=\"password\" name=\"password\" value=\"******\" />";
        QTest::newRow("an input with no value") << "<input name=\"payPwd\" maxlength=\"6\">" << "<input name=\"payPwd\" maxlength=\"6\">";
        QTest::newRow("a value after the tag") << "<input name=\"pwd\"> value=\"7\"" << "<input name=\"pwd\"> value=\"7\"";
        QTest::newRow("a meta's content") << "<meta name=\"csrf-token\" content=\"Zm9vYmFy12\">" << "<meta name=\"csrf-token\" content=\"******\">";
        QTest::newRow("a name that names no key") << "<user name=\"zhangsan\" value=\"7\">" << "<user name=\"******\" value=\"7\">";
        QTest::newRow("a property list") << "<dict>\n\t<key>password</key>\n\t<string>hunter2</string>\n\t<key>CFBundleName</key>\n\t<string>Quorvel</string>\n</dict>"
                                         << "<dict>\n\t<key>password</key>\n\t<string>******</string>\n\t<key>CFBundleName</key>\n\t<string>Quorvel</string>\n</dict>";
        QTest::newRow("a key element on its own") << "<api><key>AKIA12345</key><secret>x1y2z3</secret></api>" << "<api><key>******</key><secret>******</secret></api>";
        QTest::newRow("a form's part") << "Content-Disposition: form-data; name=\"payPwd\"\r\n\r\nhunter2\r\n--b7Xk\r\nContent-Disposition: form-data; name=\"money\"\r\n\r\n100\r\n--b7Xk--"
                                       << "Content-Disposition: form-data; name=\"payPwd\"\r\n\r\n******\r\n--b7Xk\r\nContent-Disposition: form-data; name=\"money\"\r\n\r\n100\r\n--b7Xk--";
    }

    void freeText()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(NvLogMask::maskedText(text), masked);
    }
    // The same as keys of an answer and of a request's parameters, described
    // whole and as far as a line goes: every shape of value under a secret
    // key masked; a time, a flag or a small count, a record's number, code or
    // amount kept, as a text or a number; a personal number under a time key,
    // a code under a flag key, what no record's number is under a record's
    // key, the same digits under no key or a secret one not.
    void generatedAnswers()
    {
        QStringList failed;
        int cases = 0;
        auto check = [&](const QJsonObject &answer, const QStringList &hidden, const QStringList &shown) {
            ++cases;
            const QVariantMap parameters = answer.toVariantMap();
            const QStringList lines = {NvLogMask::describeMasked(answer, 100000), NvLogMask::describe(NvLogMask::masked(QJsonValue(answer))),
                                       NvLogMask::describe(NvLogMask::masked(parameters)), NvLogMask::describeMasked(parameters, 100000)};
            for (const QString &line : lines) {
                const bool leaks = std::any_of(hidden.begin(), hidden.end(), [&line](const QString &h) { return line.contains(h); });
                const bool loses = std::any_of(shown.begin(), shown.end(), [&line](const QString &v) { return !line.contains(v); });
                if (leaks || loses) {
                    failed << QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)) + QStringLiteral(" -> ") + line;
                    return;
                }
            }
        };
        int n = 0;
        for (const LogMaskCases::Key &key : LogMaskCases::secretKeys()) {
            for (const LogMaskCases::Shape &shape : LogMaskCases::shapes()) {
                const LogMaskCases::Markers markers(++n);
                check({{key.spelling, markers.fill(shape.pattern)}, {"n", 1}}, markers.hiddenIn(shape), {QStringLiteral("n = 1;")});
            }
        }
        for (const QString &key : LogMaskCases::timeKeys() + QStringList{QStringLiteral("登录时间"), QStringLiteral("创建日期")}) {
            for (const QString &time : LogMaskCases::timesKept())
                check({{key, time}}, {}, {key + QStringLiteral(" = ") + time + u';'});
            for (const double time : {1481707847.0, 1481707847.5, 1481709692000.0})
                check({{key, time}}, {}, {key + QStringLiteral(" = ") + QString::number(time, 'g', 16) + u';'});
            for (const QString &number : LogMaskCases::personalNumbers(++n)) {
                check({{key, number}}, {LogMaskCases::personalPrefix(number)}, {});
                if (number.size() <= 16 && std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
                    check({{key, number.toDouble()}}, {LogMaskCases::personalPrefix(number)}, {});
            }
        }
        for (const QString &key : LogMaskCases::countKeys()) {
            for (const QJsonValue value : {QJsonValue(true), QJsonValue(false), QJsonValue(0), QJsonValue(1), QJsonValue(12), QJsonValue(-1),
                                           QJsonValue("1"), QJsonValue("12"), QJsonValue("true")}) {
                const QString text = value.isBool() ? QString::number(int(value.toBool())) : value.isDouble() ? QString::number(value.toInteger()) : value.toString();
                check({{key, value}}, {}, {key + QStringLiteral(" = ") + text + u';'});
            }
            for (const QString &code : LogMaskCases::codes(++n)) {
                check({{key, code}}, {code}, {});
                if (code.toLongLong() > 99)
                    check({{key, code.toLongLong()}}, {QString::number(code.toLongLong())}, {});
            }
        }
        for (const QString &key : LogMaskCases::recordKeys()) {
            for (const QString &value : LogMaskCases::recordsKept(++n))
                check({{key, value}}, {}, {key + QStringLiteral(" = ") + value + u';'});
            for (const qint64 number : {Q_INT64_C(201612141730470001), Q_INT64_C(100000123), Q_INT64_C(-1001)})
                check({{key, number}}, {}, {key + QStringLiteral(" = ") + QString::number(number) + u';'});
            for (const QString &value : LogMaskCases::notRecords(n))
                check({{key, value}}, {LogMaskCases::hiddenWithoutKey(value)}, {});
        }
        for (const QString &key : LogMaskCases::amountKeys()) {
            for (const QString &value : LogMaskCases::amountsKept(++n))
                check({{key, value}}, {}, {key + QStringLiteral(" = ") + value + u';'});
            check({{key, 123456789.5}}, {}, {key + QStringLiteral(" = 123456789.5;")});
            check({{key, Q_INT64_C(1234567890)}}, {}, {key + QStringLiteral(" = 1234567890;")});
            for (const QString &value : LogMaskCases::notAmounts(n))
                check({{key, value}}, {LogMaskCases::hiddenWithoutKey(value)}, {});
            check({{key, Q_INT64_C(13800138000)}}, {QStringLiteral("1380013")}, {});
        }
        for (const QString &value : LogMaskCases::recordsKept(++n) + LogMaskCases::amountsKept(n)) {
            if (!LogMaskCases::hiddenWithoutKey(value).isEmpty())
                check({{"note", value}, {"payPwd", value}}, {LogMaskCases::hiddenWithoutKey(value)}, {});
        }
        QVERIFY(cases > 1000);
        QVERIFY2(failed.isEmpty(), qPrintable(QStringLiteral("%1 of %2 answers:\n").arg(failed.size()).arg(cases) + failed.mid(0, 12).join(u'\n')));
    }
    // What the log may show of a URL: secret parameters of the query and the
    // fragment, "&" or ";" between them, its credentials and what the other
    // values hold are masked.
    void urls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("masked");
        QTest::newRow("query") << "https://h.example/p.html?money=100&oauthToken=abc123XYZ&signa=ABCDEF"
                               << "https://h.example/p.html?money=100&oauthToken=******&signa=******";
        QTest::newRow("fragment") << "https://h.example/cb.html#access_token=abc123XYZ&state=1"
                                  << "https://h.example/cb.html#access_token=******&state=1";
        QTest::newRow("query and fragment") << "https://h.example/cb.html?x=1#token=abc123XYZ"
                                            << "https://h.example/cb.html?x=1#token=******";
        QTest::newRow("semicolons") << "https://h.example/p.html?money=100;oauthToken=abc123XYZ;x=1"
                                    << "https://h.example/p.html?money=100;oauthToken=******;x=1";
        QTest::newRow("credentials") << "https://user:hunter2@h.example/p" << "https://******@h.example/p";
        QTest::newRow("encoded return address") << "https://h.example/p?returnUrl=https%3A%2F%2Fh%2Fb%3FoauthToken%3Dabc123XYZ"
                                                << "https://h.example/p?returnUrl=https%3A%2F%2Fh%2Fb%3FoauthToken%3D******";
        QTest::newRow("phone in a value") << "https://h.example/p?mobile=13800138000" << "https://h.example/p?mobile=******8000";
        QTest::newRow("log-in name") << "https://h.example/p?username=quorveldemo" << "https://h.example/p?username=******mo";
        QTest::newRow("nothing secret") << "https://h.example/p.html?money=100&x=1#top" << "https://h.example/p.html?money=100&x=1#top";
    }

    void urls()
    {
        QFETCH(QString, url);
        QFETCH(QString, masked);
        QCOMPARE(NvLogMask::maskedUrl(url), masked);
    }
    // Every string of an answer or a request is free text: what may reach the log.
    void valuesAreFreeText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("page address") << "https://h.example/app/recharge.html?oauthToken=abc123XYZ&userId=10086"
                                      << "https://h.example/app/recharge.html?oauthToken=******&userId=10086";
        QTest::newRow("bare pair") << "oauthToken=abc123XYZ" << "oauthToken=******";
        QTest::newRow("return address") << "returnUrl=https://h.example/b.html?oauthToken=abc123XYZ"
                                        << "returnUrl=https://h.example/b.html?oauthToken=******";
        QTest::newRow("remark") << "remark=pay_password=123456" << "remark=pay_password=******";
        QTest::newRow("encoded remark") << "remark=pay_password%3D123456" << "remark=pay_password%3D******";
        QTest::newRow("encoded e-mail address") << "e=zhang.san%40example.com" << "e=******%40example.com";
        QTest::newRow("Chinese key") << "密码：hunter2" << "密码：******";
        QTest::newRow("message") << "error: oauthToken=abc123XYZ" << "error: oauthToken=******";
        QTest::newRow("plain text") << "投资成功" << "投资成功";
        QTest::newRow("amount") << "1,000.00" << "1,000.00";
    }

    void valuesAreFreeText()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        const QJsonObject answer{{"resCode", 1}, {"resMsg", value}, {"resData", QJsonObject{{"note", value}, {"list", QJsonArray{value}}}}};
        const QString expected = QStringLiteral("{resCode = 1; resData = {list = (%1); note = %1;}; resMsg = %1;}").arg(shown);
        QCOMPARE(NvLogMask::describe(NvLogMask::masked(QJsonValue(answer))), expected);
        QCOMPARE(NvLogMask::describeMasked(answer, 100000), expected);
        const QVariantMap request{{"note", value}, {"list", QVariantList{value}}};
        QCOMPARE(NvLogMask::describe(NvLogMask::masked(request)), QStringLiteral("{list = (%1); note = %1;}").arg(shown));
    }
    // The log-in name is masked like the phone number wherever it is logged;
    // other keys with a name in them stay.
    void logInNames_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("username") << "username" << "quorveldemo" << "******mo";
        QTest::newRow("userName") << "userName" << "quorveldemo" << "******mo";
        QTest::newRow("user_name") << "user_name" << "quorveldemo" << "******mo";
        QTest::newRow("loginName") << "loginName" << "quorveldemo" << "******mo";
        QTest::newRow("phone as name") << "username" << "13800138000" << "******8000";
        QTest::newRow("short name") << "username" << "abc" << "******";
        QTest::newRow("bank name") << "bankName" << "ICBC" << "ICBC";
        QTest::newRow("product name") << "productName" << "稳盈宝1号" << "稳盈宝1号";
    }

    void logInNames()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        const QString expected = QStringLiteral("{%1 = %2;}").arg(key, shown);
        QCOMPARE(NvLogMask::describe(NvLogMask::masked(QVariantMap{{key, value}})), expected);
        QCOMPARE(NvLogMask::describeMasked(QJsonObject{{key, value}}, 100000), expected);
        QCOMPARE(NvLogMask::maskedText(QStringLiteral("%1=%2").arg(key, value)), QStringLiteral("%1=%2").arg(key, shown));
    }
    // One rule for a member, whether a map, a hash or an answer holds it, and
    // one description: masked as data and described, or described masked, as
    // a map or as JSON, the same text; cut by a line, a start of it.
    void descriptionsAgree_data()
    {
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<QString>("shown");
        const QString a62 = QString(62, QLatin1Char('a'));
        QTest::newRow("a log-in name of 72 characters") << QVariantMap{{"username", a62 + QStringLiteral("aaaaaaaaab")}}
                                                        << "{username = ******;}";
        QTest::newRow("a log-in name of 64 characters") << QVariantMap{{"username", a62 + QStringLiteral("ab")}}
                                                        << "{username = ******ab;}";
        QTest::newRow("an id beside a password") << QVariantMap{{"id", "quorveldemo"}, {"password", "Quorvel2024"}}
                                                 << "{id = ******mo; password = ******;}";
        QTest::newRow("an account beside a password, a phone")
            << QVariantMap{{"account", "13800138000"}, {"payPwd", "x"}} << "{account = ******8000; payPwd = ******;}";
        QTest::newRow("an id, no password") << QVariantMap{{"id", "quorveldemo"}, {"page", "1"}} << "{id = quorveldemo; page = 1;}";
        QTest::newRow("a flag under a log-in name's key") << QVariantMap{{"usernameStatus", "1"}} << "{usernameStatus = 1;}";
        QTest::newRow("nested lists")
            << QVariantMap{{"list", QVariantList{QVariantList{"13800138000", 1}, QVariantMap{{"pwd", "x"}}, QVariantList{}}}}
            << "{list = ((******8000, 1), {pwd = ******;}, ());}";
        QTest::newRow("a hash") << QVariantMap{{"h", QVariantHash{{"pwd", "x"}, {"b", 2}, {"a", QVariantHash{{"username", "quorveldemo"}}}}}}
                                << "{h = {a = {username = ******mo;}; b = 2; pwd = ******;};}";
        QTest::newRow("numbers") << QVariantMap{{"ts", 1481709692000.0}, {"amount", 12345.5}, {"userId", Q_INT64_C(9007199254740993)},
                                                {"phone", Q_INT64_C(13800138000)}, {"n", 7}, {"on", true}}
                                 << "{amount = 12345.5; n = 7; on = 1; phone = ******8000; ts = 1481709692000; userId = ******0993;}";
        QTest::newRow("a null") << QVariantMap{{"resData", QVariant::fromValue(nullptr)}, {"resCode", 1}}
                                << "{resCode = 1; resData = <null>;}";
        // A value that converts to text is read as that text: a URL, a byte array.
        QTest::newRow("a URL") << QVariantMap{{"returnUrl", QUrl(QStringLiteral("https://h.example/cb?oauthToken=abc123&x=1"))}}
                               << "{returnUrl = https://h.example/cb?oauthToken=******&x=1;}";
        QTest::newRow("a byte array") << QVariantMap{{"remark", QByteArray("pwd=hunter2x; done")}} << "{remark = pwd=******; done;}";
        QTest::newRow("byte arrays and URLs in a list and a hash")
            << QVariantMap{{"list", QVariantList{QByteArray("13800138000"), QVariantHash{{"back", QUrl(QStringLiteral("https://h.example/b?token=abc123"))}}}}}
            << "{list = (******8000, {back = https://h.example/b?token=******;});}";
        QTest::newRow("byte arrays under keys that say what they show")
            << QVariantMap{{"orderNo", QByteArray("201612141730470001")}, {"username", QByteArray("quorveldemo")}, {"payPwd", QByteArray("x")}}
            << "{orderNo = 201612141730470001; payPwd = ******; username = ******mo;}";
        QTest::newRow("a value longer than the line")
            << QVariantMap{{"resMsg", QStringLiteral("投资成功 ") + QString(300, QLatin1Char('a')) + QStringLiteral(" pwd=hunter2; done")}}
            << QStringLiteral("{resMsg = 投资成功 ") + QString(300, QLatin1Char('a')) + QStringLiteral(" pwd=******; done;}");
    }

    void descriptionsAgree()
    {
        QFETCH(QVariantMap, data);
        QFETCH(QString, shown);
        const QJsonValue json = QJsonObject::fromVariantMap(data);
        const qsizetype all = std::numeric_limits<qsizetype>::max();
        QCOMPARE(NvLogMask::describe(NvLogMask::masked(data)), shown);
        QCOMPARE(NvLogMask::describe(NvLogMask::masked(QVariant(data))), shown);
        QCOMPARE(NvLogMask::describeMasked(data, all), shown);
        QCOMPARE(NvLogMask::describe(NvLogMask::masked(json)), shown);
        QCOMPARE(NvLogMask::describeMasked(json, all), shown);
        for (const qsizetype limit : {qsizetype(9), shown.size() / 2, shown.size() - 1}) {
            bool whole = true;
            const QString fromMap = NvLogMask::describeMasked(data, limit, &whole);
            QVERIFY(!whole);
            QVERIFY(fromMap.size() <= limit);
            QVERIFY2(shown.startsWith(fromMap), qPrintable(fromMap));
            QCOMPARE(NvLogMask::describeMasked(json, limit, &whole), fromMap);
            QVERIFY(!whole);
        }
    }
    // A value that is no text but converts to one (a URL, a byte array) is
    // masked as that text: described whole, masked as data, and cut by a
    // line anywhere.
    void valuesThatConvertToTextAreMasked_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("a URL with credentials and a token")
            << QVariant(QUrl(QStringLiteral("https://u:password@h.example/cb?oauthToken=abc123XYZ&x=1")))
            << "https://******@h.example/cb?oauthToken=******&x=1" << QStringList{"password", "abc123XYZ"};
        QTest::newRow("a byte array with a password") << QVariant(QByteArray("pwd=hunter2x&page=1")) << "pwd=******&page=1"
                                                      << QStringList{"hunter2x"};
        QTest::newRow("a byte array with a phone") << QVariant(QByteArray("call 13800138000")) << "call ******8000"
                                                   << QStringList{"13800138000"};
    }

    void valuesThatConvertToTextAreMasked()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QFETCH(QStringList, hidden);
        const QVariantMap data{{"returnUrl", value}, {"list", QVariantList{value}}};
        const QString expected = QStringLiteral("{list = (%1); returnUrl = %1;}").arg(shown);
        QCOMPARE(NvLogMask::describeMasked(data, std::numeric_limits<qsizetype>::max()), expected);
        QCOMPARE(NvLogMask::describe(NvLogMask::masked(data)), expected);
        QCOMPARE(NvLogMask::describe(NvLogMask::masked(QVariant(data))), expected);
        QCOMPARE(NvLogMask::describeMaskedForLine(data, 4096), expected);
        for (qsizetype limit = 1; limit < expected.size(); ++limit) {
            const QString line = NvLogMask::describeMasked(data, limit);
            for (const QString &secret : hidden)
                QVERIFY2(!line.contains(secret), qPrintable(line));
        }
    }
    // A log-in request names its user with a plain "id" beside the password.
    void identifierBesideAPassword()
    {
        QCOMPARE(NvLogMask::describe(NvLogMask::masked(QVariantMap{{"id", "quorveldemo"}, {"pwd", "UXVvcnZlbDIwMjQ="}})),
                 QStringLiteral("{id = ******mo; pwd = ******;}"));
        QCOMPARE(NvLogMask::describe(NvLogMask::masked(QVariantMap{{"id", "13800138000"}, {"pwd", "UXVvcnZlbDIwMjQ="}})),
                 QStringLiteral("{id = ******8000; pwd = ******;}"));
        QCOMPARE(NvLogMask::describe(NvLogMask::masked(QVariantMap{{"id", "5001"}, {"page", "1"}})),
                 QStringLiteral("{id = 5001; page = 1;}"));
    }
    // stderr: every Qt message passes the mask before the next handler.
    void messagesAreMaskedOnTheWayOut()
    {
        g_lines.clear();
        qInstallMessageHandler(g_filter);
        qInfo() << "escrow result" << QVariantMap{{"CardNo", "6222021234567890"}, {"RealName", "张三"}};
        qInfo("login phone %s", "13800138000");
        // A long message is cut to a line, then masked.
        const QString message = QStringLiteral("a is pwd=x ").repeated(100000);
        qInfo("%s", qUtf8Printable(message));
        // A reason phrase's line break stays inside its line.
        qWarning("Server replied: %s", "Bad\r\n<Error>[2026-12-15 00:00:00] NvAppService[0xdeadbeef]: forged");
        qInstallMessageHandler(g_previous);
        QCOMPARE(g_lines.size(), 4);
        QCOMPARE(g_lines[3], QStringLiteral("Server replied: Bad\\r\\n<Error>[2026-12-15 00:00:00] NvAppService[0xdeadbeef]: forged"));
        QVERIFY2(!g_lines[0].contains(QStringLiteral("6222021234567890")), qPrintable(g_lines[0]));
        QVERIFY2(!g_lines[0].contains(QStringLiteral("张三")), qPrintable(g_lines[0]));
        QCOMPARE(g_lines[1], QStringLiteral("login phone ******8000"));
        QVERIFY(g_lines[2].size() <= NvLogMask::kMaximumLineCharacters + 32);
        QVERIFY(g_lines[2].endsWith(QStringLiteral("... (more characters)")));
        QVERIFY(!g_lines[2].contains(QStringLiteral("pwd=x")));
    }
    // A message cut to a line ends between characters and between escapes,
    // and holds no more than the line's limit once escaped.
    void filterCutsWholeCharacters_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("whole");
        for (const LogMaskCases::LineCut &cut : LogMaskCases::lineCuts(NvLogMask::kMaximumLineCharacters))
            QTest::newRow(cut.name) << cut.message << cut.kept << cut.whole;
    }

    void filterCutsWholeCharacters()
    {
        QFETCH(QString, message);
        QFETCH(QString, kept);
        QFETCH(bool, whole);
        g_lines.clear();
        qInstallMessageHandler(g_filter);
        qInfo("%s", qUtf8Printable(message));
        qInstallMessageHandler(g_previous);
        QCOMPARE(g_lines.size(), 1);
        QCOMPARE(g_lines[0], whole ? kept : kept + QStringLiteral("... (more characters)"));
    }
    // A line that keeps the start of a long address or parameter masks only
    // that start: 16 times the text is read about as much as the text.
    void limitedMaskCostsWhatTheLineKeeps()
    {
        const auto sized = [](const char *shape, qsizetype size) {
            const QString s = QString::fromUtf8(shape);
            return s.repeated(size / s.size() + 1).left(size);
        };
        const QString small = QStringLiteral("https://h.example/p?") + sized("ts=", 20000);
        const QString large = QStringLiteral("https://h.example/p?") + sized("ts=", 320000);
        const QVariantMap smallResult{{"resMsg", small}, {"cardNo", small}, {small, 1}};
        const QVariantMap largeResult{{"resMsg", large}, {"cardNo", large}, {large, 1}};
        bool whole = true;
        QVERIFY(NvLogMask::maskedUrl(large, 4096, &whole).size() <= 4096);
        QVERIFY(!whole);
        QVERIFY(NvLogMask::describeMasked(largeResult, 4096, &whole).size() <= 4096);
        QVERIFY(!whole);
        const qint64 url = reads([&] { NvLogMask::maskedUrl(small, 4096); });
        QVERIFY(url >= 4096);
        QCOMPARE(reads([&] { NvLogMask::maskedUrl(large, 4096); }), url);
        const qint64 result = reads([&] { NvLogMask::describeMasked(smallResult, 4096); });
        QVERIFY(result >= 4096);
        QCOMPARE(reads([&] { NvLogMask::describeMasked(largeResult, 4096); }), result);
    }
    // No line break before a key's separator, written or escaped, of any
    // kind, parts the key from its value, as none after it does, a form's
    // nested field's too; nor does an escaped one before a key hide it
    // ("a=1\nsid=…").
    void lineBreaksAroundASeparator_data()
    {
        QTest::addColumn<QString>("lineBreak");
        for (const auto &[name, lineBreak] : LogMaskCases::lineBreaks())
            QTest::newRow(name) << lineBreak;
    }

    void lineBreaksAroundASeparator()
    {
        QFETCH(QString, lineBreak);
        verifyCases(LogMaskCases::brokenPairs(lineBreak) + LogMaskCases::brokenFieldPairs(lineBreak));
    }
    // A key's quotes written as escapes close it as a quote does, and a value
    // quoted so runs to its closing one.
    void escapedQuotesCloseAKey() { verifyCases(LogMaskCases::escapedQuotes()); }
    // A form's nested field named in an attribute, a form part or a property
    // list: its value beside it is masked, the name stays readable.
    void nestedFieldsNamedByAValue() { verifyCases(LogMaskCases::nestedFieldNames()); }
    // A secret's field whose brackets are left open, closed without
    // opening, or doubled: its value is masked as the closed one's is.
    void nestedFieldsHoweverBracketed() { verifyCases(LogMaskCases::nestedFieldNames(LogMaskCases::unevenFields())); }
    // The functions that read a text whole are handed it as a WrittenText or
    // a Reading, whose characters are reached only through the counter: no
    // loop over the raw text compiles in them.
    void theWrittenTextIsReadOnlyThroughItsCounter()
    {
        using NvLogMask::Decoding::Reading;
        using NvLogMask::Reads::CountedText;
        using NvLogMask::Reads::WrittenText;
        static_assert(!Indexes<WrittenText> && !CopiesOut<WrittenText> && !OpensRaw<WrittenText>);
        static_assert(!std::is_convertible_v<WrittenText, QStringView> && !std::is_constructible_v<QStringView, WrittenText>);
        static_assert(!std::is_convertible_v<WrittenText, QString> && !std::is_constructible_v<QString, WrittenText>);
        static_assert(!std::is_convertible_v<const QString &, WrittenText>);
        static_assert(!Indexes<Reading> && !HoldsText<Reading>);
        static_assert(std::is_same_v<decltype(&NvLogMask::Scan::maskedIn),
                                     std::optional<QString> (*)(const WrittenText &, NvLogMask::Scan::Scope, bool)>);
        static_assert(std::is_same_v<decltype(&NvLogMask::Decoding::readingOf), Reading (*)(const WrittenText &)>);
        static_assert(std::is_same_v<decltype(&NvLogMask::Decoding::applied),
                                     std::optional<QString> (*)(const WrittenText &, const Reading &, const NvLogMask::Decoding::Cuts &)>);
        static_assert(std::is_same_v<decltype(std::declval<const WrittenText &>().read()), CountedText>);
        // Each character is read at least once, and nothing is copied out
        // unread: a text with nothing to mask is read, not copied.
        const QString text = QStringLiteral("nothing to mask here");
        QVERIFY(reads([&] { QCOMPARE(NvLogMask::maskedText(text), text); }) >= text.size());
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
QtMessageHandler TestLogMask::g_previous = nullptr;
QtMessageHandler TestLogMask::g_filter = nullptr;

QUORVEL_TEST_MAIN(TestLogMask)
#include "tst_logmask.moc"
