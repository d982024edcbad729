#include "NVZipMaker.h"

#include "platform/Settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtDebug>

#include <openssl/evp.h>
#include <zip.h>

#include <memory>

namespace {

struct ArchiveCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

// An entry name is safe when it is relative and never steps up: names from
// other systems may use "\" as separator and a drive letter as root.
bool isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\'))
        return false;
    if (name.size() >= 2 && name.at(1) == u':' && name.at(0).isLetter())
        return false;
    if (name.contains(QChar(0)))
        return false;
    const QStringList parts = QString(name).replace(u'\\', u'/').split(u'/');
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return false;
    }
    return true;
}

bool isInside(const QString &canonicalRoot, const QString &canonicalPath)
{
    return canonicalPath == canonicalRoot || canonicalPath.startsWith(canonicalRoot + u'/');
}

// An empty archive is just the end-of-central-directory record; libzip writes
// none for an archive without entries.
bool writeEmptyArchive(const QString &zipPath)
{
    QByteArray record(22, '\0');
    record[0] = 'P';
    record[1] = 'K';
    record[2] = 5;
    record[3] = 6;
    QSaveFile file(zipPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(record) != record.size())
        return false;
    return file.commit();
}

} // namespace

NVZipMaker &NVZipMaker::sharedInstance()
{
    static NVZipMaker *instance = new NVZipMaker;
    return *instance;
}

bool NVZipMaker::createNvZipToFlie(const QString &zipPath, const QString &folderPath)
{
    const QFileInfo folder(folderPath);
    if (zipPath.isEmpty() || !folder.isDir())
        return false;
    const QDir root(folder.absoluteFilePath());
    const QString archiveAbsolute = QFileInfo(zipPath).absoluteFilePath();

    QStringList files;
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Packing a folder into an archive inside itself must not swallow the archive.
        if (QFileInfo(path).absoluteFilePath() == archiveAbsolute)
            continue;
        files << path;
    }
    files.sort();
    if (files.isEmpty())
        return writeEmptyArchive(zipPath);

    const QByteArray nativePath = QFile::encodeName(zipPath);
    int error = 0;
    Archive archive(zip_open(nativePath.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive) {
        qWarning("zip: cannot create %s (libzip error %d)", nativePath.constData(), error);
        return false;
    }
    const QByteArray password = Settings::zipPassword().toUtf8();
    for (const QString &path : files) {
        const QByteArray name = root.relativeFilePath(path).toUtf8();
        const QByteArray source = QFile::encodeName(path);
        zip_source_t *data = zip_source_file(archive.get(), source.constData(), 0, -1);
        if (!data)
            return false;
        const zip_int64_t index = zip_file_add(archive.get(), name.constData(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(data);
            return false;
        }
        if (zip_file_set_encryption(archive.get(), zip_uint64_t(index), ZIP_EM_AES_256, password.constData()) < 0)
            return false;
    }
    // zip_close writes to a temporary file and renames it into place.
    if (zip_close(archive.get()) < 0) {
        qWarning("zip: cannot write %s: %s", nativePath.constData(), zip_strerror(archive.get()));
        return false;
    }
    archive.release();
    return true;
}

namespace {

// WinZip AES: the salt's length by key size; the password verifier and the
// authentication code that frame the data.
constexpr int kAesVerifierBytes = 2;
constexpr int kAesCodeBytes = 10;
constexpr int kAesKeyIterations = 1000;

int aesKeyBytes(zip_uint16_t method)
{
    switch (method) {
    case ZIP_EM_AES_128:
        return 16;
    case ZIP_EM_AES_192:
        return 24;
    case ZIP_EM_AES_256:
        return 32;
    default:
        return 0;
    }
}

// Whether the entry's data match its WinZip AES authentication code (an
// HMAC-SHA1 of the encrypted data under a key derived from the password).
// The archive's encrypted bytes are read as they are, nothing decrypted.
bool matchesAuthenticationCode(zip_t *archive, zip_uint64_t index, const zip_stat_t &stat, const QByteArray &password)
{
    const int keyBytes = aesKeyBytes(stat.encryption_method);
    const qint64 saltBytes = keyBytes / 2;
    if (keyBytes == 0 || !(stat.valid & ZIP_STAT_COMP_SIZE)
        || stat.comp_size < zip_uint64_t(saltBytes + kAesVerifierBytes + kAesCodeBytes))
        return false;
    Entry raw(zip_fopen_index(archive, index, ZIP_FL_ENCRYPTED));
    if (!raw)
        return false;

    QByteArray head; // salt and verifier
    QByteArray tail; // the bytes not yet known to be data rather than the code
    QByteArray derived;
    std::unique_ptr<QMessageAuthenticationCode> mac;
    zip_uint64_t total = 0;
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(raw.get(), buffer, sizeof buffer);
        // Reading the stored bytes as they are, the library still holds them
        // against the checksum of the plain data and fails at the very end;
        // every byte has arrived by then.
        if (n < 0 && total != stat.comp_size)
            return false;
        if (n <= 0)
            break;
        total += zip_uint64_t(n);
        QByteArray chunk(buffer, qsizetype(n));
        if (!mac) {
            head += chunk;
            if (head.size() < saltBytes + kAesVerifierBytes)
                continue;
            chunk = head.mid(saltBytes + kAesVerifierBytes);
            derived.resize(2 * keyBytes + kAesVerifierBytes);
            if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                                  reinterpret_cast<const unsigned char *>(head.constData()), int(saltBytes),
                                  kAesKeyIterations, EVP_sha1(), int(derived.size()),
                                  reinterpret_cast<unsigned char *>(derived.data())) != 1)
                return false;
            if (derived.right(kAesVerifierBytes) != head.mid(saltBytes, kAesVerifierBytes))
                return false; // another password
            mac = std::make_unique<QMessageAuthenticationCode>(QCryptographicHash::Sha1, derived.mid(keyBytes, keyBytes));
        }
        tail += chunk;
        if (tail.size() > kAesCodeBytes) {
            mac->addData(tail.first(tail.size() - kAesCodeBytes));
            tail = tail.right(kAesCodeBytes);
        }
    }
    return mac && total == stat.comp_size && tail.size() == kAesCodeBytes && mac->result().first(kAesCodeBytes) == tail;
}

// Copies one entry's data to the file. AE-2 entries of WinZip AES (as 7-Zip
// writes them) store 0 for the checksum, since their authentication code
// checks the data; the library still compares the checksum once the data are
// through, and such an entry is then taken when its code matches.
bool extractEntry(zip_t *archive, zip_uint64_t index, const QString &target, const QByteArray &password)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) < 0)
        return false;
    Entry entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    zip_uint64_t written = 0;
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer, sizeof buffer);
        if (n < 0) {
            const bool checksumOnly = zip_error_code_zip(zip_file_get_error(entry.get())) == ZIP_ER_CRC;
            const bool codeChecks = aesKeyBytes(stat.encryption_method) != 0 && (stat.valid & ZIP_STAT_CRC) && stat.crc == 0;
            const bool whole = (stat.valid & ZIP_STAT_SIZE) && written == stat.size;
            if (checksumOnly && codeChecks && whole && matchesAuthenticationCode(archive, index, stat, password))
                break;
            return false; // wrong password, damaged data, bad checksum or code
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            return false;
        written += zip_uint64_t(n);
    }
    return out.commit();
}

// Whether every existing folder on the way from the root to the path lies
// inside the root: a link in the destination must not carry a write elsewhere.
// The last step is checked too when it is a folder; a file or a link in its
// place is replaced, not written through.
bool staysInside(const QString &root, const QString &relative, bool folder)
{
    QString path = root;
    QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    if (!folder && !parts.isEmpty())
        parts.removeLast();
    for (const QString &part : std::as_const(parts)) {
        path += u'/' + part;
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            return true;
        if (!isInside(root, info.canonicalFilePath()))
            return false;
    }
    return true;
}

// Moves what the temporary folder holds into the destination: folders merged,
// files replaced. Every target is checked before the first move.
bool moveInto(const QString &from, const QString &root)
{
    QStringList folders;
    QStringList files;
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = source.relativeFilePath(path);
        const bool isFolder = QFileInfo(path).isDir();
        if (!staysInside(root, relative, isFolder))
            return false;
        const QFileInfo target(root + u'/' + relative);
        if (isFolder) {
            if (target.exists() && !target.isDir())
                return false;
            folders << relative;
        } else {
            if (target.isDir() && !target.isSymLink())
                return false;
            files << relative;
        }
    }
    folders.sort(); // parents first
    for (const QString &folder : std::as_const(folders)) {
        if (!QDir().mkpath(root + u'/' + folder))
            return false;
    }
    for (const QString &file : std::as_const(files)) {
        const QString target = root + u'/' + file;
        if ((QFileInfo::exists(target) || QFileInfo(target).isSymLink()) && !QFile::remove(target))
            return false;
        if (!QFile::rename(from + u'/' + file, target))
            return false;
    }
    return true;
}

} // namespace

bool NVZipMaker::unzipTofile(const QString &zipPath, const QString &destinationPath)
{
    const QByteArray nativePath = QFile::encodeName(zipPath);
    int error = 0;
    Archive archive(zip_open(nativePath.constData(), ZIP_RDONLY, &error));
    if (!archive)
        return false;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0)
        return false;

    QStringList names;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (!isSafeEntryName(name)) {
            qWarning("zip: refusing %s: entry %lld would land outside the destination", nativePath.constData(),
                     static_cast<long long>(i));
            return false;
        }
        names << QString(name).replace(u'\\', u'/');
    }

    // Everything is unpacked beside the destination first, on the same file
    // system, and moved into place only when every entry came out whole: a
    // failing entry leaves the destination as it was.
    const QFileInfo destination(QDir::cleanPath(QFileInfo(destinationPath).absoluteFilePath()));
    if (!QDir().mkpath(destination.path()))
        return false;
    QTemporaryDir staging(destination.path() + QStringLiteral("/.") + destination.fileName() + QStringLiteral("-unzip-XXXXXX"));
    if (!staging.isValid())
        return false;
    const QString scratch = QFileInfo(staging.path()).canonicalFilePath();
    const QByteArray password = Settings::zipPassword().toUtf8();
    zip_set_default_password(archive.get(), password.constData());

    for (zip_int64_t i = 0; i < count; ++i) {
        const QString &name = names.at(i);
        const QString target = QDir::cleanPath(scratch + u'/' + name);
        if (name.endsWith(u'/')) {
            if (!QDir().mkpath(target) || !isInside(scratch, QFileInfo(target).canonicalFilePath()))
                return false;
            continue;
        }
        const QString parent = QFileInfo(target).path();
        if (!QDir().mkpath(parent) || !isInside(scratch, QFileInfo(parent).canonicalFilePath()))
            return false;
        if (!extractEntry(archive.get(), zip_uint64_t(i), target, password))
            return false;
    }

    if (!destination.exists() && !destination.isSymLink()) {
        if (!QDir().rename(scratch, destination.filePath()))
            return false;
        staging.setAutoRemove(false);
        return true;
    }
    const QString root = destination.canonicalFilePath();
    return !root.isEmpty() && QFileInfo(root).isDir() && moveInto(scratch, root);
}
