// Every screen a person reaches, shown in a real window on the smallest phone
// (320x568) and on the common one (375x667), against the sandbox: no text is
// cut at the edge of its label, button or field, none is drawn over another
// text, no picture or button lies over a text, and every text the widget tree
// places has left ink in the window's picture there.
#include "SandboxLedger.h"
#include "core/NvSceneContext.h"
#include "funds/MoneyRecordVC.h"
#include "invest/CouponsTableView.h"
#include "invest/ProduListTableView.h"
#include "invest/PurchaseProductsVC.h"
#include "invest/TenderTableView.h"
#include "invest/TenderTableViewModel.h"
#include "invest/TransferAssetsSegementVC.h"
#include "invest/TransferableAssetsVC.h"
#include "platform/AlertController.h"
#include "platform/Biometrics.h"
#include "platform/Hud.h"
#include "platform/HudView.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "platform/UserDefaults.h"
#include "routing/LoginRegisterPageJumping.h"
#include "routing/MoreModulePageJumpMethod.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "routing/ProductPageJumpMethod.h"
#include "shell/AppDelegate.h"
#include "shell/AppPwdManageService.h"
#include "shell/CustomTabBarVC.h"
#include "support/EveryScene.h"
#include "support/LabelText.h"
#include "support/PhoneApp.h"
#include "support/ScopedEnv.h"
#include "support/ScreenTestApp.h"
#include "support/TextFit.h"
#include "ui/AliPayItem.h"
#include "ui/AliPayViews.h"
#include "ui/FingerUISwitch.h"
#include "ui/SetpasswordViewController.h"

#include <QProxyStyle>
#include <QScreen>
#include <QTextLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include <memory>

using namespace ScreenTest;

namespace {

using Opener = std::function<void(CustomTabBarVC *tabs)>;

// The app of the running test, for openers that read the sandbox.
TestApp *g_app = nullptr;

ViewController *current(CustomTabBarVC *tabs)
{
    return tabs->getCurrentViewController();
}

Opener onTab(int tab)
{
    return [tab](CustomTabBarVC *tabs) { tabs->setSelectedIndex(tab); };
}

Opener fromAccountTab(std::function<void(ViewController *)> open)
{
    return [open](CustomTabBarVC *tabs) {
        tabs->setSelectedIndex(CustomTabBarVC::UserInfo);
        flushEvents();
        open(current(tabs));
    };
}

Opener fromMoreTab(std::function<void(ViewController *)> open)
{
    return [open](CustomTabBarVC *tabs) {
        tabs->setSelectedIndex(CustomTabBarVC::More);
        flushEvents();
        open(current(tabs));
    };
}

// Then taps the segment of the screen's segmented control, as a person switches pages.
Opener thenSegment(Opener open, int index)
{
    return [open, index](CustomTabBarVC *tabs) {
        open(tabs);
        SETTLE_WINDOW();
        for (SegmentedControl *control : Window::instance()->findChildren<SegmentedControl *>()) {
            if (control->isVisible()) {
                control->tapSegment(index);
                return;
            }
        }
        QFAIL("no segmented control on show");
    };
}

Opener thenTap(Opener open, const char *buttonName)
{
    return [open, buttonName](CustomTabBarVC *tabs) {
        open(tabs);
        SETTLE_WINDOW();
        Button *button = current(tabs)->view()->findChild<Button *>(QLatin1String(buttonName));
        QVERIFY2(button, buttonName);
        tap(button);
    };
}

// The listing form of the first holding on sale, reached as a person
// reaches it: from the transfer list's row.
Opener listingForm()
{
    return [](CustomTabBarVC *tabs) {
        tabs->setSelectedIndex(CustomTabBarVC::UserInfo);
        flushEvents();
        auto *container = qobject_cast<TransferAssetsSegementVC *>(
            MyAccountPageJumpMethod::jumpToTransferSegementFromVC(current(tabs)));
        QVERIFY(container);
        SETTLE_WINDOW();
        auto *transferable = qobject_cast<TransferableAssetsVC *>(container->pagedContainer()->page(0));
        QVERIFY(transferable);
        QVERIFY(!transferable->tableView()->dataArry().empty());
        tapRow(transferable->tableView(), 0, 0);
    };
}

// Every answer to the path is the server's refusal from then on.
Opener whenFailing(const char *path, Opener open)
{
    return [path, open](CustomTabBarVC *tabs) {
        g_app->server().setOverride(QLatin1String(path), SandboxServer::fail(1005, QStringLiteral("系统繁忙")));
        open(tabs);
    };
}

// The purchase form of the first product, as it opens.
PurchaseProductsVC *openPurchaseForm(CustomTabBarVC *tabs)
{
    tabs->setSelectedIndex(CustomTabBarVC::Product);
    flushEvents();
    QString uuid;
    {
        SandboxState &state = g_app->state();
        const auto guard = state.lock();
        uuid = state.market.products.at(0).toObject().value(QStringLiteral("uuid")).toString();
    }
    NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"))->setString(uuid, QStringLiteral("detailBorrowId"));
    return qobject_cast<PurchaseProductsVC *>(ProductPageJumpMethod::jumpToPurchaseProductVCFromVC(current(tabs), 0));
}

// The purchase form of the first product with an amount typed, and, when a
// coupon kind is named, that kind's picker opened from its row.
Opener purchase(const QString &couponRow = {})
{
    return [couponRow](CustomTabBarVC *tabs) {
        PurchaseProductsVC *screen = openPurchaseForm(tabs);
        QVERIFY(screen);
        QVERIFY(waitUntil([screen] { return screen->viewModel().has_value(); }, 10000));
        TenderTableView *form = screen->tableView();
        type(form->textCell()->inputMoney(), QStringLiteral("5000"));
        waitUntil(networkIdle, 5000);
        if (couponRow.isEmpty())
            return;
        const auto rows = screen->viewModel()->couponsInfoArray();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].title == couponRow) {
                form->tapRow(IndexPath(2, int(i)));
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no coupon row ") + couponRow));
    };
}

// Large but possible figures and long names from the server, where the
// narrowest screens show them: a project of 12,345,678.90 with a minimum of
// 1,234,567.89 and a maximum of 123,456,789.00 (the purchase form's range),
// another with a minimum of 123,456.78, a balance of 1,234,567.89 beside
// 9,876,543.21 earned, and the first investment's product under a long name.
void useLongFigures(const QString &name)
{
    SandboxState &state = g_app->state();
    const auto guard = state.lock();
    QJsonArray products = state.market.products;
    QJsonObject first = products.at(0).toObject();
    first.insert(QStringLiteral("amount"), 12345678.90);
    first.insert(QStringLiteral("minAmount"), 1234567.89);
    first.insert(QStringLiteral("maxAmount"), 123456789.00);
    products.replace(0, first);
    QJsonObject second = products.at(1).toObject();
    second.insert(QStringLiteral("minAmount"), 123456.78);
    products.replace(1, second);
    state.market.products = products;
    SandboxAccount &account = g_app->account();
    // The balance through the ledger, so that the account still adds up.
    sandboxRecharge(account, centsOf(1234567.89) - account.useCents, state.now(), QStringLiteral("快捷充值"),
                    SandboxCard{}, QStringLiteral("R209901010001"));
    account.earnCents = centsOf(9876543.21);
    for (SandboxHolding &holding : account.holdings) {
        if (!holding.claim) {
            holding.name = name;
            return;
        }
    }
}

// Red packets of large amounts, every one usable, in place of the investor's
// own: 我的红包 and the purchase form's picker list them.
const QList<double> kLargeRedPackets{1888.88, 88888.88, 12345678.90, 8888.88, 12345.67, 1234567.89};

Opener withLargeRedPackets(Opener open)
{
    return [open](CustomTabBarVC *tabs) {
        {
            const auto guard = g_app->state().lock();
            QJsonArray packets;
            const QJsonObject first = g_app->account().redEnvelopes.at(0).toObject();
            for (qsizetype i = 0; i < kLargeRedPackets.size(); ++i) {
                QJsonObject packet = first;
                packet.insert(QStringLiteral("id"), QString::number(3900 + i));
                packet.insert(QStringLiteral("amount"), kLargeRedPackets.at(i));
                packet.insert(QStringLiteral("limitmoney"), 100);
                packet.insert(QStringLiteral("condition"), QStringLiteral("单笔投资满100元可用"));
                packet.insert(QStringLiteral("canExcharge"), i == 1 ? QStringLiteral("1") : QStringLiteral("0"));
                packets.append(packet);
            }
            g_app->account().redEnvelopes = packets;
        }
        open(tabs);
    };
}

// The screen, opened with long figures and a product named `name`.
Opener withLongFigures(Opener open, const QString &name = QStringLiteral("安鑫计划优选QV2405005-转让12"))
{
    return [open, name](CustomTabBarVC *tabs) {
        useLongFigures(name);
        open(tabs);
    };
}

// A record of a claim bought, its remark as the platform writes it
// ("购买…<br/>本金…元，折让…元，应付利息…元"), with amounts chosen so that a
// layout that breaks wherever the script lets it starts a line of the
// unfolded remark with the "元" of `interest` ("应付利息19.56元", or with a
// space before its unit) at the content's width (a 13-pixel text, 20 pixels
// narrower than the screen); a last line holds a rate in ‰ and a signed
// amount. Empty when no amounts do.
QString claimRecordRemark(int screenWidth, const QString &interest)
{
    QFont font;
    font.setPixelSize(13);
    const QStringList amounts{"1.00", "10.00", "100.00", "1,000.00", "10,000.00", "100,000.00", "1,000,000.00",
                              "10,000,000.00", "100,000,000.00"};
    for (const QString &principal : amounts) {
        for (const QString &discount : amounts) {
            const QString line = QStringLiteral("本金%1元，折让%2元，%3").arg(principal, discount, interest);
            const QStringList lines = naiveLines(line, font, screenWidth - 20);
            if (lines.size() > 1 && lines.at(1).startsWith(QStringLiteral("元")))
                return QStringLiteral("购买安鑫计划优选QV2405005-转让12<br/>%1<br/>逾期罚息按日0.55‰计，调整−19.56元").arg(line);
        }
    }
    return {};
}

// What the label draws where it lies, its parent's background under it.
QImage labelPicture(QLabel *label)
{
    return label->parentWidget()->grab(label->geometry()).toImage();
}

// What a plain label in the label's place draws of the text in the font,
// set up alike but drawn by the platform's own style.
QImage twinPicture(QLabel *label, const QString &text, const QFont &font)
{
    QLabel twin(label->parentWidget());
    auto *proxy = qobject_cast<QProxyStyle *>(QApplication::style());
    if (proxy)
        twin.setStyle(proxy->baseStyle());
    twin.setTextFormat(Qt::PlainText);
    twin.setFont(font);
    twin.setPalette(label->palette());
    twin.setStyleSheet(label->styleSheet());
    twin.setWordWrap(label->wordWrap());
    twin.setAlignment(label->alignment());
    twin.setMargin(label->margin());
    twin.setText(text);
    twin.setGeometry(label->geometry());
    label->hide();
    twin.show();
    const QImage picture = labelPicture(label);
    twin.hide();
    label->show();
    return picture;
}

// The detail of the demo investor's first investment in a product.
Opener recordDetail()
{
    return fromAccountTab([](ViewController *vc) {
        QString id;
        {
            const auto guard = g_app->state().lock();
            for (const SandboxHolding &holding : g_app->account().holdings) {
                if (!holding.claim) {
                    id = holding.id;
                    break;
                }
            }
        }
        NvSceneContext::contextWithId(QStringLiteral("tenderId"))->setObject(id, QStringLiteral("tenderId"));
        MyAccountPageJumpMethod::jumpToInvestRecordDetailVCFromVC(vc, 0, QStringLiteral("回款中"));
    });
}

Opener productDetail()
{
    return [](CustomTabBarVC *tabs) {
        tabs->setSelectedIndex(CustomTabBarVC::Product);
        flushEvents();
        QString uuid;
        {
            const auto guard = g_app->state().lock();
            uuid = g_app->state().market.products.at(0).toObject().value(QStringLiteral("uuid")).toString();
        }
        NvSceneContext::contextWithId(QStringLiteral("detailBorrowId"))->setString(uuid, QStringLiteral("detailBorrowId"));
        ProductPageJumpMethod::jumpToProductDetailFromVC(current(tabs), 0, QString());
    };
}

const QHash<QString, Opener> &screens()
{
    using M = MyAccountPageJumpMethod;
    static const QHash<QString, Opener> table{
        {"home", onTab(CustomTabBarVC::Home)},
        {"products", onTab(CustomTabBarVC::Product)},
        {"account", onTab(CustomTabBarVC::UserInfo)},
        {"more", onTab(CustomTabBarVC::More)},
        {"login", fromMoreTab([](ViewController *vc) { ProductPageJumpMethod::jumpToLoginVC(vc); })},
        {"register", fromMoreTab([](ViewController *vc) { LoginRegisterPageJumping::jumpToRegisterVCFrom(vc); })},
        {"forgotten password", fromMoreTab([](ViewController *vc) { LoginRegisterPageJumping::jumpToForgetPasswordVCFrom(vc); })},
        {"register step two", fromMoreTab([](ViewController *vc) { LoginRegisterPageJumping::jumpToNextRegisterVCFrom(vc); })},
        {"reset password", fromMoreTab([](ViewController *vc) {
             LoginRegisterPageJumping::jumpToResetPasswordVCFrom(vc, QStringLiteral("13912345678"), QStringLiteral("session"));
         })},
        {"notices", fromMoreTab([](ViewController *vc) { MoreModulePageJumpMethod::jumpToNoticeListVCFromVC(vc); })},
        {"feedback", fromMoreTab([](ViewController *vc) { MoreModulePageJumpMethod::jumpToFeedBackVCFromVC(vc); })},
        {"messages", fromAccountTab([](ViewController *vc) { M::jumpToPersonalMessageVCFromVC(vc); })},
        {"statistics", fromAccountTab([](ViewController *vc) { M::jumpToAssetStatisticsFromVC(vc); })},
        {"transfer", fromAccountTab([](ViewController *vc) { M::jumpToTransferSegementFromVC(vc); })},
        {"payback", fromAccountTab([](ViewController *vc) { M::jumpToPaybackSegementFromVC(vc); })},
        {"my coupons", fromAccountTab([](ViewController *vc) { M::jumpToCouponsSegementFromVC(vc); })},
        {"my rate-up coupons", thenSegment(fromAccountTab([](ViewController *vc) { M::jumpToCouponsSegementFromVC(vc); }), 1)},
        {"purchase", purchase()},
        {"red packet picker", purchase(QStringLiteral("红包"))},
        {"rate-up picker", purchase(QStringLiteral("加息券"))},
        {"payback paid", thenSegment(fromAccountTab([](ViewController *vc) { M::jumpToPaybackSegementFromVC(vc); }), 1)},
        {"claim investments", thenSegment(fromAccountTab([](ViewController *vc) { M::jumpToInvestmentManagementSegementVCFromVC(vc); }), 1)},
        {"withdrawals", thenSegment(fromAccountTab([](ViewController *vc) { M::jumpToRechargeRecordSegementVCFromVC(vc); }), 1)},
        {"transfer listed", thenSegment(fromAccountTab([](ViewController *vc) { M::jumpToTransferSegementFromVC(vc); }), 1)},
        {"transfer sold", thenSegment(fromAccountTab([](ViewController *vc) { M::jumpToTransferSegementFromVC(vc); }), 2)},
        {"quick recharge", thenSegment(fromAccountTab([](ViewController *vc) { M::jumpToRechargeTableViewControllerFromVC(vc); }), 1)},
        {"withdraw large", thenTap(fromAccountTab([](ViewController *vc) { M::jumpToCashTableViewControllerFromVC(vc); }), "routFlagY")},
        {"assigned claims", listingForm()},
        {"safety", fromAccountTab([](ViewController *vc) { M::jumpToAccountSafeVCFromVC(vc); })},
        {"passwords", fromAccountTab([](ViewController *vc) { M::jumpToManagePwdVCFromVC(vc); })},
        {"real name", fromAccountTab([](ViewController *vc) { M::jumpToAccountRealNameTableViewControllerFromVC(vc); })},
        {"add card", fromAccountTab([](ViewController *vc) { M::jumpToAddBankCardTableViewControllerFromVC(vc); })},
        {"recharge", fromAccountTab([](ViewController *vc) { M::jumpToRechargeTableViewControllerFromVC(vc); })},
        {"withdraw", fromAccountTab([](ViewController *vc) { M::jumpToCashTableViewControllerFromVC(vc); })},
        {"withdraw records", fromAccountTab([](ViewController *vc) { M::jumpToRechargeRecordSegementVCFromVC(vc); })},
        {"investments", fromAccountTab([](ViewController *vc) { M::jumpToInvestmentManagementSegementVCFromVC(vc); })},
        {"money records", fromAccountTab([](ViewController *vc) { M::jumpToMoneyRecordVCFromVC(vc); })},
        {"bank cards", fromAccountTab([](ViewController *vc) { M::jumpToMyBankListVCFromVC(vc); })},
        {"bank cards failed", whenFailing("/app/account/banklist.html", fromAccountTab([](ViewController *vc) {
             M::jumpToMyBankListVCFromVC(vc);
         }))},
        {"purchase not prepared", whenFailing("/app/invest/toInvest.html", [](CustomTabBarVC *tabs) {
             QVERIFY(openPurchaseForm(tabs));
         })},
        {"record detail failed", whenFailing("/app/account/investRecordDetail.html", fromAccountTab([](ViewController *vc) {
             NvSceneContext::contextWithId(QStringLiteral("tenderId"))->setObject(QStringLiteral("88001"), QStringLiteral("tenderId"));
             M::jumpToInvestRecordDetailVCFromVC(vc, 0, QStringLiteral("回款中"));
         }))},
        {"statistics failed", whenFailing("/app/account/basic.html", fromAccountTab([](ViewController *vc) {
             M::jumpToAssetStatisticsFromVC(vc);
         }))},
        {"transfer recharge failed", whenFailing("/app/account/transfermoney.html", fromAccountTab([](ViewController *vc) {
             M::jumpToRechargeTableViewControllerFromVC(vc);
         }))},
        {"assigned claims failed", whenFailing("/app/bond/toAddBond.html", listingForm())},
        {"product detail", productDetail()},
        {"record detail", recordDetail()},
        {"long figures: products", withLongFigures(onTab(CustomTabBarVC::Product))},
        {"long figures: product detail", withLongFigures(productDetail())},
        {"long figures: purchase", withLongFigures(purchase())},
        {"long figures: account", withLongFigures(onTab(CustomTabBarVC::UserInfo))},
        {"long figures: record detail", withLongFigures(recordDetail())},
        {"long figures: record detail, a longer name",
         withLongFigures(recordDetail(), QStringLiteral("安鑫计划优选QV2405005-转让12（二期）新客专享加息标的"))},
        {"large red packets", withLargeRedPackets(fromAccountTab([](ViewController *vc) { M::jumpToCouponsSegementFromVC(vc); }))},
        {"large red packet picker", withLargeRedPackets(purchase(QStringLiteral("红包")))},
        {"reset login password", fromAccountTab([](ViewController *vc) { M::jumpToResetLoginPasswordVCFromVC(vc); })},
        {"reset pay password", fromAccountTab([](ViewController *vc) { M::jumpToResetPayPasswordVCFromVC(vc); })},
        {"forgotten pay password", fromAccountTab([](ViewController *vc) { M::jumpToForgetPayPasswordVCFromVC(vc); })},
    };
    return table;
}

// Far ahead, so that only the status makes a stamp.
constexpr qint64 kLater = 4102444800000; // 2100-01-01

CouponsTableViewCellViewModel redPacket(double amount, qint64 status, bool exchangeable)
{
    CouponsModel model;
    model.id = QStringLiteral("r");
    model.name = QStringLiteral("邀请奖励红包");
    model.amount = amount;
    model.limitmoney = 5000;
    model.condition = QStringLiteral("单笔投资满5000元可用");
    model.status = status;
    model.expireTime = kLater;
    model.type = exchangeable ? QStringLiteral("1") : QStringLiteral("0");
    model.canExcharge = exchangeable ? QStringLiteral("1") : QStringLiteral("0");
    return CouponsTableViewCellViewModel(model);
}

CouponsTableViewCellViewModel rateUp(double apr, qint64 status)
{
    UpRateModel model;
    model.id = QStringLiteral("u");
    model.name = QStringLiteral("1.5%加息券");
    model.upApr = apr;
    model.limitmoney = 10000;
    model.condition = QStringLiteral("单笔投资满10000元可用");
    model.status = status;
    model.expireTime = kLater;
    return CouponsTableViewCellViewModel::initUpRateModel(model);
}

// A widget that moves itself at each of its first `steps` paints (at every
// paint when steps < 0) and asks to be painted again, as a view that lays
// itself out again when drawn; in the middle of the window, over everything.
class MovesWhenPainted : public QWidget
{
public:
    MovesWhenPainted(QWidget *parent, int steps) : QWidget(parent), m_steps(steps)
    {
        setGeometry(10, 200, 40, 40);
        setAutoFillBackground(true);
    }
    int moves = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_steps < 0 || moves < m_steps) {
            ++moves;
            move(10, 200 + 20 * (moves % 5));
            update();
        }
    }

private:
    int m_steps;
};

// A widget whose first `steps` paints each move another widget, away from
// it, without asking for a paint of its own: a change only the paint itself makes.
class MovesAnotherWhenPainted : public QWidget
{
public:
    MovesAnotherWhenPainted(QWidget *parent, QWidget *other, int steps) : QWidget(parent), m_other(other), m_steps(steps)
    {
        setGeometry(10, 120, 40, 40);
        setAutoFillBackground(true);
    }
    int moves = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (moves < m_steps) {
            ++moves;
            m_other->move(200, 300 + 20 * moves);
        }
    }

private:
    QWidget *m_other;
    int m_steps;
};

QRect inWindow(QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// Visible top-level windows other than the app's own.
QStringList foreignWindows()
{
    QStringList found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != Window::instance() && w->isVisible())
            found.append(QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName()));
    }
    return found;
}

Button *promptButton(AlertController *prompt, const QString &title)
{
    for (Button *button : prompt->findChildren<Button *>()) {
        if (button->title() == title)
            return button;
    }
    return nullptr;
}

// The fingerprint prompt as the screen shows it: a card inside the app's
// window, no window of its own, its texts whole and drawn there on the
// card's white (not a black box).
void checkPromptOnScreen(AlertController *prompt)
{
    QVERIFY(prompt);
    QCOMPARE(prompt->objectName(), QStringLiteral("biometricsPrompt"));
    QCOMPARE(prompt->window(), static_cast<QWidget *>(Window::instance()));
    const QStringList foreign = foreignWindows();
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(QLatin1String(", "))));
    const QImage picture = shownPicture(Window::instance());
    if (QTest::currentTestFailed())
        return;
    const QRect window = Window::instance()->rect();
    QLabel *reason = nullptr;
    for (QLabel *label : prompt->findChildren<QLabel *>()) {
        if (label->text() == QStringLiteral("请进行指纹识别"))
            reason = label;
    }
    QVERIFY2(reason, qPrintable(prompt->title() + QLatin1Char('/') + prompt->message()));
    QList<QWidget *> parts{reason, promptButton(prompt, QStringLiteral("确认指纹")), promptButton(prompt, QStringLiteral("取消"))};
    for (QWidget *part : parts) {
        QVERIFY(part && part->isVisible());
        const QRect area = inWindow(part);
        QVERIFY2(window.contains(area), qPrintable(part->objectName()));
        int light = 0, ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const int grey = qGray(picture.pixel(x, y));
                light += grey > 0xe0 ? 1 : 0;
                ink += grey < 0xb0 ? 1 : 0;
            }
        }
        const int pixels = area.width() * area.height();
        QVERIFY2(light * 2 > pixels, qPrintable(QStringLiteral("%1 of %2 pixels light").arg(light).arg(pixels)));
        QVERIFY2(ink >= 10, qPrintable(QStringLiteral("%1 pixels of ink").arg(ink)));
    }
    const QStringList faults = textFaults(prompt, picture);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

} // namespace

Q_DECLARE_METATYPE(CouponsTableViewCellViewModel)

class TestScreensFit : public QObject
{
    Q_OBJECT

    PhoneApp m_phone;

    void start(const QByteArray &size)
    {
        m_phone.start(size, [](TestApp &app) {
            g_app = &app;
            UserDefaults::resetStandard();
            registerEveryScene();
            app.recordWebPages();
            const auto guard = app.state().lock();
            app.account().authorized = true;
        });
    }



private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    void cleanup()
    {
        waitUntil(networkIdle, 3000);
        m_phone.end();
        g_app = nullptr;
    }

    // One coupon row at a time on a 320-point screen, as the lists and the
    // picker give it its width: every stamp, the exchange button with and
    // without a stamp, the rate-up tag without its unit, the picker's
    // narrower row with its expiry; and red packets of large amounts, in the
    // list and the picker, at 320 and 375 points, every figure whole.
    void couponRowFits_data()
    {
        QTest::addColumn<CouponsTableViewCellViewModel>("coupon");
        QTest::addColumn<unsigned>("cellType");
        QTest::addColumn<qint64>("couponsType");
        QTest::addColumn<int>("width");
        QTest::newRow("used") << redPacket(10, 1, false) << 0u << qint64(0) << 320;
        QTest::newRow("void") << redPacket(30, 2, false) << 0u << qint64(0) << 320;
        QTest::newRow("frozen") << redPacket(15, 3, false) << 0u << qint64(0) << 320;
        QTest::newRow("expired") << redPacket(88, -1, false) << 0u << qint64(0) << 320;
        QTest::newRow("exchangeable") << redPacket(20, 0, true) << 0u << qint64(0) << 320;
        QTest::newRow("used and exchangeable") << redPacket(20, 1, true) << 0u << qint64(0) << 320;
        QTest::newRow("large amount") << redPacket(10000, 1, false) << 0u << qint64(0) << 320;
        QTest::newRow("rate-up 0.5%") << rateUp(0.5, 0) << 0u << qint64(2) << 320;
        QTest::newRow("rate-up 1.5% used") << rateUp(1.5, 1) << 0u << qint64(2) << 320;
        QTest::newRow("picker rate-up 0.5%") << rateUp(0.5, 0) << 1u << qint64(2) << 320;
        QTest::newRow("picker red packet") << redPacket(20, 0, false) << 1u << qint64(0) << 320;
        for (const int width : {320, 375}) {
            for (const double amount : kLargeRedPackets) {
                for (const unsigned cellType : {0u, 1u}) {
                    QTest::addRow("%s %.2f at %d", cellType == 0 ? "red packet" : "picker red packet", amount, width)
                        << redPacket(amount, 0, amount < 10000) << cellType << qint64(0) << width;
                }
            }
        }
    }
    void couponRowFits()
    {
        QFETCH(CouponsTableViewCellViewModel, coupon);
        QFETCH(unsigned, cellType);
        QFETCH(qint64, couponsType);
        QFETCH(int, width);
        QWidget phone;
        phone.setAutoFillBackground(true);
        auto *cell = new CouponsTableViewCell(&phone);
        cell->setCellType(cellType);
        cell->setCouponsType(couponsType);
        cell->loadWithViewModel(coupon);
        const int height = CouponsTableViewCell::heightFor(coupon, cellType);
        phone.resize(width, height);
        cell->setGeometry(0, 0, width, height);
        phone.show();
        QVERIFY(QTest::qWaitForWindowExposed(&phone));
        const QImage picture = shownPicture(&phone);
        const QStringList faults = textFaults(&phone, picture);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The stamp and the button are on show where the row has them.
        QCOMPARE(cell->isStampShown(), cellType == 0 && !coupon.rightImage().isEmpty());
        QCOMPARE(cell->exchangeBtn()->isVisible(), cellType == 0 && coupon.canExchange());
        if (cell->isStampShown() && cell->exchangeBtn()->isVisible()) {
            const QRect stamp = cell->findChild<QWidget *>(QStringLiteral("rightImage"))->geometry();
            QVERIFY(!stamp.intersects(cell->exchangeBtn()->geometry()));
        }
    }

    // One row of a list, shown again for another coupon as a list reuses
    // its rows, then for the first again: laid out anew each time, every
    // figure whole, the first drawn as it was.
    void couponRowShownAgain_data()
    {
        QTest::addColumn<unsigned>("cellType");
        QTest::newRow("list") << 0u;
        QTest::newRow("picker") << 1u;
    }
    void couponRowShownAgain()
    {
        QFETCH(unsigned, cellType);
        QWidget phone;
        phone.setAutoFillBackground(true);
        auto *cell = new CouponsTableViewCell(&phone);
        cell->setCellType(cellType);
        cell->setCouponsType(0);
        const int height = CouponsTableViewCell::kHeight;
        phone.resize(320, height);
        cell->setGeometry(0, 0, 320, height);
        phone.show();
        QVERIFY(QTest::qWaitForWindowExposed(&phone));
        QImage first;
        QList<double> amounts = kLargeRedPackets;
        amounts.append(kLargeRedPackets.first());
        for (const double amount : amounts) {
            cell->loadWithViewModel(redPacket(amount, 0, false));
            const QImage picture = shownPicture(&phone);
            const QStringList faults = textFaults(&phone, picture);
            QVERIFY2(faults.isEmpty(), qPrintable(QString::number(amount, 'f', 2) + QStringLiteral(": ")
                                                  + faults.join(QLatin1Char('\n'))));
            if (first.isNull())
                first = picture;
        }
        QCOMPARE(shownPicture(&phone), first);
    }

    // Settling a window waits for a state, not a time: a view that moves at
    // its first few paints, or moves another, is settled once a round of
    // flushing and painting moves nothing more; one that moves at every
    // paint never settles, and the test fails there with a message instead
    // of going on.
    void settlingWaitsForAStillWindow()
    {
        start("320x568");
        auto *settles = new MovesWhenPainted(Window::instance()->overlayLayer(), 3);
        settles->show();
        settles->raise();
        SETTLE_WINDOW();
        QCOMPARE(settles->moves, 3);
        QCOMPARE(settles->pos(), QPoint(10, 260));
        delete settles;
        // Changes the round's own paint makes count too.
        auto *moved = new QWidget(Window::instance()->overlayLayer());
        moved->setGeometry(200, 300, 40, 40);
        auto *mover = new MovesAnotherWhenPainted(Window::instance()->overlayLayer(), moved, 3);
        moved->show();
        mover->show();
        moved->raise();
        mover->raise();
        SETTLE_WINDOW();
        QCOMPARE(mover->moves, 3);
        QCOMPARE(moved->pos(), QPoint(200, 360));
        delete mover;
        delete moved;
        auto *restless = new MovesWhenPainted(Window::instance()->overlayLayer(), -1);
        restless->show();
        restless->raise();
        QEXPECT_FAIL("", "a view that moves at every paint never settles", Continue);
        settleWindow();
        // Reached only after the expected failure; without it, this passing
        // check is an unexpected pass, and fails the test.
        QVERIFY(restless->moves > 0);
    }

    // A form that grows taller than the screen scrolls without a desktop bar:
    // nothing moves sideways, and the last button can be scrolled into view.
    void scrollingFormKeepsItsPlace()
    {
        start("375x667");
        screens().value(QStringLiteral("withdraw"))(m_phone.tabs);
        SETTLE_WINDOW();
        auto *form = current(m_phone.tabs)->view()->findChild<QScrollArea *>(QStringLiteral("formScroll"));
        QVERIFY(form);
        Button *cash = current(m_phone.tabs)->view()->findChild<Button *>(QStringLiteral("cashButton"));
        QVERIFY(cash);
        const QRect before(cash->mapTo(Window::instance(), QPoint(0, 0)), cash->size());
        QCOMPARE(form->verticalScrollBar()->maximum(), 0);

        tap(current(m_phone.tabs)->view()->findChild<Button *>(QStringLiteral("routFlagY")));
        SETTLE_WINDOW();
        QVERIFY(form->verticalScrollBar()->maximum() > 0);
        QCOMPARE(form->viewport()->width(), form->width());
        QCOMPARE(form->widget()->width(), form->width());
        const QRect during(cash->mapTo(Window::instance(), QPoint(0, 0)), cash->size());
        QCOMPARE(during.x(), before.x());
        QCOMPARE(during.width(), before.width());

        form->verticalScrollBar()->setValue(form->verticalScrollBar()->maximum());
        SETTLE_WINDOW();
        const QRect shown(form->viewport()->mapTo(Window::instance(), QPoint(0, 0)), form->viewport()->size());
        const QRect end(cash->mapTo(Window::instance(), QPoint(0, 0)), cash->size());
        QVERIFY2(shown.contains(end), qPrintable(QStringLiteral("button at %1,%2 %3x%4")
                                                      .arg(end.x()).arg(end.y()).arg(end.width()).arg(end.height())));
    }

    // 指纹密码 with the desktop's own fingerprint check on the smallest phone:
    // the prompt is a card inside the window and 确认指纹 turns the switch
    // on. Then, at the lock, the same prompt lies over the gesture pad inside
    // the window only, takes the touches while it shows, and once cancelled
    // leaves the pad to draw on.
    void fingerprintPromptInTheWindow()
    {
        const ScopedEnv biometrics("QUORVEL_BIOMETRICS", "1");
        Biometrics::resetForTests();
        start("320x568");
        screens().value(QStringLiteral("passwords"))(m_phone.tabs);
        SETTLE_WINDOW();
        auto *fingerSwitch = current(m_phone.tabs)->view()->findChild<FingerUISwitch *>();
        QVERIFY(fingerSwitch && fingerSwitch->isVisible());
        QVERIFY(!fingerSwitch->isOn());
        clickInWindow(fingerSwitch);
        checkPromptOnScreen(AlertController::topAlert());
        if (QTest::currentTestFailed())
            return;
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (!dir.isEmpty())
            windowPicture(Window::instance()).save(dir + QStringLiteral("/fingerprint_prompt_320.png"));
        clickInWindow(promptButton(AlertController::topAlert(), QStringLiteral("确认指纹")));
        SETTLE_WINDOW();
        QVERIFY(!AlertController::topAlert());
        QVERIFY(fingerSwitch->isOn());
        QVERIFY(AppPwdManageService::touchIdEnabled());

        AppPwdManageService::installAsGestureStore();
        AppPwdManageService::setPSW(QStringLiteral("0124"));
        AppDelegate delegate;
        delegate.showGestureView();
        delegate.showFingerVerifyView();
        SETTLE_WINDOW();
        QVERIFY(delegate.gestureVC());
        AliPayViews *pad = delegate.gestureVC()->gridView();
        QVERIFY(pad && pad->isVisible());
        checkPromptOnScreen(AlertController::topAlert());
        if (QTest::currentTestFailed())
            return;
        // While the prompt shows, the dimmed screen takes the touches.
        QWindow *window = Window::instance()->windowHandle();
        const auto centre = [pad](int item) { return pad->mapTo(pad->window(), pad->items().at(item)->geometry().center()); };
        QTest::mousePress(window, Qt::LeftButton, {}, centre(0));
        QTest::mouseMove(window, centre(1));
        QTest::mouseRelease(window, Qt::LeftButton, {}, centre(1));
        QVERIFY(pad->btnArray().isEmpty());

        clickInWindow(promptButton(AlertController::topAlert(), QStringLiteral("取消")));
        SETTLE_WINDOW();
        QVERIFY(!AlertController::topAlert());
        QVERIFY(!delegate.bgView());
        QVERIFY(foreignWindows().isEmpty());
        // The pad takes a drawing: the points it passes join the line.
        QTest::mousePress(window, Qt::LeftButton, {}, centre(0));
        for (int item : {1, 2, 4})
            QTest::mouseMove(window, centre(item));
        QCOMPARE(pad->btnArray().size(), 4);
        QTest::mouseRelease(window, Qt::LeftButton, {}, centre(4));
        SETTLE_WINDOW();
    }

    // A line reads as the text: on the purchase form of a product of
    // 12,345,678.00 to 9,876,543,210,000.00, the range 投资区间 parts after
    // its dash if at all (no line starts with a dash that reads as a minus),
    // and an unfolded fund-flow record keeps "应付利息19.56元" together, a
    // space between the figure and its unit or not (no line starts with its
    // unit), read from the lines the labels draw with the tests' own pattern
    // of a figure and its unit.
    void lineReadsAsItsText_data()
    {
        addRowsAtPhoneSizes("screen", {"purchase range", "money record", "money record, a space before the unit"});
    }
    void lineReadsAsItsText()
    {
        QFETCH(QByteArray, size);
        QFETCH(QString, screen);
        start(size);
        QLabel *label = nullptr;
        if (screen == QLatin1String("purchase range")) {
            {
                SandboxState &state = m_phone.app->state();
                const auto guard = state.lock();
                QJsonArray products = state.market.products;
                QJsonObject first = products.at(0).toObject();
                first.insert(QStringLiteral("amount"), 9876543210000.00);
                first.insert(QStringLiteral("remainAmount"), 9876543210000.00);
                first.insert(QStringLiteral("minAmount"), 12345678.00);
                first.insert(QStringLiteral("maxAmount"), 9876543210000.00);
                products.replace(0, first);
                state.market.products = products;
            }
            screens().value(QStringLiteral("purchase"))(m_phone.tabs);
            SETTLE_WINDOW();
            for (TableViewCell *cell : Window::instance()->findChildren<TableViewCell *>()) {
                if (cell->isVisible() && cell->textLabel()->text() == QStringLiteral("投资区间"))
                    label = cell->detailTextLabel();
            }
            QVERIFY(label);
            QCOMPARE(label->text(), QStringLiteral("12,345,678.00元-9,876,543,210,000.00元"));
        } else {
            const QString interest = screen.endsWith(QStringLiteral("unit")) ? QStringLiteral("应付利息 19.56 元")
                                                                               : QStringLiteral("应付利息19.56元");
            const QString remark = claimRecordRemark(Window::instance()->width(), interest);
            QVERIFY2(!remark.isEmpty(), "no amounts put the unit at a line's start");
            {
                const auto guard = m_phone.app->state().lock();
                m_phone.app->account().moneyRecords.prepend(QJsonObject{{"name", QStringLiteral("购买债权")},
                                                                  {"money", -1009.56},
                                                                  {"addTime", m_phone.app->state().now()},
                                                                  {"remark", remark}});
            }
            screens().value(QStringLiteral("money records"))(m_phone.tabs);
            SETTLE_WINDOW();
            const auto rowCell = [] {
                for (auto *cell : Window::instance()->findChildren<MoneyRecordTableViewCell *>()) {
                    if (cell->isVisible() && cell->arrow()->tag() == 0)
                        return cell;
                }
                return static_cast<MoneyRecordTableViewCell *>(nullptr);
            };
            QVERIFY(waitUntil([&] { return rowCell() != nullptr; }, 5000));
            tap(rowCell()->arrow());
            SETTLE_WINDOW();
            QVERIFY(rowCell() && rowCell()->contentV()->isVisible());
            label = rowCell()->contentLabel();
            // Broken wherever the script lets it, a line would start with "元".
            const QStringList naive = naiveLines(label->text(), label->font(), label->width());
            QVERIFY2(std::any_of(naive.cbegin(), naive.cend(), [](const QString &line) { return line.startsWith(QStringLiteral("元")); }),
                     qPrintable(naive.join(QLatin1Char('|'))));
        }
        const QImage picture = windowPicture(Window::instance());
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (!dir.isEmpty())
            picture.save(QStringLiteral("%1/lines_%2_%3.png").arg(dir, QString::fromLatin1(size), QString(screen).replace(' ', '_')));
        const QString whole = label->text();
        const QString drawn = Label::shown(label).text;
        const QString fault = figureFault(whole, drawn);
        QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(": ") + QString(drawn).replace('\n', '|')));
        // Every line as drawn, read with the test's own pattern.
        static const QRegularExpression unitFirst(QStringLiteral("^(?:万元|个月|元|天|笔|期|‰|%)"));
        static const QRegularExpression dashFirst(QStringLiteral("^[-~]"));
        const QStringList lines = drawn.split(QLatin1Char('\n'));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QVERIFY2(!unitFirst.match(lines.at(i)).hasMatch() && !dashFirst.match(lines.at(i)).hasMatch(),
                     qPrintable(lines.join(QLatin1Char('|'))));
        }
        const QStringList faults = textFaults(Window::instance(), picture);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The label draws those lines, as a plain label of them draws them,
        // and a label that wraps does not draw the lines a layout that
        // breaks wherever the script lets it makes.
        const QImage shownLines = twinPicture(label, drawn, Label::shown(label).font);
        QCOMPARE(labelPicture(label), shownLines);
        if (label->wordWrap()) {
            const QString naive = naiveLines(whole, label->font(), label->width()).join(QLatin1Char('\n'));
            QVERIFY(twinPicture(label, naive, label->font()) != shownLines);
        }
    }

    void screenFits_data() { addRowsAtPhoneSizes("screen", screens().keys()); }
    void screenFits()
    {
        QFETCH(QByteArray, size);
        QFETCH(QString, screen);
        start(size);
        screens().value(screen)(m_phone.tabs);
        SETTLE_WINDOW();
        const QImage picture = windowPicture(Window::instance());
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (!dir.isEmpty())
            picture.save(QStringLiteral("%1/fit_%2_%3.png").arg(dir, QString::fromLatin1(size), QString(screen).replace(' ', '_')));
        const QStringList faults = textFaults(Window::instance(), picture);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QUORVEL_TEST_MAIN(TestScreensFit)
#include "tst_screensfit.moc"
