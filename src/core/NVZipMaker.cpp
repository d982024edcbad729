#include "NVZipMaker.h"

#include "platform/Settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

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

    if (!QDir().mkpath(destinationPath))
        return false;
    const QString root = QFileInfo(destinationPath).canonicalFilePath();
    if (root.isEmpty())
        return false;
    const QByteArray password = Settings::zipPassword().toUtf8();
    zip_set_default_password(archive.get(), password.constData());

    for (zip_int64_t i = 0; i < count; ++i) {
        const QString &name = names.at(i);
        const QString target = QDir::cleanPath(root + u'/' + name);
        if (name.endsWith(u'/')) {
            if (!QDir().mkpath(target) || !isInside(root, QFileInfo(target).canonicalFilePath()))
                return false;
            continue;
        }
        const QString parent = QFileInfo(target).path();
        // A link already in the destination must not carry the write elsewhere.
        if (!QDir().mkpath(parent) || !isInside(root, QFileInfo(parent).canonicalFilePath()))
            return false;
        if (QFileInfo(target).isSymLink() && !QFile::remove(target))
            return false;

        Entry entry(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        if (!entry)
            return false;
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        char buffer[64 * 1024];
        for (;;) {
            const zip_int64_t n = zip_fread(entry.get(), buffer, sizeof buffer);
            if (n < 0)
                return false; // wrong password, damaged data, bad checksum
            if (n == 0)
                break;
            if (out.write(buffer, n) != n)
                return false;
        }
        if (!out.commit())
            return false;
    }
    return true;
}
