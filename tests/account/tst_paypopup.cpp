/*
 * Tests the pay-password card loaded from its nib: how it lays itself out over the window, formats
 * the purchase summary, answers confirm, cancel and forget taps, and where it is reparented while
 * shown. load() takes the nib's last object as the card, optionally wires an Asker as its
 * delegate, and keeps a guarded pointer to it. Asker records each finished password and counts
 * forget taps, which the tests read to see which delegate calls the card made. init sets up a
 * fresh App, Asker and root screen before each test, and cleanup deletes the card before the
 * delegate it points to.
 */
#include "AccountTestSupport.h"

#include "ui/PayPasswordView.h"
#include "platform/Nib.h"
#include "platform/Settings.h"

#include <QLabel>

using namespace AccountTest;

namespace {

// A screen that asked for the pay password.
class Asker : public QObject, public PayPasswordViewDelegate
{
    Q_OBJECT
public:
    // Appends rather than overwrites, so a test can tell one call from several or none.
    void payPasswordViewFinish(const QString &password) override { finished.append(password); }
    void forgetPayPwdButton() override { ++forgotten; }
    QStringList finished;
    int forgotten = 0;
};

} // namespace

class TestPayPopup : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<App> m_app;
    // Guarded pointer: it reads null if the card was destroyed, and deleting null does nothing.
    QPointer<PayPasswordView> m_card;
    std::unique_ptr<Asker> m_asker;

    // Loads the card as the screens do: the nib's last object, delegate set.
    PayPasswordView *load(bool withDelegate = true)
    {
        const QList<QObject *> objects = Nib::load(PayPasswordView::nibName(), nullptr);
        // An empty nib gives null instead of indexing an empty list.
        auto *card = objects.isEmpty() ? nullptr : qobject_cast<PayPasswordView *>(objects.last());
        if (card && withDelegate)
            card->setDelegate(m_asker.get());
        m_card = card;
        return card;
    }

    // The card counts as shown only with its dim back view present and visible too; after confirm
    // the back view is gone.
    bool shown() const { return m_card && m_card->isVisible() && m_card->backView() && m_card->backView()->isVisible(); }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        m_asker = std::make_unique<Asker>();
        auto *root = new ViewController;
        Window::instance()->setRootViewController(root);
        root->view()->setObjectName(QStringLiteral("rootView"));
    }

    void cleanup()
    {
        // The card goes first, while the Asker it may still point to is alive.
        delete m_card;
        m_asker.reset();
        m_app.reset();
    }

    void layout_data()
    {
        QTest::addColumn<bool>("summary");
        QTest::addColumn<bool>("field");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("freeShare"); // y = (H - 150) / freeShare
        // With the summary the card is 282 high, 240 without the field, and 150 without the
        // summary; for a 375 by 667 window x = (375 - 280) / 2 = 47 and, without the summary, y =
        // (667 - 150) / 2 = 258.
        QTest::newRow("summary and field") << true << true << "确认支付" << 282 << 3;
        QTest::newRow("summary only") << true << false << "确认支付" << 240 << 3;
        QTest::newRow("no summary") << false << true << "请输入支付密码" << 150 << 2;
        QTest::newRow("no summary, no field") << false << false << "请输入支付密码" << 150 << 2;
    }

    void layout()
    {
        QFETCH(bool, summary);
        QFETCH(bool, field);
        QFETCH(QString, title);
        QFETCH(int, height);
        QFETCH(int, freeShare);
        PayPasswordView *card = load();
        QVERIFY(card);
        // Amounts are set before the card is initialised, so the summary rows have data.
        card->payPasswordViewExtraInfoWithUseRedCoupons(20, 1888, 1.5f, 12345.5f, 12325.5f);
        card->initPayPasswordViewNeedShowExtraInfo(summary, field);
        const QSize screen = Settings::windowSize();
        QCOMPARE(card->titleLabel()->text(), title);
        QCOMPARE(card->geometry(), QRect((screen.width() - 280) / 2, (screen.height() - 150) / freeShare, 280, height));
        // The back view dims the whole window, from its origin to the window size.
        QCOMPARE(card->backView()->geometry(), QRect(QPoint(0, 0), screen));
        QVERIFY(shown());
        QCOMPARE(card->extraInfoView()->isVisible(), summary);
        // Without the summary the field stays as the nib has it.
        QCOMPARE(card->passwordTextField()->isVisible(), field || !summary);
        QCOMPARE(card->forgetPayPwdButton()->isVisible(), field || !summary);
        QCOMPARE(card->showInputTextField(), field || !summary);
        screenshot(QStringLiteral("pay_popup_%1_%2").arg(summary).arg(field));
    }

    void aboveEveryScreen()
    {
        // A screen presented over the root does not hide the card.
        auto *modal = new ViewController;
        Window::instance()->rootViewController()->present(modal, false);
        flushEvents();
        PayPasswordView *card = load();
        card->initPayPasswordViewNeedShowExtraInfo(false, true);
        flushEvents();
        // Hit-testing the card's centre proves it sits above the presented modal, and a point near
        // the window's corner lands on the dim back view.
        const QPoint centre = card->mapTo(Window::instance(), card->rect().center());
        QWidget *hit = Window::instance()->childAt(centre);
        QVERIFY(hit == card || card->isAncestorOf(hit));
        QWidget *dim = Window::instance()->childAt(QPoint(2, 2));
        QCOMPARE(dim, card->backView());
    }

    void amounts()
    {
        PayPasswordView *card = load();
        // Money gets thousands separators, two decimals and the 元 suffix; the rate coupon is shown
        // as a percentage.
        card->payPasswordViewExtraInfoWithUseRedCoupons(1234.5f, 0, 12.5f, 1234567.0f, 1233332.5f);
        QCOMPARE(card->useRedCouponsAmountLabel()->text(), QStringLiteral("1,234.50元"));
        QCOMPARE(card->useExperienceCouponsAmountLabel()->text(), QStringLiteral("0.00元"));
        QCOMPARE(card->useUpRateCouponsAmountLabel()->text(), QStringLiteral("12.50%"));
        QCOMPARE(card->investMoneyLabel()->text(), QStringLiteral("1,234,567.00元"));
        QCOMPARE(card->payMoneyLabel()->text(), QStringLiteral("1,233,332.50元"));
    }

    void confirm_data()
    {
        QTest::addColumn<bool>("summary");
        QTest::addColumn<bool>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("passed");
        QTest::newRow("summary, field, empty") << true << true << "" << false;
        QTest::newRow("summary, field, typed") << true << true << "pay12345" << true;
        QTest::newRow("summary without field") << true << false << "" << true;
        // The bare card (the purchase's) shows its field: an empty password is refused there too.
        QTest::newRow("no summary, empty") << false << true << "" << false;
        // Without the summary the field shows even with the field flag false, so an empty password
        // is still refused.
        QTest::newRow("no summary, no field flag, empty") << false << false << "" << false;
        QTest::newRow("no summary, typed") << false << true << "pay12345" << true;
    }

    void confirm()
    {
        QFETCH(bool, summary);
        QFETCH(bool, field);
        QFETCH(QString, typed);
        QFETCH(bool, passed);
        PayPasswordView *card = load();
        card->initPayPasswordViewNeedShowExtraInfo(summary, field);
        // Empty rows type nothing, so the field keeps its initial text.
        if (!typed.isEmpty())
            type(card->passwordTextField(), typed);
        tap(card->sureBtn());
        if (!passed) {
            QCOMPARE(Hud::current(), (Hud::State{Hud::Kind::Error, QStringLiteral("请输入密码")}));
            QVERIFY(shown());
            QVERIFY(m_asker->finished.isEmpty());
            return;
        }
        // Confirm hands exactly one password to the delegate, then removes the back view, hides
        // the card and clears the field for the next use.
        QCOMPARE(m_asker->finished, QStringList{typed});
        QVERIFY(!shown());
        QVERIFY(!card->isVisible());
        QVERIFY(!card->backView());
        QVERIFY(card->passwordTextField()->text().isEmpty());
    }

    void cancelCallsNobody()
    {
        PayPasswordView *card = load();
        card->initPayPasswordViewNeedShowExtraInfo(true, true);
        // The guarded pointer shows whether cancel destroyed the back view.
        QPointer<QWidget> back = card->backView();
        type(card->passwordTextField(), QStringLiteral("pay12345"));
        tap(card->cancelBtn());
        flushEvents();
        QVERIFY(!card->isVisible());
        QVERIFY(back.isNull());
        QVERIFY(m_asker->finished.isEmpty());
        QCOMPARE(m_asker->forgotten, 0);
        // Cancel also hides the window's overlay layer.
        QVERIFY(!Window::instance()->overlayLayer()->isVisible());
    }

    void forgotten()
    {
        PayPasswordView *card = load();
        card->initPayPasswordViewNeedShowExtraInfo(true, true);
        tap(card->forgetPayPwdButton());
        // Forget is reported once and closes the card without a finished password.
        QCOMPARE(m_asker->forgotten, 1);
        QVERIFY(!shown());
        QVERIFY(m_asker->finished.isEmpty());
    }

    void withoutDelegateTheCardStays()
    {
        // Without a delegate, confirm and forget leave the card up; only cancel closes it.
        PayPasswordView *card = load(false);
        card->initPayPasswordViewNeedShowExtraInfo(false, true);
        type(card->passwordTextField(), QStringLiteral("pay12345"));
        tap(card->sureBtn());
        QVERIFY(shown());
        tap(card->forgetPayPwdButton());
        QVERIFY(shown());
        tap(card->cancelBtn());
        QVERIFY(!shown());
    }

    void goesBackUnderItsOwner()
    {
        auto *owner = new QWidget(Window::instance()->rootViewController()->view());
        PayPasswordView *card = load();
        card->setParent(owner);
        card->initPayPasswordViewNeedShowExtraInfo(false, true);
        // While shown the card sits on the window's overlay layer, and cancel puts it back under
        // the widget that held it before, hidden.
        QCOMPARE(card->parentWidget(), Window::instance()->overlayLayer());
        tap(card->cancelBtn());
        QCOMPARE(card->parentWidget(), owner);
        QVERIFY(card->isHidden());
        // Shown again, it comes back on top.
        card->initPayPasswordViewNeedShowExtraInfo(true, true);
        QVERIFY(shown());
    }
};

QUORVEL_TEST_MAIN(TestPayPopup)
#include "tst_paypopup.moc"
