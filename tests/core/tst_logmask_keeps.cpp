#include "tst_logmask.h"

// What support reads in other programs' lines stays, each by a rule of the
// text's structure, and a secret beside it is still hidden: a record's id
// after the letters that name its kind, a log line's own header, a source
// line of any language, an answer's result code, and what a key says of a
// secret that is none itself. Each table holds, for each rule, rows that
// only it keeps, and rows where the secret still wins. Expected values are
// written from those rules, by hand.
class TestLogMaskKeeps : public LogMaskTest
{
    Q_OBJECT

    static void addLines()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
    }
    static void verifyLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(NvLogMask::maskedText(text), expected);
    }

private Q_SLOTS:
    // A long run of digits is a person's number only where it could be one:
    // after the few upper-case letters that start a record's id, its digits
    // are the id's, unless they are a card (its length and check digit), a
    // phone or an ID number, or a card's key names them.
    void idsAfterTheirLetters_data()
    {
        addLines();
        QTest::newRow("a product's id") << "loaded product P2024121503 for bid" << "loaded product P2024121503 for bid";
        QTest::newRow("an invoice's number") << "invoice INV20241217104100000931 issued" << "invoice INV20241217104100000931 issued";
        QTest::newRow("a coupon's number, quoted") << "{\"coupon\":\"CP20241217008812\"}" << "{\"coupon\":\"CP20241217008812\"}";
        QTest::newRow("a template's id, joined by _") << "template SMS_186950042 sent" << "template SMS_186950042 sent";
        QTest::newRow("a transaction's number, joined by -") << "txn T-2026050100017 done" << "txn T-2026050100017 done";
        QTest::newRow("eight letters") << "ref ABCDEFGH123456789 ok" << "ref ABCDEFGH123456789 ok";
        // Where the rule does not hold, the run is a long run.
        QTest::newRow("nine letters") << "ref ABCDEFGHI123456789 ok" << "ref ABCDEFGHI******6789 ok";
        QTest::newRow("lower-case letters") << "uid123456789 ok" << "uid******6789 ok";
        QTest::newRow("letters inside a word") << "abcP2024121503" << "abcP******1503";
        QTest::newRow("too many digits for an id") << "ref P1234567890123456789012345 ok" << "ref P******2345 ok";
        QTest::newRow("two joins") << "SMS__186950042" << "SMS__******0042";
        QTest::newRow("no letters") << "id 2024121503 ok" << "id ******1503 ok";
        // A person's number after the letters is still one.
        QTest::newRow("a card after letters") << "order P6222021234567894 shown" << "order P******7894 shown";
        QTest::newRow("a card by its check digit") << "ref VI4111111111111111 ok" << "ref VI******1111 ok";
        QTest::newRow("a phone after letters") << "user U13800138000 ok" << "user U******8000 ok";
        QTest::newRow("an ID number after letters") << "ID11010519491231002X" << "ID******1002X";
        QTest::newRow("a card's key names it") << "cardNo=P2024121503" << "cardNo=******";
        QTest::newRow("a card's Chinese key") << QString::fromUtf8("卡号：CP20241217008812") << QString::fromUtf8("卡号：******");
    }
    void idsAfterTheirLetters() { verifyLines(); }

    // A log line's own header: a time of day's seconds and their fraction
    // end a number (Android's process and thread ids after them are no
    // group of it), and seconds since 1970 with their fraction are a time.
    void aLinesOwnHeader_data()
    {
        addLines();
        QTest::newRow("Android's header") << "12-17 10:21:40.118  4721  4721 D Tag: ready"
                                          << "12-17 10:21:40.118  4721  4721 D Tag: ready";
        QTest::newRow("a comma before the fraction") << "2024-12-17 10:21:40,118 138 0013 run" << "2024-12-17 10:21:40,118 138 0013 run";
        QTest::newRow("nanoseconds") << "10:21:40.123456789  4721  4721 I" << "10:21:40.123456789  4721  4721 I";
        QTest::newRow("seconds since 1970, microseconds") << "1734402093.456789 cpu=3" << "1734402093.456789 cpu=3";
        QTest::newRow("seconds since 1970, milliseconds") << "ts 1734402093.456 up" << "ts 1734402093.456 up";
        // What is no such header is read as before.
        QTest::newRow("a phone after the time") << "10:21:40.118 13800138000" << "10:21:40.118 ******8000";
        QTest::newRow("a fraction too long") << "10:21:40.6222021234567894" << "10:21:40.******7894";
        QTest::newRow("no time before the fraction") << "v 40.118 4721 4721 x" << "v 40.******4721 x";
        QTest::newRow("seconds without their fraction") << "at 1734402093 up" << "at ******2093 up";
        QTest::newRow("cents, no fraction of a second") << "at 1734402093.45 up" << "at ******2093.45 up";
        QTest::newRow("no time since 1970") << "at 4734402093.456789 up" << "at ******2093.456789 up";
    }
    void aLinesOwnHeader() { verifyLines(); }

    // A source file's name before its line's number is no key, in any
    // language's back trace; anywhere else its words are a key's.
    void sourceLines_data()
    {
        addLines();
        QTest::newRow("Go") << "panic: card.go:88 +0x1a4" << "panic: card.go:88 +0x1a4";
        QTest::newRow("C#") << "at Quorvel.CardService.Pay() in /src/CardService.cs:line 57"
                            << "at Quorvel.CardService.Pay() in /src/CardService.cs:line 57";
        QTest::newRow("Rust") << "at src/card.rs:88:5" << "at src/card.rs:88:5";
        QTest::newRow("C") << "token.c:120: assertion failed" << "token.c:120: assertion failed";
        QTest::newRow("Python") << "  File \"/app/reset_password.py\", line 88, in reset"
                                << "  File \"/app/reset_password.py\", line 88, in reset";
        QTest::newRow("C++") << "at PayPasswordForm.cpp:218 ok" << "at PayPasswordForm.cpp:218 ok";
        // A secret's word wins where no line's number follows.
        QTest::newRow("a key named as a file") << "pwd.go=hunter22" << "pwd.go=******";
        QTest::newRow("a password's key of one letter more") << "password.c: hunter22" << "password.c: ******";
        QTest::newRow("a file's name, then a value") << "PayPasswordForm.cpp=hunter22" << "PayPasswordForm.cpp=******";
    }
    void sourceLines() { verifyLines(); }

    // The bare "code" is a one-time code's, but for an answer's result: a
    // code that is a name, or a number beside the answer's message. Every
    // other code's key stays a secret's, message or not.
    void answersResults_data()
    {
        addLines();
        QTest::newRow("a number before a message") << "{\"code\":0,\"msg\":\"ok\"}" << "{\"code\":0,\"msg\":\"ok\"}";
        QTest::newRow("a number after a message") << "{\"message\":\"token expired\",\"code\":40101}"
                                                  << "{\"message\":\"token expired\",\"code\":40101}";
        QTest::newRow("a message's key with a separator") << "code=-1, err_msg=denied" << "code=-1, err_msg=denied";
        QTest::newRow("a name") << "{\"code\":\"E_BALANCE_LOW\",\"data\":null}" << "{\"code\":\"E_BALANCE_LOW\",\"data\":null}";
        QTest::newRow("gRPC's name") << "rpc error: code = DeadlineExceeded desc = context deadline exceeded"
                                     << "rpc error: code = DeadlineExceeded desc = context deadline exceeded";
        QTest::newRow("a name on a path") << "code: ACQ.TRADE_HAS_SUCCESS" << "code: ACQ.TRADE_HAS_SUCCESS";
        // Still a one-time code.
        QTest::newRow("a number, no message") << "{\"code\":0,\"data\":1}" << "{\"code\":******,\"data\":1}";
        QTest::newRow("a message two members away") << "{\"msg\":\"ok\",\"x\":1,\"code\":0}" << "{\"msg\":\"ok\",\"x\":1,\"code\":******}";
        QTest::newRow("six digits beside a message") << "{\"code\":\"482913\",\"msg\":\"sent\"}" << "{\"code\":\"******\",\"msg\":\"sent\"}";
        QTest::newRow("a leading zero beside a message") << "{\"code\":\"0482\",\"msg\":\"sent\"}" << "{\"code\":\"******\",\"msg\":\"sent\"}";
        QTest::newRow("a picture's code") << "{\"code\":\"xKpDwE\",\"msg\":\"sent\"}" << "{\"code\":\"******\",\"msg\":\"sent\"}";
        QTest::newRow("one word") << "code=Unavailable" << "code=******";
        QTest::newRow("a name with a digit") << "code=E_BALANCE_LOW2" << "code=******";
        QTest::newRow("an app's code key beside a message") << "{\"smsCode\":\"4829\",\"msg\":\"sent\"}"
                                                            << "{\"smsCode\":\"******\",\"msg\":\"sent\"}";
        QTest::newRow("an app's code key, a name") << "verifyCode=E_BALANCE_LOW" << "verifyCode=******";
    }
    void answersResults() { verifyLines(); }

    // A word after a secret's word that names its length, its count of
    // tries, its limit or its lifetime: the key holds a figure, no secret.
    // A figure too long for one, or a value that is none, is hidden still.
    void whatAKeySaysOfASecret_data()
    {
        addLines();
        QTest::newRow("a password's least length") << "password.min-length=8" << "password.min-length=8";
        QTest::newRow("a PIN's tries") << "pinMaxAttempts: 5" << "pinMaxAttempts: 5";
        QTest::newRow("a code's limit") << "sms_code_limit=10" << "sms_code_limit=10";
        QTest::newRow("a code's lifetime in seconds") << "sms.code.expire-seconds=300" << "sms.code.expire-seconds=300";
        QTest::newRow("a token's lifetime, its unit after") << "tokenTtl=7200s" << "tokenTtl=7200s";
        QTest::newRow("a code's term in Chinese") << QString::fromUtf8("验证码有效期：300秒") << QString::fromUtf8("验证码有效期：300秒");
        QTest::newRow("a term in minutes") << "validity=5 minutes" << "validity=5 minutes";
        // The secret's word wins over a value of no figure's shape.
        QTest::newRow("a password under a length") << "password.min-length=hunter2" << "password.min-length=******";
        QTest::newRow("six digits under a length") << "password.min-length=123456" << "password.min-length=******";
        QTest::newRow("six digits under a lifetime") << "sms.code.expire-seconds=482913" << "sms.code.expire-seconds=******";
        QTest::newRow("a card's expiry under a term") << QString::fromUtf8("有效期：1228") << QString::fromUtf8("有效期：******");
        QTest::newRow("no unit the rows know") << "token.timeout=5q" << "token.timeout=******";
    }
    void whatAKeySaysOfASecret() { verifyLines(); }

    // Each kept shape, repeated by a hostile server, costs its length.
    void keptShapesCostTheirLength_data() { addCostShapes(LogMaskCases::keptCostShapes()); }
    void keptShapesCostTheirLength() { verifyCostGrowsWithTheText(); }
};

QUORVEL_TEST_MAIN(TestLogMaskKeeps)
#include "tst_logmask_keeps.moc"
