#include "tst_logmask.h"

// Where a value ends, read from the text as it is written: an escape is the
// value's own character, a string literal's prefix opens it, a host after
// "@" tells the credentials before it, a table's cell names the one beside
// it, a quote written as an escape or in print is a quote, and a query's
// parameter ends at a blank.
class TestLogMaskEnds : public LogMaskTest
{
    Q_OBJECT

    // Each row: the text, what must not show, what must (split on "|").
    static void addColumns()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<QString>("shown");
    }

    static void verifyRow(const QString &line, const QString &text, const QString &hidden, const QString &shown)
    {
        for (const QString &secret : hidden.split(u'|', Qt::SkipEmptyParts))
            QVERIFY2(!line.contains(secret), qPrintable(QStringLiteral("shows %1:\n  %2\n  %3").arg(secret, text, line)));
        for (const QString &kept : shown.split(u'|', Qt::SkipEmptyParts))
            QVERIFY2(line.contains(kept), qPrintable(QStringLiteral("hides %1:\n  %2\n  %3").arg(kept, text, line)));
    }

    static void verifyMasked()
    {
        QFETCH(QString, text);
        QFETCH(QString, hidden);
        QFETCH(QString, shown);
        verifyRow(NvLogMask::maskedText(text), text, hidden, shown);
    }

private Q_SLOTS:
    // A percent-escape in a value is a character of the value: only a mark
    // written as deep as the value's separator ends it.
    void escapedMarksAreTheValues_data()
    {
        addColumns();
        QTest::newRow("escaped & and :") << "pwd=Ab%26cd%3Aef&page=1" << "cd|%3Aef" << "&page=1";
        QTest::newRow("escaped =") << "token=ab%26cd%3Def" << "cd%3Def" << "token=";
        QTest::newRow("escaped blank") << "pin=12%2034&n=1" << "%2034" << "&n=1";
        QTest::newRow("escaped ;") << "sid=x7%3Bq9z; lang=zh" << "q9z" << "; lang=zh";
        QTest::newRow("escaped twice") << "pwd=Ab%2526cd&n=1" << "%2526cd" << "&n=1";
        QTest::newRow("escaped quote in a quoted value") << "pwd=\"ab%22cdef\" next" << "cdef" << " next";
        QTest::newRow("escaped quote and blank") << "pwd=\"ab%22 cd9f\" next" << "cd9f" << " next";
        QTest::newRow("escaped # and & before the host") << "mysql://invest:Dragon%26869%23np@10.0.3.17:3306/p2p"
                                                          << "Dragon|869|%23np" << "@10.0.3.17:3306/p2p";
        // A query escaped whole inside a parameter: its own marks are as deep as its separators.
        QTest::newRow("a query escaped whole") << "next=%2Fpay%3Fpwd%3Dabc9%26page%3D2" << "abc9" << "%26page%3D2";
        // HTML's references and JSON's escapes are the writing of the text around the value.
        QTest::newRow("HTML's &amp; between pairs") << "a?x=1&amp;pwd=Zq81&amp;page=2" << "Zq81" << "page=2";
        QTest::newRow("JSON's \\u0026 between pairs") << "{\"u\":\"/p?pwd=Zq81\\u0026page=2\"}" << "Zq81" << "page=2";
    }
    void escapedMarksAreTheValues() { verifyMasked(); }

    // The app's line for a web page's address reads the same ends.
    void escapedMarksInAnAddressLine()
    {
        const QString url = QStringLiteral("https://m.example/pay?pwd=Ab%26cd%3Aef&x=1#top");
        const QString line = NvLogMask::maskedUrlForLine(url, 4096);
        verifyRow(line, url, QStringLiteral("cd|%3Aef"), QStringLiteral("&x=1#top|https://m.example/pay?pwd="));
    }

    // A string literal's prefix opens the value: the literal is the value.
    void literalPrefixOpensTheValue_data()
    {
        addColumns();
        QTest::newRow("u") << "code=u\"822729\"" << "822729" << "code=u\"";
        QTest::newRow("U") << "code=U\"822729\"" << "822729" << "U\"";
        QTest::newRow("L") << "passwd=L\"wide123\"" << "wide123" << "L\"";
        QTest::newRow("u8") << "passwd=u8\"utf8pw1\"" << "utf8pw1" << "u8\"";
        QTest::newRow("u8R raw") << "token=u8R\"(Zx9!q)\" n=1" << "Zx9" << "n=1";
        QTest::newRow("b single") << "token=b'YWJjZGVm'" << "YWJjZGVm" << "b'";
        QTest::newRow("rb") << "pwd=rb\"k3y s\" next" << "k3y" << " next";
        QTest::newRow("Br") << "pwd=Br'k3y' next" << "k3y" << " next";
        QTest::newRow("f") << "secret: f\"{seed}x81\"" << "x81" << "f\"";
        QTest::newRow("@") << "pin=@\"4455\"" << "4455" << "@\"";
        QTest::newRow("C# $@") << "pwd=$@\"c:\\p w\" end" << "c:|p w" << " end";
        QTest::newRow("Chinese key") << "密码：L\"wide123\"" << "wide123" << "";
        // No prefix: what follows the quote is no literal of it.
        QTest::newRow("a word before a quote") << "name=bob\"s x" << "" << "x";
    }
    void literalPrefixOpensTheValue() { verifyMasked(); }

    // A user and a password before "@" and a host, without a scheme.
    void credentialsBeforeAHost_data()
    {
        addColumns();
        QTest::newRow("Go's tcp()") << "dsn=p2p_app:Apple96ku30@tcp(10.0.3.17:3306)/p2p" << "Apple96ku30" << "p2p_app:|@tcp(10.0.3.17:3306)/p2p";
        QTest::newRow("Go's unix()") << "open app:Pw88x@unix(/tmp/mysql.sock)/db" << "Pw88x" << "@unix(/tmp/mysql.sock)/db";
        QTest::newRow("Go's no host") << "open app:Pw88x@/db?parseTime=true" << "Pw88x" << "@/db?parseTime=true";
        QTest::newRow("Oracle's //") << "url=jdbc:oracle:thin:scott/mima629463@//10.0.3.30:1521/orcl" << "mima629463"
                                     << "jdbc:oracle:thin:scott/|@//10.0.3.30:1521/orcl";
        QTest::newRow("Oracle's TNS") << "connect scott/Tg7x9@(DESCRIPTION=(HOST=db))" << "Tg7x9" << "scott/";
        QTest::newRow("host and port") << "redis admin:S3cr3t!x@cache.local:6379" << "S3cr3t|!x" << "@cache.local:6379";
        QTest::newRow("localhost") << "amqp guest:Gu3st!@localhost:5672" << "Gu3st" << "@localhost:5672";
        QTest::newRow("a password with marks") << "dsn=u:p%40ss/w:d@tcp(h:1)/x" << "%40ss|w:d" << "@tcp(h:1)/x";
        // No user and password of a host: a module's version, an object's hash, an e-mail address.
        QTest::newRow("a Go module's path") << "/go/pkg/mod/github.com/go-sql-driver/mysql@v1.7.1/packets.go:12" << ""
                                            << "go-sql-driver/mysql@v1.7.1/packets.go";
        QTest::newRow("an object's hash") << "at java.lang.Object@6d06d69c" << "" << "java.lang.Object@6d06d69c";
        QTest::newRow("a version, no host") << "npm i left/pad@latest" << "" << "left/pad@latest";
    }
    void credentialsBeforeAHost() { verifyMasked(); }

    // A table's cell that holds a key names the value of the cell beside it.
    void tableCellNamesTheNext_data()
    {
        addColumns();
        QTest::newRow("th, td") << "<th>payPwd</th><td>477841</td>" << "477841" << "<th>payPwd</th><td>";
        QTest::newRow("td, td") << "<tr><td>password</td><td>Zq81x</td></tr>" << "Zq81x" << "<td>password</td>";
        QTest::newRow("blanks between") << "<tr>\n  <th>交易密码</th>\n  <td>477841</td>\n</tr>" << "477841" << "交易密码";
        QTest::newRow("a record's cell") << "<tr><td>orderNo</td><td>ORD-20241217-01</td></tr>" << "" << "ORD-20241217-01";
        QTest::newRow("a plain cell") << "<tr><td>status</td><td>ok</td></tr>" << "" << "<td>ok</td>";
        // Only the cell beside: a header row names no cell of the next row.
        QTest::newRow("a header row") << "<tr><th>user</th><th>password</th></tr><tr><td>bob</td></tr>" << "" << "<td>bob</td>";
    }
    void tableCellNamesTheNext() { verifyMasked(); }

    // Quotes as other writers write them, and secrets after their own words.
    void quotesAndWordsOfOtherWriters_data()
    {
        addColumns();
        QTest::newRow("curly quotes, Chinese key") << "“支付密码”：123456，ok" << "123456" << "“支付密码”|ok";
        QTest::newRow("curly quotes, key") << "{“password”: “Secr3t99”}" << "Secr3t99" << "“password”";
        QTest::newRow("curly single quotes") << "‘token’: abc123XYZ" << "abc123XYZ" << "‘token’";
        QTest::newRow("a curly quoted value") << "pwd=“a b9” next" << "a b9" << " next";
        QTest::newRow("a cookie's quoted value") << "Cookie: token=\"FHmR+x9/q=\"; lang=zh-CN" << "FHmR|x9|q=" << "lang=zh-CN";
        QTest::newRow("\\x22 quotes") << "{\\x22password\\x22:\\x22Forever8020\\x22,\\x22n\\x22:1}" << "Forever8020" << "\\x22n\\x22:1";
        QTest::newRow("\\x22 unquoted key") << "body={\\x22pwd\\x22:\\x22Ab cd\\x22}" << "Ab|cd" << "";
        QTest::newRow("ldapsearch -w") << "ldapsearch -x -D cn=admin,dc=q -w Qwerty95223 -b dc=q" << "Qwerty95223" << "-b dc=q";
        QTest::newRow("AUTH PLAIN") << "C: AUTH PLAIN AGpvaG4AcGFzc3dvcmQxMjM=" << "AGpvaG4AcGFzc3dvcmQxMjM" << "AUTH PLAIN";
        QTest::newRow("AUTH XOAUTH2") << "AUTH XOAUTH2 dXNlcj1zb21ldXNlcgFhdXRo" << "dXNlcj1zb21ldXNlcgFhdXRo" << "AUTH XOAUTH2";
        QTest::newRow("AUTH with no credentials") << "S: 334 AUTH LOGIN ok" << "" << "AUTH LOGIN ok";
        QTest::newRow("会话ID") << "会话ID：04DA83D5E1F2A3B4C5，状态：有效" << "04DA83D5" << "状态：有效";
        QTest::newRow("會話") << "會話：QkJ8zz91" << "QkJ8zz91" << "會話：";
    }
    void quotesAndWordsOfOtherWriters() { verifyMasked(); }

    // A masked value stops at its structure's end: a query's parameter at a
    // blank, an HTTP date under an expiry's key keeps its comma and blanks.
    void valueStopsAtItsEnd_data()
    {
        addColumns();
        QTest::newRow("request line") << "\"GET /login?user=a&pwd=x9Qz HTTP/1.1\" 200 512" << "x9Qz" << " HTTP/1.1\" 200 512";
        QTest::newRow("first parameter") << "POST /pay?token=abc123 HTTP/2" << "abc123" << " HTTP/2";
        QTest::newRow("form body") << "body: a=1&pin=4455 sent" << "4455" << " sent";
        // Words after the blank that run on to the query's next pair are the value's.
        QTest::newRow("a query going on after a blank") << "/p?pwd=Q537XZ Q537YZ&x=1 HTTP/1.1" << "Q537XZ|Q537YZ" << "&x=1 HTTP/1.1";
        QTest::newRow("a phrase after a key, no query") << "password = correct horse9 battery" << "correct|horse9|battery" << "";
        QTest::newRow("cookie's Expires") << "Set-Cookie: sid=abc123def; Expires=Wed, 17 Dec 2025 10:00:00 GMT; Path=/"
                                          << "abc123def" << "Expires=Wed, 17 Dec 2025 10:00:00 GMT; Path=/";
        QTest::newRow("RFC 850 date") << "Set-Cookie: SESSION=abc9; expires=Wednesday, 17-Dec-25 10:00:00 GMT; HttpOnly"
                                      << "abc9" << "expires=Wednesday, 17-Dec-25 10:00:00 GMT; HttpOnly";
        // A card's expiry is no HTTP date.
        QTest::newRow("a card's expiry") << "exp=12/28, cvv ok" << "12/28" << "";
    }
    void valueStopsAtItsEnd() { verifyMasked(); }

    // Hostile texts of these shapes cost their length.
    void costGrowsWithTheText_data()
    {
        addCostShapes({QStringLiteral("pwd=a%26"), QStringLiteral("a:b@"), QStringLiteral("x:y@tcp("), QStringLiteral("<td>pwd</td>"),
                       QStringLiteral("code=u"), QStringLiteral("\\x22"), QStringLiteral("Cookie: t=\"a"), QStringLiteral("会话ID"),
                       QStringLiteral("Expires=Wed, "), QStringLiteral("?pwd=a "), QStringLiteral("AUTH PLAIN ")});
    }
    void costGrowsWithTheText() { verifyCostGrowsWithTheText(); }
};

QUORVEL_TEST_MAIN(TestLogMaskEnds)
#include "tst_logmask_maskends.moc"
