#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLockFile;

// The app's private container, shaped like an iOS one:
//   <home>/Documents, <home>/Library/Preferences, <home>/Library/Caches.
// The root is Settings::appHome(), read afresh each time so that a test can
// move it between test functions.
namespace AppHome {

QString root();
QString documents();            // created on demand
QString preferences();          // created on demand
QString caches();               // created on demand
QString cachesPath();           // the same folder, not created (for work off the main thread)
QString documentPath(const QString &fileName);

// One app per app home: two would each keep the shared caches within their
// own bound, and each clear away what the other is writing. The app takes the
// home's lock (the file lockPath()) at start, before anything in the home is
// read or written, and holds it until it ends; a lock left by a process that
// no longer runs (a crash) is taken over. Tests, which move the home between
// test functions and start no app, take none.
struct Lock {
    // Unavailable: the lock cannot be made at all (a home that cannot be
    // written, where nothing else can be either).
    enum class State { Held, HeldByAnother, Unavailable };
    State state = State::Unavailable;
    qint64 holder = 0;               // HeldByAnother: its process id (0 when its lock file does not say)
    std::unique_ptr<QLockFile> file; // Held: released when this goes
    Lock();
    Lock(Lock &&) noexcept;
    Lock &operator=(Lock &&) noexcept;
    ~Lock();
};
QString lockPath();
Lock lock();

// Creates the folder (and parents) readable by the owner only.
bool ensurePrivateDir(const QString &path);

// Replaces the file in one step: the data goes to a temporary file beside it,
// which is written whole, synced to the disk and only then renamed over the
// old one. Any failure on the way (a full disk included) removes the temporary
// file and leaves the previous file byte for byte; the answer is false and
// errno tells why. ownerOnly restricts the file to 0600; otherwise a replaced
// file keeps its permissions.
bool writeFileAtomically(const QString &path, const QByteArray &data, bool ownerOnly = false);

// The steps of writeFileAtomically where the system can refuse.
enum class WriteStep { Write, Sync, Rename };
// Tests: asked before each step with the destination path; a non-zero answer
// is the errno the step then fails with (ENOSPC for a full disk). An empty
// function removes the hook.
using WriteFaultHook = std::function<int(WriteStep step, const QString &path)>;
void setWriteFaultHookForTests(WriteFaultHook hook);

} // namespace AppHome
