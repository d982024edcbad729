#pragma once

// What the funds screen tests share: a fresh app logged in as the sandbox's
// demo investor, a navigation stack to push the screens on, a web view that
// records the signed pages it is asked to open, and a plain HTTPS fetch to
// play the page's part.

#include "funds/FundsScenes.h"
#include "ui/UiNibs.h"
#include "core/NvAppLogger.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "core/NvSceneContext.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/Network.h"
#include "platform/NotificationCenter.h"
#include "platform/RecordingWebView.h"
#include "platform/Storyboard.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "routing/NVWebViewVC.h"
#include "support/SandboxFixture.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/CustomNavigationVC.h"

#include "SandboxState.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest/QtTest>

#include <memory>

namespace FundsTest {

inline void flushEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class App
{
public:
    App()
    {
        home = std::make_unique<TestAppHome>();
        sandbox = std::make_unique<SandboxFixture>();
        Animation::setInstant(true);
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        NvSceneContextManager::sharedInstance().reset();
        NotificationCenter::defaultCenter().reset();
        Window::reset();
        Hud::reset();
        Window::instance()->installHudPresenter();
        NvAppService::sharedInstance().resetForTests();
        NvAppService::sharedInstance().configureFromSettings();
        Storyboard::clear();
        registerUiNibs();
        registerFundsScenes();
        RecordingWebView::install();

        SandboxState &state = server().state();
        const SandboxTokens tokens = state.issueTokens(state.demoUserId);
        auto &profile = NvAppUserProfile::sharedInstance();
        profile.setOauthToken(tokens.oauthToken);
        profile.setRefresh_token(tokens.refreshToken);
        profile.setUserId(tokens.userId);

        root = new ViewController;
        root->setObjectName(QStringLiteral("rootScreen"));
        navigation = new CustomNavigationVC(root);
        Window::instance()->setRootViewController(navigation);
        Window::instance()->show();
        flushEvents();
        Clock::setManual(true);
    }
    ~App()
    {
        Window::reset();
        flushEvents();
        Clock::setManual(false);
        RecordingWebView::uninstall();
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        sandbox.reset();
        home.reset();
    }

    SandboxServer &server() { return sandbox->server(); }
    SandboxAccount &account() { return server().state().account(server().state().demoUserId); }
    ViewController *visible() const { return Window::instance()->visibleViewController(); }
    ViewController *top() const { return navigation->viewControllers().last(); }

    std::unique_ptr<TestAppHome> home;
    std::unique_ptr<SandboxFixture> sandbox;
    ViewController *root = nullptr;
    CustomNavigationVC *navigation = nullptr;
};

inline void type(TextField *field, const QString &text)
{
    QVERIFY(field);
    field->becomeFirstResponder();
    for (const QChar c : text)
        QTest::keyClicks(field, QString(c));
}

inline void clearText(TextField *field)
{
    QVERIFY(field);
    field->becomeFirstResponder();
    while (!field->text().isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
}

inline void tap(Button *button)
{
    QVERIFY(button);
    QVERIFY2(button->isEnabled(), qPrintable(button->objectName() + QStringLiteral(" is disabled")));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    flushEvents();
}

inline bool hudShowed(Hud::Kind kind, const QString &text)
{
    for (const Hud::State &state : Hud::history()) {
        if (state.kind == kind && state.text == text)
            return true;
    }
    return false;
}

// The page the in-app web view was asked to open last.
inline QUrl openedPage()
{
    RecordingWebView *view = RecordingWebView::last();
    return view && !view->loadedUrls().isEmpty() ? view->loadedUrls().last() : QUrl();
}

// What the server answers to a GET of the page (the web view's part).
inline QByteArray fetch(const QUrl &url)
{
    QNetworkReply *reply = Network::manager()->get(QNetworkRequest(url));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

// Renders the window into $QUORVEL_SCREENSHOTS/<name>.png when that is set.
inline void screenshot(const QString &name)
{
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    flushEvents();
    Window::instance()->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace FundsTest
