// Every server page the app opens, fetched the way the app's web page fetches
// it: signed pages answer for a correctly signed request of the logged-in
// investor and refuse a wrong signature with an error page; plain pages need
// no signature. Forms finish with the "mobile:" link back to the app.
#include "SandboxServer.h"
#include "SandboxState.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "platform/Network.h"
#include "support/SandboxFixture.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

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
    QNetworkReply *reply = Network::manager()->get(QNetworkRequest(QUrl(url)));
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
        QTest::addColumn<QString>("shows");
        const QVariantMap none;
        QTest::newRow("notices") << "/wx/open/app_notice.html?nid=notice" << none << false << "关于平台资金存管系统升级的公告";
        QTest::newRow("help centre") << "/wx/open/app_notice.html?nid=helpCenter" << none << false << "帮助中心";
        QTest::newRow("terms") << "/app/extra/legal.html" << none << false << "注册协议";
        QTest::newRow("invitation") << "/wx/register.html?inviter=10086" << none << false << "邀请";
        QTest::newRow("set pay password") << "/app/paypwd/vtqPayPwd.html" << none << true << "设置支付密码";
        QTest::newRow("change pay password")
            << "/app/paypwd/vtqPayPwd.html" << QVariantMap{{"vtqPwdSet", "1"}, {"ifweb", "1"}} << true << "修改支付密码";
        QTest::newRow("real name")
            << "/app/account/realnameIdentify.html"
            << QVariantMap{{"realname", "张三"}, {"card_id", "110101199001011234"}, {"bankCard", "6222020200112233445"}, {"ifweb", "1"}}
            << true << "确认开通支付账户";
        QTest::newRow("bind card") << "/app/account/addBank.html" << none << true << "确认绑卡";
    }

    void everyPage()
    {
        QFETCH(QString, path);
        QFETCH(QVariantMap, parameters);
        QFETCH(bool, isSigned);
        QFETCH(QString, shows);
        {
            // Each page as the flow that opens it finds the investor.
            auto guard = state().lock();
            if (path.contains(QLatin1String("realnameIdentify"))) {
                demo().realName.clear();
            } else {
                demo().realName = QStringLiteral("王小明");
                demo().payPassword = parameters.contains(QStringLiteral("vtqPwdSet")) ? QStringLiteral("135790") : QString();
            }
        }
        NvAppService &service = NvAppService::sharedInstance();
        const QString url = isSigned ? service.urlForWebView(path, parameters) : service.urlStringWithAPI(path);
        const Answer good = fetch(url);
        QCOMPARE(good.status, 200);
        QVERIFY2(good.contentType.startsWith(QLatin1String("text/html")), qPrintable(good.contentType));
        QVERIFY2(good.html.contains(shows), qPrintable(good.html));
        if (!isSigned)
            return;
        const Answer forged = fetch(withQueryValue(url, QStringLiteral("signa"), QStringLiteral("0123456789ABCDEF")));
        QCOMPARE(forged.status, 401);
        QVERIFY(forged.contentType.startsWith(QLatin1String("text/html")));
        QVERIFY(forged.html.contains(QStringLiteral("签名错误")));
        QVERIFY(!forged.html.contains(QStringLiteral("<form")));
        // Signed, but for nobody logged on: no investor's page either.
        const Answer anonymous = fetch(withQueryValue(url, QStringLiteral("oauthToken"), QStringLiteral("stale")));
        QCOMPARE(anonymous.status, 401);
        QVERIFY(anonymous.html.contains(QStringLiteral("登录已失效")));
    }

    // The forms finish their flows: the state changes and the page returns to the app.
    void formsFinishWithTheAppLink_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("submitted");
        QTest::addColumn<QString>("message");
        QTest::newRow("pay password") << "/app/paypwd/vtqPayPwd.html"
                                      << QVariantMap{{"payPwd", "246810"}, {"confirmPwd", "246810"}} << "支付密码设置成功";
        QTest::newRow("bank card") << "/app/account/addBank.html"
                                   << QVariantMap{{"bankId", "3"}, {"bank_no", "6217000010002000300"}} << "绑卡成功";
        QTest::newRow("real name") << "/app/account/realnameIdentify.html"
                                   << QVariantMap{{"realname", "张三"}, {"card_id", "110101199001011234"}, {"confirm", "1"}}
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
            QCOMPARE(demo().payPassword, QStringLiteral("246810"));
        else if (path.contains(QLatin1String("addBank")))
            QCOMPARE(int(demo().bankCards.size()), cardsBefore + 1);
        else
            QCOMPARE(demo().realName, QStringLiteral("张三"));
    }

    void badInputStaysOnTheForm()
    {
        {
            auto guard = state().lock();
            demo().payPassword.clear();
        }
        const Answer mismatch = fetch(NvAppService::sharedInstance().urlForWebView(
            QStringLiteral("/app/paypwd/vtqPayPwd.html"),
            {{"payPwd", "246810"}, {"confirmPwd", "246811"}, {"submit", "1"}}));
        QCOMPARE(mismatch.status, 200);
        QVERIFY(mismatch.html.contains(QStringLiteral("两次输入的密码不一致")));
        QVERIFY(!mismatch.html.contains(QStringLiteral("mobile:")));
        auto guard = state().lock();
        QVERIFY(demo().payPassword.isEmpty());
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
