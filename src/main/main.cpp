// The program entry: registers every library's scenes and hooks, then hands
// control to the application delegate through the platform's main loop.
#include <QApplication>
#include <QVariantMap>

#include "platform/Application.h"
#include "platform/Network.h"
#include "platform/Window.h"
#include "shell/AppDelegate.h"

#include "ui/UiNibs.h"
#include "ui/BaseViewNibs.h"
#include "account/AccountRouting.h"
#include "core/NvLogMask.h"
#include "account/AccountScenes.h"
#include "autotender/AutoTenderScenes.h"
#include "funds/FundsScenes.h"
#include "invest/InvestScenes.h"
#include "myaccount/MyAccountScenes.h"
#include "routing/MoreModulePageJumpMethod.h"
#include "routing/ProductPageJumpMethod.h"
#include "shell/ShellScenes.h"
#include "core/UserBehaviorAnalysis.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QPixmap>
#include <QTimer>

#include <memory>

namespace {

void registerEverything()
{
    registerUiNibs();
    registerBaseViewNibs();
    // Features first: the shell fills in placeholders only for scenes nobody registered.
    registerAccountScenes();
    registerInvestScenes();
    registerFundsScenes();
    registerMyAccountScenes();
    registerAutoTenderScenes();
    registerShellScenes();
    installShellHooks();
    // Screens entering and leaving, and every control action, reach the usage tracker.
    UserBehaviorAnalysis::install();
    // The access screens open their terms and signed pages in the app's web page.
    AccountRouting::setWebPageOpener(
        [](ViewController *from, const QString &url, const QString &title, AccountRouting::WebPage kind) {
            if (kind == AccountRouting::WebPage::Pay)
                ProductPageJumpMethod::jumpToPayWebviewVC(from, url, title);
            else
                MoreModulePageJumpMethod::jumpToWebVCFromVC(from, url, title);
        });
}

// QUORVEL_SCREENSHOT=path: saves what the window shows once start-up has
// settled (after the introduction check), for people to look at.
void scheduleScreenshot()
{
    const QString path = qEnvironmentVariable("QUORVEL_SCREENSHOT");
    if (path.isEmpty())
        return;
    QTimer::singleShot(2500, qApp, [path] {
        if (!Window::hasInstance())
            return;
        if (!Window::instance()->grab().save(path))
            qWarning().noquote() << "Cannot save the screenshot to" << path;
    });
}

} // namespace

int main(int argc, char *argv[])
{
    // stderr gets what the log gets: secrets and personal numbers masked.
    NvLogMask::installMessageFilter();
    return Application::main(argc, argv, [] {
        registerEverything();
        scheduleScreenshot();
        // The window and its controllers go while the application still exists;
        // so do the open HTTPS connections: closed later, from the network
        // thread's clean-up after the application is gone, they would reach
        // for an application object that no longer exists.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            Window::reset();
            Network::closeConnections();
        });
        return std::unique_ptr<ApplicationDelegate>(new AppDelegate);
    });
}
