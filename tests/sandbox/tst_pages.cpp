// Every server page the app opens, fetched the way the app's web page fetches
// it: signed pages answer for a correctly signed request (of the logged-in
// investor, where the page is the investor's) and refuse a wrong signature
// with an error page; plain pages need no signature. Forms finish with the
// "mobile:" link back to the app.
#include "SandboxServer.h"
#include "SandboxState.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "support/PlainNetwork.h"
#include "support/SandboxFixture.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QUrlQuery>

#include <memory>

namespace {

struct Answer {
    int status = 0;
    QString contentType;
    QString html;
};

Answer fetch(const QString &url)
{
    QNetworkReply *reply = plainNetwork()->get(QNetworkRequest(QUrl(url)));
    if (!reply->isFinished()) {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        finished.wait(5000);
    }
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    answer.html = QString::fromUtf8(reply->readAll());
    reply->deleteLater();
    return answer;
}

// The request of a page address sent as a form POST instead: the query moves to the body.
Answer post(const QString &url)
{
    QUrl u(url);
    const QByteArray body = u.query(QUrl::FullyEncoded).toLatin1();
    u.setQuery(QString());
    QNetworkRequest request(u);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *reply = plainNetwork()->post(request, body);
    if (!reply->isFinished()) {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        finished.wait(5000);
    }
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    answer.html = QString::fromUtf8(reply->readAll());
    reply->deleteLater();
    return answer;
}

// The same address with one query value replaced.
QString withQueryValue(const QString &url, const QString &key, const QString &value)
{
    QUrl u(url);
    QUrlQuery query(u);
    query.removeAllQueryItems(key);
    query.addQueryItem(key, value);
    u.setQuery(query);
    return u.toString();
}

} // namespace

class TestPages : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppHome> m_home;
    std::unique_ptr<SandboxFixture> m_sandbox;

    SandboxState &state() { return m_sandbox->server().state(); }
    SandboxAccount &demo()
    {
        return state().accounts[state().demoUserId];
    }

    // The table's "*" values as the flow that opens the page has them: a
    // fresh one-time session of the flow, the first seeded product (or claim
    // for the claim purchase), the code of an SMS just sent for a recharge.
    QVariantMap withLiveValues(const QString &path, QVariantMap parameters)
    {
        auto guard = state().lock();
        const QString user = state().demoUserId;
        const bool claim = path.contains(QLatin1String("/bond/"));
        const QJsonObject product = state().market.products.at(0).toObject();
        if (parameters.value(QStringLiteral("session_id")) == QLatin1String("*")) {
            const QString flow = path.contains(QLatin1String("doInvest")) ? QStringLiteral("invest")
                                 : claim                                  ? QStringLiteral("bond")
                                 : path.contains(QLatin1String("doRecharge")) ? QStringLiteral("recharge")
                                                                              : QStringLiteral("cash");
            parameters.insert(QStringLiteral("session_id"), state().issueSessionId(flow + QLatin1Char('/') + user));
        }
        if (parameters.value(QStringLiteral("uuid")) == QLatin1String("*"))
            parameters.insert(QStringLiteral("uuid"), product.value("uuid").toString());
        if (parameters.value(QStringLiteral("id")) == QLatin1String("*")) {
            const QJsonValue id = claim ? state().market.claims.at(0).toObject().value("id") : product.value("id");
            parameters.insert(QStringLiteral("id"), id.isString() ? id.toString() : QString::number(id.toInteger()));
        }
        if (parameters.contains(QStringLiteral("SmsCode"))) {
            state().smsCodes.insert(user + QStringLiteral("/recharge"), parameters.value(QStringLiteral("SmsCode")).toString());
            state().smsCodes.insert(user + QStringLiteral("/rechargeSeq"), parameters.value(QStringLiteral("smsSeq")).toString());
        }
        return parameters;
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        m_sandbox = std::make_unique<SandboxFixture>();
        QVERIFY(m_sandbox->isRunning());
        NvAppUserProfile::resetSharedInstance();
        NvAppService::sharedInstance().resetForTests();
        NvAppService::sharedInstance().configureFromSettings();
        SandboxTokens tokens;
        {
            auto guard = state().lock();
            tokens = state().issueTokens(state().demoUserId);
        }
        NvAppUserProfile &profile = NvAppUserProfile::sharedInstance();
        profile.setUserId(tokens.userId);
        profile.setOauthToken(tokens.oauthToken);
    }

    void cleanup()
    {
        NvAppUserProfile::resetSharedInstance();
        m_sandbox.reset();
        m_home.reset();
    }

    void everyPage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("parameters");
        QTest::addColumn<bool>("isSigned");
        QTest::addColumn<bool>("needsLogin");
        QTest::addColumn<QString>("kind"); // "form": asks for input; "done": ends the flow; "content": shows
        QTest::addColumn<QString>("shows");
        const QVariantMap none;
        QTest::newRow("notices") << "/wx/open/app_notice.html?nid=notice" << none << false << false << "content"
                                 << "关于平台资金存管系统升级的公告";
        QTest::newRow("help centre") << "/wx/open/app_notice.html?nid=helpCenter" << none << false << false << "content"
                                     << "帮助中心";
        QTest::newRow("terms") << "/app/extra/legal.html" << none << false << false << "content" << "注册协议";
        QTest::newRow("invitation") << "/wx/register.html?inviter=10086" << none << false << false << "content" << "邀请";
        QTest::newRow("set pay password") << "/app/paypwd/vtqPayPwd.html" << none << true << true << "form" << "设置支付密码";
        QTest::newRow("change pay password")
            << "/app/paypwd/vtqPayPwd.html" << QVariantMap{{"vtqPwdSet", "1"}, {"ifweb", "1"}} << true << true << "form"
            << "修改支付密码";
        QTest::newRow("real name")
            << "/app/account/realnameIdentify.html"
            << QVariantMap{{"realname", "张三"}, {"card_id", "110101199001011237"}, {"bankCard", "6222020200112233445"}, {"ifweb", "1"}}
            << true << true << "form" << "确认开通支付账户";
        QTest::newRow("bind card") << "/app/account/addBank.html" << none << true << true << "form" << "确认绑卡";
        QTest::newRow("invest")
            << "/app/invest/doInvest.html"
            << QVariantMap{{"money", "1000.00"}, {"session_id", "*"}, {"uuid", "*"}, {"red_ids", ""}, {"up_rate_id", ""},
                           {"experience_ids", ""}, {"ifweb", "1"}}
            << true << true << "form" << "投资金额 1000.00 元";
        QTest::newRow("buy claim")
            << "/app/bond/doBond.html"
            << QVariantMap{{"money", "100.00"}, {"session_id", "*"}, {"id", "*"}, {"ifweb", "1"}}
            << true << true << "form" << "购买债权 100.00 元";
        QTest::newRow("recharge")
            << "/app/account/doRecharge.html"
            << QVariantMap{{"money", "500.00"}, {"session_id", "*"}, {"cardId", "6222021234567890123"}, {"smsSeq", "4321"},
                           {"SmsCode", "246810"}, {"ifweb", "1"}}
            << true << true << "done" << "充值成功";
        QTest::newRow("withdraw")
            << "/app/account/doCash.html"
            << QVariantMap{{"money", "1000.00"}, {"session_id", "*"}, {"bank_no", "6222021234567890123"}, {"bank", "中国工商银行"},
                           {"routFlag", "N"}, {"ifweb", "1"}}
            << true << true << "form" << "确认提现";
        QTest::newRow("unbind card") << "/app/account/disableBank.html"
                                     << QVariantMap{{"bankNo", "6222021234567890123"}, {"ifweb", "1"}} << true << true << "done"
                                     << "尾号0123的银行卡已解绑";
        QTest::newRow("open account")
            << "/app/account/doRealName.html"
            << QVariantMap{{"realname", "张三"}, {"card_id", "110101199001011237"}, {"bankCard", "6222020200112233445"}, {"ifweb", "1"}}
            << true << true << "done" << "支付账户开通成功";
        // The product detail is open to visitors: its project pages need no login.
        QTest::newRow("project") << "/app/h5/borrow_info.html" << QVariantMap{{"uuid", "*"}, {"id", "*"}} << true << false
                                 << "content" << "项目描述";
        QTest::newRow("project documents") << "/app/h5/borrow_uploads.html" << QVariantMap{{"uuid", "*"}, {"id", "*"}} << true
                                           << false << "content" << "借款合同";
    }

    void everyPage()
    {
        QFETCH(QString, path);
        QFETCH(QVariantMap, parameters);
        QFETCH(bool, isSigned);
        QFETCH(bool, needsLogin);
        QFETCH(QString, kind);
        QFETCH(QString, shows);
        {
            // Each page as the flow that opens it finds the investor.
            auto guard = state().lock();
            if (path.contains(QLatin1String("realnameIdentify")) || path.contains(QLatin1String("doRealName"))) {
                demo().realName.clear();
            } else {
                demo().realName = QStringLiteral("王小明");
                demo().payPassword = parameters.contains(QStringLiteral("vtqPwdSet")) ? QStringLiteral("135790") : QString();
            }
        }
        parameters = withLiveValues(path, parameters);
        NvAppService &service = NvAppService::sharedInstance();
        const QString url = isSigned ? service.urlForWebView(path, parameters) : service.urlStringWithAPI(path);
        if (isSigned) {
            // Refused requests come first: had they done anything, the signed one below could not.
            const Answer forged = fetch(withQueryValue(url, QStringLiteral("signa"), QStringLiteral("0123456789ABCDEF")));
            QCOMPARE(forged.status, 401);
            QVERIFY(forged.contentType.startsWith(QLatin1String("text/html")));
            QVERIFY(forged.html.contains(QStringLiteral("签名错误")));
            QVERIFY(!forged.html.contains(QStringLiteral("<form")));
            QVERIFY(!forged.html.contains(shows));
            // Signed, but for nobody logged on: no investor's page either.
            const Answer anonymous = fetch(withQueryValue(url, QStringLiteral("oauthToken"), QStringLiteral("stale")));
            if (needsLogin) {
                QCOMPARE(anonymous.status, 401);
                QVERIFY(anonymous.contentType.startsWith(QLatin1String("text/html")));
                QVERIFY(anonymous.html.contains(QStringLiteral("登录已失效")));
                QVERIFY(!anonymous.html.contains(shows));
            } else {
                QCOMPARE(anonymous.status, 200);
                QVERIFY(anonymous.html.contains(shows));
            }
        }
        const Answer good = fetch(url);
        QCOMPARE(good.status, 200);
        QVERIFY2(good.contentType.startsWith(QLatin1String("text/html")), qPrintable(good.contentType));
        QVERIFY2(good.html.contains(shows), qPrintable(good.html));
        if (kind == QLatin1String("form"))
            QVERIFY2(good.html.contains(QStringLiteral("<form")), qPrintable(good.html));
        if (kind == QLatin1String("done"))
            QVERIFY2(good.html.contains(QStringLiteral("href=\"mobile:")), qPrintable(good.html));
    }

    // The JSON forms on the pages' paths still answer the API envelope, a
    // wrong signature included; a page's own form posted back is the page.
    void jsonFormsKeepTheEnvelope_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("parameters");
        QTest::addColumn<bool>("isPage");
        QTest::newRow("invest") << "/app/invest/doInvest.html" << QVariantMap{{"money", "1000.00"}} << false;
        QTest::newRow("buy claim") << "/app/bond/doBond.html" << QVariantMap{{"money", "100.00"}} << false;
        QTest::newRow("recharge") << "/app/account/doRecharge.html" << QVariantMap{{"money", "500"}} << false;
        QTest::newRow("withdraw") << "/app/account/doCash.html" << QVariantMap{{"money", "200"}} << false;
        QTest::newRow("unbind card") << "/app/account/disableBank.html" << QVariantMap{{"bankNo", ""}} << false;
        QTest::newRow("purchase password form") << "/app/invest/doInvest.html"
                                                << QVariantMap{{"money", "1000.00"}, {"viaPage", "1"}} << true;
        QTest::newRow("recharge page posted") << "/app/account/doRecharge.html"
                                              << QVariantMap{{"money", "500"}, {"ifweb", "1"}} << true;
    }

    void jsonFormsKeepTheEnvelope()
    {
        QFETCH(QString, path);
        QFETCH(QVariantMap, parameters);
        QFETCH(bool, isPage);
        const QString url = NvAppService::sharedInstance().urlForWebView(path, parameters);
        const Answer forged = post(withQueryValue(url, QStringLiteral("signa"), QStringLiteral("0123456789ABCDEF")));
        const Answer incomplete = post(url);
        if (isPage) {
            QCOMPARE(forged.status, 401);
            QVERIFY(forged.contentType.startsWith(QLatin1String("text/html")));
            QVERIFY(forged.html.contains(QStringLiteral("签名错误")));
            QCOMPARE(incomplete.status, 200);
            QVERIFY(incomplete.contentType.startsWith(QLatin1String("text/html")));
            return;
        }
        QVERIFY2(forged.contentType.startsWith(QLatin1String("application/json")), qPrintable(forged.contentType));
        QCOMPARE(QJsonDocument::fromJson(forged.html.toUtf8()).object().value("resCode").toInt(), 401);
        // Signed and logged on, but without the call's required fields.
        QVERIFY2(incomplete.contentType.startsWith(QLatin1String("application/json")), qPrintable(incomplete.contentType));
        QCOMPARE(QJsonDocument::fromJson(incomplete.html.toUtf8()).object().value("resCode").toInt(), 1001);
    }

    // The forms finish their flows: the state changes and the page returns to the app.
    void formsFinishWithTheAppLink_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("submitted");
        QTest::addColumn<QString>("message");
        QTest::newRow("pay password") << "/app/paypwd/vtqPayPwd.html"
                                      << QVariantMap{{"payPwd", "pay2468ab"}, {"confirmPwd", "pay2468ab"}} << "支付密码设置成功";
        QTest::newRow("bank card") << "/app/account/addBank.html"
                                   << QVariantMap{{"bankId", "3"}, {"bank_no", "6217000010002000300"}} << "绑卡成功";
        QTest::newRow("real name") << "/app/account/realnameIdentify.html"
                                   << QVariantMap{{"realname", "张三"}, {"card_id", "110101199001011237"}, {"confirm", "1"}}
                                   << "支付账户开通成功";
    }

    void formsFinishWithTheAppLink()
    {
        QFETCH(QString, path);
        QFETCH(QVariantMap, submitted);
        QFETCH(QString, message);
        int cardsBefore = 0;
        {
            auto guard = state().lock();
            demo().payPassword.clear();
            demo().realName = path.contains(QLatin1String("realname")) ? QString() : QStringLiteral("王小明");
            cardsBefore = int(demo().bankCards.size());
        }
        submitted.insert(QStringLiteral("submit"), QStringLiteral("1"));
        const Answer done = fetch(NvAppService::sharedInstance().urlForWebView(path, submitted));
        QCOMPARE(done.status, 200);
        QVERIFY2(done.html.contains(message), qPrintable(done.html));
        QVERIFY(done.html.contains(QStringLiteral("href=\"mobile:")));
        auto guard = state().lock();
        if (path.contains(QLatin1String("paypwd")))
            QCOMPARE(demo().payPassword, QStringLiteral("pay2468ab"));
        else if (path.contains(QLatin1String("addBank")))
            QCOMPARE(int(demo().bankCards.size()), cardsBefore + 1);
        else
            QCOMPARE(demo().realName, QStringLiteral("张三"));
    }

    // The depository's pay-password page holds the password to the app's
    // rule (8 to 16 characters, a letter and a digit among them) and says so
    // on the page; what breaks it keeps the form open with the reason.
    void payPasswordPageFollowsTheAppsRule_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("problem"); // empty: taken
        const QString rule = QStringLiteral("支付密码须为8-16位，须含字母和数字");
        QTest::newRow("six digits") << "135790" << "135790" << rule;
        QTest::newRow("eight digits") << "13579024" << "13579024" << rule;
        QTest::newRow("letters only") << "abcdefgh" << "abcdefgh" << rule;
        QTest::newRow("seven") << "abc1234" << "abc1234" << rule;
        QTest::newRow("seventeen") << "abcdefgh123456789" << "abcdefgh123456789" << rule;
        QTest::newRow("not repeated alike") << "abcd1234" << "abcd1235" << "两次输入的密码不一致";
        QTest::newRow("eight, a letter and digits") << "a1234567" << "a1234567" << "";
        QTest::newRow("sixteen") << "abcdefgh12345678" << "abcdefgh12345678" << "";
        QTest::newRow("the demo investor's kind") << "Quorvel2024" << "Quorvel2024" << "";
    }

    void payPasswordPageFollowsTheAppsRule()
    {
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, problem);
        {
            auto guard = state().lock();
            demo().payPassword.clear();
        }
        const QString path = QStringLiteral("/app/paypwd/vtqPayPwd.html");
        const Answer form = fetch(NvAppService::sharedInstance().urlForWebView(path, {}));
        QVERIFY2(form.html.contains(QStringLiteral("支付密码（8-16位，须含字母和数字）")), qPrintable(form.html));
        QVERIFY(!form.html.contains(QStringLiteral("6位数字")));

        const Answer sent = fetch(NvAppService::sharedInstance().urlForWebView(
            path, {{"payPwd", password}, {"confirmPwd", again}, {"submit", "1"}}));
        QCOMPARE(sent.status, 200);
        auto guard = state().lock();
        if (problem.isEmpty()) {
            QVERIFY2(sent.html.contains(QStringLiteral("支付密码设置成功")), qPrintable(sent.html));
            QVERIFY(sent.html.contains(QStringLiteral("href=\"mobile:finish?resCode=1&amp;")));
            QCOMPARE(demo().payPassword, password);
            return;
        }
        QVERIFY2(sent.html.contains(QStringLiteral("<p id=\"error\">%1</p>").arg(problem)), qPrintable(sent.html));
        QVERIFY(sent.html.contains(QStringLiteral("<form")));
        QVERIFY(!sent.html.contains(QStringLiteral("mobile:")));
        QVERIFY(demo().payPassword.isEmpty());
    }

    // The identity pages stand for the depository's check of the ID number:
    // its check character (the last, from the other 17 by GB 11643) and its
    // date of birth (one that exists, not after today) must hold, or the
    // flow ends on "身份证号码有误" with no account opened. The JSON form
    // refuses the same. Today is 2027-01-13 on the server's clock.
    void idNumberIsChecked_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("idNumber");
        QTest::addColumn<bool>("taken");
        const struct {
            const char *name;
            const char *id;
            bool taken;
        } numbers[] = {
            {"valid", "110101199001011237", true},
            {"check digit off by one", "110101199001011238", false},
            {"check X given as a digit", "110105194912310020", false},
            {"check x in lower case", "11010519491231002x", true},
            {"30 February", "110101199002301236", false},
            {"29 February 1900", "440304190002290018", false},
            {"29 February 2000", "440304200002290014", true},
            {"born today", "110101202701131234", true},
            {"born tomorrow", "11010120270114123X", false},
            {"a letter inside", "1101011990A1011237", false},
        };
        const char *paths[] = {"/app/account/realnameIdentify.html", "/app/account/doRealName.html", "json"};
        for (const char *path : paths) {
            for (const auto &n : numbers)
                QTest::addRow("%s, %s", QUrl(QString::fromLatin1(path)).fileName().toLatin1().constData(), n.name)
                    << path << n.id << n.taken;
        }
    }

    void idNumberIsChecked()
    {
        QFETCH(QString, path);
        QFETCH(QString, idNumber);
        QFETCH(bool, taken);
        {
            auto guard = state().lock();
            demo().realName.clear();
            demo().idCard.clear();
            const qint64 today = QDateTime(QDate(2027, 1, 13), QTime(10, 0)).toMSecsSinceEpoch();
            state().setClock([today] { return today; });
        }
        NvAppService &service = NvAppService::sharedInstance();
        const QVariantMap person{{"realname", "张三"}, {"card_id", idNumber}};
        QString answer;
        if (path == QLatin1String("json")) {
            QVariantMap params = person;
            params.insert("ackToken", "ADID-0001");
            const Answer sent = post(service.urlForWebView(QStringLiteral("/app/account/realnameIdentify.html"), params));
            const QJsonObject envelope = QJsonDocument::fromJson(sent.html.toUtf8()).object();
            QCOMPARE(envelope.value("resCode").toInt(), taken ? 1 : 1001);
            answer = envelope.value("resMsg").toString();
        } else {
            QVariantMap params = person;
            params.insert("ifweb", "1");
            if (path.contains(QLatin1String("doRealName"))) {
                params.insert("bankCard", "6222020200112233445");
            } else {
                params.insert("confirm", "1");
                params.insert("submit", "1");
            }
            const Answer sent = fetch(service.urlForWebView(path, params));
            QCOMPARE(sent.status, 200);
            answer = sent.html;
            QVERIFY2(answer.contains(taken ? QStringLiteral("mobile:finish?resCode=1&amp;")
                                           : QStringLiteral("mobile:finish?resCode=1001&amp;")),
                     qPrintable(answer));
        }
        auto guard = state().lock();
        state().setClock({});
        if (taken) {
            QVERIFY2(!answer.contains(QStringLiteral("身份证号码有误")), qPrintable(answer));
            QCOMPARE(demo().realName, QStringLiteral("张三"));
            QCOMPARE(demo().idCard, idNumber);
        } else {
            QVERIFY2(answer.contains(QStringLiteral("身份证号码有误")), qPrintable(answer));
            QVERIFY(demo().realName.isEmpty());
            QVERIFY(demo().idCard.isEmpty());
        }
    }

    void unknownNoticeIsNotFound()
    {
        const Answer answer = fetch(NvAppService::sharedInstance().urlStringWithAPI(QStringLiteral("/wx/open/app_notice.html?nid=nothing")));
        QCOMPARE(answer.status, 404);
        QVERIFY(answer.contentType.startsWith(QLatin1String("text/html")));
    }
};

QUORVEL_TEST_MAIN(TestPages)
#include "tst_pages.moc"
