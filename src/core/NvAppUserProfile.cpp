#include "NvAppUserProfile.h"

#include "NSDictionary_ValueAccess.h"
#include "NvAppLogger.h"
#include "platform/AppHome.h"
#include "platform/Keychain.h"
#include "platform/MainQueue.h"
#include "platform/PropertyList.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

std::unique_ptr<NvAppUserProfile> &sharedProfileSlot()
{
    static std::unique_ptr<NvAppUserProfile> slot;
    return slot;
}

// A missing key reads as the empty text, any other value as its text form.
QString textFor(const QVariantMap &map, const QString &key)
{
    const QString s = ValueAccess::stringValueForKey(map, key);
    return s.isNull() ? QStringLiteral("") : s;
}

void putIfPresent(QVariantMap &map, const QString &key, const QString &value)
{
    if (!value.isNull())
        map.insert(key, value);
}

// The tokens live in the keychain, one item each, under the keys they had in
// user.plist.
const QString kTokenService = QStringLiteral("Quorvel tokens");
const QString kOauthTokenKey = QStringLiteral("oauthToken");
const QString kRefreshTokenKey = QStringLiteral("refreshToken");

// Says once per launch where the tokens are when no secret store answered.
bool g_tokenStoreNoted = false;

void noteTokenStore()
{
    if (g_tokenStoreNoted)
        return;
    g_tokenStoreNoted = true;
    if (!Keychain::usesSecretStore())
        NvAppLogger::sharedInstance().warningWithFormat(
            QStringLiteral("NvAppUserProfile: no secret store answered; the tokens are kept in the owner-only file %1")
                .arg(Keychain::filePath()));
}

// A missing item reads as the empty text, like a missing key of the file.
QString storedToken(const QString &key)
{
    const std::optional<QByteArray> data = Keychain::data(kTokenService, key);
    return data ? QString::fromUtf8(*data) : QStringLiteral("");
}

// No value: the item stays as it is; the empty text removes it.
bool storeToken(const QString &key, const QString &value)
{
    if (value.isNull())
        return true;
    if (value.isEmpty())
        return Keychain::remove(kTokenService, key);
    return Keychain::setData(kTokenService, key, value.toUtf8());
}

// Puts an item back as it was before a save that did not complete.
void restoreToken(const QString &key, const std::optional<QByteArray> &previous)
{
    if (previous)
        Keychain::setData(kTokenService, key, *previous);
    else
        Keychain::remove(kTokenService, key);
}

} // namespace

NvAppUserProfile &NvAppUserProfile::sharedInstance()
{
    auto &slot = sharedProfileSlot();
    if (!slot) {
        slot.reset(new NvAppUserProfile);
        slot->load();
    }
    return *slot;
}

void NvAppUserProfile::resetSharedInstance()
{
    sharedProfileSlot().reset();
    g_tokenStoreNoted = false;
}

QString NvAppUserProfile::localFilePathName() { return AppHome::documentPath(QStringLiteral("user.plist")); }

bool NvAppUserProfile::load()
{
    const QVariant data = PropertyList::readFile(localFilePathName());
    if (data.typeId() != QMetaType::QVariantMap) {
        m_customAttributes = QVariantMap();
        return false;
    }
    noteTokenStore();
    QVariantMap attributes = data.toMap();
    m_userId = textFor(attributes, QStringLiteral("userId"));
    m_bindingId = textFor(attributes, QStringLiteral("bindingId"));
    if (attributes.contains(kOauthTokenKey) || attributes.contains(kRefreshTokenKey)) {
        // A file from before the keychain: its tokens move over once, and
        // leave the file only when the keychain holds them.
        m_oauthToken = textFor(attributes, kOauthTokenKey);
        m_refreshToken = textFor(attributes, kRefreshTokenKey);
        if (storeToken(kOauthTokenKey, m_oauthToken) && storeToken(kRefreshTokenKey, m_refreshToken)) {
            QVariantMap withoutTokens = attributes;
            withoutTokens.remove(kOauthTokenKey);
            withoutTokens.remove(kRefreshTokenKey);
            if (PropertyList::writeFile(localFilePathName(), withoutTokens, PropertyList::Format::Xml, /*ownerOnly=*/true))
                attributes = withoutTokens;
        }
    } else {
        m_oauthToken = storedToken(kOauthTokenKey);
        m_refreshToken = storedToken(kRefreshTokenKey);
    }
    m_customAttributes = attributes;
    return true;
}

bool NvAppUserProfile::save()
{
    noteTokenStore();
    // Build the new dictionary aside: a failed write leaves memory as it was.
    QVariantMap all = m_customAttributes;
    all.remove(kOauthTokenKey);
    all.remove(kRefreshTokenKey);
    putIfPresent(all, QStringLiteral("userId"), m_userId);
    if (m_tokenExpiredTime && m_tokenExpiredTime->isValid())
        all.insert(QStringLiteral("expiresIn"), *m_tokenExpiredTime);
    putIfPresent(all, QStringLiteral("bindingId"), m_bindingId);

    // Tokens first, then the file; a failure of either puts the tokens back,
    // so that the keychain and the file never describe two different logins.
    const std::optional<QByteArray> oldOauth = Keychain::data(kTokenService, kOauthTokenKey);
    const std::optional<QByteArray> oldRefresh = Keychain::data(kTokenService, kRefreshTokenKey);
    const bool stored = storeToken(kOauthTokenKey, m_oauthToken) && storeToken(kRefreshTokenKey, m_refreshToken)
                        && PropertyList::writeFile(localFilePathName(), all, PropertyList::Format::Xml, /*ownerOnly=*/true);
    if (!stored) {
        restoreToken(kOauthTokenKey, oldOauth);
        restoreToken(kRefreshTokenKey, oldRefresh);
        return false;
    }
    m_customAttributes = all;
    return true;
}

NvAppUserProfile::LogoutResult NvAppUserProfile::cleanUp()
{
    m_userId = QStringLiteral("");
    m_oauthToken = QStringLiteral("");
    // Nothing uses the refresh token once logged out, and it alone would get
    // a fresh session from the server: it goes with the rest.
    m_refreshToken = QStringLiteral("");
    m_phoneNumber = QStringLiteral("");
    m_emailAddress = QStringLiteral("");
    m_bindingId = QStringLiteral("");
    m_tokenExpiredTime.reset();
    m_customAttributes.clear();
    if (save())
        return LogoutResult::Saved;
    // The usual save could not complete (a full disk, or a keychain that
    // refused): a logout must not leave the session behind. Removing needs no
    // space; the file keychain drops its whole file when it cannot rewrite it.
    const bool tokensGone =
        Keychain::remove(kTokenService, kOauthTokenKey) && Keychain::remove(kTokenService, kRefreshTokenKey);
    QFile::remove(localFilePathName());
    const bool fileGone = !QFileInfo::exists(localFilePathName());
    NvAppLogger::sharedInstance().warningWithFormat(
        QStringLiteral("NvAppUserProfile: logout could not save the profile; tokens removed: %1, user.plist removed: %2")
            .arg(tokensGone ? QStringLiteral("yes") : QStringLiteral("no"), fileGone ? QStringLiteral("yes") : QStringLiteral("no")));
    return tokensGone && fileGone ? LogoutResult::FilesRemoved : LogoutResult::TokensLeft;
}

void NvAppUserProfile::updateTokenExpiredTime(double seconds)
{
    m_tokenExpiredTime = QDateTime::fromMSecsSinceEpoch(Clock::currentMSecsSinceEpoch() + qint64(seconds * 1000.0));
}
