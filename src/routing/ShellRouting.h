#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

class ViewController;

// The road every router method takes: build the destination, set its title
// and properties (declared by the destination as Q_PROPERTY; the shell knows
// no feature's headers), hide the tab bar when asked, push it on the caller's
// navigation stack. Answers the shown screen, or nullptr when nothing was shown.
namespace ShellRouting {

using Properties = QList<QPair<const char *, QVariant>>;

enum class TabBar { Shown, Hidden };

ViewController *pushScene(ViewController *from, const QString &storyboard, const QString &scene,
                          const QString &title = {}, const Properties &properties = {},
                          TabBar tabBar = TabBar::Hidden);
// Pushes an already built destination (screens created in code).
ViewController *pushBuilt(ViewController *from, ViewController *destination, const QString &title,
                          TabBar tabBar);
ViewController *pushWebPage(ViewController *from, const QString &url, const QString &title, bool forbiddenGoBack,
                            TabBar tabBar);
// A signed page that acts on the server (NVWebViewVC::actsOnServer): going
// back inside it is forbidden; `outcomeRecords` names the screen that shows
// its outcome (empty: none).
ViewController *pushPayPage(ViewController *from, const QString &url, const QString &title,
                            const QString &outcomeRecords, TabBar tabBar);
// The login flow (initial scene of "LoginAndRegister", in a navigation stack)
// presented modally, animated, by `presenter`.
ViewController *presentLogin(ViewController *presenter);

} // namespace ShellRouting
