// The pattern logic of the gesture grid as a decision table: each mode, right
// and wrong drawings, the shared attempt counter and the messages.
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include "FakeGestureStore.h"

#include "platform/Animation.h"
#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"
#include "ui/AliPayViews.h"
#include "ui/AlipaySubItem.h"
#include "platform/Button.h"

#include <memory>

namespace {
const QString P = QStringLiteral("A0A1A2A4");
const QString Q = QStringLiteral("A6A7A8A5");
// Every grid is built at this size, and the verify buttons' expected frames in modeTexts come from
// it: the top is 667 - 100 = 567, and the right button's left edge is 375 - 120 = 255.
const QSize kScreen(375, 667);
} // namespace

class TestGestureLogic : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and destroyed in cleanup, so each row starts from a new environment; its
    // store member holds the saved and first patterns that the tests set before building a grid
    // and read back afterwards.
    std::unique_ptr<GestureTestEnvironment> m_env;
    // Every code the grid reports through its callback, in order; the rows below expect 0 after a
    // success, 2 once the attempts are used up, and 3 and 4 from the two verify buttons.
    QList<int> m_results;

    // The mode is set before the callback is attached, and the callback captures this, so each
    // grid is kept local to one test and dropped before the test object's state is cleared.
    std::unique_ptr<AliPayViews> makeGrid(int mode)
    {
        auto grid = std::make_unique<AliPayViews>(QRect(QPoint(), kScreen), nullptr, kScreen);
        grid->setGestureModel(mode);
        grid->setAliPayViewsBlcok([this](int code) { m_results.append(code); });
        return grid;
    }

    // Reads the shared wrong-attempt counter back as text, so a missing key, a non-numeric value
    // and a reset to 5 can all be compared as strings.
    static QString counterText() { return UserDefaults::standard().stringForKey(QStringLiteral("didWrongNumber")); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<GestureTestEnvironment>();
        m_results.clear();
    }
    void cleanup()
    {
        m_env.reset();
    }

    // Only verify mode (2) is expected to create the two extra buttons; clear mode and the unknown
    // mode 9 both show the same prompt as set mode.
    void modeTexts_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("verifyButtons");
        QTest::newRow("modify") << 0 << "请输入原始密码" << false;
        QTest::newRow("set") << 1 << "请滑动设置密码" << false;
        QTest::newRow("verify") << 2 << "验证密码" << true;
        QTest::newRow("clear") << 3 << "请滑动设置密码" << false;
        QTest::newRow("other") << 9 << "请滑动设置密码" << false;
    }
    void modeTexts()
    {
        QFETCH(int, mode);
        QFETCH(QString, message);
        QFETCH(bool, verifyButtons);
        // Both store slots hold P before the grid exists, so any mode that reads the stored
        // pattern while being set up has one; the last check then shows whether that mode emptied
        // it.
        m_env->store.saved = m_env->store.first = P;
        auto grid = makeGrid(mode);
        QCOMPARE(grid->messageText(), message);
        QCOMPARE(grid->messageColor(), QColor(Qt::white));
        auto *forgot = grid->findChild<Button *>(QStringLiteral("forgotBnt"));
        auto *change = grid->findChild<Button *>(QStringLiteral("changeUserBnt"));
        // Comparing presence with the flag catches a missing button in verify mode and a stray one
        // in any other mode; it also guards the dereferences inside the if below.
        QCOMPARE(forgot != nullptr, verifyButtons);
        QCOMPARE(change != nullptr, verifyButtons);
        if (verifyButtons) {
            QCOMPARE(forgot->currentTitle(), QStringLiteral("忘记手势密码"));
            QCOMPARE(forgot->geometry(), QRect(20, 667 - 100, 120, 60));
            QCOMPARE(change->currentTitle(), QStringLiteral("切换用户"));
            QCOMPARE(change->geometry(), QRect(375 - 120, 667 - 100, 120, 60));
        }
        // Clear mode forgets the stored pattern as soon as it is set.
        QCOMPARE(m_env->store.saved.isEmpty(), mode == 3);
    }

    // Each row: the store and counter before, the drawings ("clean" presses
    // the redraw button), and what holds after (1 s after each drawing).
    void decisions_data()
    {
        // Each row is one scenario: the store and counter it starts from, the drawings, and the
        // state expected once every drawing has been judged.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QStringList>("drawings");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<QString>("savedAfter");
        QTest::addColumn<QString>("firstAfter");
        QTest::addColumn<QString>("counterAfter");
        QTest::addColumn<bool>("redrawShown");

        using L = QList<int>;
        // The remaining-attempts message; for example, one wrong drawing from a counter of 5 gives
        // arg(4), and a counter of 4 is stored.
        const QString wrong = QStringLiteral("密码输入错误你还有%1次机会");
        // After a single drawing in set mode, saved stays empty and first holds P; success only
        // comes after the confirming second drawing.
        QTest::newRow("set: first entry") << 1 << "" << "" << "5" << QStringList{P}
            << "请再次滑动确认密码" << L{} << "" << P << "5" << true;
        // The counter starts at 3 here, and a successful set writes it back to 5.
        QTest::newRow("set: confirmed") << 1 << "" << "" << "3" << QStringList{P, P}
            << "设置密码成功" << L{0} << P << P << "5" << true;
        QTest::newRow("set: mismatch keeps first, counter untouched") << 1 << "" << "" << "3" << QStringList{P, Q}
            << "与上次绘制不一致,请重新绘制" << L{} << "" << P << "3" << true;
        QTest::newRow("set: mismatch then match") << 1 << "" << "" << "5" << QStringList{P, Q, P}
            << "设置密码成功" << L{0} << P << P << "5" << true;
        // "clean" after a first entry drops that entry and hides the redraw button again,
        // returning the grid to the opening set prompt.
        QTest::newRow("set: redraw") << 1 << "" << "" << "5" << QStringList{P, "clean"}
            << "请滑动设置密码" << L{} << "" << "" << "5" << false;
        QTest::newRow("set: redraw then new pattern") << 1 << "" << "" << "5" << QStringList{P, "clean", Q, Q}
            << "设置密码成功" << L{0} << Q << Q << "5" << true;
        // A correct old pattern empties first, so the next drawing counts as the first entry of
        // the new pattern rather than as a confirmation.
        QTest::newRow("modify: old pattern right") << 0 << P << P << "5" << QStringList{P}
            << "请输入新密码" << L{} << P << "" << "5" << false;
        QTest::newRow("modify: new pattern confirmed") << 0 << P << P << "5" << QStringList{P, Q, Q}
            << "设置密码成功" << L{0} << Q << Q << "5" << true;
        // Redrawing during a modify drops only the unconfirmed new entry; the saved old pattern P
        // stays in the store.
        QTest::newRow("modify: redraw keeps the saved pattern") << 0 << P << P << "5" << QStringList{P, Q, "clean"}
            << "请滑动设置密码" << L{} << P << "" << "5" << false;
        QTest::newRow("modify: wrong") << 0 << P << P << "5" << QStringList{Q}
            << wrong.arg(4) << L{} << P << P << "4" << false;
        // With only one attempt left, one wrong drawing sends result 2 and puts the counter back
        // to 5.
        QTest::newRow("modify: last attempt") << 0 << P << P << "1" << QStringList{Q}
            << "密码验证失败请重新登陆~~~" << L{2} << P << P << "5" << false;
        QTest::newRow("verify: right") << 2 << P << P << "2" << QStringList{P}
            << "登录成功" << L{0} << P << P << "5" << false;
        QTest::newRow("verify: wrong once") << 2 << P << P << "5" << QStringList{Q}
            << wrong.arg(4) << L{} << P << P << "4" << false;
        // Four wrong drawings take the counter 5 → 4 → 3 → 2 → 1, so the last message offers 1
        // more chance and no result has been sent yet.
        QTest::newRow("verify: four wrong") << 2 << P << P << "5" << QStringList{Q, Q, Q, Q}
            << wrong.arg(1) << L{} << P << P << "1" << false;
        QTest::newRow("verify: five wrong") << 2 << P << P << "5" << QStringList{Q, Q, Q, Q, Q}
            << "密码验证失败请重新登录~~~" << L{2} << P << P << "5" << false;
        // An empty counter cell leaves the key unset (see the if in decisions), and that is
        // treated like a used-up counter: a single wrong drawing ends with result 2, just as the
        // non-numeric "x3" below does.
        QTest::newRow("verify: counter missing") << 2 << P << P << "" << QStringList{Q}
            << "密码验证失败请重新登录~~~" << L{2} << P << P << "5" << false;
        QTest::newRow("verify: counter not a number") << 2 << P << P << "x3" << QStringList{Q}
            << "密码验证失败请重新登录~~~" << L{2} << P << P << "5" << false;
        // Verify judges against saved even when no first entry is held: the wrong Q is not logged
        // in, the later P succeeds, and first ends up holding P.
        QTest::newRow("verify: no first entry held") << 2 << P << "" << "5" << QStringList{Q, P}
            << "登录成功" << L{0} << P << P << "5" << true;
        // Clear mode empties saved as soon as the mode is set, so P, P never completes a
        // confirmation; only the first drawing is kept.
        QTest::newRow("clear: drawings only become a first entry") << 3 << P << P << "5" << QStringList{P, P}
            << "请再次滑动确认密码" << L{} << "" << P << "5" << true;
        // An unknown mode keeps the first drawing as the first entry, and the second drawing then
        // neither matches nor reports a mismatch.
        QTest::newRow("no mode") << 7 << "" << "" << "5" << QStringList{P, Q}
            << "请再次滑动确认密码" << L{} << "" << P << "5" << true;
    }
    void decisions()
    {
        QFETCH(int, mode);
        QFETCH(QString, saved);
        QFETCH(QString, first);
        QFETCH(QString, counter);
        QFETCH(QStringList, drawings);
        m_env->store.saved = saved;
        m_env->store.first = first;
        // Only a non-empty cell is written, so the "counter missing" row really runs with no key
        // present.
        if (!counter.isEmpty())
            UserDefaults::standard().setValue(QStringLiteral("didWrongNumber"), counter);
        auto grid = makeGrid(mode);
        // One second after each drawing lets the delayed effects finish before the next drawing:
        // the preview fading out and the result sent 0.8 s after a success.
        for (const QString &d : drawings) {
            if (d == QLatin1String("clean"))
                grid->clearBnt()->sendTouchUpInside();
            else
                grid->setPswMethod(d);
            Clock::advance(1.0);
        }
        QTEST(grid->messageText(), "message");
        // Empty lists are compared by size: Qt 6.4's QList<int>::operator==
        // hands memcmp a null pointer for them (undefined behaviour).
        QFETCH(QList<int>, results);
        QCOMPARE(m_results.size(), results.size());
        if (!results.isEmpty())
            QCOMPARE(m_results, results);
        QTEST(m_env->store.saved, "savedAfter");
        QTEST(m_env->store.first, "firstAfter");
        QTEST(counterText(), "counterAfter");
        // The redraw button's visibility is checked through isHidden, so the grid does not need to
        // be on screen for the check to work.
        QTEST(!grid->clearBnt()->isHidden(), "redrawShown");
    }

    void wrongAttemptsCountDown()
    {
        m_env->store.saved = m_env->store.first = P;
        // The counter is a static of the grid class, stored under the same key that counterText
        // reads, so it is set before any grid exists.
        AliPayViews::setWrongCounter(5);
        auto grid = makeGrid(AliPayViews::Verify);
        // Each pass makes one wrong drawing: the remaining count falls from 4 to 1, the label
        // shakes once per drawing (shakeCount 1..4), and no result is sent yet.
        for (int left = 4; left >= 1; --left) {
            grid->setPswMethod(Q);
            QCOMPARE(grid->messageText(), QStringLiteral("密码输入错误你还有%1次机会").arg(left));
            QCOMPARE(grid->messageColor(), AliPayViews::warningColor());
            QCOMPARE(grid->shakeCount(), 5 - left);
            QVERIFY(m_results.isEmpty());
        }
        // The fifth wrong drawing sends result 2 at once, with no clock advance, and resets the
        // counter to 5.
        grid->setPswMethod(Q);
        QCOMPARE(m_results, QList<int>{2});
        QCOMPARE(AliPayViews::wrongCounter(), 5);
    }

    // Modify and verify grids share one counter: two wrong drawings in modify take it from 5 to 3,
    // so one more wrong drawing in a new verify grid leaves 2.
    void counterIsSharedByModifyAndVerify()
    {
        m_env->store.saved = m_env->store.first = P;
        AliPayViews::setWrongCounter(5);
        {
            auto modify = makeGrid(AliPayViews::Modify);
            modify->setPswMethod(Q);
            modify->setPswMethod(Q);
        }
        auto verify = makeGrid(AliPayViews::Verify);
        verify->setPswMethod(Q);
        QCOMPARE(verify->messageText(), QStringLiteral("密码输入错误你还有2次机会"));
    }

    void previewColours()
    {
        auto grid = makeGrid(AliPayViews::Set);
        AlipaySubItem *preview = grid->subItemsss();
        // P marks preview dots 0, 1, 2 and 4 in white; dot 3 is not part of it and stays
        // transparent.
        grid->setPswMethod(P); // a first entry: white
        for (int i : {0, 1, 2, 4})
            QCOMPARE(preview->dotColor(i), QColor(Qt::white));
        QCOMPARE(preview->dotColor(3).alpha(), 0);
        // One second later the preview is cleared again, down to alpha 0.
        Clock::advance(1.0);
        QCOMPARE(preview->dotColor(0).alpha(), 0);

        // A mismatching confirmation colours its preview dots, the message and the label shake
        // with the warning colour.
        grid->setPswMethod(Q); // a mismatch: warning red, label shaken
        QCOMPARE(preview->dotColor(8), AliPayViews::warningColor());
        QCOMPARE(grid->messageColor(), AliPayViews::warningColor());
        QCOMPARE(grid->shakeCount(), 1);
        Clock::advance(1.0);
        QCOMPARE(preview->dotColor(8).alpha(), 0);
    }

    // After a confirmed pattern, the grid waits before it saves and reports, and it ignores any
    // drawings made in the meantime.
    void successWaitsAndIgnoresFurtherDrawings()
    {
        auto grid = makeGrid(AliPayViews::Set);
        grid->setPswMethod(P);
        grid->setPswMethod(P);
        QVERIFY(grid->isWaitingForResult());
        // Half a second into the wait, a new drawing must not be judged: the message, the store
        // and the results all stay as they were.
        Clock::advance(0.5);
        grid->setPswMethod(Q); // during the delay: not judged
        QCOMPARE(grid->messageText(), QStringLiteral("设置密码成功"));
        QVERIFY(m_results.isEmpty());
        QCOMPARE(m_env->store.saved, QString());
        // 0.5 + 0.3 = 0.8 s after the success, the result 0 is sent and P is written to the store
        // together, and the wait ends.
        Clock::advance(0.3);
        QCOMPARE(m_results, QList<int>{0});
        QCOMPARE(m_env->store.saved, P);
        QVERIFY(!grid->isWaitingForResult());
    }

    // Each verify button sends its code as soon as it is pressed, in the order pressed, with no
    // clock advance needed.
    void buttonsSendTheirResults()
    {
        m_env->store.saved = m_env->store.first = P;
        auto grid = makeGrid(AliPayViews::Verify);
        grid->findChild<Button *>(QStringLiteral("forgotBnt"))->sendTouchUpInside();
        grid->findChild<Button *>(QStringLiteral("changeUserBnt"))->sendTouchUpInside();
        QCOMPARE(m_results, (QList<int>{3, 4}));
    }
};

QUORVEL_TEST_MAIN(TestGestureLogic)
#include "tst_gesturelogic.moc"
