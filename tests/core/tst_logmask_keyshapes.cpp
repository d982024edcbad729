#include "tst_logmask.h"

// A key in every shape it is written in: where it ends before its
// separator, the brackets, paths and quotes around it, and JSON written
// inside JSON deeper than an escape is read.
class TestLogMaskKeyShapes : public LogMaskTest
{
    Q_OBJECT

    // JSON inside JSON `depth` times over, {"key":"value"} innermost.
    static QString nested(const QString &key, const QString &value, int depth)
    {
        QString text = QStringLiteral("{\"%1\":\"%2\"}").arg(key, value);
        for (int d = 1; d < depth; ++d) {
            QString escaped;
            for (const QChar c : text)
                escaped += c == u'"' || c == u'\\' ? QStringLiteral("\\") + c : QString(c);
            text = QStringLiteral("{\"data\":\"%1\"}").arg(escaped);
        }
        return text;
    }

private Q_SLOTS:
    // A key's own characters end before its separator, whatever brackets
    // they end with and however the separator is written.
    void aKeyEndsBeforeItsSeparator_data()
    {
        addLines();
        QTest::newRow("an arrow") << "data[password]->Zk29xLpQ" << "data[password]->******";
        QTest::newRow("an arrow, HTML") << "u[pwd]-&gt;Zk29xLpQ" << "u[pwd]-&gt;******";
        QTest::newRow("an arrow, numbered") << "u[pwd]-&#62;Zk29xLpQ" << "u[pwd]-&#62;******";
        QTest::newRow("an arrow, JSON") << "data[password]-\\u003eZk29xLpQ" << "data[password]-\\u003e******";
        QTest::newRow("an arrow, percent") << "data[password]-%3EZk29xLpQ" << "data[password]-%3E******";
        QTest::newRow("brackets percent-escaped") << "user%5Bpwd%5D->Zk29xLpQ" << "user%5Bpwd%5D->******";
        QTest::newRow("a code's key") << "data[smsCode]->482913" << "data[smsCode]->******";
        QTest::newRow("an arrow among blanks") << "data[password] -> Zk29xLpQ, ok" << "data[password] -> ******, ok";
        QTest::newRow("a fat arrow") << "data[password]=>Zk29xLpQ" << "data[password]=>******";
        QTest::newRow("a colon") << "data[password]: Zk29xLpQ" << "data[password]: ******";
        QTest::newRow("a tag") << "<data[password]>Zk29xLpQ</data[password]>" << "<data[password]>******</data[password]>";
        QTest::newRow("JSON") << "{\"data[password]\":\"Zk29xLpQ\"}" << "{\"data[password]\":\"******\"}";
        QTest::newRow("a plain key") << "password->Zk29xLpQ" << "password->******";
        QTest::newRow("a bracket left open") << "data[pwd->Zk29xLpQ" << "data[pwd->******";
        QTest::newRow("a bracket left open, a card's field") << "card[no->Zk29xLpQ" << "card[no->******";
        QTest::newRow("a path's field") << "user.pwd->Zk29xLpQ" << "user.pwd->******";
        QTest::newRow("a sentence's stop") << "data[password]. Zk29xLpQ" << "data[password]. Zk29xLpQ";
    }
    void aKeyEndsBeforeItsSeparator() { verifyLine(); }

    // A path names one field with its last parts ("id.number"); a form's
    // fields are named each apart ("vcode[0]"); a file's name is no path of
    // a key ("Auth.java").
    void pathsReadAsTheirParts_data()
    {
        addLines();
        QTest::newRow("an ID number on a path") << "user.status.id.number=S31520X" << "user.status.id.number=******";
        QTest::newRow("a shorter path") << "user.id.number=S31520X" << "user.id.number=******";
        QTest::newRow("a code at a path's end") << "user.code=482913" << "user.code=******";
        QTest::newRow("an index after a code") << "vcode[0]=482913" << "vcode[0]=******";
        QTest::newRow("a status after a code") << "smsCode[status]=1" << "smsCode[status]=1";
        QTest::newRow("a stack line") << "at com.quorvel.Auth.login(Auth.java:4211)" << "at com.quorvel.Auth.login(Auth.java:4211)";
        QTest::newRow("a file's line") << "Auth.java:42" << "Auth.java:42";
        QTest::newRow("an order's status") << "order.status=2" << "order.status=2";
    }
    void pathsReadAsTheirParts() { verifyLine(); }

    // Round and curly brackets and quotes inside quotes around a key hide
    // as square brackets do.
    void bracketsAndQuotesOfEveryKind_data()
    {
        addLines();
        QTest::newRow("round") << "u(pwd)=Zk29xLpQ" << "u(pwd)=******";
        QTest::newRow("curly") << "{pwd}=Zk29xLpQ" << "{pwd}=******";
        QTest::newRow("curly after a name") << "data{password}: Zk29xLpQ" << "data{password}: ******";
        QTest::newRow("round, full width") << "（pwd）＝Zk29xLpQ" << "（pwd）＝******";
        QTest::newRow("a code in round brackets") << "see (code): 482913" << "see (code): ******";
        QTest::newRow("escaped quotes") << "{\"\\\"password\\\"\":\"Zk29xLpQ\"}" << "{\"\\\"password\\\"\":\"******\"}";
        QTest::newRow("single quotes") << "{\"'pwd'\":\"Zk29xLpQ\"}" << "{\"'pwd'\":\"******\"}";
        QTest::newRow("escaped quotes, a level down") << "{\\\"\\\\\\\"password\\\\\\\"\\\":\\\"Zk29xLpQ\\\"}"
                                                      << "{\\\"\\\\\\\"password\\\\\\\"\\\":\\\"******\\\"}";
        QTest::newRow("a call") << "f(x) = 5" << "f(x) = 5";
        // After a bracket that closes, a word is the next key's, not a field's name.
        QTest::newRow("a key after a closing bracket") << "x}登录失败auth:138 0013 8000" << "x}登录失败auth:******";
        QTest::newRow("a token before a closing bracket")
            << "productId：eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOjEyMzQ1fQ.SflKxwRJSMeKKF2Q}https://h.example/p"
            << "productId：******}https://h.example/p";
        QTest::newRow("a token before a field") << "note eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOjEyMzQ1fQ.SflKxwRJSMeKKF2Q(x)=1"
                                                << "note ******(x)=1";
        // A page's field is named in square brackets: a name with another is no key's, and masked as a name.
        QTest::newRow("a field's name with a curly bracket") << "<input name=\"passwd是482913}" << "<input name=\"******";
        QTest::newRow("a field's name with a round bracket") << "<input name=\"passwd是482913)" << "<input name=\"******";
    }
    void bracketsAndQuotesOfEveryKind() { verifyLine(); }

    // A quoted key inside brackets, blanks inside the brackets: the key is
    // the name inside, and names a secret or keeps its value as it would bare.
    void quotedKeysInsideBrackets_data()
    {
        addLines();
        QTest::newRow("single quotes, blanks around the separator") << "params['password'] = Zk29xLpQ" << "params['password'] = ******";
        QTest::newRow("double quotes, a colon") << "dict[\"token\"]: abcDEF123xyz" << "dict[\"token\"]: ******";
        QTest::newRow("double quotes, an arrow") << "user[\"pwd\"]->Zk29xLpQ" << "user[\"pwd\"]->******";
        QTest::newRow("single quotes") << "user['pwd']=Zk29xLpQ" << "user['pwd']=******";
        QTest::newRow("PHP, a quoted value") << "$user['pwd']='Zk29xLpQ'" << "$user['pwd']='******'";
        QTest::newRow("double quotes") << "user[\"password\"]=Zk29xLpQ" << "user[\"password\"]=******";
        QTest::newRow("double quotes, a quoted value") << "user[\"pwd\"] = 'Zk29xLpQ'" << "user[\"pwd\"] = '******'";
        QTest::newRow("no name before") << "[\"password\"]=Zk29xLpQ" << "[\"password\"]=******";
        QTest::newRow("no name before, a colon") << "['pwd']: Zk29xLpQ" << "['pwd']: ******";
        QTest::newRow("back quotes") << "user[`pwd`]=Zk29xLpQ" << "user[`pwd`]=******";
        QTest::newRow("blanks inside") << "data [ password ] -> Zk29xLpQ" << "data [ password ] -> ******";
        QTest::newRow("blanks and quotes inside") << "user[ 'pwd' ]=Zk29xLpQ" << "user[ 'pwd' ]=******";
        QTest::newRow("round brackets") << "user('pwd')=Zk29xLpQ" << "user('pwd')=******";
        QTest::newRow("curly brackets") << "user{\"pwd\"}: Zk29xLpQ" << "user{\"pwd\"}: ******";
        QTest::newRow("escaped quotes") << "user[\\\"pwd\\\"]=Zk29xLpQ" << "user[\\\"pwd\\\"]=******";
        QTest::newRow("a code's key") << "data['smsCode'] => 482913" << "data['smsCode'] => ******";
        QTest::newRow("nested") << "data['user']['pwd']=Zk29xLpQ" << "data['user']['pwd']=******";
        // What names no secret keeps its value.
        QTest::newRow("an order's number") << "params['orderNo'] = 2024010112" << "params['orderNo'] = 2024010112";
        QTest::newRow("a record's code") << "res['sub_code']=A12" << "res['sub_code']=A12";
        QTest::newRow("a status") << "data[\"status\"]: 2" << "data[\"status\"]: 2";
        QTest::newRow("a note, blanks inside") << "data [ note ] -> hello" << "data [ note ] -> hello";
        // A value that only looks like a key: no separator follows it.
        QTest::newRow("a key's name as a value") << "fields = ['password', 'email']" << "fields = ['password', 'email']";
        QTest::newRow("a key's name in a list") << "missing [\"token\"] in request" << "missing [\"token\"] in request";
        QTest::newRow("words in brackets") << "login failed (token expired): retry" << "login failed (token expired): retry";
        QTest::newRow("a key after a quoted name") << "x){\"pwd\" note=hello" << "x){\"pwd\" note=hello";
    }
    void quotedKeysInsideBrackets() { verifyLine(); }

    // The short keys of an expiry hide a card's expiry; a key of one word
    // says nothing of a long number under it, which is hidden too, and one
    // that says when shows its time.
    void shortExpiryKeys_data()
    {
        addLines();
        QTest::newRow("exp") << "exp=12/28" << "exp=******";
        QTest::newRow("exp, JSON") << "{\"exp\":\"12/28\"}" << "{\"exp\":\"******\"}";
        QTest::newRow("validity") << "validity=12/28" << "validity=******";
        QTest::newRow("exp on a path") << "card.exp=12/28" << "card.exp=******";
        QTest::newRow("a time under exp") << "{\"exp\":1712345678}" << "{\"exp\":******}";
        QTest::newRow("a product's term under exp") << "exp=2024-06-30" << "exp=2024-06-30";
        QTest::newRow("a time under a key that says when") << "expireTime=1712345678" << "expireTime=1712345678";
        QTest::newRow("a time under what expires") << "couponExpire=1712345678" << "couponExpire=1712345678";
    }
    void shortExpiryKeys() { verifyLine(); }

    // JSON inside JSON at any depth: within the escapes the mask reads, the
    // value alone is masked; deeper, a secret's key hides the rest of its
    // text; a key that names no secret keeps its value.
    void jsonInsideJson_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("secret");
        for (int depth = 1; depth <= 8; ++depth) {
            for (const char *key : {"password", "pwd", "smsCode", "token"})
                QTest::addRow("%s, %d levels", key, depth) << QString::fromLatin1(key) << depth << true;
            QTest::addRow("note, %d levels", depth) << QStringLiteral("note") << depth << false;
        }
    }
    void jsonInsideJson()
    {
        QFETCH(QString, key);
        QFETCH(int, depth);
        QFETCH(bool, secret);
        const QString value = QStringLiteral("Zk29xLpQ");
        const QString text = nested(key, value, depth);
        const QString line = NvLogMask::maskedText(text);
        if (!secret) {
            QCOMPARE(line, text);
            return;
        }
        QVERIFY2(!line.contains(value), qPrintable(line));
        QVERIFY2(!NvLogMask::maskedText(text, text.indexOf(value) + 3).contains(value.left(3)), qPrintable(line));
        // What comes before the key is kept, and the key.
        const qsizetype keyEnd = text.indexOf(key) + key.size();
        QCOMPARE(line.left(keyEnd), text.left(keyEnd));
        // Within the escapes read (five levels: fifteen backslashes), only the value is masked.
        if (depth <= 5)
            QCOMPARE(line, QString(text).replace(value, NvLogMask::kMask));
        // A text beside it, after the deep one closes, is read as any text.
        const QString beside = QStringLiteral("[") + text + QStringLiteral(",{\"pwd\":\"Yq81wQ\",\"note\":\"kept\"}]");
        const QString besideLine = NvLogMask::maskedText(beside);
        QVERIFY2(!besideLine.contains(value) && !besideLine.contains(QStringLiteral("Yq81wQ")) && besideLine.contains(QStringLiteral("kept")),
                 qPrintable(besideLine));
    }

    // However deep, the mask reads each character a bounded number of times.
    void jsonInsideJsonCostsItsLength()
    {
        const QString text = nested(QStringLiteral("password"), QStringLiteral("Zk29xLpQ"), 8);
        const qint64 small = reads([&] { NvLogMask::maskedText(text.repeated(20)); });
        const qint64 large = reads([&] { NvLogMask::maskedText(text.repeated(80)); });
        verifyLinear(small, text.size() * 20, large, text.size() * 80);
    }
};

QUORVEL_TEST_MAIN(TestLogMaskKeyShapes)
#include "tst_logmask_keyshapes.moc"
