#include "AppPwdManageService.h"

#include "core/NvAppUserProfile.h"
#include "platform/UserDefaults.h"
#include "ui/GesturePasswordStore.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Refuse stored counts that would stall the main thread or mean nothing.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10000000;

QString withUserId(QString format)
{
    return format.replace(QStringLiteral("%@"), NvAppUserProfile::sharedInstance().userId());
}

QByteArray derive(const QString &pattern, const QByteArray &salt, int iterations)
{
    const QByteArray secret = pattern.toUtf8();
    QByteArray out(kHashBytes, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                                     reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                                     iterations, EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char *>(out.data()));
    return ok == 1 ? out : QByteArray();
}

// A non-empty text under the key, or the empty text.
QString storedText(const QString &key)
{
    const QVariant v = UserDefaults::standard().value(key);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

class DefaultsGestureStore final : public GesturePasswordStore
{
public:
    bool isFirstInput(const QString &p) override { return AppPwdManageService::isFirstInput(p); }
    bool isSecondInputRight(const QString &p) override { return AppPwdManageService::isSecondInputRight(p); }
    bool valideInputStr(const QString &p) override { return AppPwdManageService::valideInputStr(p); }
    void saveInputPassword(const QString &p) override { AppPwdManageService::saveInputPassword(p); }
    void forgotPsw() override { AppPwdManageService::forgotPsw(); }
    void clearFirstInput() override { AppPwdManageService::clearFirstInput(); }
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
    return !storedText(keyChainWithUserID()).isEmpty();
}

bool AppPwdManageService::isFirstInput(const QString &pattern)
{
    if (!storedText(temKeyWithUserID()).isEmpty())
        return false;
    setObject(hashPattern(pattern), temKeyWithUserID());
    return true;
}

bool AppPwdManageService::isSecondInputRight(const QString &pattern)
{
    return matchesHash(storedText(temKeyWithUserID()), pattern);
}

bool AppPwdManageService::valideInputStr(const QString &pattern)
{
    return matchesHash(storedText(keyChainWithUserID()), pattern);
}

void AppPwdManageService::saveInputPassword(const QString &pattern)
{
    // One salt for both copies would let anyone see they are equal; that is
    // harmless here, but separate hashes cost nothing.
    setObject(hashPattern(pattern), keyChainWithUserID());
    setObject(hashPattern(pattern), temKeyWithUserID());
}

void AppPwdManageService::forgotPsw()
{
    removeObjectForKey(keyChainWithUserID());
    removeObjectForKey(temKeyWithUserID());
}

void AppPwdManageService::setPSW(const QString &pattern)
{
    setObject(hashPattern(pattern), keyChainWithUserID());
}

void AppPwdManageService::clearFirstInput()
{
    setObject(QString(), temKeyWithUserID());
}

bool AppPwdManageService::touchIdEnabled()
{
    return UserDefaults::standard().boolForKey(TouchIDWithUserID());
}

void AppPwdManageService::installAsGestureStore()
{
    static DefaultsGestureStore store;
    GesturePasswordStore::setShared(&store);
}

QString AppPwdManageService::hashPattern(const QString &pattern)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltBytes) != 1)
        return QString(); // an empty value never verifies and counts as nothing saved
    const QByteArray hash = derive(pattern, salt, kHashIterations);
    if (hash.isEmpty())
        return QString();
    return QStringLiteral("pbkdf2$%1$%2$%3")
        .arg(kHashIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool AppPwdManageService::matchesHash(const QString &stored, const QString &pattern)
{
    if (stored.isEmpty() || pattern.isEmpty())
        return false;
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != QLatin1String("pbkdf2"))
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < kMinIterations || iterations > kMaxIterations)
        return false;
    const auto decode = [](const QString &text) {
        auto r = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return r ? *r : QByteArray();
    };
    const QByteArray salt = decode(parts.at(2));
    const QByteArray expected = decode(parts.at(3));
    if (salt.isEmpty() || expected.size() != kHashBytes)
        return false;
    const QByteArray actual = derive(pattern, salt, iterations);
    return actual.size() == kHashBytes && CRYPTO_memcmp(actual.constData(), expected.constData(), kHashBytes) == 0;
}
