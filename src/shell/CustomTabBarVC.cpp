/*
 * Builds the app's root tab bar. It has four tabs from kTabs, each rooted in the storyboard of the
 * same name, with titles and skin-tinted selected images. It observes the default
 * NotificationCenter for logout, token-invalid, login, user-status and frozen-module notices and
 * routes each to a handler. Those handlers clear the profile, pop navigation stacks, present
 * login, show an alert or jump to account screens. Selecting the account tab while logged off
 * presents login instead of switching, and presentLoginOnce keeps a second login screen from
 * stacking on one still shown. viewDidLoad also starts the area and repayment-type downloads.
 */
#include "CustomTabBarVC.h"

#include "routing/MyAccountPageJumpMethod.h"
#include "routing/ProductPageJumpMethod.h"
#include "ShellStartupResources.h"
#include "AppPwdManageService.h"
#include "PlaceholderSceneVC.h"

#include "api/P2PAccountService.h"
#include "core/NvAppService.h"
#include "core/NvAppSkinColor.h"
#include "core/NvAppUserProfile.h"
#include "core/UIImage_Tint.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Storyboard.h"
#include "ui/CustomNavigationVC.h"
#include "ui/UiImage.h"

#include <QDebug>

namespace {

// Each entry gives the storyboard name, the item title, and the names of the unselected and
// selected images.
struct TabEntry {
    const char *storyboard;
    const char *title;
    const char *image;
    const char *selectedImage;
};

// An entry's position in this array is both its tab index and its item's tag.
const TabEntry kTabs[] = {
    {"home", "首页", "home-0", "tab_home_click"},
    {"product", "产品列表", "list-0", "tab_list_click"},
    {"userInfo", "我的账户", "my-0", "tab_account_click"},
    {"more", "更多", "more-0", "tab_more_click"},
};

// Whether the object is of the named class or derives from it; the name is
// compared without namespaces (the account tab's screens live in a feature
// library the shell does not link against at compile time).
bool isKindOfClassNamed(const QObject *object, QLatin1StringView name)
{
    // The walk goes up the metaObject chain, so subclasses match too. For example, a class
    // deriving from "acct::MyAccountInfoVC" matches "MyAccountInfoVC" at its superclass step.
    for (const QMetaObject *mo = object->metaObject(); mo; mo = mo->superClass()) {
        QLatin1StringView className(mo->className());
        // lastIndexOf strips nested namespaces too: "a::b::X" becomes "X".
        const qsizetype colon = className.lastIndexOf(QLatin1StringView("::"));
        if (colon >= 0)
            className = className.sliced(colon + 2);
        if (className == name)
            return true;
    }
    return false;
}

// The tab's root as its storyboard delivers it: the scene named like the
// storyboard (a navigation stack). A storyboard that only names an initial
// screen gets that screen in a navigation stack; none at all an empty tab, so
// the tab indexes (the login gate relies on them) hold.
ViewController *tabRoot(const QString &board)
{
    // A named scene that fails to instantiate falls through to the initial scene.
    if (Storyboard::hasScene(board, board))
        if (ViewController *root = Storyboard::instantiate(board, board))
            return root;
    ViewController *initial =
        Storyboard::initialScene(board).isEmpty() ? nullptr : Storyboard::instantiateInitial(board);
    if (initial) {
        // An initial scene that is already a navigation stack is used as it is; any other is
        // wrapped, so every non-empty tab root is a navigation stack.
        if (qobject_cast<NavigationController *>(initial))
            return initial;
        return new CustomNavigationVC(initial);
    }
    qWarning() << "CustomTabBarVC: no scene" << board << "in storyboard" << board;
    // The empty placeholder keeps the tab count at four.
    auto *empty = new ViewController;
    empty->setObjectName(board);
    return empty;
}

QPixmap pixmapFrom(const QImage &image)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(image.devicePixelRatio());
    return pixmap;
}

} // namespace

CustomTabBarVC::CustomTabBarVC(QObject *parent)
    : TabBarController(parent)
{
    initShellStartupResources();
}

void CustomTabBarVC::viewDidLoad()
{
    TabBarController::viewDidLoad();

    // All roots are set before any item is created, so each setTabBarItem(tag, ...) refers to a
    // tab that already exists.
    QList<ViewController *> tabs;
    for (const TabEntry &tab : kTabs) {
        const QString board = QString::fromUtf8(tab.storyboard);
        tabs.append(tabRoot(board));
    }
    setViewControllers(tabs);

    int tag = 0;
    for (const TabEntry &tab : kTabs)
        createTabBarItemWithTitle(QString::fromUtf8(tab.title), QString::fromUtf8(tab.image),
                                  QString::fromUtf8(tab.selectedImage), tag++);

    NotificationCenter &center = NotificationCenter::defaultCenter();
    // TokenInvalid and UserLogout share one handler, which passes the notification but never reads
    // it.
    center.addObserver(this, QStringLiteral("TokenInvalid"), [this](const Notification &n) { userLogout(&n); });
    center.addObserver(this, QStringLiteral("UserLogout"), [this](const Notification &n) { userLogout(&n); });
    center.addObserver(this, QStringLiteral("ShowAlertViewWithErrorType"),
                       [this](const Notification &n) { showNvAlertView(n); });
    center.addObserver(this, QStringLiteral("LoginScuess"), [this](const Notification &n) { userLoginScuess(n); });
    center.addObserver(this, QStringLiteral("FrozenModuleNotice"), [this](const Notification &n) { frozenModule(n); });

    downloadAreaData();
    downloadRepayTypesJson();
}

void CustomTabBarVC::createTabBarItemWithTitle(const QString &title, const QString &unSelectedImage,
                                               const QString &selectedImage, int tag)
{
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    TabBarItem item;
    item.title = title;
    item.image = UiImage::pixmap(unSelectedImage);
    const QImage selected = UiImage::named(selectedImage);
    // If the selected image is missing, selectedImage keeps its default.
    if (!selected.isNull())
        item.selectedImage = pixmapFrom(Tint::imageWithTintColor(selected, skin.auxiliaryColor()));
    item.selectedTitleColor = skin.mainColor();
    item.tag = tag;
    setTabBarItem(tag, item);
}

bool CustomTabBarVC::shouldSelect(int index)
{
    // Only the account tab is gated. Answering false keeps the current tab selected.
    if (index == UserInfo && !NvAppUserProfile::sharedInstance().isLogon()) {
        presentLoginOnce();
        return false;
    }
    return true;
}

void CustomTabBarVC::presentLoginOnce()
{
    // A login screen presented earlier that is still on screen means nothing more is done.
    if (m_loginScreens && m_loginScreens->presentingViewController())
        return;
    ViewController *before = presentedViewController();
    NvAppService::toLoginVC(this);
    ViewController *after = presentedViewController();
    // If toLoginVC presented nothing new, the record is cleared, so the next call tries again.
    m_loginScreens = after != before ? after : nullptr;
}

void CustomTabBarVC::userLogout(const Notification *notification)
{
    Q_UNUSED(notification);
    // The user is told when the logout could not go the usual way: that
    // nothing was left all the same, or what was.
    switch (NvAppUserProfile::sharedInstance().cleanUp()) {
    case NvAppUserProfile::LogoutResult::Saved:
        break;
    case NvAppUserProfile::LogoutResult::FilesRemoved:
        Hud::showInfo(QStringLiteral("已退出登录，本机未保留登录信息"));
        break;
    case NvAppUserProfile::LogoutResult::TokensLeft:
        Hud::showError(QStringLiteral("本机保存的登录信息未能清除"));
        break;
    }
    // After 0.1 s the selected stack pops to its root, animated. 0.5 s later the Home tab is
    // selected and login is presented.
    MainQueue::after(0.1, this, [this] {
        if (auto *nav = qobject_cast<NavigationController *>(selectedViewController()))
            nav->popToRoot(true);
        MainQueue::after(0.5, this, [this] {
            setSelectedIndex(Home);
            presentLoginOnce();
        });
    });
}

QString CustomTabBarVC::alertContentForUserType(qint64 code)
{
    switch (code) {
    case 100:
        return QStringLiteral("您尚未开通支付账户，请开通");
    case 101:
        return QStringLiteral("请先绑定银行卡");
    case 103:
        return QStringLiteral("请先设置交易密码");
    default:
        return {};
    }
}

void CustomTabBarVC::showNvAlertView(const Notification &notification)
{
    // Read like the platform's integerValue: leading blanks, an optional sign,
    // then the leading digits ("101x" is 101); no number at all reads as 0,
    // which shows nothing.
    const QString text = notification.object.toString();
    // For example, "  +101x" skips two blanks (i = 2), takes "+101" (end = 6) and reads 101. "abc"
    // takes nothing and reads 0.
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    qsizetype end = i;
    if (end < text.size() && (text.at(end) == QLatin1Char('-') || text.at(end) == QLatin1Char('+')))
        ++end;
    // The 18-character cap, sign included, keeps the number within qint64 range.
    while (end < text.size() && text.at(end) >= QLatin1Char('0') && text.at(end) <= QLatin1Char('9') &&
           end - i < 18)
        ++end;
    const qint64 code = text.mid(i, end - i).toLongLong();
    // The code is kept for normalAlertViewOkClicked, which picks its jump from it.
    m_userType = code;
    filterUserStatusWithErrorType(code);
}

void CustomTabBarVC::filterUserStatusWithErrorType(qint64 code)
{
    const QString content = alertContentForUserType(code);
    // Only codes 100, 101 and 103 have text. Any other code shows nothing, though m_userType still
    // holds it.
    if (content.isEmpty())
        return;
    // this is passed as the alert's delegate, so the OK and cancel callbacks below come here.
    NormalAlertView::show(false, QString(), QStringLiteral("温馨提示"), content, QStringLiteral("取消"),
                          QStringLiteral("确定"), this);
}

void CustomTabBarVC::normalAlertViewOkClicked(NormalAlertView *alert)
{
    Q_UNUSED(alert);
    NormalAlertView::dismiss(true);
    ViewController *current = getCurrentViewController();
    // The switch uses the code of the most recent user-status notice.
    switch (m_userType) {
    case 100:
        MyAccountPageJumpMethod::jumpToAccountRealNameTableViewControllerFromVC(current);
        break;
    case 101: {
        const QString url =
            NvAppService::sharedInstance().urlForWebView(QStringLiteral("/app/account/addBank.html"), {});
        ProductPageJumpMethod::jumpToPayWebviewVC(current, url, QStringLiteral("绑卡"), QStringLiteral("我的银行卡"));
        break;
    }
    case 103:
        MyAccountPageJumpMethod::jumpToManagePwdVCFromVC(current);
        break;
    default:
        break;
    }
}

void CustomTabBarVC::normalAlertViewCancelClicked(NormalAlertView *alert)
{
    Q_UNUSED(alert);
    NormalAlertView::dismiss(true);
}

ViewController *CustomTabBarVC::getCurrentViewController() const
{
    ViewController *selected = selectedViewController();
    // An empty navigation stack is returned itself.
    if (auto *nav = qobject_cast<NavigationController *>(selected))
        return nav->topViewController() ? nav->topViewController() : nav;
    return selected;
}

void CustomTabBarVC::userLoginScuess(const Notification &notification)
{
    Q_UNUSED(notification);
    MainQueue::after(0.1, this, [this] {
        // When no gesture pattern is saved after login, gesture setup opens from the tab bar with
        // argument 2 and an empty completion.
        if (!AppPwdManageService::isSave())
            MyAccountPageJumpMethod::jumpToSetGesturePwdFromVC(this, 2, [] {});
    });
}

void CustomTabBarVC::frozenModule(const Notification &notification)
{
    Q_UNUSED(notification);
    ViewController *current = getCurrentViewController();
    if (!current)
        return;
    // The account tab's root, or the placeholder standing in for it.
    const bool accountRoot = isKindOfClassNamed(current, QLatin1StringView("MyAccountInfoVC")) ||
                             (qobject_cast<PlaceholderSceneVC *>(current) &&
                              current->objectName() == QLatin1StringView("MyAccountInfoVC"));
    if (accountRoot) {
        // A frozen module on the account root logs out completely. On any other screen, only that
        // screen is popped.
        userLogout();
        return;
    }
    // A screen outside a navigation stack stays where it is.
    if (NavigationController *nav = current->navigationController())
        nav->pop(true);
}

void CustomTabBarVC::downloadRepayTypesJson()
{
    P2PAccountService::getRepayTypesWithVesion(0);
}
