// Modal cards as a real window shows them (xcb under Xvfb): after the fade in,
// the calculator card's title, captions, units and close mark are on the
// screen, not only in an offscreen picture; after the fade out the screen
// beneath is back.
#include "invest/CalculatorView.h"
#include "invest/InvestScenes.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/ViewController.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// What the screen shows of the widget's window, as a user sees it.
QImage onScreen(QWidget *widget)
{
    QWidget *window = widget->window();
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QRect inWindow(QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// Pixels darker than the card's white and the dimmed screen around it: ink.
int inkIn(const QImage &image, const QRect &area)
{
    int ink = 0;
    const QRect box = area.intersected(image.rect());
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 0xb0)
                ++ink;
        }
    }
    return ink;
}

} // namespace

class TestModalCards : public QObject
{
    Q_OBJECT

    std::unique_ptr<ViewController> m_screen;
    QPointer<CalculatorView> m_card;

    QWidget *part(const QString &textOrName) const
    {
        if (auto *named = m_card->findChild<QWidget *>(textOrName))
            return named;
        for (QLabel *label : m_card->findChildren<QLabel *>()) {
            if (label->text() == textOrName)
                return label;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // The card's own fade of 0.2 s, as in the app.
        Animation::setInstant(false);
        registerProductDetailScenes();
    }

    void init()
    {
        m_screen = std::make_unique<ViewController>();
        QWidget *view = m_screen->view();
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, QColor(0xf0, 0xf0, 0xf0));
        view->setPalette(palette);
        view->resize(375, 667);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));

        auto *card = new CalculatorView(view->rect());
        card->amount = 100000;
        card->possibleEarnedAmount = 12000;
        m_card = UtilityView::showCalculatorViewWithCau(m_screen.get(), card);
        QVERIFY(m_card);
        QTRY_COMPARE_WITH_TIMEOUT(m_card->alpha(), 1.0, 1000);
    }

    void cleanup() { m_screen.reset(); }

    void cardIsDrawnOnScreen_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("title") << QStringLiteral("收益计算器");
        QTest::newRow("amount caption") << QStringLiteral("投资金额");
        QTest::newRow("term caption") << QStringLiteral("投资期限");
        QTest::newRow("income caption") << QStringLiteral("预期收益");
        QTest::newRow("term unit") << QStringLiteral("typeTimeLab");
        QTest::newRow("income unit") << QStringLiteral("money");
        QTest::newRow("income") << QStringLiteral("incomeLabel");
        QTest::newRow("close mark") << QStringLiteral("closeButton");
    }
    void cardIsDrawnOnScreen()
    {
        QFETCH(QString, part);
        QWidget *widget = this->part(part);
        QVERIFY2(widget, qPrintable(part));
        // The text is drawn where the part lies: ink, not the see-through card.
        QTRY_VERIFY_WITH_TIMEOUT(inkIn(onScreen(m_card), inWindow(widget)) >= 10, 1000);
        // The card itself is white, not the dimmed screen beneath it.
        const QRect card = inWindow(m_card->contentView());
        const QPoint blank = card.topLeft() + QPoint(20, card.height() - 15);
        QCOMPARE(QColor(onScreen(m_card).pixel(blank)), QColor(Qt::white));
    }

    void closingGivesTheScreenBack()
    {
        const QRect title = inWindow(part(QStringLiteral("收益计算器")));
        QTest::mouseClick(m_card->window()->windowHandle(), Qt::LeftButton, {},
                          inWindow(m_card->closeButton).center());
        QTRY_VERIFY_WITH_TIMEOUT(m_card.isNull(), 1000);
        QTRY_COMPARE_WITH_TIMEOUT(inkIn(onScreen(m_screen->view()), title), 0, 1000);
        QCOMPARE(QColor(onScreen(m_screen->view()).pixel(title.center())), QColor(0xf0, 0xf0, 0xf0));
    }
};

QUORVEL_TEST_MAIN(TestModalCards)
#include "tst_modalcards.moc"
