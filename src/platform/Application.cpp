/*
 * Runs the app's life cycle. main() creates the QApplication, takes the app-home lock and refuses
 * a second start, installs label style and palette, then builds the delegate and an Application
 * that drives the event loop. The Application keeps one state (NotRunning, Inactive, Active,
 * Background, Terminated), emits stateChanged on each change and calls the delegate's matching
 * callback. It follows Qt's application state and the main window's visibility. SIGTERM and SIGINT
 * reach terminate() through a socket pair read on the main loop.
 */
#include "Application.h"

#include "AppHome.h"
#include "AppPalette.h"
#include "ApplicationDelegate.h"
#include "Bundle.h"
#include "FirstPaintProbe.h"
#include "Label.h"
#include "Settings.h"
#include "Window.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLockFile>
#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The one live Application, set by the constructor and cleared by the destructor; the constructor
// asserts there is no other.
Application *g_instance = nullptr;

// Self-pipe: the signal handler only writes one byte; the main loop reads it
// and terminates through the ordinary path.
int g_signalFds[2] = {-1, -1};
// The handlers in place before installSignalHandlers(), put back by removeSignalHandlers().
struct sigaction g_previousTerm;
struct sigaction g_previousInt;

// Runs in signal context, so it only calls write(), which may be used there. It restores errno so
// the interrupted code sees its own. A full nonblocking socket refuses the byte, but one pending
// byte already triggers terminate().
extern "C" void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    if (g_signalFds[0] >= 0)
        [[maybe_unused]] ssize_t n = ::write(g_signalFds[0], &byte, 1);
    errno = savedErrno;
}

// Another running app holds the app home: one line on standard error, and a
// message box wherever a screen can show one.
void refuseSecondStart(const AppHome::Lock &lock)
{
    const QString name = Bundle::displayName();
    // holder is 0 when the lock file names no process; the message then leaves out the process id.
    const QString running = lock.holder > 0 ? QStringLiteral("%1 已经在运行（进程 %2）。").arg(name).arg(lock.holder)
                                            : QStringLiteral("%1 已经在运行。").arg(name);
    const QString text = running + QStringLiteral("同一个应用目录只能同时运行一个 %1：%2").arg(name, Settings::appHome());
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
    std::fflush(stderr);
    const QString platform = QGuiApplication::platformName();
    // The offscreen and minimal platforms have no screen for a dialog, so only the standard-error
    // line is written there.
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        QMessageBox::warning(nullptr, name, text);
}

} // namespace

int Application::main(int &argc, char **argv, const std::function<std::unique_ptr<ApplicationDelegate>()> &makeDelegate)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(Bundle::displayName());
    QApplication::setApplicationVersion(Bundle::shortVersion());
    // Before anything reads or writes the app home; held until the app ends.
    const AppHome::Lock lock = AppHome::lock();
    if (lock.state == AppHome::Lock::State::HeldByAnother) {
        refuseSecondStart(lock);
        // Returns before any delegate exists, so nothing in the home is touched.
        return kHomeInUseExitCode;
    }
    if (lock.state == AppHome::Lock::State::Unavailable)
        qWarning("Application: the app home cannot be locked (%s)", qPrintable(AppHome::lockPath()));
    Label::install();
    AppPalette::install();
    FirstPaintProbe::installIfAsked();
    int rc = 0;
    {
        // Locals go in reverse order: the Application, which keeps only a raw pointer to the
        // delegate, is destroyed before the delegate, and both go while the home lock is still
        // held.
        std::unique_ptr<ApplicationDelegate> delegate = makeDelegate();
        Application application(delegate.get());
        rc = application.exec();
    }
    return rc;
}

Application::Application(ApplicationDelegate *delegate, QObject *parent)
    : QObject(parent)
    , m_delegate(delegate)
{
    Q_ASSERT(!g_instance);
    g_instance = this;
}

Application::~Application()
{
    removeSignalHandlers();
    if (qApp)
        qApp->removeEventFilter(this);
    if (g_instance == this)
        g_instance = nullptr;
}

Application *Application::instance()
{
    return g_instance;
}

bool Application::launch(const QVariantMap &options)
{
    // A second launch does nothing and answers true, whatever the first answered.
    if (m_state != State::NotRunning)
        return true;
    installSignalHandlers();
    // Makes the delegate hear willTerminate however the loop ends, including through a quit() made
    // elsewhere.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // The loop is already ending: no second quit.
        const bool quit = m_quitOnTerminate;
        m_quitOnTerminate = false;
        terminate();
        m_quitOnTerminate = quit;
    });
    setState(State::Inactive);
    const bool answer = m_delegate ? m_delegate->didFinishLaunching(options) : true;
    // didFinishLaunching may itself move the state, for example into the background. Only an app
    // still Inactive is made Active here.
    if (m_state == State::Inactive) {
        setState(State::Active);
        if (m_delegate)
            m_delegate->didBecomeActive();
    }
    if (m_followsPlatform)
        followPlatform();
    return answer;
}

int Application::exec(const QVariantMap &options)
{
    launch(options);
    const int rc = QCoreApplication::exec();
    // The loop has already returned, so terminate() must not quit again. If aboutToQuit already
    // terminated, this call returns at once.
    const bool quit = m_quitOnTerminate;
    m_quitOnTerminate = false;
    terminate();
    m_quitOnTerminate = quit;
    return rc;
}

void Application::resignActive()
{
    if (m_state != State::Active)
        return;
    setState(State::Inactive);
    if (m_delegate)
        m_delegate->willResignActive();
}

void Application::enterBackground()
{
    // Background is reached only from Inactive: an Active app resigns first, so willResignActive
    // comes before didEnterBackground. From NotRunning or Terminated nothing happens.
    resignActive();
    if (m_state != State::Inactive)
        return;
    setState(State::Background);
    // The other windows are closed before the delegate hears didEnterBackground.
    closeOtherWindows();
    if (m_delegate)
        m_delegate->didEnterBackground();
}

void Application::enterForeground()
{
    if (m_state != State::Background)
        return;
    setState(State::Inactive);
    if (m_delegate)
        m_delegate->willEnterForeground();
    // Goes straight on to Active, so the delegate hears willEnterForeground, then didBecomeActive.
    becomeActive();
}

void Application::becomeActive()
{
    // Background to Active runs through enterForeground, which returns here from Inactive.
    if (m_state == State::Background) {
        enterForeground();
        return;
    }
    if (m_state != State::Inactive)
        return;
    setState(State::Active);
    if (m_delegate)
        m_delegate->didBecomeActive();
}

void Application::terminate()
{
    if (m_state == State::NotRunning || m_state == State::Terminated)
        return;
    setState(State::Terminated);
    if (m_delegate)
        m_delegate->willTerminate();
    // Quits only when not called from the loop's end (see exec() and the aboutToQuit handler).
    if (m_quitOnTerminate)
        QCoreApplication::quit();
}

bool Application::openUrl(const QUrl &url)
{
    return m_delegate ? m_delegate->openUrl(url) : false;
}

void Application::setState(State state)
{
    // stateChanged fires only on a real change.
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void Application::followPlatform()
{
    // m_following keeps the filter and the connection from being installed twice.
    if (m_following || !qApp)
        return;
    m_following = true;
    qApp->installEventFilter(this);
    if (auto *gui = qobject_cast<QGuiApplication *>(qApp)) {
        connect(gui, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState s) { onApplicationStateChanged(int(s)); });
    }
}

void Application::onApplicationStateChanged(int qtState)
{
    // Hidden and Suspended both count as background; Inactive only resigns.
    switch (Qt::ApplicationState(qtState)) {
    case Qt::ApplicationActive:
        becomeActive();
        break;
    case Qt::ApplicationInactive:
        resignActive();
        break;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        enterBackground();
        break;
    }
}

bool Application::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only show, hide and window-state changes of top-level widgets matter; the event is never
    // consumed.
    if ((type == QEvent::WindowStateChange || type == QEvent::Hide || type == QEvent::Show) && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isWindow()) {
        // Let the widget finish its own state change first.
        QMetaObject::invokeMethod(this, &Application::updateFromWindows, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void Application::updateFromWindows()
{
    // Before launch or after termination, window changes move nothing.
    if (m_state == State::NotRunning || m_state == State::Terminated)
        return;
    // The app is its window: hidden or minimised, the app is in the
    // background, whatever other window of ours still shows.
    if (!Window::hasInstance())
        return;
    const QWidget *window = Window::instance();
    // A visible, unminimised window calls enterForeground, which does nothing unless the app is in
    // Background.
    if (!window->isVisible() || window->isMinimized())
        enterBackground();
    else
        enterForeground();
}

void Application::closeOtherWindows()
{
    // Whatever other window the app opened (a file dialog, a web page's
    // dialog, menu or pop-up) goes with the app: nothing of it stays on the
    // screen or takes input while the app is away, nor over the lock when it
    // comes back. A dialog goes as its cancel.
    const QWidget *window = Window::hasInstance() ? Window::instance() : nullptr;
    // A copy taken before any window closes, so closing cannot disturb the loop.
    const auto others = QApplication::topLevelWidgets();
    for (QWidget *w : others) {
        if (w == window || !w->isVisible())
            continue;
        // reject() rather than close(), so the dialog ends as cancelled.
        if (auto *dialog = qobject_cast<QDialog *>(w))
            dialog->reject();
        else
            w->close();
    }
}

void Application::installSignalHandlers()
{
    // Installed once: a set descriptor marks it.
    if (g_signalFds[0] >= 0)
        return;
    // Nonblocking, so the handler never blocks in write() and the read loop in onSignalPipe()
    // stops once the socket is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalFds) != 0) {
        g_signalFds[0] = g_signalFds[1] = -1;
        qWarning("Application: no termination-signal pipe (errno %d)", errno);
        return;
    }
    m_signalNotifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, &Application::onSignalPipe);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &g_previousTerm);
    sigaction(SIGINT, &action, &g_previousInt);
}

void Application::removeSignalHandlers()
{
    if (g_signalFds[0] < 0)
        return;
    // Old handlers are restored before the sockets close, so a late signal finds no closed
    // descriptor.
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    sigaction(SIGINT, &g_previousInt, nullptr);
    delete m_signalNotifier;
    m_signalNotifier = nullptr;
    ::close(g_signalFds[0]);
    ::close(g_signalFds[1]);
    g_signalFds[0] = g_signalFds[1] = -1;
}

void Application::onSignalPipe()
{
    char buffer[16];
    // Drains every pending byte so the notifier stops firing. Several signals lead to one
    // terminate(), and later calls return at once.
    while (::read(g_signalFds[1], buffer, sizeof buffer) > 0) {
    }
    terminate();
}
