/*
 * Drives the shared alert card and the other pop-ups through their delegates in a shown window, on
 * a manual clock. Each test starts from init's fresh home and window and ends with cleanup closing
 * any alert without animation; tests that switch real animations on restore instant ones before
 * they end. Small delegates record or count the answers, so each test compares them against the
 * button pressed. The checks cover how escrow results turn into a pop, a reload, a HUD message or
 * an alert, that a double click answers once, that long or markup text is cut to fit with the
 * buttons still in the window, the card's layout and tags, and the animated close.
 */
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/Settings.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "platform/Label.h"
#include "support/LabelText.h"
#include "support/ScopedEnv.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/EscrowAuthorization.h"
#include "platform/Nib.h"
#include "platform/TextField.h"
#include "ui/CastomMessageView.h"
#include "ui/NormalAlertView.h"
#include "ui/PayPasswordView.h"
#include "ui/PickerView.h"
#include "ui/UiNibs.h"

#include <QLabel>

#include <memory>

namespace {

// Records each answer as "ok:" or "cancel:" followed by the alert's tag, so a test can tell which
// alert and which button answered.
struct RecordingDelegate : NormalAlertViewDelegate {
    QStringList calls;
    // When false, OK leaves the alert showing; cancel always closes it with animation.
    bool closeOnOk = true;
    void normalAlertViewOkClicked(NormalAlertView *alert) override
    {
        calls << QStringLiteral("ok:") + alert->tag();
        if (closeOnOk)
            NormalAlertView::dismiss(true);
    }
    void normalAlertViewCancelClicked(NormalAlertView *alert) override
    {
        calls << QStringLiteral("cancel:") + alert->tag();
        NormalAlertView::dismiss(true);
    }
};

// Counts what every kind of pop-up answers.
struct AnswerCounter : NormalAlertViewDelegate, PickerViewDelegate, PayPasswordViewDelegate, CastomMessageViewDelegate {
    // One count for every kind of pop-up: popUpsAnswerOnce expects exactly one after two clicks.
    int answers = 0;
    void normalAlertViewOkClicked(NormalAlertView *) override
    {
        ++answers;
        NormalAlertView::dismiss(true);
    }
    void normalAlertViewCancelClicked(NormalAlertView *) override
    {
        ++answers;
        NormalAlertView::dismiss(true);
    }
    void pickerViewClickAtIndex(PickerView *) override { ++answers; }
    void payPasswordViewFinish(const QString &) override { ++answers; }
    void forgetPayPwdButton() override { ++answers; }
    // Asking for a code is no answer, so it is not counted.
    void sendMessage(NVCountDownButton *) override {}
    void sureToPhoneCode(const QString &) override { ++answers; }
};

// Only OK is handled; cancel falls back to the default.
struct OkOnlyDelegate : NormalAlertViewDelegate {
    // It never dismisses, so after OK the alert stays showing until the test closes it.
    int oks = 0;
    void normalAlertViewOkClicked(NormalAlertView *) override { ++oks; }
};

} // namespace

class TestAlertViews : public QObject
{
    Q_OBJECT
private:
    // Made fresh in init and dropped in cleanup, so each test gets its own app home.
    std::unique_ptr<TestAppHome> m_home;

    // Formats a size the way the window-size setting reads it: 320 x 480 gives "320x480".
    static QByteArray windowSizeSetting(const QSize &size)
    {
        return QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
    }
    // A fresh window of the size the setting holds: the window and the card
    // take their size from the setting when made, so the caller keeps it set
    // for as long as the test runs.
    static void showWindowOfSize(const QSize &size)
    {
        // Deleting the shared card makes the next show build a new one, which then reads the size
        // anew.
        if (NormalAlertView::hasSharedView())
            delete NormalAlertView::sharedView();
        Window::reset();
        Window::instance()->setRootViewController(new ViewController);
        Window::instance()->show();
        // Fails the test here when the new window did not take the size the setting holds.
        QCOMPARE(Window::instance()->size(), size);
    }

private Q_SLOTS:
    // Each test starts with instant animations, a manual clock and a shown window whose root is a
    // plain view controller.
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        Animation::setInstant(true);
        Clock::setManual(true);
        Window::reset();
        Window::instance()->setRootViewController(new ViewController);
        Window::instance()->show();
    }
    void cleanup()
    {
        // Closes any alert without animation before the window goes, then lets the clock run in
        // real time again.
        NormalAlertView::dismiss(false);
        Window::reset();
        Clock::setManual(false);
        m_home.reset();
    }

    // How a screen answers the escrow service's result: its own operation's
    // success shows its text and pops, an authorisation's success reloads,
    // anything else fails the way the screen shows failures.
    void escrowResults_data()
    {
        QTest::addColumn<QVariantMap>("result");
        QTest::addColumn<int>("remark"); // 4 the screen's own withdrawal, 5 an authorisation
        QTest::addColumn<bool>("asAlert");
        QTest::addColumn<QString>("outcome");
        // ResultCode comes as a number in some rows and as text in others, so both forms must be
        // read the same.
        QTest::newRow("own success pops") << QVariantMap{{"ResultCode", 88}} << 4 << false << "popped";
        QTest::newRow("own success as text") << QVariantMap{{"ResultCode", "88"}} << 4 << true << "popped";
        QTest::newRow("authorised") << QVariantMap{{"ResultCode", "88"}} << 5 << false << "authorized";
        // Remark 3 is neither the screen's own operation (4) nor an authorisation (5), so even
        // code 88 is handled as a failure and its message goes to the HUD.
        QTest::newRow("another event's success is no success")
            << QVariantMap{{"ResultCode", 88}, {"Message", "充值成功"}} << 3 << false << "hud:充值成功";
        QTest::newRow("refused, in the HUD") << QVariantMap{{"ResultCode", "89"}, {"Message", "用户取消授权"}} << 5
                                             << false << "hud:用户取消授权";
        QTest::newRow("refused, as an alert") << QVariantMap{{"ResultCode", 90}, {"Message", "银行卡余额不足"}} << 4
                                              << true << "alert:银行卡余额不足";
        // With no message the HUD history stays empty, no branch below sets the outcome, and the
        // expected outcome is the empty string.
        QTest::newRow("no message, nothing in the HUD") << QVariantMap{{"ResultCode", "-1"}} << 4 << false << "";
    }
    void escrowResults()
    {
        QFETCH(QVariantMap, result);
        QFETCH(int, remark);
        QFETCH(bool, asAlert);
        // A stack of two screens, so that a pop shows as the root coming back on top.
        auto *root = new ViewController;
        auto *navigation = new NavigationController(root);
        Window::instance()->setRootViewController(navigation);
        auto *screen = new ViewController;
        navigation->push(screen, false);
        RecordingDelegate alerts;
        bool authorized = false;
        // Cleared so the HUD branch below sees only what this result put there.
        Hud::clearHistory();
        // The handling names operation 4 as the screen's own, its success text, the callback run
        // on an authorisation's success, how failures show, and the delegate for a failure alert.
        EscrowAuthorization::handleResult(
            screen, result, remark,
            {4, QStringLiteral("提现成功"), [&authorized] { authorized = true; },
             asAlert ? EscrowAuthorization::ResultHandling::Failure::Alert : EscrowAuthorization::ResultHandling::Failure::Hud,
             &alerts});
        const auto alertShown = [] { return NormalAlertView::hasSharedView() && NormalAlertView::sharedView()->isVisible(); };
        QVERIFY(!alertShown()); // an alert comes 0.1 s later
        // Moves the manual clock past the alert's delay, so a delayed alert is on show before the
        // outcome is read.
        Clock::advance(0.1);
        QString outcome;
        // Checked in this order, a popped screen wins over the other outcomes; the HUD branch is
        // reached only when nothing else happened.
        if (navigation->topViewController() == root) {
            QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Success, QStringLiteral("提现成功")}));
            outcome = QStringLiteral("popped");
        } else if (authorized) {
            outcome = QStringLiteral("authorized");
        } else if (alertShown()) {
            // An alert raised for a failure carries no tag.
            QCOMPARE(NormalAlertView::sharedView()->tag(), QString());
            outcome = QStringLiteral("alert:") + NormalAlertView::sharedView()->contentLabel()->text();
        } else if (!Hud::history().isEmpty()) {
            QCOMPARE(Hud::current().kind, Hud::Kind::Error);
            outcome = QStringLiteral("hud:") + Hud::current().text;
        }
        QTEST(outcome, "outcome");
    }

    // The second click of a double click reaches the button while its pop-up
    // closes (shrinks, slides away, or waits to be deleted): the delegate
    // hears one answer.
    void popUpsAnswerOnce_data()
    {
        QTest::addColumn<QString>("popUp");
        QTest::newRow("alert, OK") << "alert ok";
        QTest::newRow("alert, cancel") << "alert cancel";
        QTest::newRow("bottom-sheet picker") << "picker";
        QTest::newRow("pay-password card") << "pay password";
        QTest::newRow("SMS-code card") << "sms";
    }
    void popUpsAnswerOnce()
    {
        QFETCH(QString, popUp);
        registerUiNibs();
        Animation::setInstant(false); // closing takes its time, as in the app
        AnswerCounter counter;
        ViewController *screen = Window::instance()->rootViewController();
        QPointer<QWidget> keep; // the pay-password card belongs to whoever loaded it
        Button *button = nullptr;
        // Each branch ends with the button that answers: OK or cancel of the shared alert, the
        // picker's button tagged 1, the pay card's confirm button, or the SMS card's confirm
        // button.
        if (popUp.startsWith("alert")) {
            NormalAlertView::show(false, {}, QStringLiteral("温馨提示"), QStringLiteral("确认撤回该债权？"),
                                  QStringLiteral("取消"), QStringLiteral("确定"), &counter);
            NormalAlertView *alert = NormalAlertView::sharedView();
            button = popUp.endsWith("ok") ? alert->okButton() : alert->cancelButton();
        } else if (popUp == "picker") {
            PickerView *sheet = PickerView::initWithDelegate(&counter, {{QStringLiteral("3个月")}});
            QVERIFY(sheet);
            sheet->showInViewController(screen);
            for (Button *candidate : sheet->findChildren<Button *>()) {
                if (candidate->tag() == 1)
                    button = candidate;
            }
        } else if (popUp == "pay password") {
            // Loaded from its nib with no owner; the last object loaded is taken as the card, and
            // the test fails when it is not one.
            const QList<QObject *> objects = Nib::load(PayPasswordView::nibName(), nullptr);
            auto *card = objects.isEmpty() ? nullptr : qobject_cast<PayPasswordView *>(objects.last());
            QVERIFY(card);
            keep = card;
            card->setDelegate(&counter);
            card->initPayPasswordViewNeedShowExtraInfo(false, true);
            card->passwordTextField()->setText(QStringLiteral("pay12345"));
            Clock::advance(1.0); // past the cover against clicks meant for the screen
            button = card->sureBtn();
        } else {
            auto *card = new CastomMessageView;
            card->showPhoneMessageWithController(screen, QStringLiteral("138****8000"));
            // The delegate is set after the card is shown, before any button is pressed.
            card->setDelegate(&counter);
            card->codeTF()->setText(QStringLiteral("123456"));
            button = card->findChild<Button *>(QStringLiteral("sureButton"));
        }
        QVERIFY(button);
        // The first click answers; the second lands while the pop-up is still closing, since
        // animations take their time here, and must not add a second answer.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(counter.answers, 1);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(counter.answers, 1);
        // Instant animations come back for later tests, and the pay card, which nothing else owns,
        // is deleted; for the other pop-ups keep is null and the delete does nothing.
        Animation::setInstant(true);
        delete keep;
    }

    // A server's message (an escrow result's, say) of any length: the card
    // shows its first lines ending in "…" and its button stays in the window.
    void longContentKeepsTheButtonsInTheWindow()
    {
        // The setting lives as long as this object, so it holds for the whole test as
        // showWindowOfSize requires.
        const ScopedEnv setting("QUORVEL_WINDOW_SIZE", windowSizeSetting(QSize(320, 480)));
        showWindowOfSize(QSize(320, 480));
        RecordingDelegate delegate;
        // 600,000 characters (six per repeat, 100,000 repeats), far more than the card can show.
        const QString content = QString(QStringLiteral("余额不足a:")).repeated(100000);
        NormalAlertView::show(false, QStringLiteral("long"), QStringLiteral("温馨提示"), content, QString(),
                              QStringLiteral("我知道了"), &delegate);
        NormalAlertView *alert = NormalAlertView::sharedView();
        const QRect window = Window::instance()->rect();
        // The card's rectangle in window coordinates: its top-left mapped into the window, with
        // its own size.
        const QRect card(alert->alertView()->mapTo(Window::instance(), QPoint()), alert->alertView()->size());
        QVERIFY2(window.contains(card), qPrintable(QStringLiteral("%1 x %2").arg(card.width()).arg(card.height())));
        QVERIFY(alert->okButton()->isVisible());
        // The cut text ends in U+2026, the ellipsis, and stays under 1000 characters, so the label
        // holds only its first lines.
        QVERIFY(alert->contentLabel()->text().endsWith(QChar(0x2026)));
        QVERIFY(alert->contentLabel()->text().size() < 1000);
        alert->okButton()->sendTouchUpInside();
        QCOMPARE(delegate.calls, QStringList{QStringLiteral("ok:long")});
    }

    // A server's title and message shaped as markup read as the characters
    // they are, and the card's buttons stay in the window, on the smallest
    // screen and the common one.
    void markupReadsAsText_data()
    {
        // The rows, markup-shaped texts at phone window sizes, come from the shared helper.
        ScreenTest::addMarkupRowsAtPhoneSizes(250000);
    }
    void markupReadsAsText()
    {
        QFETCH(QString, text);
        QFETCH(QSize, window);
        const ScopedEnv setting("QUORVEL_WINDOW_SIZE", windowSizeSetting(window));
        showWindowOfSize(window);

        RecordingDelegate delegate;
        NormalAlertView::show(false, QStringLiteral("markup"), text, text, QStringLiteral("取消"), QStringLiteral("确定"),
                              &delegate);
        NormalAlertView *alert = NormalAlertView::sharedView();
        const QRect inside = Window::instance()->rect();
        // The card and both buttons must be shown and lie wholly inside the window; the object
        // name in the message tells which one did not.
        for (QWidget *part : {alert->alertView(), static_cast<QWidget *>(alert->okButton()),
                              static_cast<QWidget *>(alert->cancelButton())}) {
            QVERIFY(part->isVisible());
            const QRect at(part->mapTo(Window::instance(), QPoint()), part->size());
            QVERIFY2(inside.contains(at), qPrintable(part->objectName()));
        }
        // The title is fitted to 2 lines and the content to 10, both at a width of 280: each label
        // must hold exactly what Label::fittedText gives and show it as plain characters, not as
        // markup.
        const std::pair<QLabel *, int> labels[] = {{alert->titleLabel(), 2}, {alert->contentLabel(), 10}};
        for (const auto &[label, lines] : labels) {
            QCOMPARE(label->text(), Label::fittedText(text, label->font(), 280, lines));
            const QString differences = ScreenTest::differsFromPlainText(label);
            QVERIFY2(differences.isEmpty(), qPrintable(label->objectName() + QStringLiteral(": ") + differences));
        }
        alert->okButton()->sendTouchUpInside();
        QCOMPARE(delegate.calls, QStringList{QStringLiteral("ok:markup")});
    }

    void twoButtonsSitCancelLeftOkRight()
    {
        RecordingDelegate delegate;
        NormalAlertView::show(false, QStringLiteral("logout"), QStringLiteral("提示"), QStringLiteral("确定要退出登录吗？"),
                              QStringLiteral("取消"), QStringLiteral("确定"), &delegate);
        NormalAlertView *alert = NormalAlertView::sharedView();
        QVERIFY(alert->isShowing());
        // The alert is placed in the window's overlay layer, which must be hidden again once it
        // closes.
        QCOMPARE(alert->parentWidget(), Window::instance()->overlayLayer());
        QVERIFY(alert->isVisible());
        // Geometry below is in the card's own coordinates: a 300-wide card with 40-high buttons
        // along its bottom, cancel on the left half (0 to 150), OK on the right (150 to 300), and
        // a 1-pixel separator just above them.
        const int h = int(alert->alertHeight());
        QCOMPARE(alert->alertView()->width(), 300);
        QCOMPARE(alert->cancelButton()->geometry(), QRect(0, h - 40, 150, 40));
        QCOMPARE(alert->okButton()->geometry(), QRect(150, h - 40, 150, 40));
        QCOMPARE(alert->labelButtonSeparator()->geometry(), QRect(0, h - 41, 300, 1));
        QVERIFY(alert->buttonButtonSeparator()->isVisible());
        QCOMPARE(alert->titleLabel()->text(), QStringLiteral("提示"));
        QCOMPARE(alert->okButton()->title(), QStringLiteral("确定"));
        QVERIFY(alert->userInfo().isEmpty());

        alert->okButton()->sendTouchUpInside();
        QCOMPARE(delegate.calls, QStringList{QStringLiteral("ok:logout")});
        QVERIFY(!alert->isShowing());
        QVERIFY(!alert->isVisible());
        QVERIFY(!Window::instance()->overlayLayer()->isVisible());

        // Only when the variable is set is a picture of a typical alert saved into the directory
        // it names.
        if (qEnvironmentVariableIsSet("QUORVEL_SCREENSHOTS")) {
            NormalAlertView::show(false, QStringLiteral("shot"), QStringLiteral("开通托管账户"),
                                  QStringLiteral("您还未开通资金托管账户，为保障您的资金安全，请先开通托管账户。"),
                                  QStringLiteral("取消"), QStringLiteral("立即开通"), &delegate);
            Window::instance()->grab().save(qEnvironmentVariable("QUORVEL_SCREENSHOTS") + "/alert.png");
            NormalAlertView::dismiss(false);
        }
    }

    void tagsAndUserInfoTellAlertsApart()
    {
        RecordingDelegate delegate;
        NormalAlertView::show(false, QStringLiteral("100"), QStringLiteral("提示"), QStringLiteral("内容"),
                              QStringLiteral("取消"), QStringLiteral("去开通"), &delegate,
                              QVariantMap{{QStringLiteral("type"), 100}});
        NormalAlertView *alert = NormalAlertView::sharedView();
        QCOMPARE(alert->userInfo().value(QStringLiteral("type")).toInt(), 100);
        // A second show replaces tag, info and delegate in the same alert.
        RecordingDelegate other;
        NormalAlertView::show(false, QStringLiteral("101"), QStringLiteral("提示"), QStringLiteral("内容"),
                              QStringLiteral("取消"), QStringLiteral("去绑卡"), &other);
        QCOMPARE(NormalAlertView::sharedView(), alert);
        QCOMPARE(alert->tag(), QStringLiteral("101"));
        // No user info was passed the second time, so it is empty rather than kept from the first
        // show.
        QVERIFY(alert->userInfo().isEmpty());
        alert->cancelButton()->sendTouchUpInside();
        // Only the second delegate hears the cancel, since the second show replaced the first.
        QVERIFY(delegate.calls.isEmpty());
        QCOMPARE(other.calls, QStringList{QStringLiteral("cancel:101")});
        QVERIFY(!alert->isShowing());
    }

    void singleOkButtonSpansTheCard()
    {
        OkOnlyDelegate delegate;
        NormalAlertView::show(false, QString(), QStringLiteral("提示"), QStringLiteral("内容"), QString(),
                              QStringLiteral("知道了"), &delegate);
        NormalAlertView *alert = NormalAlertView::sharedView();
        // A tag passed as QString() stays null, not merely empty.
        QVERIFY(alert->tag().isNull());
        // With no cancel title, OK takes the card's full 300 width.
        QCOMPARE(alert->okButton()->geometry(), QRect(0, int(alert->alertHeight()) - 40, 300, 40));
        QVERIFY(alert->cancelButton()->isHidden());
        QVERIFY(alert->buttonButtonSeparator()->isHidden());
        alert->okButton()->sendTouchUpInside();
        QCOMPARE(delegate.oks, 1);
        QVERIFY(alert->isShowing()); // the delegate closes it
        NormalAlertView::dismiss(false);
        QVERIFY(!alert->isShowing());
    }

    // OkOnlyDelegate leaves cancel unhandled: the default closes the alert at once, and the OK
    // count stays at zero.
    void unhandledButtonClosesAtOnce()
    {
        OkOnlyDelegate delegate;
        NormalAlertView::show(false, QStringLiteral("t"), QStringLiteral("提示"), QStringLiteral("内容"),
                              QStringLiteral("取消"), QStringLiteral("确定"), &delegate);
        NormalAlertView::sharedView()->cancelButton()->sendTouchUpInside();
        QVERIFY(!NormalAlertView::sharedView()->isShowing());
        QCOMPARE(delegate.oks, 0);
    }

    void longerContentGrowsTheCardAndStaysCentred()
    {
        NormalAlertView::show(false, QStringLiteral("a"), QStringLiteral("提示"), QStringLiteral("一行"), QString(),
                              QStringLiteral("确定"), nullptr);
        NormalAlertView *alert = NormalAlertView::sharedView();
        const qreal oneLine = alert->alertHeight();
        const QString twoLines = QString(30, QChar(0x5b57)); // 30 ideographs wrap at 280 points in 14-point text
        NormalAlertView::show(false, QStringLiteral("a"), QStringLiteral("提示"), twoLines, QString(),
                              QStringLiteral("确定"), nullptr);
        // One line's height as the card measures text; content one wrap longer must grow the card
        // by at least that much, one pixel allowed for rounding.
        const qreal lineHeight = NormalAlertView::getLabelFinalHeight(QStringLiteral("一行"), alert->contentLabel()->font(), 280);
        QVERIFY(alert->alertHeight() >= oneLine + lineHeight - 1);
        const int screenHeight = Settings::windowSize().height();
        // Centred vertically: in a 480-high window a 200-high card has its top at 140.
        QCOMPARE(alert->alertView()->y(), int((screenHeight - alert->alertHeight()) / 2));
        // Without a delegate, OK closes it.
        alert->okButton()->sendTouchUpInside();
        QVERIFY(!alert->isShowing());
    }

    void animatedDismissShrinksThenLeavesTheWindow()
    {
        // Real animations: showing scales the card up to 1, and dismissing shrinks it before it is
        // hidden.
        Animation::setInstant(false);
        NormalAlertView::show(true, QStringLiteral("a"), QStringLiteral("提示"), QStringLiteral("内容"), QString(),
                              QStringLiteral("确定"), nullptr);
        NormalAlertView *alert = NormalAlertView::sharedView();
        QTRY_COMPARE_WITH_TIMEOUT(alert->transformScale(), 1.0, 1000);
        NormalAlertView::dismiss(true);
        // dismiss clears isShowing at once, while the card stays visible until the shrink ends.
        QVERIFY(!alert->isShowing());
        QVERIFY(alert->isVisible()); // still shrinking
        QTRY_VERIFY_WITH_TIMEOUT(!alert->isVisible(), 1000);
        // Once hidden, the card's scale is back at 1.
        QCOMPARE(alert->transformScale(), 1.0);
        QVERIFY(!Window::instance()->overlayLayer()->isVisible());
        // Restores instant animations for the tests that follow.
        Animation::setInstant(true);
    }
};

QUORVEL_TEST_MAIN(TestAlertViews)
#include "tst_alertviews.moc"
