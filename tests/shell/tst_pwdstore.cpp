// The gesture-password store: per-user keys, salted hashes instead of
// patterns, the first-drawing rules and forgetting; and the gesture grid on
// it: one derivation per drawing, off the main thread, the grid answering
// while it runs.
#include "support/DerivationGate.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include "core/NvAppUserProfile.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"
#include "shell/AppPwdManageService.h"
#include "ui/AliPayItem.h"
#include "ui/AliPayViews.h"
#include "ui/GesturePasswordStore.h"

#include <QMouseEvent>

#include <memory>

namespace {
const QString P = QStringLiteral("A1A2A3A4");
const QString Q = QStringLiteral("A5A4A3A6");
const QSize kScreen(320, 568);

void send(QWidget *w, QEvent::Type type, QPointF pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A finger through the points of a pattern ("A1A2..."); lifted at the end
// unless told otherwise.
void draw(AliPayViews *grid, const QString &pattern, bool lift = true)
{
    const QStringList points = pattern.split(QLatin1Char('A'), Qt::SkipEmptyParts);
    const auto centre = [grid](const QString &point) { return grid->items().at(point.toInt())->center(); };
    send(grid, QEvent::MouseButtonPress, centre(points.first()));
    for (const QString &point : points)
        send(grid, QEvent::MouseMove, centre(point));
    if (lift)
        send(grid, QEvent::MouseButtonRelease, centre(points.last()));
}
} // namespace

class TestPwdStore : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestAppHome> m_home;
    QList<int> m_results;
    DerivationGate m_gate;

    // The results the grid reported against the row's "results". Two empty
    // lists are told apart by size: Qt's list comparison hands memcmp a null
    // pointer for them, which the sanitizer build reports.
    void checkResults() const
    {
        QFETCH(QList<int>, results);
        QCOMPARE(m_results.size(), results.size());
        if (!results.isEmpty())
            QCOMPARE(m_results, results);
    }

    static QString raw(const QString &key) { return UserDefaults::standard().stringForKey(key); }

    std::unique_ptr<AliPayViews> makeGrid(int mode)
    {
        AppPwdManageService::installAsGestureStore();
        auto grid = std::make_unique<AliPayViews>(QRect(QPoint(), kScreen), nullptr, kScreen);
        grid->setGestureModel(mode);
        grid->setAliPayViewsBlcok([this](int code) { m_results.append(code); });
        return grid;
    }

    // A grid in the mode, five tries left, after P: for setting, P taken as
    // the first drawing; otherwise P saved. None if the store refuses P as a
    // first drawing.
    std::unique_ptr<AliPayViews> makeGridAfterP(int mode)
    {
        AliPayViews::setWrongCounter(5);
        if (mode != AliPayViews::Set)
            AppPwdManageService::saveInputPassword(P);
        else if (!AppPwdManageService::isFirstInput(P))
            return {};
        return makeGrid(mode);
    }

    // Returns once the answers of all checks asked before have come (one
    // worker, answers in order). Asked for a user with no saved pattern, this
    // check derives nothing itself.
    void waitForTheWorker()
    {
        QObject witness;
        bool answered = false;
        NvAppUserProfile &profile = NvAppUserProfile::sharedInstance();
        const QString user = profile.userId();
        profile.setUserId(QStringLiteral("witness"));
        AppPwdManageService::valideInputStrAsync(P, &witness, [&answered](bool) { answered = true; });
        profile.setUserId(user);
        QTRY_VERIFY_WITH_TIMEOUT(answered, 30000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_gate.install();
    }
    void cleanupTestCase()
    {
        m_gate.uninstall();
    }
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        UserDefaults::resetStandard();
        NvAppUserProfile::resetSharedInstance();
        Clock::setManual(true);
        Animation::setInstant(true);
        m_results.clear();
        m_gate.reset();
    }
    void cleanup()
    {
        m_gate.open(); // a worker a failed test left waiting goes on
        GesturePasswordStore::setShared(nullptr);
        Clock::advance(5);
        NvAppUserProfile::resetSharedInstance();
        UserDefaults::resetStandard();
        m_home.reset();
    }

    void keys_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("touch");
        QTest::newRow("user 1024") << "1024" << "password_1024slider" << "temSliderPwd1024" << "touchId1024";
        QTest::newRow("no user") << "" << "password_slider" << "temSliderPwd" << "touchId";
    }
    void keys()
    {
        QFETCH(QString, userId);
        NvAppUserProfile::sharedInstance().setUserId(userId);
        QTEST(AppPwdManageService::keyChainWithUserID(), "saved");
        QTEST(AppPwdManageService::temKeyWithUserID(), "first");
        QTEST(AppPwdManageService::TouchIDWithUserID(), "touch");

        // The values land under those keys, as hashes, never as the pattern.
        QVERIFY(AppPwdManageService::isFirstInput(P));
        QFETCH(QString, first);
        QFETCH(QString, saved);
        QVERIFY(raw(first).startsWith(QStringLiteral("pbkdf2$100000$")));
        QVERIFY(!raw(first).contains(P));
        QVERIFY(!UserDefaults::standard().contains(saved)); // a first drawing is no saved pattern
        QVERIFY(!AppPwdManageService::isSave());
        AppPwdManageService::saveInputPassword(P);
        QVERIFY(AppPwdManageService::isSave());
        QVERIFY(!raw(saved).contains(P));
        QVERIFY(raw(saved).startsWith(QStringLiteral("pbkdf2$100000$")));
        const QStringList keys = UserDefaults::standard().keys();
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()), (QSet<QString>{saved, first}));
    }

    void firstAndSecondEntry()
    {
        QVERIFY(!AppPwdManageService::isSave());
        QVERIFY(AppPwdManageService::isFirstInput(P));
        const QString stored = raw(AppPwdManageService::temKeyWithUserID());
        QVERIFY(!AppPwdManageService::isFirstInput(QStringLiteral("A5A6A7A8")));
        QCOMPARE(raw(AppPwdManageService::temKeyWithUserID()), stored); // unchanged
        QVERIFY(AppPwdManageService::isSecondInputRight(P));
        QVERIFY(!AppPwdManageService::isSecondInputRight(QStringLiteral("A1A2A3")));
        QVERIFY(!AppPwdManageService::isSecondInputRight(QStringLiteral("A1A2A3A4A5")));
        AppPwdManageService::clearFirstInput();
        QVERIFY(!AppPwdManageService::isSecondInputRight(P));
        QVERIFY(AppPwdManageService::isFirstInput(P));
    }

    void saveVerifyForget()
    {
        NvAppUserProfile::sharedInstance().setUserId(QStringLiteral("7"));
        AppPwdManageService::setObject(true, AppPwdManageService::TouchIDWithUserID());
        AppPwdManageService::saveInputPassword(P);
        QVERIFY(AppPwdManageService::isSave());
        QVERIFY(AppPwdManageService::valideInputStr(P));
        QVERIFY(!AppPwdManageService::valideInputStr(QStringLiteral("A1A2A3")));
        QVERIFY(!AppPwdManageService::valideInputStr(QString()));
        QVERIFY(!AppPwdManageService::isFirstInput(P));
        // Another user's store is separate.
        NvAppUserProfile::sharedInstance().setUserId(QStringLiteral("8"));
        QVERIFY(!AppPwdManageService::isSave());
        NvAppUserProfile::sharedInstance().setUserId(QStringLiteral("7"));
        AppPwdManageService::forgotPsw();
        QVERIFY(!AppPwdManageService::isSave());
        QVERIFY(!AppPwdManageService::valideInputStr(P));
        QVERIFY(AppPwdManageService::touchIdEnabled());
        QVERIFY(AppPwdManageService::isFirstInput(P));
    }

    void whatCountsAsSaved_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("saved");
        QTest::newRow("number") << QVariant(qint64(1234)) << false;
        QTest::newRow("empty text") << QVariant(QString()) << false;
        QTest::newRow("bool") << QVariant(true) << false;
        QTest::newRow("text") << QVariant(QStringLiteral("x")) << true;
    }
    void whatCountsAsSaved()
    {
        QFETCH(QVariant, value);
        AppPwdManageService::setObject(value, AppPwdManageService::keyChainWithUserID());
        QTEST(AppPwdManageService::isSave(), "saved");
        // Nothing but a hash of the pattern verifies.
        QVERIFY(!AppPwdManageService::valideInputStr(P));
    }

    void tamperedOrPlainValuesNeverVerify_data()
    {
        QTest::addColumn<QString>("stored");
        const QString good = AppPwdManageService::hashPattern(P);
        const QStringList parts = good.split(QLatin1Char('$'));
        QTest::newRow("plain pattern") << P;
        QTest::newRow("other hash") << AppPwdManageService::hashPattern(QStringLiteral("A0A1A2A3"));
        QTest::newRow("few iterations") << QStringLiteral("pbkdf2$1$%1$%2").arg(parts[2], parts[3]);
        QTest::newRow("short hash") << QStringLiteral("pbkdf2$100000$%1$AAAA").arg(parts[2]);
        QTest::newRow("bad base64") << QStringLiteral("pbkdf2$100000$!!$%1").arg(parts[3]);
        QTest::newRow("other scheme") << QStringLiteral("md5$100000$%1$%2").arg(parts[2], parts[3]);
    }
    void tamperedOrPlainValuesNeverVerify()
    {
        QFETCH(QString, stored);
        QVERIFY(!AppPwdManageService::matchesHash(stored, P));
        QVERIFY(AppPwdManageService::matchesHash(AppPwdManageService::hashPattern(P), P));
    }

    void setPswOnlyTouchesTheSavedKey()
    {
        AppPwdManageService::setPSW(P);
        QVERIFY(AppPwdManageService::valideInputStr(P));
        QVERIFY(!UserDefaults::standard().contains(AppPwdManageService::temKeyWithUserID()));
        AppPwdManageService::removeObjectForKey(AppPwdManageService::keyChainWithUserID());
        QVERIFY(!AppPwdManageService::objectForKey(AppPwdManageService::keyChainWithUserID()).isValid());
    }

    void servesTheGestureGrid()
    {
        AppPwdManageService::installAsGestureStore();
        GesturePasswordStore *store = GesturePasswordStore::shared();
        QVERIFY(store);
        QVERIFY(store->isFirstInput(P));
        QVERIFY(store->isSecondInputRight(P));
        store->saveInputPassword(P);
        QVERIFY(store->valideInputStr(P));
        store->clearFirstInput();
        QVERIFY(AppPwdManageService::isSave()); // clearing the first entry keeps the saved one
        store->forgotPsw();
        QVERIFY(!AppPwdManageService::isSave());
        GesturePasswordStore::setShared(nullptr);
    }

    // Each row: the mode, the store before ("first", "saved": P held as
    // such), one drawing, and what follows. The drawing and all it leads to
    // (a pattern saved, an unlock) derive once, never on the main thread.
    void oneDerivationPerDrawing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("drawing");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<bool>("savedAfter"); // P verifies against the saved pattern

        using L = QList<int>;
        QTest::newRow("set: first drawing") << int(AliPayViews::Set) << "" << P
            << "请再次滑动确认密码" << L{} << false;
        QTest::newRow("set: confirmed") << int(AliPayViews::Set) << "first" << P
            << "设置密码成功" << L{0} << true;
        QTest::newRow("set: mismatch") << int(AliPayViews::Set) << "first" << Q
            << "与上次绘制不一致,请重新绘制" << L{} << false;
        QTest::newRow("verify: right") << int(AliPayViews::Verify) << "saved" << P
            << "登录成功" << L{0} << true;
        QTest::newRow("verify: wrong") << int(AliPayViews::Verify) << "saved" << Q
            << "密码输入错误你还有4次机会" << L{} << true;
        QTest::newRow("modify: old pattern right") << int(AliPayViews::Modify) << "saved" << P
            << "请输入新密码" << L{} << true;
    }
    void oneDerivationPerDrawing()
    {
        QFETCH(int, mode);
        QFETCH(QString, held);
        QFETCH(QString, drawing);
        AliPayViews::setWrongCounter(5);
        if (held == QLatin1String("first"))
            QVERIFY(AppPwdManageService::isFirstInput(P));
        else if (held == QLatin1String("saved"))
            AppPwdManageService::saveInputPassword(P);
        auto grid = makeGrid(mode);
        m_gate.countFromZero();

        grid->setPswMethod(drawing);
        QTRY_VERIFY_WITH_TIMEOUT(!grid->isJudging(), 30000);
        QTEST(grid->messageText(), "message");
        Clock::advance(1.0); // a success is reported 0.8 s on
        QCOMPARE(m_gate.derivations(), 1);
        QCOMPARE(m_gate.onMainThread(), 0);

        checkResults();
        QTEST(AppPwdManageService::valideInputStr(P), "savedAfter");
    }

    // A drawing whose check is held on the worker (a confirmation, an
    // unlock): meanwhile the main thread runs its events, the grid takes no
    // drawing and starts no second check, and what ends the drawing's turn
    // drops its answer.
    void gridAnswersWhileTheHashRuns_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<bool>("saved");
        using L = QList<int>;
        const int set = AliPayViews::Set, verify = AliPayViews::Verify;
        QTest::newRow("set: nothing") << set << "" << "设置密码成功" << L{0} << true;
        QTest::newRow("set: another drawing") << set << "draw" << "设置密码成功" << L{0} << true;
        QTest::newRow("set: redraw button") << set << "redraw" << "请滑动设置密码" << L{} << false;
        QTest::newRow("set: screen closed") << set << "close" << "" << L{} << false;
        QTest::newRow("verify: nothing") << verify << "" << "登录成功" << L{0} << true;
        QTest::newRow("verify: another drawing") << verify << "draw" << "登录成功" << L{0} << true;
        QTest::newRow("verify: forgotten button") << verify << "forgot" << "验证密码" << L{3} << true;
        QTest::newRow("verify: switch user button") << verify << "switch" << "验证密码" << L{4} << true;
        QTest::newRow("verify: screen closed") << verify << "close" << "" << L{} << true;
    }
    void gridAnswersWhileTheHashRuns()
    {
        QFETCH(int, mode);
        QFETCH(QString, meanwhile);
        auto grid = makeGridAfterP(mode);
        QVERIFY(grid);
        const QString before = grid->messageText();
        m_gate.countFromZero();
        m_gate.holdNext();

        draw(grid.get(), P);
        QVERIFY(grid->isJudging());
        QVERIFY2(m_gate.waitForHold(), "the drawing was not judged on the worker"); // the worker derives now
        bool ran = false;
        QMetaObject::invokeMethod(grid.get(), [&ran] { ran = true; }, Qt::QueuedConnection);
        QCoreApplication::processEvents();
        QVERIFY(ran);
        QCOMPARE(grid->messageText(), before);

        if (meanwhile == QLatin1String("draw")) {
            draw(grid.get(), Q, false);
            QVERIFY(grid->btnArray().isEmpty()); // the finger joins no point
            draw(grid.get(), Q);
            grid->setPswMethod(Q);
        } else if (meanwhile == QLatin1String("redraw")) {
            grid->clearBnt()->sendTouchUpInside();
        } else if (meanwhile == QLatin1String("forgot")) {
            grid->findChild<Button *>(QStringLiteral("forgotBnt"))->sendTouchUpInside();
        } else if (meanwhile == QLatin1String("switch")) {
            grid->findChild<Button *>(QStringLiteral("changeUserBnt"))->sendTouchUpInside();
        } else if (meanwhile == QLatin1String("close")) {
            grid.reset();
        }
        m_gate.open();
        waitForTheWorker();
        if (grid) {
            QTEST(grid->messageText(), "message");
            QVERIFY(!grid->isJudging());
        }
        Clock::advance(1.0);
        QCOMPARE(m_gate.derivations(), 1);
        QCOMPARE(m_gate.onMainThread(), 0);
        checkResults();
        QTEST(AppPwdManageService::isSave(), "saved");
        QCOMPARE(AliPayViews::wrongCounter(), 5);
    }

    // A button pressed after the verdict, while its success is on its way,
    // is the person's last word: the success neither reports nor saves the
    // drawing again (the host has removed the pattern on 忘记手势密码).
    void aButtonDuringTheSuccessIsTheLastWord_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<bool>("saved");
        using L = QList<int>;
        const int set = AliPayViews::Set, verify = AliPayViews::Verify;
        QTest::newRow("set: nothing") << set << "" << L{0} << true;
        QTest::newRow("set: redraw") << set << "clearBnt" << L{} << false;
        QTest::newRow("verify: nothing") << verify << "" << L{0} << true;
        QTest::newRow("verify: forgotten") << verify << "forgotBnt" << L{3} << false;
        QTest::newRow("verify: switch user") << verify << "changeUserBnt" << L{4} << false;
    }
    void aButtonDuringTheSuccessIsTheLastWord()
    {
        QFETCH(int, mode);
        QFETCH(QString, button);
        auto grid = makeGridAfterP(mode);
        QVERIFY(grid);
        grid->setAliPayViewsBlcok([this](int code) {
            m_results.append(code);
            if (code == AliPayViews::Forgotten || code == AliPayViews::SwitchUser)
                AppPwdManageService::forgotPsw(); // as the lock's host does
        });
        grid->setPswMethod(P);
        QTRY_VERIFY_WITH_TIMEOUT(!grid->isJudging(), 30000);
        QVERIFY(grid->isWaitingForResult());
        if (!button.isEmpty())
            grid->findChild<Button *>(button)->sendTouchUpInside();
        Clock::advance(1.0);
        checkResults();
        QTEST(AppPwdManageService::isSave(), "saved");
        QVERIFY(!grid->isWaitingForResult());
    }

    // A button pressed while a success is on its way cancels it, and with
    // it the save it would have made: the pattern the check matched is not
    // kept in memory (saving it later derives anew). The host keeps the
    // saved pattern on 切换用户, as the lock's does.
    void aCancelledSuccessForgetsTheMatch_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("button");
        QTest::newRow("set: redraw") << int(AliPayViews::Set) << "clearBnt";
        QTest::newRow("verify: forgotten") << int(AliPayViews::Verify) << "forgotBnt";
        QTest::newRow("verify: switch user") << int(AliPayViews::Verify) << "changeUserBnt";
    }
    void aCancelledSuccessForgetsTheMatch()
    {
        QFETCH(int, mode);
        QFETCH(QString, button);
        auto grid = makeGridAfterP(mode);
        QVERIFY(grid);
        grid->setPswMethod(P);
        QTRY_VERIFY_WITH_TIMEOUT(!grid->isJudging(), 30000);
        QVERIFY(grid->isWaitingForResult());
        grid->findChild<Button *>(button)->sendTouchUpInside();
        Clock::advance(1.0);
        m_gate.countFromZero();
        AppPwdManageService::saveInputPassword(P);
        QCOMPARE(m_gate.derivations(), 1);
    }

    // Two first drawings judged one after the other: the one stored first
    // stays, the other is refused and overwrites nothing.
    void aFirstDrawingKeepsOneStoredMeanwhile()
    {
        QObject first, second;
        QList<bool> answers;
        AppPwdManageService::isFirstInputAsync(P, &first, [&answers](bool taken) { answers.append(taken); });
        AppPwdManageService::isFirstInputAsync(Q, &second, [&answers](bool taken) { answers.append(taken); });
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, 30000);
        QCOMPARE(answers, (QList<bool>{true, false}));
        QVERIFY(AppPwdManageService::isSecondInputRight(P));
        QVERIFY(!AppPwdManageService::isSecondInputRight(Q));
    }

    // Patterns saved before keep unlocking, and an unlock leaves the saved
    // value as it was. The values were made by an independent PBKDF2.
    void storedValuesKeepVerifying_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("100000 rounds")
            << "pbkdf2$100000$cXVvcnZlbC1zYWx0LTAxNg==$dPKCMV1eJSReMNPaP7Ojs5BTtbqaGDKGGqxKCIbVEVg=";
        QTest::newRow("20000 rounds")
            << "pbkdf2$20000$AAECAwQFBgcICQoLDA0ODw==$LrOPIq5pT6IExKOLOC0dB7DrqJBe5uy10AXi278qtzs=";
    }
    void storedValuesKeepVerifying()
    {
        QFETCH(QString, stored);
        AliPayViews::setWrongCounter(5);
        AppPwdManageService::setObject(stored, AppPwdManageService::keyChainWithUserID());
        AppPwdManageService::setObject(stored, AppPwdManageService::temKeyWithUserID());
        QVERIFY(!AppPwdManageService::valideInputStr(Q));
        QVERIFY(AppPwdManageService::valideInputStr(P));

        auto grid = makeGrid(AliPayViews::Verify);
        grid->setPswMethod(P);
        QTRY_VERIFY_WITH_TIMEOUT(!grid->isJudging(), 30000);
        QCOMPARE(grid->messageText(), QStringLiteral("登录成功"));
        Clock::advance(1.0);
        QCOMPARE(m_results, QList<int>{0});
        QCOMPARE(raw(AppPwdManageService::keyChainWithUserID()), stored);
        QCOMPARE(raw(AppPwdManageService::temKeyWithUserID()), stored);
    }
};

QUORVEL_TEST_MAIN(TestPwdStore)
#include "tst_pwdstore.moc"
