#pragma once

// What the screen tests of the access screens share: a fresh app (home,
// profile, notifications, HUD, window, scenes) talking to an in-process
// sandbox, and small helpers that type and tap like a user.

#include "account/AccountRouting.h"
#include "account/AccountScenes.h"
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
#include "platform/NotificationCenter.h"
#include "platform/Storyboard.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "support/SandboxFixture.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include "SandboxState.h"

#include <QClipboard>
#include <QtTest/QtTest>

#include <memory>

namespace AccountTest {

inline void flushEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The app as a test starts it: fresh state everywhere, pointed at the sandbox.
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
        registerAccountScenes();
        AccountRouting::setWebPageOpener({});
    }
    ~App()
    {
        Window::reset();
        flushEvents();
        Clock::setManual(false);
        AccountRouting::setWebPageOpener({});
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        sandbox.reset();
        home.reset();
    }

    SandboxServer &server() { return sandbox->server(); }

    // Presents the "LoginAndRegister" flow over a plain root screen, as the
    // app does when a screen needs a logged-on user.
    ViewController *presentLogin()
    {
        root = new ViewController;
        root->setObjectName(QStringLiteral("rootScreen"));
        Window::instance()->setRootViewController(root);
        ViewController *flow = Storyboard::instantiateInitial(AccountRouting::kStoryboard);
        root->present(flow, false);
        flushEvents();
        return flow;
    }

    // The screen the user looks at.
    ViewController *visible() const { return Window::instance()->visibleViewController(); }

    template <class T>
    T *widget(const char *name) const
    {
        ViewController *screen = visible();
        T *found = screen ? screen->view()->findChild<T *>(QLatin1String(name)) : nullptr;
        if (!found)
            qWarning() << "no widget" << name << "on" << (screen ? screen->metaObject()->className() : "nothing");
        return found;
    }
    TextField *field(const char *name) const { return widget<TextField>(name); }
    Button *button(const char *name) const { return widget<Button>(name); }

    std::unique_ptr<TestAppHome> home;
    std::unique_ptr<SandboxFixture> sandbox;
    ViewController *root = nullptr;
};

// Types text into the field as a user would: focus, then key by key.
inline void type(TextField *field, const QString &text)
{
    QVERIFY(field);
    field->becomeFirstResponder();
    for (const QChar c : text) {
        // QTest's key table knows Latin-1 only; other characters arrive the
        // way an input method delivers them: a key event with text and no key.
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

inline void paste(TextField *field, const QString &text)
{
    QVERIFY(field);
    field->becomeFirstResponder();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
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

inline int postedCount(const QString &name)
{
    int n = 0;
    for (const Notification &note : NotificationCenter::defaultCenter().postedLog())
        n += note.name == name;
    return n;
}

} // namespace AccountTest
