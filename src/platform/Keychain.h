#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Generic-password items: (service, account) -> data. Kept in one property
// list under <home>/Library/Keychains, readable by its owner only.
class Keychain
{
public:
    static bool setData(const QString &service, const QString &account, const QByteArray &data);
    static std::optional<QByteArray> data(const QString &service, const QString &account);
    static bool remove(const QString &service, const QString &account);
    static QString filePath();
};
