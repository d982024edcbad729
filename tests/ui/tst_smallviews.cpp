/*
 * Covers a set of small views one at a time: the progress ring, the two-title segmented header,
 * the stepper cell, a few self-filling views, the payment footer's amount layout, and the avatar
 * flow from action sheet to saved thumbnail. The three delegate structs only record what they are
 * told, so tests can compare call order and arguments. init makes animations instant, puts the
 * clock under manual control and clears the image picker's test state. cleanup undoes each of
 * these, removes the camera variable and flushes deferred deletes before the app home is released,
 * so each test starts with no camera and an empty picker.
 */
#include "core/NvAppSkinColor.h"
#include "platform/AlertController.h"
#include "platform/Animation.h"
#include "platform/AppHome.h"
#include "platform/Button.h"
#include "platform/ImagePicker.h"
#include "platform/MainQueue.h"
#include "platform/Nib.h"
#include "platform/Settings.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/AddSubTableViewCell.h"
#include "ui/CircleView.h"
#include "ui/ConfirmButtonView.h"
#include "ui/CustomHeaderView.h"
#include "ui/DataDisplayCell.h"
#include "ui/HeaderViewSelectButton.h"
#include "ui/NVButton.h"
#include "ui/UIViewController_Avatar.h"
#include "ui/UiNibs.h"

#include <QFile>
#include <QLabel>

#include <memory>

namespace {

// Records each tap as a button pair in the order the delegate receives it: add then sub for adds,
// sub then add for subs.
struct StepperDelegate : AddSubTableViewCellDelegate {
    QList<QPair<Button *, Button *>> adds;
    QList<QPair<Button *, Button *>> subs;
    void addButtonClick(Button *add, Button *sub) override { adds << qMakePair(add, sub); }
    void subButtonClick(Button *sub, Button *add) override { subs << qMakePair(sub, add); }
};

struct SelectDelegate : HeaderViewDelegate {
    QList<int> indexes;
    void selectAtIndex(int index) override { indexes << index; }
};

struct AvatarDelegate : AvatarControlDelegate {
    QStringList paths;
    QList<QSize> sizes;
    void avatarControlAvatarDidSaved(ViewController *, const QImage &image, const QString &path) override
    {
        paths << path;
        sizes << image.size();
    }
};

} // namespace

class TestSmallViews : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestAppHome> m_home;

private Q_SLOTS:
    void initTestCase() { registerUiNibs(); }
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        Animation::setInstant(true);
        Clock::setManual(true);
        ImagePicker::resetForTests();
    }
    void cleanup()
    {
        Window::reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ImagePicker::resetForTests();
        qunsetenv("QUORVEL_CAMERA");
        Clock::setManual(false);
        m_home.reset();
    }

    // With animated true the ring keeps the 0.0 set just before, so only unanimated calls change
    // strokeEnd at once.
    void circleStrokeEnd_data()
    {
        QTest::addColumn<qreal>("value");
        QTest::addColumn<bool>("animated");
        QTest::addColumn<qreal>("shown");
        QTest::newRow("half") << 0.5 << false << 0.5;
        QTest::newRow("full") << 1.0 << false << 1.0;
        QTest::newRow("animated is ignored") << 0.3 << true << 0.0;
    }
    void circleStrokeEnd()
    {
        QFETCH(qreal, value);
        QFETCH(bool, animated);
        CircleView circle(QRect(0, 0, 40, 40));
        // A 40 by 40 view gives a 36 by 36 circle, inset 2 on each side.
        QCOMPARE(circle.circleRect(), QRectF(2, 2, 36, 36));
        circle.setStrokeEnd(0.0, false);
        circle.setStrokeColor(QColor(0xff, 0x80, 0x00));
        circle.setBackgroundStrokeColor(QColor(0xdd, 0xdd, 0xdd));
        circle.setStrokeEnd(value, animated);
        QTEST(circle.strokeEnd(), "shown");

        // Half a ring: the right half is orange, the left half is track grey.
        if (!animated && value == 0.5) {
            const QImage image = circle.grab().toImage();
            // Both samples lie on the middle row at the ring's edge inset: the right one must be
            // mostly red with little blue, the left one a grey whose red and blue differ by under
            // 30.
            const QColor right = image.pixelColor(38, 20);
            const QColor left = image.pixelColor(2, 20);
            QVERIFY2(right.red() > 200 && right.blue() < 80, qPrintable(right.name()));
            QVERIFY2(qAbs(left.red() - left.blue()) < 30 && left.red() > 150, qPrintable(left.name()));
        }
    }

    void segmentedHeader()
    {
        // The width comes from the settings' window size rather than a shown window, so the header
        // is resized by hand to match.
        const int W = Settings::windowSize().width();
        HeaderViewSelectButton header;
        header.resize(W, 40);
        SelectDelegate delegate;
        header.setDelegate(&delegate);
        header.setDisplayButton({QStringLiteral("投资详情"), QStringLiteral("回款计划")});
        const QList<Button *> buttons = header.buttons();
        QCOMPARE(buttons.size(), 2);
        // Each of the two buttons takes half the width and 38 of the 40 height; the line below
        // sits at y 39, one high and W/2 wide.
        QCOMPARE(buttons[0]->geometry(), QRect(0, 0, W / 2, 38));
        QCOMPARE(buttons[1]->tag(), 1002);
        QVERIFY(buttons[0]->isSelected());
        QCOMPARE(header.xianlab()->geometry(), QRect(0, 39, W / 2, 1));

        buttons[1]->sendTouchUpInside();
        QCOMPARE(delegate.indexes, QList<int>{1});
        QVERIFY(buttons[1]->isSelected() && !buttons[0]->isSelected());
        QVERIFY(qAbs(header.xianlab()->x() - W / 2) <= 1); // centred under the second title

        header.setContentOffsetAtY(W / 2); // half way back: the line moves, the selection stays
        // The line moves half as far as the content offset: for W 375 an offset of 187 puts it at
        // 93.
        QCOMPARE(header.xianlab()->x(), W / 4);
        QVERIFY(buttons[1]->isSelected());
        header.setContentOffsetAtY(0);
        QVERIFY(buttons[0]->isSelected());
        // Scrolling changes the selected button without calling the delegate, so the only call
        // recorded is still the tap.
        QCOMPARE(delegate.indexes.size(), 1);

        HeaderViewSelectButton empty;
        empty.resize(W, 40);
        // An empty title list makes no buttons and no line at all.
        empty.setDisplayButton({});
        QVERIFY(empty.buttons().isEmpty());
        QVERIFY(!empty.xianlab());
    }

    void stepperForwardsTaps()
    {
        // Loads the cell through its registered nib; the first object returned must be the cell,
        // which the test then deletes itself.
        auto objects = Nib::load(QStringLiteral("AddSubTableViewCell"));
        auto *cell = qobject_cast<AddSubTableViewCell *>(objects.value(0));
        QVERIFY(cell);
        cell->addButton()->sendTouchUpInside(); // no delegate: nothing
        StepperDelegate delegate;
        cell->setDelegate(&delegate);
        cell->addButton()->sendTouchUpInside();
        cell->subButton()->sendTouchUpInside();
        // Each callback receives the tapped button first and its partner second, once per tap made
        // after the delegate was set.
        QCOMPARE(delegate.adds, (QList<QPair<Button *, Button *>>{{cell->addButton(), cell->subButton()}}));
        QCOMPARE(delegate.subs, (QList<QPair<Button *, Button *>>{{cell->subButton(), cell->addButton()}}));
        delete cell;
    }

    void smallViewsFillThemselves()
    {
        DataDisplayCell cell;
        // A dictionary holding only subText fills that label and leaves money empty.
        cell.updateWithDictionary({{QStringLiteral("subText"), QStringLiteral("待收本金")}});
        QCOMPARE(cell.subText()->text(), QStringLiteral("待收本金"));
        QCOMPARE(cell.money()->text(), QString());

        CustomHeaderView header(QRect(0, 0, 320, 30), QStringLiteral("充值金额"), QStringLiteral("充值时间"));
        // Both labels share the same 290-wide frame, 15 in from each side of a 320 header, and
        // differ only in alignment.
        QCOMPARE(header.firstLable()->geometry(), QRect(15, 0, 290, 30));
        QCOMPARE(header.secondLabel()->geometry(), QRect(15, 0, 290, 30));
        QVERIFY(header.secondLabel()->alignment() & Qt::AlignRight);

        NVButton button(QStringLiteral("提交"));
        // The button takes its fill from the shared skin colour, so this holds whatever skin is
        // active.
        QCOMPARE(button.backgroundColor(), NvAppSkinColor::sharedInstance().buttongroundColor());
        QCOMPARE(button.cornerRadius(), 5.0);
        QCOMPARE(button.titleColor(), QColor(Qt::white));
    }

    // bondRow 0 leaves the bond row out and checks only the main amount; 18 gives the bond title a
    // height, so both rows are checked.
    void amountNeverRunsIntoItsUnit_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("bondRow");
        QTest::newRow("short") << QStringLiteral("0.00") << 0;
        QTest::newRow("eleven digits") << QStringLiteral("12,345,678,901.00") << 0;
        QTest::newRow("eleven digits, claim") << QStringLiteral("12,345,678,901.00") << 18;
        QTest::newRow("fifteen digits") << QStringLiteral("123,456,789,012,345.00") << 0;
    }
    void amountNeverRunsIntoItsUnit()
    {
        QFETCH(QString, amount);
        QFETCH(int, bondRow);
        ConfirmButtonView footer;
        footer.resize(375, 113);
        footer.title()->setText(QStringLiteral("您需要支付"));
        footer.setBondTitleHeight(bondRow);
        footer.show();
        const QList<QPair<QLabel *, QLabel *>> rows = bondRow ? QList<QPair<QLabel *, QLabel *>>{{footer.money(), footer.unit()}, {footer.bondMoney(), footer.bondUnit()}}
                                                              : QList<QPair<QLabel *, QLabel *>>{{footer.money(), footer.unit()}};
        for (const auto &[money, unit] : rows) {
            money->setText(amount);
            QCoreApplication::sendPostedEvents(); // the label asks for a layout
            // The whole amount is drawn inside its label, the unit after it and
            // clear of the button.
            const int drawn = money->fontMetrics().horizontalAdvance(amount);
            QVERIFY2(drawn <= money->width(), qPrintable(QStringLiteral("%1 > %2").arg(drawn).arg(money->width())));
            QVERIFY(money->geometry().right() < unit->geometry().left());
            // The unit starts no more than 8 past the end of the drawn text, so it stays beside
            // short amounts as well as long ones.
            QVERIFY(unit->geometry().left() - (money->x() + drawn) <= 8);
            QVERIFY(unit->geometry().right() < footer.confirm()->geometry().left());
            QVERIFY(footer.title()->geometry().right() < money->geometry().left());
        }
    }

    // The picture keeps its aspect: the wide one fills the width and is centred with transparent
    // bands, its drawn area 16 down and 61 high; the square fills the whole thumbnail.
    void avatarThumbnailFitsAndCentres_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("drawn");
        QTest::newRow("600x400") << QSize(600, 400) << QRect(0, 16, 93, 61);
        QTest::newRow("square") << QSize(300, 300) << QRect(0, 0, 93, 93);
    }
    void avatarThumbnailFitsAndCentres()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, drawn);
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QImage thumb = Avatar::thumbnailWithImageWithoutScale(image, QSize(93, 93));
        QCOMPARE(thumb.size(), QSize(93, 93));
        // The middle of the drawn band must be the fill colour and its top row opaque; for the
        // wide picture, row 5, above the band, must stay fully transparent.
        QCOMPARE(thumb.pixelColor(46, drawn.top() + drawn.height() / 2), QColor(Qt::red));
        QCOMPARE(thumb.pixelColor(46, drawn.top()).alpha(), 255);
        if (drawn.top() > 0)
            QCOMPARE(thumb.pixelColor(46, 5).alpha(), 0);
    }

    void avatarFlow()
    {
        auto *screen = new ViewController;
        Window::instance()->setRootViewController(screen);
        Window::instance()->show();
        AvatarDelegate delegate;
        Avatar::setAvatarControlDelegate(screen, &delegate);

        // No camera on this device: only the library is offered.
        Avatar::avatarShowActionSheet(screen);
        AlertController *sheet = AlertController::topAlert();
        QVERIFY(sheet);
        QCOMPARE(sheet->actionTitles(), (QStringList{"本地相簿", "取消"}));
        QCOMPARE(sheet->title(), QStringLiteral("请选择头像来源"));
        QImage picked(600, 400, QImage::Format_RGB32);
        picked.fill(Qt::blue);
        // The picker returns this image instead of asking the user.
        ImagePicker::setTestImage(picked);
        QVERIFY(sheet->triggerAction(QStringLiteral("本地相簿")));
        QCoreApplication::processEvents();
        // With the manual clock, 0.4 s falls short of the save delay and the next 0.2 s passes it.
        Clock::advance(0.4);
        QVERIFY(delegate.paths.isEmpty()); // saved 0.5 s after the choice
        Clock::advance(0.2);
        QCoreApplication::processEvents();
        const QString path = AppHome::documentPath(QStringLiteral("selfPhoto.jpg"));
        QCOMPARE(delegate.paths, QStringList{path});
        // The 600 by 400 pick is saved as a 93 by 93 thumbnail at the documents path, and the
        // delegate gets that same path and size.
        QCOMPARE(delegate.sizes, QList<QSize>{QSize(93, 93)});
        QCOMPARE(Avatar::avatarFilePathName(screen), path);
        QCOMPARE(QImage(path).size(), QSize(93, 93));
        QCOMPARE(ImagePicker::testLastSource(), ImagePicker::Source::PhotoLibrary);

        // The camera index does nothing without a camera; cancel calls nothing.
        const int picks = ImagePicker::testPickCount();
        // Here index 0 is the camera entry and 2 is cancel; neither starts a pick while no camera
        // is present.
        Avatar::actionSheetClickedButtonAtIndex(screen, 0);
        Avatar::actionSheetClickedButtonAtIndex(screen, 2);
        QCOMPARE(ImagePicker::testPickCount(), picks);

        // With a camera it is offered first; a cancelled picker saves nothing.
        qputenv("QUORVEL_CAMERA", "1");
        Avatar::avatarShowActionSheet(screen);
        sheet = AlertController::topAlert();
        QCOMPARE(sheet->actionTitles(), (QStringList{"照相机", "本地相簿", "取消"}));
        ImagePicker::setTestCancel();
        sheet->triggerAction(QStringLiteral("照相机"));
        QCoreApplication::processEvents();
        // After a cancelled camera pick, no new path arrives even a full second later.
        Clock::advance(1.0);
        QCOMPARE(ImagePicker::testLastSource(), ImagePicker::Source::Camera);
        QCOMPARE(delegate.paths.size(), 1);

        // Without a delegate the file and values are still updated.
        Avatar::setAvatarControlDelegate(screen, nullptr);
        QImage square(200, 200, QImage::Format_RGB32);
        square.fill(Qt::green);
        Avatar::saveImage(screen, square);
        QCOMPARE(delegate.paths.size(), 1);
        // The stored avatar image is now the green square, read at a pixel inside the thumbnail.
        QVERIFY(Avatar::avatarImage(screen).pixelColor(46, 2).green() > 200);
    }
};

QUORVEL_TEST_MAIN(TestSmallViews)
#include "tst_smallviews.moc"
