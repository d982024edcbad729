#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// The logged-in user. Logged on means a non-empty OAuth token. The user id,
// the binding id and the custom attributes persist in Documents/user.plist,
// written atomically and readable by the owner only; the OAuth and refresh
// tokens persist in the keychain (platform/Keychain.h), never in the file. A
// user.plist that still holds tokens hands them to the keychain when loaded.
// A null QString means "no value" (the key is then left as it was in the file);
// an empty one is a value.
class NvAppUserProfile
{
public:
    static NvAppUserProfile &sharedInstance();
    // Forgets the shared profile; the next sharedInstance() loads the file
    // again, as a new launch would (tests).
    static void resetSharedInstance();

    static QString localFilePathName();

    bool load();
    bool save();
    // What a logout left at rest.
    enum class LogoutResult {
        Saved,        // the cleared profile was saved as usual
        FilesRemoved, // a store could not be rewritten (a full disk) and was removed instead
        TokensLeft,   // even removing failed: a token or user.plist is still there
    };
    // Logout: everything but the user name is cleared (both tokens and the
    // custom attributes included), and the profile is saved. A save that
    // cannot complete does not keep the session: the tokens are removed from
    // the keychain and a user.plist that cannot be rewritten is removed, so
    // the next launch starts logged off.
    LogoutResult cleanUp();
    void updateTokenExpiredTime(double seconds);

    bool isLogon() const { return !m_oauthToken.isEmpty(); }

    QString bindingId() const { return m_bindingId; }
    void setBindingId(const QString &v) { m_bindingId = v; }
    QString userId() const { return m_userId; }
    void setUserId(const QString &v) { m_userId = v; }
    QString userName() const { return m_userName; }
    void setUserName(const QString &v) { m_userName = v; }
    QString oauthToken() const { return m_oauthToken; }
    void setOauthToken(const QString &v) { m_oauthToken = v; }
    QString refresh_token() const { return m_refreshToken; }
    void setRefresh_token(const QString &v) { m_refreshToken = v; }
    std::optional<QDateTime> tokenExpiredTime() const { return m_tokenExpiredTime; }
    void setTokenExpiredTime(const std::optional<QDateTime> &v) { m_tokenExpiredTime = v; }
    QString phoneNumber() const { return m_phoneNumber; }
    void setPhoneNumber(const QString &v) { m_phoneNumber = v; }
    QString emailAddress() const { return m_emailAddress; }
    void setEmailAddress(const QString &v) { m_emailAddress = v; }

    // The dictionary written as user.plist; other parts keep their own keys
    // here (the lock's "timegoBack").
    QVariantMap &customAttributes() { return m_customAttributes; }
    const QVariantMap &customAttributes() const { return m_customAttributes; }
    void setCustomAttributes(const QVariantMap &v) { m_customAttributes = v; }

private:
    NvAppUserProfile() = default;

    QString m_bindingId;
    QString m_userId;
    QString m_userName;
    QString m_oauthToken;
    QString m_refreshToken;
    std::optional<QDateTime> m_tokenExpiredTime;
    QString m_phoneNumber;
    QString m_emailAddress;
    QVariantMap m_customAttributes;
};
