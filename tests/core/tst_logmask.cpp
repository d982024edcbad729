#include "LogMaskCases.h"
#include "core/NvLogMask.h"
#include "core/NvLogMaskKeyRows.h"
#include "core/NvLogMaskDecoding.h"
#include "core/NvLogMaskNumbers.h"
#include "core/NvLogMaskReads.h"
#include "core/NvLogMaskScanner.h"
#include "support/TestMain.h"

#include <QUrl>
#include <QVariantHash>

#include <functional>
#include <limits>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Whether a counted text lets a copy or a view of its characters out.
template <typename Text> concept CopiesOut = requires(const Text &text) { text.toString(); };
template <typename Text> concept OpensRaw = requires(const Text &text) { NvLogMask::Rules::RawText::of(text); };
// Whether a text handed to masking lets its characters out but through a counter.
template <typename Text> concept Indexes = requires(const Text &text) { text.at(0); } || requires(const Text &text) { text[0]; }
                                           || requires(const Text &text) { text.begin(); } || requires(const Text &text) { text.data(); }
                                           || requires(const Text &text) { text.constData(); } || requires(const Text &text) { text.view(); };
template <typename Text> concept HoldsText = requires(const Text &text) { text.text; } || requires(const Text &text) { text.m_decoded; };

// What reaches the log and stderr: secrets by the family of their key,
// personal numbers by their value.
class TestLogMask : public QObject
{
    Q_OBJECT

    static QStringList g_lines;
    static QtMessageHandler g_previous;
    static QtMessageHandler g_filter; // the mask's message filter, in front of capture()

    static void capture(QtMsgType, const QMessageLogContext &, const QString &message) { g_lines << message; }

    // What a line shows of each case, masked whole and cut inside its first
    // secret: what must not show does not, what must does.
    static QStringList failures(const QList<LogMaskCases::Case> &cases)
    {
        QStringList out;
        for (const LogMaskCases::Case &c : cases) {
            const QString line = NvLogMask::maskedText(c.text);
            QStringList wrong;
            for (const QString &hidden : c.hidden) {
                if (line.contains(hidden))
                    wrong << QStringLiteral("shows ") + hidden;
            }
            for (const QString &shown : c.shown) {
                if (!line.contains(shown))
                    wrong << QStringLiteral("hides ") + shown;
            }
            QString cut;
            if (!c.hidden.isEmpty() && c.text.contains(c.hidden.first())) {
                cut = NvLogMask::maskedText(c.text, c.text.indexOf(c.hidden.first()) + 3);
                if (cut.contains(c.hidden.first().left(3)))
                    wrong << QStringLiteral("cut, shows ") + c.hidden.first().left(3);
            }
            if (!wrong.isEmpty())
                out << c.kind + QStringLiteral(": ") + wrong.join(QStringLiteral(", ")) + QStringLiteral("\n    ") + c.text
                           + QStringLiteral("\n    ") + line + QStringLiteral("\n    ") + cut;
        }
        return out;
    }

    // What masking reads while `work` runs.
    static qint64 reads(const std::function<void()> &work)
    {
        NvLogMask::resetCharactersRead();
        work();
        return NvLogMask::charactersRead();
    }

    // The most a masking reads of a text, a character: a value's look ahead
    // for the bracket that closes it, the rounds of decoding, the look-ups,
    // each counted for every pass it makes (a word read as a key once for
    // each row of the key table that may stand anywhere in it, a kept
    // value's few characters once for each row of its shapes).
    static constexpr qint64 kReadsPerCharacter = 256;

    // Reads that grow with the size, not its square: four times the size,
    // at most about four times the reads, and never more than
    // kReadsPerCharacter a character.
    static void verifyLinear(qint64 small, qsizetype smallSize, qint64 large, qsizetype largeSize)
    {
        QVERIFY2(small >= smallSize, qPrintable(QStringLiteral("%1 characters read of %2").arg(small).arg(smallSize)));
        const double growth = double(large) / double(small);
        const double sizes = double(largeSize) / double(smallSize);
        QVERIFY2(large <= qint64(sizes * 1.125 * double(small)) + 1000,
                 qPrintable(QStringLiteral("%1 times the text, %2 times the reads (%3 and %4)").arg(sizes).arg(growth).arg(small).arg(large)));
        QVERIFY2(large <= kReadsPerCharacter * largeSize,
                 qPrintable(QStringLiteral("%1 reads a character").arg(double(large) / double(largeSize))));
    }

    static void verifyCases(const QList<LogMaskCases::Case> &cases)
    {
        QVERIFY(cases.size() >= 100);
        const QStringList failed = failures(cases);
        QVERIFY2(failed.isEmpty(), qPrintable(QStringLiteral("%1 of %2 cases:\n").arg(failed.size()).arg(cases.size())
                                              + failed.mid(0, 12).join(u'\n')));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The filter is installed once per process: kept to be put in front
        // of capture() by the tests that route messages through it.
        g_previous = qInstallMessageHandler(capture);
        NvLogMask::installMessageFilter();
        g_filter = qInstallMessageHandler(g_previous);
    }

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
        for (const char *k : {"status", "first", "side", "stock", "assist", "placeholder", "ticketId", "ticketCount", "versionCode",
                              "author", "orderNo", "borrowId", "amount", "resCode"})
            QTest::newRow(k) << k << false;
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
            const bool hidden = row.family == Family::Password || row.family == Family::Secret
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

    // A comma joins a group of exactly three digits to the one before it,
    // not one of four; a line cut at a comma between groups keeps none of
    // the number, one at a comma that a blank follows keeps what is before.
    void commasBetweenGroups_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("three digits after each comma") << "ids 13,800,138,000 end" << "ids ******8000 end";
        QTest::newRow("four digits after a comma") << "ids 138,0013,8000 end" << "ids 138,0013,8000 end";
        QTest::newRow("a fourth digit after three") << "ids 13,800,1380,00 end" << "ids 13,800,1380,00 end";
        QTest::newRow("a card by its thousands") << "ids 6,222,021,234,567,894 end" << "ids ******7894 end";
    }
    void commasBetweenGroups()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(NvLogMask::maskedText(text), masked);
    }
    void aLoneCommaAtTheLinesCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("kept");
        QTest::newRow("a comma between groups") << "ids 13,800,138,000 end" << 7 << "ids ";
        QTest::newRow("the second comma") << "ids 13,800,138,000 end" << 11 << "ids ";
        QTest::newRow("a comma and a blank") << "ids 13, 800 end" << 7 << "ids 13,";
    }
    void aLoneCommaAtTheLinesCut()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, kept);
        QCOMPARE(NvLogMask::maskedText(text, limit), kept);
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

    // A phone with its country code or the international prefix is a phone:
    // under a key that names a record, in free text, JSON, an answer and a map.
    void aPhoneWithItsCountryCode_data()
    {
        QTest::addColumn<QString>("phone");
        for (const char *phone : {"+8613912345678", "8613912345678", "008613912345678", "+008613912345678", "+0013912345678",
                                  "0013912345678", "+86-139-1234-5678", "0086 139 1234 5678"})
            QTest::newRow(phone) << QString::fromLatin1(phone);
    }
    void aPhoneWithItsCountryCode()
    {
        QFETCH(QString, phone);
        for (const QString &key : {QStringLiteral("orderNo"), QStringLiteral("tradeNo"), QStringLiteral("borrowId"),
                                   QString::fromUtf8("订单号"), QStringLiteral("resCode"), QStringLiteral("note")}) {
            const QStringList lines{NvLogMask::maskedText(key + QStringLiteral("=") + phone + QStringLiteral(" ok")),
                                    NvLogMask::maskedText(QStringLiteral("{\"") + key + QStringLiteral("\":\"") + phone + QStringLiteral("\"}")),
                                    NvLogMask::describeMasked(QJsonObject{{key, phone}}, 100000),
                                    NvLogMask::describe(NvLogMask::masked(QVariantMap{{key, phone}})),
                                    NvLogMask::maskedText(QStringLiteral("call ") + phone + QStringLiteral(" ok"))};
            for (const QString &line : lines) {
                QString digits = line;
                digits.removeIf([](QChar c) { return !c.isDigit(); });
                QVERIFY2(digits.endsWith(QStringLiteral("5678")) && !digits.contains(QStringLiteral("1234")), qPrintable(line));
            }
        }
        // Whole, the number an answer gives as a JSON number.
        if (!phone.contains(u' ') && !phone.contains(u'-') && !phone.startsWith(u'0') && !phone.startsWith(u'+'))
            QVERIFY(!NvLogMask::describeMasked(QJsonObject{{"orderNo", phone.toDouble()}}, 100000).contains(QStringLiteral("1234")));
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

    void digitRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("phone") << "13800138000" << "******8000";
        QTest::newRow("ID number") << "11010519491231002X" << "******1002X";
        QTest::newRow("card in groups") << "6222 0212 3456 7890" << "******7890";
        QTest::newRow("19-digit card in groups") << "6222 0212 3456 7890 123" << "******0123";
        QTest::newRow("card and more groups of four") << "6222 0212 3456 7890 1234 5678 9012" << "******9012";
        QTest::newRow("card with hyphens") << "6222-0212-3456-7890" << "******7890";
        QTest::newRow("phone with hyphens") << "138-0013-8000" << "******8000";
        QTest::newRow("phone with spaces") << "138 0013 8000" << "******8000";
        QTest::newRow("ID number in groups") << "110105 19491231 002X" << "******1002X";
        QTest::newRow("ID number in groups, last a digit") << "110105 19491231 0021" << "******0021";
        QTest::newRow("ID number with hyphens") << "110105-19491231-0021" << "******0021";
        QTest::newRow("ID number, date split") << "110105 1949 1231 002X" << "******1002X";
        QTest::newRow("ID number, date split, last a digit") << "110105 1949 1231 0021" << "******0021";
        QTest::newRow("ID number in a sentence") << "证件 110105-19491231-0021 已认证" << "证件 ******0021 已认证";
        QTest::newRow("full-width phone") << "１３８００１３８０００" << "******８０００";
        QTest::newRow("full-width grouped phone") << "１３８－００１３－８０００" << "******８０００";
        // Grouped by other blanks and dashes, a run of blanks, dots.
        QTest::newRow("card with no-break spaces") << QStringLiteral("6222\u00A00212\u00A03456\u00A07890") << "******7890";
        QTest::newRow("phone with thin spaces") << QStringLiteral("138\u20090013\u20098000") << "******8000";
        QTest::newRow("phone with figure spaces") << QStringLiteral("138\u20070013\u20078000") << "******8000";
        QTest::newRow("card with narrow no-break spaces") << QStringLiteral("6222\u202F0212\u202F3456\u202F7890") << "******7890";
        QTest::newRow("phone with en dashes") << QStringLiteral("138\u20130013\u20138000") << "******8000";
        QTest::newRow("card with em dashes") << QStringLiteral("6222\u20140212\u20143456\u20147890") << "******7890";
        QTest::newRow("phone with hyphens of Unicode") << QStringLiteral("138\u20100013\u20118000") << "******8000";
        QTest::newRow("ID number with minus signs") << QStringLiteral("110105\u221219491231\u22120021") << "******0021";
        QTest::newRow("phone with two spaces") << "138  0013  8000" << "******8000";
        QTest::newRow("card with blanks of two kinds") << QStringLiteral("6222 \u00A00212  3456\u3000 7890") << "******7890";
        QTest::newRow("phone with dots") << "手机号138.0013.8000已注册" << "手机号******8000已注册";
        QTest::newRow("full-width phone with dots") << "１３８．００１３．８０００" << "******８０００";
        QTest::newRow("amount, date, version and address with dots") << "1.00 2016.12.14 v6.2.22 192.168.1.100"
                                                                    << "1.00 2016.12.14 v6.2.22 192.168.1.100";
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

    // A person's number in any grouping keeps at most its last four digits,
    // wherever it stands: every way of writing a phone, and every way in two
    // to four groups of a card or an ID number, split by any blank, dash,
    // dot, slash, plus sign or invisible character, written or escaped; in
    // free text, and as a value of an answer or a map.
    void numbersInAnyGrouping()
    {
        QStringList failed;
        int cases = 0;
        const QStringList gaps = LogMaskCases::numberGaps();
        for (const QString &number : LogMaskCases::personalDigits()) {
            const bool x = number.endsWith(QLatin1Char('X'));
            const QString digits = x ? number.chopped(1) : number;
            for (const QList<qsizetype> &lengths : LogMaskCases::groupings(digits.size())) {
                // Groups that count upwards are a list ("1 3 9 12 345 678"): numbersByTheirMarks.
                if (LogMaskCases::countsUpwards(LogMaskCases::grouped(digits, lengths, QStringLiteral(" ")).split(u' ')))
                    continue;
                for (qsizetype g = 0; g < gaps.size(); ++g) {
                    const QString written = LogMaskCases::grouped(digits, lengths, gaps.at(g)) + (x ? QStringLiteral("X") : QString());
                    const QString text = QStringLiteral("见 ") + written + QStringLiteral(" 处");
                    QStringList lines{NvLogMask::maskedText(text)};
                    // The same as an answer's and a map's value, for a few of the gaps.
                    if (g % 4 == 0)
                        lines << NvLogMask::describeMasked(QJsonObject{{"note", text}}, 100000)
                              << NvLogMask::describeMasked(QVariantMap{{"note", text}}, 100000);
                    for (const QString &line : lines) {
                        ++cases;
                        // What shows of the number: the digits left once its gaps are gone.
                        QString shown = line;
                        shown.remove(gaps.at(g));
                        shown.removeIf([](QChar c) { return !(c >= u'0' && c <= u'9'); });
                        if (shown != digits.right(4) || !line.contains(QStringLiteral(" 处")))
                            failed << text + QStringLiteral(" -> ") + line;
                    }
                }
            }
        }
        QVERIFY(cases > 100000);
        QVERIFY2(failed.isEmpty(), qPrintable(QStringLiteral("%1 of %2:\n").arg(failed.size()).arg(cases) + failed.mid(0, 12).join(u'\n')));
    }

    // What no person's number is stays readable however it is grouped: an
    // order's number of 16 to 20 digits whose last digit is no card's under a
    // key that names a record, a result's code, times and dates, a date's
    // range, a version and an address, amounts within their bound.
    void numbersThatStay_data()
    {
        QTest::addColumn<QString>("text");
        for (int length = 16; length <= 20; ++length) {
            const QString order = LogMaskCases::withLuhnDigit(QStringLiteral("2016121409304700012").left(length - 1), false);
            for (const QString &key : {QStringLiteral("orderNo"), QStringLiteral("tradeNo"), QStringLiteral("serialNo"), QStringLiteral("流水号")}) {
                QTest::addRow("%s of %d digits", qPrintable(key), length) << key + QStringLiteral("=") + order + QStringLiteral(" ok");
                QTest::addRow("%s of %d digits in JSON", qPrintable(key), length)
                    << QStringLiteral("{\"") + key + QStringLiteral("\":\"") + order + QStringLiteral("\",\"n\":1}");
            }
            QTest::addRow("an order's number of %d digits with dashes", length)
                << QStringLiteral("orderNo=") + order.left(8) + u'-' + order.mid(8, 6) + u'-' + order.mid(14) + QStringLiteral(" ok");
        }
        QTest::newRow("result codes") << "resCode=100000123, retCode=-1001, errCode=1380013";
        QTest::newRow("times under time keys") << "addTime=2016-12-14 17:30:47, ts=1481709692000, startDate=2016/12/14";
        QTest::newRow("a date's range") << "2016-12-14 2016-12-15, 2016.12.14 - 2016.12.15, 2016/12/14 2016/12/15 10:30";
        QTest::newRow("dates with times") << "20161214 173047 20161215";
        QTest::newRow("amount, date, version and address") << "1.00 2016.12.14 v6.2.22 192.168.1.100";
        QTest::newRow("amounts within their bound") << "amount=1,234,567,890.00 金额：-123,456,789.5 fee=9999999999";
        QTest::newRow("counts and pages") << "page 1 of 20, 3 items, 10 20 30 40";
        // Counting numbers joined by blanks are no number's groups, whatever their digits pass.
        QTest::newRow("counting numbers") << "page 1 2 3 4 5 6 7 8 9 10 11 12 13";
        QTest::newRow("counting numbers, longer") << "第 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 页";
        QTest::newRow("counting numbers from ten") << "rows 10 11 12 13 14 15 16 17 18 19 20 21";
        // An amount with its fraction and currency is an amount.
        QTest::newRow("an amount in 元") << "可用余额：123456789.00元";
        QTest::newRow("amounts in currencies") << "amount=1234567890.00元, fee=123456789RMB, 金额：-1,234,567,890.5万元。";
        QTest::newRow("a statement's rows") << "02-28 1625.48+100.00 07-31 10000.00+100.00 6001 10000.00 9850.00 29.55 1";
    }
    void numbersThatStay()
    {
        QFETCH(QString, text);
        QCOMPARE(NvLogMask::maskedText(text), text);
    }

    // A key that keeps a record's number or an amount keeps no person's
    // number, in any grouping, nor an amount beyond ten digits however its
    // thousands are written: in free text and as an answer's or a map's
    // value.
    void keptKeysKeepNoPersonalNumber_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("masked");
        QTest::newRow("a phone with dashes") << "orderNo" << "138-0013-8000" << "******8000";
        QTest::newRow("a phone") << "tradeNo" << "13800138000" << "******8000";
        QTest::newRow("a card") << "serialNo" << "6222021234567894" << "******7894";
        QTest::newRow("a UnionPay card") << "流水号" << "6222021234567890" << "******7890";
        QTest::newRow("an ID number with dashes") << "transId" << "440306-19850612-3458" << "******3458";
        QTest::newRow("an ID number with its X") << "borrowId" << "110105-19491231-002X" << "******1002X";
        QTest::newRow("a card in groups of five") << "orderId" << "62220-21234-567894" << "******7894";
        QTest::newRow("a phone as a result's code") << "resCode" << "139-1234-5678" << "******5678";
        QTest::newRow("a card as an amount") << "amount" << "6,222,021,234,567,894" << "******7894";
        QTest::newRow("a phone as an amount") << "金额" << "13,800,138,000" << "******8000";
        QTest::newRow("a phone as an amount, decimals") << "useMoney" << "13,800,138,000.00" << "******8000.00";
        QTest::newRow("a phone as an amount in 元") << "可用余额" << "13800138000.00元" << "******8000.00元";
        // A time in milliseconds has a card's length, thirteen digits, but starts with 1 to 3; a card of thirteen with 4.
        QTest::newRow("a card of thirteen digits as a time") << "addtime" << "4222222222222" << "******2222";
        QTest::newRow("a card in groups of four and a tail") << "orderNo" << "6222 0212 3456 7890 123" << "******0123";
    }
    void keptKeysKeepNoPersonalNumber()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, masked);
        const bool chinese = key.front().unicode() >= 0x4E00;
        const QString separator = chinese ? QStringLiteral("：") : QStringLiteral("=");
        QCOMPARE(NvLogMask::maskedText(key + separator + value + QStringLiteral(" ok")), key + separator + masked + QStringLiteral(" ok"));
        const QString json = QStringLiteral("{\"") + key + QStringLiteral("\":\"") + value + QStringLiteral("\"}");
        QCOMPARE(NvLogMask::maskedText(json), QStringLiteral("{\"") + key + QStringLiteral("\":\"") + masked + QStringLiteral("\"}"));
        const QString shown = u'{' + key + QStringLiteral(" = ") + masked + QStringLiteral(";}");
        QCOMPARE(NvLogMask::describeMasked(QJsonObject{{key, value}}, 100000), shown);
        QCOMPARE(NvLogMask::describe(NvLogMask::masked(QVariantMap{{key, value}})), shown);
    }

    // Under every key that names a record, a person's number in groups is
    // masked, written every way a key and its value are.
    void recordKeysKeepNoPersonalNumber()
    {
        QList<LogMaskCases::Case> cases;
        for (const LogMaskCases::Writing &w : LogMaskCases::writings()) {
            if (!LogMaskCases::keepsIn(w))
                continue;
            for (const QString &key : LogMaskCases::recordKeys()) {
                for (const QString &number : {QStringLiteral("139-1234-5678"), QStringLiteral("13912345678"),
                                              QStringLiteral("6222-0212-3456-7894"), QStringLiteral("6222021234567894"),
                                              QStringLiteral("440306-19850612-3458"), QStringLiteral("440306198506123458")})
                    cases.append({LogMaskCases::written(w, key, number) + LogMaskCases::tail(), {number.left(number.size() - 5)},
                                  {LogMaskCases::tail()}, key + QStringLiteral(" / ") + QString::fromUtf8(w.name) + QStringLiteral(" / ") + number});
            }
        }
        verifyCases(cases);
    }

    // A person's number is known by its own marks, in any grouping (one digit
    // at a time too) and under any key: all but its last four digits are
    // hidden. The marks are worked in the test from their definitions.
    void numbersByTheirMarks_data()
    {
        QTest::addColumn<QString>("number");
        const QStringList numbers = LogMaskCases::numbersWithTheirMarks();
        QVERIFY(numbers.size() > 120);
        for (const QString &number : numbers)
            QTest::newRow(qPrintable(number)) << number;
    }
    void numbersByTheirMarks()
    {
        QFETCH(QString, number);
        const bool x = number.endsWith(u'X');
        const QString digits = x ? number.chopped(1) : number;
        QList<QList<qsizetype>> groupings = LogMaskCases::markedGroupings();
        groupings << QList<qsizetype>{digits.size()};
        QStringList failed;
        for (const QList<qsizetype> &lengths : groupings) {
            const QStringList groups = LogMaskCases::cutInto(digits, lengths);
            if (LogMaskCases::countsUpwards(groups))
                continue;
            for (const QString &gap : {QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("."), QStringLiteral("\u00A0")}) {
                const QString written = groups.join(gap) + (x ? QStringLiteral("X") : QString());
                for (const char *writing : {"见 %1 处", "orderNo=%1 处", "订单号：%1 处", "note=%1 处", "{\"tradeNo\":\"%1\",\"n\":\"处\"}",
                                            "resCode: %1 处", "ts=%1 处", "金额：%1 处"}) {
                    // Under an amount's key, digits with one point are an amount ("6200791.980238").
                    if (gap == u'.' && groups.size() == 2 && QString::fromUtf8(writing).startsWith(u'金'))
                        continue;
                    const QString line = NvLogMask::maskedText(QString::fromUtf8(writing).arg(written));
                    QString shown = line;
                    shown.remove(gap);
                    shown.removeIf([](QChar c) { return !(c >= u'0' && c <= u'9'); });
                    if (shown != digits.right(4) || !line.contains(u'处'))
                        failed << QString::fromUtf8(writing).arg(written) + QStringLiteral(" -> ") + line;
                }
            }
        }
        // As an answer's member under a time's, a record's and an amount's key.
        for (const char *key : {"ts", "orderNo", "金额"}) {
            QString shown = NvLogMask::describeMasked(QJsonObject{{QString::fromUtf8(key), number}}, 1000);
            shown.removeIf([](QChar c) { return !(c >= u'0' && c <= u'9'); });
            if (shown != digits.right(4))
                failed << QString::fromUtf8(key) + QStringLiteral(" = ") + number + QStringLiteral(" -> ") + shown;
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed.mid(0, 8).join(u'\n')));
    }

    // Digits without a person's marks are no person's number: under a key
    // that names a record they stay whole (an order's number that starts
    // with a date and passes a card's or an ID number's check), and in groups
    // under no key they stay unless a run of their groups has the marks.
    void numbersWithoutTheirMarks_data()
    {
        QTest::addColumn<QString>("number");
        const QStringList numbers = LogMaskCases::numbersWithoutTheirMarks();
        QVERIFY(numbers.size() > 60);
        for (const QString &number : numbers)
            QTest::newRow(qPrintable(number)) << number;
        const QStringList orders = LogMaskCases::ordersThatPassACheck();
        QVERIFY(orders.size() >= 15);
        for (const QString &order : orders) {
            // What makes each a case: a check it passes, and no mark from the definitions.
            QVERIFY(LogMaskCases::luhnSum(order) % 10 == 0 || LogMaskCases::withIdCheck(order.left(17)) == order);
            QVERIFY(!LogMaskCases::hasPersonalMarks(order));
            QTest::addRow("order %s", qPrintable(order)) << order;
        }
    }
    void numbersWithoutTheirMarks()
    {
        QFETCH(QString, number);
        QStringList failed;
        for (const char *writing : {"orderNo=%1 ok", "order_no: %1 ok", "订单号：%1 ok", "{\"tradeNo\":\"%1\",\"n\":1}", "outTradeNo=\"%1\" ok",
                                    "流水号=%1 ok", "bondId->%1\tx-api-key"}) {
            const QString text = QString::fromUtf8(writing).arg(number);
            if (NvLogMask::maskedText(text) != text)
                failed << text + QStringLiteral(" -> ") + NvLogMask::maskedText(text);
        }
        QCOMPARE(NvLogMask::describeMasked(QJsonObject{{"orderNo", number}}, 1000), QStringLiteral("{orderNo = %1;}").arg(number));
        for (const QList<qsizetype> &lengths : QList<QList<qsizetype>>{{1}, {2}, {3}, {1, 2}, {2, 1, 3}}) {
            const QStringList groups = LogMaskCases::cutInto(number, lengths);
            const bool person = LogMaskCases::groupsHoldAPerson(groups);
            for (const char *writing : {"见 %1 处", "orderNo=%1 ok"}) {
                for (const QString &gap : {QStringLiteral(" "), QStringLiteral("-")}) {
                    const QString text = QString::fromUtf8(writing).arg(groups.join(gap));
                    if ((NvLogMask::maskedText(text) != text) != person)
                        failed << text + QStringLiteral(" -> ") + NvLogMask::maskedText(text) + (person ? QStringLiteral(" (marks)") : QString());
                }
            }
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed.mid(0, 8).join(u'\n')));
    }

    // Counting numbers are a list of pages or terms, whatever their digits
    // read as once their gaps are gone: each group larger than the one before.
    // An ID number whose check character is X, written one character at a
    // time or in groups with any separator, the X after one too: all but its
    // last four digits and its X are hidden. The numbers are made here from
    // the rule: a province, a real birth date, and the ISO 7064 MOD 11-2
    // check character, kept when it is X.
    void idNumbersClosedByX_data()
    {
        QTest::addColumn<QString>("id");
        const QList<int> provinces = LogMaskCases::provinceCodes();
        quint32 seed = 72;
        const auto next = [&seed](int bound) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % quint32(bound));
        };
        int made = 0;
        while (made < 150) {
            const QString digits = QString::number(provinces.at(next(provinces.size()))) + QStringLiteral("%1").arg(next(10000), 4, 10, QLatin1Char('0'))
                                   + QString::number(1930 + next(80)) + QStringLiteral("%1").arg(1 + next(12), 2, 10, QLatin1Char('0'))
                                   + QStringLiteral("%1").arg(1 + next(28), 2, 10, QLatin1Char('0'))
                                   + QStringLiteral("%1").arg(next(1000), 3, 10, QLatin1Char('0'));
            const QString id = LogMaskCases::withIdCheck(digits);
            if (!id.endsWith(u'X'))
                continue;
            QVERIFY(LogMaskCases::isIdByItsMarks(id));
            QTest::newRow(qPrintable(id)) << id;
            ++made;
        }
    }
    void idNumbersClosedByX()
    {
        QFETCH(QString, id);
        QStringList failed;
        for (const QString &x : {QStringLiteral("X"), QStringLiteral("x")}) {
            const QString written = id.chopped(1) + x;
            const QString shown = NvLogMask::kMask + id.mid(13, 4) + x;
            for (const QList<qsizetype> &lengths : QList<QList<qsizetype>>{{1}, {6, 8, 4}, {6, 4, 4, 4}, {6, 8, 3, 1}, {17, 1}, {3, 3, 4, 4, 4}}) {
                const QStringList groups = LogMaskCases::cutInto(written, lengths);
                QStringList digitGroups = groups;
                digitGroups.last().chop(1);
                if (digitGroups.last().isEmpty())
                    digitGroups.removeLast();
                if (LogMaskCases::countsUpwards(digitGroups))
                    continue;
                for (const QString &gap : {QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("."), QStringLiteral("/"), QStringLiteral("\u00A0"),
                                           QStringLiteral(" - "), QStringLiteral("\u3000")}) {
                    for (const char *writing : {"见 %1 处", "orderNo=%1 处", "note: %1, 处"}) {
                        const QString text = QString::fromUtf8(writing).arg(groups.join(gap));
                        const QString masked = NvLogMask::maskedText(text);
                        if (masked != QString::fromUtf8(writing).arg(shown))
                            failed << text + QStringLiteral(" -> ") + masked;
                    }
                }
            }
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed.mid(0, 8).join(u'\n')));
    }

    // A card written as JSON's "\u" escapes, its groups parted by a "/"
    // written as it is or escaped ("\/", "\u002f"), in a text or in a text
    // inside a text, is read decoded: all but its last four digits are
    // hidden. The cards are made here: an issuer's start and Luhn's check.
    void cardsWrittenAsEscapes_data()
    {
        QTest::addColumn<QString>("card");
        int n = 0;
        for (const auto &[first, last] : LogMaskCases::cardIssuerStarts()) {
            for (const int start : {first, last}) {
                const QString body = QString::number(start) + QStringLiteral("%1").arg(++n * 7919 % 1000000, 6, 10, QLatin1Char('0'))
                                     + QStringLiteral("80237519640871352");
                const QString card = LogMaskCases::withLuhnDigit(body.left(15), true);
                QVERIFY(LogMaskCases::isCardByItsMarks(card));
                QTest::newRow(qPrintable(card)) << card;
            }
        }
    }
    void cardsWrittenAsEscapes()
    {
        QFETCH(QString, card);
        QStringList failed;
        for (const QString &backslash : {QStringLiteral("\\"), QStringLiteral("\\\\")}) {
            QStringList groups;
            for (const QString &group : LogMaskCases::cutInto(card, {4})) {
                QString escaped;
                for (const QChar digit : group)
                    escaped += backslash + QStringLiteral("u%1").arg(digit.unicode(), 4, 16, QLatin1Char('0'));
                groups << escaped;
            }
            for (const QString &slash : {QStringLiteral("/"), backslash + QStringLiteral("/"), backslash + QStringLiteral("u002f"), QStringLiteral(" / ")}) {
                for (const char *writing : {"见 %1 处", "{\"remark\":\"%1\",\"n\":1}", "orderNo=%1 处"}) {
                    const QString text = QString::fromUtf8(writing).arg(groups.join(slash));
                    const QString masked = NvLogMask::maskedText(text);
                    if (masked != QString::fromUtf8(writing).arg(NvLogMask::kMask + card.right(4)))
                        failed << text + QStringLiteral(" -> ") + masked;
                }
            }
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed.mid(0, 8).join(u'\n')));
    }

    // A number of any length is read holding a bounded window of its groups:
    // what it holds at 320,000 characters is what it holds at 20,000, so its
    // cost stays linear in memory as in reads.
    void numbersAreReadInABoundedWindow_data()
    {
        QTest::addColumn<QString>("shape");
        for (const QString &shape : LogMaskCases::numberCostShapes())
            QTest::newRow(qPrintable(shape)) << shape;
    }
    void numbersAreReadInABoundedWindow()
    {
        QFETCH(QString, shape);
        const auto mostHeld = [&shape](qsizetype size) {
            const QString text = shape.repeated(size / shape.size() + 1).left(size);
            const QStringView view(text);
            qsizetype most = 0;
            for (qsizetype at = 0; at < view.size(); ++at) {
                if (!view.at(at).isDigit() || (at > 0 && view.at(at - 1).isDigit()))
                    continue;
                NvLogMask::Rules::NumberReader<QStringView> number(view, at);
                NvLogMask::Rules::findPersonalNumbers(number, true, [](qsizetype, qsizetype) {});
                most = std::max(most, number.mostHeld());
                at = std::max(at, number.end() - 1);
            }
            return most;
        };
        const qsizetype small = mostHeld(20000);
        QCOMPARE(mostHeld(320000), small);
        QVERIFY2(small <= 8 * NvLogMask::Rules::kGroupsLookedAt, qPrintable(QString::number(small)));
    }

    void countingNumbersStay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("terms in months") << QStringLiteral("期限 1 3 6 12 18 24 36 个月");
        QTest::newRow("pages") << QStringLiteral("第 1 2 3 4 5 6 7 8 9 10 11 12 13 页");
        int rows = 0;
        for (int start = 1; start <= 20; ++start) {
            for (int step = 1; step <= 12; ++step) {
                QStringList groups;
                for (int term = start; groups.size() < 12; term += step)
                    groups << QString::number(term);
                // Only lists whose digits, their gaps gone, hold a phone's or a card's marks.
                for (qsizetype count = 5; count <= groups.size(); ++count) {
                    const QStringList list = groups.mid(0, count);
                    const QString digits = list.join(QString());
                    bool marks = false;
                    for (qsizetype from = 0; from < digits.size() && !marks; ++from) {
                        for (qsizetype length = 11; length <= 19 && from + length <= digits.size() && !marks; ++length)
                            marks = LogMaskCases::hasPersonalMarks(digits.mid(from, length));
                    }
                    if (!marks || !LogMaskCases::countsUpwards(list))
                        continue;
                    ++rows;
                    QTest::addRow("%s", qPrintable(list.join(u' '))) << QStringLiteral("第 ") + list.join(u' ') + QStringLiteral(" 期");
                    QTest::addRow("%s, dashes", qPrintable(list.join(u' '))) << QStringLiteral("pages ") + list.join(u'-') + QStringLiteral(" ok");
                }
            }
        }
        QVERIFY(rows > 20);
    }
    void countingNumbersStay()
    {
        QFETCH(QString, text);
        QCOMPARE(NvLogMask::maskedText(text), text);
        QCOMPARE(NvLogMask::describeMasked(QJsonObject{{"note", text}}, 1000), QStringLiteral("{note = %1;}").arg(text));
    }

    // A phone with its area part in brackets is a phone: its country code
    // before it or not, in free text, under a key, in JSON and an answer.
    void bracketedPhones_data()
    {
        QTest::addColumn<QString>("phone");
        for (const char *phone : {"+86 (139) 1234-5678", "+86 (139) 1234 5678", "(139) 1234 5678", "(139)1234-5678", "（139）1234 5678",
                                  "+86（139）12345678", "0086 (139) 1234-5678", "86 (139) 12345678", "+86 (139)-1234-5678"})
            QTest::newRow(phone) << QString::fromUtf8(phone);
    }
    void bracketedPhones()
    {
        QFETCH(QString, phone);
        const QStringList lines{NvLogMask::maskedText(QStringLiteral("call ") + phone + QStringLiteral(" ok")),
                                NvLogMask::maskedText(QStringLiteral("note=") + phone + QStringLiteral(" ok")),
                                NvLogMask::maskedText(QStringLiteral("orderNo=") + phone + QStringLiteral(" ok")),
                                NvLogMask::maskedText(QString::fromUtf8("说明：") + phone + QStringLiteral(" ok")),
                                NvLogMask::maskedText(QStringLiteral("{\"tel\":\"") + phone + QStringLiteral("\"}")),
                                NvLogMask::describeMasked(QJsonObject{{"note", phone}}, 1000)};
        for (const QString &line : lines) {
            QString digits = line;
            digits.removeIf([](QChar c) { return !(c >= u'0' && c <= u'9'); });
            QVERIFY2(digits == QStringLiteral("5678"), qPrintable(line));
        }
    }

    // Brackets that hold no group of a phone's area part join nothing.
    void bracketsThatHoldNoAreaPart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a count in brackets") << QString::fromUtf8("共 (12345) 6789 份");
        QTest::newRow("a bracket that does not close") << QString::fromUtf8("见 (139 1234 567 处");
        QTest::newRow("a closing bracket alone") << QString::fromUtf8("见 139) 1234 5678");
    }
    void bracketsThatHoldNoAreaPart()
    {
        QFETCH(QString, text);
        QCOMPARE(NvLogMask::maskedText(text), text);
    }

    // An amount within its bound (ten digits before its point) stays when its
    // currency follows it, under any key or none; beyond the bound, or
    // without its currency, its digits are a long run's.
    void amountsWithTheirCurrency_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a sentence") << QString::fromUtf8("本次充值 1234567890.50元 已到账") << true;
        int n = 0;
        for (const char *currency : {"元", "万元", "亿元", "圆", "块", "人民币", "RMB", "CNY", "USD", "美元"}) {
            const QString c = LogMaskCases::sixDigits(++n);
            for (const QString &amount : {QStringLiteral("12") + c + QStringLiteral("90"), QStringLiteral("9") + c + QStringLiteral("21.5"),
                                          QStringLiteral("-1") + c + QStringLiteral("234.12345678"), QStringLiteral("1,") + c.left(3) + u',' + c.mid(3) + QStringLiteral(",890.00")}) {
                const QString written = amount + QString::fromUtf8(currency);
                for (const char *context : {"本次充值 %1 已到账", "充值%1已到账", "note=%1 ok", "msg: %1", "amount=%1", "金额：%1，", "{\"desc\":\"%1\"}"})
                    QTest::addRow("%s in %s", qPrintable(written), context) << QString::fromUtf8(context).arg(written) << true;
            }
            // Beyond the bound: eleven digits (a phone's), sixteen (a card's).
            for (const QString &number : {QStringLiteral("139") + c + QStringLiteral("78.00"), QStringLiteral("62220212") + c + QStringLiteral("94")})
                QTest::addRow("%s%s beyond the bound", qPrintable(number), currency) << QStringLiteral("见 ") + number + QString::fromUtf8(currency) << false;
            // Without its currency.
            QTest::addRow("%d without its currency", n) << QStringLiteral("见 12") + c + QStringLiteral("90.50 ok") << false;
        }
    }
    void amountsWithTheirCurrency()
    {
        QFETCH(QString, text);
        QFETCH(bool, kept);
        QCOMPARE(NvLogMask::maskedText(text) == text, kept);
    }

    // A line that ends inside a number grouped by escapes of a blank keeps
    // none of it, wherever it ends: in free text, an answer and a map.
    void lineCutKeepsNoPartOfANumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("named no-break spaces") << "tel 139&nbsp;1234&nbsp;5678 end";
        QTest::newRow("numbered no-break spaces") << "tel 139&#160;1234&#160;5678 end";
        QTest::newRow("numbered ideographic spaces") << "tel 139&#x3000;1234&#x3000;5678 end";
        QTest::newRow("zero-width spaces") << "tel 139&#8203;1234&#8203;5678 end";
        QTest::newRow("blanks and entities") << "tel 139 &nbsp;1234 &nbsp;5678 end";
    }
    void lineCutKeepsNoPartOfANumber()
    {
        QFETCH(QString, text);
        QVERIFY(!NvLogMask::maskedTextForLine(text, 23).contains(QStringLiteral("1234")));
        const QString prefix = QStringLiteral("{note = ");
        for (qsizetype limit = 1; limit <= text.size() + 1; ++limit) {
            const QStringList lines{NvLogMask::maskedTextForLine(text, limit),
                                    NvLogMask::describeMaskedForLine(QJsonObject{{"note", text}}, prefix.size() + limit),
                                    NvLogMask::describeMaskedForLine(QVariantMap{{"note", text}}, prefix.size() + limit)};
            for (const QString &line : lines)
                QVERIFY2(!line.contains(QStringLiteral("1234")) && !line.contains(QStringLiteral("139")), qPrintable(line));
        }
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

    // Masking reads a text once: however a hostile server shapes its
    // message (a time key repeated with no time after it, a value opening a
    // bracket it never closes, a phrase that stops before the next pair),
    // four times the text is about four times the reading, not sixteen, and
    // no shape is read more than kReadsPerCharacter times a character.
    // Counted, not timed: the timings are benchmarks/bench_logmask's.
    void costGrowsWithTheText_data()
    {
        QTest::addColumn<QString>("shape");
        for (const QString &shape : LogMaskCases::costShapes())
            QTest::newRow(NvLogMask::oneLine(shape.left(24)).toUtf8().constData()) << shape;
    }
    void costGrowsWithTheText()
    {
        QFETCH(QString, shape);
        const auto sized = [&shape](qsizetype size) { return shape.repeated(size / shape.size() + 1).left(size); };
        const qint64 small = reads([&] { NvLogMask::maskedText(sized(20000)); });
        const qint64 large = reads([&] { NvLogMask::maskedText(sized(80000)); });
        verifyLinear(small, 20000, large, 80000);
    }

    // The same for maps and answers, described whole, masked as data, or as
    // far as a line goes: rows of a page, members of one object, lists in
    // lists, long texts; and a line of 4,096 characters reads as much of an
    // answer 16 times as large.
    // The scanner holds its text only as counted: no stretch of it turns into
    // a view or a copy the counter would not see, and the view a look-up is
    // handed is not the scanner's to take. Every character read, compared or
    // copied through it is counted, however it is reached.
    void theTextIsReadOnlyThroughItsCounter()
    {
        using NvLogMask::Reads::CountedText;
        using Stretch = decltype(std::declval<const CountedText &>().mid(0, 1));
        static_assert(!std::is_convertible_v<Stretch, QStringView> && !std::is_constructible_v<QStringView, Stretch>);
        static_assert(!std::is_convertible_v<Stretch, QString> && !std::is_constructible_v<QString, Stretch>);
        static_assert(!CopiesOut<CountedText> && !OpensRaw<CountedText>);
        const QString text = QStringLiteral("pwd=abcdef");
        const qint64 read = reads([&] {
            const CountedText counted(text);
            QString copy;
            counted.mid(4, 6).appendTo(copy);
            QVERIFY(counted.mid(0, 3) == u"pwd" && counted.at(3) == u'=' && counted.mid(4, 6).allOf([](QChar c) { return c.isLetter(); }));
        });
        QCOMPARE(read, qint64(6 + 3 + 1 + 6));
    }

    void describedCostGrowsWithTheAnswer_data()
    {
        QTest::addColumn<int>("form");
        QTest::newRow("rows of a page") << 0;
        QTest::newRow("members of one object") << 1;
        QTest::newRow("lists in lists") << 2;
        QTest::newRow("long texts") << 3;
    }
    void describedCostGrowsWithTheAnswer()
    {
        QFETCH(int, form);
        const auto answerOf = [form](int n) {
            QJsonArray rows;
            QJsonObject members;
            for (int i = 0; i < n; ++i) {
                rows.append(QJsonObject{{"id", QStringLiteral("u%1").arg(i)}, {"mobile", "13800138000"}, {"addTime", "2016-12-14 17:30:47"}, {"pwd", "x"},
                                        {"username", "quorveldemo"}, {"remark", "pwd=x ts= a@b.cn"}, {"hasPwd", 1}});
                members.insert(QStringLiteral("k%1").arg(i, 6, 10, QLatin1Char('0')), i % 2 ? QJsonValue("a=b ") : QJsonValue(i));
            }
            members.insert(QStringLiteral("password"), "x");
            switch (form) {
            case 0:
                return QJsonObject{{"resCode", 1}, {"resData", QJsonObject{{"list", rows}}}};
            case 1:
                return members;
            case 2: {
                QJsonArray lists;
                for (int i = 0; i < n; ++i)
                    lists.append(QJsonArray{QJsonArray{"13800138000", i}, QJsonObject{{"pwd", "x"}}, QJsonArray{}});
                return QJsonObject{{"lists", lists}};
            }
            default:
                return QJsonObject{{"resMsg", QStringLiteral("pwd=(a b ").repeated(n)}, {"token", QStringLiteral("t").repeated(n)},
                                   {QStringLiteral("a:").repeated(n), 1}};
            }
        };
        const int sizes[2] = {500, 2000};
        qint64 whole[2], data[2], cut[2];
        qsizetype characters[2]; // of the answer, described twice: as JSON and as a map
        for (int i = 0; i < 2; ++i) {
            const QJsonObject answer = answerOf(sizes[i]);
            const QVariantMap parameters = answer.toVariantMap();
            characters[i] = 2 * QJsonDocument(answer).toJson(QJsonDocument::Compact).size();
            whole[i] = reads([&] {
                NvLogMask::describeMasked(answer, std::numeric_limits<qsizetype>::max());
                NvLogMask::describeMasked(parameters, std::numeric_limits<qsizetype>::max());
            });
            data[i] = reads([&] {
                NvLogMask::describe(NvLogMask::masked(QJsonValue(answer)));
                NvLogMask::describe(NvLogMask::masked(parameters));
            });
            cut[i] = reads([&] {
                NvLogMask::describeMasked(answer, 4096);
                NvLogMask::describeMasked(parameters, 4096);
            });
        }
        verifyLinear(whole[0], characters[0], whole[1], characters[1]);
        verifyLinear(data[0], characters[0], data[1], characters[1]);
        QVERIFY2(cut[1] <= cut[0] + cut[0] / 4, qPrintable(QStringLiteral("a line of a larger answer reads %1, of a smaller %2").arg(cut[1]).arg(cut[0])));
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

    // Every family of secret keys, written every way a key and its value are
    // (separators, quotes, JSON inside a text once or twice, XML, a printed
    // map, URLs, percent-escapes, HTML's character references, words), with
    // every shape of value (the marks it opens with, brackets, quotes, names,
    // phrases, escapes inside, long): each value a marker of its own that
    // must not reach the line, whole or cut inside the value, and the rest of
    // the sentence after it that must. One row per key.
    void generatedSecrets_data()
    {
        QTest::addColumn<QString>("key");
        for (const LogMaskCases::Key &key : LogMaskCases::secretKeys()) {
            const QByteArray tag = key.spelling.left(24).toUtf8();
            QTest::newRow(tag.constData()) << key.spelling;
        }
    }
    void generatedSecrets()
    {
        QFETCH(QString, key);
        verifyCases(LogMaskCases::secrets([&key](const LogMaskCases::Key &k) { return k.spelling == key; }));
    }

    // What a key keeps, written every way: a time under a time key, never a
    // phone, card or ID number; a flag or a count of at most two digits under
    // a key that only names a secret, never a code; a record's number, code
    // or amount under a key that names one, never a phone in a sentence, an
    // e-mail address or an ID number, and the same digits under no key or a
    // secret one masked; under a key that says nothing, no phone, card or ID
    // number whole and no token.
    void generatedKeeps_data()
    {
        QTest::addColumn<int>("table");
        QTest::newRow("times") << 0;
        QTest::newRow("flags and counts") << 1;
        QTest::newRow("records") << 2;
        QTest::newRow("keys that say nothing") << 3;
    }
    void generatedKeeps()
    {
        QFETCH(int, table);
        verifyCases(table == 0   ? LogMaskCases::times()
                    : table == 1 ? LogMaskCases::counts()
                    : table == 2 ? LogMaskCases::records()
                                 : LogMaskCases::unkeyed());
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
            QVERIFY2(NvLogMask::isSecretKey(key) == oneTime, qPrintable(key));
            ++n;
            const QStringList values = LogMaskCases::typedCodes(n) + (oneTime ? QStringList{} : LogMaskCases::recordCodes(n));
            for (const QString &value : values) {
                for (const QString &pattern : pairs) {
                    if (pattern.startsWith(u'<') && key.contains(u'['))
                        continue; // no tag is named so
                    const QString text = LogMaskCases::pair(pattern, key, value) + LogMaskCases::tail();
                    cases.append({text, oneTime ? QStringList{value} : QStringList{}, oneTime ? QStringList{LogMaskCases::tail()} : QStringList{value, LogMaskCases::tail()}, key});
                }
                const QString described = NvLogMask::describeMasked(QJsonObject{{key, value}}, 4096);
                QVERIFY2(described.contains(value) != oneTime, qPrintable(key + QStringLiteral(": ") + described));
                const QString map = NvLogMask::describe(QVariant(NvLogMask::masked(QVariantMap{{key, value}})));
                QVERIFY2(map.contains(value) != oneTime, qPrintable(key + QStringLiteral(": ") + map));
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
    // decides; a number's 号码 and a password's 密码 are read as before.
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
            for (const auto &[key, secret] : {std::pair{first, false}, std::pair{apart, !breaks}, std::pair{glued, true}}) {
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
