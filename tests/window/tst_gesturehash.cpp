// The gesture screens in a real window (xcb under Xvfb), with the app's own
// animations: while the hash of a drawing runs, the window goes on painting
// and taking the mouse, a second drawing joins no point and starts nothing,
// and the answer shows once the hash is done.
#include "platform/UserDefaults.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "shell/AppDelegate.h"
#include "shell/AppPwdManageService.h"
#include "support/DerivationGate.h"
#include "support/ScopedEnv.h"
#include "support/ScreenTestApp.h"
#include "support/WindowInput.h"
#include "ui/AliPayItem.h"
#include "ui/AliPayViews.h"
#include "ui/NVRootViewController.h"
#include "ui/SetpasswordViewController.h"

#include <QLabel>

using namespace ScreenTest;

namespace {

const QString P = QStringLiteral("A0A1A2A4");
const QString Q = QStringLiteral("A3A4A5A8");

class RootStandIn : public NVRootViewController
{
    Q_OBJECT
};

// A finger through the window over the points of a pattern ("A0A1..."),
// lifted at the end unless told otherwise.
void drawInWindow(AliPayViews *grid, const QString &pattern, bool lift = true)
{
    QWindow *window = grid->window()->windowHandle();
    const auto centre = [grid](const QString &point) {
        return grid->mapTo(grid->window(), grid->items().at(point.toInt())->geometry().center());
    };
    const QStringList points = pattern.split(QLatin1Char('A'), Qt::SkipEmptyParts);
    QTest::mousePress(window, Qt::LeftButton, {}, centre(points.first()));
    for (const QString &point : points)
        QTest::mouseMove(window, centre(point));
    if (lift)
        QTest::mouseRelease(window, Qt::LeftButton, {}, centre(points.last()));
}

} // namespace

class TestGestureHash : public QObject
{
    Q_OBJECT

    DerivationGate m_gate;

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        m_gate.install();
    }
    void cleanupTestCase()
    {
        m_gate.uninstall();
    }
    void cleanup()
    {
        m_gate.open(); // a worker a failed test left waiting goes on
    }

    void screenAnswersWhileHashing_data() { addRowsAtPhoneSizes("screen", {QStringLiteral("lock"), QStringLiteral("set")}); }
    void screenAnswersWhileHashing()
    {
        QFETCH(QByteArray, size);
        QFETCH(QString, screen);
        m_gate.reset();
        ScopedEnv windowSize("QUORVEL_WINDOW_SIZE", size);
        TestApp app;
        UserDefaults::resetStandard();
        app.logOn();
        Animation::setInstant(false);
        AppPwdManageService::installAsGestureStore();
        auto *root = new RootStandIn;
        Window::instance()->setRootViewController(new CustomNavigationVC(root));
        Window::instance()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window::instance()));
        settleWindow();

        AppDelegate delegate;
        AliPayViews *grid = nullptr;
        const bool lock = screen == QLatin1String("lock");
        if (lock) {
            AppPwdManageService::saveInputPassword(P); // as a set pattern is kept
            delegate.showGestureView();
            QVERIFY(delegate.gestureVC());
            grid = delegate.gestureVC()->gridView();
        } else {
            auto *vc = qobject_cast<SetpasswordViewController *>(
                MyAccountPageJumpMethod::jumpToSetGesturePwdFromVC(root, SetpasswordViewController::Set, {}));
            QVERIFY(vc);
            settleWindow();
            grid = vc->gridView();
        }
        settleWindow();
        QVERIFY(grid && grid->isVisible());
        if (!lock) {
            drawInWindow(grid, P);
            QTRY_VERIFY_WITH_TIMEOUT(!grid->isJudging(), 30000);
            QCOMPARE(grid->messageText(), QStringLiteral("请再次滑动确认密码"));
        }
        const QString before = grid->messageText();

        m_gate.countFromZero();
        m_gate.holdNext();
        drawInWindow(grid, P);
        QVERIFY(grid->isJudging());
        QVERIFY2(m_gate.waitForHold(), "the drawing was not judged on the worker");

        // Held: the window paints, and a finger on the grid joins no point.
        QVERIFY(WindowInput::repainted(grid->tfLabel()));
        drawInWindow(grid, Q, false);
        QVERIFY(grid->btnArray().isEmpty());
        QTest::mouseRelease(grid->window()->windowHandle(), Qt::LeftButton, {},
                            grid->mapTo(grid->window(), grid->items().at(8)->geometry().center()));
        QCOMPARE(grid->messageText(), before);
        screenshot(QStringLiteral("gesturehash_%1_%2_hashing").arg(screen, QString::fromLatin1(size)));

        m_gate.open();
        QTRY_VERIFY_WITH_TIMEOUT(!grid->isJudging(), 30000);
        QCOMPARE(grid->messageText(), lock ? QStringLiteral("登录成功") : QStringLiteral("设置密码成功"));
        screenshot(QStringLiteral("gesturehash_%1_%2_answered").arg(screen, QString::fromLatin1(size)));
        QCOMPARE(m_gate.derivations(), 1);
        QCOMPARE(m_gate.onMainThread(), 0);
    }
};

QUORVEL_TEST_MAIN(TestGestureHash)
#include "tst_gesturehash.moc"
