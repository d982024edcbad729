/*
 * Pushes the More tab's screens: account settings from the userInfo group with its own title, the
 * notice list and feedback from the more group with pushScene's defaults, and a web page through
 * pushWebPage.
 */
#include "MoreModulePageJumpMethod.h"

#include "ShellRouting.h"

ViewController *MoreModulePageJumpMethod::jumpToAccountSafeVCFromVC(ViewController *vc)
{
    // Same scene name as MyAccountPageJumpMethod::jumpToAccountSafeVCFromVC, but pushed with a
    // different title string.
    return ShellRouting::pushScene(vc, QStringLiteral("userInfo"), QStringLiteral("AccountSafeViewController"),
                                   QStringLiteral("账户设置"));
}

ViewController *MoreModulePageJumpMethod::jumpToNoticeListVCFromVC(ViewController *vc)
{
    return ShellRouting::pushScene(vc, QStringLiteral("more"), QStringLiteral("NoticeListVC"));
}

ViewController *MoreModulePageJumpMethod::jumpToFeedBackVCFromVC(ViewController *vc)
{
    return ShellRouting::pushScene(vc, QStringLiteral("more"), QStringLiteral("FeedBackVC"));
}

ViewController *MoreModulePageJumpMethod::jumpToWebVCFromVC(ViewController *vc, const QString &destination,
                                                            const QString &title)
{
    return ShellRouting::pushWebPage(vc, destination, title, false, ShellRouting::TabBar::Hidden);
}
