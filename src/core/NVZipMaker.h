#pragma once

#include <QString>

// Packs a folder into a password-protected zip archive (WinZip AES-256) and
// unpacks one. The password is the deployment setting Settings::zipPassword().
class NVZipMaker
{
public:
    static NVZipMaker &sharedInstance();

    // Creates the archive at zipPath (replacing a file there) with every file
    // of the folder and its sub-folders, named by their paths relative to the
    // folder. True when the archive was written.
    bool createNvZipToFlie(const QString &zipPath, const QString &folderPath);
    // Extracts every entry into the folder (created when missing), overwriting
    // files there. An archive with an entry that would land outside the folder
    // (an absolute path or a ".." step) is refused as a whole before anything
    // is written. True on success.
    bool unzipTofile(const QString &zipPath, const QString &destinationPath);

private:
    NVZipMaker() = default;
};
