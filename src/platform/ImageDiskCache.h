#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <set>
#include <utility>

// The pictures kept on disk, one folder of files named by the key (the SHA-1
// of the URL), bounded as a browser's cache is: a total size, the least
// recently used file removed first as soon as a write passes it, and an age
// after which a picture no longer counts as cached and is fetched again.
//
// Each file holds a small header with the time its picture was fetched, then
// the bytes as they came. The time of last use is the file's modification
// time, set on each read, so the order of use outlives the app; the folder is
// read once, on first use, and kept in memory from then on (and trimmed to the
// bound then, whatever an earlier run left).
//
// It does its file work where it is called: the image downloader calls it on
// a thread of its own, one call at a time. Times come from the caller (the
// app's clock is read on the main thread).
class ImageDiskCache
{
public:
    struct Bound {
        qint64 bytes = 0;
        qint64 maximumAgeMs = 0;
        // The app's bound: Settings::imageCacheMegabytes(), and a week.
        static Bound configured();
    };
    static constexpr qint64 kMaximumAgeMs = qint64(7) * 24 * 3600 * 1000;
    // No picture was fetched before 2000-01-01 (UTC).
    static constexpr qint64 kEarliestStampMs = 946684800000;

    // Whether a picture fetched at `fetchedAt` may still be served at `now`.
    // A time no picture could have been fetched at (before kEarliestStampMs,
    // or after `now`: the clock went back) is stale whatever it says, never
    // fresh for ever through an overflowing age.
    static bool isFresh(qint64 fetchedAt, qint64 now, qint64 maximumAgeMs);

    struct Entry {
        QByteArray bytes;
        qint64 fetchedAt = 0; // ms since 1970, on the app's clock
    };

    ImageDiskCache(const QString &folder, Bound bound);

    QString folder() const { return m_folder; }
    Bound bound() const { return m_bound; }
    QString pathFor(const QString &key) const;

    // The bytes kept for the key, when they were fetched less than the
    // maximum age before `now`; a read counts as a use.
    std::optional<Entry> read(const QString &key, qint64 now);
    // Keeps the bytes (fetched at `now`), replacing what the key held, then
    // removes the least recently used files until the folder is within the
    // bound. Bytes larger than the whole bound are not kept. False when the
    // file could not be written.
    bool write(const QString &key, const QByteArray &bytes, qint64 now);
    void clear();

    // The size of the files kept, headers included.
    qint64 totalBytes();

private:
    struct File {
        qint64 bytes = 0;
        std::pair<qint64, quint64> used; // last use, then the order of use within one moment
    };
    void scan();
    void forget(const QString &key);
    void remove(const QString &key);
    void touch(const QString &key, qint64 now);
    void trim();

    QString m_folder;
    Bound m_bound;
    bool m_scanned = false;
    QHash<QString, File> m_files;
    std::set<std::pair<std::pair<qint64, quint64>, QString>> m_byUse;
    qint64 m_total = 0;
    quint64 m_sequence = 0;
};
