/*
 * Exercises the bottom picker sheet and the modal card on the shared window. Animations are made
 * instant and the clock is driven by hand, so every slide or fade has finished by the time a call
 * returns. Each test builds a fresh navigation stack in init, and its root screen also acts as the
 * picker's delegate, recording what it is told. The picker tests check where the sheet is parented
 * and laid out, which control index reaches the delegate, and what stays behind after dismissal.
 * The modal test checks the card's styling, its centring and the order of the dismissal callbacks.
 */
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/Nib.h"
#include "platform/PickerWheel.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/ModalView.h"
#include "ui/PickerView.h"
#include "ui/UiNibs.h"

#include <QLabel>

#include <memory>

namespace {

// Root screen that doubles as picker delegate; each callback appends to parallel lists, so a test
// can check how often it was told, with which index, and whether the sheet was still visible at
// that moment.
class ChoosingScreen : public ViewController, public PickerViewDelegate
{
public:
    QList<int> indexes;
    QList<int> rows;
    QList<bool> visibleWhenTold;
    void pickerViewClickAtIndex(PickerView *picker) override
    {
        indexes << picker->index();
        visibleWhenTold << picker->isVisible();
        // The wheel's row is captured only for index 1, the confirm button in the data table, so
        // rows stays empty for cancel and background closes.
        if (picker->index() == 1)
            rows << picker->pickerView()->selectedRow(0);
    }
};

// Appends one entry per dismissal to a log owned by the test; log has to be pointed at that list
// before any dismissal, since it is dereferenced directly.
class DismissRecorder : public ModalViewDelegate
{
public:
    QStringList *log = nullptr;
    void modalViewDidDismissed(ModalView *, bool animated) override
    {
        *log << QStringLiteral("delegate:%1").arg(animated ? "YES" : "NO");
    }
};

} // namespace

class TestPicker : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppHome> m_home;
    ChoosingScreen *m_screen = nullptr;
    NavigationController *m_nav = nullptr;

private Q_SLOTS:
    void initTestCase() { registerUiNibs(); }
    // Order matters: instant animation and the manual clock are set before any view exists, and
    // the window is reset before the new root is installed, so no state from the previous test
    // reaches this one.
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        Animation::setInstant(true);
        Clock::setManual(true);
        Window::reset();
        m_screen = new ChoosingScreen;
        m_nav = new NavigationController(m_screen);
        Window::instance()->setRootViewController(m_nav);
        Window::instance()->show();
    }
    void cleanup()
    {
        Window::reset();
        // Runs pending deleteLater requests from the torn-down views now, while the app home still
        // exists, instead of leaving them to the next test's event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Clock::setManual(false);
        m_home.reset();
    }

    // Each row pairs a control's object name with the index the delegate should receive; an empty
    // name means a tap on the dimmed area above the sheet, which reports 0.
    void closingControlIsReported_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("index");
        QTest::newRow("confirm button") << QStringLiteral("pickerConfirmButton") << 1;
        QTest::newRow("cancel button") << QStringLiteral("pickerCancelButton") << 2;
        QTest::newRow("background") << QString() << 0;
    }
    void closingControlIsReported()
    {
        QFETCH(QString, control);
        QFETCH(int, index);
        PickerView *picker = PickerView::initWithDelegate(m_screen, {{"工商银行", "建设银行", "招商银行"}});
        QVERIFY(picker);
        picker->showInViewController(m_screen);
        QCOMPARE(picker->parentWidget(), m_nav->view());
        QCOMPARE(picker->geometry(), Window::instance()->rect());
        const int w = picker->pickerBGView()->width();
        // Once shown, the sheet's top sits 200 above the view's bottom edge while it stays as high
        // as it is wide.
        QCOMPARE(picker->pickerBGView()->geometry(), QRect(0, picker->height() - 200, w, w));
        QCOMPARE(picker->backgroundAlpha(), 0.5);
        // Moves the wheel so that the confirm case later reads row 2 from component 0.
        picker->pickerView()->spinTo(2, 0);

        if (qEnvironmentVariableIsSet("QUORVEL_SCREENSHOTS") && index == 1)
            Window::instance()->grab().save(qEnvironmentVariable("QUORVEL_SCREENSHOTS") + "/picker.png");

        if (control.isEmpty()) {
            // A point 50 down the middle lies on the dimmed background, clear of the sheet, so the
            // tap takes the background path.
            const QPoint top(picker->width() / 2, 50);
            QTest::mouseClick(picker, Qt::LeftButton, {}, top);
        } else {
            picker->findChild<Button *>(control)->sendTouchUpInside();
        }
        QCOMPARE(m_screen->indexes, QList<int>{index});
        QCOMPARE(m_screen->visibleWhenTold, QList<bool>{true}); // told before the sheet slides out
        if (index == 1)
            QCOMPARE(m_screen->rows, QList<int>{2});
        // After any close the sheet is hidden but kept in the view, slid down until its top equals
        // the picker's height, with the dimming fully cleared.
        QVERIFY(picker->isHidden());
        QCOMPARE(picker->parentWidget(), m_nav->view()); // stays, hidden
        QCOMPARE(picker->pickerBGView()->y(), picker->height());
        QCOMPARE(picker->backgroundAlpha(), 0.0);

        // The next choice is a new sheet on top; the old one stays hidden.
        PickerView *second = PickerView::initWithDelegate(m_screen);
        second->showInViewController(m_screen);
        QVERIFY(second != picker);
        QVERIFY(picker->isHidden());
        QVERIFY(second->isVisible());
    }

    // Shown in its screen, the sheet is part of the app's window from the
    // start, never a window of its own: the app's window keeps the
    // activation, and with it the keys.
    void sheetNeverIsAWindowOfItsOwn()
    {
        Window::instance()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window::instance()));
        const QWindowList before = QGuiApplication::topLevelWindows();
        PickerView *picker = PickerView::initWithDelegate(m_screen, {{"工商银行", "建设银行"}});
        picker->showInViewController(m_screen);
        // Lets pending show and window events run before checking that no new top-level window
        // appeared and that focus stayed on the app's window.
        QCoreApplication::processEvents();
        QVERIFY(!picker->isWindow());
        QVERIFY(!picker->windowHandle());
        QCOMPARE(QGuiApplication::topLevelWindows().size(), before.size());
        QCOMPARE(QGuiApplication::focusWindow(), Window::instance()->windowHandle());
    }

    // Before it is shown, the sheet already waits just below the visible area: full window width,
    // as high as wide, its top at the picker's height.
    void sheetIsAsHighAsItIsWide()
    {
        PickerView *picker = PickerView::initWithDelegate(m_screen);
        const int w = picker->pickerBGView()->width();
        QCOMPARE(w, Window::instance()->width());
        QCOMPARE(picker->pickerBGView()->geometry(), QRect(0, picker->height(), w, w));
        delete picker;
    }

    void modalCardFadesAndTellsItsDelegate()
    {
        // Registers a nib whose loader returns one 200 by 120 label, used as the card's content
        // below.
        Nib::registerView(QStringLiteral("TestCard"), [](QObject *) -> QList<QObject *> {
            auto *card = new QLabel(QStringLiteral("收益计算器"));
            card->resize(200, 120);
            return {card};
        });
        QWidget host;
        host.resize(375, 600);
        auto *modal = new ModalView;
        modal->resize(375, 600);
        modal->setupContentViewWithNibName(QStringLiteral("TestCard"), Qt::red);
        // Without a third argument the card gets the rounded, bordered style: radius 10 and border
        // 2 in the given colour; the square card at the end passes false instead.
        QCOMPARE(modal->contentCornerRadius(), 10.0);
        QCOMPARE(modal->contentBorderWidth(), 2.0);
        QCOMPARE(modal->contentBorderColor(), QColor(Qt::red));
        modal->showOverSuperView(&host, true);
        QCOMPARE(modal->parentWidget(), &host);
        QCOMPARE(modal->alpha(), 1.0);
        QCOMPARE(modal->contentView()->geometry().center().x(), QRect(0, 0, 375, 600).center().x());
        QCOMPARE(modal->contentView()->geometry().center().y(), 240); // 40 % of 600

        QStringList log;
        DismissRecorder recorder;
        recorder.log = &log;
        modal->setDelegate(&recorder);
        modal->dismiss(true, [&log] { log << QStringLiteral("completion"); });
        // The completion block runs before the delegate is told, and with instant animation both
        // happen inside dismiss itself.
        QCOMPARE(log, (QStringList{"completion", "delegate:YES"}));
        QVERIFY(modal->isHidden());
        QCOMPARE(modal->alpha(), 0.0);

        // Unanimated show after a faded dismissal keeps alpha 0.
        modal->showOverSuperView(&host, false);
        QCOMPARE(modal->alpha(), 0.0);
        modal->dismiss(false);
        // An unanimated dismissal tells the delegate NO; no completion was passed, so the delegate
        // entry is the last one logged.
        QCOMPARE(log.last(), QStringLiteral("delegate:NO"));

        auto *square = new ModalView;
        square->resize(375, 600);
        // Passing false gives a square card with neither corner radius nor border.
        square->setupContentViewWithNibName(QStringLiteral("TestCard"), Qt::white, false);
        QCOMPARE(square->contentCornerRadius(), 0.0);
        QCOMPARE(square->contentBorderWidth(), 0.0);
        delete square;
    }
};

QUORVEL_TEST_MAIN(TestPicker)
#include "tst_picker.moc"
