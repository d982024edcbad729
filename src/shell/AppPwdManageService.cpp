/*
 * Keeps the current user's gesture pattern and its first drawing in the standard user defaults as
 * salted PBKDF2-HMAC-SHA256 strings, checks drawn patterns against them, and offers the same
 * operations to the gesture grid through a GesturePasswordStore adapter. The synchronous checks
 * derive on the calling thread. The Async variants hand the derivation to Deriver's single worker
 * and deliver the answer on the main thread, guarded by a QPointer to the caller's context. Each
 * successful check records the pattern and the stored string it matched in lastMatch.
 * saveInputPassword consumes that record, so a save right after a match reuses the string instead
 * of deriving again; forgotPsw, clearFirstInput and forgetMatch empty it.
 */
#include "AppPwdManageService.h"

#include "core/NvAppUserProfile.h"
#include "platform/UserDefaults.h"
#include "ui/GesturePasswordStore.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>

#include <utility>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

// The hash length is the SHA-256 output size; matchesHash rejects any stored hash that does not
// decode to exactly this many bytes.
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Refuse stored counts that would stall the main thread or mean nothing.
constexpr int kMinIterations = 1000;
// These bounds are checked only against counts read back from stored strings; new strings always
// carry kHashIterations.
constexpr int kMaxIterations = 10000000;

// Every "%@" in the format is replaced with the current user's id. The id is read on each call, so
// the keys follow whoever is logged on at that moment.
QString withUserId(QString format)
{
    return format.replace(QStringLiteral("%@"), NvAppUserProfile::sharedInstance().userId());
}

// The hook is set from the main thread and read on the worker, so the mutex guards both sides.
QMutex g_hookMutex;
std::function<void()> g_derivationHook;

QByteArray derive(const QString &pattern, const QByteArray &salt, int iterations)
{
    // The hook is copied under the lock and called outside it, so a hook that blocks to hold a
    // derivation does not also block setDerivationHook.
    std::function<void()> hook;
    {
        QMutexLocker lock(&g_hookMutex);
        hook = g_derivationHook;
    }
    if (hook)
        hook();
    const QByteArray secret = pattern.toUtf8();
    QByteArray out(kHashBytes, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                                     reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                                     iterations, EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char *>(out.data()));
    // Any OpenSSL failure yields an empty array. hashPattern then stores the empty text, and
    // matchesHash fails its size check.
    return ok == 1 ? out : QByteArray();
}

// A non-empty text under the key, or the empty text.
QString storedText(const QString &key)
{
    const QVariant v = UserDefaults::standard().value(key);
    // A value of any other type reads as absent rather than being converted.
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

// The last pattern a check matched, with the stored form it matched: saving
// that pattern right after (a confirmed new pattern, an unlock) takes this
// form instead of deriving once more. Main thread only.
struct Match {
    QString pattern;
    QString stored;
};

Match &lastMatch()
{
    // There is one record for the whole process, not one per user, and only the main thread
    // touches it.
    static Match match;
    return match;
}

// The verdict is passed through unchanged. Only a match overwrites the record; a miss leaves an
// earlier match in place.
bool remember(bool matched, const QString &pattern, const QString &stored)
{
    if (matched)
        lastMatch() = {pattern, stored};
    return matched;
}

// Key derivations on one worker thread of their own, their answers back on
// the main thread. It is a child of the application and waits for its
// worker when it goes, so no derivation posts to a receiver that is gone.
class Deriver final : public QObject
{
public:
    static Deriver &instance()
    {
        // The QPointer becomes null once the application deletes its child Deriver, so a later
        // call creates a fresh one instead of using a dangling one.
        static QPointer<Deriver> deriver;
        if (!deriver)
            deriver = new Deriver(QCoreApplication::instance());
        return *deriver;
    }

    ~Deriver() override
    {
        // clear() drops queued derivations that have not started, and waitForDone() waits for the
        // running one. Its queued answer therefore targets this object while it still exists.
        m_pool.clear();
        m_pool.waitForDone();
    }

    // work() on the worker, then done(result) on the main thread while context lives.
    template <typename T>
    void run(std::function<T()> work, QObject *context, std::function<void(T)> done)
    {
        // The guard is tested only inside the queued lambda, which runs in Deriver's thread rather
        // than on the worker.
        QPointer<QObject> guard(context); // read on the main thread only
        m_pool.start([this, work = std::move(work), guard, done = std::move(done)]() mutable {
            T result = work();
            QMetaObject::invokeMethod(
                this,
                [guard, done = std::move(done), result = std::move(result)] {
                    // If the context was destroyed meanwhile, the answer is dropped and done never
                    // runs.
                    if (guard)
                        done(result);
                },
                Qt::QueuedConnection);
        });
    }

    // done() on the main thread after this call, while context lives.
    void later(QObject *context, std::function<void()> done)
    {
        QPointer<QObject> guard(context);
        // The call is queued even when made on the main thread, so done always runs after the
        // caller returns, just as run's answers do.
        QMetaObject::invokeMethod(
            this,
            [guard, done = std::move(done)] {
                if (guard)
                    done();
            },
            Qt::QueuedConnection);
    }

private:
    explicit Deriver(QObject *parent)
        : QObject(parent)
    {
        // One drawing is judged at a time; more threads would only compete.
        m_pool.setMaxThreadCount(1);
    }

    QThreadPool m_pool;
};

// Whether the pattern matches the stored form under the key, derived off the main thread.
void matchesStoredAsync(const QString &key, const QString &pattern, QObject *context, AppPwdManageService::Answer done)
{
    // The stored form is read at call time, so the check compares against that user's value even
    // if the user changes before the worker runs.
    const QString stored = storedText(key);
    Deriver::instance().run<bool>([stored, pattern] { return AppPwdManageService::matchesHash(stored, pattern); },
                                  context, [stored, pattern, done = std::move(done)](bool matched) {
                                      // remember runs here on the main thread, which keeps
                                      // lastMatch confined to it.
                                      done(remember(matched, pattern, stored));
                                  });
}

// Each member forwards to the static service. installAsGestureStore registers one instance of this
// adapter.
class DefaultsGestureStore final : public GesturePasswordStore
{
public:
    bool isFirstInput(const QString &p) override { return AppPwdManageService::isFirstInput(p); }
    bool isSecondInputRight(const QString &p) override { return AppPwdManageService::isSecondInputRight(p); }
    bool valideInputStr(const QString &p) override { return AppPwdManageService::valideInputStr(p); }
    void saveInputPassword(const QString &p) override { AppPwdManageService::saveInputPassword(p); }
    void forgotPsw() override { AppPwdManageService::forgotPsw(); }
    void clearFirstInput() override { AppPwdManageService::clearFirstInput(); }
    void forgetMatch() override { AppPwdManageService::forgetMatch(); }
    void isFirstInputAsync(const QString &p, QObject *context, Answer done) override
    {
        AppPwdManageService::isFirstInputAsync(p, context, std::move(done));
    }
    void isSecondInputRightAsync(const QString &p, QObject *context, Answer done) override
    {
        AppPwdManageService::isSecondInputRightAsync(p, context, std::move(done));
    }
    void valideInputStrAsync(const QString &p, QObject *context, Answer done) override
    {
        AppPwdManageService::valideInputStrAsync(p, context, std::move(done));
    }
};

} // namespace

QString AppPwdManageService::keyChainWithUserID()
{
    return withUserId(QStringLiteral("password_%@slider"));
}

QString AppPwdManageService::temKeyWithUserID()
{
    return withUserId(QStringLiteral("temSliderPwd%@"));
}

QString AppPwdManageService::TouchIDWithUserID()
{
    return GesturePasswordStore::touchIdKey();
}

void AppPwdManageService::setObject(const QVariant &value, const QString &key)
{
    UserDefaults::standard().setValue(key, value);
}

QVariant AppPwdManageService::objectForKey(const QString &key)
{
    return UserDefaults::standard().value(key);
}

void AppPwdManageService::removeObjectForKey(const QString &key)
{
    UserDefaults::standard().remove(key);
}

bool AppPwdManageService::isSave()
{
    // An empty or non-text value means nothing is saved. A save whose hashing failed stored the
    // empty text, so it also counts as nothing saved.
    return !storedText(keyChainWithUserID()).isEmpty();
}

bool AppPwdManageService::isFirstInput(const QString &pattern)
{
    // A first drawing that is already held stays untouched, and the answer is false.
    if (!storedText(temKeyWithUserID()).isEmpty())
        return false;
    // If hashing fails, the empty text is stored, so the next drawing is again treated as the
    // first.
    setObject(hashPattern(pattern), temKeyWithUserID());
    return true;
}

bool AppPwdManageService::isSecondInputRight(const QString &pattern)
{
    const QString stored = storedText(temKeyWithUserID());
    // A match is remembered, so a saveInputPassword with the same pattern right after reuses this
    // stored string.
    return remember(matchesHash(stored, pattern), pattern, stored);
}

bool AppPwdManageService::valideInputStr(const QString &pattern)
{
    const QString stored = storedText(keyChainWithUserID());
    return remember(matchesHash(stored, pattern), pattern, stored);
}

void AppPwdManageService::isFirstInputAsync(const QString &pattern, QObject *context, Answer done)
{
    const QString key = temKeyWithUserID();
    if (!storedText(key).isEmpty()) {
        // Even this early false goes through the queue, so done never runs inside this call.
        Deriver::instance().later(context, [done = std::move(done)] { done(false); });
        return;
    }
    // key was computed at call time, so the drawing lands under the user who was current then,
    // even if the user has changed.
    Deriver::instance().run<QString>([pattern] { return hashPattern(pattern); }, context,
                                     [key, done = std::move(done)](const QString &stored) {
                                         // Another first drawing may have come meanwhile: it stays.
                                         if (!storedText(key).isEmpty()) {
                                             done(false);
                                             return;
                                         }
                                         // If hashing failed, the empty text is written, and later
                                         // drawings then count as first again.
                                         setObject(stored, key);
                                         done(true);
                                     });
}

void AppPwdManageService::isSecondInputRightAsync(const QString &pattern, QObject *context, Answer done)
{
    matchesStoredAsync(temKeyWithUserID(), pattern, context, std::move(done));
}

void AppPwdManageService::valideInputStrAsync(const QString &pattern, QObject *context, Answer done)
{
    matchesStoredAsync(keyChainWithUserID(), pattern, context, std::move(done));
}

void AppPwdManageService::saveInputPassword(const QString &pattern)
{
    // Both keys hold the same pattern, so one stored form serves both.
    const Match match = std::exchange(lastMatch(), {});
    // The record is reused only for the same non-empty pattern. For example, after
    // valideInputStr("1235") matches, saveInputPassword("1235") writes the matched string, while
    // saving "1236" derives anew. std::exchange empties the record either way, so the drawn
    // pattern does not stay in memory.
    const QString stored = !pattern.isEmpty() && match.pattern == pattern ? match.stored : hashPattern(pattern);
    setObject(stored, keyChainWithUserID());
    // The first-drawing key receives the same string, so isSecondInputRight also matches the saved
    // pattern afterwards.
    setObject(stored, temKeyWithUserID());
}

void AppPwdManageService::forgotPsw()
{
    lastMatch() = {};
    removeObjectForKey(keyChainWithUserID());
    removeObjectForKey(temKeyWithUserID());
}

void AppPwdManageService::setPSW(const QString &pattern)
{
    // lastMatch is left as it is, and the first drawing is not touched.
    setObject(hashPattern(pattern), keyChainWithUserID());
}

void AppPwdManageService::forgetMatch()
{
    lastMatch() = {};
}

void AppPwdManageService::clearFirstInput()
{
    lastMatch() = {};
    // The empty text is written rather than the key being removed; storedText reads it as absent
    // all the same.
    setObject(QString(), temKeyWithUserID());
}

bool AppPwdManageService::touchIdEnabled()
{
    // A missing key reads as false.
    return UserDefaults::standard().boolForKey(TouchIDWithUserID());
}

void AppPwdManageService::installAsGestureStore()
{
    // The static instance lives for the whole program, so the pointer handed to setShared stays
    // valid.
    static DefaultsGestureStore store;
    GesturePasswordStore::setShared(&store);
}

void AppPwdManageService::setDerivationHook(std::function<void()> hook)
{
    QMutexLocker lock(&g_hookMutex);
    g_derivationHook = std::move(hook);
}

QString AppPwdManageService::hashPattern(const QString &pattern)
{
    // Each call draws a fresh salt, so hashing the same pattern twice gives two different strings.
    // Patterns must therefore be compared through matchesHash, never by comparing strings.
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltBytes) != 1)
        return QString(); // an empty value never verifies and counts as nothing saved
    const QByteArray hash = derive(pattern, salt, kHashIterations);
    if (hash.isEmpty())
        return QString();
    // The salt of 16 bytes encodes to 24 Base64 characters and the hash of 32 bytes to 44. The
    // result is "pbkdf2$100000$" followed by 24 characters, a "$", and 44 characters.
    return QStringLiteral("pbkdf2$%1$%2$%3")
        .arg(kHashIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool AppPwdManageService::matchesHash(const QString &stored, const QString &pattern)
{
    if (stored.isEmpty() || pattern.isEmpty())
        return false;
    const QStringList parts = stored.split(QLatin1Char('$'));
    // The Base64 alphabet has no '$', so a well-formed string splits into exactly four fields.
    if (parts.size() != 4 || parts.at(0) != QLatin1String("pbkdf2"))
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // Non-numeric counts and counts outside 1000 to 10,000,000 are rejected before any derivation,
    // so a stored value cannot make a check run without bound.
    if (!ok || iterations < kMinIterations || iterations > kMaxIterations)
        return false;
    const auto decode = [](const QString &text) {
        // Any invalid character makes decoding yield no value. The lambda turns that into an empty
        // array, which the checks below reject.
        auto r = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return r ? *r : QByteArray();
    };
    const QByteArray salt = decode(parts.at(2));
    const QByteArray expected = decode(parts.at(3));
    if (salt.isEmpty() || expected.size() != kHashBytes)
        return false;
    const QByteArray actual = derive(pattern, salt, iterations);
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return actual.size() == kHashBytes && CRYPTO_memcmp(actual.constData(), expected.constData(), kHashBytes) == 0;
}
