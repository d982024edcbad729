#pragma once

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

class ApplicationDelegate;
class QSocketNotifier;
class QWidget;

// Drives the app's lifecycle the way the phone does, from what the desktop
// offers:
//   launch                      -> didFinishLaunching, didBecomeActive
//   window minimised / hidden   -> willResignActive, didEnterBackground (the app's
//                                  window, Window, whatever other window shows;
//                                  the others close as the app goes)
//   window restored             -> willEnterForeground, didBecomeActive
//   focus lost / regained       -> willResignActive / didBecomeActive
//   last window closed, quit(), SIGTERM, SIGINT -> willTerminate (exactly once), then the loop quits
// Each transition is also a public function, so tests drive the same paths.
// The delegate is not owned. One instance at a time.
class Application : public QObject
{
    Q_OBJECT
public:
    enum class State { NotRunning, Active, Inactive, Background, Terminated };
    Q_ENUM(State)

    // Creates the QApplication and the delegate, launches and runs the event
    // loop. Returns the loop's exit code. Nothing for the web engine is made
    // here: its plug-in brings it with the first web page.
    // One app per app home (AppHome::lock): when another running app holds
    // the home, says so (standard error, and a message box where a screen
    // shows one) and returns kHomeInUseExitCode, having made nothing else.
    static int main(int &argc, char **argv, const std::function<std::unique_ptr<ApplicationDelegate>()> &makeDelegate);
    static constexpr int kHomeInUseExitCode = 3;

    explicit Application(ApplicationDelegate *delegate, QObject *parent = nullptr);
    ~Application() override;

    static Application *instance(); // the live instance, or nullptr

    ApplicationDelegate *delegate() const { return m_delegate; }
    State state() const { return m_state; }

    // didFinishLaunching, then didBecomeActive; starts following the windows
    // and the termination signals. Returns what didFinishLaunching answered.
    bool launch(const QVariantMap &options = {});
    // launch() and QApplication::exec(); willTerminate is guaranteed before it returns.
    int exec(const QVariantMap &options = {});

    // Transitions (no-ops when they do not apply to the current state).
    void resignActive();     // Active -> Inactive
    void enterBackground();  // Active/Inactive -> Background
    void enterForeground();  // Background -> Active
    void becomeActive();     // Inactive -> Active (from Background: enterForeground)
    void terminate();        // -> Terminated: willTerminate once, then the event loop quits
    bool openUrl(const QUrl &url);

    // Whether terminate() ends the event loop (on by default).
    void setQuitOnTerminate(bool quit) { m_quitOnTerminate = quit; }
    // Whether window and focus changes drive the transitions (on by default;
    // set before launch()). Tests that drive every step themselves turn it off.
    void setFollowsPlatform(bool follow) { m_followsPlatform = follow; }

Q_SIGNALS:
    void stateChanged(Application::State state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setState(State state);
    void followPlatform();
    void installSignalHandlers();
    void removeSignalHandlers();
    void onSignalPipe();
    void onApplicationStateChanged(int qtState);
    void updateFromWindows();
    void closeOtherWindows();

    ApplicationDelegate *m_delegate = nullptr;
    State m_state = State::NotRunning;
    bool m_following = false;
    bool m_followsPlatform = true;
    bool m_quitOnTerminate = true;
    QSocketNotifier *m_signalNotifier = nullptr;
};
