// The invest bar: its status tables, the count-down to the start of sales on
// the app's clock (its texts, the switch to "立即投资", no drift, and that it
// stops with a new status or with the bar) and the taps it reports.
#include "invest/InvestBtnStatusView.h"
#include "invest/InvestScenes.h"
#include "core/NvAppSkinColor.h"
#include "platform/Button.h"
#include "platform/MainQueue.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Records every status the bar reports on a tap, in order, and counts the taps on the calculator.
struct Recorder : InvestBtnStatusViewStatusDelegate {
    QList<qint64> statuses;
    int calculatorTaps = 0;
    void InvestViewBtnDidChooseStatus(qint64 userStatus) override { statuses << userStatus; }
    void InvestViewCalcuDidClick() override { ++calculatorTaps; }
};

// The bar's light grey. Comparing against it tells the inactive look apart from the theme's
// colour.
const QColor kGrey = InvestBtnStatusView::lightGrayColor();

} // namespace

class TestCountdownInvest : public QObject
{
    Q_OBJECT

    std::unique_ptr<InvestBtnStatusView> m_bar;
    Button *button() const { return m_bar->InvestBntStatus(); }

private Q_SLOTS:
    void initTestCase() { registerProductDetailScenes(); }

    void init()
    {
        // The clock is manual, so count-down ticks run only when a test calls Clock::advance. It
        // starts at a fixed moment, so every test computes from the same time.
        Clock::setManual(true);
        Clock::setCurrentMSecsSinceEpoch(1'700'000'000'000);
        m_bar = std::make_unique<InvestBtnStatusView>();
        m_bar->resize(375, 50);
    }
    void cleanup()
    {
        // After the bar is destroyed, posted deletions are flushed, and only then does the real
        // clock return.
        m_bar.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Clock::setManual(false);
    }

    // The text shows one second less than it is given. For example, 90061 s becomes 90060 s, which
    // is 1 day, 1 hour, 1 minute and 0 seconds. One second or less shows "00:00:00".
    void countDownShow_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(0) << "00:00:00";
        QTest::newRow("1 s") << qint64(1) << "00:00:00";
        QTest::newRow("10 s") << qint64(10) << "0天00时00分09秒";
        QTest::newRow("one day") << qint64(86400) << "0天23时59分59秒";
        QTest::newRow("1 d 1 h 1 min 1 s") << qint64(90061) << "1天01时01分00秒";
    }
    void countDownShow()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(InvestBtnStatusView::countDownShow(seconds), text);
    }

    void fullProductStatus_data()
    {
        QTest::addColumn<qint64>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("disabledTitle");
        QTest::addColumn<bool>("grey");
        QTest::newRow("-2") << qint64(-2) << "撤回处理中" << true << true;
        QTest::newRow("-1") << qint64(-1) << "用户撤回" << false << true;
        QTest::newRow("0") << qint64(0) << "等待初审" << false << true;
        QTest::newRow("1") << qint64(1) << "满标待审" << false << true;
        QTest::newRow("6") << qint64(6) << "还款中" << false << true;
        QTest::newRow("9") << qint64(9) << "登记成功" << false << true;
        QTest::newRow("10 changes nothing") << qint64(10) << "立即投资" << false << false;
        QTest::newRow("11") << qint64(11) << "募集中" << true << true;
        QTest::newRow("49") << qint64(49) << "复审未通过" << false << true;
        QTest::newRow("59") << qint64(59) << "管理员撤回" << false << true;
        QTest::newRow("unknown") << qint64(77) << "立即投资" << false << false;
    }
    void fullProductStatus()
    {
        QFETCH(qint64, status);
        QFETCH(QString, title);
        QFETCH(bool, disabledTitle);
        QFETCH(bool, grey);
        // User status 4 enables the button first, so the check can see that every full status
        // disables it.
        m_bar->setUserStatus(4);
        QVERIFY(button()->isEnabled());
        m_bar->setProductHasFullstatus(status);
        QVERIFY(!button()->isEnabled());
        QCOMPARE(button()->currentTitle(), title);
        // disabledTitle is true where the title is set for the disabled state only and differs
        // from the normal title, as for -2 and 11. Statuses 10 and 77 leave the earlier "立即投资" and
        // the theme's colour untouched.
        QCOMPARE(button()->title(Button::Disabled) == title && button()->title(Button::Normal) != title, disabledTitle);
        QCOMPARE(button()->backgroundColor() == kGrey, grey);
        QCOMPARE(m_bar->ProductHasFullstatus(), status);
    }

    // Statuses 1 to 3 keep whatever enabled state the button already had, and 4 enables it. Status
    // 5 also keeps the state but turns the button grey. Statuses 7 and 59 disable it and turn it
    // grey.
    void userStatus_data()
    {
        QTest::addColumn<qint64>("status");
        QTest::addColumn<bool>("enabledBefore");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("grey");
        QTest::newRow("1 keeps the state") << qint64(1) << true << "未登录" << true << false;
        QTest::newRow("2 keeps the state") << qint64(2) << false << "未绑卡" << false << false;
        QTest::newRow("3 keeps the state") << qint64(3) << true << "去认证" << true << false;
        QTest::newRow("4 open") << qint64(4) << false << "立即投资" << true << false;
        QTest::newRow("5 sold out") << qint64(5) << true << "已售罄" << true << true;
        QTest::newRow("7 newcomers") << qint64(7) << true << "只有新手可投" << false << true;
        QTest::newRow("59 withdrawn") << qint64(59) << true << "已撤回" << false << true;
    }
    void userStatus()
    {
        QFETCH(qint64, status);
        QFETCH(bool, enabledBefore);
        QFETCH(QString, title);
        QFETCH(bool, enabled);
        QFETCH(bool, grey);
        button()->setEnabled(enabledBefore);
        m_bar->setUserStatus(status);
        QCOMPARE(button()->currentTitle(), title);
        QCOMPARE(button()->isEnabled(), enabled);
        QCOMPARE(button()->backgroundColor() == kGrey, grey);
    }

    // Claim status 0 enables "立即受让" and 1 disables it. Any other status gives an empty title and
    // leaves the button disabled.
    void bondStatus_data()
    {
        QTest::addColumn<qint64>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("open") << qint64(0) << "立即受让" << true;
        QTest::newRow("transfer complete") << qint64(1) << "转让完成" << false;
        // The first status, naming nothing: no title left over from before it.
        QTest::newRow("other") << qint64(3) << "" << false;
    }
    void bondStatus()
    {
        QFETCH(qint64, status);
        QFETCH(QString, title);
        QFETCH(bool, enabled);
        m_bar->setBondStatus(status);
        QCOMPARE(button()->currentTitle(), title);
        QCOMPARE(button()->isEnabled(), enabled);
    }

    // Before any status the bar promises nothing: the look of a button that
    // takes no taps, none taken, and no title it does not know yet. The first
    // status brings the theme's colour back under its own look; a detail that
    // could not be had makes it know nothing again.
    void beforeTheFirstStatus_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("grey");
        QTest::newRow("open product") << "user 4" << "立即投资" << true << false;
        QTest::newRow("open claim") << "bond 0" << "立即受让" << true << false;
        QTest::newRow("counting down") << "user 6" << "0天00时01分40秒" << false << false;
        QTest::newRow("sold out") << "user 5" << "已售罄" << false << true;
        QTest::newRow("claim transferred") << "bond 1" << "转让完成" << false << true;
        QTest::newRow("full product") << "full 6" << "还款中" << false << true;
        QTest::newRow("unknown full status") << "full 10" << "" << false << true;
        QTest::newRow("unknown user status") << "user 42" << "" << false << true;
        QTest::newRow("unknown claim status") << "bond 3" << "" << false << true;
        QTest::newRow("detail unavailable") << "unavailable" << "加载中…" << false << true;
    }
    void beforeTheFirstStatus()
    {
        QFETCH(QString, first);
        QFETCH(QString, title);
        QFETCH(bool, enabled);
        QFETCH(bool, grey);
        const QColor theme = NvAppSkinColor::sharedInstance().buttongroundColor();
        QVERIFY(theme != kGrey);
        // A new bar is not known, is disabled, reads "加载中…" and is grey. A tap on it reports no
        // status.
        QVERIFY(!m_bar->isStatusKnown());
        QVERIFY(!button()->isEnabled());
        QCOMPARE(button()->currentTitle(), QStringLiteral("加载中…"));
        QCOMPARE(button()->currentBackgroundColor(), kGrey);
        Recorder recorder;
        m_bar->setInvestBtnStatusViewDelegate(&recorder);
        QTest::mouseClick(button(), Qt::LeftButton, {}, button()->rect().center());
        QVERIFY(recorder.statuses.isEmpty());

        // The status code is the second word of the row. "unavailable" has none and gives 0, which
        // is never used.
        const qint64 code = first.section(' ', 1).toLongLong();
        // The remaining time is set before every status, so that only the "user 6" row starts a
        // count-down. Its first text shows the full 100 s, that is, 1 minute 40 seconds.
        m_bar->setRemainTime(100);
        if (first.startsWith("user"))
            m_bar->setUserStatus(code);
        else if (first.startsWith("bond"))
            m_bar->setBondStatus(code);
        else if (first.startsWith("full"))
            m_bar->setProductHasFullstatus(code);
        else
            m_bar->setUnavailable();
        QCOMPARE(m_bar->isStatusKnown(), first != "unavailable");
        QCOMPARE(button()->currentTitle(), title);
        // "sold out" is disabled here because status 5 keeps the state it finds, and before any
        // status the button is disabled.
        QCOMPARE(button()->isEnabled(), enabled);
        // The check uses the current background colour, not a stored one, so it shows the first
        // status bringing the theme back or leaving the grey.
        QCOMPARE(button()->currentBackgroundColor(), grey ? kGrey : theme);

        // A detail that could not be had afterwards: nothing known again.
        m_bar->setUnavailable();
        QVERIFY(!m_bar->isStatusKnown());
        QVERIFY(!button()->isEnabled());
        QCOMPARE(button()->currentTitle(), QStringLiteral("加载中…"));
        QCOMPARE(button()->currentBackgroundColor(), kGrey);
        // Going unavailable also stops a running count-down.
        QVERIFY(!m_bar->isCountingDown());
        // The next answer decides again, from the theme's colour.
        m_bar->setUserStatus(4);
        QCOMPARE(button()->currentTitle(), QStringLiteral("立即投资"));
        QVERIFY(button()->isEnabled());
        QCOMPARE(button()->currentBackgroundColor(), theme);
        m_bar->setInvestBtnStatusViewDelegate(nullptr);
    }

    // The time left at once (an open product's bar no longer offers to
    // invest), then one text a second, the last "00:00:00", then an enabled
    // "立即投资"; a start already past opens the sales at once.
    void countDownTimeline_data()
    {
        // A start already in the past shows no count-down text at all. A start of N seconds shows
        // N, then each second down to "00:00:00".
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("past") << qint64(-5) << QStringList{};
        QTest::newRow("0") << qint64(0) << QStringList{"00:00:00"};
        QTest::newRow("1") << qint64(1) << QStringList{"0天00时00分01秒", "00:00:00"};
        QTest::newRow("3") << qint64(3)
                           << QStringList{"0天00时00分03秒", "0天00时00分02秒", "0天00时00分01秒", "00:00:00"};
    }
    void countDownTimeline()
    {
        QFETCH(qint64, seconds);
        QFETCH(QStringList, texts);
        // Status 4 comes first, so the test also shows the count-down disabling a button that was
        // open.
        m_bar->setUserStatus(4);
        QVERIFY(button()->isEnabled());
        m_bar->setRemainTime(seconds);
        m_bar->setUserStatus(6);
        QStringList shown;
        // The first text appears as soon as status 6 arrives, without a tick. Each text after it
        // needs one second of the clock.
        for (int tick = 0; tick < texts.size(); ++tick) {
            if (tick > 0)
                Clock::advance(1.0);
            shown << button()->title();
            QVERIFY(!button()->isEnabled());
            QVERIFY(m_bar->isCountingDown());
        }
        QCOMPARE(shown, texts);
        // The next tick shows "00:00:00" for an instant and opens the sales.
        if (!texts.isEmpty())
            Clock::advance(1.0);
        QVERIFY(!m_bar->isCountingDown());
        QCOMPARE(button()->currentTitle(), QStringLiteral("立即投资"));
        QVERIFY(button()->isEnabled());
        // Opening the sales sets the user status back to 4, which gives the enabled "立即投资".
        QCOMPARE(m_bar->UserStatus(), qint64(4));
    }

    // Ticks that come late (a busy main thread, the app in the background)
    // still show the true time left.
    void countDownFollowsTheClockNotTheTicks()
    {
        // The time left is worked out from the clock, not by counting ticks. After 1 s the bar
        // shows 90060 s. After a jump of one hour plus 1 s, 90061 - 3602 = 86459 s is left, shown
        // as "1天00时00分59秒".
        m_bar->setRemainTime(90061);
        m_bar->setUserStatus(6);
        Clock::advance(1.0);
        QCOMPARE(button()->title(), QStringLiteral("1天01时01分00秒"));
        // The clock jumps an hour while no tick ran.
        Clock::setCurrentMSecsSinceEpoch(Clock::currentMSecsSinceEpoch() + 3600 * 1000);
        Clock::advance(1.0);
        QCOMPARE(button()->title(), QStringLiteral("1天00时00分59秒"));
        // Past the moment sales open, the next tick opens them.
        Clock::setCurrentMSecsSinceEpoch(Clock::currentMSecsSinceEpoch() + 2LL * 86400 * 1000);
        Clock::advance(1.0);
        QCOMPARE(button()->currentTitle(), QStringLiteral("立即投资"));
        QVERIFY(button()->isEnabled());
    }

    // A later status (a reload found the product full, for newcomers only, or
    // gone) ends the count-down: it must not reopen the product afterwards.
    void anotherStatusStopsTheCountDown_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("full product") << 0 << "还款中";
        QTest::newRow("newcomers only") << 1 << "只有新手可投";
        QTest::newRow("claim complete") << 2 << "转让完成";
        QTest::newRow("detail unavailable") << 3 << "加载中…";
    }
    void anotherStatusStopsTheCountDown()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        // A 5 s count-down is stopped after one tick by the row's status. Ten further seconds,
        // well past the start, must not bring back "立即投资" or enable the button.
        m_bar->setRemainTime(5);
        m_bar->setUserStatus(6);
        Clock::advance(1.0);
        switch (kind) {
        case 0: m_bar->setProductHasFullstatus(6); break;
        case 1: m_bar->setUserStatus(7); break;
        case 2: m_bar->setBondStatus(1); break;
        default: m_bar->setUnavailable(); break;
        }
        QVERIFY(!m_bar->isCountingDown());
        Clock::advance(10.0);
        QCOMPARE(button()->currentTitle(), title);
        QVERIFY(!button()->isEnabled());
    }

    void countDownGoesWithTheBar()
    {
        // pendingCount counts the timers waiting on the manual clock. A count-down adds exactly
        // one, and destroying the bar takes it away.
        const int before = Clock::pendingCount();
        m_bar->setRemainTime(100);
        m_bar->setUserStatus(6);
        QCOMPARE(Clock::pendingCount(), before + 1);
        m_bar.reset();
        QCOMPARE(Clock::pendingCount(), before);
        Clock::advance(3.0); // nothing fires into the gone bar
    }

    // Starting the count-down again replaces the running timer rather than adding a second one.
    void restartingTheCountDownKeepsOneTimer()
    {
        const int before = Clock::pendingCount();
        m_bar->setRemainTime(100);
        m_bar->setUserStatus(6);
        m_bar->setRemainTime(3);
        m_bar->setUserStatus(6);
        // The replaced timer is removed through deferred deletion, so posted deletions run before
        // the timers are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Clock::pendingCount(), before + 1);
        Clock::advance(1.0);
        // Only the second start, 3 s, is ticking, so after one second "0天00时00分02秒" shows.
        QCOMPARE(button()->title(), QStringLiteral("0天00时00分02秒"));
    }

    void tapsReachTheDelegate()
    {
        Recorder recorder;
        m_bar->setInvestBtnStatusViewDelegate(&recorder);
        m_bar->setUserStatus(4);
        // The calculator has to be active to take taps. A tap on the invest button reports the
        // current user status, here 4.
        m_bar->setCalculatorActive(true);
        QTest::mouseClick(button(), Qt::LeftButton, {}, button()->rect().center());
        QTest::mouseClick(m_bar->calculatButton(), Qt::LeftButton, {}, m_bar->calculatButton()->rect().center());
        QCOMPARE(recorder.statuses, QList<qint64>{4});
        QCOMPARE(recorder.calculatorTaps, 1);
        // A grey calculator takes no taps.
        m_bar->setCalculatorActive(false);
        QTest::mouseClick(m_bar->calculatButton(), Qt::LeftButton, {}, m_bar->calculatButton()->rect().center());
        QCOMPARE(recorder.calculatorTaps, 1);
        // The delegate is cleared before the local recorder goes out of scope.
        m_bar->setInvestBtnStatusViewDelegate(nullptr);
    }

    void claimTapsReportStatusZero()
    {
        Recorder recorder;
        m_bar->setInvestBtnStatusViewDelegate(&recorder);
        // A tap on an open claim reports status 0.
        m_bar->setBondStatus(0);
        QTest::mouseClick(button(), Qt::LeftButton, {}, button()->rect().center());
        QCOMPARE(recorder.statuses, QList<qint64>{0});
        m_bar->setInvestBtnStatusViewDelegate(nullptr);
    }
};

QUORVEL_TEST_MAIN(TestCountdownInvest)
#include "tst_countdown_invest.moc"
