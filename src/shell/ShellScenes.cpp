/*
 * Registers the shell's own storyboard scenes and fills each gap in the routing table with a
 * PlaceholderSceneVC. registerShellScenes asks Storyboard about each listed scene and registers
 * only where nothing exists yet, so features must register their scenes first. The file also
 * provides the shell's resource loading, the hotline setting and the login-presenter hook.
 */
#include "ShellScenes.h"

#include "FeedBackVC.h"
#include "MoreViewController.h"
#include "PlaceholderSceneVC.h"
#include "ShellNibs.h"
#include "routing/ShellRouting.h"
#include "core/NvAppService.h"
#include "platform/Settings.h"
#include "platform/Storyboard.h"

#include <utility>

static void initShellQrc()
{
    // The static initializer runs Q_INIT_RESOURCE only once, however many times this function is
    // called.
    static const bool done = [] {
        Q_INIT_RESOURCE(shell);
        return true;
    }();
    Q_UNUSED(done);
}

void initShellResources() { initShellQrc(); }

namespace ShellSettings {
// A deployment setting with a built-in default. It is trimmed so stray whitespace stays out of the
// displayed number and the tel: URL.
QString hotline() { return Settings::value("QUORVEL_HOTLINE", QStringLiteral("400-820-6688")).trimmed(); }
} // namespace ShellSettings

namespace {

// Every storyboard scene the routers open, by storyboard.
const std::pair<const char *, const char *> kRoutedScenes[] = {
    {"product", "ProductDetailVC"},
    {"product", "InvestmentRecordVC"},
    {"product", "RepaymentPlanVC"},
    {"product", "PurchaseProductsVC"},
    {"product", "CouponsListVC"},
    {"product", "ProjectDetailSegementVC"},
    {"more", "NoticeListVC"},
    {"userInfo", "AccountSafeViewController"},
    {"userInfo", "PersonalMessageVC"},
    {"userInfo", "LoanManageVC"},
    {"userInfo", "AssetStatisticsVC"},
    {"userInfo", "TransferAssetsSegementVC"},
    {"userInfo", "PaybackSegementVC"},
    {"userInfo", "AutoTenderHomepageVC"},
    {"userInfo", "AutoTenderParamsSettingDetailVC"},
    {"userInfo", "AutoTenderLogVC"},
    {"userInfo", "AutoTenderParamsSettingVC"},
    {"userInfo", "MyCouponsListVC"},
    {"userInfo", "CouponsSegementVC"},
    {"userInfo", "AssignedClaimVC"},
    {"userInfo", "ManagePwdVC"},
    {"userInfo", "AccountRealNameTableViewController"},
    {"userInfo", "AddBankCardVC"},
    {"userInfo", "VTQAddBankCardVC"},
    {"userInfo", "TransferRechargeSegementVC"},
    {"userInfo", "CashTableViewController"},
    {"userInfo", "RechargeRecordSegementVC"},
    {"userInfo", "InvestmentManagementSegementVC"},
    {"userInfo", "MoneyRecordVC"},
    {"userInfo", "InvestRecordDetailVC"},
    {"userInfo", "RepaymentViewController"},
    {"userInfo", "BorrowDetailViewController"},
    {"userInfo", "SetPayPasswordVC"},
    {"userInfo", "ResetPayWordVC"},
    {"userInfo", "ResetLoginPassVC"},
    {"userInfo", "TransferDetailVC"},
    {"userInfo", "ForgetPayPwdVC"},
    {"userInfo", "MyBankListVC"},
    {"LoginAndRegister", "RegisterViewController"},
    {"LoginAndRegister", "ForgetPasswordViewController"},
    {"LoginAndRegister", "NextRegisterViewController"},
    {"LoginAndRegister", "ResetPasswordViewController"},
};

// Each tab's first screen, as the tab bar builds it (inside the tab's
// navigation controller). Until the feature that owns a tab registers its
// screen, the tab shows the named placeholder, so the bar, the tab-bar alerts
// and the pops on log-out and frozen modules work there as everywhere else.
struct TabRootScene {
    // These fields are the storyboard name, the scene identifier and the title given to the
    // placeholder.
    const char *storyboard;
    const char *scene;
    const char *title;
};
const TabRootScene kTabRootScenes[] = {
    {"home", "HomePageVC", "首页"},
    {"product", "ProductSegementVC", "产品列表"},
    {"userInfo", "MyAccountInfoVC", "我的账户"},
};

void registerPlaceholder(const QString &storyboard, const QString &scene, bool initial = false)
{
    // Captures the scene name by value, so each call to the factory builds a new placeholder.
    // initial marks the scene as the storyboard's first screen.
    Storyboard::registerScene(storyboard, scene, [scene] { return new PlaceholderSceneVC(scene); }, initial);
}

} // namespace

void registerShellScenes()
{
    // Resources are loaded first so screens built by these factories can find their images.
    initShellQrc();
    // Passing true makes MoreViewController the initial scene of "more".
    Storyboard::registerScene(QStringLiteral("more"), QStringLiteral("MoreViewController"),
                              [] { return new MoreViewController; }, true);
    Storyboard::registerScene(QStringLiteral("more"), QStringLiteral("FeedBackVC"), [] { return new FeedBackVC; });
    registerShellNibs();

    // Only missing scenes get a placeholder, so a feature's real screen registered earlier is
    // kept.
    for (const auto &[storyboard, scene] : kRoutedScenes) {
        const QString board = QString::fromLatin1(storyboard);
        const QString id = QString::fromLatin1(scene);
        if (!Storyboard::hasScene(board, id))
            registerPlaceholder(board, id);
    }
    for (const TabRootScene &root : kTabRootScenes) {
        const QString board = QString::fromLatin1(root.storyboard);
        const QString id = QString::fromLatin1(root.scene);
        const QString title = QString::fromUtf8(root.title);
        // A tab counts as covered if its storyboard has an initial scene, a scene named after the
        // storyboard, or the listed scene. For example, if "home" already has an initial scene, no
        // HomePageVC placeholder is added.
        if (Storyboard::initialScene(board).isEmpty() && !Storyboard::hasScene(board, board) &&
            !Storyboard::hasScene(board, id))
            Storyboard::registerScene(
                board, id,
                [id, title] {
                    auto *placeholder = new PlaceholderSceneVC(id);
                    // The placeholder takes the tab's name as its title, while its label shows the
                    // scene id.
                    placeholder->setTitle(title);
                    return placeholder;
                },
                true);
    }
    // The login flow needs an initial scene to present.
    if (Storyboard::initialScene(QStringLiteral("LoginAndRegister")).isEmpty() &&
        !Storyboard::hasScene(QStringLiteral("LoginAndRegister"), QStringLiteral("LoginViewController")))
        registerPlaceholder(QStringLiteral("LoginAndRegister"), QStringLiteral("LoginViewController"), true);
}

void installShellHooks()
{
    // NvAppService::toLoginVC goes through this presenter, so login screens are shown by
    // ShellRouting.
    NvAppService::setLoginPresenter([](ViewController *from) { ShellRouting::presentLogin(from); });
}
