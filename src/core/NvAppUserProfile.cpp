#include "NvAppUserProfile.h"

#include "NSDictionary_ValueAccess.h"
#include "platform/AppHome.h"
#include "platform/MainQueue.h"
#include "platform/PropertyList.h"

#include <memory>

namespace {

std::unique_ptr<NvAppUserProfile> &sharedSlot()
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

} // namespace

NvAppUserProfile &NvAppUserProfile::sharedInstance()
{
    auto &slot = sharedSlot();
    if (!slot) {
        slot.reset(new NvAppUserProfile);
        slot->load();
    }
    return *slot;
}

void NvAppUserProfile::resetSharedInstance() { sharedSlot().reset(); }

QString NvAppUserProfile::localFilePathName() { return AppHome::documentPath(QStringLiteral("user.plist")); }

bool NvAppUserProfile::load()
{
    const QVariant data = PropertyList::readFile(localFilePathName());
    if (data.typeId() != QMetaType::QVariantMap) {
        m_customAttributes = QVariantMap();
        return false;
    }
    m_customAttributes = data.toMap();
    m_refreshToken = textFor(m_customAttributes, QStringLiteral("refreshToken"));
    m_userId = textFor(m_customAttributes, QStringLiteral("userId"));
    m_oauthToken = textFor(m_customAttributes, QStringLiteral("oauthToken"));
    m_bindingId = textFor(m_customAttributes, QStringLiteral("bindingId"));
    return true;
}

bool NvAppUserProfile::save()
{
    // Build the new dictionary aside: a failed write leaves memory as it was.
    QVariantMap all = m_customAttributes;
    putIfPresent(all, QStringLiteral("userId"), m_userId);
    if (m_tokenExpiredTime && m_tokenExpiredTime->isValid())
        all.insert(QStringLiteral("expiresIn"), *m_tokenExpiredTime);
    putIfPresent(all, QStringLiteral("oauthToken"), m_oauthToken);
    putIfPresent(all, QStringLiteral("refreshToken"), m_refreshToken);
    putIfPresent(all, QStringLiteral("bindingId"), m_bindingId);
    // The file holds the tokens: owner-only, replaced in one step.
    if (!PropertyList::writeFile(localFilePathName(), all, PropertyList::Format::Xml, /*ownerOnly=*/true))
        return false;
    m_customAttributes = all;
    return true;
}

void NvAppUserProfile::cleanUp()
{
    m_userId = QStringLiteral("");
    m_oauthToken = QStringLiteral("");
    m_phoneNumber = QStringLiteral("");
    m_emailAddress = QStringLiteral("");
    m_bindingId = QStringLiteral("");
    m_tokenExpiredTime.reset();
    m_customAttributes.clear();
    save();
}

void NvAppUserProfile::updateTokenExpiredTime(double seconds)
{
    m_tokenExpiredTime = QDateTime::fromMSecsSinceEpoch(Clock::currentMSecsSinceEpoch() + qint64(seconds * 1000.0));
}
