/*
 * Chooses once per process where keychain items go and forwards every call there. The file store
 * rewrites a whole property list on each change. The secret-service store turns QtKeychain's
 * asynchronous jobs into blocking calls by running a local event loop until the job finishes or
 * kSecretStoreWaitMs passes. The memory store serves tests. Keychain::store() prefers a test
 * store, then the QUORVEL_KEYCHAIN setting, then a one-time probe of the secret store.
 */
#include "Keychain.h"

#include "AppHome.h"
#include "PropertyList.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QVariantMap>

#include <qt6keychain/keychain.h>

namespace {

// --- The file ---------------------------------------------------------------

QVariantMap readItems()
{
    const QVariant root = PropertyList::readFile(FileKeychainStore::filePath());
    // A missing file, or a root that is not a dictionary, reads as no items.
    return root.typeId() == QMetaType::QVariantMap ? root.toMap() : QVariantMap();
}

bool writeItems(const QVariantMap &items)
{
    return PropertyList::writeFile(FileKeychainStore::filePath(), items, PropertyList::Format::Binary, true);
}

// --- The secret store ---------------------------------------------------------

// A store that does not answer within this time counts as failed.
constexpr int kSecretStoreWaitMs = 5000;

QString secretService(const QString &service) { return service + QStringLiteral(" @ ") + AppHome::root(); }

struct JobAnswer {
    bool finished = false;
    // The defaults read as a failure, so a job that never finishes counts as one.
    QKeychain::Error error = QKeychain::OtherError;
    QByteArray data;
};

// Runs the job to its end. The job deletes itself when it finishes, also
// after a time-out has given up on it.
JobAnswer run(QKeychain::Job *job, const QString &account)
{
    // Shared with the finished handler, which can run after run() has returned when the job
    // outlives the time-out.
    auto answer = std::make_shared<JobAnswer>();
    QEventLoop loop;
    // Null once run() returns, so a late finished signal skips quit() on a destroyed loop.
    QPointer<QEventLoop> waiting(&loop);
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // a clear-text QSettings file is no secret store
    job->setKey(account);
    QObject::connect(job, &QKeychain::Job::finished, job, [answer, waiting](QKeychain::Job *done) {
        answer->finished = true;
        answer->error = done->error();
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(done))
            answer->data = read->binaryData();
        if (waiting)
            waiting->quit();
    });
    // The timer belongs to the loop and is destroyed with it, so it never fires after run()
    // returns.
    QTimer::singleShot(kSecretStoreWaitMs, &loop, &QEventLoop::quit);
    job->start();
    // A job that finished inside start() needs no loop; otherwise the loop runs without user input
    // until the handler or the timer quits it.
    if (!answer->finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return *answer;
}

struct StoreChoice {
    std::shared_ptr<KeychainStore> forTests;
    std::shared_ptr<KeychainStore> secret;
    std::shared_ptr<KeychainStore> file = std::make_shared<FileKeychainStore>();
    // Empty until the first store() call made with neither a test store nor the file setting
    // probes the secret store; the result then holds for the rest of the process.
    std::optional<bool> secretAnswers; // asked once per process
};

StoreChoice &choice()
{
    static StoreChoice c;
    return c;
}

} // namespace

// --- FileKeychainStore ----------------------------------------------------------

QString FileKeychainStore::filePath()
{
    const QString dir = AppHome::root() + QStringLiteral("/Library/Keychains");
    AppHome::ensurePrivateDir(dir);
    return dir + QStringLiteral("/keychain.plist");
}

bool FileKeychainStore::setData(const QString &service, const QString &account, const QByteArray &data)
{
    QVariantMap items = readItems();
    // Each change reads the whole file, changes one service's map and writes everything back.
    QVariantMap accounts = items.value(service).toMap();
    accounts.insert(account, data);
    items.insert(service, accounts);
    return writeItems(items);
}

std::optional<QByteArray> FileKeychainStore::data(const QString &service, const QString &account)
{
    const QVariantMap accounts = readItems().value(service).toMap();
    const auto it = accounts.constFind(account);
    if (it == accounts.constEnd())
        return std::nullopt;
    return it->toByteArray();
}

bool FileKeychainStore::remove(const QString &service, const QString &account)
{
    QVariantMap items = readItems();
    QVariantMap accounts = items.value(service).toMap();
    // A missing item counts as a success and writes nothing.
    if (!accounts.remove(account))
        return true;
    // A service with no accounts left is dropped.
    if (accounts.isEmpty())
        items.remove(service);
    else
        items.insert(service, accounts);
    if (writeItems(items))
        return true;
    // A file that cannot be rewritten (a full disk) still loses the item: the
    // whole file goes, which needs no space.
    QFile::remove(filePath());
    return !QFileInfo::exists(filePath());
}

// --- SecretServiceKeychainStore ----------------------------------------------------

bool SecretServiceKeychainStore::isAvailable()
{
    // Without an application object there is no event loop for the job to answer in.
    if (!QCoreApplication::instance())
        return false;
    // A read of an item nobody writes: "not found" means the store works.
    const JobAnswer answer =
        run(new QKeychain::ReadPasswordJob(secretService(QStringLiteral("availability"))), QStringLiteral("probe"));
    return answer.finished && (answer.error == QKeychain::NoError || answer.error == QKeychain::EntryNotFound);
}

bool SecretServiceKeychainStore::setData(const QString &service, const QString &account, const QByteArray &data)
{
    auto *job = new QKeychain::WritePasswordJob(secretService(service));
    job->setBinaryData(data);
    const JobAnswer answer = run(job, account);
    return answer.finished && answer.error == QKeychain::NoError;
}

std::optional<QByteArray> SecretServiceKeychainStore::data(const QString &service, const QString &account)
{
    const JobAnswer answer = run(new QKeychain::ReadPasswordJob(secretService(service)), account);
    // A missing item, a time-out and a store error all read as no data.
    if (!answer.finished || answer.error != QKeychain::NoError)
        return std::nullopt;
    return answer.data;
}

bool SecretServiceKeychainStore::remove(const QString &service, const QString &account)
{
    const JobAnswer answer = run(new QKeychain::DeletePasswordJob(secretService(service)), account);
    // Deleting a missing item counts as a success, as KeychainStore requires.
    return answer.finished && (answer.error == QKeychain::NoError || answer.error == QKeychain::EntryNotFound);
}

// --- MemoryKeychainStore --------------------------------------------------------------

bool MemoryKeychainStore::setData(const QString &service, const QString &account, const QByteArray &data)
{
    if (!available || failWrites)
        return false;
    items.insert({service, account}, data);
    return true;
}

std::optional<QByteArray> MemoryKeychainStore::data(const QString &service, const QString &account)
{
    const auto it = items.constFind({service, account});
    // An unavailable double finds nothing; failWrites leaves reads working.
    if (!available || it == items.constEnd())
        return std::nullopt;
    return *it;
}

bool MemoryKeychainStore::remove(const QString &service, const QString &account)
{
    if (!available || failWrites)
        return false;
    items.remove({service, account});
    return true;
}

// --- Keychain --------------------------------------------------------------------------

KeychainStore &Keychain::store()
{
    StoreChoice &c = choice();
    if (c.forTests)
        return c.forTests->isAvailable() ? *c.forTests : *c.file;
    if (Settings::value("QUORVEL_KEYCHAIN", QString()) == QLatin1String("file"))
        return *c.file;
    // Probed at most once per process: a store that fails the probe is not asked again, even if it
    // starts later.
    if (!c.secretAnswers) {
        c.secret = std::make_shared<SecretServiceKeychainStore>();
        c.secretAnswers = c.secret->isAvailable();
    }
    return *c.secretAnswers ? *c.secret : *c.file;
}

// True whenever the chosen store is not the file, including an available test store.
bool Keychain::usesSecretStore() { return &store() != choice().file.get(); }

void Keychain::setStoreForTests(std::shared_ptr<KeychainStore> store) { choice().forTests = std::move(store); }

bool Keychain::setData(const QString &service, const QString &account, const QByteArray &data)
{
    return store().setData(service, account, data);
}

std::optional<QByteArray> Keychain::data(const QString &service, const QString &account)
{
    return store().data(service, account);
}

bool Keychain::remove(const QString &service, const QString &account) { return store().remove(service, account); }
