/*
 * Drives the real-name form for opening a payment account through a sandboxed app. It checks the
 * filters on the name and identity-card fields, the order in which
 * AccountRealNameViewModel::validate reports problems, and which signed web page a submit opens
 * for each security state the server returns. Each test starts a fresh App in init, logs on,
 * switches to the manual clock and routes page opening into m_opened through a stub opener, so
 * URLs and titles can be asserted directly. Submits are judged by counting requests to
 * securityInfo.html: a refused form sends none.
 */
#include "account/AccountRouting.h"
#include "AccountTestSupport.h"

#include "account/AccountRealNameTableViewController.h"
#include "account/AccountRealNameViewModel.h"
#include "account/SafetyScenes.h"
#include "api/models/Models.h"
#include "ui/CustomNavigationVC.h"
#include "core/NvAppSkinColor.h"
#include "ui/NVButton.h"

#include <QUrlQuery>

using namespace AccountTest;

namespace {

// Builds the securityInfo reply body the sandbox returns; only the two status codes vary, and
// pageByState maps each pair to the page it expects.
QJsonObject securityState(qint64 realnameStatus, qint64 tppStatus)
{
    SecurityInfoModel model;
    model.username = QStringLiteral("investor");
    model.realnameStatus = realnameStatus;
    model.tppStatus = tppStatus;
    return NvJson::toJson(model);
}

// Shared valid inputs; kIdCard ends in upper-case X, which is what the field shows after tidying a
// typed lower-case x, so comparing against it also checks that conversion.
const QString kName = QStringLiteral("张伟");
const QString kIdCard = QStringLiteral("11010519491231002X");
const QString kBankCard = QStringLiteral("6222020200112233445");

} // namespace

class TestRealName : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<App> m_app;
    // Filled only by the opener installed in init and cleared there, so each test starts with no
    // pages recorded.
    QList<QPair<QString, QString>> m_opened; // (url, title) of the web pages opened

    // Counts every logged request to the security endpoint; callers take a count before a tap and
    // compare after, so earlier requests do not matter.
    int securityRequests() { return int(m_app->server().requestsTo(QStringLiteral("/app/account/securityInfo.html")).size()); }
    TextField *nameField() { return m_app->field("realNameTF"); }
    TextField *idField() { return m_app->field("idCardTF"); }
    TextField *bankField() { return m_app->field("bankCardTF"); }
    Button *submit() { return m_app->button("submitButton"); }

    // Pushes the real-name scene with the tab bar shown and flushes events so the fields exist
    // before lookup; yields null if the pushed controller is another type, which each QVERIFY
    // caller catches.
    AccountRealNameTableViewController *openForm()
    {
        m_app->openNavigation();
        auto *form = qobject_cast<AccountRealNameTableViewController *>(AccountRouting::pushUserInfoScene(
            m_app->root, QStringLiteral("AccountRealNameTableViewController"), QStringLiteral("支付账户"),
            AccountRouting::TabBar::Shown));
        flushEvents();
        return form;
    }

    // Types into the fields and lets the identity-card tidy-up run.
    void fill(const QString &name, const QString &idCard, const QString &bankCard)
    {
        type(nameField(), name);
        type(idField(), idCard);
        type(bankField(), bankCard);
        // Steps the manual clock past the 0.01 s delay seen in fieldFilters, so a typed lower-case
        // x is already upper case when the caller continues.
        Clock::advance(0.02);
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
        m_opened.clear();
        // Replaces page opening for the whole test; the QVERIFY inside fails the test if any page
        // other than a Pay page is requested.
        AccountRouting::setWebPageOpener([this](ViewController *, const QString &url, const QString &title,
                                                AccountRouting::WebPage kind) {
            QVERIFY(kind == AccountRouting::WebPage::Pay); // signed money pages only
            m_opened.append({url, title});
        });
        m_app->logOn();
        // From here on the delayed tidy-up and other clock-driven work only move when a test calls
        // Clock::advance.
        Clock::setManual(true);
    }

    void cleanup()
    {
        m_app.reset();
    }

    void fieldFilters()
    {
        QVERIFY(openForm());
        QCOMPARE(m_app->visible()->title(), QStringLiteral("支付账户"));
        // With every field empty the submit button starts disabled.
        QVERIFY(!submit()->isEnabled());

        // A lower-case x becomes upper-case about 0.01 s later.
        type(idField(), QStringLiteral("11010519491231002x"));
        QCOMPARE(idField()->text(), QStringLiteral("11010519491231002x"));
        Clock::advance(0.01);
        QCOMPARE(idField()->text(), kIdCard);
        // A nineteenth character is refused; so is a paste of 20 digits as a whole.
        type(idField(), QStringLiteral("9"));
        QCOMPARE(idField()->text(), kIdCard);
        clearText(idField());
        // Pasting is all or nothing: the 20-digit paste is dropped whole rather than cut to 18, so
        // the cleared field stays empty.
        paste(idField(), QStringLiteral("12345678901234567890"));
        QCOMPARE(idField()->text(), QString());

        // Ten Chinese characters fit; the eleventh cannot be typed.
        const QString tenChars = QStringLiteral("欧阳一二三四五六七八");
        type(nameField(), tenChars + QStringLiteral("九"));
        QCOMPARE(nameField()->text(), tenChars);
        QCOMPARE(AccountRealNameViewModel::validate(tenChars, kIdCard, kBankCard), QString());
        // A character of two UTF-16 units counts once: ten characters fit
        // whatever their units, an eleventh does not.
        const QString tenWithPair = QStringLiteral("欧阳一二三四五六七𠮷");
        clearText(nameField());
        paste(nameField(), tenWithPair);
        QCOMPARE(nameField()->text(), tenWithPair);
        paste(nameField(), QStringLiteral("𠮷"));
        // Appending makes eleven characters, so the whole paste is dropped and the text is
        // unchanged.
        QCOMPARE(nameField()->text(), tenWithPair);

        // The bank card field takes any length.
        type(bankField(), QStringLiteral("62220202001122334455667788"));
        // All 26 characters are kept, unlike the 18-character limit on the identity-card field.
        QCOMPARE(bankField()->text().size(), 26);
    }

    // Both fields filled enables the button, in whichever order they were typed.
    void buttonFollowsBothFields_data()
    {
        QTest::addColumn<bool>("idFirst");
        QTest::newRow("name first") << false;
        QTest::newRow("identity card first") << true;
    }

    void buttonFollowsBothFields()
    {
        QFETCH(bool, idFirst);
        QVERIFY(openForm());
        if (idFirst)
            type(idField(), kIdCard);
        else
            type(nameField(), kName);
        Clock::advance(0.02);
        // The bank card is never typed in this test, so the button depends only on name and
        // identity card.
        QVERIFY(!submit()->isEnabled());
        if (idFirst)
            type(nameField(), kName);
        else
            type(idField(), kIdCard);
        Clock::advance(0.02);
        QVERIFY(submit()->isEnabled());
        // Once enabled, the button takes the skin's button background colour.
        QCOMPARE(submit()->currentBackgroundColor(), NvAppSkinColor::sharedInstance().buttongroundColor());
        clearText(nameField());
        // Emptying either field disables it again at once, with no clock step needed.
        QVERIFY(!submit()->isEnabled());
    }

    void checkOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("idCard");
        QTest::addColumn<QString>("bankCard");
        QTest::addColumn<QString>("message"); // "" all checks pass
        // Row names start with the number of the check expected to fire; each row passes every
        // earlier check, so the order is pinned. E.g. the Latin-letter row with no id still gets
        // the name message, because the name rule runs before the id-empty rule.
        QTest::newRow("1 name empty") << "" << kIdCard << kBankCard << "请输入姓名";
        QTest::newRow("2 Latin letter, no id") << "张a" << "" << "" << "真实姓名仅为中文";
        QTest::newRow("2 Latin letter") << "Zhang" << kIdCard << kBankCard << "真实姓名仅为中文";
        QTest::newRow("3 id empty") << kName << "" << kBankCard << "请输入身份证号";
        QTest::newRow("4 id too short") << kName << "1234567" << kBankCard << "身份证号输入有误";
        QTest::newRow("4 id with a letter") << kName << "1101051949A231002X" << kBankCard << "身份证号输入有误";
        // An 11-character name passes checks 1 to 4 and is caught by the length rule, which
        // therefore runs after the identity-card format check.
        QTest::newRow("5 name of 11") << QStringLiteral("欧阳一二三四五六七八九") << kIdCard << kBankCard << "姓名长度过长";
        // The number rule already refuses more than 18 characters, so the length check never speaks first.
        QTest::newRow("6 id of 19") << kName << "1101051949123100211" << kBankCard << "身份证号输入有误";
        // The bank card is checked last, after both length rules.
        QTest::newRow("7 bank card empty") << kName << kIdCard << "" << "请输入银行卡号";
        QTest::newRow("8 name of 10 passes") << QStringLiteral("欧阳一二三四五六七八") << kIdCard << kBankCard << "";
        QTest::newRow("8 all good") << kName << kIdCard << kBankCard << "";
    }

    void checkOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, idCard);
        QFETCH(QString, bankCard);
        QFETCH(QString, message);
        QCOMPARE(AccountRealNameViewModel::validate(name, idCard, bankCard), message);

        // What a user can type and submit goes through the screen as well.
        const bool typeable = !name.isEmpty() && !idCard.isEmpty() && name.size() <= 10 && idCard.size() <= 18;
        if (!typeable)
            return;
        QVERIFY(openForm());
        fill(name, idCard, bankCard);
        // Clears earlier HUD entries so Hud::current below reflects only this tap.
        Hud::clearHistory();
        const int before = securityRequests();
        tap(submit());
        // A passing row reaches the server exactly once more; a failing row shows its message as
        // an error HUD and sends nothing.
        if (message.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(securityRequests(), before + 1, 5000);
        } else {
            QCOMPARE(Hud::current().kind, Hud::Kind::Error);
            QCOMPARE(Hud::current().text, message);
            QCOMPARE(securityRequests(), before);
        }
    }

    void pageByState_data()
    {
        QTest::addColumn<int>("realnameStatus");
        QTest::addColumn<int>("tppStatus");
        QTest::addColumn<QString>("page"); // "" none
        // Status pairs: 0/0 opens doRealName, 1/0 opens realnameIdentify, while 1/1 and an
        // unrecognised pair open nothing and show an info HUD.
        QTest::newRow("new user") << 0 << 0 << "/app/account/doRealName.html";
        QTest::newRow("name known") << 1 << 0 << "/app/account/realnameIdentify.html";
        QTest::newRow("account open") << 1 << 1 << "";
        QTest::newRow("unknown state") << 2 << 0 << "";
    }

    void pageByState()
    {
        QFETCH(int, realnameStatus);
        QFETCH(int, tppStatus);
        QFETCH(QString, page);
        m_app->server().setOverride(QStringLiteral("/app/account/securityInfo.html"),
                                    SandboxServer::ok(securityState(realnameStatus, tppStatus)));
        QVERIFY(openForm());
        // Typed with a lower-case x, so the card_id check below proves the query carries the
        // tidied upper-case value.
        fill(kName, QStringLiteral("11010519491231002x"), kBankCard);
        screenshot(QStringLiteral("realname_form"));
        Hud::clearHistory();
        tap(submit());
        // No second fetch while the first one runs.
        QVERIFY(!submit()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(securityRequests(), 1, 5000);
        // The button returns once the reply is handled, whatever state it reports.
        QTRY_VERIFY(submit()->isEnabled());
        if (page.isEmpty()) {
            QVERIFY(m_opened.isEmpty());
            QCOMPARE(Hud::current().kind, Hud::Kind::Info);
            // Only the open-account row has a message checked; the unknown state is checked just
            // for being an info HUD.
            if (tppStatus != 0)
                QCOMPARE(Hud::current().text, QStringLiteral("您已开通支付账户"));
            return;
        }
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].second, QStringLiteral("实名认证"));
        const QUrl url(m_opened[0].first);
        // The page URL is built on the sandbox base URL, with the form values percent-encoded in
        // the query and decoded here before comparing, plus ifweb=1 and a signa parameter.
        QVERIFY(url.toString().startsWith(m_app->server().baseUrl()));
        QCOMPARE(url.path(), page);
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(QStringLiteral("card_id"), QUrl::FullyDecoded), kIdCard);
        QCOMPARE(query.queryItemValue(QStringLiteral("realname"), QUrl::FullyDecoded), kName);
        QCOMPARE(query.queryItemValue(QStringLiteral("bankCard"), QUrl::FullyDecoded), kBankCard);
        QCOMPARE(query.queryItemValue(QStringLiteral("ifweb")), QStringLiteral("1"));
        QVERIFY(query.hasQueryItem(QStringLiteral("signa")));
    }

    void stateRequestFails()
    {
        m_app->server().setOverride(QStringLiteral("/app/account/securityInfo.html"),
                                    SandboxServer::fail(1005, QStringLiteral("系统繁忙")));
        QVERIFY(openForm());
        fill(kName, kIdCard, kBankCard);
        tap(submit());
        // A failed request shows the server's message as an error HUD, re-enables submit and opens
        // no page.
        QTRY_VERIFY_WITH_TIMEOUT(hudShowed(Hud::Kind::Error, QStringLiteral("系统繁忙")), 5000);
        QTRY_VERIFY(submit()->isEnabled());
        QVERIFY(m_opened.isEmpty());
    }
};

QUORVEL_TEST_MAIN(TestRealName)
#include "tst_realname.moc"
