/*
 * Exercises the countdown pieces on a manual clock: NVCountDownButton titles and end handling,
 * catching up after ticks that never ran, its timer going with the button, the CountDown helpers
 * on a plain Button, and the CastomMessageView code card. init switches Clock to manual and
 * cleanup switches it back, so every countdown moves only through Clock::advance. CodeScreen acts
 * as the card's delegate and records each send request and each confirmed code the card forwards.
 */
#include "platform/Animation.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/CastomMessageView.h"
#include "ui/NVCountDownButton.h"
#include "ui/UIButton_CountDown.h"

#include <QPointer>

#include <memory>

namespace {

class CodeScreen : public ViewController, public CastomMessageViewDelegate
{
public:
    QList<NVCountDownButton *> sends;
    QStringList codes;
    void sendMessage(NVCountDownButton *button) override { sends << button; }
    void sureToPhoneCode(const QString &code) override { codes << code; }
};

} // namespace

class TestCountDown : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppHome> m_home;

    // Only deferred deletions are delivered, enough for a closed card to be really gone before its
    // QPointer is checked.
    static void flushDeletions()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        Animation::setInstant(true);
        Clock::setManual(true);
        Hud::reset();
    }
    void cleanup()
    {
        Window::reset();
        flushDeletions();
        Hud::reset();
        Clock::setManual(false);
        m_home.reset();
    }

    void defaultTitlesFollowTheClock_data()
    {
        QTest::addColumn<QList<double>>("steps");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("one second") << QList<double>{1} << QStringList{"59秒"};
        QTest::newRow("two seconds") << QList<double>{1, 1} << QStringList{"59秒", "58秒"};
        QTest::newRow("sixty seconds") << QList<double>{60} << QStringList{"0秒"};
        QTest::newRow("overdue") << QList<double>{61} << QStringList{"重新获取"};
    }
    void defaultTitlesFollowTheClock()
    {
        QFETCH(QList<double>, steps);
        QFETCH(QStringList, titles);
        NVCountDownButton button;
        button.setTitle(QStringLiteral("获取验证码"));
        button.startCountDownWithSecond(60);
        // Starting does not retitle the button; the first tick does.
        QCOMPARE(button.title(), QStringLiteral("获取验证码"));
        for (int i = 0; i < steps.size(); ++i) {
            Clock::advance(steps[i]);
            // In the sixty seconds row one 60 s step leaves 60 − 60 = 0 on both titles; a 61 s
            // step overruns the count and the end title shows instead.
            QCOMPARE(button.title(Button::Normal), titles[i]);
            QCOMPARE(button.title(Button::Disabled), titles[i]);
        }
        // In no row does the count disable the button, so enabling is left to the caller.
        QVERIFY(button.isEnabled());
    }

    void lateTickSkipsNumbersAndOverdueEndsAtOnce()
    {
        NVCountDownButton button;
        QStringList ticks;
        QStringList ends;
        button.startCountDownWithSecond(60);
        button.countDownChanging([&](NVCountDownButton *, int second) {
            ticks << QString::number(second);
            return QStringLiteral("剩余%1秒").arg(second);
        });
        button.countDownFinished([&](NVCountDownButton *b, int total) {
            ends << QString::number(total);
            b->setEnabled(true);
            return QStringLiteral("重新获取");
        });
        button.setEnabled(false);
        Clock::advance(1);
        QCOMPARE(ticks, (QStringList{"59", "59"})); // twice per tick: normal and disabled title
        QCOMPARE(button.title(Button::Disabled), QStringLiteral("剩余59秒"));

        // The app sat in the background: the wall clock moved 10 s, no tick ran.
        Clock::setCurrentMSecsSinceEpoch(Clock::currentMSecsSinceEpoch() + 10000);
        // Remaining time comes from elapsed wall time, not from ticks run: 60 − (1 + 10 + 1) = 48.
        Clock::advance(1);
        QCOMPARE(button.second(), 48);
        QCOMPARE(button.title(Button::Normal), QStringLiteral("剩余48秒"));

        // Far overdue: the next tick ends it.
        Clock::setCurrentMSecsSinceEpoch(Clock::currentMSecsSinceEpoch() + 100000);
        // 100 s more puts the count far below zero, so this tick calls the finish handler with the
        // total 60 for both titles and resets second to 60.
        Clock::advance(1);
        QCOMPARE(ends, (QStringList{"60", "60"}));
        QCOMPARE(button.title(Button::Normal), QStringLiteral("重新获取"));
        QCOMPARE(button.second(), 60);
        QVERIFY(button.isEnabled());
        QVERIFY(!button.isCountingDown());

        // Stopping an idle button changes nothing; it can start anew.
        button.stopCountDown();
        QCOMPARE(ends.size(), 2);
        // A new start counts from the new total: 180 − 1 = 179.
        button.startCountDownWithSecond(180);
        Clock::advance(1);
        QCOMPARE(button.second(), 179);
    }

    void timerDiesWithTheButton()
    {
        auto *button = new NVCountDownButton;
        button->startCountDownWithSecond(60);
        // Starting registered a pending timer with the clock; deleting the button must take
        // exactly that one away.
        const int pending = Clock::pendingCount();
        delete button;
        QCOMPARE(Clock::pendingCount(), pending - 1);
        Clock::advance(2); // nothing fires into the deleted button
    }

    void categoryCountDown_data()
    {
        QTest::addColumn<QString>("endTitle");
        QTest::addColumn<bool>("enable");
        QTest::newRow("end title, enabled at the end") << QStringLiteral("重新发送") << true;
        QTest::newRow("no end title, stays disabled") << QString() << false;
    }
    void categoryCountDown()
    {
        QFETCH(QString, endTitle);
        QFETCH(bool, enable);
        Button button(QStringLiteral("获取验证码"));
        CountDown::startCountDown(&button, 60);
        // Disabled after start; the enable setting below only takes effect at the end.
        button.setEnabled(false);
        if (!endTitle.isNull())
            CountDown::setEndCountDownTitle(&button, endTitle);
        if (enable)
            CountDown::setButtonEnable(&button, true);
        QVERIFY(!button.isEnabled()); // running: applied only at the end
        QCOMPARE(button.title(Button::Disabled), QString());
        Clock::advance(1);
        QCOMPARE(button.title(Button::Disabled), QStringLiteral("59秒后重试"));
        // 59 seconds in all gives 60 − 59 = 1.
        Clock::advance(58);
        QCOMPARE(button.title(Button::Disabled), QStringLiteral("1秒后重试"));
        Clock::advance(1);
        QCOMPARE(button.isEnabled(), enable);
        // Without an end title the button gets its original title back.
        if (endTitle.isNull()) {
            QCOMPARE(button.title(Button::Disabled), QStringLiteral("获取验证码"));
        } else {
            QCOMPARE(button.title(Button::Disabled), endTitle);
            QCOMPARE(button.title(Button::Normal), endTitle);
        }
        // The format's %ld takes the remaining seconds: 3 − 1 = 2.
        CountDown::setFormatString(&button, QStringLiteral("还剩%ld秒"));
        CountDown::startCountDown(&button, 3);
        Clock::advance(1);
        QCOMPARE(button.title(Button::Disabled), QStringLiteral("还剩2秒"));
    }

    void messageCardFlow()
    {
        Window::reset();
        auto *screen = new CodeScreen;
        auto *nav = new NavigationController(screen);
        Window::instance()->setRootViewController(nav);
        Window::instance()->show();

        auto *card = new CastomMessageView(screen->view()->geometry());
        card->setTitle(QStringLiteral("短信验证"));
        card->showPhoneMessageWithController(screen, QStringLiteral("138****8000"));
        // The card attaches to the navigation controller's view, not the screen's, so it covers
        // the bar too.
        QCOMPARE(card->parentWidget(), nav->view());
        QCOMPARE(card->messageView()->geometry().size(), QSize(280, 200));

        // The countdown button's tap reaches the delegate with that button itself.
        card->countDownButton()->sendTouchUpInside();
        QCOMPARE(screen->sends, QList<NVCountDownButton *>{card->countDownButton()});

        // Seven characters are refused, typed or pasted.
        TextField *field = card->codeTF();
        // userEdit returns whether the edit was taken; anything making the code longer than six
        // characters is refused.
        QVERIFY(!field->userEdit(0, 0, QStringLiteral("1234567890")));
        QVERIFY(field->userEdit(0, 0, QStringLiteral("123456")));
        QVERIFY(!field->userEdit(6, 0, QStringLiteral("7")));
        QCOMPARE(field->text(), QStringLiteral("123456"));

        if (qEnvironmentVariableIsSet("QUORVEL_SCREENSHOTS"))
            Window::instance()->grab().save(qEnvironmentVariable("QUORVEL_SCREENSHOTS") + "/smscard.png");

        // Empty code: error in the HUD, the card stays.
        field->setText(QString());
        QPointer<CastomMessageView> guard(card);
        // An empty code only raises the error HUD; the delegate hears nothing and the card stays.
        card->sure();
        QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Error, QStringLiteral("请输入验证码")}));
        QVERIFY(screen->codes.isEmpty());
        QVERIFY(card->isVisible());

        field->setText(QStringLiteral("654321"));
        // A non-empty code goes to the delegate and the card closes, gone after the flush.
        card->sure();
        QCOMPARE(screen->codes, QStringList{QStringLiteral("654321")});
        flushDeletions();
        QVERIFY(guard.isNull());
    }

    void cancelClosesWithoutACall()
    {
        auto *screen = new CodeScreen;
        Window::instance()->setRootViewController(screen);
        auto *card = new CastomMessageView;
        card->showPhoneMessageWithController(screen, QStringLiteral("13800138000"));
        QPointer<CastomMessageView> guard(card);
        // The cancel button is found by its object name.
        card->findChild<Button *>(QStringLiteral("cancelButton"))->sendTouchUpInside();
        flushDeletions();
        QVERIFY(guard.isNull());
        QVERIFY(screen->codes.isEmpty());
        QVERIFY(screen->sends.isEmpty());
    }
};

QUORVEL_TEST_MAIN(TestCountDown)
#include "tst_countdown.moc"
