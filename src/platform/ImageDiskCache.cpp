#include "ImageDiskCache.h"

#include "AppHome.h"
#include "Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace {

// What starts every file: the format's mark, then the time its picture was
// fetched (ms since 1970, big-endian). A file without it (an earlier app's,
// or a broken one) counts as absent.
constexpr char kCacheMark[8] = {'Q', 'V', 'P', 'I', 'C', '1', '\r', '\n'};
constexpr int kCacheHeaderBytes = 16;

bool isCacheFileName(const QString &name)
{
    return name.size() == 40
        && std::all_of(name.begin(), name.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

QDateTime asFileTime(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}

} // namespace

bool ImageDiskCache::isFresh(qint64 fetchedAt, qint64 now, qint64 maximumAgeMs)
{
    // Between two times in range the age cannot overflow.
    if (fetchedAt < kEarliestStampMs || fetchedAt > now)
        return false;
    return now - fetchedAt < maximumAgeMs;
}

ImageDiskCache::Bound ImageDiskCache::Bound::configured()
{
    return {qint64(Settings::imageCacheMegabytes()) * 1024 * 1024, kMaximumAgeMs};
}

ImageDiskCache::ImageDiskCache(const QString &folder, Bound bound)
    : m_folder(folder)
    , m_bound(bound)
{
}

QString ImageDiskCache::pathFor(const QString &key) const
{
    return m_folder + QLatin1Char('/') + key;
}

void ImageDiskCache::scan()
{
    if (m_scanned)
        return;
    m_scanned = true;
    struct Found {
        QString key;
        qint64 bytes;
        qint64 used;
    };
    std::vector<Found> found;
    const QFileInfoList infos = QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &info : infos) {
        if (isCacheFileName(info.fileName()))
            found.push_back({info.fileName(), info.size(), info.lastModified().toMSecsSinceEpoch()});
        else
            QFile::remove(info.filePath()); // a write cut short by the end of an earlier run
    }
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return a.used != b.used ? a.used < b.used : a.key < b.key;
    });
    for (const Found &f : found) {
        const File file{f.bytes, {f.used, ++m_sequence}};
        m_files.insert(f.key, file);
        m_byUse.insert({file.used, f.key});
        m_total += f.bytes;
    }
    trim();
}

void ImageDiskCache::forget(const QString &key)
{
    const auto it = m_files.constFind(key);
    if (it == m_files.cend())
        return;
    m_byUse.erase({it->used, key});
    m_total -= it->bytes;
    m_files.erase(it);
}

void ImageDiskCache::remove(const QString &key)
{
    forget(key);
    QFile::remove(pathFor(key));
}

void ImageDiskCache::touch(const QString &key, qint64 now)
{
    const auto it = m_files.find(key);
    if (it == m_files.end())
        return;
    m_byUse.erase({it->used, key});
    it->used = {now, ++m_sequence};
    m_byUse.insert({it->used, key});
    QFile file(pathFor(key));
    if (file.open(QIODevice::ReadOnly))
        file.setFileTime(asFileTime(now), QFileDevice::FileModificationTime);
}

void ImageDiskCache::trim()
{
    while (m_total > m_bound.bytes && !m_byUse.empty()) {
        const QString key = m_byUse.begin()->second; // a copy: removing frees the set's
        remove(key);
    }
}

std::optional<ImageDiskCache::Entry> ImageDiskCache::read(const QString &key, qint64 now)
{
    scan();
    if (!m_files.contains(key))
        return std::nullopt;
    QFile file(pathFor(key));
    if (!file.open(QIODevice::ReadOnly)) {
        forget(key);
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    file.close();
    if (data.size() < kCacheHeaderBytes || !data.startsWith(QByteArrayView(kCacheMark, sizeof kCacheMark))) {
        remove(key);
        return std::nullopt;
    }
    const qint64 fetchedAt = qFromBigEndian<qint64>(data.constData() + sizeof kCacheMark);
    // A picture from the future says the clock went back, one from before
    // the cache's era says the file is not what it claims: fetch it again
    // rather than trust it for longer than the age.
    if (!isFresh(fetchedAt, now, m_bound.maximumAgeMs))
        return std::nullopt;
    touch(key, now);
    return Entry{data.sliced(kCacheHeaderBytes), fetchedAt};
}

bool ImageDiskCache::write(const QString &key, const QByteArray &bytes, qint64 now)
{
    scan();
    if (kCacheHeaderBytes + bytes.size() > m_bound.bytes) {
        remove(key); // what it held is older than these bytes
        return true;
    }
    QByteArray data;
    data.reserve(kCacheHeaderBytes + bytes.size());
    data.append(kCacheMark, sizeof kCacheMark);
    char stamp[8];
    qToBigEndian<qint64>(now, stamp);
    data.append(stamp, sizeof stamp);
    data.append(bytes);
    if (!QDir().mkpath(m_folder) || !AppHome::writeFileAtomically(pathFor(key), data))
        return false;
    forget(key);
    m_files.insert(key, File{data.size(), {}});
    m_total += data.size();
    touch(key, now); // a write is a use
    trim();
    return true;
}

void ImageDiskCache::clear()
{
    QDir(m_folder).removeRecursively();
    m_files.clear();
    m_byUse.clear();
    m_total = 0;
    m_scanned = true;
}

qint64 ImageDiskCache::totalBytes()
{
    scan();
    return m_total;
}
