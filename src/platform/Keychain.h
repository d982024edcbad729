#pragma once

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>

// Where secrets are kept: generic-password items, (service, account) -> data.
class KeychainStore
{
public:
    virtual ~KeychainStore() = default;
    // False when the store cannot be used at all (no secret service running).
    virtual bool isAvailable() = 0;
    virtual bool setData(const QString &service, const QString &account, const QByteArray &data) = 0;
    virtual std::optional<QByteArray> data(const QString &service, const QString &account) = 0;
    // Removing a missing item succeeds.
    virtual bool remove(const QString &service, const QString &account) = 0;
};

// The fallback: one binary property list under <home>/Library/Keychains,
// replaced atomically and readable by its owner only. A removal the file
// cannot take (a full disk) removes the whole file, so that a removed item
// is never left behind.
class FileKeychainStore : public KeychainStore
{
public:
    bool isAvailable() override { return true; }
    bool setData(const QString &service, const QString &account, const QByteArray &data) override;
    std::optional<QByteArray> data(const QString &service, const QString &account) override;
    bool remove(const QString &service, const QString &account) override;
    static QString filePath();
};

// The operating system's secret store (the Secret Service on Linux) through
// QtKeychain. Items of different app homes are kept apart: the home's path is
// part of the service name. Each call waits for the store's answer (a few
// milliseconds; at most a few seconds when the store hangs, then a failure).
class SecretServiceKeychainStore : public KeychainStore
{
public:
    bool isAvailable() override;
    bool setData(const QString &service, const QString &account, const QByteArray &data) override;
    std::optional<QByteArray> data(const QString &service, const QString &account) override;
    bool remove(const QString &service, const QString &account) override;
};

// The test double: items in memory, and switches for an absent store and for
// writes that fail.
class MemoryKeychainStore : public KeychainStore
{
public:
    bool available = true;
    bool failWrites = false;
    QMap<QPair<QString, QString>, QByteArray> items;

    bool isAvailable() override { return available; }
    bool setData(const QString &service, const QString &account, const QByteArray &data) override;
    std::optional<QByteArray> data(const QString &service, const QString &account) override;
    bool remove(const QString &service, const QString &account) override;
};

// The app's keychain. It keeps items in the secret store when one answers at
// first use, and otherwise in the owner-only file (a headless machine);
// QUORVEL_KEYCHAIN=file chooses the file outright (the test suite does, so that
// tests never touch a developer's own keyring).
class Keychain
{
public:
    static bool setData(const QString &service, const QString &account, const QByteArray &data);
    static std::optional<QByteArray> data(const QString &service, const QString &account);
    static bool remove(const QString &service, const QString &account);
    // The fallback file.
    static QString filePath() { return FileKeychainStore::filePath(); }

    // Whether the items live in the secret store rather than in the file.
    static bool usesSecretStore();
    // Tests: this store stands for the secret store (the file serves while it
    // reports itself unavailable); nullptr goes back to the real choice.
    static void setStoreForTests(std::shared_ptr<KeychainStore> store);

private:
    static KeychainStore &store();
};
