#pragma once

#include "platform/TabBarController.h"
#include "ui/NormalAlertView.h"

#include <QPointer>
#include <QString>

struct Notification;

// The app's root screen: the four tabs (home, products, my account, more),
// the login gate in front of the account tab, and the one observer of the
// app's global notifications:
//   "TokenInvalid", "UserLogout"    -> userLogout()
//   "ShowAlertViewWithErrorType"    -> showNvAlertView()
//   "LoginScuess"                   -> userLoginScuess()
//   "FrozenModuleNotice"            -> frozenModule()
// Loading its view also starts the download of the repayment-type texts.
class CustomTabBarVC : public TabBarController, public NormalAlertViewDelegate
{
    Q_OBJECT
public:
    // Tab indexes (= tags).
    enum Tab { Home = 0, Product = 1, UserInfo = 2, More = 3 };

    explicit CustomTabBarVC(QObject *parent = nullptr);

    // The last user-state code received (0 until the first one).
    qint64 userType() const { return m_userType; }

    // Sets up the item of the tab at `tag`: the not-selected image as drawn,
    // the selected one tinted with the theme's auxiliary colour, the selected
    // title in the theme's main colour.
    void createTabBarItemWithTitle(const QString &title, const QString &unSelectedImage,
                                   const QString &selectedImage, int tag);

    // Logs the user out at once, takes the selected tab back to its root
    // 0.1 s later and 0.5 s after that shows the home tab under the login
    // screens (unless the login screens are already up).
    void userLogout(const Notification *notification = nullptr);
    // Reads the notification's object as a decimal code, keeps it and offers
    // the matching account step.
    void showNvAlertView(const Notification &notification);
    // 100 open the payment account, 101 bind a bank card, 103 set the trading
    // password; other codes are ignored.
    void filterUserStatusWithErrorType(qint64 code);
    void normalAlertViewOkClicked(NormalAlertView *alert) override;
    void normalAlertViewCancelClicked(NormalAlertView *alert) override;
    // The last controller of the selected tab's navigation stack.
    ViewController *getCurrentViewController() const;
    // 0.1 s after a login: asks for a gesture password when none is saved.
    void userLoginScuess(const Notification &notification);
    // Logs out on the account tab's root screen, otherwise leaves the current screen.
    void frozenModule(const Notification &notification);

    void downloadAreaData() {}
    void downloadRepayTypesJson();

    // The content of the alert shown for a user-state code; empty for codes without one.
    static QString alertContentForUserType(qint64 code);

protected:
    void viewDidLoad() override;
    // The login gate: the account tab needs a logged-on user.
    bool shouldSelect(int index) override;

private:
    // Presents the login screens over the tab bar, once: while the screens
    // shown for an earlier request are still up, nothing more is presented.
    void presentLoginOnce();

    qint64 m_userType = 0;
    QPointer<ViewController> m_loginScreens;
};
