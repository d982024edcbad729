/*
 * Runs the platform services against a fresh, empty app home per test, checking what each one
 * writes, answers and calls back. init makes a TestAppHome and resets the services' static state;
 * cleanup resets them again, drops the home, and fails a test that left an image decode hook
 * installed. Tests that need a second app start this same executable with the child-mode
 * environment variable set, which main routes to childMain before anything else runs. The image
 * tests serve known PNG bytes from a local SandboxFixture server, so requests can be counted.
 */
#include "platform/AdvertisingId.h"
#include "platform/AlertController.h"
#include "platform/AppHome.h"
#include "platform/Application.h"
#include "platform/ApplicationDelegate.h"
#include "platform/Biometrics.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/ImageDownloader.h"
#include "platform/ImagePicker.h"
#include "platform/ImageView.h"
#include "platform/Keychain.h"
#include "platform/Reachability.h"
#include "platform/RecordingWebView.h"
#include "platform/SocialShare.h"
#include "platform/TrustedCa.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "support/SandboxFixture.h"
#include "support/ScopedEnv.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QFileDialog>
#include <QLockFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTimeZone>
#include <QTimer>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QtMath>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// Longer than anything here takes on a busy machine: only a hang reaches it.
constexpr int kHangMs = 60000;

// Records every lifecycle hook it receives, in order, in calls, and every URL it is asked to open
// in urls. didFinishLaunching and openUrl answer true, so launching and URL handling go on.
class RecordingDelegate : public ApplicationDelegate
{
public:
    QStringList calls;
    QList<QUrl> urls;
    bool didFinishLaunching(const QVariantMap &) override { calls << "didFinishLaunching"; return true; }
    void willResignActive() override { calls << "willResignActive"; }
    void didEnterBackground() override { calls << "didEnterBackground"; }
    void willEnterForeground() override { calls << "willEnterForeground"; }
    void didBecomeActive() override { calls << "didBecomeActive"; }
    void willTerminate() override { calls << "willTerminate"; }
    bool openUrl(const QUrl &url) override { urls << url; return true; }
};

// Encodes a solid picture of the given size and colour as PNG bytes in memory, so a sandbox route
// can serve an image of known dimensions without a file.
QByteArray pngBytes(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// This program started again as a second process, with QUORVEL_TEST_CHILD:
//   hold  takes the app home's lock, says "held" (or "refused"), and keeps it
//         until its standard input closes or it is killed;
//   start starts an app on the home as the program's main does, one that
//         ends as soon as it has launched.
int childMain(int &argc, char **argv)
{
    const QByteArray mode = qgetenv("QUORVEL_TEST_CHILD");
    if (mode == "hold") {
        const AppHome::Lock lock = AppHome::lock();
        // The parent reads this single line to learn whether the lock was taken. The flush matters
        // because standard output to a pipe is buffered, and without it the parent would wait for
        // a line that never comes.
        std::puts(lock.state == AppHome::Lock::State::Held ? "held" : "refused");
        std::fflush(stdout);
        // Reading until end of input keeps the lock value alive until the parent closes this
        // child's standard input or kills it.
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    if (mode == "start") {
        class Quitting : public ApplicationDelegate
        {
            bool didFinishLaunching(const QVariantMap &) override
            {
                // Prints the selection colours of the palette the started app ends up with, for
                // theAppStartsWithItsPalette to compare. The zero timer lets launching finish and
                // the event loop start before the quit arrives.
                const QPalette palette = QApplication::palette();
                std::printf("selection %s on %s\n", qPrintable(palette.color(QPalette::HighlightedText).name()),
                            qPrintable(palette.color(QPalette::Highlight).name()));
                std::fflush(stdout);
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
                return true;
            }
        };
        // Goes through Application::main, as the real program does, so the child meets the same
        // home lock and start-up. Its exit code is what the parent checks.
        return Application::main(argc, argv, [] { return std::make_unique<Quitting>(); });
    }
    return 2;
}

// Every file and folder under the folder, with its size.
QStringList filesUnder(const QString &folder)
{
    QStringList found;
    // Hidden and System make lock and dot files count too, so any file written in the home shows
    // up. Each entry is the path relative to folder, then the size; the list is sorted so two
    // listings compare equal whatever order the iteration took.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        found << it.filePath().mid(folder.size()) + QLatin1Char(' ') + QString::number(it.fileInfo().size());
    }
    found.sort();
    return found;
}

// Starts this program as a second process on the home.
std::unique_ptr<QProcess> startChild(const char *mode, const QString &home)
{
    auto child = std::make_unique<QProcess>();
    // The copied environment carries the offscreen platform that main set, so the child shows no
    // windows either. The child is this same executable with no arguments, and the mode variable
    // sends it into childMain.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVEL_TEST_CHILD"), QString::fromLatin1(mode));
    env.insert(QStringLiteral("QUORVEL_HOME"), home);
    child->setProcessEnvironment(env);
    child->start(QCoreApplication::applicationFilePath(), {});
    return child;
}

// Answers the first visible top-level widget with the object name, once it shows.
template<typename T>
T *waitForWindow(const QString &objectName)
{
    // Polls the top-level widgets for up to 5 s, and the last visible match wins. A widget of
    // another type gives null from qobject_cast, so callers must check the result.
    T *found = nullptr;
    (void)QTest::qWaitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == objectName && w->isVisible())
                found = qobject_cast<T *>(w);
        }
        return found != nullptr;
    }, 5000);
    return found;
}

} // namespace

class TestServices : public QObject
{
    Q_OBJECT

private:
    // Made fresh in each init. While one lives, the services keep their files under its path; the
    // defaults and downloader path checks show this.
    std::unique_ptr<TestAppHome> m_home;

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        UserDefaults::resetStandard();
        Bundle::resetForTests();
        Biometrics::resetForTests();
        SocialShare::resetForTests();
        ImagePicker::resetForTests();
        UrlOpener::clearOpenedUrls();
        ImageDownloader::resetShared();
    }
    void cleanup()
    {
        // A test's hook holds the test's own gate: no later decode may run it.
        const bool hookLeft = ImageDownloader::shared().hasDecodeHookForTests();
        ImageDownloader::resetShared();
        UserDefaults::resetStandard();
        m_home.reset();
        // Checked last, because a failed QVERIFY2 returns at once; this way the services and home
        // are reset even when the check fails.
        QVERIFY2(!hookLeft, "a decode hook was left installed");
    }

    // --- user defaults ---

    void defaultsKeepEachValueTypeAcrossAReload_data()
    {
        // One row per value type the defaults file must keep. type is the QMetaType id that the
        // reread value must report.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("type");
        QTest::newRow("text") << QVariant(QStringLiteral("手势A1A2")) << int(QMetaType::QString);
        QTest::newRow("integer") << QVariant(qint64(-1024)) << int(QMetaType::LongLong);
        QTest::newRow("double") << QVariant(1478000000.625) << int(QMetaType::Double);
        QTest::newRow("bool") << QVariant(true) << int(QMetaType::Bool);
        QTest::newRow("data") << QVariant(QByteArray("\x00\x01\xff", 3)) << int(QMetaType::QByteArray);
        QTest::newRow("date") << QVariant(QDateTime::fromMSecsSinceEpoch(1500000000123, QTimeZone::utc()))
                              << int(QMetaType::QDateTime);
        QTest::newRow("array") << QVariant(QVariantList{QStringLiteral("a"), qint64(2), false})
                               << int(QMetaType::QVariantList);
        QTest::newRow("dict") << QVariant(QVariantMap{{"k", QStringLiteral("v")}, {"n", 1.5}})
                              << int(QMetaType::QVariantMap);
    }
    void defaultsKeepEachValueTypeAcrossAReload()
    {
        QFETCH(QVariant, value);
        QFETCH(int, type);
        UserDefaults::standard().setValue(QStringLiteral("key"), value);
        // Dropping the in-memory defaults makes standard() read the file again. Checking typeId
        // catches a value that compares equal but comes back as another type, such as a qint64
        // read back as int.
        UserDefaults::resetStandard();
        const QVariant read = UserDefaults::standard().value(QStringLiteral("key"));
        QCOMPARE(read.typeId(), type);
        QCOMPARE(read, value);
    }

    void defaultsWriteThroughToABinaryOwnerOnlyFile()
    {
        UserDefaults &defaults = UserDefaults::standard();
        const QString path = defaults.filePath();
        QCOMPARE(path, m_home->path() + "/Library/Preferences/com.quorvel.investor.plist");
        // Nothing is written before the first setValue. The asserts that follow show each change
        // reaches the file at once, not at exit.
        QVERIFY(!QFile::exists(path));

        defaults.setValue(QStringLiteral("vresion"), QStringLiteral("1.0"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray first = file.readAll();
        file.close();
        // The file starts with the binary property-list header.
        QVERIFY(first.startsWith("bplist00"));
        QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions()); // nothing for group/others

        defaults.setValue(QStringLiteral("touchId1024"), true);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray second = file.readAll();
        file.close();
        // The second write changes the file on disk straight away.
        QVERIFY(second != first);

        defaults.remove(QStringLiteral("vresion"));
        // A separate UserDefaults on the same path sees the removal and the bool, so remove writes
        // through as well.
        UserDefaults reread(path);
        QVERIFY(!reread.contains(QStringLiteral("vresion")));
        QCOMPARE(reread.boolForKey(QStringLiteral("touchId1024")), true);
    }

    void defaultsTypedReads_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<qint64>("integer");
        // The rows pin down the typed readers. A missing key reads as empty, false and 0. Leading
        // digits after spaces count: " 42abc" gives true and 42. A double truncates toward zero,
        // so -2.9 gives -2. Byte data reads as empty text, false and 0.
        QTest::newRow("missing") << QVariant() << "" << false << qint64(0);
        QTest::newRow("text") << QVariant("abc") << "abc" << false << qint64(0);
        QTest::newRow("YES") << QVariant("YES") << "YES" << true << qint64(0);
        QTest::newRow("digits") << QVariant(" 42abc") << " 42abc" << true << qint64(42);
        QTest::newRow("integer") << QVariant(qint64(7)) << "7" << true << qint64(7);
        QTest::newRow("zero") << QVariant(qint64(0)) << "0" << false << qint64(0);
        QTest::newRow("double") << QVariant(-2.9) << "-2.9" << true << qint64(-2);
        QTest::newRow("bool") << QVariant(true) << "1" << true << qint64(1);
        QTest::newRow("data") << QVariant(QByteArray("1")) << "" << false << qint64(0);
    }
    void defaultsTypedReads()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, text);
        QFETCH(bool, flag);
        QFETCH(qint64, integer);
        UserDefaults &d = UserDefaults::standard();
        d.setValue(QStringLiteral("k"), stored);
        // contains follows whether a valid QVariant was stored, so an invalid value leaves the key
        // absent.
        QCOMPARE(d.contains(QStringLiteral("k")), stored.isValid());
        QCOMPARE(d.stringForKey(QStringLiteral("k")), text);
        QCOMPARE(d.boolForKey(QStringLiteral("k")), flag);
        QCOMPARE(d.integerForKey(QStringLiteral("k")), integer);
    }

    void defaultsFollowTheAppHome()
    {
        UserDefaults::standard().setValue(QStringLiteral("k"), QStringLiteral("first home"));
        {
            // While the second home lives, standard() reads that home's empty defaults. Once it is
            // gone, the first home's value is back, so the standard defaults follow whichever home
            // is current.
            TestAppHome other;
            QVERIFY(!UserDefaults::standard().contains(QStringLiteral("k")));
        }
        QCOMPARE(UserDefaults::standard().stringForKey(QStringLiteral("k")), QStringLiteral("first home"));
    }

    // --- bundle ---

    void bundleInformationAndVersionOverride()
    {
        QCOMPARE(Bundle::shortVersion(), QStringLiteral("1.0.0"));
        QCOMPARE(Bundle::identifier(), QStringLiteral("com.quorvel.investor"));
        QCOMPARE(Bundle::infoValue(QStringLiteral("CFBundleDisplayName")).toString(), QStringLiteral("Quorvel"));
        // A key the bundle info lacks reads as an invalid QVariant. The version override shows
        // through the same info key until resetForTests.
        QVERIFY(!Bundle::infoValue(QStringLiteral("NoSuchKey")).isValid());
        Bundle::setVersionForTests(QStringLiteral("1.1"));
        QCOMPARE(Bundle::infoValue(QStringLiteral("CFBundleShortVersionString")).toString(), QStringLiteral("1.1"));
        Bundle::resetForTests();
        QCOMPARE(Bundle::shortVersion(), QStringLiteral("1.0.0"));
    }

    // --- application lifecycle ---

    void lifecycleTransitionsCallTheHooksInOrder()
    {
        RecordingDelegate delegate;
        Application app(&delegate);
        // With both switches off, only the explicit transition calls below move the state, and
        // terminate does not end the test's event loop.
        app.setFollowsPlatform(false);
        app.setQuitOnTerminate(false);
        app.launch();
        QCOMPARE(delegate.calls, QStringList({"didFinishLaunching", "didBecomeActive"}));

        delegate.calls.clear();
        app.enterBackground();
        // A transition into the state the app is already in calls no hooks.
        app.enterBackground(); // already there
        QCOMPARE(delegate.calls, QStringList({"willResignActive", "didEnterBackground"}));
        QCOMPARE(app.state(), Application::State::Background);

        delegate.calls.clear();
        app.enterForeground();
        QCOMPARE(delegate.calls, QStringList({"willEnterForeground", "didBecomeActive"}));

        delegate.calls.clear();
        // Leaving and regaining active while in the foreground calls only the active pair, with no
        // background hooks.
        app.resignActive();
        app.becomeActive();
        QCOMPARE(delegate.calls, QStringList({"willResignActive", "didBecomeActive"}));

        QVERIFY(app.openUrl(QUrl("wx1234://pay")));
        QCOMPARE(delegate.urls, QList<QUrl>{QUrl("wx1234://pay")});

        delegate.calls.clear();
        // Terminate calls willTerminate once. A second terminate, and any transition afterwards,
        // call nothing more.
        app.terminate();
        app.terminate();
        app.enterBackground();
        QCOMPARE(delegate.calls, QStringList({"willTerminate"}));
    }

    // The app is its window: minimised or hidden, the app is in the
    // background, whatever other window of ours shows; those go with it (a
    // dialog as its cancel), and the app comes back with its window.
    void theAppsWindowHiddenSendsTheAppToTheBackground_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("other"); // another top-level window of ours on show
        for (const char *how : {"minimised", "hidden"}) {
            // Each way of hiding is tried alone, with the image picker's file dialog open, and
            // with a plain window of ours open.
            QTest::addRow("%s", how) << how << "";
            QTest::addRow("%s, the image picker's file dialog open", how) << how << "file dialog";
            QTest::addRow("%s, a window of its own open", how) << how << "window";
        }
    }
    void theAppsWindowHiddenSendsTheAppToTheBackground()
    {
        QFETCH(QString, how);
        QFETCH(QString, other);
        // The guard resets the shared Window even when a check fails midway, so the next test gets
        // a fresh one.
        const auto cleanup = qScopeGuard([] { Window::reset(); });
        RecordingDelegate delegate;
        Application app(&delegate);
        app.setQuitOnTerminate(false);
        Window *window = Window::instance();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        app.launch();

        // A set outer optional means the picker answered; an empty inner optional means it was
        // cancelled.
        std::optional<std::optional<QImage>> picked;
        QPointer<QWidget> open;
        if (other == QLatin1String("file dialog")) {
            ImagePicker::pick(ImagePicker::Source::PhotoLibrary, true, nullptr, nullptr,
                              [&](std::optional<QImage> i) { picked = i; });
            open = waitForWindow<QFileDialog>(QStringLiteral("imagePickerDialog"));
        } else if (other == QLatin1String("window")) {
            open = new QWidget;
            open->setAttribute(Qt::WA_DeleteOnClose);
            open->resize(100, 100);
            open->show();
        }
        if (!other.isEmpty()) {
            QVERIFY(open);
            QVERIFY(QTest::qWaitForWindowExposed(open));
        }
        // QTRY is needed here: window state reaches the app through events, not synchronously.
        QTRY_COMPARE(app.state(), Application::State::Active);
        delegate.calls.clear();

        if (how == QLatin1String("minimised"))
            window->showMinimized();
        else
            window->hide();
        QTRY_COMPARE(app.state(), Application::State::Background);
        QCOMPARE(delegate.calls.mid(delegate.calls.size() - 2), QStringList({"willResignActive", "didEnterBackground"}));
        // The open window may be gone entirely: it was deleted on close, and the QPointer became
        // null. Or it may merely be hidden.
        QTRY_VERIFY(!open || !open->isVisible());
        if (other == QLatin1String("file dialog")) {
            QTRY_VERIFY(picked.has_value());
            QVERIFY(!picked->has_value()); // cancelled
        }

        delegate.calls.clear();
        window->showNormal();
        QTRY_COMPARE(app.state(), Application::State::Active);
        QCOMPARE(delegate.calls.mid(0, 2), QStringList({"willEnterForeground", "didBecomeActive"}));
    }

    void terminationSignalEndsTheLoopWithOneWillTerminate()
    {
        RecordingDelegate delegate;
        Application app(&delegate);
        app.setFollowsPlatform(false);
        app.launch();
        delegate.calls.clear();

        // Both signals are raised from inside the event loop. SIGTERM must end exec() with 0 and
        // call willTerminate once; the SIGINT right after must add nothing.
        QTimer::singleShot(0, [] {
            std::raise(SIGTERM);
            std::raise(SIGINT); // a second signal changes nothing
        });
        // After 5 s the guard ends the loop with 99, so a missed signal fails the rc comparison
        // instead of hanging the run.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(5000);
        const int rc = QCoreApplication::exec();
        QCOMPARE(rc, 0);
        std::raise(SIGTERM); // still ours until the Application goes
        // The short wait lets any queued handling of the third signal run before the calls are
        // checked for a second willTerminate.
        QTest::qWait(20);
        QCOMPARE(delegate.calls, QStringList({"willTerminate"}));
        QCOMPARE(app.state(), Application::State::Terminated);
    }

    // One app per app home: a second start on a home another running app
    // holds (for however long) says so on standard error and ends, having
    // written nothing; an app on another home starts; the first app's lock
    // goes with it.
    void aSecondAppOnTheHomeIsRefused()
    {
        const QString home = m_home->path();
        // The first child takes the lock and waits on its standard input. Its "held" line confirms
        // the lock before anything else starts.
        const std::unique_ptr<QProcess> first = startChild("hold", home);
        QVERIFY(first->waitForReadyRead(30000));
        QCOMPARE(first->readLine().trimmed(), QByteArray("held"));
        // Held for an hour already: a lock is never too old to hold.
        {
            QFile held(AppHome::lockPath());
            QVERIFY(held.open(QIODevice::ReadOnly));
            // Backdating the lock file's modification time by an hour shows that age alone does
            // not make a lock stale.
            QVERIFY(held.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        // A snapshot of every file and size, compared after the refused start to show that it
        // wrote nothing.
        const QStringList before = filesUnder(home);

        const std::unique_ptr<QProcess> second = startChild("start", home);
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        // The refused start must exit normally with the home-in-use code. Its standard error must
        // carry the full message, with the holder's pid and the home's path filled in.
        QCOMPARE(second->exitCode(), Application::kHomeInUseExitCode);
        const QString said = QString::fromUtf8(second->readAllStandardError());
        QVERIFY2(said.contains(QStringLiteral("Quorvel 已经在运行（进程 %1）。同一个应用目录只能同时运行一个 Quorvel：%2\n")
                                   .arg(first->processId()).arg(home)),
                 qPrintable(said));
        QCOMPARE(filesUnder(home), before);
        // A lock attempt of this process is refused the same way, and names the holder.
        {
            // The Lock value answers HeldByAnother and names the first child's pid as the holder.
            const AppHome::Lock lock = AppHome::lock();
            QCOMPARE(lock.state, AppHome::Lock::State::HeldByAnother);
            QCOMPARE(lock.holder, first->processId());
        }

        TestAppHome other;
        // An app on another home starts and exits with 0 while the first home stays locked.
        const std::unique_ptr<QProcess> elsewhere = startChild("start", other.path());
        QVERIFY(elsewhere->waitForFinished(30000));
        QCOMPARE(elsewhere->exitCode(), 0);

        // Closing standard input ends the hold child's read loop. Once it exits, the lock file is
        // gone. A later app on the same home then runs and removes its own lock when it exits.
        first->closeWriteChannel();
        QVERIFY(first->waitForFinished(30000));
        QVERIFY(!QFile::exists(AppHome::lockPath()));
        const std::unique_ptr<QProcess> after = startChild("start", home);
        QVERIFY(after->waitForFinished(30000));
        QCOMPARE(after->exitCode(), 0);
        QVERIFY(!QFile::exists(AppHome::lockPath()));
    }

    // The app's start gives it its palette: text selected in a started app
    // is drawn in the app's colours (readable at 4.5:1), not the style's own.
    void theAppStartsWithItsPalette()
    {
        const std::unique_ptr<QProcess> app = startChild("start", m_home->path());
        QVERIFY(app->waitForFinished(30000));
        QCOMPARE(app->exitCode(), 0);
        const QString said = QString::fromUtf8(app->readAllStandardOutput());
        // Built from AppPalette's own colours, in the same format that childMain prints.
        const QString expected =
            QStringLiteral("selection %1 on %2\n").arg(AppPalette::selectedText().name(), AppPalette::selection().name());
        QVERIFY2(said.contains(expected), qPrintable(said));
    }

    // The lock of an app that crashed stays on the disk, naming a process
    // that no longer runs: the next app takes it over, and holds it.
    void aLockLeftByACrashIsTakenOver()
    {
        const QString home = m_home->path();
        // Answers the pid of a child killed while it held the lock, or 0 if it never said "held".
        // A kill leaves no chance to remove the lock file, as a crash would.
        const auto crash = [&home] {
            const std::unique_ptr<QProcess> crashed = startChild("hold", home);
            if (!crashed->waitForReadyRead(30000) || crashed->readLine().trimmed() != "held")
                return qint64(0);
            const qint64 pid = crashed->processId();
            crashed->kill();
            crashed->waitForFinished(30000);
            return pid;
        };
        const qint64 pid = crash();
        QVERIFY(pid > 0);
        {
            QLockFile left(AppHome::lockPath());
            qint64 holder = 0;
            QString host, application;
            // getLockInfo reads the pid recorded in the lock that was left behind, showing that
            // the file names the dead process.
            QVERIFY(left.getLockInfo(&holder, &host, &application));
            QCOMPARE(holder, pid);
        }
        const std::unique_ptr<QProcess> next = startChild("start", home);
        QVERIFY(next->waitForFinished(30000));
        QCOMPARE(next->exitCode(), 0);
        QVERIFY(!QFile::exists(AppHome::lockPath())); // gone with the app that took it over

        // After a second crash, this process takes the left lock itself. A new hold child is then
        // refused, so the taken-over lock is really held, not merely removed.
        QVERIFY(crash() > 0);
        const AppHome::Lock lock = AppHome::lock();
        QCOMPARE(lock.state, AppHome::Lock::State::Held);
        const std::unique_ptr<QProcess> refused = startChild("hold", home);
        QVERIFY(refused->waitForReadyRead(30000));
        QCOMPARE(refused->readLine().trimmed(), QByteArray("refused"));
        refused->closeWriteChannel();
        QVERIFY(refused->waitForFinished(30000));
    }

    // --- biometrics ---

    void biometricsDoubleAnswersLaterOnTheMainThread()
    {
        // The preset answer is what evaluate reports. Availability true makes canEvaluate pass.
        Biometrics::setTestAnswer(false, Biometrics::UserCancel);
        Biometrics::setTestAvailability(true);
        QVERIFY(Biometrics::canEvaluate());
        std::optional<std::pair<bool, int>> reply;
        Biometrics::evaluate(QStringLiteral("请进行指纹识别"), nullptr, [&](bool ok, int code) { reply = {ok, code}; });
        QVERIFY(!reply); // never inside evaluate()
        QTRY_VERIFY(reply.has_value());
        QCOMPARE(reply->first, false);
        QCOMPARE(reply->second, int(Biometrics::UserCancel));
        // The evaluation count and last reason record what was asked, and how often.
        QCOMPARE(Biometrics::testEvaluationCount(), 1);
        QCOMPARE(Biometrics::testLastReason(), QStringLiteral("请进行指纹识别"));
    }

    void biometricsUnavailableFailsWithoutAsking()
    {
        Biometrics::setTestAvailability(false, Biometrics::NotEnrolled);
        int error = 0;
        // When biometrics are unavailable, canEvaluate reports the error through its pointer
        // argument. evaluate still answers later, with that same code, and never counts an
        // evaluation.
        QVERIFY(!Biometrics::canEvaluate(&error));
        QCOMPARE(error, int(Biometrics::NotEnrolled));
        std::optional<int> code;
        Biometrics::evaluate(QStringLiteral("r"), nullptr, [&](bool, int c) { code = c; });
        QTRY_VERIFY(code.has_value());
        QCOMPARE(*code, int(Biometrics::NotEnrolled));
        QCOMPARE(Biometrics::testEvaluationCount(), 0);
    }

    void biometricsCallbackSkippedForADestroyedContext()
    {
        Biometrics::setTestAvailability(true);
        bool called = false;
        auto *context = new QObject;
        Biometrics::evaluate(QStringLiteral("r"), context, [&](bool, int) { called = true; });
        delete context;
        // 20 ms gives a queued answer time to arrive if it were going to; none may reach the
        // deleted context.
        QTest::qWait(20);
        QVERIFY(!called);
    }

    // On the desktop the prompt is an alert card inside the app's window,
    // not a window of its own; a tap on one of its buttons answers once.
    void biometricsDesktopPrompt_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("code");
        QTest::newRow("confirm") << "确认指纹" << true << int(Biometrics::NoError);
        QTest::newRow("cancel") << "取消" << false << int(Biometrics::UserCancel);
    }
    void biometricsDesktopPrompt()
    {
        QFETCH(QString, button);
        QFETCH(bool, success);
        QFETCH(int, code);
        Window::reset();
        // With this variable set for the scope, evaluate shows the in-window prompt checked below,
        // instead of answering from the preset.
        const ScopedEnv biometrics("QUORVEL_BIOMETRICS", "1");
        // The snapshot of top-level widgets is used to prove the prompt opens no visible window of
        // its own.
        const QWidgetList before = QApplication::topLevelWidgets();
        int replies = 0;
        std::optional<std::pair<bool, int>> reply;
        Biometrics::evaluate(QStringLiteral("请进行指纹识别"), nullptr, [&](bool ok, int c) {
            ++replies;
            reply = {ok, c};
        });
        // The prompt exists synchronously once evaluate returns, fills the whole app window, and
        // offers cancel before confirm.
        AlertController *prompt = AlertController::topAlert();
        QVERIFY(prompt);
        QCOMPARE(prompt->objectName(), QStringLiteral("biometricsPrompt"));
        QCOMPARE(prompt->window(), static_cast<QWidget *>(Window::instance()));
        QCOMPARE(prompt->geometry(), Window::instance()->rect());
        QCOMPARE(prompt->message(), QStringLiteral("请进行指纹识别"));
        QCOMPARE(prompt->actionTitles(), (QStringList{QStringLiteral("取消"), QStringLiteral("确认指纹")}));
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(before.contains(w) || w == Window::instance() || !w->isVisible(), qPrintable(w->objectName()));
        Button *tapped = nullptr;
        for (Button *b : prompt->findChildren<Button *>()) {
            if (b->title() == button)
                tapped = b;
        }
        QVERIFY(tapped);
        QTest::mouseClick(tapped, Qt::LeftButton);
        // The second click lands after the first has answered. replies staying at 1 shows that a
        // prompt answers only once.
        QTest::mouseClick(tapped, Qt::LeftButton);
        QTRY_VERIFY(reply.has_value());
        QCOMPARE(reply->first, success);
        QCOMPARE(reply->second, code);
        QVERIFY(!AlertController::topAlert());
        QTest::qWait(20);
        QCOMPARE(replies, 1);
        Window::reset();
    }

    // The one who asked is gone: the prompt goes too, and answers nobody.
    void biometricsPromptGoesWithItsContext()
    {
        Window::reset();
        const ScopedEnv biometrics("QUORVEL_BIOMETRICS", "1");
        bool called = false;
        auto *context = new QObject;
        Biometrics::evaluate(QStringLiteral("请进行指纹识别"), context, [&](bool, int) { called = true; });
        QVERIFY(AlertController::topAlert());
        // Deleting the context removes the prompt at once, before any event runs, and its callback
        // never fires.
        delete context;
        QVERIFY(!AlertController::topAlert());
        QTest::qWait(20);
        QVERIFY(!called);
        Window::reset();
    }

    // --- keychain, advertising id ---

    void keychainItemsRoundTripInAnOwnerOnlyFile()
    {
        // Items are keyed by service and account. A missing item is an empty optional, so removing
        // "a" leaves "b" as it was.
        QVERIFY(!Keychain::data("svc", "a").has_value());
        QVERIFY(Keychain::setData("svc", "a", "secret-1"));
        QVERIFY(Keychain::setData("svc", "b", "secret-2"));
        QCOMPARE(Keychain::data("svc", "a").value(), QByteArray("secret-1"));
        QCOMPARE(QFile::permissions(Keychain::filePath()) & 0x0077, QFileDevice::Permissions());
        QVERIFY(Keychain::remove("svc", "a"));
        QVERIFY(!Keychain::data("svc", "a").has_value());
        QCOMPARE(Keychain::data("svc", "b").value(), QByteArray("secret-2"));
    }

    // The secret store serves while it answers; without one the items land
    // in the owner-only file instead of being lost.
    void keychainFallsBackToTheFile_data()
    {
        QTest::addColumn<bool>("secretStoreAnswers");
        QTest::newRow("secret store") << true;
        QTest::newRow("no secret store") << false;
    }

    void keychainFallsBackToTheFile()
    {
        QFETCH(bool, secretStoreAnswers);
        // available decides whether this in-memory store answers. Every call is made before the
        // default store is restored, and every check comes after, so a failed check never leaves
        // this store installed.
        auto store = std::make_shared<MemoryKeychainStore>();
        store->available = secretStoreAnswers;
        Keychain::setStoreForTests(store);
        const bool written = Keychain::setData("svc", "a", "secret-1");
        const bool usesSecretStore = Keychain::usesSecretStore();
        const std::optional<QByteArray> read = Keychain::data("svc", "a");
        Keychain::setStoreForTests(nullptr);
        QVERIFY(written);
        QCOMPARE(usesSecretStore, secretStoreAnswers);
        QCOMPARE(read.value_or(QByteArray()), QByteArray("secret-1"));
        QCOMPARE(store->items.contains({"svc", "a"}), secretStoreAnswers);
        // A separate FileKeychainStore reads the owner-only file. The item is in it exactly when
        // the secret store did not answer.
        QCOMPARE(QFile::exists(Keychain::filePath()) && FileKeychainStore().data("svc", "a").has_value(), !secretStoreAnswers);
    }

    // Here (a headless test machine) no Secret Service answers: the real
    // store says so instead of hanging (it gives up after a few seconds of
    // its own; only a hang reaches the minute).
    void secretServiceAnswersQuickly()
    {
        // The timing covers both construction and isAvailable. The test is skipped when a store
        // really answers here.
        QElapsedTimer clock;
        clock.start();
        SecretServiceKeychainStore store;
        const bool available = store.isAvailable();
        if (available)
            QSKIP("a secret service runs here; nothing to fall back from");
        QVERIFY2(clock.elapsed() < kHangMs, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
        // An unavailable store still answers reads, with an empty optional.
        QVERIFY(!store.data("svc", "a").has_value());
    }

    void advertisingIdIsAStableUuid()
    {
        const QString id = AdvertisingId::identifier();
        // The id parses as a UUID, is upper case, and is the same on each call. A new home gives a
        // new id, so the id is stored per home.
        QVERIFY(!QUuid::fromString(id).isNull());
        QCOMPARE(id, id.toUpper());
        QCOMPARE(AdvertisingId::identifier(), id);
        TestAppHome otherDevice;
        QVERIFY(AdvertisingId::identifier() != id);
    }

    // --- sharing, URLs, picker, reachability ---

    void sharingRecordsOnlyWhenInstalled()
    {
        SocialShare::registerWeChat(QStringLiteral("wx0011223344556677"));
        // Registering with an empty id still counts as registered for the second target.
        SocialShare::registerWeibo(QString());
        SocialShare::enableWeiboDebug(true);
        QCOMPARE(SocialShare::weChatAppId(), QStringLiteral("wx0011223344556677"));
        QVERIFY(SocialShare::isWeiboRegistered());
        QVERIFY(SocialShare::weiboDebugEnabled());

        // Until setInstalledForTests, neither target is installed, so sends answer false and
        // record nothing.
        QVERIFY(!SocialShare::isWeChatInstalled());
        QVERIFY(!SocialShare::sendWeChatWebPage(SocialShare::WeChatScene::Session, "t", "d", {}, "https://x/"));
        QVERIFY(SocialShare::sentMessages().isEmpty());

        SocialShare::setInstalledForTests(true, true);
        QImage thumb(10, 10, QImage::Format_RGB32);
        QVERIFY(SocialShare::sendWeChatWebPage(SocialShare::WeChatScene::Timeline, "标题", "描述", thumb,
                                               "https://127.0.0.1/r"));
        QVERIFY(SocialShare::sendWeiboText("描述 https://127.0.0.1/r", {{"ShareMessageFrom", "shareView"}}));
        // sentMessages keeps both messages in send order, with every field as it was passed.
        const auto sent = SocialShare::sentMessages();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].target, SocialShare::Message::Target::WeChat);
        QCOMPARE(sent[0].scene, SocialShare::WeChatScene::Timeline);
        QCOMPARE(sent[0].title, QStringLiteral("标题"));
        QCOMPARE(sent[0].description, QStringLiteral("描述"));
        QCOMPARE(sent[0].thumbnail.size(), QSize(10, 10));
        QCOMPARE(sent[0].url, QStringLiteral("https://127.0.0.1/r"));
        QCOMPARE(sent[1].target, SocialShare::Message::Target::Weibo);
        QCOMPARE(sent[1].text, QStringLiteral("描述 https://127.0.0.1/r"));
        QCOMPARE(sent[1].userInfo.value("ShareMessageFrom").toString(), QStringLiteral("shareView"));
    }

    void urlOpenerRecordsTelephoneAndWebUrls()
    {
        QVERIFY(UrlOpener::isRecordingOnly()); // headless: nothing reaches a browser
        QVERIFY(UrlOpener::openUrl(QUrl("tel:4000000000")));
        QVERIFY(UrlOpener::openUrl(QUrl("https://example.com/")));
        // A javascript: URL is refused, yet still recorded, so openedUrls lists every URL asked
        // for, in order.
        QVERIFY(!UrlOpener::openUrl(QUrl("javascript:alert(1)")));
        QCOMPARE(UrlOpener::openedUrls(),
                 QList<QUrl>({QUrl("tel:4000000000"), QUrl("https://example.com/"), QUrl("javascript:alert(1)")}));
    }

    void pickerDoubleAnswersPresetImageOrCancel()
    {
        QImage preset(600, 400, QImage::Format_RGB32);
        preset.fill(Qt::red);
        // pick answers the preset image later, never inside pick. The preset counts as the final,
        // edited picture.
        ImagePicker::setTestImage(preset);
        std::optional<std::optional<QImage>> answer;
        ImagePicker::pick(ImagePicker::Source::Camera, true, nullptr, nullptr, [&](std::optional<QImage> i) { answer = i; });
        QVERIFY(!answer);
        QTRY_VERIFY(answer.has_value());
        QVERIFY(answer->has_value());
        QCOMPARE((*answer)->size(), QSize(600, 400)); // the preset is the final, edited picture
        QCOMPARE(ImagePicker::testLastSource(), ImagePicker::Source::Camera);

        // setTestCancel makes the next pick answer an empty image. testPickCount counts both
        // picks.
        ImagePicker::setTestCancel();
        answer.reset();
        ImagePicker::pick(ImagePicker::Source::PhotoLibrary, true, nullptr, nullptr, [&](std::optional<QImage> i) { answer = i; });
        QTRY_VERIFY(answer.has_value());
        QVERIFY(!answer->has_value());
        QCOMPARE(ImagePicker::testPickCount(), 2);
    }

    void pickerCameraFollowsTheSetting()
    {
        QVERIFY(ImagePicker::isSourceAvailable(ImagePicker::Source::PhotoLibrary));
        QVERIFY(!ImagePicker::isSourceAvailable(ImagePicker::Source::Camera));
        std::optional<std::optional<QImage>> answer;
        // Picking from an unavailable camera answers as if cancelled, not with an error.
        ImagePicker::pick(ImagePicker::Source::Camera, true, nullptr, nullptr, [&](std::optional<QImage> i) { answer = i; });
        QTRY_VERIFY(answer.has_value());
        QVERIFY(!answer->has_value());
        qputenv("QUORVEL_CAMERA", "1");
        QVERIFY(ImagePicker::isSourceAvailable(ImagePicker::Source::Camera));
        // Unset so that later tests see the camera as unavailable again.
        qunsetenv("QUORVEL_CAMERA");
    }

    void pickerFileDialogGivesTheCroppedPicture()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("photo.png");
        QImage photo(60, 40, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        QVERIFY(photo.save(file));
        std::optional<std::optional<QImage>> answer;
        ImagePicker::pick(ImagePicker::Source::PhotoLibrary, true, nullptr, nullptr, [&](std::optional<QImage> i) { answer = i; });
        auto *dialog = waitForWindow<QFileDialog>(QStringLiteral("imagePickerDialog"));
        QVERIFY(dialog);
        dialog->selectFile(file);
        // Accepting is invoked as if the user confirmed. The 60 x 40 photo comes back 40 x 40,
        // square at its shorter side.
        QMetaObject::invokeMethod(dialog, "accept");
        QTRY_VERIFY(answer.has_value());
        QVERIFY(answer->has_value());
        QCOMPARE((*answer)->size(), QSize(40, 40));
    }

    void reachabilityOverride()
    {
        Reachability::setOverrideForTests(false);
        QVERIFY(!Reachability::isReachable());
        // nullopt removes the override, so the machine's own answer is used.
        Reachability::setOverrideForTests(std::nullopt);
        Reachability::isReachable(); // whatever the machine says, it answers without failing
    }

    // --- image downloader and image view, against the sandbox ---

    void imagesComeFromNetworkThenMemoryThenDisk()
    {
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        const QByteArray png = pngBytes({8, 6}, Qt::green);
        sandbox->addRoute("/img/a.png", [png](const SandboxRequest &, SandboxState &) {
            return SandboxReply{200, png, "image/png"};
        });
        const QUrl url(sandbox.baseUrl() + "img/a.png");
        ImageDownloader &images = ImageDownloader::shared();

        // Two requests while the first is on its way: one download.
        QList<QImage> answers;
        // Both loads are made before any event runs; the downloader answers both from a single
        // download.
        images.load(url, nullptr, [&](const QImage &i, const QUrl &) { answers << i; });
        images.load(url, nullptr, [&](const QImage &i, const QUrl &) { answers << i; });
        QVERIFY(answers.isEmpty());
        QTRY_COMPARE(answers.size(), 2);
        QCOMPARE(answers[0].size(), QSize(8, 6));
        QCOMPARE(answers[1].size(), QSize(8, 6));
        QCOMPARE(sandbox->requestsTo("/img/a.png").size(), 1);
        // Written off the main thread, after the answer.
        QTRY_VERIFY(QFile::exists(images.diskCachePath(url)));
        // The disk copy lives under the current home's Library/Caches.
        QVERIFY(images.diskCachePath(url).startsWith(m_home->path() + "/Library/Caches/"));

        // Memory hit: answered at once, no request.
        QImage hit;
        // A memory hit calls back synchronously, inside load().
        images.load(url, nullptr, [&](const QImage &i, const QUrl &) { hit = i; });
        QCOMPARE(hit.size(), QSize(8, 6));

        // Disk hit after the memory cache is gone: the file is read off the
        // main thread, so it answers later, never inside load().
        ImageDownloader::resetShared();
        hit = QImage();
        ImageDownloader::shared().load(url, nullptr, [&](const QImage &i, const QUrl &) { hit = i; });
        QVERIFY(hit.isNull());
        QTRY_COMPARE(hit.size(), QSize(8, 6));
        QCOMPARE(sandbox->requestsTo("/img/a.png").size(), 1);
        // After the reset, the disk copy serves the image; downloadCount stays 0 and the server
        // sees no second request.
        QCOMPARE(ImageDownloader::shared().downloadCount(), 0);
    }

    void imageFailuresAnswerNullAndCacheNothing_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("reachesServer");
        // A 404, a body that is not a picture, a file URL and an empty URL all answer a null
        // image, and only later. The last two never reach the server.
        QTest::newRow("404") << "img/missing.png" << true;
        QTest::newRow("not an image") << "img/text.png" << true;
        QTest::newRow("file scheme") << "file:///etc/hostname" << false;
        QTest::newRow("empty") << "" << false;
    }
    void imageFailuresAnswerNullAndCacheNothing()
    {
        QFETCH(QString, url);
        QFETCH(bool, reachesServer);
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        sandbox->addRoute("/img/missing.png", [](const SandboxRequest &, SandboxState &) {
            return SandboxReply{404, "no", "text/plain"};
        });
        sandbox->addRoute("/img/text.png", [](const SandboxRequest &, SandboxState &) {
            return SandboxReply{200, "hello", "image/png"};
        });
        // A row with a scheme, or an empty row, is used as it stands; any other row is a path on
        // the sandbox.
        const QUrl full = url.isEmpty() || url.contains(':') ? QUrl(url) : QUrl(sandbox.baseUrl() + url);
        bool answered = false;
        // The image starts non-null, so a null image afterwards proves the callback replaced it.
        QImage image(1, 1, QImage::Format_RGB32);
        ImageDownloader::shared().load(full, nullptr, [&](const QImage &i, const QUrl &) { answered = true; image = i; });
        QVERIFY(!answered);
        QTRY_VERIFY(answered);
        QVERIFY(image.isNull());
        QCOMPARE(sandbox->requests().size() > 0, reachesServer);
        // The disk path is checked only for URLs the downloader would load.
        if (ImageDownloader::isLoadable(full))
            QVERIFY(!QFile::exists(ImageDownloader::shared().diskCachePath(full)));
    }

    // An image larger than any screen of the app shows is refused by its
    // header, before its pixels take memory (a 5790 x 5790 picture decodes to
    // 134 MB in a 100 KB file); the largest allowed one still loads.
    void oversizedImagesAreRefused_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("loads");
        QTest::newRow("5790 x 5790") << QSize(5790, 5790) << false;
        QTest::newRow("too tall") << QSize(64, 4097) << false;
        QTest::newRow("too wide") << QSize(4097, 64) << false;
        // 4096 pixels a side is the largest size that loads; one more pixel in either direction is
        // refused.
        QTest::newRow("largest allowed") << QSize(4096, 4096) << true;
    }
    void oversizedImagesAreRefused()
    {
        QFETCH(QSize, size);
        QFETCH(bool, loads);
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        // One bit a pixel: cheap to make, and a refused one is never decoded at all.
        QImage picture(size, QImage::Format_Mono);
        picture.fill(1);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "PNG"));
        sandbox->addRoute("/img/large.png", [png](const SandboxRequest &, SandboxState &) {
            return SandboxReply{200, png, "image/png"};
        });
        const QUrl url(sandbox.baseUrl() + "img/large.png");
        bool answered = false;
        QImage image;
        ImageDownloader::shared().load(url, nullptr, [&](const QImage &i, const QUrl &) {
            answered = true;
            image = i;
        });
        QTRY_VERIFY(answered);
        QCOMPARE(image.isNull(), !loads);
        if (loads)
            QCOMPARE(image.size(), size);
        // Only a picture that loads is written to the disk cache; a refused one leaves no file.
        if (loads)
            QTRY_VERIFY(QFile::exists(ImageDownloader::shared().diskCachePath(url)));
        else
            QVERIFY(!QFile::exists(ImageDownloader::shared().diskCachePath(url)));
    }

    // A large picture decodes while the main thread goes on; its answer
    // comes back on the main thread, and not to a view that is gone. The
    // decode is held on its thread until the main thread has handled an
    // event of its own.
    void largeImagesDecodeOffTheMainThread()
    {
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        const QByteArray png = pngBytes({1024, 1024}, Qt::green);
        sandbox->addRoute("/img/large.png", [png](const SandboxRequest &, SandboxState &) {
            return SandboxReply{200, png, "image/png"};
        });
        const QUrl url(sandbox.baseUrl() + "img/large.png");

        // Shared with the decoding thread, which may outlive a failed check.
        struct Gate {
            QSemaphore decoding;
            QSemaphore release;
            std::atomic<bool> onMainThread = false;
        };
        auto gate = std::make_shared<Gate>();
        // On exit, releasing 100 frees the decode thread however the test ends, so it never waits
        // out kHangMs.
        const auto open = qScopeGuard([gate] { gate->release.release(100); });
        ImageDownloader &images = ImageDownloader::shared();
        // Gone with the test, whether it passes or not.
        const auto unhook = qScopeGuard([&images] { images.setDecodeHookForTests({}); });
        // The hook runs at decode time. It notes which thread it is on and signals decoding. Off
        // the main thread it then waits for release, which holds the decode until the test lets
        // go.
        images.setDecodeHookForTests([gate] {
            gate->onMainThread = QThread::currentThread() == qApp->thread();
            gate->decoding.release();
            if (!gate->onMainThread)
                gate->release.tryAcquire(1, kHangMs);
        });

        // The view starts its own load of the same URL and is deleted at once. The separate load
        // still needs its image, and the deleted view must receive nothing.
        auto *view = new ImageView;
        view->setImageUrl(url);
        bool answered = false;
        bool onMainThread = false;
        images.load(url, nullptr, [&](const QImage &i, const QUrl &) {
            answered = !i.isNull();
            onMainThread = QThread::currentThread() == qApp->thread();
        });
        delete view;

        QTRY_VERIFY_WITH_TIMEOUT(gate->decoding.available() > 0, kHangMs);
        QVERIFY(!gate->onMainThread);
        bool handled = false;
        // A zero timer that runs while the decode is held proves the main thread keeps handling
        // events, and the answer must not have arrived yet.
        QTimer::singleShot(0, this, [&] { handled = true; });
        QTRY_VERIFY(handled);
        QVERIFY(!answered);
        gate->release.release();
        QTRY_VERIFY_WITH_TIMEOUT(answered, kHangMs);
        QVERIFY(onMainThread);
        // decoding was released only once, so the view's request and the load shared a single
        // decode.
        QCOMPARE(gate->decoding.available(), 1); // decoded once
    }

    void imageViewShowsPlaceholderAndKeepsTheNewestUrl()
    {
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        const QByteArray slow = pngBytes({5, 5}, Qt::red);
        const QByteArray fresh = pngBytes({7, 7}, Qt::blue);
        sandbox->addRoute("/img/old.png", [slow](const SandboxRequest &, SandboxState &) {
            return SandboxReply{200, slow, "image/png"};
        });
        sandbox->addRoute("/img/new.png", [fresh](const SandboxRequest &, SandboxState &) {
            return SandboxReply{200, fresh, "image/png"};
        });
        const QUrl oldUrl(sandbox.baseUrl() + "img/old.png");
        const QUrl newUrl(sandbox.baseUrl() + "img/new.png");

        QImage placeholder(3, 3, QImage::Format_RGB32);
        placeholder.fill(Qt::gray);
        ImageView view;
        // The placeholder shows at once and is replaced by the 7 x 7 picture once it loads.
        view.setImageUrl(newUrl, placeholder);
        QCOMPARE(view.image().size(), QSize(3, 3));
        QTRY_COMPARE(view.image().size(), QSize(7, 7));

        // The old URL is still downloading when the (cached) new one is set:
        // its late answer must not replace the newer image.
        bool oldArrived = false;
        ImageDownloader::shared().load(oldUrl, nullptr, [&](const QImage &, const QUrl &) { oldArrived = true; });
        view.setImageUrl(oldUrl, placeholder);
        // The new URL is already in memory, so it shows at once. The old URL's download, started
        // just above, arrives later and must not replace it.
        view.setImageUrl(newUrl, placeholder);
        QCOMPARE(view.image().size(), QSize(7, 7));
        QTRY_VERIFY(oldArrived);
        // Lets any answer queued for the view be delivered before the check.
        QCoreApplication::processEvents();
        QCOMPARE(view.image().size(), QSize(7, 7));
        QCOMPARE(view.imageUrl(), newUrl);
    }

    void imageViewContentModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRectF>("expected");
        // A 200x100 image in a 100x100 view.
        QTest::newRow("fill") << int(ImageView::ContentMode::ScaleToFill) << QRectF(0, 0, 100, 100);
        // Fit scales the 200 x 100 image by 0.5 to 100 x 50, centred at y 25. Aspect fill scales
        // by 1 to cover 100 x 100, centred at x -50. Center keeps the natural size, which gives
        // the same rect here.
        QTest::newRow("fit") << int(ImageView::ContentMode::ScaleAspectFit) << QRectF(0, 25, 100, 50);
        QTest::newRow("aspect fill") << int(ImageView::ContentMode::ScaleAspectFill) << QRectF(-50, 0, 200, 100);
        QTest::newRow("center") << int(ImageView::ContentMode::Center) << QRectF(-50, 0, 200, 100);
    }
    void imageViewContentModes()
    {
        QFETCH(int, mode);
        QFETCH(QRectF, expected);
        QCOMPARE(ImageView::targetRect(QSizeF(200, 100), QRectF(0, 0, 100, 100), ImageView::ContentMode(mode)), expected);
    }

    // A picture is decoded to what its view shows of it: stretched, each side
    // bounded; fitted or covering, its shape kept and rounded up to a whole
    // pixel; never more pixels than the picture has.
    void decodedSizeFollowsTheView_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<int>("aspect");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("banner, stretched") << QSize(4096, 4096) << QSize(320, 160) << int(Qt::IgnoreAspectRatio) << QSize(320, 160);
        // Fitted into 320 x 160, a square keeps its shape at the shorter side, 160. Covering takes
        // the longer side, 320. Stretched bounds each side on its own.
        QTest::newRow("banner, fitted") << QSize(4096, 4096) << QSize(320, 160) << int(Qt::KeepAspectRatio) << QSize(160, 160);
        QTest::newRow("banner, covering") << QSize(4096, 4096) << QSize(320, 160) << int(Qt::KeepAspectRatioByExpanding) << QSize(320, 320);
        // Each side is also capped by the source: 400 x 100 stretched into 320 x 160 keeps its 100
        // height.
        QTest::newRow("one side larger, stretched") << QSize(400, 100) << QSize(320, 160) << int(Qt::IgnoreAspectRatio) << QSize(320, 100);
        QTest::newRow("smaller, stretched") << QSize(100, 50) << QSize(320, 160) << int(Qt::IgnoreAspectRatio) << QSize(100, 50);
        QTest::newRow("smaller, covering") << QSize(100, 50) << QSize(320, 160) << int(Qt::KeepAspectRatioByExpanding) << QSize(100, 50);
        // 0.3 of 1000 x 700.
        QTest::newRow("fitted, 0.3") << QSize(1000, 700) << QSize(300, 300) << int(Qt::KeepAspectRatio) << QSize(300, 210);
        // 300/700 of 1000 is 428.57.
        QTest::newRow("covering, 3/7") << QSize(1000, 700) << QSize(300, 300) << int(Qt::KeepAspectRatioByExpanding) << QSize(429, 300);
        // 640/3000 of 2000 is 426.67.
        QTest::newRow("covering, wide") << QSize(3000, 2000) << QSize(640, 320) << int(Qt::KeepAspectRatioByExpanding) << QSize(640, 427);
        // 40/4000 scales the 2 pixel height to 0.02, which is rounded up to a whole pixel, 1.
        QTest::newRow("a thread of a picture") << QSize(4000, 2) << QSize(40, 40) << int(Qt::KeepAspectRatio) << QSize(40, 1);
        // An empty size puts no bound on the decode, so the whole picture is decoded.
        QTest::newRow("the whole picture") << QSize(4096, 4096) << QSize() << int(Qt::IgnoreAspectRatio) << QSize(4096, 4096);
    }
    void decodedSizeFollowsTheView()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, pixels);
        QFETCH(int, aspect);
        QFETCH(QSize, expected);
        QCOMPARE(ImageDownloader::decodedSize(source, {pixels, Qt::AspectRatioMode(aspect)}), expected);
    }

    // A 4096 x 4096 picture (64 MB decoded) in a 100 x 50 view holds 100 x 50
    // pixels; the view that grows gets a sharper decode of the cached bytes,
    // without a second download, and keeps it when it shrinks again.
    void imageViewDecodesToWhatItShows()
    {
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        const QByteArray png = pngBytes({4096, 4096}, Qt::darkCyan);
        sandbox->addRoute("/img/large.png", [png](const SandboxRequest &, SandboxState &) {
            return SandboxReply{200, png, "image/png"};
        });
        const QUrl url(sandbox.baseUrl() + "img/large.png");
        ImageDownloader &images = ImageDownloader::shared();

        ImageView view;
        view.resize(100, 50);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const qreal ratio = view.devicePixelRatioF();
        // Converts points to device pixels, rounding up, as the decoded sizes are.
        const auto pixels = [ratio](int w, int h) { return QSize(qCeil(w * ratio), qCeil(h * ratio)); };
        QList<QSize> shown;
        connect(&view, &ImageView::imageChanged, this, [&] { shown << view.image().size(); });
        view.setImageUrl(url);
        // Grown before the picture came: one decode, at the larger size.
        view.resize(160, 80);
        QTRY_COMPARE_WITH_TIMEOUT(view.imageSize(), QSizeF(4096, 4096), 20000);
        QCOMPARE(shown, (QList<QSize>{QSize(0, 0), pixels(160, 80)})); // no placeholder, then the picture
        // imageSize and sizeHint report the picture's own 4096 x 4096, while the pixels kept are
        // only those the view shows.
        QCOMPARE(view.sizeHint(), QSize(4096, 4096));
        QCOMPARE(images.memoryCacheBytes(), view.image().sizeInBytes());
        // Four bytes per pixel, and the memory cache holds only this decode.
        QCOMPARE(view.image().sizeInBytes(), qint64(pixels(160, 80).width()) * pixels(160, 80).height() * 4);

        // Growing decodes the cached bytes again, more sharply, with no second download or
        // request.
        view.resize(200, 120);
        QTRY_COMPARE_WITH_TIMEOUT(view.image().size(), pixels(200, 120), 20000);
        QCOMPARE(images.downloadCount(), 1);
        QCOMPARE(sandbox->requestsTo("/img/large.png").size(), 1);
        // One decode of it is kept, the largest.
        QCOMPARE(images.memoryCacheBytes(), view.image().sizeInBytes());

        // Smaller again: the sharper one stays, nothing is decoded.
        view.resize(60, 30);
        QCoreApplication::processEvents();
        QCOMPARE(view.image().size(), pixels(200, 120));

        // Covering a square needs the picture's shape: 200 x 200 of a square
        // for 200 x 120 points; a second view shares what is decoded.
        ImageView square;
        square.resize(50, 50);
        square.setContentMode(ImageView::ContentMode::ScaleAspectFill);
        square.setImageUrl(url);
        // An equal cacheKey shows the second view shares the first view's decoded image rather
        // than decoding its own.
        QCOMPARE(square.image().cacheKey(), view.image().cacheKey());
        view.setContentMode(ImageView::ContentMode::ScaleAspectFill);
        // Covering 200 x 120 points with a square picture needs 200 x 200 pixels of it.
        view.resize(200, 120);
        QTRY_COMPARE_WITH_TIMEOUT(view.image().size(), pixels(200, 200), 20000);
        QCOMPARE(images.downloadCount(), 1);
    }

    // --- TLS trust for the web view ---

    void configuredCaVouchesOnlyForItsOwnServer()
    {
        SandboxFixture sandbox;
        QVERIFY(sandbox.isRunning());
        QSslSocket socket;
        socket.setPeerVerifyMode(QSslSocket::VerifyNone); // only to read the chain
        socket.connectToHostEncrypted("127.0.0.1", sandbox->port());
        QVERIFY(socket.waitForEncrypted(5000));
        QList<QByteArray> chain;
        for (const QSslCertificate &c : socket.peerCertificateChain())
            chain << c.toDer();
        socket.disconnectFromHost();

        const QString ca = sandbox->caPemPath();
        // Trust holds only when the chain, the host and the CA file agree. A wrong host, no CA
        // path, an empty or undecodable chain, or another server's CA each refuse.
        QVERIFY(TrustedCa::vouchesFor(chain, "127.0.0.1", ca));
        QVERIFY(!TrustedCa::vouchesFor(chain, "example.com", ca));
        QVERIFY(!TrustedCa::vouchesFor(chain, "127.0.0.1", QString()));
        QVERIFY(!TrustedCa::vouchesFor({}, "127.0.0.1", ca));
        QVERIFY(!TrustedCa::vouchesFor({QByteArray("garbage")}, "127.0.0.1", ca));

        SandboxServer other; // a different CA
        QVERIFY(other.start());
        QVERIFY(!TrustedCa::vouchesFor(chain, "127.0.0.1", other.caPemPath()));
    }

    // --- the web view's double ---

    void recordingWebViewPlaysThePage()
    {
        // After install, WebView::create makes a RecordingWebView, and last() answers the newest
        // one.
        RecordingWebView::install();
        std::unique_ptr<WebView> view(WebView::create());
        auto *recording = qobject_cast<RecordingWebView *>(view.get());
        QVERIFY(recording);
        QCOMPARE(RecordingWebView::last(), recording);

        QList<std::pair<QUrl, WebView::NavigationType>> asked;
        // The policy records each URL with the navigation type current at the time of asking, and
        // allows every host but one.
        view->navigationPolicy = [&](const QUrl &url, bool) {
            asked.append({url, view->navigationType()});
            return url.host() != "blocked.example";
        };
        QSignalSpy started(view.get(), &WebView::loadStarted);
        QStringList order;
        connect(view.get(), &WebView::loadFinished, this, [&](bool ok) { order << (ok ? "finished" : "finished(false)"); });
        connect(view.get(), &WebView::loadFailed, this, [&](int code, bool) { order << QString::number(code); });

        view->load(QUrl("https://a.example/1"));
        QCOMPARE(started.size(), 1);
        QCOMPARE(recording->loadedUrls(), QList<QUrl>{QUrl("https://a.example/1")});
        recording->simulateLoadFinished();

        QVERIFY(recording->simulateNavigation(QUrl("https://a.example/2")));
        QVERIFY(!recording->simulateNavigation(QUrl("https://blocked.example/")));
        // The mobile: URL reaches the policy and is reported, then cancelled, so the view stays on
        // /2. With the first load, that makes four asks.
        QVERIFY(!recording->simulateNavigation(QUrl("mobile:finish?code=1"))); // reported, then cancelled
        QCOMPARE(view->url(), QUrl("https://a.example/2"));
        QCOMPARE(asked.size(), 4);
        QCOMPARE(asked[0].second, WebView::NavigationType::Typed);
        QCOMPARE(asked[3].first, QUrl("mobile:finish?code=1"));
        QCOMPARE(asked[3].second, WebView::NavigationType::LinkClicked);

        QVERIFY(view->canGoBack());
        view->goBack();
        QCOMPARE(view->url(), QUrl("https://a.example/1"));
        QVERIFY(!view->canGoBack());

        recording->simulateLoadFailed(WebView::TimedOut);
        // The successful load reports finished. The simulated failure reports finished(false)
        // first, then the failure code.
        QCOMPARE(order, QStringList({"finished", "finished(false)", "-1001"}));
        // Uninstalled so that later create() calls are not recordings.
        RecordingWebView::uninstall();
    }
};

// QUORVEL_TEST_MAIN, with this program's second-process modes (childMain).
int main(int argc, char *argv[])
{
    // Offscreen by default, so windows work without a display. It is set before the child check so
    // that child processes inherit it through the environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A child runs childMain alone; this function makes no QApplication or test object for it.
    if (qEnvironmentVariableIsSet("QUORVEL_TEST_CHILD"))
        return childMain(argc, argv);
    QApplication app(argc, argv);
    // A fixed logical DPI keeps point-based sizes the same on every machine.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    Label::install();
    AppPalette::install();
    TestServices tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QUORVEL_WEB_ENGINE_CHECKED(QTest::qExec(&tc, argc, argv));
}
#include "tst_services.moc"
