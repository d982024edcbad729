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

// Opens an in-app web page (URL and title, going back allowed) above `from`.
// The shell installs the app's web page; without one a bare page is pushed.
using WebPageOpener = std::function<void(ViewController *from, const QString &url, const QString &title)>;
void setWebPageOpener(WebPageOpener opener);
void openWebPage(ViewController *from, const QString &url, const QString &title);

} // namespace AccountRouting
