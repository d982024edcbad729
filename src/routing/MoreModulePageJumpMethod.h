/*
 * Declares the More tab's static routes; each takes the controller to push from and returns the
 * controller that ShellRouting yields.
 */
#pragma once

#include <QString>

class ViewController;

// Routes of the More tab.
class MoreModulePageJumpMethod
{
public:
    static ViewController *jumpToAccountSafeVCFromVC(ViewController *vc);
    static ViewController *jumpToNoticeListVCFromVC(ViewController *vc);
    static ViewController *jumpToFeedBackVCFromVC(ViewController *vc);
    static ViewController *jumpToWebVCFromVC(ViewController *vc, const QString &destination, const QString &title);
};
