#pragma once

#include <QString>

#include <functional>

class ViewController;

// How the access screens open each other. They live on one navigation stack
// (the presented "LoginAndRegister" flow), so they push the storyboard's
// scenes themselves, as the routers would, without depending on the shell.
namespace AccountRouting {

inline const QString kStoryboard = QStringLiteral("LoginAndRegister");

// Pushes the scene with this identifier on the screen's navigation stack,
// animated. Answers the pushed screen (nullptr when there is no stack).
ViewController *pushScene(ViewController *from, const QString &identifier,
                          const std::function<void(ViewController *)> &configure = {});

// The account tab's storyboard, where the security screens live.
inline const QString kUserInfoStoryboard = QStringLiteral("userInfo");

enum class TabBar { Shown, Hidden };

// Pushes a scene of the account tab with the title (when not empty; else the
// screen's own) and tab bar the app's routers give it, animated. Answers the pushed screen (nullptr when there
// is no stack or no such scene).
ViewController *pushUserInfoScene(ViewController *from, const QString &identifier, const QString &title,
                                  TabBar tabBar);

// Opens an in-app web page above `from`: a plain page (going back allowed)
// or a signed money page (going back leaves the page at once).
// The shell installs the app's web page; without one a bare page is pushed.
enum class WebPage { Plain, Pay };
using WebPageOpener =
    std::function<void(ViewController *from, const QString &url, const QString &title, WebPage kind)>;
void setWebPageOpener(WebPageOpener opener);
void openWebPage(ViewController *from, const QString &url, const QString &title, WebPage kind = WebPage::Plain);

} // namespace AccountRouting
