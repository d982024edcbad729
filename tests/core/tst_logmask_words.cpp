#include "tst_logmask.h"

#include "core/NvLogMaskKeys.h"

// A key read as its words, however it is written: brackets of any number
// and balance, quotes, tags and a path's parts around it; camel, snake,
// kebab and upper case, digits and words joined in one case. The rules then
// read the words: a secret's word anywhere wins, a record's word excuses a
// code only whole, an expiry's key in every writing keeps a product's term.
// Expected values follow from those rules, worked by hand.
class TestLogMaskWords : public LogMaskTest
{
    Q_OBJECT

    // A key's words written every way servers write keys: camel, snake,
    // upper and kebab case, and joined in lower case.
    static QStringList writingsOf(const QStringList &words)
    {
        QStringList out;
        for (const LogMaskCases::WordsWriting &writing : LogMaskCases::wordsWritings())
            out << writing.write(words);
        out << words.join(QString()).toLower();
        return out;
    }

    // The pairs a key and its value are written in: a form, JSON, "key: value".
    static QStringList pairsOf(const QString &key, const QString &value)
    {
        return {QStringLiteral("a=1&") + key + u'=' + value + QStringLiteral("&n=1"),
                QStringLiteral("{\"") + key + QStringLiteral("\":\"") + value + QStringLiteral("\",\"n\":1}"),
                QStringLiteral("params ") + key + QStringLiteral(": ") + value};
    }

    // Cases of `key` holding `value` in every pair: hidden, or shown.
    static void addPairs(QList<LogMaskCases::Case> &cases, const QString &key, const QString &value, bool hidden)
    {
        for (const QString &text : pairsOf(key, value))
            cases.append({text + LogMaskCases::tail(), hidden ? QStringList{value} : QStringList{},
                          hidden ? QStringList{LogMaskCases::tail()} : QStringList{value, LogMaskCases::tail()}, key});
    }

    // A key of `secret` a value masks in free text, in an answer and in a map.
    static void verifySecretKey(const QString &key, bool secret)
    {
        QVERIFY2(NvLogMask::isSecretKey(key) == secret, qPrintable(key));
        const QString value = QStringLiteral("Qz81kpw");
        QVERIFY2(NvLogMask::describeMasked(QJsonObject{{key, value}}, 4096).contains(value) != secret, qPrintable(key));
        QVERIFY2(NvLogMask::describe(QVariant(NvLogMask::masked(QVariantMap{{key, value}}))).contains(value) != secret, qPrintable(key));
    }

private Q_SLOTS:
    // The reading itself: a key's parts, each as its words in lower case.
    void keysReadAsWords_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("words"); // parts parted by "|", words by " "
        QTest::newRow("doubled brackets") << "user[[pwd]]" << "user|pwd";
        QTest::newRow("a bracket closed twice") << "member[pwd]]" << "member|pwd";
        QTest::newRow("brackets around") << "[[payPwd]]" << "pay pwd";
        QTest::newRow("quoted, in brackets") << "\"[pwd]\"" << "pwd";
        QTest::newRow("a bracket left open") << "data[pwd" << "data|pwd";
        QTest::newRow("a tag's name") << "<data[verifyCode]>" << "data|verify code";
        QTest::newRow("a closing tag") << "</pwd>" << "pwd";
        QTest::newRow("a path") << "data.bank.Code" << "data|bank|code";
        QTest::newRow("full width") << QString::fromUtf8("ｕｓｅｒ［ｐｗｄ］") << "user|pwd";
        QTest::newRow("brackets percent-escaped") << "user%5B%5Bpwd%5D%5D" << "user|pwd";
        QTest::newRow("camel") << "loginCodeValue" << "login code value";
        QTest::newRow("snake") << "pay_code_input" << "pay code input";
        QTest::newRow("upper") << "TFA_CODE_NEW" << "tfa code new";
        QTest::newRow("kebab") << "x-api-key" << "x api key";
        QTest::newRow("a digit after a word") << "mfaCode2" << "mfa code 2";
        QTest::newRow("a digit, then Chinese") << QString::fromUtf8("CVV2码") << QString::fromUtf8("cvv 2 码");
        QTest::newRow("joined: a PIN") << "paypin" << "paypin";
        QTest::newRow("joined in upper case") << "TRADEPIN" << "tradepin";
        QTest::newRow("joined: a word after a code") << "logincodevalue" << "logincodevalue";
        QTest::newRow("joined: a record's word after another") << "userbankcode" << "userbankcode";
        QTest::newRow("joined: an expiry") << "couponexpiredate" << "couponexpiredate";
        QTest::newRow("joined: a word that ends in a record's") << "authenticitycode" << "authenticitycode";
        QTest::newRow("joined: one letter before a PIN") << "spin" << "spin";
        QTest::newRow("a PIN inside a word") << "shipping" << "shipping";
        QTest::newRow("a word that only ends in pass") << "compass" << "compass";
        QTest::newRow("an id after an s") << "transid" << "transid";
    }
    void keysReadAsWords()
    {
        QFETCH(QString, key);
        QFETCH(QString, words);
        QStringList parts;
        for (const QStringList &part : NvLogMask::Rules::keyWords(key))
            parts << part.join(u' ');
        QCOMPARE(parts.join(u'|'), words);
    }

    // Every secret's key inside brackets however many and however balanced,
    // in a form, JSON, "key: value" and a tag's name: its value is masked,
    // as a key the key's kind is a secret's.
    void secretKeysInAnyBrackets_data()
    {
        QTest::addColumn<QString>("shape"); // {k}: the key
        for (const char *shape : {"[[{k}]]", "[{k}]", "{k}[", "{k}]", "u[{k}]]"})
            QTest::newRow(shape) << QString::fromLatin1(shape);
    }
    void secretKeysInAnyBrackets()
    {
        QFETCH(QString, shape);
        QList<LogMaskCases::Case> cases;
        int n = 0;
        for (const LogMaskCases::Key &key : LogMaskCases::secretKeys()) {
            const QString written = QString(shape).replace(QLatin1String("{k}"), key.spelling);
            QVERIFY2(NvLogMask::isSecretKey(written), qPrintable(written));
            const LogMaskCases::Markers markers(++n);
            const QString v = markers.m;
            QStringList texts = pairsOf(written, v);
            texts << QStringLiteral("<") + written + u'>' + v + QStringLiteral("</") + written + u'>';
            for (const QString &text : texts)
                cases.append({text + LogMaskCases::tail(), {v}, {LogMaskCases::tail()}, written});
        }
        verifyCases(cases);
    }

    // The lines of the hostile set, as a server writes them.
    void secretKeysInAnyBracketsAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hidden");
        QTest::newRow("a form, doubled") << "a=1&user[[pwd]]=Qz81kpw" << "Qz81kpw";
        QTest::newRow("a form, closed twice") << "member[pwd]]=Qz81kpw&n=1" << "Qz81kpw";
        QTest::newRow("JSON") << "{\"[pwd]\":\"Qz81kpw\"}" << "Qz81kpw";
        QTest::newRow("JSON, doubled") << "{\"[[payPwd]]\":\"Qz81kpw\"}" << "Qz81kpw";
        QTest::newRow("key: value") << "params [loginPwd]: Qz81kpw" << "Qz81kpw";
        QTest::newRow("a tag") << "<data[verifyCode]>9100571</data[verifyCode]>" << "9100571";
        QTest::newRow("a Chinese key in brackets") << QString::fromUtf8("[[密码]]=Qz81kpw") << "Qz81kpw";
        QTest::newRow("a Chinese key in a tag") << QString::fromUtf8("<data[密码]>Qz81kpw</data[密码]>") << "Qz81kpw";
    }
    void secretKeysInAnyBracketsAsWritten()
    {
        QFETCH(QString, text);
        QFETCH(QString, hidden);
        const QString line = NvLogMask::maskedText(text + LogMaskCases::tail());
        QVERIFY2(!line.contains(hidden) && line.contains(LogMaskCases::tail()), qPrintable(line));
    }

    // A secret's word joined to the words around it in one case, lower or
    // upper, is the secret's word: what stands before it, at least two
    // letters, or after it (a value, an input, a text, a number).
    void joinedSecretWords()
    {
        const QStringList before = {"pay", "trade", "login", "atm", "withdraw", "user", "new", "old", "card", "app"};
        const QStringList after = {"", "value", "input", "text", "str"};
        QList<LogMaskCases::Case> cases;
        for (const QString &secret : {"pin", "pass", "pwd", "password", "otp", "token", "cvv", "sig", "code"}) {
            for (const QString &first : before) {
                // A code a kind of record names is a record's code ("tradecode"): no secret.
                if (secret == QLatin1String("code") && first == QLatin1String("trade"))
                    continue;
                for (const QString &last : after) {
                    for (const QString &key : {first + secret + last, (first + secret + last).toUpper(), first + secret + last + u'2'}) {
                        verifySecretKey(key, true);
                        addPairs(cases, key, QStringLiteral("Qz%1kpw").arg(cases.size()), true);
                    }
                }
            }
        }
        // Ordinary words that hold a short secret's, and a record's own word: no secret.
        for (const QString &key : {"spin", "compass", "bypass", "assess", "shipping", "transid", "sidebar"}) {
            verifySecretKey(key, false);
            addPairs(cases, key, QStringLiteral("Qz%1kpw").arg(cases.size()), false);
        }
        verifyCases(cases);
    }

    // A joined word splits only into words the tables know, the secret's
    // word last or first; an ordinary word that ends in one is no secret.
    void joinedWordsSplitIntoKnownWords_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("secret");
        QTest::newRow("pay, then a PIN") << "paypin" << "paypin" << true;
        QTest::newRow("trade, then a PIN") << "tradepin" << "tradepin" << true;
        QTest::newRow("atm, then a PIN") << "atmpin" << "atmpin" << true;
        QTest::newRow("a PIN, then a number") << "pinnumber" << "pinnumber" << true;
        QTest::newRow("a one-time password, then a number") << "otpnum" << "otpnum" << true;
        QTest::newRow("a hairpin") << "hairpin" << "hairpin" << false;
        QTest::newRow("a kingpin") << "kingpin" << "kingpin" << false;
        QTest::newRow("a backspin") << "backspin" << "backspin" << false;
        QTest::newRow("a first pass: no ordinary word") << "firstpass" << "firstpass" << true;
        QTest::newRow("an s before an id: no ordinary word") << "classid" << "classid" << true;
        QTest::newRow("a process's id: no ordinary word") << "processid" << "processid" << true;
    }
    void joinedWordsSplitIntoKnownWords()
    {
        QFETCH(QString, key);
        QFETCH(QString, words);
        QFETCH(bool, secret);
        QStringList parts;
        for (const QStringList &part : NvLogMask::Rules::keyWords(key))
            parts << part.join(u' ');
        QCOMPARE(parts.join(u'|'), words);
        verifySecretKey(key, secret);
        QCOMPARE(NvLogMask::maskedText(key + QStringLiteral("=Zk29xLpQ")), key + (secret ? QStringLiteral("=******") : QStringLiteral("=Zk29xLpQ")));
    }

    // A kind of record after a code's word says what of the codes it is: a
    // flag or a count stays there, a code does not.
    void whatOfACode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a code's type beside the code") << "smsCode=482913&codeType=1" << "smsCode=******&codeType=1";
        QTest::newRow("a code's order") << "codeOrder=2" << "codeOrder=2";
        QTest::newRow("a code's status") << "{\"smsCodeStatus\":1}" << "{\"smsCodeStatus\":1}";
        QTest::newRow("joined") << "logincodetype=1" << "logincodetype=1";
        QTest::newRow("a code under a code's type") << "codeType=482913" << "codeType=******";
        QTest::newRow("a code under a code's order") << "codeOrder=482913" << "codeOrder=******";
        QTest::newRow("a code's value") << "codeValue=1" << "codeValue=******";
    }
    void whatOfACode()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(NvLogMask::maskedText(text), expected);
    }

    // A key with a code's word is a one-time code's, whatever words come
    // after "code" (a value, an input, a text, a number, a word): unless the
    // whole word before it names the kind of record it codes.
    void codeKeysWithAWordAfterCode_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<bool>("oneTime");
        for (const QStringList &words : QList<QStringList>{{}, {"login"}, {"bind"}, {"pay"}, {"mfa"}, {"tfa"}, {"withdraw"}, {"one", "time"}})
            QTest::newRow(words.isEmpty() ? "code alone" : qPrintable(words.join(u' '))) << words << true;
        for (const QStringList &words : QList<QStringList>{{"order"}, {"bank"}, {"error"}, {"status"}, {"trade"}, {"city"}, {"user", "bank"}})
            QTest::newRow(qPrintable(words.join(u' '))) << words << false;
    }
    void codeKeysWithAWordAfterCode()
    {
        QFETCH(QStringList, before);
        QFETCH(bool, oneTime);
        QList<LogMaskCases::Case> cases;
        int n = 0;
        for (const QStringList &after : QList<QStringList>{{"value"}, {"input"}, {"text"}, {"str"}, {"2"}, {"new"}, {"type"}}) {
            for (const QString &key : writingsOf(before + QStringList{QStringLiteral("code")} + after)) {
                // Joined, two words before a code read as none the rows know: a one-time code's.
                const bool secret = oneTime || (before.size() > 1 && key == (before + QStringList{QStringLiteral("code")} + after).join(QString()));
                verifySecretKey(key, secret);
                addPairs(cases, key, QStringLiteral("48%1").arg(++n, 4, 10, QLatin1Char('0')), secret);
            }
        }
        // The keys of the hostile set, as written.
        if (oneTime && before == QStringList{QStringLiteral("login")}) {
            for (const QString &key : {"loginCodeValue", "bindCodeValue", "pay_code_input", "codeInput", "code_value", "mfaCode2", "TFA_CODE_NEW"}) {
                verifySecretKey(key, true);
                addPairs(cases, key, QStringLiteral("48%1").arg(++n, 4, 10, QLatin1Char('0')), true);
            }
        }
        verifyCases(cases);
    }

    // A record's word excuses a code only as a whole word: inside another
    // word ("authenticity" holds "city", "border" "order", "regret" "ret",
    // "estate" "state") it names no record, and the code is a one-time
    // code's, in every writing; the record's word itself excuses it.
    void recordWordsWholeAndInsideOtherWords()
    {
        QList<LogMaskCases::Case> cases;
        int n = 0;
        for (const char *word : {"authenticity", "velocity", "capacity", "electricity", "publicity", "simplicity", "border", "disorder",
                                 "recorder", "estate", "overstate", "regret", "ferret", "turret", "egret", "caret", "interpret",
                                 "prototype", "stereotype", "archetype", "slang", "compost", "lamppost", "showbiz", "unzip"}) {
            for (const QString &key : writingsOf({QString::fromLatin1(word), QStringLiteral("code")})) {
                verifySecretKey(key, true);
                addPairs(cases, key, QStringLiteral("48%1").arg(++n, 4, 10, QLatin1Char('0')), true);
            }
        }
        for (const char *word : {"city", "order", "state", "ret", "type", "lang", "post", "biz", "zip", "exit", "rsp", "txn"}) {
            for (const QString &key : writingsOf({QString::fromLatin1(word), QStringLiteral("code")})) {
                verifySecretKey(key, false);
                addPairs(cases, key, QStringLiteral("E%1").arg(++n), false);
            }
        }
        verifyCases(cases);
    }

    // A support code a record's word names stays ("exitCode", "rspCode",
    // "txnCode"); "txCode" is as often a withdrawal's one-time code (提现,
    // whose password is "txmm") as a transaction's, and is hidden. Chinese
    // record words in both writings: 订单码 and 訂單码 alike.
    void supportCodes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("oneTime");
        QTest::newRow("exitCode") << "exitCode" << false;
        QTest::newRow("rspCode") << "rspCode" << false;
        QTest::newRow("RSP_CODE") << "RSP_CODE" << false;
        QTest::newRow("txnCode") << "txnCode" << false;
        QTest::newRow("txCode") << "txCode" << true;
        QTest::newRow("订单码") << QString::fromUtf8("订单码") << false;
        QTest::newRow("訂單码") << QString::fromUtf8("訂單码") << false;
        QTest::newRow("訂單碼") << QString::fromUtf8("訂單碼") << false;
        QTest::newRow("訂單編碼") << QString::fromUtf8("訂單編碼") << false;
        QTest::newRow("提現碼") << QString::fromUtf8("提現碼") << true;
    }
    void supportCodes()
    {
        QFETCH(QString, key);
        QFETCH(bool, oneTime);
        verifySecretKey(key, oneTime);
        QList<LogMaskCases::Case> cases;
        addPairs(cases, key, QStringLiteral("E1001"), oneTime);
        const QString sentence = key + QString::fromUtf8("：E1001，已受理");
        cases.append({sentence, oneTime ? QStringList{QStringLiteral("E1001")} : QStringList{},
                      oneTime ? QStringList{QString::fromUtf8("，已受理")} : QStringList{QStringLiteral("E1001")}, key});
        const QStringList failed = failures(cases);
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(u'\n')));
    }

    // An expiry's key in every writing (expire, expiry, exp, valid before a
    // date, a time or "thru"; 有效期, 有效期至) hides a card's expiry, a month
    // and a year however written, and keeps a product's term: a number of
    // days, months or years, no end (长期, 永久), a date or a span of dates.
    void expiryKeysInEveryWriting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("card");
        for (const char *value : {"12/28", "1228", "12/2028", "2028-12", "07-29"})
            QTest::newRow(value) << QString::fromUtf8(value) << true;
        for (const char *value : {"30天", "1年", "3个月", "2年", "长期", "永久", "長期", "永久有效", "7 days", "2 years", "2024-06-30",
                                  "2024-06-30 23:59:59", "2024年6月30日", "2024-06-01至2024-06-30"})
            QTest::newRow(value) << QString::fromUtf8(value) << false;
    }
    void expiryKeysInEveryWriting()
    {
        QFETCH(QString, value);
        QFETCH(bool, card);
        QStringList keys{QString::fromUtf8("有效期"), QString::fromUtf8("有效期至"), QString::fromUtf8("加息券有效期至"),
                         QStringLiteral("expiry"), QStringLiteral("expire"), QStringLiteral("couponExpire")};
        for (const char *expiry : {"expire", "expires", "expiry", "expiration", "exp", "valid"}) {
            for (const char *when : {"date", "time", "thru"})
                keys << writingsOf({QString::fromLatin1(expiry), QString::fromLatin1(when)});
        }
        QList<LogMaskCases::Case> cases;
        for (const QString &key : keys) {
            QVERIFY2(NvLogMask::isSecretKey(key), qPrintable(key));
            for (const QString &text : {key + QString::fromUtf8("：") + value + QString::fromUtf8("，请尽快使用"),
                                        QStringLiteral("{\"") + key + QStringLiteral("\":\"") + value + QStringLiteral("\",\"n\":1}"),
                                        key + QStringLiteral("=") + value + QStringLiteral("&n=1")})
                cases.append({text, card ? QStringList{value} : QStringList{}, card ? QStringList{key} : QStringList{key, value}, key});
            QVERIFY2(NvLogMask::describeMasked(QJsonObject{{key, value}}, 4096).contains(value) != card, qPrintable(key));
        }
        const QStringList failed = failures(cases);
        QVERIFY2(failed.isEmpty(), qPrintable(QStringLiteral("%1 of %2 cases:\n").arg(failed.size()).arg(cases.size())
                                              + failed.mid(0, 12).join(u'\n')));
    }

    // The escapes a text is read through are read once, by one reading: a
    // "\f" or "\b" before a key is an escape, no letter of the key, as "\n"
    // is; and a run of backslashes too long for an escape ends no quoted
    // value, which runs on over what follows the quote.
    void escapesAreReadOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hidden");
        QTest::newRow("\\f before a session's id") << "a=1\\fsid=Qz81kpw" << "Qz81kpw";
        QTest::newRow("\\b before a PIN") << "a=1\\bpin=Qz81kpw" << "Qz81kpw";
        QTest::newRow("\\\\f before a session's id") << "a=1\\\\fsid=Qz81kpw" << "Qz81kpw";
        QTest::newRow("\\/ before a key") << "a=1\\/pin=Qz81kpw" << "Qz81kpw";
        const QString deep(16, QLatin1Char('\\'));
        QTest::newRow("a quote after a run too long") << "{\"pwd\":\"ab" + deep + "\", Qz81kpw\"}" << "Qz81kpw";
        QTest::newRow("a quote after a longer run") << "{\"pwd\":\"ab" + QString(40, QLatin1Char('\\')) + "\", Qz81kpw\"}" << "Qz81kpw";
    }
    void escapesAreReadOnce()
    {
        QFETCH(QString, text);
        QFETCH(QString, hidden);
        const QString line = NvLogMask::maskedText(text + LogMaskCases::tail());
        QVERIFY2(!line.contains(hidden) && line.contains(LogMaskCases::tail()), qPrintable(line));
    }
};

QUORVEL_TEST_MAIN(TestLogMaskWords)
#include "tst_logmask_words.moc"
