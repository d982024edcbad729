#include "Keychain.h"

#include "AppHome.h"
#include "PropertyList.h"

#include <QFileInfo>
#include <QVariantMap>

namespace {

QVariantMap readItems()
{
    const QVariant root = PropertyList::readFile(Keychain::filePath());
    return root.typeId() == QMetaType::QVariantMap ? root.toMap() : QVariantMap();
}

bool writeItems(const QVariantMap &items)
{
    return PropertyList::writeFile(Keychain::filePath(), items, PropertyList::Format::Binary, true);
}

} // namespace

QString Keychain::filePath()
{
    const QString dir = AppHome::root() + QStringLiteral("/Library/Keychains");
    AppHome::ensurePrivateDir(dir);
    return dir + QStringLiteral("/keychain.plist");
}

bool Keychain::setData(const QString &service, const QString &account, const QByteArray &data)
{
    QVariantMap items = readItems();
    QVariantMap accounts = items.value(service).toMap();
    accounts.insert(account, data);
    items.insert(service, accounts);
    return writeItems(items);
}

std::optional<QByteArray> Keychain::data(const QString &service, const QString &account)
{
    const QVariantMap accounts = readItems().value(service).toMap();
    const auto it = accounts.constFind(account);
    if (it == accounts.constEnd())
        return std::nullopt;
    return it->toByteArray();
}

bool Keychain::remove(const QString &service, const QString &account)
{
    QVariantMap items = readItems();
    QVariantMap accounts = items.value(service).toMap();
    if (!accounts.remove(account))
        return true;
    if (accounts.isEmpty())
        items.remove(service);
    else
        items.insert(service, accounts);
    return writeItems(items);
}
