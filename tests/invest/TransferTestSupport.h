#pragma once

// What the seller-side transfer tests share: a fresh app (home, profile,
// contexts, HUD, window, scenes) logged on as the sandbox's investor, a
// navigation stack to push the screens on, and small helpers that tap and
// type like a user.

#include "invest/InvestScenes.h"
#include "core/NvAppLogger.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "core/NvSceneContext.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "support/SandboxFixture.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"
#include "ui/CustomNavigationVC.h"
#include "ui/NormalAlertView.h"
#include "ui/UiNibs.h"

#include "SandboxState.h"

#include <QDir>
#include <QtTest/QtTest>

#include <memory>

namespace TransferTest {

inline void flushEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A screen another feature owns, standing in for it.
class StubScene : public ViewController
{
public:
    explicit StubScene(const QString &name) { setObjectName(name); }
};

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
        registerTransferScenes();
        for (const char *scene : {"ProductDetailVC", "InvestmentRecordVC"}) {
            const QString name = QString::fromLatin1(scene);
            Storyboard::registerScene(QStringLiteral("product"), name, [name] { return new StubScene(name); });
        }
        logOn();
        root = new ViewController;
        root->setObjectName(QStringLiteral("accountTab"));
        navigation = new CustomNavigationVC(root);
        Window::instance()->setRootViewController(navigation);
        Window::instance()->show();
    }
    ~App()
    {
        if (NormalAlertView::hasSharedView())
            NormalAlertView::dismiss(false);
        Window::reset();
        flushEvents();
        Clock::setManual(false);
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        sandbox.reset();
        home.reset();
    }

    void logOn()
    {
        SandboxState &s = state();
        const auto guard = s.lock();
        const SandboxTokens tokens = s.issueTokens(s.demoUserId);
        auto &profile = NvAppUserProfile::sharedInstance();
        profile.setOauthToken(tokens.oauthToken);
        profile.setRefresh_token(tokens.refreshToken);
        profile.setUserId(tokens.userId);
    }

    SandboxServer &server() { return sandbox->server(); }
    SandboxState &state() { return sandbox->server().state(); }
    // The demo investor's account; lock the state around changes.
    SandboxAccount &account() { return state().account(state().demoUserId); }
    int requestCount(const QString &path) { return int(server().requestsTo(path).size()); }
    SandboxRequest lastRequest(const QString &path) { return server().requestsTo(path).last(); }

    ViewController *top() const { return navigation->topViewController(); }

    std::unique_ptr<TestAppHome> home;
    std::unique_ptr<SandboxFixture> sandbox;
    ViewController *root = nullptr;
    CustomNavigationVC *navigation = nullptr;
};

inline void type(TextField *field, const QString &text)
{
    QVERIFY(field);
    field->becomeFirstResponder();
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClicks(field, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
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
    QVERIFY2(button->isVisibleTo(button->window()), qPrintable(button->objectName() + QStringLiteral(" is hidden")));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    flushEvents();
}

inline void tapRow(TableView *table, int section, int row)
{
    QVERIFY(table);
    table->tapRow(IndexPath(section, row));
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

// Renders the window into <build>/screenshots/<name>.png.
inline void screenshot(const QString &name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    flushEvents();
    Window::instance()->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace TransferTest
