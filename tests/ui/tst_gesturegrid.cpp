// The gesture grid under a finger: geometry per screen size, hit-testing,
// the pattern text, the arrows, the line, the too-few message, cancelled
// touches, and a screenshot mid-drawing.
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include "FakeGestureStore.h"

#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"
#include "ui/AliPayItem.h"
#include "ui/AliPayViews.h"
#include "ui/AlipaySubItem.h"

#include <QLabel>
#include <QMouseEvent>
#include <memory>

namespace {

// Moves carry no button but the held left one, and a release reports the left button with none
// held, as Qt expects; the global position is mapped from the widget.
void send(QWidget *w, QEvent::Type type, QPointF pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses on the first point's centre, moves through the others' centres.
void drawThrough(AliPayViews *grid, const QList<int> &points, bool release = true)
{
    send(grid, QEvent::MouseButtonPress, grid->items().at(points.first())->center());
    for (int i = 1; i < points.size(); ++i) {
        const QPointF c = grid->items().at(points.at(i))->center();
        // Two moves per later point, 3 px left of its centre and then on it, both inside its
        // frame.
        send(grid, QEvent::MouseMove, c - QPointF(3, 0));
        send(grid, QEvent::MouseMove, c);
    }
    // Leaving the finger down lets a test inspect the drawing still in progress.
    if (release)
        send(grid, QEvent::MouseButtonRelease, grid->items().at(points.last())->center());
}

} // namespace

class TestGestureGrid : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<GestureTestEnvironment> m_env;
    // Result codes the grid passed to its callback, cleared before each test.
    QList<int> m_results;

    std::unique_ptr<AliPayViews> makeGrid(QSize screen, int mode = AliPayViews::Set)
    {
        // Parentless and filling the given screen size, which also drives the layout.
        auto grid = std::make_unique<AliPayViews>(QRect(QPoint(), screen), nullptr, screen);
        grid->setGestureModel(mode);
        grid->setAliPayViewsBlcok([this](int code) { m_results.append(code); });
        return grid;
    }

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

    void geometry_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<QList<qreal>>("columns");
        QTest::addColumn<QList<qreal>>("rows");
        QTest::addColumn<int>("previewTop");
        // 320 wide: points 50 across with a column step of 92.5 and 42.5 on each side, since 227.5
        // + 50 + 42.5 = 320; rows use the same step.
        QTest::newRow("320x568") << QSize(320, 568) << 50.0 << QList<qreal>{42.5, 135, 227.5}
                                 << QList<qreal>{200, 292.5, 385} << 50;
        // 375 wide: points 60 across, step 108.75, 48.75 on each side; the preview moves down to
        // 80.
        QTest::newRow("375x667") << QSize(375, 667) << 60.0 << QList<qreal>{48.75, 157.5, 266.25}
                                 << QList<qreal>{250, 358.75, 467.5} << 80;
        // The shorter 480 screen keeps the columns but starts the rows 50 higher.
        QTest::newRow("320x480") << QSize(320, 480) << 50.0 << QList<qreal>{42.5, 135, 227.5}
                                 << QList<qreal>{150, 242.5, 335} << 50;
    }
    void geometry()
    {
        QFETCH(QSize, screen);
        QFETCH(qreal, size);
        QFETCH(QList<qreal>, columns);
        QFETCH(QList<qreal>, rows);
        QFETCH(int, previewTop);
        auto grid = makeGrid(screen);
        QCOMPARE(grid->items().size(), 9);
        for (int i = 0; i < 9; ++i) {
            AliPayItem *item = grid->items().at(i);
            // Point i sits in column i % 3 and row i / 3, so point 5 is at (227.5, 292.5) on 320
            // by 568; tags run from 122 to 130.
            QCOMPARE(item->frame(), QRectF(columns.at(i % 3), rows.at(i / 3), size, size));
            QCOMPARE(item->tag(), 122 + i);
            QVERIFY(!item->isSelect());
        }
        // Preview centred by integer division: (375 − 50) / 2 = 162.
        QCOMPARE(grid->subItemsss()->geometry(), QRect((screen.width() - 50) / 2, previewTop, 50, 50));
        QCOMPARE(grid->tfLabel()->geometry(), QRect(0, previewTop + 50, screen.width(), 40));
        // Clear button 60 tall, ending 40 above the bottom, hidden at first.
        QCOMPARE(grid->clearBnt()->geometry(), QRect(0, screen.height() - 100, screen.width(), 60));
        QVERIFY(grid->clearBnt()->isHidden());
    }

    void hitTesting_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QList<QPointF>>("path");
        QTest::addColumn<QString>("pattern");
        const QSize small(320, 568), big(375, 667);
        // Edges: just inside and just outside a point's frame.
        QTest::newRow("320: top row then centre") << small
            << QList<QPointF>{{67.5, 225}, {160, 225}, {252.5, 225}, {160, 317.5}} << "A0A1A2A4";
        // Neither x 20 nor x 100 lies in a frame (42.5–92.5, 135–185), so only the third position
        // picks point 1.
        QTest::newRow("320: starts between points") << small
            << QList<QPointF>{{20, 225}, {100, 225}, {160, 225}} << "A1";
        // 42.6 is just inside point 0's left edge at 42.5, 42.4 misses point 3, and (92.4, 434.9)
        // is just inside point 6's lower right corner.
        QTest::newRow("320: frame edges") << small
            << QList<QPointF>{{42.6, 200.1}, {42.4, 292.6}, {92.4, 434.9}} << "A0A6";
        // Passing back over point 0 does not add it twice.
        QTest::newRow("320: back over a chosen point") << small
            << QList<QPointF>{{67.5, 225}, {160, 225}, {67.5, 225}, {67.5, 317.5}} << "A0A1A3";
        QTest::newRow("375: diagonal") << big
            << QList<QPointF>{{78.75, 280}, {187.5, 388.75}, {296.25, 497.5}} << "A0A4A8";
        // (48.7, 358.8) misses point 3's left edge at 48.75; (326.2, 527.4) is just inside point
        // 8, which ends at 326.25 and 527.5.
        QTest::newRow("375: frame edges") << big
            << QList<QPointF>{{48.8, 250.1}, {48.7, 358.8}, {326.2, 527.4}} << "A0A8";
        QTest::newRow("375: all nine") << big
            << QList<QPointF>{{78.75, 280}, {187.5, 280}, {296.25, 280}, {296.25, 388.75}, {187.5, 388.75},
                              {78.75, 388.75}, {78.75, 497.5}, {187.5, 497.5}, {296.25, 497.5}}
            << "A0A1A2A5A4A3A6A7A8";
    }
    void hitTesting()
    {
        QFETCH(QSize, screen);
        QFETCH(QList<QPointF>, path);
        auto grid = makeGrid(screen);
        send(grid.get(), QEvent::MouseButtonPress, path.first());
        for (int i = 1; i < path.size(); ++i)
            send(grid.get(), QEvent::MouseMove, path.at(i));
        // No release is sent, so this is the pattern while the finger is still down; QTEST takes
        // the expected value from the pattern column.
        QTEST(grid->getResultPwd(), "pattern");
        QCOMPARE(grid->movePoint(), path.last());
    }

    void arrows_data()
    {
        QTest::addColumn<QList<int>>("points");
        QTest::addColumn<QList<qreal>>("angles"); // per chosen point; NaN = no arrow
        const qreal none = qQNaN();
        // Each angle points to the next chosen point, zero straight up and growing clockwise: 0 to
        // 4 runs down and right, giving 3π/4, and 2 to 1 runs left, giving −π/2; the last point
        // has no arrow.
        QTest::newRow("0 4 8") << QList<int>{0, 4, 8} << QList<qreal>{3 * M_PI / 4, 3 * M_PI / 4, none};
        QTest::newRow("8 4 0") << QList<int>{8, 4, 0} << QList<qreal>{-M_PI / 4, -M_PI / 4, none};
        QTest::newRow("2 1 0 3") << QList<int>{2, 1, 0, 3} << QList<qreal>{-M_PI / 2, -M_PI / 2, M_PI, none};
        QTest::newRow("6 3 4 1 2") << QList<int>{6, 3, 4, 1, 2} << QList<qreal>{0, M_PI / 2, 0, M_PI / 2, none};
        QTest::newRow("4 2 5 7") << QList<int>{4, 2, 5, 7} << QList<qreal>{M_PI / 4, M_PI, -3 * M_PI / 4, none};
    }
    void arrows()
    {
        QFETCH(QList<int>, points);
        QFETCH(QList<qreal>, angles);
        auto grid = makeGrid(QSize(320, 568));
        drawThrough(grid.get(), points, false);
        for (int i = 0; i < points.size(); ++i) {
            AliPayItem *item = grid->items().at(points.at(i));
            QCOMPARE(item->isArrowVisible(), !qIsNaN(angles.at(i)));
            if (!qIsNaN(angles.at(i)))
                QVERIFY2(qFuzzyCompare(item->rotationAngle() + 10, angles.at(i) + 10), qPrintable(QString::number(i)));
            QCOMPARE(item->model(), int(AliPayItem::Selected));
        }
        // Release clears every arrow, selection and mode and empties the chosen list.
        send(grid.get(), QEvent::MouseButtonRelease, {});
        for (AliPayItem *item : grid->items()) {
            QVERIFY(!item->isArrowVisible());
            QVERIFY(!item->isSelect());
            QCOMPARE(item->model(), int(AliPayItem::Normal));
        }
        QVERIFY(grid->btnArray().isEmpty());
    }

    void slidingBackKeepsTheArrow()
    {
        auto grid = makeGrid(QSize(320, 568));
        drawThrough(grid.get(), {0, 1}, false);
        const qreal before = grid->items().at(0)->rotationAngle();
        // Moving back onto point 0 keeps its arrow aimed at point 1; moving on to 3 adds only 3.
        send(grid.get(), QEvent::MouseMove, grid->items().at(0)->center());
        send(grid.get(), QEvent::MouseMove, grid->items().at(3)->center());
        QCOMPARE(grid->items().at(0)->rotationAngle(), before);
        QCOMPARE(grid->getResultPwd(), QStringLiteral("A0A1A3"));
    }

    void turnedPointHitsInItsBoundingBox()
    {
        auto grid = makeGrid(QSize(320, 568));
        drawThrough(grid.get(), {0, 4, 8, 5}); // point 0 turned by 3pi/4, stays turned
        AliPayItem *zero = grid->items().at(0);
        // Turned by 3π/4 its frame becomes the turned square's bounding box, 50√2 ≈ 70.7 wide
        // around the same centre.
        QVERIFY(qAbs(zero->frame().width() - 50 * std::sqrt(2.0)) < 1e-6);
        QCOMPARE(zero->frame().center(), QPointF(67.5, 225));
        // Outside the square, inside the turned square's bounding box.
        const QPointF corner(67.5 - 33, 225 - 33);
        // 33 off on each axis lies outside the square's half-width of 25 but inside the box's
        // half-width of about 35.4, and still hits point 0.
        send(grid.get(), QEvent::MouseButtonPress, corner);
        QCOMPARE(grid->getResultPwd(), QStringLiteral("A0"));
        send(grid.get(), QEvent::MouseButtonRelease, corner);
    }

    void tooFewPoints()
    {
        // The stored wrong-try count starts at 3 and must still be 3 after a too-short drawing.
        UserDefaults::standard().setValue(QStringLiteral("didWrongNumber"), QStringLiteral("3"));
        auto grid = makeGrid(QSize(375, 667), AliPayViews::Verify);
        // Verify mode needs a stored pattern to compare with.
        m_env->store.saved = m_env->store.first = QStringLiteral("A0A1A2A4");
        const QPoint labelPos = grid->tfLabel()->pos();
        drawThrough(grid.get(), {0, 1, 2});
        QCOMPARE(grid->messageText(), QStringLiteral("请至少设置4个点"));
        QCOMPARE(grid->messageColor(), AliPayViews::warningColor());
        QCOMPARE(grid->shakeCount(), 1);
        QCOMPARE(grid->tfLabel()->pos(), labelPos); // the shake ends where it started
        for (int i = 0; i < 9; ++i)
            QCOMPARE(grid->subItemsss()->dotColor(i).alpha(), 0);
        QCOMPARE(UserDefaults::standard().stringForKey(QStringLiteral("didWrongNumber")), QStringLiteral("3"));
        QVERIFY(m_results.isEmpty());
    }

    void fourPointsAreJudged()
    {
        auto grid = makeGrid(QSize(320, 568));
        drawThrough(grid.get(), {0, 1, 2, 4});
        // In Set mode the first drawing becomes the first pattern and the grid asks for it again.
        QCOMPARE(m_env->store.first, QStringLiteral("A0A1A2A4"));
        QCOMPARE(grid->messageText(), QStringLiteral("请再次滑动确认密码"));
        drawThrough(grid.get(), {0, 1, 2, 4});
        // Drawings during the success delay are ignored.
        drawThrough(grid.get(), {8, 7, 6, 3});
        QVERIFY(grid->btnArray().isEmpty());
        QCOMPARE(grid->messageText(), QStringLiteral("设置密码成功"));
        // After the 0.8 s success delay the caller gets code 0 and the pattern is saved.
        Clock::advance(0.8);
        QCOMPARE(m_results, QList<int>{0});
        QCOMPARE(m_env->store.saved, QStringLiteral("A0A1A2A4"));
    }

    void cancelledTouchIsNotJudged()
    {
        auto grid = makeGrid(QSize(320, 568));
        drawThrough(grid.get(), {0, 1, 2, 4}, false);
        // The cancel clears the drawing without judging it.
        grid->touchesCancelled();
        QVERIFY(grid->btnArray().isEmpty());
        for (AliPayItem *item : grid->items())
            QCOMPARE(item->model(), int(AliPayItem::Normal));
        QVERIFY(m_env->store.first.isEmpty());
        QCOMPARE(grid->messageText(), QStringLiteral("请滑动设置密码"));
        // A release after the cancel judges nothing; the next touch starts afresh.
        send(grid.get(), QEvent::MouseButtonRelease, {});
        QVERIFY(m_env->store.first.isEmpty());
        // This drawing is stored as the first pattern, so the cancel left no chosen points behind.
        drawThrough(grid.get(), {8, 7, 6, 3});
        QCOMPARE(m_env->store.first, QStringLiteral("A8A7A6A3"));
    }

    void lineFollowsTheFinger()
    {
        QWidget bg;
        bg.resize(320, 568);
        QPalette pal = bg.palette();
        pal.setColor(QPalette::Window, Qt::black);
        bg.setPalette(pal);
        bg.setAutoFillBackground(true);
        auto *grid = new AliPayViews(bg.rect(), &bg, QSize(320, 568));
        grid->setGestureModel(AliPayViews::Set);
        // Checks the 3×3 pixels around a spot on the black background; lightness above 100 in any
        // of them counts as line.
        const auto lineAt = [&](QPoint p) {
            const QImage img = bg.grab().toImage();
            int best = 0;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    best = std::max(best, img.pixelColor(p + QPoint(dx, dy)).lightness());
            return best > 100;
        };
        // (113, 225) lies on row 0 between point 0's right edge at 92.5 and point 1's left edge at
        // 135, away from the points themselves.
        QVERIFY(!lineAt(QPoint(113, 225)));
        drawThrough(grid, {0, 1}, false);
        // The finger is below the grid; (160, 460) lies on the line from point 1's centre at (160,
        // 225) down to it, past the bottom row that ends at 435.
        send(grid, QEvent::MouseMove, QPointF(160, 500));
        QVERIFY(lineAt(QPoint(113, 225)));   // between points 0 and 1, outside the rings
        QVERIFY(lineAt(QPoint(160, 460)));   // on the way to the finger
        send(grid, QEvent::MouseButtonRelease, QPointF(160, 500));
        // Release removes the line.
        QVERIFY(!lineAt(QPoint(113, 225)));
    }

    void screenshotMidDrawing()
    {
        const QByteArray dir = qgetenv("QUORVEL_SCREENSHOTS");
        if (dir.isEmpty())
            QSKIP("QUORVEL_SCREENSHOTS not set");
        QWidget bg;
        bg.resize(375, 667);
        bg.setStyleSheet(QStringLiteral("background: #5687be"));
        auto *grid = new AliPayViews(bg.rect(), &bg, QSize(375, 667));
        grid->setGestureModel(AliPayViews::Verify);
        drawThrough(grid, {0, 1, 2, 4, 6}, false);
        // The finger stays mid-stroke so the picture shows the line still following it.
        send(grid, QEvent::MouseMove, QPointF(130, 560));
        QVERIFY(bg.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/gesture_grid_drawing.png")));
    }
};

QUORVEL_TEST_MAIN(TestGestureGrid)
#include "tst_gesturegrid.moc"
