// Where two colours of the app meet in a real window, on the smallest phone
// (320x568) and on the common one (375x667): the navigation bar's title and
// back arrow over a screen that clears its bar while the screen shows a state
// in place of its own content, and selected text in every look of field.
#include "account/AccessScreenLook.h"
#include "funds/FundsLook.h"
#include "invest/InvestScenes.h"
#include "invest/ProductDetailVC.h"
#include "invest/CalculatorView.h"
#include "platform/AppPalette.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationBar.h"
#include "platform/Nib.h"
#include "routing/ProductPageJumpMethod.h"
#include "shell/CustomTabBarVC.h"
#include "shell/FeedBackView.h"
#include "shell/ShellNibs.h"
#include "shell/ShellScenes.h"
#include "support/Contrast.h"
#include "support/CuttingProxy.h"
#include "support/PhoneApp.h"
#include "support/ScopedEnv.h"
#include "support/ScreenTestApp.h"
#include "support/TextFit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace ScreenTest;

namespace {

// White on the theme's #5687be, the opaque bar of every screen: relative
// luminances 1 and 0.230, (1 + 0.05) / (0.230 + 0.05) = 3.75. The bar over a
// failed screen reads as the bar of any other screen; the theme's bar itself
// stays short of 4.5:1.
constexpr double kOrdinaryBar = 3.75;
const QColor kMainColour(0x56, 0x87, 0xbe);

QRect inWindow(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The window's picture once the change is drawn, the change then undone.
QImage pictureWith(const std::function<void()> &change, const std::function<void()> &undo)
{
    change();
    Window::instance()->repaint();
    QTest::qWait(50);
    const QImage picture = windowPicture(Window::instance());
    undo();
    Window::instance()->repaint();
    QTest::qWait(50);
    return picture;
}

// The colour of an image's most opaque pixel: the ink of a one-colour icon.
QColor inkOf(const QImage &image)
{
    QColor ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (!ink.isValid() || c.alpha() > ink.alpha())
                ink = c;
        }
    }
    ink.setAlpha(255);
    return ink;
}

// How many pixels of the area differ between the two pictures.
int changedPixels(const QImage &a, const QImage &b, const QRect &area)
{
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return changed;
}

// The smallest rectangle holding every pixel of the area that differs.
QRect changedBox(const QImage &a, const QImage &b, const QRect &area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// One look of field, built as its screens build it, on the background its
// screens give it, with a text in it.
struct FieldLook {
    QWidget *host = nullptr;
    QWidget *field = nullptr;
};
using FieldMaker = std::function<FieldLook(QWidget *phone)>;

QWidget *whiteRow(QWidget *phone)
{
    auto *row = new QWidget(phone);
    row->setAutoFillBackground(true);
    QPalette palette = row->palette();
    palette.setColor(QPalette::Window, Qt::white);
    row->setPalette(palette);
    return row;
}

FieldLook inRow(QWidget *row, QWidget *field)
{
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(15, 20, 15, 20);
    layout->addWidget(field);
    return {row, field};
}

TextField *withText(TextField *field)
{
    field->setText(QStringLiteral("13800138000"));
    return field;
}

const QHash<QString, FieldMaker> &fieldLooks()
{
    static const QHash<QString, FieldMaker> table{
        // The forms' fields on their white rows (funds, real name, passwords).
        {"plain", [](QWidget *phone) {
             QWidget *row = whiteRow(phone);
             return inRow(row, withText(FundsLook::field(QStringLiteral("plain"), QStringLiteral("请输入金额"))));
         }},
        // The pay-password pop-up's field.
        {"line", [](QWidget *phone) {
             auto *field = new TextField;
             field->setBorderStyle(TextField::BorderStyle::Line);
             field->setFixedHeight(40);
             return inRow(whiteRow(phone), withText(field));
         }},
        // The calculator's amount.
        {"rounded", [](QWidget *phone) {
             auto *field = new TextField;
             field->setBorderStyle(TextField::BorderStyle::RoundedRect);
             field->setFixedHeight(36);
             return inRow(whiteRow(phone), withText(field));
         }},
        // The access screens' fields on their gradient.
        {"access", [](QWidget *phone) {
             auto *gradient = new AccessLook::GradientView(phone);
             auto *field = new TextField;
             AccessLook::styleField(field, QStringLiteral("手机号/用户名/邮箱"), nullptr);
             return inRow(gradient, withText(field));
         }},
        // The feedback form: its text view and its contact number.
        {"feedback text", [](QWidget *phone) {
             auto *view = qobject_cast<FeedBackView *>(Nib::load(QStringLiteral("FeedBack")).value(0));
             view->setParent(phone);
             view->initFeedBackView();
             view->inputTextView->setPlainText(QStringLiteral("页面打不开"));
             return FieldLook{view, view->inputTextView};
         }},
        {"feedback contact", [](QWidget *phone) {
             auto *view = qobject_cast<FeedBackView *>(Nib::load(QStringLiteral("FeedBack")).value(0));
             view->setParent(phone);
             view->initFeedBackView();
             return FieldLook{view, withText(view->contractPhoneTextField)};
         }},
    };
    return table;
}

void selectAll(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->selectAll();
    else if (auto *text = qobject_cast<QPlainTextEdit *>(field))
        text->selectAll();
}

} // namespace

class TestContrast : public QObject
{
    Q_OBJECT

    PhoneApp m_phone;
    std::unique_ptr<CuttingProxy> m_proxy;

    void start(const QByteArray &size)
    {
        m_phone.start(size, [this](TestApp &app) {
            m_proxy = std::make_unique<CuttingProxy>(app.server());
            QVERIFY(m_proxy->isRunning());
            m_proxy->routeAppThrough();
            NvAppService::sharedInstance().configureFromSettings();
            registerInvestScenes();
            registerShellScenes();
            installShellHooks();
            app.recordWebPages();
        });
    }

    QJsonObject firstOnSale(bool claim)
    {
        const auto guard = m_phone.app->state().lock();
        const QJsonArray &items = claim ? m_phone.app->state().market.claims : m_phone.app->state().market.products;
        for (const QJsonValue v : items) {
            const QJsonObject item = v.toObject();
            if (claim ? item.value("remainAmount").toDouble() > 0 : item.value("progress").toDouble() < 100)
                return item;
        }
        return {};
    }

    // The detail opened from the products tab as a list row opens it.
    ProductDetailVC *openDetail(bool claim)
    {
        m_phone.tabs->setSelectedIndex(CustomTabBarVC::Product);
        flushEvents();
        const QJsonObject item = firstOnSale(claim);
        const auto context = NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"));
        context->setString(item.value("uuid").toString(), QStringLiteral("detailBorrowId"));
        context->setString(item.value("id").toString(), QStringLiteral("bondId"));
        return qobject_cast<ProductDetailVC *>(
            ProductPageJumpMethod::jumpToProductDetailFromVC(m_phone.tabs->getCurrentViewController(), claim ? 1 : 0, QString()));
    }

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void cleanup()
    {
        if (m_phone.app)
            waitUntil(networkIdle, 3000);
        m_proxy.reset();
        m_phone.end();
    }

    // A screen that clears its bar over its own header, when its detail
    // cannot be had, shows the retry view's pale grey there instead: the bar
    // then takes the opaque look of every other screen, and its title and
    // back arrow read as they read there. A retry that succeeds clears it
    // again over the header.
    //
    // The screens that clear their bar and what lies under it in each state:
    // the product and claim detail (the header, loaded or loading; the retry
    // view, failed); the loan management (its own main colour in every
    // state, its list of placeholder loans below the bar); the access
    // screens (their gradient, whatever a form's answer was: a refusal is a
    // passing message). Only the failed detail puts something else there.
    void barOverAFailedScreen_data()
    {
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<bool>("claim");
        QTest::addColumn<QString>("path");
        for (const QByteArray size : {QByteArray("320x568"), QByteArray("375x667")}) {
            QTest::addRow("%s product detail cut", size.constData()) << size << false << QStringLiteral("/app/invest/detail.html");
            QTest::addRow("%s claim detail cut", size.constData()) << size << true << QStringLiteral("/app/bond/detail.html");
        }
    }
    void barOverAFailedScreen()
    {
        QFETCH(QByteArray, size);
        QFETCH(bool, claim);
        QFETCH(QString, path);
        start(size);
        m_proxy->cut(path, 0.5);
        ProductDetailVC *detail = openDetail(claim);
        QVERIFY(detail);
        settleWindow();
        QVERIFY(detail->networkProblemView() && detail->networkProblemView()->isVisible());
        auto *navigation = qobject_cast<CustomNavigationVC *>(detail->navigationController());
        QVERIFY(navigation);
        NavigationBar *bar = navigation->navigationBar();
        QLabel *title = bar->findChild<QLabel *>(QStringLiteral("navTitle"));
        QVERIFY(title && title->isVisible());
        QCOMPARE(bar->titleText(), QStringLiteral("产品详情"));
        QWidget *arrow = bar->leftItemWidgets().value(0);
        QVERIFY(arrow && arrow->isVisible());
        QCOMPARE(arrow->objectName(), QStringLiteral("navLeftItem0"));
        // The screen still lies under the bar: only the bar's look changed.
        QVERIFY(navigation->isBarTranslucent());
        QCOMPARE(inWindow(detail->view()).top(), 0);

        const QImage shown = windowPicture(Window::instance());
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (!dir.isEmpty())
            shown.save(QStringLiteral("%1/bar_%2_%3_failed.png").arg(dir, QString::fromLatin1(size), claim ? "claim" : "product"));
        const QImage behind = pictureWith([&] { title->hide(); arrow->hide(); }, [&] { title->show(); arrow->show(); });
        const struct {
            const char *name;
            QWidget *widget;
            QColor ink;
        } parts[] = {
            {"title", title, bar->titleColor()},
            {"back arrow", arrow, inkOf(navigation->topViewController()->navigationItem()->leftItem()->image().toImage())},
        };
        for (const auto &part : parts) {
            const QRect area = inWindow(part.widget);
            // Drawn there, in the ink looked for.
            QVERIFY2(changedPixels(shown, behind, area) >= 10, part.name);
            QCOMPARE(part.ink, QColor(Qt::white));
            const WorstContrast worst = worstContrast(part.ink, behind, area);
            QVERIFY2(worst.ratio >= kOrdinaryBar - 0.005, qPrintable(QStringLiteral("%1: %2").arg(part.name, worst.describe())));
            QCOMPARE(worst.behind, kMainColour);
        }

        // Retried with the answer whole: the header is back under a clear bar.
        m_proxy->clearCuts();
        tap(detail->networkProblemView()->refreshButtonView);
        settleWindow();
        QVERIFY(!detail->networkProblemView());
        QVERIFY(!detail->logId().isEmpty());
        QCOMPARE(bar->barColor().alpha(), 0);
        if (!dir.isEmpty())
            windowPicture(Window::instance())
                .save(QStringLiteral("%1/bar_%2_%3_retried.png").arg(dir, QString::fromLatin1(size), claim ? "claim" : "product"));
    }

    // The retry view's "网络不给力哦！" on every failed screen reads as text a
    // person must read: 4.5:1 against the view's pale grey, measured on what
    // the window shows (its darkest drawn pixel, against what lies behind
    // each glyph).
    void failureMessageReads_data() { barOverAFailedScreen_data(); }
    void failureMessageReads()
    {
        QFETCH(QByteArray, size);
        QFETCH(bool, claim);
        QFETCH(QString, path);
        start(size);
        m_proxy->cut(path, 0.5);
        ProductDetailVC *detail = openDetail(claim);
        QVERIFY(detail);
        QVERIFY(waitUntil([&] { return detail->networkProblemView() && detail->networkProblemView()->isVisible(); }));
        settleWindow();
        QLabel *label = detail->networkProblemView()->networkProblemLabel;
        QVERIFY(label && label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("网络不给力哦！"));

        const QImage shown = windowPicture(Window::instance());
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (!dir.isEmpty())
            shown.save(QStringLiteral("%1/failure_%2_%3.png").arg(dir, QString::fromLatin1(size), claim ? "claim" : "product"));
        // The same window with the text drawn in no colour: what lies behind it.
        const QString given = label->styleSheet();
        const QImage behind = pictureWith([&] { label->setStyleSheet(given + QStringLiteral(" color: transparent;")); },
                                          [&] { label->setStyleSheet(given); });
        const QRect glyphs = changedBox(shown, behind, inWindow(label));
        QVERIFY2(glyphs.width() >= 40 && glyphs.height() >= 8, qPrintable(QStringLiteral("%1x%2").arg(glyphs.width()).arg(glyphs.height())));
        QColor ink;
        for (int y = glyphs.top(); y <= glyphs.bottom(); ++y) {
            for (int x = glyphs.left(); x <= glyphs.right(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (!ink.isValid() || luminance(c) < luminance(ink))
                    ink = c;
            }
        }
        const WorstContrast worst = worstContrast(ink, behind, glyphs);
        QVERIFY2(worst.ratio >= 4.5, qPrintable(QStringLiteral("%1 %2").arg(ink.name(), worst.describe())));
    }

    // The selection's colours, in every colour group, read at 4.5:1.
    void selectionColoursRead()
    {
        const QPalette palette = QApplication::palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(palette.color(group, QPalette::Highlight), AppPalette::selection());
            QCOMPARE(palette.color(group, QPalette::HighlightedText), AppPalette::selectedText());
        }
        // White on #2f6ea8: relative luminances 1 and 0.146, 1.05 / 0.196 = 5.36.
        QVERIFY(contrast(AppPalette::selectedText(), AppPalette::selection()) >= 5.35);
    }

    // Selected text in every look of field, on the background its screens
    // give it: drawn in the selection's text colour over the selection, and
    // read there at 4.5:1, whatever the field's own background.
    void selectedTextReads_data() { addRowsAtPhoneSizes("look", fieldLooks().keys()); }
    void selectedTextReads()
    {
        QFETCH(QByteArray, size);
        QFETCH(QString, look);
        m_phone.size = std::make_unique<ScopedEnv>("QUORVEL_WINDOW_SIZE", size);
        m_phone.app = std::make_unique<TestApp>();
        registerShellNibs();
        auto *screen = new ViewController;
        Window::instance()->setRootViewController(screen);
        auto *phone = new QWidget(screen->view());
        phone->setGeometry(QRect(QPoint(), Window::instance()->size()));
        auto *layout = new QVBoxLayout(phone);
        layout->setContentsMargins(0, 0, 0, 0);
        const FieldLook made = fieldLooks().value(look)(phone);
        QVERIFY(made.field);
        layout->addWidget(made.host);
        layout->addStretch();
        phone->show();
        Window::instance()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window::instance()));
        made.field->setFocus();
        selectAll(made.field);
        QTest::qWait(100);

        // The field's own colours are the app's.
        QCOMPARE(made.field->palette().color(QPalette::Highlight), AppPalette::selection());
        QCOMPARE(made.field->palette().color(QPalette::HighlightedText), AppPalette::selectedText());
        const QImage shown = windowPicture(Window::instance());
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (!dir.isEmpty())
            shown.save(QStringLiteral("%1/selection_%2_%3.png").arg(dir, QString::fromLatin1(size), QString(look).replace(' ', '_')));
        const QPalette given = made.field->palette();
        const QImage behind = pictureWith(
            [&] {
                QPalette clear = given;
                clear.setColor(QPalette::HighlightedText, Qt::transparent);
                made.field->setPalette(clear);
            },
            [&] { made.field->setPalette(given); });
        // Where the selected text left ink, and what lies behind it there.
        const QRect glyphs = changedBox(shown, behind, inWindow(made.field));
        QVERIFY2(glyphs.width() >= 10 && glyphs.height() >= 5, qPrintable(look));
        const WorstContrast worst = worstContrast(AppPalette::selectedText(), behind, glyphs);
        QVERIFY2(worst.ratio >= 4.5, qPrintable(worst.describe()));
        QCOMPARE(worst.behind, AppPalette::selection());
    }
};

QUORVEL_TEST_MAIN(TestContrast)
#include "tst_contrast.moc"
