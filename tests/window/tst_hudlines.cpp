// The HUD's lines as a person sees them in a real window: a figure with its
// unit and a range's first amount with its sign, at the phone sizes.
#include "platform/Animation.h"
#include "platform/MainQueue.h"
#include "platform/Hud.h"
#include "platform/HudView.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/LabelText.h"
#include "support/ScopedEnv.h"
#include "support/ScreenTest.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "support/WindowInput.h"

#include <QFont>
#include <QTextLayout>

#include <memory>

namespace {

// The HUD's lines: 15 pixels, 220 wide.
QFont hudFont()
{
    QFont font;
    font.setPixelSize(15);
    return font;
}

} // namespace

class TestHudLines : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppHome> m_home;

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        Animation::setInstant(true);
        Clock::setManual(true);
    }
    void cleanup()
    {
        Window::reset();
        Hud::reset();
        Clock::setManual(false);
        m_home.reset();
    }

    // Texts a layout that breaks wherever the script lets it shows with a
    // unit or a range's sign starting a line, or a unit of two characters
    // broken, in the HUD's lines: the HUD breaks them by the rule, and the
    // window shows its card with those lines, inside the window.
    void hudShowsFiguresWithTheirUnits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("window");
        const QStringList texts{QStringLiteral("恭喜您！投资金额 12,345.67 元已经到账，请注意查收"),
                                QStringLiteral("本次投资的起投金额为 100 元 ~ 5,000 元"),
                                QStringLiteral("本次起投金额：100 元 ~ 5,000 元"),
                                QStringLiteral("投资期限可选 3 个月 至 12 个月，起投 100 元")};
        for (const QSize window : {QSize(320, 568), QSize(375, 667)}) {
            for (qsizetype i = 0; i < texts.size(); ++i)
                QTest::addRow("%dx%d, text %d", window.width(), window.height(), int(i + 1)) << texts.at(i) << window;
        }
    }
    void hudShowsFiguresWithTheirUnits()
    {
        QFETCH(QString, text);
        QFETCH(QSize, window);
        const ScopedEnv size("QUORVEL_WINDOW_SIZE", QByteArray::number(window.width()) + 'x' + QByteArray::number(window.height()));
        Hud::reset();
        Window::reset();
        Window *shownIn = Window::instance();
        shownIn->setRootViewController(new ViewController);
        shownIn->show();
        QVERIFY(QTest::qWaitForWindowExposed(shownIn));
        QCOMPARE(shownIn->size(), window);

        Hud::showError(text);
        HudView *hud = shownIn->hudView();
        QVERIFY(WindowInput::repainted(hud));
        const QString shown = hud->shownText();
        QVERIFY2(shown.split(QLatin1Char('\n')) != ScreenTest::naiveLines(text, hudFont(), 220), qPrintable(shown));
        QVERIFY2(shown.contains(QLatin1Char('\n')), qPrintable(shown));
        const QString fault = ScreenTest::figureFault(text, shown);
        QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(": ") + shown));
        const QRect card = hud->cardRect();
        QVERIFY(shownIn->rect().contains(card));

        // The card on the screen: dark, with light text in it.
        const QImage picture = WindowInput::onScreen(shownIn);
        int light = 0;
        for (int y = card.top(); y <= card.bottom(); ++y) {
            for (int x = card.left(); x <= card.right(); ++x)
                light += qGray(picture.pixel(x, y)) > 200 ? 1 : 0;
        }
        QVERIFY2(light > 200, qPrintable(QString::number(light)));
        ScreenTest::screenshot(QStringLiteral("hudlines_%1x%2_%3")
                                   .arg(window.width())
                                   .arg(window.height())
                                   .arg(QString::fromLatin1(QTest::currentDataTag()).right(1)),
                               picture);
    }
};

QUORVEL_TEST_MAIN(TestHudLines)
#include "tst_hudlines.moc"
