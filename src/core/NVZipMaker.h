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
    // files there, and only when every entry comes out whole: an archive with a
    // damaged entry, a wrong password, or an entry that would land outside the
    // folder (an absolute path, a ".." step, a link) leaves the folder as it
    // was. AES entries that carry no checksum (AE-2, as 7-Zip writes them) are
    // checked by their authentication code. True on success.
    bool unzipTofile(const QString &zipPath, const QString &destinationPath);

private:
    NVZipMaker() = default;
};
