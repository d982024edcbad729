// The gesture screen's reactions to the grid's results (with the clock
// advanced), and the fingerprint switch and entry screen with the
// Biometrics double.
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include "FakeGestureStore.h"

#include "core/NvAppUserProfile.h"
#include "platform/Animation.h"
#include "platform/AppLock.h"
#include "platform/Biometrics.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "ui/AliPayViews.h"
#include "ui/EnteryToFingerVerifyViewController.h"
#include "ui/FingerUISwitch.h"
#include "ui/SetpasswordViewController.h"

#include <QMouseEvent>
#include <memory>

namespace {

// The same two differing patterns as in the logic tests: with P stored, drawing P unlocks and
// drawing Q is wrong.
const QString P = QStringLiteral("A0A1A2A4");
const QString Q = QStringLiteral("A6A7A8A5");

// Lets queued answers of the Biometrics double and main-queue hand-overs run.
void settle()
{
    // Three rounds of posted events followed by zero-delay clock work let chained hand-overs run,
    // since an answer can queue further work that one round alone would leave pending.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        Clock::advance(0);
    }
}

// Records each delegate call by a short name and each error code it receives; it answers an enable
// request and a recognised finger by setting the switch itself, as a host would.
struct RecordingSwitchHost : FingerUISwitchDelegate {
    bool answersBefore = true;
    QStringList calls;
    QList<int> errors;
    void canEnableTouchID(FingerUISwitch *s) override
    {
        calls << QStringLiteral("canEnable");
        s->setSwithcStatus(true, false, [] {});
    }
    // Setting this to false makes the switch treat the host as one without beforeIdentification
    // (see switchTapWhenUnavailable).
    bool answersBeforeIdentification() const override { return answersBefore; }
    void beforeIdentification(FingerUISwitch *, int error) override
    {
        calls << QStringLiteral("before");
        errors << error;
    }
    void DidIndentificationSuccess(FingerUISwitch *s) override
    {
        calls << QStringLiteral("success");
        // Flips the switch relative to the current state of openTouchID, so a recognised finger on
        // an off switch turns it on.
        s->setSwithcStatus(!s->openTouchID(), true, [] {});
    }
    void DidIndentificationFail(FingerUISwitch *, int error) override
    {
        calls << QStringLiteral("fail");
        errors << error;
    }
    void UserClickEnterPassword(FingerUISwitch *, int error) override
    {
        calls << QStringLiteral("enterPassword");
        errors << error;
    }
};

// Records each callback of the entry screen by a short name, so the outcome table can name the one
// it expects.
struct RecordingEntryHost : EnteryToFingerVerifyProtocol {
    QStringList calls;
    void updateUI(EnteryToFingerVerifyViewController *) override { calls << "updateUI"; }
    void bottomButtonClick(QAbstractButton *, EnteryToFingerVerifyViewController *) override { calls << "bottom"; }
    void FingerVerifySucces(EnteryToFingerVerifyViewController *) override { calls << "success"; }
    void FingerVerifyEnterPassword(EnteryToFingerVerifyViewController *) override { calls << "enterPassword"; }
    void FingerVerifyCancel(EnteryToFingerVerifyViewController *) override { calls << "cancel"; }
    void FingerVerifyPasscodeNotSet(EnteryToFingerVerifyViewController *) override { calls << "passcodeNotSet"; }
    void FingerVerifySystemCancel(EnteryToFingerVerifyViewController *) override { calls << "systemCancel"; }
    void FingerVerifyTouchIDNotAvailable(EnteryToFingerVerifyViewController *) override { calls << "notAvailable"; }
    void FingerVerifyTouchIDNotEnrolled(EnteryToFingerVerifyViewController *) override { calls << "notEnrolled"; }
    void FingerVerifyFail(EnteryToFingerVerifyViewController *) override { calls << "fail"; }
};

// Sends a press and a release straight to the widget at its centre, not through the event queue,
// so anything that follows the tap can only arrive during a later settle().
void tap(QWidget *w)
{
    const QPointF c = QRectF(w->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, c, w->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, c, w->mapToGlobal(c), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

} // namespace

class TestGestureScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestAppHome> m_home;
    // Installed as the shared store in init and removed in cleanup, so the screens read and write
    // these fields directly.
    FakeGestureStore m_store;
    ViewController *m_root = nullptr;
    // The fake token refresh counts how often it is called and holds the latest completion, so
    // each test decides when (and whether) the answer arrives.
    int m_refreshCalls = 0;
    std::function<void()> m_pendingRefresh;

    // Presents without animation; a verify screen is also registered with AppLock, because the
    // lock tests look at the lock's state rather than only the presentation.
    SetpasswordViewController *present(qint64 type)
    {
        auto *vc = new SetpasswordViewController;
        vc->setGestureType(type);
        m_root->present(vc, false);
        // A verify screen is the lock's, as the lock check shows it.
        if (type == SetpasswordViewController::Verify)
            AppLock::instance().setView(vc->view());
        return vc;
    }
    // Counts UserLogout notifications in the centre's log; the log is reset in init, so this count
    // covers the current test only.
    int logoutPosts() const
    {
        int n = 0;
        for (const Notification &note : NotificationCenter::defaultCenter().postedLog())
            n += note.name == QLatin1String("UserLogout");
        return n;
    }

private Q_SLOTS:
    // The clock is set to manual and animations to instant before any screen exists, so every
    // delay below runs only when Clock::advance is called.
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        UserDefaults::resetStandard();
        NvAppUserProfile::resetSharedInstance();
        Clock::setManual(true);
        Animation::setInstant(true);
        Hud::reset();
        NotificationCenter::defaultCenter().reset();
        m_store = FakeGestureStore();
        GesturePasswordStore::setShared(&m_store);
        m_root = new ViewController;
        Window::instance()->setRootViewController(m_root);
        m_refreshCalls = 0;
        m_pendingRefresh = {};
        // Replaces the real token refresh: nothing is sent, and the screen's completion is held
        // until the test calls it.
        SetpasswordViewController::setTokenRefresh([this](QObject *, std::function<void()> finished) {
            ++m_refreshCalls;
            m_pendingRefresh = std::move(finished);
        });
        Biometrics::resetForTests();
        Biometrics::setTestDouble(true);
    }
    void cleanup()
    {
        // The hook is cleared first, so no lambda capturing this outlives the test;
        // Clock::advance(5) then runs any pending timers before the profile and defaults are
        // reset.
        SetpasswordViewController::setTokenRefresh({});
        Window::reset();
        GesturePasswordStore::setShared(nullptr);
        Biometrics::resetForTests();
        Clock::advance(5);
        NvAppUserProfile::resetSharedInstance();
        UserDefaults::resetStandard();
        m_home.reset();
    }

    // Types 1–4 pick modes 0–3 and type 5 picks mode 4; the unknown type 9 gives mode 0 but the
    // set prompt. Only set and verify hide the back button.
    void typesPickModesAndBackButton_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("backShown");
        QTest::newRow("modify") << qint64(1) << 0 << "请输入原始密码" << true;
        QTest::newRow("set") << qint64(2) << 1 << "请滑动设置密码" << false;
        QTest::newRow("verify") << qint64(3) << 2 << "验证密码" << false;
        QTest::newRow("clear") << qint64(4) << 3 << "请滑动设置密码" << true;
        QTest::newRow("no mode") << qint64(5) << 4 << "请滑动设置密码" << true;
        QTest::newRow("unknown") << qint64(9) << 0 << "请滑动设置密码" << true;
    }
    void typesPickModesAndBackButton()
    {
        QFETCH(qint64, type);
        auto *vc = present(type);
        QTEST(vc->gridView()->gestureModel(), "mode");
        QTEST(vc->gridView()->messageText(), "message");
        QTEST(!vc->backButton()->isHidden(), "backShown");
        QCOMPARE(vc->backButton()->currentTitle(), QStringLiteral("返回"));
        QCOMPARE(vc->backButton()->geometry(), QRect(0, 0, 64, 64));
        QCOMPARE(vc->gridView()->geometry(), vc->view()->rect());
    }

    // The timeline of an unlock: at 0.7 s nothing has happened, at 0.8 s the refresh goes out
    // under a spinner, and the screen stays until the held completion is called.
    void unlockRefreshesTokensThenCloses()
    {
        NvAppUserProfile::sharedInstance().setRefresh_token(QStringLiteral("refresh"));
        m_store.saved = m_store.first = P;
        auto *vc = present(SetpasswordViewController::Verify);
        vc->gridView()->setPswMethod(P);
        QCOMPARE(vc->gridView()->messageText(), QStringLiteral("登录成功"));
        Clock::advance(0.7);
        QCOMPARE(m_refreshCalls, 0);
        Clock::advance(0.1);
        QCOMPARE(m_refreshCalls, 1);
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Spinner, QStringLiteral("请稍后")}));
        QCOMPARE(m_root->presentedViewController(), vc); // waits for the answer
        m_pendingRefresh();
        QVERIFY(!m_root->presentedViewController());
        QCOMPARE(logoutPosts(), 0);
    }

    // One unlock renews the tokens once: a pattern drawn again while the
    // answer is on its way or the screen is closing unlocks nothing more
    // (a second refresh would retire the tokens a money page was opened with).
    void unlockRefreshesOnce_data()
    {
        QTest::addColumn<bool>("answerFirst"); // the first refresh answered before the second pattern
        // In the first row the second pattern is drawn before the refresh answers; in the second
        // row it is drawn after the answer, while the screen is closing.
        QTest::newRow("drawn while the refresh runs") << false;
        QTest::newRow("drawn while the screen closes") << true;
    }
    void unlockRefreshesOnce()
    {
        QFETCH(bool, answerFirst);
        // Real animations make the dismissal take time, leaving a window in which a second drawing
        // can reach a screen that is still alive.
        Animation::setInstant(false);
        NvAppUserProfile::sharedInstance().setRefresh_token(QStringLiteral("refresh"));
        m_store.saved = m_store.first = P;
        // QPointer is used because closing the screen may delete both the screen and its grid, and
        // the if before the second drawing depends on the pointer going null.
        QPointer<SetpasswordViewController> vc = present(SetpasswordViewController::Verify);
        QPointer<AliPayViews> grid = vc->gridView();
        grid->setPswMethod(P);
        Clock::advance(0.8);
        QCOMPARE(m_refreshCalls, 1);
        if (answerFirst)
            m_pendingRefresh();
        if (grid)
            grid->setPswMethod(P);
        if (!answerFirst)
            m_pendingRefresh();
        // Advancing and settling twice lets the close animation and any queued hand-overs finish
        // before the final count of refreshes.
        Clock::advance(0.8);
        settle();
        Clock::advance(1);
        settle();
        QCOMPARE(m_refreshCalls, 1);
        QVERIFY(!m_root->presentedViewController());
    }

    // One refresh on its way at a time, across the lock's askings: the lock
    // falls due again while the screen's refresh is out, and the screen asks
    // anew. A pattern given then sends no refresh of its own while the first
    // is out (the first's answer proves it); once the first has answered, or
    // when the screen that sent it has gone, it sends its own.
    void oneRefreshOnItsWayAtATime_data()
    {
        QTest::addColumn<QString>("first"); // what became of the first refresh
        QTest::addColumn<int>("refreshes"); // sent in all
        QTest::newRow("still out") << "out" << 1;
        QTest::newRow("answered as the lock fell due") << "answered" << 2;
        QTest::newRow("out, its screen gone") << "screen gone" << 2;
    }
    void oneRefreshOnItsWayAtATime()
    {
        QFETCH(QString, first);
        QFETCH(int, refreshes);
        NvAppUserProfile::sharedInstance().setRefresh_token(QStringLiteral("refresh"));
        m_store.saved = m_store.first = P;
        QPointer<SetpasswordViewController> vc = present(SetpasswordViewController::Verify);
        vc->gridView()->setPswMethod(P);
        Clock::advance(0.8);
        QCOMPARE(m_refreshCalls, 1);
        // A copy of the first completion is kept, because a second refresh would overwrite
        // m_pendingRefresh.
        const std::function<void()> firstAnswered = m_pendingRefresh;

        // Dismissing the screen with its refresh still out leaves the lock unlocked; the new
        // verify screen is then a separate asking with no refresh of its own yet.
        if (first == QLatin1String("screen gone")) {
            vc->dismiss(false);
            settle();
            QVERIFY(AppLock::instance().isUnlocked());
            vc = present(SetpasswordViewController::Verify);
        } else {
            // The lock falls due again while the first screen is still shown; askAgain puts it
            // back to Locked on that same screen.
            AppLock::instance().fallDue();
            if (first == QLatin1String("answered"))
                firstAnswered();
            vc->askAgain();
            QCOMPARE(AppLock::instance().state(), AppLock::State::Locked);
            QCOMPARE(m_root->presentedViewController(), vc.data());
        }
        vc->gridView()->setPswMethod(P);
        QCOMPARE(vc->gridView()->messageText(), QStringLiteral("登录成功"));
        Clock::advance(0.8);
        // After the second unlock the lock is in Proving, waiting for a refresh answer, whichever
        // refresh that is.
        QCOMPARE(AppLock::instance().state(), AppLock::State::Proving);
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Spinner, QStringLiteral("请稍后")}));
        QCOMPARE(m_refreshCalls, refreshes);
        // Calls the latest held completion: in the "still out" row that is still the first
        // refresh's, since no second one was sent.
        m_pendingRefresh();
        settle();
        QVERIFY(!m_root->presentedViewController());
        QVERIFY(AppLock::instance().isUnlocked());
    }

    void unlockWithoutRefreshTokenStillCloses()
    {
        // The real facade: without a refresh token it sends nothing and
        // answers with its missing-argument error on a later turn, which the
        // user never sees: the spinner just ends.
        SetpasswordViewController::setTokenRefresh({});
        m_store.saved = m_store.first = P;
        auto *vc = present(SetpasswordViewController::Verify);
        vc->gridView()->setPswMethod(P);
        Clock::advance(0.8);
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Spinner, QStringLiteral("请稍后")}));
        settle();
        QCOMPARE(Hud::current().kind, Hud::Kind::None);
        // The whole history is checked, so an error shown and then replaced would still fail the
        // test.
        for (const Hud::State &shown : Hud::history())
            QVERIFY(shown.kind != Hud::Kind::Error);
        QVERIFY(!m_root->presentedViewController());
    }

    void setClosesAfterConfirmation()
    {
        auto *vc = present(SetpasswordViewController::Set);
        vc->gridView()->setPswMethod(P);
        vc->gridView()->setPswMethod(P);
        QCOMPARE(vc->gridView()->messageText(), QStringLiteral("设置密码成功"));
        // The screen closes at exactly 0.8 s: it is still presented at 0.79 s and gone at 0.80 s.
        Clock::advance(0.79);
        QCOMPARE(m_root->presentedViewController(), vc);
        Clock::advance(0.01);
        QVERIFY(!m_root->presentedViewController());
        QCOMPARE(m_store.saved, P);
        // Setting a pattern closes the screen without any token refresh.
        QCOMPARE(m_refreshCalls, 0);
    }

    void logoutOutcomes_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("patternRemoved");
        QTest::newRow("attempts used up") << "wrong" << true;
        QTest::newRow("forgotten") << "forgotBnt" << true;
        QTest::newRow("switch user") << "changeUserBnt" << false;
    }
    void logoutOutcomes()
    {
        QFETCH(QString, action);
        QFETCH(bool, patternRemoved);
        m_store.saved = m_store.first = P;
        // With the counter at 1, one wrong drawing uses up the attempts. Using them up or pressing
        // forgot removes the stored pattern, while switching user keeps it; every path posts one
        // logout and closes the screen.
        AliPayViews::setWrongCounter(1);
        auto *vc = present(SetpasswordViewController::Verify);
        if (action == QLatin1String("wrong"))
            vc->gridView()->setPswMethod(Q);
        else
            vc->gridView()->findChild<Button *>(action)->sendTouchUpInside();
        QCOMPARE(m_store.saved.isEmpty(), patternRemoved);
        QCOMPARE(logoutPosts(), 1);
        QVERIFY(!m_root->presentedViewController());
    }

    void modifyBackKeepsOldPattern()
    {
        m_store.saved = m_store.first = P;
        auto *vc = present(SetpasswordViewController::Modify);
        vc->gridView()->setPswMethod(P); // old pattern accepted
        vc->gridView()->setPswMethod(Q); // first entry of the new one
        // Going back mid-modify closes the screen and leaves the old pattern P stored, with no
        // logout.
        vc->backButton()->sendTouchUpInside();
        QVERIFY(!m_root->presentedViewController());
        QCOMPARE(m_store.saved, P);
        QCOMPARE(logoutPosts(), 0);
    }

    void resultCodeOneLogsOut()
    {
        auto *vc = present(SetpasswordViewController::Modify);
        // Result code 1 posts a logout and closes the screen, while an unhandled code such as 7
        // leaves the new screen presented.
        vc->handleResult(1);
        QCOMPARE(logoutPosts(), 1);
        QVERIFY(!m_root->presentedViewController());
        auto *again = present(SetpasswordViewController::Modify);
        again->handleResult(7);
        QCOMPARE(m_root->presentedViewController(), again);
    }

    void screenshot()
    {
        const QByteArray dir = qgetenv("QUORVEL_SCREENSHOTS");
        if (dir.isEmpty())
            QSKIP("QUORVEL_SCREENSHOTS not set");
        m_store.saved = m_store.first = P;
        auto *vc = present(SetpasswordViewController::Verify);
        // The counter is set after presenting but before the wrong drawing, so the captured screen
        // shows the message with 4 chances left.
        AliPayViews::setWrongCounter(5);
        vc->gridView()->setPswMethod(Q);
        QVERIFY(vc->view()->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/gesture_screen_verify.png")));
        // The grid lays itself out for the screen (the window), not for its frame.
        auto *set = new SetpasswordViewController;
        set->setGestureType(SetpasswordViewController::Set);
        QVERIFY(set->view()->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/gesture_screen_set.png")));
        // This screen was never presented, so nothing else owns it and it is deleted here.
        delete set;
    }

    // ---- fingerprint switch ----

    void switchUpdate()
    {
        // While biometrics are unavailable, the switch turns itself off without calling the host;
        // once they are available, it asks the host, and the host turns it on.
        RecordingSwitchHost host;
        FingerUISwitch sw;
        sw.setDelegate(&host);
        Biometrics::setTestAvailability(false, Biometrics::NotEnrolled);
        sw.setSwithcStatus(true, false, [] {});
        sw.updateTouchIDState();
        QVERIFY(!sw.openTouchID());
        QVERIFY(!sw.isOn());
        QVERIFY(host.calls.isEmpty());
        Biometrics::setTestAvailability(true);
        sw.updateTouchIDState();
        QCOMPARE(host.calls, QStringList{"canEnable"});
        QVERIFY(sw.openTouchID());
        QVERIFY(sw.isOn());
    }

    void switchTap_data()
    {
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("onAfter");
        QTest::newRow("recognised") << true << 0 << QStringList{"before", "success"} << true;
        QTest::newRow("cancel") << false << int(Biometrics::UserCancel) << QStringList{"before"} << false;
        QTest::newRow("fallback") << false << int(Biometrics::UserFallback) << QStringList{"before", "enterPassword"} << false;
        QTest::newRow("failed") << false << int(Biometrics::AuthenticationFailed) << QStringList{"before", "fail"} << false;
        QTest::newRow("system cancel") << false << int(Biometrics::SystemCancel) << QStringList{"before", "fail"} << false;
    }
    void switchTap()
    {
        QFETCH(bool, success);
        QFETCH(int, error);
        RecordingSwitchHost host;
        FingerUISwitch sw;
        sw.setDelegate(&host);
        Biometrics::setTestAvailability(true);
        Biometrics::setTestAnswer(success, error);
        // The double's answer is queued, so the host sees nothing during the tap and only hears
        // back after settle().
        tap(sw.cover());
        // Nothing reaches the host inside the tap; the switch never flips itself.
        QVERIFY(host.calls.isEmpty());
        QVERIFY(!sw.isOn());
        settle();
        QTEST(host.calls, "calls");
        QTEST(sw.isOn(), "onAfter");
        QCOMPARE(Biometrics::testEvaluationCount(), 1);
        QCOMPARE(Biometrics::testLastReason(), QStringLiteral("请进行指纹识别"));
        // When biometrics are available, beforeIdentification always gets error 0, so the first
        // recorded error in every row is 0.
        QCOMPARE(host.errors.first(), 0);
    }

    void switchTapWhenUnavailable()
    {
        RecordingSwitchHost host;
        FingerUISwitch sw;
        sw.setDelegate(&host);
        // When biometrics are unavailable, the host is told the reason through
        // beforeIdentification, and no evaluation is started.
        Biometrics::setTestAvailability(false, Biometrics::NotEnrolled);
        tap(sw.cover());
        settle();
        QCOMPARE(host.calls, QStringList{"before"});
        QCOMPARE(host.errors, QList<int>{Biometrics::NotEnrolled});
        QCOMPARE(Biometrics::testEvaluationCount(), 0);
        // A host without beforeIdentification: the check is tried anyway and fails.
        host.answersBefore = false;
        host.calls.clear();
        Biometrics::setTestAnswer(false, Biometrics::NotEnrolled);
        tap(sw.cover());
        settle();
        QCOMPARE(host.calls, QStringList{"fail"});
    }

    // ---- fingerprint entry screen ----

    void entryScreenOutcomes_data()
    {
        // Maps each error code from the double to the callback the entry screen should make; -9
        // has no mapping and makes no call beyond updateUI.
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("call");
        QTest::newRow("success") << true << 0 << "success";
        QTest::newRow("-1") << false << -1 << "fail";
        QTest::newRow("-2") << false << -2 << "cancel";
        QTest::newRow("-3") << false << -3 << "enterPassword";
        QTest::newRow("-4") << false << -4 << "systemCancel";
        QTest::newRow("-5") << false << -5 << "passcodeNotSet";
        QTest::newRow("-6") << false << -6 << "notAvailable";
        QTest::newRow("-7") << false << -7 << "notEnrolled";
        QTest::newRow("-9") << false << -9 << "";
    }
    void entryScreenOutcomes()
    {
        QFETCH(bool, success);
        QFETCH(int, error);
        QFETCH(QString, call);
        RecordingEntryHost host;
        Biometrics::setTestAvailability(true);
        Biometrics::setTestAnswer(success, error);
        auto *vc = new EnteryToFingerVerifyViewController;
        vc->setDelegate(&host);
        m_root->present(vc, false);
        // updateUI comes at once during presentation; the evaluation's answer only arrives after
        // settle().
        QCOMPARE(host.calls, QStringList{"updateUI"});
        settle();
        QStringList expected{"updateUI"};
        if (!call.isEmpty())
            expected << call;
        QCOMPARE(host.calls, expected);
        QCOMPARE(Biometrics::testLastReason(), QStringLiteral("请使用home键验证指纹"));
        vc->otherButton()->sendTouchUpInside();
        QCOMPARE(host.calls.last(), QStringLiteral("bottom"));
        // The host is a local variable, while the presented screen lives on until cleanup, so the
        // delegate is cleared before the host goes away.
        vc->setDelegate(nullptr);
    }
};

QUORVEL_TEST_MAIN(TestGestureScreen)
#include "tst_gesturescreen.moc"
