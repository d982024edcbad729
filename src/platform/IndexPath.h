/*
 * A (section, row) pair usable as a hash key, in ordered containers and in QVariant; the default
 * of -1, -1 is invalid.
 */
#pragma once

#include <QDebug>
#include <QHashFunctions>
#include <QMetaType>

// A row of a table: its section and its row within the section.
struct IndexPath {
    int section = -1;
    int row = -1;

    constexpr IndexPath() = default;
    constexpr IndexPath(int s, int r) : section(s), row(r) {}

    constexpr bool isValid() const { return section >= 0 && row >= 0; }
    // Compares section first, then row, following member order.
    constexpr auto operator<=>(const IndexPath &) const = default;
};

inline size_t qHash(const IndexPath &path, size_t seed = 0) { return qHashMulti(seed, path.section, path.row); }

inline QDebug operator<<(QDebug debug, const IndexPath &path)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "IndexPath(" << path.section << ", " << path.row << ')';
    return debug;
}

Q_DECLARE_METATYPE(IndexPath)
