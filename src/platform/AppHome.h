#pragma once

#include <QString>

// The app's private container, shaped like an iOS one:
//   <home>/Documents, <home>/Library/Preferences, <home>/Library/Caches.
// The root is Settings::appHome(), read afresh each time so that a test can
// move it between test functions.
namespace AppHome {

QString root();
QString documents();            // created on demand
QString preferences();          // created on demand
QString caches();               // created on demand
QString documentPath(const QString &fileName);

// Creates the folder (and parents) readable by the owner only.
bool ensurePrivateDir(const QString &path);

// Writes the file atomically (QSaveFile); ownerOnly restricts it to 0600.
bool writeFileAtomically(const QString &path, const QByteArray &data, bool ownerOnly = false);

} // namespace AppHome
