// Every server page the app opens, fetched the way the app's web page fetches
// it: signed pages answer for a correctly signed request (of the logged-in
// investor, where the page is the investor's) and refuse a wrong signature
// with an error page; plain pages need no signature. Forms finish with the
// "mobile:" link back to the app.
#include "SandboxServer.h"
#include "SandboxState.h"
#include "SandboxTestSupport.h"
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
#include <QRegularExpression>
#include <QUrlQuery>

#include <memory>

namespace {

// What fetch and post give back. The status is read from the reply's HTTP status attribute and
// stays 0 when the reply holds none, for instance when the five-second wait ran out. The html
// member holds whatever the body was, JSON answers included; callers parse those again through
// toUtf8.
struct Answer {
    int status = 0;
    QString contentType;
    QString html;
};

// Sends a GET through plainNetwork() and waits at most five seconds for the reply. A reply that
// times out is not reported as a failure: it simply yields an Answer with status 0 and whatever
// body had arrived, and the caller's checks fail on that.
Answer fetch(const QString &url)
{
    QNetworkReply *reply = plainNetwork()->get(QNetworkRequest(QUrl(url)));
    // The spy is only made when the reply is still running. A spy attached after finished has
    // already fired would wait out the whole five seconds.
    if (!reply->isFinished()) {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        finished.wait(5000);
    }
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    // The body is decoded as UTF-8 whatever the content type says, so the Chinese page texts
    // compare directly against the QStringLiterals in the tests.
    answer.html = QString::fromUtf8(reply->readAll());
    // The reply belongs to the caller, and deleteLater frees it when the event loop next runs,
    // after its data has been copied out.
    reply->deleteLater();
    return answer;
}

// The request of a page address sent as a form POST instead: the query moves to the body.
Answer post(const QString &url)
{
    // The query is taken fully encoded, so percent escapes survive into the body as they were
    // signed. For example, ".../p?a=1&b=x%2By" is posted to ".../p" with the body "a=1&b=x%2By";
    // toLatin1 is enough because that text is plain ASCII.
    QUrl u(url);
    const QByteArray body = u.query(QUrl::FullyEncoded).toLatin1();
    // Clearing the query keeps the parameters from travelling both in the address and in the body.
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
    // The key is removed and then added again, so its new value goes to the end of the query while
    // every other signed value stays untouched. The tests use this to swap only signa or
    // oauthToken, so a request differs from the signed one in exactly one value.
    QUrl u(url);
    QUrlQuery query(u);
    query.removeAllQueryItems(key);
    query.addQueryItem(key, value);
    u.setQuery(query);
    return u.toString();
}

// A form of a page as a browser sends it: its method and action, and every
// field with the value the page wrote in it (hidden and typed alike; a
// <select> its selected option).
struct PageForm {
    // Kept exactly as written in the form tag. submit treats only "post" as a POST; anything else,
    // an empty string included, goes out as a GET.
    QString method;
    QString action;
    // Fields stay in document order and may repeat a name; sendForm and typeInto set every field
    // with a matching name.
    QList<QPair<QString, QString>> fields;
};

// Undoes the five HTML escapes the pages write. "&amp;" is replaced last, so "&amp;lt;" becomes
// the text "&lt;" and not "<".
QString unescaped(QString text)
{
    return text.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// Matches only a double-quoted attribute preceded by whitespace. A single-quoted or unquoted value
// yields an empty string, and "data-name" is not taken for "name" because a hyphen stands before
// it.
QString attribute(const QString &tag, const QString &name)
{
    const QRegularExpression pattern(QStringLiteral("\\s%1=\"([^\"]*)\"").arg(name));
    const QRegularExpressionMatch m = pattern.match(tag);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Reads method and action from the first <form> tag only; a page without one gives an empty method
// and action. Every <input> and <select> in the whole page is then collected in document order,
// each with its unescaped name and value, and an input without a name attribute is kept under an
// empty name.
PageForm formOf(const QString &html)
{
    PageForm form;
    static const QRegularExpression formTag(QStringLiteral("<form\\b[^>]*>"));
    const QString tag = formTag.match(html).captured(0);
    form.method = attribute(tag, QStringLiteral("method"));
    form.action = unescaped(attribute(tag, QStringLiteral("action")));
    // The non-greedy .*? with DotMatchesEverythingOption lets a <select> span lines, and it stops
    // at the first </select> that follows.
    static const QRegularExpression control(QStringLiteral("<input\\b[^>]*>|<select\\b[^>]*>.*?</select>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    auto it = control.globalMatch(html);
    while (it.hasNext()) {
        const QString c = it.next().captured(0);
        QString value = attribute(c, QStringLiteral("value"));
        // A select's own value attribute is overwritten by its selected option. That option must
        // be written exactly as <option value="x" selected>; if none is, the field is sent empty.
        if (c.startsWith(QLatin1String("<select"))) {
            static const QRegularExpression selected(QStringLiteral("<option value=\"([^\"]*)\" selected>"));
            value = selected.match(c).captured(1);
        }
        form.fields.append({unescaped(attribute(c, QStringLiteral("name"))), unescaped(value)});
    }
    return form;
}

// The control of the form named `name` (its opening tag).
QString controlNamed(const QString &html, const QString &name)
{
    // The name is regex-escaped before it goes into the pattern. Only the opening tag comes back,
    // so for a select the options are not included. An empty string means the page has no such
    // control, which the money-page test relies on to show that fixed values are not editable.
    const QRegularExpression pattern(QStringLiteral("<(input|select)\\b[^>]*\\sname=\"%1\"[^>]*>").arg(QRegularExpression::escape(name)));
    return pattern.match(html).captured(0);
}

} // namespace

// QtTest runs init before and cleanup after each row of every data-driven function. Every row
// therefore starts on a new sandbox server with a fresh log-on, and state set by one row, a fixed
// clock for instance, never reaches the next.
class TestPages : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppHome> m_home;
    std::unique_ptr<SandboxFixture> m_sandbox;
    // Filled by init from logOnDemoInApp. moneyPageOutlivesATokenRefresh uses its refresh token to
    // renew the app's tokens, and its issuedAt and expiresIn to set the clock to the token's
    // expiry.
    SandboxTokens m_tokens; // the investor's, as the app holds them

    // The server's live state. The tests take its lock() guard around every read or change, and
    // keep it released while requests are sent, because the server answers them against this same
    // state.
    SandboxState &state() { return m_sandbox->server().state(); }
    // The account stored under state().demoUserId. Callers hold the state lock while they touch
    // it.
    SandboxAccount &demo()
    {
        return state().accounts[state().demoUserId];
    }

    // A JSON call of the app's, with the tokens it holds.
    QJsonObject call(const QString &path, const QVariantMap &parameters)
    {
        return QJsonDocument::fromJson(post(NvAppService::sharedInstance().urlForWebView(path, parameters)).html.toUtf8())
            .object();
    }

    // A page's form sent back as a browser sends it: each of `values` in
    // its field (added when the form has none), the rest as the page wrote it.
    Answer sendForm(const QString &html, const QVariantMap &values)
    {
        PageForm form = formOf(html);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            bool found = false;
            for (auto &field : form.fields) {
                if (field.first == it.key()) {
                    field.second = it.value().toString();
                    found = true;
                }
            }
            if (!found)
                form.fields.append({it.key(), it.value().toString()});
        }
        return submit(form);
    }

    // `typed` typed into the form's fields, "*" standing for the pay
    // password; gives back a name the form has no field for, if any.
    static QString typeInto(PageForm &form, const QVariantMap &typed, const QString &payPassword)
    {
        for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
            bool found = false;
            for (auto &field : form.fields) {
                if (field.first == it.key()) {
                    field.second = it.value() == QLatin1String("*") ? payPassword : it.value().toString();
                    found = true;
                }
            }
            if (!found)
                return it.key();
        }
        return {};
    }

    // A form sent to its action by its method, its fields in order, a "+"
    // in a value sent as itself.
    Answer submit(const PageForm &form)
    {
        QUrlQuery query;
        for (const auto &[key, value] : form.fields)
            query.addQueryItem(key, value);
        // mid(1) drops the action's first character, the leading slash of a path such as
        // "/app/...", before the path is appended to the base URL.
        QUrl action(m_sandbox->baseUrl() + form.action.mid(1));
        // QUrlQuery leaves '+' unencoded, and a form decoder reads '+' as a space. Turning it into
        // %2B keeps a password such as "a+b" intact, and StrictMode stops QUrl from decoding the
        // already encoded text again.
        action.setQuery(query.query(QUrl::FullyEncoded).replace(QLatin1Char('+'), QStringLiteral("%2B")), QUrl::StrictMode);
        return form.method == QLatin1String("post") ? post(action.toString(QUrl::FullyEncoded))
                                                    : fetch(action.toString(QUrl::FullyEncoded));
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
            // A claim path takes the first claim's id, any other path the first product's id. A
            // numeric id is written as a whole number, so 17 goes out as "17" and not "17.0".
            const QJsonValue id = claim ? state().market.claims.at(0).toObject().value("id") : product.value("id");
            parameters.insert(QStringLiteral("id"), id.isString() ? id.toString() : QString::number(id.toInteger()));
        }
        // A request that carries SmsCode has that same code stored as the one on file for the
        // user's recharge, together with its smsSeq. The everyPage recharge row is accepted only
        // because of this; tests that want the code refused overwrite the stored code afterwards.
        if (parameters.contains(QStringLiteral("SmsCode"))) {
            state().smsCodes.insert(user + QStringLiteral("/recharge"), parameters.value(QStringLiteral("SmsCode")).toString());
            state().smsCodes.insert(user + QStringLiteral("/rechargeSeq"), parameters.value(QStringLiteral("smsSeq")).toString());
        }
        return parameters;
    }

private Q_SLOTS:
    // A fresh app home and sandbox per row, then the demo investor is logged on in the app. From
    // here the app's NvAppService signs requests with those tokens.
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        m_sandbox = std::make_unique<SandboxFixture>();
        QVERIFY(m_sandbox->isRunning());
        m_tokens = logOnDemoInApp(state());
    }

    // The shared profile is reset first so the next row's log-on starts without old tokens; the
    // sandbox and the home are then destroyed in the reverse of their creation order.
    void cleanup()
    {
        NvAppUserProfile::resetSharedInstance();
        m_sandbox.reset();
        m_home.reset();
    }

    // "*" parameters are filled per row by withLiveValues. isSigned chooses between a signed
    // urlForWebView address and a plain urlStringWithAPI one, and needsLogin decides whether a
    // stale token is refused or still gets the page. A plain row's query, such as nid, lives in
    // the path itself.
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
        // This row and the next open the same page; everyPage gives the investor a pay password
        // only when vtqPwdSet is present, so the page shows either the setting or the changing
        // heading.
        QTest::newRow("set pay password") << "/app/paypwd/vtqPayPwd.html" << none << true << true << "form" << "设置支付密码";
        QTest::newRow("change pay password")
            << "/app/paypwd/vtqPayPwd.html" << QVariantMap{{"vtqPwdSet", "1"}, {"ifweb", "1"}} << true << true << "form"
            << "修改支付密码";
        QTest::newRow("real name")
            << "/app/account/realnameIdentify.html"
            << QVariantMap{{"realname", "张三"}, {"card_id", "110101199001011237"}, {"bankCard", "6222020200112233445"}, {"ifweb", "1"}}
            << true << true << "form" << "确认开通支付账户";
        QTest::newRow("bind card") << "/app/account/addBank.html" << none << true << true << "form" << "确认绑卡";
        // The expected text repeats the request's amount exactly as sent, "1000.00", so the page
        // must echo the app's formatting.
        QTest::newRow("invest")
            << "/app/invest/doInvest.html"
            << QVariantMap{{"money", "1000.00"}, {"session_id", "*"}, {"uuid", "*"}, {"red_ids", ""}, {"up_rate_id", ""},
                           {"experience_ids", ""}, {"ifweb", "1"}}
            << true << true << "form" << "投资金额 1000.00 元";
        QTest::newRow("buy claim")
            << "/app/bond/doBond.html"
            << QVariantMap{{"money", "100.00"}, {"session_id", "*"}, {"id", "*"}, {"ifweb", "1"}}
            << true << true << "form" << "购买债权 100.00 元";
        // A "done" row: the request already carries the SMS code, and withLiveValues stores that
        // code as the one on file, so the recharge completes on the first fetch and the page links
        // back to the app.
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
        // The unbind page's expected text names the last four digits of bankNo, "0123", taken from
        // the card number the request sent.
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

    // Each row sets up the investor, then sends the refused variants of a signed page before the
    // correctly signed one, and finally checks the page's status, content type, text and kind.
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
            // The identity pages open an account, so the investor must not have one yet. Every
            // other page gets an investor with a real name, and a pay password of "135790" only
            // for the change row, which sends vtqPwdSet.
            if (path.contains(QLatin1String("realnameIdentify")) || path.contains(QLatin1String("doRealName"))) {
                demo().realName.clear();
            } else {
                demo().realName = QStringLiteral("王小明");
                demo().payPassword = parameters.contains(QStringLiteral("vtqPwdSet")) ? QStringLiteral("135790") : QString();
            }
        }
        // Called after the guard's block has closed, because withLiveValues takes the state lock
        // itself.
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
        // The signed request goes last. A "done" page such as recharge or unbind changes the
        // account and uses up its session, so it could not be repeated after it.
        const Answer good = fetch(url);
        QCOMPARE(good.status, 200);
        QVERIFY2(good.contentType.startsWith(QLatin1String("text/html")), qPrintable(good.contentType));
        QVERIFY2(good.html.contains(shows), qPrintable(good.html));
        // A form page must hold a <form>, and a done page must hold an href into the app's
        // "mobile:" scheme.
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

    // Both requests are POSTs with the parameters in the body. The forged one swaps signa; the
    // incomplete one is correctly signed but lacks the call's required fields. Pages answer HTML,
    // 401 for the forgery and 200 for the other. JSON calls answer an envelope whose resCode is
    // 401 or 1001 respectively; their HTTP status is not checked.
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

    // Each row clears the pay password, so the pay password page is in its setting form. Only the
    // identity row clears the real name, since "realnameIdentify" contains "realname". The card
    // count is taken before the request so the card page's row can expect exactly one more.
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
        // A single signed GET stands for the filled-in form: the page answers with its success
        // text and a "mobile:" link.
        const Answer done = fetch(NvAppService::sharedInstance().urlForWebView(path, submitted));
        QCOMPARE(done.status, 200);
        QVERIFY2(done.html.contains(message), qPrintable(done.html));
        QVERIFY(done.html.contains(QStringLiteral("href=\"mobile:")));
        // Checks the one account value the row's page changes.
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

    // Clears the pay password, checks that the empty form states the rule and no longer mentions a
    // six-digit one, and then submits both entries. A pass ends with a resCode=1 link and the
    // stored password. A failure shows the reason in the error paragraph over the form, with no
    // link and nothing stored.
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
            // The "&" of the link is written "&amp;" because the page escapes it inside the href
            // attribute.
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
    // page says "身份证号码有误" over its form, the number marked, with no
    // account opened. The JSON form refuses the same. Today is 2027-01-13
    // on the server's clock.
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

    // Clears the identity and fixes the server clock at 10:00 on 2027-01-13, so "born today" and
    // "born tomorrow" fall on either side of today.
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
        // The JSON call posts to realnameIdentify with ackToken and without ifweb, so the answer
        // is an envelope with resCode 1 when the number is taken and 1001 when it is refused; its
        // resMsg is then checked like the page text.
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
            // doRealName also needs the bank card it opens the account with. realnameIdentify
            // needs confirm and submit to act on the sent form instead of showing an empty one.
            if (path.contains(QLatin1String("doRealName"))) {
                params.insert("bankCard", "6222020200112233445");
            } else {
                params.insert("confirm", "1");
                params.insert("submit", "1");
            }
            const Answer sent = fetch(service.urlForWebView(path, params));
            QCOMPARE(sent.status, 200);
            answer = sent.html;
            if (taken) {
                QVERIFY2(answer.contains(QStringLiteral("mobile:finish?resCode=1&amp;")), qPrintable(answer));
            } else {
                QVERIFY2(answer.contains(QStringLiteral("<p id=\"error\">身份证号码有误</p>")), qPrintable(answer));
                // A refused number is written back verbatim into the card_id input, with the
                // refused class after the value.
                QVERIFY2(answer.contains(QStringLiteral("name=\"card_id\" id=\"card_id\" maxlength=\"18\" value=\"%1\" class=\"refused\"")
                                             .arg(idNumber)),
                         qPrintable(answer));
                QVERIFY(!answer.contains(QStringLiteral("mobile:")));
            }
        }
        auto guard = state().lock();
        // Clears the fixed clock. The state lock is taken again here so that the account is read
        // under it.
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

    // A page that refuses what was typed on it comes back as its form with
    // what was typed in it, escaped (a name holding "<script>" is text), the
    // refused field marked under the reason, and never a password or a code
    // in it. Nothing moves; the one-time session the form runs on is still
    // good, so the corrected form then goes through, moving the money once,
    // and the same corrected submission sent again moves nothing more.
    void refusedFormsComeBackFilled_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("sent");     // what the first submission carried
        QTest::addColumn<QString>("refused");      // the field marked
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QVariantMap>("echoed");   // typed values the page holds again
        QTest::addColumn<QStringList>("secrets");  // fields that stay empty
        QTest::addColumn<QVariantMap>("corrected"); // what the person then types
        QTest::addColumn<QString>("moves");         // what the corrected submission changes
        const QString name = QStringLiteral("张三<script>alert(1)</script>");
        const QString goodId = QStringLiteral("110101199001011237");
        const QString card = QStringLiteral("6222020200112233445");
        const QVariantMap person{{"realname", name}, {"card_id", "110101199001011238"}, {"bankCard", card}, {"ifweb", "1"}};
        QTest::newRow("identity: ID number")
            << "/app/account/doRealName.html" << person << "card_id" << "身份证号码有误"
            << QVariantMap{{"realname", name}, {"card_id", "110101199001011238"}, {"bankCard", card}} << QStringList()
            << QVariantMap{{"card_id", goodId}} << "identity";
        QTest::newRow("identity: ID number too short")
            << "/app/account/doRealName.html" << QVariantMap{{"realname", name}, {"card_id", "1101011990"}, {"bankCard", card}, {"ifweb", "1"}}
            << "card_id" << "身份证号输入有误" << QVariantMap{{"realname", name}, {"card_id", "1101011990"}, {"bankCard", card}}
            << QStringList() << QVariantMap{{"card_id", goodId}} << "identity";
        QTest::newRow("identity: no card number")
            << "/app/account/doRealName.html" << QVariantMap{{"realname", name}, {"card_id", goodId}, {"bankCard", ""}, {"ifweb", "1"}}
            << "bankCard" << "请输入银行卡号" << QVariantMap{{"realname", name}, {"card_id", goodId}} << QStringList()
            << QVariantMap{{"bankCard", card}} << "identity";
        QTest::newRow("identity check: ID number")
            << "/app/account/realnameIdentify.html"
            << QVariantMap{{"realname", name}, {"card_id", "110101199002301236"}, {"ifweb", "1"}} << "card_id" << "身份证号码有误"
            << QVariantMap{{"realname", name}, {"card_id", "110101199002301236"}} << QStringList()
            << QVariantMap{{"card_id", goodId}} << "identity";
        QTest::newRow("identity check: no name")
            << "/app/account/realnameIdentify.html" << QVariantMap{{"realname", ""}, {"card_id", goodId}, {"ifweb", "1"}} << "realname"
            << "请输入姓名" << QVariantMap{{"card_id", goodId}} << QStringList() << QVariantMap{{"realname", name}} << "identity";
        QTest::newRow("card binding: number")
            << "/app/account/addBank.html" << QVariantMap{{"bankId", "3"}, {"bank_no", "6217<b>0001"}, {"submit", "1"}} << "bank_no"
            << "银行卡号格式错误" << QVariantMap{{"bankId", "3"}, {"bank_no", "6217<b>0001"}} << QStringList()
            << QVariantMap{{"bank_no", "6217000010002000300"}} << "card";
        QTest::newRow("card binding: bank")
            << "/app/account/addBank.html" << QVariantMap{{"bankId", ""}, {"bank_no", "6217000010002000300"}, {"submit", "1"}}
            << "bankId" << "请选择银行" << QVariantMap{{"bank_no", "6217000010002000300"}} << QStringList()
            << QVariantMap{{"bankId", "3"}} << "card";
        QTest::newRow("pay password: rule")
            << "/app/paypwd/vtqPayPwd.html" << QVariantMap{{"payPwd", "135790"}, {"confirmPwd", "135790"}, {"submit", "1"}} << "payPwd"
            << "支付密码须为8-16位，须含字母和数字" << QVariantMap() << QStringList{"payPwd", "confirmPwd"}
            << QVariantMap{{"payPwd", "pay2468ab"}, {"confirmPwd", "pay2468ab"}} << "pay password";
        QTest::newRow("pay password: not repeated alike")
            << "/app/paypwd/vtqPayPwd.html" << QVariantMap{{"payPwd", "pay2468ab"}, {"confirmPwd", "pay2468ac"}, {"submit", "1"}}
            << "confirmPwd" << "两次输入的密码不一致" << QVariantMap() << QStringList{"payPwd", "confirmPwd"}
            << QVariantMap{{"payPwd", "pay2468ab"}, {"confirmPwd", "pay2468ab"}} << "pay password";
        // Every recharge row needs a fresh session ("*") and the card and sequence the SMS was
        // sent for; the row below adds the amount and a code that is not the one on file.
        const QVariantMap recharge{{"session_id", "*"}, {"cardId", "6222021234567890123"}, {"smsSeq", "4321"}, {"ifweb", "1"}};
        QVariantMap wrongCode = recharge;
        wrongCode.insert({{"money", "500.00"}, {"SmsCode", "975310"}});
        QTest::newRow("recharge: SMS code")
            << "/app/account/doRecharge.html" << wrongCode << "SmsCode" << "验证码错误" << QVariantMap()
            << QStringList{"SmsCode"} << QVariantMap{{"SmsCode", "246810"}} << "recharge";
        // "*" in the corrected values is typed as the investor's real pay password by typeInto.
        QTest::newRow("withdraw: password")
            << "/app/account/doCash.html"
            << QVariantMap{{"money", "100.00"}, {"session_id", "*"}, {"bank_no", "6222021234567890123"}, {"bank", "中国工商银行"},
                           {"routFlag", "N"}, {"ifweb", "1"}, {"password", "wrong2468"}}
            << "password" << "交易密码错误" << QVariantMap() << QStringList{"password"} << QVariantMap{{"password", "*"}} << "withdraw";
        QTest::newRow("invest: password")
            << "/app/invest/doInvest.html"
            << QVariantMap{{"money", "1000.00"}, {"session_id", "*"}, {"uuid", "*"}, {"red_ids", ""}, {"up_rate_id", ""},
                           {"experience_ids", ""}, {"ifweb", "1"}, {"tradepwd", "wrong2468"}, {"viaPage", "1"}}
            << "tradepwd" << "交易密码错误" << QVariantMap() << QStringList{"tradepwd"} << QVariantMap{{"tradepwd", "*"}} << "invest";
    }

    // Refuses one submission and checks the page that comes back. The refused field is marked, the
    // typed values are echoed escaped and the secrets are left out, and nothing moves. The
    // corrected form then goes through exactly once.
    void refusedFormsComeBackFilled()
    {
        QFETCH(QString, path);
        QFETCH(QVariantMap, sent);
        QFETCH(QString, refused);
        QFETCH(QString, problem);
        QFETCH(QVariantMap, echoed);
        QFETCH(QStringList, secrets);
        QFETCH(QVariantMap, corrected);
        QFETCH(QString, moves);
        const QString user = state().demoUserId;
        QString payPassword;
        {
            auto guard = state().lock();
            // Identity rows start without a real name or ID number, other rows with a real name.
            // Only the pay password rows clear the pay password; the value left is captured for
            // typeInto's "*".
            if (moves == QLatin1String("identity")) {
                demo().realName.clear();
                demo().idCard.clear();
            } else {
                demo().realName = QStringLiteral("王小明");
            }
            if (moves == QLatin1String("pay password"))
                demo().payPassword.clear();
            payPassword = demo().payPassword;
        }
        sent = withLiveValues(path, sent);
        {
            auto guard = state().lock();
            // Runs after withLiveValues, which stored the row's own SmsCode, the wrong "975310",
            // as the code on file. Overwriting it with "246810" and sequence "4321" makes the
            // first recharge submission refused and the corrected one accepted.
            state().smsCodes.insert(user + QStringLiteral("/recharge"), QStringLiteral("246810"));
            state().smsCodes.insert(user + QStringLiteral("/rechargeSeq"), QStringLiteral("4321"));
        }
        // What the investor's account shows of each flow.
        const auto effect = [this] {
            auto guard = state().lock();
            return QStringList{demo().realName, demo().idCard, QString::number(demo().bankCards.size()), demo().payPassword,
                               QString::number(demo().useCents)};
        };
        const QStringList before = effect();

        const Answer refusal = fetch(NvAppService::sharedInstance().urlForWebView(path, sent));
        QCOMPARE(refusal.status, 200);
        const QString html = refusal.html;
        QVERIFY2(html.contains(QStringLiteral("<p id=\"error\">%1</p>").arg(problem.toHtmlEscaped())), qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral("<form")) && !html.contains(QStringLiteral("mobile:")), qPrintable(html));
        QVERIFY2(controlNamed(html, refused).contains(QStringLiteral("class=\"refused\" aria-invalid=\"true\"")), qPrintable(html));
        // Only the refused field is marked.
        QCOMPARE(html.count(QStringLiteral("class=\"refused\"")), 1);
        for (auto it = echoed.cbegin(); it != echoed.cend(); ++it) {
            const QString control = controlNamed(html, it.key());
            const QString value = it.value().toString().toHtmlEscaped();
            // A select's echoed value is checked by its selected option anywhere in the page; any
            // other control by its own value attribute, escaped as the page writes it.
            QVERIFY2(control.startsWith(QLatin1String("<select")) ? html.contains(QStringLiteral("<option value=\"%1\" selected>").arg(value))
                                                                 : control.contains(QStringLiteral(" value=\"%1\"").arg(value)),
                     qPrintable(it.key() + QStringLiteral(": ") + html));
        }
        // The raw "<script>alert" and "<b>" must not appear; the sent name and card number can
        // only come back escaped.
        QVERIFY2(!html.contains(QLatin1String("<script>alert")) && !html.contains(QLatin1String("<b>")), qPrintable(html));
        for (const QString &secret : secrets) {
            const QString control = controlNamed(html, secret);
            // A secret field is still present in the page but has no value attribute, and a
            // non-empty secret that was sent must not appear anywhere in the page.
            QVERIFY2(!control.isEmpty() && !control.contains(QLatin1String(" value=")), qPrintable(secret + QStringLiteral(": ") + html));
            if (!sent.value(secret).toString().isEmpty())
                QVERIFY2(!html.contains(sent.value(secret).toString()), qPrintable(secret + QStringLiteral(" written back: ") + html));
        }
        QVERIFY2(!html.contains(QLatin1String("246810")), qPrintable(html)); // the code on file, never shown
        QCOMPARE(effect(), before);

        // The person puts it right on the page and sends it.
        PageForm form = formOf(html);
        QVERIFY2(!form.action.isEmpty(), qPrintable(html));
        const QString missing = typeInto(form, corrected, payPassword);
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        const Answer done = submit(form);
        QVERIFY2(done.html.contains(QStringLiteral("mobile:finish?resCode=1&amp;")), qPrintable(done.html));
        const QStringList after = effect();
        QStringList expected = before;
        const qint64 cents = before.at(4).toLongLong();
        if (moves == QLatin1String("identity")) {
            // The corrected value wins, otherwise the first submission's. For "identity check: no
            // name", the real name comes from corrected (the script-holding name) and the ID
            // number from sent (goodId).
            expected[0] = corrected.value(QStringLiteral("realname"), sent.value(QStringLiteral("realname"))).toString();
            expected[1] = corrected.value(QStringLiteral("card_id"), sent.value(QStringLiteral("card_id"))).toString();
        } else if (moves == QLatin1String("card")) {
            expected[2] = QString::number(before.at(2).toInt() + 1);
        } else if (moves == QLatin1String("pay password")) {
            expected[3] = QStringLiteral("pay2468ab");
        } else {
            // Changes in cents: a recharge of 500.00 yuan is +50000, a withdrawal of 100.00 is
            // -10000, and the invest row's 1000.00 purchase is -100000.
            const qint64 change = moves == QLatin1String("recharge") ? 50000 : moves == QLatin1String("withdraw") ? -10000 : -100000;
            expected[4] = QString::number(cents + change);
        }
        QCOMPARE(after, expected);

        // Sent again as it was (a second tap, a browser's repeat): nothing more moves.
        submit(form);
        QCOMPARE(effect(), after);
    }

    // A money page shows what the app's request fixed (the amount, the card,
    // the product or claim) as text, with no field of its form holding it,
    // hidden or not; and it moves exactly that, whatever its form is sent
    // back with: a changed amount, another card, product or claim posted
    // along with the corrected field moves the fixed amount, once.
    void moneyPagesMoveWhatTheAppFixed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("opened");   // the app's request
        QTest::addColumn<QString>("shown");        // the fixed values as the page says them
        QTest::addColumn<QVariantMap>("typed");    // what the person types ("*": the pay password)
        QTest::addColumn<QVariantMap>("changed");  // posted along, in place of the fixed values
        QTest::addColumn<qint64>("movedCents");    // the amount that moves
        const QString card = QStringLiteral("6222021234567890123");
        QTest::newRow("recharge after a wrong code")
            << "/app/account/doRecharge.html"
            << QVariantMap{{"money", "1000.00"}, {"session_id", "*"}, {"cardId", card}, {"smsSeq", "4321"},
                           {"SmsCode", "975310"}, {"ifweb", "1"}}
            << "充值金额：1000.00元" << QVariantMap{{"SmsCode", "246810"}}
            << QVariantMap{{"money", "855328.00"}, {"smsSeq", "9999"}} << qint64(100000);
        QTest::newRow("withdrawal")
            << "/app/account/doCash.html"
            << QVariantMap{{"money", "100.00"}, {"session_id", "*"}, {"bank_no", card}, {"bank", "中国工商银行"},
                           {"routFlag", "N"}, {"ifweb", "1"}}
            << "提现金额：100.00元" << QVariantMap{{"password", "*"}}
            << QVariantMap{{"money", "2000.00"}, {"routFlag", "Y"}, {"bank_no", "6217000010002000300"}} << qint64(-10000);
        QTest::newRow("product purchase")
            << "/app/invest/doInvest.html"
            << QVariantMap{{"money", "1000.00"}, {"session_id", "*"}, {"uuid", "*"}, {"red_ids", ""}, {"up_rate_id", ""},
                           {"experience_ids", ""}, {"ifweb", "1"}}
            << "投资金额 1000.00 元" << QVariantMap{{"tradepwd", "*"}}
            << QVariantMap{{"money", "100.00"}, {"uuid", "other"}} << qint64(-100000);
        QTest::newRow("claim purchase")
            << "/app/bond/doBond.html" << QVariantMap{{"money", "100.00"}, {"session_id", "*"}, {"id", "*"}, {"ifweb", "1"}}
            << "购买债权 100.00 元" << QVariantMap{{"tradepwd", "*"}} << QVariantMap{{"money", "300.00"}} << qint64(-10000);
    }

    void moneyPagesMoveWhatTheAppFixed()
    {
        QFETCH(QString, path);
        QFETCH(QVariantMap, opened);
        QFETCH(QString, shown);
        QFETCH(QVariantMap, typed);
        QFETCH(QVariantMap, changed);
        QFETCH(qint64, movedCents);
        const QString user = state().demoUserId;
        const bool claim = path.contains(QLatin1String("/bond/"));
        QString payPassword;
        // withLiveValues runs before the lock is taken. It stores the recharge row's "975310" as
        // the code on file, which the inserts below replace with "246810", so the page opens
        // refused and the typed code is the right one.
        opened = withLiveValues(path, opened);
        {
            auto guard = state().lock();
            demo().realName = QStringLiteral("王小明");
            payPassword = demo().payPassword;
            state().smsCodes.insert(user + QStringLiteral("/recharge"), QStringLiteral("246810"));
            state().smsCodes.insert(user + QStringLiteral("/rechargeSeq"), QStringLiteral("4321"));
        }
        // What moves: the balance, or for a claim the part of it still for sale.
        const auto figure = [this, claim] {
            auto guard = state().lock();
            const double yuan = claim ? state().market.claims.at(0).toObject().value("remainAmount").toDouble() : yuanOf(demo().useCents);
            return qRound64(yuan * 100);
        };
        const qint64 before = figure();

        const Answer page = fetch(NvAppService::sharedInstance().urlForWebView(path, opened));
        QCOMPARE(page.status, 200);
        QVERIFY2(page.html.contains(shown), qPrintable(page.html));
        QVERIFY2(page.html.contains(QStringLiteral("<form")), qPrintable(page.html));
        // None of the fixed request values may exist as a control, hidden or not. controlNamed
        // returns empty when no input or select carries the name.
        for (const QString &fixed : {"money", "cardId", "smsSeq", "bank_no", "bank", "routFlag", "uuid", "id", "red_ids"})
            QVERIFY2(controlNamed(page.html, fixed).isEmpty(), qPrintable(fixed + QStringLiteral(": ") + page.html));

        // The form sent back typed, with the fixed values changed along.
        PageForm form = formOf(page.html);
        const QString missing = typeInto(form, typed, payPassword);
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        // The changed values are appended; the loop above showed the form has no fields by these
        // names, so these are the only copies sent.
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            form.fields.append({it.key(), it.value().toString()});
        const Answer done = submit(form);
        QVERIFY2(done.html.contains(QStringLiteral("mobile:finish?resCode=1&amp;")), qPrintable(done.html));
        QCOMPARE(figure() - before, movedCents);
    }

    // A money page opened before the app renews its tokens (as unlocking
    // does) is finished by the investor who opened it: the token it was
    // opened with, replaced since, still carries the page's own requests
    // until that token's own expiry, and nothing else. A token never issued,
    // one past its expiry, or a replaced one on a page it did not open
    // moves nothing.
    void moneyPageOutlivesATokenRefresh_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("prepare");      // the call that answers the page's session
        QTest::addColumn<QVariantMap>("opened");   // the page's request, its session added
        QTest::addColumn<QVariantMap>("wrong");    // typed before the refresh: refused, the page stays
        QTest::addColumn<QVariantMap>("right");    // typed after it ("*": the pay password)
        QTest::addColumn<QString>("token");        // the token the page sends after the refresh
        QTest::addColumn<qint64>("movedCents");    // the balance's change (a claim: what is left of it)
        const QString card = QStringLiteral("6222021234567890123");
        const QVariantMap recharge{{"money", "1000.00"}, {"cardId", card}, {"smsSeq", "4321"}, {"ifweb", "1"}};
        const QVariantMap code{{"SmsCode", "246810"}};
        const QVariantMap wrongCode{{"SmsCode", "975310"}};
        const QVariantMap tradePassword{{"tradepwd", "*"}};
        const QVariantMap wrongTradePassword{{"tradepwd", "wrong2468"}};
        const QString toRecharge = QStringLiteral("/app/account/toRecharge.html");
        QTest::newRow("recharge") << "/app/account/doRecharge.html" << toRecharge << recharge << wrongCode << code
                                  << "opened with" << qint64(100000);
        QTest::newRow("recharge, a token never issued") << "/app/account/doRecharge.html" << toRecharge << recharge
                                                        << wrongCode << code << "never issued" << qint64(0);
        QTest::newRow("recharge, the token expired") << "/app/account/doRecharge.html" << toRecharge << recharge
                                                     << wrongCode << code << "expired" << qint64(0);
        QTest::newRow("recharge, another replaced token") << "/app/account/doRecharge.html" << toRecharge << recharge
                                                          << wrongCode << code << "another replaced" << qint64(0);
        QTest::newRow("withdrawal") << "/app/account/doCash.html" << "/app/account/toCash.html"
                                    << QVariantMap{{"money", "100.00"}, {"bank_no", card}, {"bank", "中国工商银行"},
                                                   {"routFlag", "N"}, {"ifweb", "1"}}
                                    << QVariantMap{{"password", "wrong2468"}} << QVariantMap{{"password", "*"}}
                                    << "opened with" << qint64(-10000);
        QTest::newRow("product purchase") << "/app/invest/doInvest.html" << "/app/invest/toInvest.html"
                                          << QVariantMap{{"money", "1000.00"}, {"uuid", "*"}, {"red_ids", ""},
                                                         {"up_rate_id", ""}, {"experience_ids", ""}, {"ifweb", "1"}}
                                          << wrongTradePassword << tradePassword << "opened with" << qint64(-100000);
        QTest::newRow("claim purchase") << "/app/bond/doBond.html" << "/app/bond/toBond.html"
                                        << QVariantMap{{"money", "100.00"}, {"id", "*"}, {"ifweb", "1"}}
                                        << wrongTradePassword << tradePassword << "opened with" << qint64(-10000);
    }

    // Prepares and opens a money page, has it refuse a wrong entry, and renews the app's tokens.
    // It then sends the refused page's form with the right entry under the row's token, and checks
    // what moved and what the old token can still reach.
    void moneyPageOutlivesATokenRefresh()
    {
        QFETCH(QString, path);
        QFETCH(QString, prepare);
        QFETCH(QVariantMap, opened);
        QFETCH(QVariantMap, wrong);
        QFETCH(QVariantMap, right);
        QFETCH(QString, token);
        QFETCH(qint64, movedCents);
        const QString user = state().demoUserId;
        const bool claim = path.contains(QLatin1String("/bond/"));
        QString payPassword;
        SandboxTokens another;
        {
            auto guard = state().lock();
            demo().realName = QStringLiteral("王小明");
            payPassword = demo().payPassword;
            state().smsCodes.insert(user + QStringLiteral("/recharge"), QStringLiteral("246810"));
            state().smsCodes.insert(user + QStringLiteral("/rechargeSeq"), QStringLiteral("4321"));
            // A second token pair of the same user, refreshed at once so that it too is a replaced
            // token. It was never used to open this page.
            another = state().issueTokens(user);
            QVERIFY(state().refreshTokens(another.refreshToken));
        }
        // The "*" entries are replaced with the pay password here because sendForm, unlike
        // typeInto, sends values as given.
        for (auto it = right.begin(); it != right.end(); ++it) {
            if (it.value() == QLatin1String("*"))
                it.value() = payPassword;
        }
        const auto figure = [this, claim] {
            auto guard = state().lock();
            const double yuan = claim ? state().market.claims.at(0).toObject().value("remainAmount").toDouble() : yuanOf(demo().useCents);
            return qRound64(yuan * 100);
        };
        const qint64 before = figure();

        // The app prepares the page and opens it; a wrong code or password keeps it open.
        QVariantMap prepared = withLiveValues(path, opened.contains(QStringLiteral("uuid")) ? QVariantMap{{"uuid", "*"}}
                                                    : claim ? QVariantMap{{"id", "*"}} : QVariantMap{});
        const QJsonObject terms = call(prepare, prepared);
        QCOMPARE(terms.value("resCode").toInt(), 1);
        opened = withLiveValues(path, opened);
        opened.insert(QStringLiteral("session_id"), terms.value("resData").toObject().value("sessionId").toString());
        const Answer page = fetch(NvAppService::sharedInstance().urlForWebView(path, opened));
        QVERIFY2(page.html.contains(QStringLiteral("<form")), qPrintable(page.html));
        // The refused page is kept; its form, written before the tokens change, is the one sent
        // after the refresh.
        const Answer refused = sendForm(page.html, wrong);
        QVERIFY2(refused.html.contains(QStringLiteral("<p id=\"error\">")), qPrintable(refused.html));
        QVERIFY2(refused.html.contains(QStringLiteral("<form")), qPrintable(refused.html));

        // The app renews its tokens, as unlocking does.
        const QJsonObject renewed = call(QStringLiteral("/app/user/refreshToken.html"), {{"refresh_token", m_tokens.refreshToken}});
        QCOMPARE(renewed.value("resCode").toInt(), 1);
        const QString fresh = renewed.value("resData").toObject().value("oauthToken").toString();
        QVERIFY(!fresh.isEmpty() && fresh != m_tokens.oauthToken);
        NvAppUserProfile::sharedInstance().setOauthToken(fresh);

        QVariantMap typed = right;
        if (token == QLatin1String("never issued"))
            typed.insert(QStringLiteral("oauthToken"), SandboxState::randomHex(16));
        else if (token == QLatin1String("another replaced"))
            typed.insert(QStringLiteral("oauthToken"), another.oauthToken);
        else if (token == QLatin1String("expired"))
            state().setClock([expiry = m_tokens.issuedAt + m_tokens.expiresIn * 1000] { return expiry; });
        const Answer done = sendForm(refused.html, typed);
        QCOMPARE(figure() - before, movedCents);
        // Rows whose token must not carry the page end with a 401 login-expired page and an
        // unchanged figure.
        if (movedCents == 0) {
            QCOMPARE(done.status, 401);
            QVERIFY2(done.html.contains(QStringLiteral("登录已失效")), qPrintable(done.html));
            return;
        }
        QVERIFY2(done.html.contains(QStringLiteral("mobile:finish?resCode=1&amp;")), qPrintable(done.html));
        // Sent again: the same outcome, nothing more moves.
        QCOMPARE(sendForm(refused.html, typed).html, done.html);
        QCOMPARE(figure() - before, movedCents);
        // The replaced token carries nothing but its pages: no call, no page it did not open.
        NvAppUserProfile::sharedInstance().setOauthToken(m_tokens.oauthToken);
        QCOMPARE(call(QStringLiteral("/app/account/basic.html"), {}).value("resCode").toInt(), 259);
        const QString ownSession = opened.value(QStringLiteral("session_id")).toString();
        opened.insert(QStringLiteral("session_id"), QStringLiteral("*"));
        QCOMPARE(fetch(NvAppService::sharedInstance().urlForWebView(path, withLiveValues(path, opened))).status, 401);
        // Nor does its page's own session take it to any other page.
        const QStringList pages{QStringLiteral("/app/account/doRecharge.html"), QStringLiteral("/app/account/doCash.html"),
                                QStringLiteral("/app/invest/doInvest.html"), QStringLiteral("/app/bond/doBond.html"),
                                QStringLiteral("/app/account/disableBank.html"), QStringLiteral("/app/account/doRealName.html")};
        // The page's own session, presented with the replaced token on each of the other money and
        // account pages, must be refused with 401 on every one of them.
        for (const QString &elsewhere : pages) {
            if (elsewhere == path)
                continue;
            const Answer other = fetch(NvAppService::sharedInstance().urlForWebView(
                elsewhere, {{"session_id", ownSession}, {"ifweb", "1"}, {"bank_no", "6222021234567890123"}}));
            QVERIFY2(other.status == 401, qPrintable(elsewhere + QLatin1Char(' ') + other.html));
        }
    }

    // The amount is the app's: one the recharge page cannot take ends the
    // flow (there is no field to put it right in), and nothing moves.
    void rechargeAmountRefusedEndsThePage_data()
    {
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("problem");
        QTest::newRow("below one yuan") << "0.5" << "充值金额不能小于1元";
        QTest::newRow("grouped") << "1,000.00" << "充值金额无效";
    }
    // The request carries the right code, which withLiveValues stores, so only the amount is at
    // fault. The page shows the reason and a resCode=1001 link with no form to correct it, and the
    // balance stays as it was.
    void rechargeAmountRefusedEndsThePage()
    {
        QFETCH(QString, money);
        QFETCH(QString, problem);
        double balance = 0;
        {
            auto guard = state().lock();
            balance = yuanOf(demo().useCents);
        }
        const QVariantMap opened = withLiveValues(
            QStringLiteral("/app/account/doRecharge.html"),
            {{"money", money}, {"session_id", "*"}, {"cardId", "6222021234567890123"}, {"smsSeq", "4321"}, {"SmsCode", "246810"},
             {"ifweb", "1"}});
        const Answer page = fetch(NvAppService::sharedInstance().urlForWebView(QStringLiteral("/app/account/doRecharge.html"), opened));
        QVERIFY2(page.html.contains(QStringLiteral("<p id=\"error\">%1</p>").arg(problem)), qPrintable(page.html));
        QVERIFY2(page.html.contains(QStringLiteral("mobile:finish?resCode=1001&amp;")), qPrintable(page.html));
        QVERIFY(!page.html.contains(QStringLiteral("<form")));
        auto guard = state().lock();
        QCOMPARE(yuanOf(demo().useCents), balance);
    }

    // The recharge page takes a few wrong codes for one code sent, then the
    // code is void: the right one no longer pays, a new one must be asked for.
    void rechargeCodeTriesAreFew()
    {
        const QString user = state().demoUserId;
        QVariantMap sent{{"money", "500.00"}, {"session_id", "*"}, {"cardId", "6222021234567890123"}, {"smsSeq", "4321"},
                         {"SmsCode", "000000"}, {"ifweb", "1"}};
        sent = withLiveValues(QStringLiteral("/app/account/doRecharge.html"), sent);
        double balance = 0;
        {
            auto guard = state().lock();
            state().smsCodes.insert(user + QStringLiteral("/recharge"), QStringLiteral("246810"));
            balance = yuanOf(demo().useCents);
        }
        NvAppService &service = NvAppService::sharedInstance();
        for (int wrong = 1; wrong <= 5; ++wrong) {
            sent.insert(QStringLiteral("SmsCode"), QStringLiteral("00000%1").arg(wrong));
            const Answer answer = fetch(service.urlForWebView(QStringLiteral("/app/account/doRecharge.html"), sent));
            const bool last = wrong == 5;
            QVERIFY2(answer.html.contains(last ? QStringLiteral("验证码错误次数过多，请重新获取验证码") : QStringLiteral("<p id=\"error\">验证码错误</p>")),
                     qPrintable(answer.html));
            QCOMPARE(answer.html.contains(QStringLiteral("mobile:finish?resCode=1006&amp;")), last);
        }
        sent.insert(QStringLiteral("SmsCode"), QStringLiteral("246810"));
        const Answer late = fetch(service.urlForWebView(QStringLiteral("/app/account/doRecharge.html"), sent));
        QVERIFY2(late.html.contains(QStringLiteral("验证码已失效，请重新获取验证码")), qPrintable(late.html));
        auto guard = state().lock();
        QCOMPARE(yuanOf(demo().useCents), balance);
    }

    // A notice id the server does not know answers 404, still as an HTML page.
    void unknownNoticeIsNotFound()
    {
        const Answer answer = fetch(NvAppService::sharedInstance().urlStringWithAPI(QStringLiteral("/wx/open/app_notice.html?nid=nothing")));
        QCOMPARE(answer.status, 404);
        QVERIFY(answer.contentType.startsWith(QLatin1String("text/html")));
    }
};

QUORVEL_TEST_MAIN(TestPages)
#include "tst_pages.moc"
