#include "tst_logmask.h"

// What a key says of its value: the families of keys, in every writing, and
// what their words say together.
class TestLogMaskKeys : public LogMaskTest
{
    Q_OBJECT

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
        for (const char *k : {"oauthToken", "refreshToken", "refresh_token", "token", "accessToken", "access_token",
                              "session_id", "sessionId", "signa", "SignInfo", "sign", "signature", "privatekey", "publickey",
                              "appkey", "secretKey", "appSecret"})
            QTest::newRow(k) << k << true;
        // card, account and ID numbers, names
        for (const char *k : {"CardNo", "cardNo", "card_no", "cardNumber", "cardId", "cardID", "bankCard", "bank_no", "bankNo",
                              "id_card", "idcard", "IdentificationNo", "idNo", "ID_NO", "idNumber", "identityNo", "realName",
                              "realname", "RealName", "trueName"})
            QTest::newRow(k) << k << true;
        // one-time codes, not result codes
        for (const char *k : {"code", "smsCode", "sms_code", "verifyCode", "Code", "SmsCode", "validateCode", "captcha"})
            QTest::newRow(k) << k << true;
        // the Chinese keys of passwords and codes
        for (const char *k : {"密码", "支付密码", "登录密码", "口令", "验证码", "短信验证码"})
            QTest::newRow(k) << QString::fromUtf8(k) << true;
        // codes that name a bank, a place or a result
        for (const char *k : {"bankCode", "bankTypeCode", "cityCode", "city_code", "provCode", "areaCode", "errorCode", "res_code"})
            QTest::newRow(k) << k << false;
        // contact, names, credentials
        for (const char *k : {"email", "Email", "phone_or_email", "name", "address", "Address", "authorization",
                              "Authorization", "refresh", "refreshTicket", "refresh_time", "payee", "payeeName", "contactName"})
            QTest::newRow(k) << k << true;
        for (const char *k : {"收款人", "联系人", "用户名", "收款人姓名"})
            QTest::newRow(k) << QString::fromUtf8(k) << true;
        // Sessions, tickets and credentials under the names servers give them; a
        // short one only as a whole key or a word, never inside another word.
        for (const char *k : {"sid", "connect.sid", "PHPSESSID", "ticket", "serviceTicket", "st", "auth", "yzm", "holder", "accountHolder"})
            QTest::newRow(k) << k << true;
        for (const char *k : {"status", "first", "side", "stock", "assist", "placeholder", "versionCode",
                              "author", "orderNo", "borrowId", "amount", "resCode"})
            QTest::newRow(k) << k << false;
        // A ticket's word anywhere makes a secret's key; a count under it still shows.
        for (const char *k : {"ticketId", "ticketCount", "ssoticket", "ticket.value"})
            QTest::newRow(k) << k << true;
        for (const char *k : {"客户名称", "投资人", "户主", "开户人"})
            QTest::newRow(k) << QString::fromUtf8(k) << true;
        QTest::newRow("投资人数") << QString::fromUtf8("投资人数") << false;
        // A key's words decide, not a part of one that runs into the next; a
        // card's type or bank, an interval or a keyword is no secret, a card's
        // expiry and check code are.
        for (const char *k : {"bidNumber", "paidNotice", "idNotice", "keyword", "keyboardType", "refreshInterval", "bankCardType",
                              "cardType", "cardBank", "card[type]", "designName", "assignedTo", "discardReason", "monkeyTest"})
            QTest::newRow(k) << k << false;
        for (const char *k : {"cardExpire", "expDate", "validThru", "cvv", "cvn2", "card_expiry"})
            QTest::newRow(k) << k << true;
        // An excuse serves the key it was written for, no other.
        for (const char *k : {"androidKey", "androidkey", "validkey", "bidkey", "designkey", "paidSign", "bidCard", "keywordSign",
                              "discardKey", "assignCard", "monkeyCard"})
            QTest::newRow(k) << k << true;
        // A key whose last word is "code" is a one-time code's unless the
        // words before it name the kind of record it codes: one to transfer,
        // withdraw, bind, log in or reset is a one-time code.
        for (const char *k : {"sms_code", "verifyCode", "AUTH_CODE", "mfa-code", "dxCode", "emailCode", "transferCode",
                              "withdraw_code", "BIND_CODE", "login-code", "resetCode", "newCode"})
            QTest::newRow(k) << k << true;
        for (const char *k : {"sub_code", "failCode", "templateCode", "smsTemplateCode", "verifyResultCode"})
            QTest::newRow(k) << k << false;
        for (const char *k : {"zipCode", "zip_code", "productCode", "couponCode", "inviteCode", "countryCode", "CURRENCY_CODE",
                              "statusCode", "resultCode", "errorCode", "bank-code", "postcode", "typeCode"})
            QTest::newRow(k) << k << false;
        // A key is read at any length.
        QTest::newRow("a long key") << QString(70, QLatin1Char('a')) + QStringLiteral("_password") << true;
        QTest::newRow("a long plain key") << QString(200, QLatin1Char('a')) << false;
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
    // Each family's spellings, written every way a key is (case, width,
    // a form's brackets and indices, escapes at any depth, characters nobody
    // sees inside): one row of the key table covers them all.
    void generatedKeyWritings_data()
    {
        QTest::addColumn<int>("writing");
        for (int w = 0; w < LogMaskCases::keyWritings().size(); ++w)
            QTest::newRow(LogMaskCases::keyWritings().at(w).name) << w;
    }

    void generatedKeyWritings()
    {
        QFETCH(int, writing);
        const LogMaskCases::KeyWriting &keyWriting = LogMaskCases::keyWritings().at(writing);
        for (const auto &[family, spellings] : LogMaskCases::keyFamilySpellings()) {
            for (const QString &spelling : spellings) {
                const QString key = keyWriting.write(spelling);
                QVERIFY2(keyWriting.inTextOnly || NvLogMask::isSecretKey(key), qPrintable(family + QStringLiteral(": ") + key));
            }
        }
        verifyCases(LogMaskCases::writtenKeys(keyWriting));
    }
    // A secret's word wins over every other word of its key: every secret's
    // word beside every word a key says of what it holds, in every writing
    // and either order, masks its value in free text, in an answer and in a
    // dictionary; those words beside no secret's word keep theirs.
    void aSecretsWordWins_data()
    {
        QTest::addColumn<int>("writing");
        for (int w = 0; w < LogMaskCases::wordsWritings().size(); ++w)
            QTest::newRow(LogMaskCases::wordsWritings().at(w).name) << w;
    }

    void aSecretsWordWins()
    {
        QFETCH(int, writing);
        const auto &write = LogMaskCases::wordsWritings().at(writing).write;
        QList<LogMaskCases::Case> cases;
        int n = 0;
        for (const QStringList &secret : LogMaskCases::secretWords()) {
            for (const QStringList &about : LogMaskCases::aboutWords()) {
                for (const QString &key : {write(secret + about), write(about + secret)}) {
                    QVERIFY2(NvLogMask::isSecretKey(key), qPrintable(key));
                    // Nor does a time stay there: it may be the secret.
                    const QString time = QStringLiteral("1481709692000");
                    QVERIFY2(!NvLogMask::maskedText(key + QStringLiteral("=") + time).contains(time), qPrintable(key));
                    const QString value = QStringLiteral("Zq%1w").arg(++n);
                    for (const QString &text : {key + QStringLiteral("=") + value, QStringLiteral("{\"") + key + QStringLiteral("\":\"") + value + QStringLiteral("\"}"),
                                                QStringLiteral("{") + key + QStringLiteral(" = ") + value + QStringLiteral(";}")})
                        cases.append({text + LogMaskCases::tail(), {value}, {key, LogMaskCases::tail()}, key});
                    QVERIFY2(!NvLogMask::describeMasked(QJsonObject{{key, value}}, 100000).contains(value), qPrintable(key));
                }
            }
        }
        verifyCases(cases);
        for (const QStringList &words : LogMaskCases::aboutKeys()) {
            const QString key = write(words);
            QVERIFY2(!NvLogMask::isSecretKey(key), qPrintable(key));
            QCOMPARE(NvLogMask::maskedText(key + QStringLiteral("=DEBIT")), key + QStringLiteral("=DEBIT"));
        }
    }
    // Every row of the key table, spelled as its row reads it ("pay_txmm",
    // "銀行帳號", "pay_card"), written every way a key is and in a few pairs:
    // a secret's, a person's or a log-in name's value is masked, a record's,
    // an amount's and a result's value stays, the rest of the sentence too.
    void everyKeyRowInEveryWriting_data()
    {
        QTest::addColumn<int>("writing");
        for (int w = 0; w < LogMaskCases::keyWritings().size(); ++w)
            QTest::newRow(LogMaskCases::keyWritings().at(w).name) << w;
    }

    void everyKeyRowInEveryWriting()
    {
        using namespace NvLogMask::Rules;
        QFETCH(int, writing);
        const LogMaskCases::KeyWriting &keyWriting = LogMaskCases::keyWritings().at(writing);
        static const char *pairs[] = {"{k}={v}&n=1", "{\"{k}\":\"{v}\",\"n\":1}", "{k}: {v}", "{k}：{v}"};
        QList<LogMaskCases::Case> cases;
        int n = 0;
        int rows = 0;
        for (const KeyRow &row : kKeys) {
            const bool hidden = row.family == Family::Password || row.family == Family::Secret || row.family == Family::CheckCode
                                || row.family == Family::Personal || row.family == Family::Expiry || row.family == Family::Name
                                || row.family == Family::Contact || row.family == Family::LoginName || row.family == Family::CodeKey;
            const bool kept = row.family == Family::Record || row.family == Family::Amount || row.family == Family::Result;
            if (!hidden && !kept)
                continue;
            ++rows;
            // The row's spelling as a key it matches: whole, or a word after
            // another.
            const QString spelling = QString::fromUtf16(row.spelling.data(), qsizetype(row.spelling.size()));
            const bool whole = row.where == Where::Is || row.where == Where::StartsWith || spelling.front().unicode() >= 0x4E00;
            const QString key = keyWriting.write(whole                             ? spelling
                                                 : row.where == Where::FirstWordIs ? spelling + QStringLiteral("_x")
                                                 : row.where == Where::BeforeWhen  ? QStringLiteral("pay_") + spelling + QStringLiteral("_date")
                                                                                   : QStringLiteral("pay_") + spelling);
            if (hidden && row.family != Family::Contact && row.family != Family::LoginName)
                QVERIFY2(keyWriting.inTextOnly || NvLogMask::isSecretKey(key), qPrintable(key));
            for (const char *pair : pairs) {
                const LogMaskCases::Markers markers(++n);
                const QString value = hidden ? markers.m : row.family == Family::Amount ? QStringLiteral("-1,234.5") : QStringLiteral("ORD-2016_01");
                QString text = QString::fromUtf8(pair);
                text.replace(QLatin1String("{k}"), key).replace(QLatin1String("{v}"), value);
                cases.append({text + LogMaskCases::tail(), hidden ? QStringList{value} : QStringList{},
                              hidden ? QStringList{LogMaskCases::tail()} : QStringList{value, LogMaskCases::tail()}, key});
            }
        }
        QVERIFY(rows > 250);
        verifyCases(cases);
    }
    // What a key says of a secret, and a time, shows as it is.
    void keysThatHoldNoSecret_data()
    {
        QTest::addColumn<QString>("text");
        for (const char *text : {"bidNumber=12345678", "bidNumber:98765432 ok", "opensAt=1481709692000", "soldOutAt=1481709692000",
                                 "addtime=1481709692000", "{\"addtime\":1481709692000}", "keyword=hello", "keyboardType=1",
                                 "refreshInterval=600", "bankCardType=DEBIT", "cardType=DEBIT", "cardBank=ICBC", "assign=ops",
                                 "assignedTo=ops", "discardReason=expired", "monkeyTest=on", "designName=blue", "couponExpire=1481709692000",
                                 // a time in milliseconds whose digits pass a card's check
                                 "addtime=1481709692009", "{\"opensAt\":1481709692017}", "couponExpire=1481709692009"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }

    void keysThatHoldNoSecret()
    {
        QFETCH(QString, text);
        QCOMPARE(NvLogMask::maskedText(text), text);
    }
    // A "…code" key is a one-time code's unless the words before its "code"
    // name the kind of record it codes, and then too when a word of it names
    // a one-time code: in every writing of a key (camel, snake, upper, kebab,
    // joined, a path's last part, a form's field, a header; in Chinese before
    // 码), its value is masked or kept in free text, in an answer and in a
    // dictionary. A person's number under any of them is masked all the same.
    void codeKeys_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("oneTime");
        for (const LogMaskCases::CodeWords &code : LogMaskCases::codeWords() + LogMaskCases::chineseCodeWords())
            QTest::newRow(qPrintable(code.words.join(u' '))) << code.words << code.oneTime;
    }

    void codeKeys()
    {
        QFETCH(QStringList, words);
        QFETCH(bool, oneTime);
        QList<LogMaskCases::Case> cases;
        int n = 0;
        const QStringList pairs = LogMaskCases::codePairs() << QStringLiteral("{k}：{v}，");
        for (const QString &key : LogMaskCases::codeKeyWritings({words, oneTime})) {
            // Two words before a code joined in lower case are no word the rows
            // know, nor an ordinary one: a one-time code's ("userbankcode").
            const bool secret = oneTime || (words.size() > 1 && key == words.join(QString()) + QStringLiteral("code"));
            QVERIFY2(NvLogMask::isSecretKey(key) == secret, qPrintable(key));
            ++n;
            const QStringList values = LogMaskCases::typedCodes(n) + (secret ? QStringList{} : LogMaskCases::recordCodes(n));
            for (const QString &value : values) {
                for (const QString &pattern : pairs) {
                    if (pattern.startsWith(u'<') && key.contains(u'['))
                        continue; // no tag is named so
                    const QString text = LogMaskCases::pair(pattern, key, value) + LogMaskCases::tail();
                    cases.append({text, secret ? QStringList{value} : QStringList{}, secret ? QStringList{LogMaskCases::tail()} : QStringList{value, LogMaskCases::tail()}, key});
                }
                const QString described = NvLogMask::describeMasked(QJsonObject{{key, value}}, 4096);
                QVERIFY2(described.contains(value) != secret, qPrintable(key + QStringLiteral(": ") + described));
                const QString map = NvLogMask::describe(QVariant(NvLogMask::masked(QVariantMap{{key, value}})));
                QVERIFY2(map.contains(value) != secret, qPrintable(key + QStringLiteral(": ") + map));
            }
            for (const QString &number : LogMaskCases::personsNumbers(n)) {
                const QString prefix = number.chopped(4);
                for (const QString &pattern : pairs)
                    if (!(pattern.startsWith(u'<') && key.contains(u'[')))
                        cases.append({LogMaskCases::pair(pattern, key, number) + LogMaskCases::tail(), {prefix}, {LogMaskCases::tail()}, key});
                QVERIFY2(!NvLogMask::describeMasked(QJsonObject{{key, number}}, 4096).contains(prefix), qPrintable(key + number));
            }
        }
        verifyCases(cases);
    }
    // The bare key "code" is a one-time code's, and so is a bare "code" as
    // the last part of a path or a form's field, or a header's name,
    // whatever the path says.
    void bareCodeKeys_data()
    {
        QTest::addColumn<QString>("key");
        for (const char *key : {"code", "Code", "CODE", "user.code", "order.code", "data.bank.Code", "user[code]", "order[code]", "X-Code"})
            QTest::newRow(key) << QString::fromLatin1(key);
    }

    void bareCodeKeys()
    {
        QFETCH(QString, key);
        QVERIFY(NvLogMask::isSecretKey(key));
        QCOMPARE(NvLogMask::maskedText(key + QStringLiteral("=482913&n=1")), key + QStringLiteral("=******&n=1"));
        QCOMPARE(NvLogMask::maskedText(key + QStringLiteral(": 482913\r\n")), key + QStringLiteral(": ******\r\n"));
        QVERIFY(!NvLogMask::describeMasked(QJsonObject{{key, 482913}}, 4096).contains(QStringLiteral("482913")));
    }
    // A Chinese key that ends in 码 in free text, where nothing parts it
    // from the words before it: what the few characters before 码 code
    // decides; 号码 names a number, not a code (a phone's keeps its last
    // four digits, any other shows), and 密码 a password, whose value is hidden.
    void chineseCodeKeysInSentences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hidden"); // what must not show
        QTest::addColumn<QString>("shown");  // what must
        QTest::newRow("withdrawal") << "提现码：483920" << "483920" << "提现码：";
        QTest::newRow("in a sentence") << "您在银行的提现码是483920，请勿告诉他人" << "483920" << "，请勿告诉他人";
        QTest::newRow("no separator") << "请输入付款码48392017后确认" << "48392017" << "后确认";
        QTest::newRow("a bracket") << "取件码【5521】" << "5521" << "取件码【";
        QTest::newRow("an ASCII word before") << "短信Code：483920，" << "483920" << "，";
        QTest::newRow("an invitation") << "您的邀请码：AB12CD，快去分享" << "" << "AB12CD，快去分享";
        QTest::newRow("an order's code") << "订单编码：20161214001，已受理" << "" << "20161214001，已受理";
        QTest::newRow("an error's code") << "错误码：1001 请稍后再试" << "" << "1001 请稍后再试";
        QTest::newRow("a number is no code") << "号码：AB12CD" << "" << "AB12CD";
        QTest::newRow("a phone number") << "手机号码：13912345678" << "1391234" << "5678";
        QTest::newRow("a password") << "支付密码：hunter2，" << "hunter2" << "，";
    }

    void chineseCodeKeysInSentences()
    {
        QFETCH(QString, text);
        QFETCH(QString, hidden);
        QFETCH(QString, shown);
        const QString line = NvLogMask::maskedText(text);
        QVERIFY2(hidden.isEmpty() || !line.contains(hidden), qPrintable(line));
        QVERIFY2(line.contains(shown), qPrintable(line));
    }
    // A word that holds a key's spelling and is none ("bid" of "bidNo",
    // "monkey", "design") excuses that key only where a word of the key
    // starts with it, in every writing that marks where words start; glued
    // to another word's end ("combidNo", "commonkey", "codesign") it excuses
    // nothing. Every such word of the table, at a key's start, after a word
    // of its own and inside another.
    void excusingWordsStartAWord_data()
    {
        QTest::addColumn<int>("writing");
        QTest::addColumn<bool>("breaks"); // the writing marks where a word starts
        for (int w = 0; w < LogMaskCases::wordsWritings().size(); ++w)
            QTest::newRow(LogMaskCases::wordsWritings().at(w).name) << w << true;
        QTest::newRow("dots") << -1 << true;
        QTest::newRow("lower case, joined") << -2 << false;
    }

    void excusingWordsStartAWord()
    {
        QFETCH(int, writing);
        QFETCH(bool, breaks);
        const auto write = [writing](const QStringList &words) {
            if (writing == -1)
                return words.join(u'.');
            if (writing == -2)
                return words.join(QString()).toLower();
            return LogMaskCases::wordsWritings().at(writing).write(words);
        };
        // Each word that holds a secret's key and is none, and what of the
        // key follows it ("no" of an ID's number after the "id" of "bid").
        struct Around
        {
            const char *word;
            const char *after;
        };
        static const Around arounds[] = {
            {"bid", "no"},     {"paid", "no"},    {"prepaid", "number"}, {"valid", "no"},  {"invalid", "no"}, {"void", "no"},
            {"grid", "no"},    {"android", "no"}, {"hybrid", "number"},  {"solid", "no"},  {"said", "no"},    {"assign", ""},
            {"design", ""},    {"consign", ""},   {"discard", ""},       {"monkey", ""},   {"donkey", ""},    {"turkey", ""},
            {"hockey", ""},    {"whiskey", ""},
        };
        QList<LogMaskCases::Case> cases;
        int n = 0;
        for (const Around &around : arounds) {
            const QString holder = QString::fromLatin1(around.word);
            const QString rest = QString::fromLatin1(around.after);
            const QStringList after = rest.isEmpty() ? QStringList{} : QStringList{rest};
            const QString first = write(QStringList{holder} + after + QStringList{QStringLiteral("test")});
            const QString apart = write(QStringList{QStringLiteral("com"), holder} + after);
            const QString glued = write(QStringList{QStringLiteral("com") + holder} + after);
            // Joined in lower case, the whole is no ordinary word: a secret's key.
            for (const auto &[key, secret] : {std::pair{first, !breaks}, std::pair{apart, !breaks}, std::pair{glued, true}}) {
                QVERIFY2(NvLogMask::isSecretKey(key) == secret, qPrintable(key));
                const LogMaskCases::Markers markers(++n);
                const QString line = key + QStringLiteral("=") + markers.m + LogMaskCases::tail();
                cases.append({line, secret ? QStringList{markers.m} : QStringList{}, secret ? QStringList{LogMaskCases::tail()} : QStringList{markers.m}, key});
            }
        }
        QVERIFY(cases.size() >= 3 * 20);
        const QStringList failed = failures(cases);
        QVERIFY2(failed.isEmpty(), qPrintable(failed.mid(0, 12).join(u'\n')));
        // The ones a check found.
        for (const char *key : {"codesign", "commonkey", "daemonkey"})
            QVERIFY2(NvLogMask::isSecretKey(QString::fromLatin1(key)), key);
    }
    // An expiry's key hides a card's expiry, a month and a year in any
    // writing; a product's term under it (a number of days, a whole date, a
    // span of dates) is what support reads, and stays.
    void expiryIsACardsShape_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("card");
        QTest::newRow("MM/YY") << "12/28" << true;
        QTest::newRow("MMYY") << "1228" << true;
        QTest::newRow("MM/YYYY") << "12/2028" << true;
        QTest::newRow("MM-YY") << "07-29" << true;
        QTest::newRow("YYYY-MM") << "2028-12" << true;
        QTest::newRow("a check code") << "123" << true;
        QTest::newRow("days") << "30天" << false;
        QTest::newRow("days, in English") << "7 days" << false;
        QTest::newRow("months") << "12个月" << false;
        QTest::newRow("a whole date") << "2024-06-30" << false;
        QTest::newRow("a whole date, written in Chinese") << "2024年6月30日" << false;
        QTest::newRow("a whole date as digits") << "20240630" << false;
        QTest::newRow("a span of dates") << "2024-06-01至2024-06-30" << false;
        QTest::newRow("a span, dotted") << "2024.06.01-2024.06.30" << false;
    }

    void expiryIsACardsShape()
    {
        QFETCH(QString, value);
        QFETCH(bool, card);
        for (const QString &key : {QStringLiteral("有效期"), QStringLiteral("加息券有效期"), QStringLiteral("validDate"),
                                   QStringLiteral("expiryDate"), QStringLiteral("expiry"), QStringLiteral("valid_thru")}) {
            for (const QString &text : {key + QStringLiteral("：") + value + QStringLiteral("，请尽快使用"),
                                        QStringLiteral("{\"") + key + QStringLiteral("\":\"") + value + QStringLiteral("\",\"n\":1}"),
                                        key + QStringLiteral("=") + value + QStringLiteral("&n=1")}) {
                const QString line = NvLogMask::maskedText(text);
                QVERIFY2(line.contains(value) != card, qPrintable(line));
                QVERIFY2(line.contains(key), qPrintable(line));
            }
            QVERIFY2(NvLogMask::describeMasked(QJsonObject{{key, value}}, 4096).contains(value) != card, qPrintable(key));
        }
        // A key that names a card as well keeps nothing.
        for (const QString &key : {QStringLiteral("card_expiry_date"), QStringLiteral("cardValidDate"), QStringLiteral("cardExpiry")})
            QVERIFY(!NvLogMask::maskedText(key + QStringLiteral("=") + value + QStringLiteral("&n=1")).contains(value));
    }
    // A card's expiry and check code under the keys pages give them.
    void cardExpiryAndCheckCode()
    {
        for (const QString &key : LogMaskCases::cardDataKeys())
            QVERIFY2(NvLogMask::isSecretKey(key), qPrintable(key));
        verifyCases(LogMaskCases::cardData());
    }
};

QUORVEL_TEST_MAIN(TestLogMaskKeys)
#include "tst_logmask_keys.moc"
