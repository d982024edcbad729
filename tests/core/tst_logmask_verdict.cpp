#include "tst_logmask.h"

// The verdict on a key only grows with what it holds: a secret's word
// anywhere in it, joined or apart, before or after any other word, makes it
// a secret's key, unless the word holding it is an ordinary word, or the key
// says only what kind of record of a code it is and holds a flag or a count.
// A word that says nothing (text, value, field, an "m" before) passes the
// verdict on. A secret's value runs to the end of its structure. Expected
// values are written from those rules, by hand.
class TestLogMaskVerdict : public LogMaskTest
{
    Q_OBJECT

    // `words` written in a case style: camel, snake, kebab, upper, dotted,
    // joined in lower case.
    static QString written(const QStringList &words, const QString &style)
    {
        if (style == QLatin1String("camel")) {
            QString out = words.first();
            for (const QString &word : words.mid(1))
                out += word.left(1).toUpper() + word.mid(1);
            return out;
        }
        if (style == QLatin1String("snake"))
            return words.join(u'_');
        if (style == QLatin1String("kebab"))
            return words.join(u'-');
        if (style == QLatin1String("upper"))
            return words.join(u'_').toUpper();
        if (style == QLatin1String("dotted"))
            return words.join(u'.');
        return words.join(QString()).toLower();
    }

    static void verifyLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(NvLogMask::maskedText(text), expected);
    }

    static void addLines()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
    }

private Q_SLOTS:
    // Every prefix, known words and short tokens no table knows, before every
    // secret's word, before every word that says nothing or a number's, in
    // every case style: a secret's key, in a form, in JSON and after ": ".
    void aSecretsWordAnywhere_data()
    {
        QTest::addColumn<QString>("style");
        for (const char *style : {"camel", "snake", "kebab", "upper", "dotted", "joined"})
            QTest::newRow(style) << QString::fromLatin1(style);
    }
    void aSecretsWordAnywhere()
    {
        QFETCH(QString, style);
        const QStringList prefixes = {"", "enc", "tx", "temp", "sso", "wallet", "img", "sms", "m", "x", "pay", "login"};
        const QStringList secrets = {"pin", "pass", "pwd", "cvv", "otp", "vcode", "ticket", "token", "sig", "sid", "sess", "tkn", "auth"};
        const QStringList suffixes = {"", "text", "value", "field", "input", "label", "str", "no", "num"};
        QList<LogMaskCases::Case> cases;
        int n = 0;
        for (const QString &prefix : prefixes) {
            for (const QString &secret : secrets) {
                for (const QString &suffix : suffixes) {
                    QStringList words;
                    for (const QString &word : {prefix, secret, suffix})
                        if (!word.isEmpty())
                            words << word;
                    const QString key = written(words, style);
                    QVERIFY2(NvLogMask::isSecretKey(key), qPrintable(key));
                    const QString value = QStringLiteral("Qk%1vT").arg(++n);
                    for (const QString &text : {key + u'=' + value + QStringLiteral("&n=1"),
                                                QStringLiteral("{\"") + key + QStringLiteral("\":\"") + value + QStringLiteral("\"}"),
                                                key + QStringLiteral(": ") + value})
                        cases.append({text + LogMaskCases::tail(), {value}, {LogMaskCases::tail()}, key});
                }
            }
        }
        verifyCases(cases);
    }

    // An ordinary word that holds a secret's word is none; a secret's word
    // itself, inflected or made of two, is one.
    void ordinaryWords_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("secret");
        for (const char *key : {"hairpin", "kingpin", "spinner", "mapping", "shopping", "compass", "bypass", "shippingFee",
                                "monkeyTest", "keyboardType", "designName", "assignedTo", "bidNumber", "validNo", "transId"})
            QTest::newRow(key) << QString::fromLatin1(key) << false;
        for (const char *key : {"password", "passport", "passcode", "pincode", "pins", "tokens", "passkey", "encpin", "walletpin",
                                "firstpass", "pinblock", "tkn", "combidNo", "useridNo", "certificateNo", "ssoticket", "ticketId"})
            QTest::newRow(key) << QString::fromLatin1(key) << true;
    }
    void ordinaryWords()
    {
        QFETCH(QString, key);
        QFETCH(bool, secret);
        QCOMPARE(NvLogMask::isSecretKey(key), secret);
        QCOMPARE(NvLogMask::maskedText(key + QStringLiteral("=Zk29xLpQ")), key + (secret ? QStringLiteral("=******") : QStringLiteral("=Zk29xLpQ")));
    }

    // A part that says nothing passes the verdict to the part before it.
    void wordsThatSayNothing_data()
    {
        addLines();
        QTest::newRow("an expiry's text") << "self.expiry.text = 04/24" << "self.expiry.text = ******";
        QTest::newRow("a ticket's value") << "ticket.value=ST-1234-abc" << "ticket.value=******";
        QTest::newRow("auth's value") << "auth.value=abcdef123" << "auth.value=******";
        QTest::newRow("a member's m") << "mVcode = 718263" << "mVcode = ******";
        QTest::newRow("a code's field") << "smsVcodeField: 88ew" << "smsVcodeField: ******";
        QTest::newRow("an access key's number") << "sk_no=Zk29xLpQ" << "sk_no=******";
        QTest::newRow("a name's text, joined") << "namestr=Zk29xLpQ" << "namestr=******";
        QTest::newRow("an expiry joined to its date") << "couponexpiredate=12/28" << "couponexpiredate=******";
        QTest::newRow("an expiry's date on a path") << "card.exp.date=12/28" << "card.exp.date=******";
        QTest::newRow("a card's number still a card's") << "bankNo=Zk29xLpQ" << "bankNo=******";
        // Rows that each rule alone hides: a word that says nothing after
        // the key's words, a member's "m" before them, one joined to the
        // last word, and what the key is about read only as written.
        QTest::newRow("after the words: a value") << "skValue=Zk29xLpQ" << "skValue=******";
        QTest::newRow("after the words: a text") << "holder_text: Zk29xLpQ" << "holder_text: ******";
        QTest::newRow("a member's m, a key of two letters") << "mSk = Zk29xLpQ" << "mSk = ******";
        QTest::newRow("a member's m, a name") << "mName = Zk29xLpQ" << "mName = ******";
        QTest::newRow("joined: a value") << "skvalue=Zk29xLpQ" << "skvalue=******";
        QTest::newRow("joined: a text") << "holdertext=Zk29xLpQ" << "holdertext=******";
        QTest::newRow("a card's bank's number, still a card's") << "cardBankNo=Zk29xLpQ" << "cardBankNo=******";
    }
    void wordsThatSayNothing() { verifyLines(); }

    // What kind of record of a code a key names keeps a flag or a count,
    // never a code; so does a key that shows whether a secret is set.
    void aCodesKindOfRecord_data()
    {
        addLines();
        QTest::newRow("a code's length") << "codeLength=6" << "codeLength=6";
        QTest::newRow("a code under it") << "codeLength=482913" << "codeLength=******";
        QTest::newRow("a code's type, joined") << "logincodetype=1" << "logincodetype=1";
        QTest::newRow("a code joined to no kind") << "userbankcode=482913" << "userbankcode=******";
        QTest::newRow("a field shown") << "showPasswordField=true" << "showPasswordField=true";
        QTest::newRow("a password under it") << "showPasswordField=hunter22" << "showPasswordField=******";
    }
    void aCodesKindOfRecord() { verifyLines(); }

    // A secret's value runs to the end of its structure: a quote, a blank,
    // the form's "&" before the next pair, a bracket it did not open.
    void valuesRunToTheirEnd_data()
    {
        addLines();
        QTest::newRow("a comma") << "password=Qk8V,x3Lm&n=1" << "password=******&n=1";
        QTest::newRow("a semicolon, then a form's pair") << "password=Qk8V;x3Lm&a=1" << "password=******&a=1";
        QTest::newRow("an ampersand, then no pair") << "pwd=Qk8V&x3Lm" << "pwd=******";
        QTest::newRow("a Chinese comma") << "password=Qk8V，x3Lm" << "password=******";
        QTest::newRow("a wrapper") << "password: Optional(\"SqZAnjtXvS39\")" << "password: ******";
        QTest::newRow("the next pair in JSON") << "{\"pin\":123456,\"orderNo\":\"ORD-2016_01\"}" << "{\"pin\":******,\"orderNo\":\"ORD-2016_01\"}";
        QTest::newRow("the next key in words") << "sid：0，accountHolder is Zk29xLpQ" << "sid：******，accountHolder is ******";
        QTest::newRow("a Chinese sentence") << QString::fromUtf8("签名：abc/def+ghi=，ok") << QString::fromUtf8("签名：******，ok");
        QTest::newRow("a description's members") << "{password = abc123; name = x;}" << "{password = ******; name = ******;}";
        QTest::newRow("Basic credentials") << "Authorization: Basic aW52ZXN0b3I6QnJzRFRMU0ExMw== ok" << "Authorization: ****** ok";
        QTest::newRow("Bearer credentials") << "Authorization: Bearer abc.def== ok" << "Authorization: ****** ok";
        QTest::newRow("a scheme's pairs") << "Authorization: Token token=\"9944b09199c6\"" << "Authorization: ****** token=\"******\"";
        QTest::newRow("curl's user") << "curl -u investor0:BrsDTLSA13 https://x.example.com/" << "curl -u ****** https://x.example.com/";
        QTest::newRow("curl's user, long") << "curl --user 'investor0:BrsDTLSA13' -X GET" << "curl --user '******' -X GET";
        QTest::newRow("a short option's value") << "mysql -u root -pS3cr3tDbPw quorvel" << "mysql -u ****** -p****** quorvel";
        QTest::newRow("a password's option") << "sshpass -p 'x8Kd92Lm' ssh" << "sshpass -p '******' ssh";
        QTest::newRow("a key/value pair") << "{\"key\":\"smsCode\",\"value\":\"880192\"}" << "{\"key\":\"******\",\"value\":\"******\"}";
        QTest::newRow("a name/value pair") << "{\"name\":\"password\",\"value\":\"nXA$q4PsvT70\"}" << "{\"name\":\"******\",\"value\":\"******\"}";
        QTest::newRow("a name/value list") << "[{name: \"pwd\", value: \"nXA8q4PsvT70\"}, {name: \"remember\", value: \"on\"}]"
                                           << "[{name: \"******\", value: \"******\"}, {name: \"******\", value: \"on\"}]";
        QTest::newRow("YAML's name/value") << "- name: DB_PASSWORD\n  value: S3cr3tDbPw" << "- name: ******\n  value: ******";
        QTest::newRow("a key in corner brackets") << QString::fromUtf8("「密码」：u48yfun24") << QString::fromUtf8("「密码」：******");
        QTest::newRow("a key in lenticular brackets") << QString::fromUtf8("【验证码】742711") << QString::fromUtf8("【验证码】******");
        QTest::newRow("a key in back quotes") << "UPDATE t SET `pay_pwd`='gJYnMSzEfh47'" << "UPDATE t SET `pay_pwd`='******'";
    }
    void valuesRunToTheirEnd() { verifyLines(); }

    // A code before the words that name it is hidden as after them.
    void aCodeBeforeItsName_data()
    {
        addLines();
        QTest::newRow("in Chinese") << QString::fromUtf8("742711是您的验证码，5分钟内有效") << QString::fromUtf8("******是您的验证码，5分钟内有效");
        QTest::newRow("in English") << "742711 is your verification code" << "****** is your verification code";
        QTest::newRow("after it, in traditional Chinese") << QString::fromUtf8("您的驗證碼為 742711，請於5分鐘內輸入")
                                                         << QString::fromUtf8("您的驗證碼為 ******，請於5分鐘內輸入");
        QTest::newRow("an OTP") << "Use 4821 is the OTP" << "Use ****** is the OTP";
        QTest::newRow("a year") << "2016 is the year" << "2016 is the year";
        QTest::newRow("an order's number") << "742711 is your order number" << "742711 is your order number";
    }
    void aCodeBeforeItsName() { verifyLines(); }

    // What support reads a failure by stays, by rule: a source file's line,
    // an error's domain and code, an address in hex, times and ids under
    // their keys; never what holds a secret's value.
    void whatSupportReads_data()
    {
        addLines();
        QTest::newRow("a source line") << "PayPasswordForm.cpp:218" << "PayPasswordForm.cpp:218";
        QTest::newRow("a QML line") << "file:///app/qml/PasswordPage.qml:47:5: QML Text" << "file:///app/qml/PasswordPage.qml:47:5: QML Text";
        QTest::newRow("a password beside it") << "PayPasswordForm.cpp:218 pwd=Zk29xLpQ" << "PayPasswordForm.cpp:218 pwd=******";
        QTest::newRow("an error's domain and code") << "Error Domain=NSURLErrorDomain Code=-1001 \"timed out\""
                                                   << "Error Domain=NSURLErrorDomain Code=-1001 \"timed out\"";
        QTest::newRow("a code after another word") << "sent Code=482913" << "sent Code=******";
        QTest::newRow("a failing URL") << "NSErrorFailingURLStringKey=https://api.example.com/v2/bond?bondId=88123&token=abc123x"
                                       << "NSErrorFailingURLStringKey=https://api.example.com/v2/bond?bondId=88123&token=******";
        QTest::newRow("an address in a back trace") << "at 0xc000010000 in main" << "at 0xc000010000 in main";
        QTest::newRow("a phone written after 0") << "call 013800138000 now" << "call ******8000 now";
        QTest::newRow("a time under a time's key") << "timegoBack=1712346066" << "timegoBack=1712346066";
        QTest::newRow("a bond's uuid") << "bonduuid=3f2a9c1e-8b7d-4e1a-9c2b-1234567890ab" << "bonduuid=3f2a9c1e-8b7d-4e1a-9c2b-1234567890ab";
        QTest::newRow("a repayment's id") << "repayId=201612141730470001" << "repayId=201612141730470001";
        QTest::newRow("a message's id") << "messageId=1712346066123" << "messageId=1712346066123";
        QTest::newRow("a coupon's expiry") << "coupon expireDate=2017-01-31" << "coupon expireDate=2017-01-31";
        QTest::newRow("no phone under an id's key") << "repayId=13800138000" << "repayId=******8000";
    }
    void whatSupportReads() { verifyLines(); }
};

QUORVEL_TEST_MAIN(TestLogMaskVerdict)
#include "tst_logmask_verdict.moc"
