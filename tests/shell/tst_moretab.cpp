// The More tab (rows, hotline alert, notices and help, invitation sharing)
// and the feedback form.
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "platform/Animation.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/Nib.h"
#include "platform/RecordingWebView.h"
#include "platform/SocialShare.h"
#include "platform/Storyboard.h"
#include "platform/TabBarController.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TextField.h"
#include "platform/UrlOpener.h"
#include "platform/Window.h"
#include "shell/FeedBackVC.h"
#include "shell/MoreViewController.h"
#include "routing/NVWebViewVC.h"
#include "shell/ShareView.h"
#include "shell/ShellScenes.h"
#include "support/SandboxFixture.h"
#include "SandboxState.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/CustomNavigationVC.h"
#include "ui/NormalAlertView.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <memory>

namespace {

// Delivers queued slot calls first and deferred deletes second, so objects whose deleteLater is
// posted by those queued calls are destroyed in the same pass, before the next test starts.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// A Qt Test fixture: init builds a fresh More screen inside a navigation controller inside a tab
// bar set as the window root, and cleanup tears it all down, so no test sees another's screen,
// alerts, shares or opened URLs.
class TestMoreTab : public QObject
{
    Q_OBJECT
private:
    // Owns the per-test home; reset last in cleanup, after every service that may still use it has
    // been reset.
    std::unique_ptr<TestAppHome> m_home;
    // Raw pointers, reassigned in each init; nothing in this class deletes them.
    MoreViewController *m_more = nullptr;
    CustomNavigationVC *m_nav = nullptr;
    TabBarController *m_tabs = nullptr;
    // Counts calls to the login presenter installed in init; zeroed in each init.
    int m_loginRequests = 0;

    // May return null for a missing row, so callers check the result with QVERIFY before using it.
    TableViewCell *cell(int section, int row) { return m_more->tableView()->cellForRowAt(IndexPath(section, row)); }

private Q_SLOTS:
    // The hotline variable, bundle version and server are set before the storyboard builds the
    // controller, because the rows, alerts and page URLs checked later are all built from them.
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        // Instant animations let each test check pushes, alerts and the share panel straight after
        // a tap, without waiting.
        Animation::setInstant(true);
        Window::reset();
        Hud::reset();
        Storyboard::clear();
        RecordingWebView::install();
        // In recording-only mode UrlOpener just records URLs, which tests read back through
        // openedUrls.
        UrlOpener::setRecordingOnly(true);
        UrlOpener::clearOpenedUrls();
        SocialShare::resetForTests();
        NvAppUserProfile::resetSharedInstance();
        qputenv("QUORVEL_HOTLINE", "400-100-2000");
        Bundle::setVersionForTests(QStringLiteral("2.3.1"));
        NvAppService::sharedInstance().resetForTests();
        NvAppService::sharedInstance().setProductionServer(QStringLiteral("https://api.quorvel.com/"));
        m_loginRequests = 0;
        // Replaces the real login screen with a counter, so an action that needs a login can be
        // observed without presenting anything.
        NvAppService::setLoginPresenter([this](ViewController *) { ++m_loginRequests; });
        registerShellScenes();
        // If the cast fails, QVERIFY returns from init here, before m_nav and m_tabs are set.
        m_more = qobject_cast<MoreViewController *>(Storyboard::instantiateInitial(QStringLiteral("more")));
        QVERIFY(m_more);
        m_nav = new CustomNavigationVC(m_more);
        m_tabs = new TabBarController;
        m_tabs->setViewControllers({m_nav});
        Window::instance()->setRootViewController(m_tabs);
        Window::instance()->show();
    }
    // The window is reset and posted deletions flushed before the shared services are reset, so
    // destroyed views no longer reach into those services; the hotline variable is removed so it
    // does not leak into other test classes.
    void cleanup()
    {
        Window::reset();
        flushDeletions();
        Storyboard::clear();
        Nib::clear();
        RecordingWebView::uninstall();
        NvAppService::setLoginPresenter(nullptr);
        NvAppService::sharedInstance().resetForTests();
        SocialShare::resetForTests();
        Bundle::resetForTests();
        qunsetenv("QUORVEL_HOTLINE");
        NvAppUserProfile::resetSharedInstance();
        Hud::reset();
        m_home.reset();
    }

    // Section 0 holds notices and invite, section 1 holds help, hotline and version; only rows
    // that navigate show a disclosure indicator, and only the hotline and version rows have detail
    // text.
    void rows_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("disclosure");
        QTest::newRow("notices") << 0 << 0 << "公告" << "" << true;
        QTest::newRow("invite") << 0 << 1 << "邀请好友" << "" << true;
        QTest::newRow("help") << 1 << 0 << "帮助中心" << "" << true;
        QTest::newRow("hotline") << 1 << 1 << "客服服务" << "400-100-2000" << false;
        QTest::newRow("version") << 1 << 2 << "版本信息" << "2.3.1" << false;
    }
    void rows()
    {
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(bool, disclosure);
        QCOMPARE(m_more->tableView()->numberOfSections(), 2);
        TableViewCell *c = cell(section, row);
        QVERIFY(c);
        QCOMPARE(c->textLabel()->text(), title);
        QCOMPARE(c->detailTextLabel()->text(), detail);
        // Compares whether the accessory is a disclosure indicator with the flag, so a row
        // expected without one passes with any other accessory.
        QCOMPARE(c->accessoryType() == TableViewCell::AccessoryType::DisclosureIndicator, disclosure);
        QVERIFY(!c->imageView()->pixmap().isNull());
        QCOMPARE(c->selectionStyle(), TableViewCell::SelectionStyle::None);
        // Only the hotline row's detail is checked for its colour in the style sheet.
        if (title == QStringLiteral("客服服务"))
            QVERIFY(c->detailTextLabel()->styleSheet().contains("#1a8cff"));
    }

    // Cancelling the alert opens nothing; a second tap shows the alert again, and confirming it
    // opens exactly one tel URL built from the hotline set in init.
    void hotlineAlertCallsThroughTheDialler()
    {
        m_more->tableView()->tapRow(IndexPath(1, 1));
        QVERIFY(NormalAlertView::hasSharedView());
        NormalAlertView *alert = NormalAlertView::sharedView();
        QCOMPARE(alert->titleLabel()->text(), QStringLiteral("温馨提示"));
        QCOMPARE(alert->contentLabel()->text(), QStringLiteral("您要拨打客服热线400-100-2000吗"));
        QCOMPARE(alert->okButton()->title(), QStringLiteral("拨打"));
        QCOMPARE(alert->cancelButton()->title(), QStringLiteral("取消"));
        alert->cancelButton()->sendTouchUpInside();
        QVERIFY(UrlOpener::openedUrls().isEmpty());

        m_more->tableView()->tapRow(IndexPath(1, 1));
        NormalAlertView::sharedView()->okButton()->sendTouchUpInside();
        QCOMPARE(UrlOpener::openedUrls(), QList<QUrl>{QUrl("tel:400-100-2000")});
    }

    // Both rows load the same page on the configured server and differ only in the nid query
    // value.
    void noticesAndHelpOpenPlainServerPages_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::newRow("notices") << 0 << "https://api.quorvel.com/wx/open/app_notice.html?nid=notice" << "公告";
        QTest::newRow("help") << 1 << "https://api.quorvel.com/wx/open/app_notice.html?nid=helpCenter" << "帮助中心";
    }
    // Row 0 of either section pushes a web page onto the navigation stack with the row's title;
    // back navigation stays allowed and the tab bar is hidden while the page is shown.
    void noticesAndHelpOpenPlainServerPages()
    {
        QFETCH(int, section);
        QFETCH(QString, url);
        QFETCH(QString, title);
        m_more->tableView()->tapRow(IndexPath(section, 0));
        auto *page = qobject_cast<NVWebViewVC *>(m_nav->topViewController());
        QVERIFY(page);
        QCOMPARE(page->url(), url);
        QCOMPARE(page->title(), title);
        QVERIFY(!page->forbiddenGoBack());
        QVERIFY(!m_tabs->isTabBarShown());
    }

    // The stack keeps only the More screen. The alert check accepts either no shared alert at all
    // or a hidden one.
    void versionRowDoesNothing()
    {
        m_more->tableView()->tapRow(IndexPath(1, 2));
        QCOMPARE(m_nav->viewControllers().size(), 1);
        QVERIFY(!NormalAlertView::hasSharedView() || !NormalAlertView::sharedView()->isVisible());
    }

    // With no user token, the invite row asks the login presenter exactly once and leaves the
    // share panel hidden.
    void inviteNeedsALogin()
    {
        m_more->tableView()->tapRow(IndexPath(0, 1));
        QCOMPARE(m_loginRequests, 1);
        QVERIFY(!m_more->shareView()->isShown());
    }

    // Resets the service and configures it from settings, replacing the production server set in
    // init, then stores tokens the sandbox issued for its demo user, so the invite request is made
    // as that user.
    void inviteSharesTheServersLink()
    {
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        NvAppService::sharedInstance().resetForTests();
        NvAppService::sharedInstance().configureFromSettings();
        const SandboxTokens tokens = sandbox.server().state().issueTokens(sandbox.server().state().demoUserId);
        NvAppUserProfile::sharedInstance().setOauthToken(tokens.oauthToken);
        NvAppUserProfile::sharedInstance().setUserId(tokens.userId);

        m_more->tableView()->tapRow(IndexPath(0, 1));
        // The spinner is up right after the tap; QTRY waits up to 10 s for the reply that shows
        // the panel, and the HUD must be cleared by then.
        QCOMPARE(Hud::current().kind, Hud::Kind::Spinner);
        QTRY_VERIFY_WITH_TIMEOUT(m_more->shareView()->isShown(), 10000);
        QCOMPARE(Hud::current().kind, Hud::Kind::None);
        ShareView *panel = m_more->shareView();
        // The shared link carries the inviter as the logged-in user's id.
        QVERIFY(panel->urlString.endsWith("inviter=" + tokens.userId));
        QCOMPARE(panel->titleString, QStringLiteral("Quorvel，互联网正规军"));
        QVERIFY(!panel->shareImage.isNull());
        // Slid up to the bottom edge over the dimmed tab bar.
        QCOMPARE(panel->geometry().bottom(), panel->shareView()->rect().bottom());
    }

    // Tags 100, 110 and 111 pick the chat, moments and weibo buttons in sharing(); chat uses scene
    // 0 with the panel title, moments uses scene 1 with the invitation as title, and weibo carries
    // no title but the content, a space and the link in its text.
    void sharing_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("scene");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString invitation = QStringLiteral("您有一封来自好友的邀请函，来和我一起加入互金正规军Quorvel吧");
        QTest::newRow("chat") << 100 << int(SocialShare::Message::Target::WeChat) << 0 << "Quorvel，互联网正规军" << "";
        QTest::newRow("moments") << 110 << int(SocialShare::Message::Target::WeChat) << 1 << invitation << "";
        QTest::newRow("weibo") << 111 << int(SocialShare::Message::Target::Weibo) << 0 << ""
                               << invitation + " https://q.example/r?i=7";
    }
    // The panel's strings are set directly, so no request is made; each button sends exactly one
    // message and closes the panel.
    void sharing()
    {
        QFETCH(int, tag);
        QFETCH(int, target);
        QFETCH(int, scene);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // Both apps reported installed, so all three buttons must be enabled.
        SocialShare::setInstalledForTests(true, true);
        ShareView *panel = m_more->shareView();
        panel->urlString = QStringLiteral("https://q.example/r?i=7");
        panel->titleString = QStringLiteral("Quorvel，互联网正规军");
        panel->contentString = QStringLiteral("您有一封来自好友的邀请函，来和我一起加入互金正规军Quorvel吧");
        panel->shareViewController(m_more);
        QVERIFY(panel->isShown());
        // Any tag other than 100 or 110 selects the weibo button.
        Button *button = tag == 100 ? panel->wxShareButton : tag == 110 ? panel->wxShareFriendsButton : panel->sinaShareButton;
        QVERIFY(button->isEnabled());
        button->sendTouchUpInside();
        QCOMPARE(SocialShare::sentMessages().size(), 1);
        const SocialShare::Message m = SocialShare::sentMessages().first();
        QCOMPARE(int(m.target), target);
        // WeChat messages are checked for scene, title, description and link; the weibo message
        // only for its text and its origin marker in userInfo.
        if (m.target == SocialShare::Message::Target::WeChat) {
            QCOMPARE(int(m.scene), scene);
            QCOMPARE(m.title, title);
            QCOMPARE(m.description, panel->contentString);
            QCOMPARE(m.url, panel->urlString);
        } else {
            QCOMPARE(m.text, text);
            QCOMPARE(m.userInfo.value("ShareMessageFrom").toString(), QStringLiteral("shareView"));
        }
        QVERIFY(!panel->isShown());
    }

    // From these checks, the first flag enables both WeChat buttons and the second enables the
    // weibo button.
    void panelButtonsFollowTheInstalledApps()
    {
        SocialShare::setInstalledForTests(false, true);
        ShareView *panel = m_more->shareView();
        panel->shareViewController(m_more);
        QVERIFY(!panel->wxShareButton->isEnabled());
        QVERIFY(!panel->wxShareFriendsButton->isEnabled());
        QVERIFY(panel->sinaShareButton->isEnabled());
    }

    // A click at (10, 10) on the panel itself leaves it open, a click on the overlay closes it,
    // and pushing another screen over the tab closes a reopened panel.
    void panelClosesOnTheOverlayOrWhenLeavingTheTab()
    {
        ShareView *panel = m_more->shareView();
        panel->shareViewController(m_more);
        QWidget *overlay = panel->shareView();
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(panel->isShown());
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(!panel->isShown());

        panel->shareViewController(m_more);
        m_nav->push(new FeedBackVC, false);
        QVERIFY(!panel->isShown());
    }

    // The counter label shows length/200. An insert that would exceed 200 is dropped whole, not
    // truncated: 150 characters plus a 60-character paste would make 210, so the text stays at
    // 150.
    void feedbackLimitsTheTextTo200()
    {
        auto *form = new FeedBackVC;
        m_nav->push(form, false);
        FeedBackView *view = form->feedBackView();
        QVERIFY(view);
        QPlainTextEdit *input = view->inputTextView;
        input->setPlainText(QString(199, QChar(u'字')));
        QCOMPARE(view->ResidualInputLabel->text(), QStringLiteral("199/200"));
        input->insertPlainText(QStringLiteral("好"));
        QCOMPARE(view->ResidualInputLabel->text(), QStringLiteral("200/200"));
        // A 201st character is refused; the text and the counter stay at 200.
        input->insertPlainText(QStringLiteral("多"));
        QCOMPARE(input->toPlainText().size(), 200);
        QCOMPARE(view->ResidualInputLabel->text(), QStringLiteral("200/200"));
        // A paste that would pass the limit is refused as a whole.
        input->setPlainText(QString(150, QChar(u'a')));
        input->moveCursor(QTextCursor::End);
        input->insertPlainText(QString(60, QChar(u'b')));
        QCOMPARE(input->toPlainText(), QString(150, QChar(u'a')));
        // On the 150-character text, replacing an empty range with 51 characters gives 201 and is
        // refused, while replacing 10 characters with 60 gives 150 - 10 + 60 = 200 and is allowed.
        QVERIFY(!view->shouldChangeTextInRange(0, 0, QString(51, QChar(u'c'))));
        QVERIFY(view->shouldChangeTextInRange(0, 10, QString(60, QChar(u'c'))));
    }

    // Empty text is reported before a missing contact; an empty message means the form passes and
    // no HUD is shown.
    void feedbackSubmit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("message");
        QTest::newRow("no text") << "" << "13800000000" << "请输入反馈内容";
        QTest::newRow("no contact") << "很好用" << "" << "请输入您的联系方式哦~";
        QTest::newRow("both") << "很好用" << "13800000000" << "";
    }
    void feedbackSubmit()
    {
        QFETCH(QString, text);
        QFETCH(QString, contact);
        QFETCH(QString, message);
        auto *form = new FeedBackVC;
        m_nav->push(form, false);
        FeedBackView *view = form->feedBackView();
        view->inputTextView->setPlainText(text);
        view->contractPhoneTextField->setText(contact);
        // Cleared so the history holds only what this tap produced.
        Hud::clearHistory();
        view->uploadButton->sendTouchUpInside();
        if (message.isEmpty())
            QVERIFY(Hud::history().isEmpty());
        else
            QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Error, message}));
    }

    // The hint label shows until editing begins and comes back when editing ends, but only if the
    // text is still empty; the telephone label opens the same dial alert as the hotline row.
    void feedbackHintAndHotline()
    {
        auto *form = new FeedBackVC;
        m_nav->push(form, false);
        QCOMPARE(m_more->title(), QStringLiteral("更多"));
        QCOMPARE(form->title(), QStringLiteral("意见反馈"));
        FeedBackView *view = form->feedBackView();
        // Showing the form does not start editing: the hint is up.
        QVERIFY(QTest::qWaitForWindowExposed(Window::instance()));
        QVERIFY(view->alertLabel->isVisible());
        // Editing callbacks are called directly rather than through focus changes.
        view->textViewDidBeginEditing();
        QVERIFY(view->alertLabel->isHidden());
        view->textViewDidEndEditing();
        QVERIFY(!view->alertLabel->isHidden());
        view->inputTextView->setPlainText(QStringLiteral("建议"));
        view->textViewDidBeginEditing();
        view->textViewDidEndEditing();
        QVERIFY(view->alertLabel->isHidden());
        QCOMPARE(view->telephoneLabel->text(), QStringLiteral("400-100-2000"));
        QCOMPARE(view->weixinNumLabel->text(), QStringLiteral("Quorvel"));

        // Clicking the telephone label shows the shared alert; confirming it opens the hotline's
        // tel URL.
        QTest::mouseClick(view->telephoneLabel, Qt::LeftButton);
        NormalAlertView::sharedView()->okButton()->sendTouchUpInside();
        QCOMPARE(UrlOpener::openedUrls(), QList<QUrl>{QUrl("tel:400-100-2000")});
    }

    // Runs only when the screenshots variable names a directory, otherwise the test is skipped; it
    // saves the tab, the share panel with the weibo button disabled, and the feedback form.
    void screenshots()
    {
        const QByteArray dir = qgetenv("QUORVEL_SCREENSHOTS");
        if (dir.isEmpty())
            QSKIP("QUORVEL_SCREENSHOTS not set");
        QVERIFY(QTest::qWaitForWindowExposed(Window::instance()));
        Window::instance()->grab().save(QString::fromUtf8(dir) + "/moretab.png");
        SocialShare::setInstalledForTests(true, false);
        m_more->shareView()->shareViewController(m_more);
        Window::instance()->grab().save(QString::fromUtf8(dir) + "/moretab_share.png");
        // Closes the panel before the form is pushed, so the panel is not in the last screenshot.
        m_more->shareView()->exit();
        m_nav->push(new FeedBackVC, false);
        Window::instance()->grab().save(QString::fromUtf8(dir) + "/feedback.png");
    }
};

QUORVEL_TEST_MAIN(TestMoreTab)
#include "tst_moretab.moc"
