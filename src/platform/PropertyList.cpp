/*
 * Converts between property-list data, binary or XML, and QVariant trees using libplist. fromData
 * parses bytes into a plist_t tree, and toVariant walks it recursively into maps, lists, strings,
 * numbers, byte arrays and UTC date-times. toData builds a tree with fromVariant and serialises
 * it. Both sides free the tree once converted. readFile and writeFile wrap these with QFile and
 * with AppHome's atomic write.
 */
#include "PropertyList.h"

#include "AppHome.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <plist/plist.h>

#include <limits>

namespace PropertyList {

namespace {

// Property-list dates count from 2001-01-01 00:00:00 UTC.
const qint64 kAppleEpochOffset = 978307200;

// A null node, and any node type not handled below, gives an invalid QVariant.
QVariant toVariant(plist_t node)
{
    if (!node)
        return {};
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        // The iterator is allocated by libplist and released with free() after the loop.
        plist_dict_new_iter(node, &it);
        for (;;) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            // A null value marks the end of the dictionary; the key is freed on both paths.
            if (!value) {
                free(key);
                break;
            }
            map.insert(QString::fromUtf8(key), toVariant(value));
            free(key);
        }
        free(it);
        return map;
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i)
            list.append(toVariant(plist_array_get_item(node, i)));
        return list;
    }
    case PLIST_STRING: {
        uint64_t len = 0;
        const char *p = plist_get_string_ptr(node, &len);
        return QString::fromUtf8(p, qsizetype(len));
    }
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return bool(b);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // Integers are read as unsigned 64-bit values; the cast to qint64 turns values above the
        // signed maximum back into negatives. -1, written by fromVariant as all bits set, reads
        // back as -1.
        return qint64(v); // negative integers travel as two's complement
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return d;
    }
    case PLIST_DATA: {
        uint64_t len = 0;
        const char *p = plist_get_data_ptr(node, &len);
        return QByteArray(p, qsizetype(len));
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Shifts from the 2001 epoch to the 1970 one, dropping sub-millisecond precision: sec 0
        // and usec 500000 give 978307200500 ms.
        return QDateTime::fromMSecsSinceEpoch((qint64(sec) + kAppleEpochOffset) * 1000 + usec / 1000, QTimeZone::utc());
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return qint64(v);
    }
    default:
        return {};
    }
}

plist_t fromVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            // Values that convert to nothing, such as invalid or null variants, are left out
            // rather than stored.
            if (plist_t item = fromVariant(it.value()))
                plist_dict_set_item(dict, it.key().toUtf8().constData(), item);
        }
        return dict;
    }
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            map.insert(it.key(), it.value());
        // Goes through QVariantMap, so the keys are written in that map's sorted order.
        return fromVariant(map);
    }
    case QMetaType::QVariantList:
    // A QStringList converts element by element through toList().
    case QMetaType::QStringList: {
        plist_t array = plist_new_array();
        for (const QVariant &v : value.toList())
            if (plist_t item = fromVariant(v))
                plist_array_append_item(array, item);
        return array;
    }
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        // Signed values are cast bit for bit into the unsigned node, which toVariant reverses.
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UShort:
        return plist_new_uint(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        return plist_new_data(b.constData(), uint64_t(b.size()));
    }
    case QMetaType::QDateTime: {
        // Qt's milliseconds since 1970 are moved onto the 2001 epoch.
        const qint64 ms = value.toDateTime().toMSecsSinceEpoch() - kAppleEpochOffset * 1000;
        qint64 sec = ms / 1000;
        qint64 rem = ms % 1000;
        // Keeps the remainder non-negative: -1500 ms becomes sec -2 and rem 500 rather than -1 and
        // -500, and rem then gives 500000 microseconds.
        if (rem < 0) {
            rem += 1000;
            --sec;
        }
        return plist_new_date(int32_t(sec), int32_t(rem * 1000));
    }
    default:
        // Invalid or null variants produce no node; every other type is written as the string
        // toString() gives.
        if (!value.isValid() || value.isNull())
            return nullptr;
        return plist_new_string(value.toString().toUtf8().constData());
    }
}

} // namespace

QVariant fromData(const QByteArray &data)
{
    // Empty input, and input too large for the 32-bit lengths libplist takes here, gives an
    // invalid QVariant.
    if (data.isEmpty() || data.size() > std::numeric_limits<int32_t>::max())
        return {};
    plist_t root = nullptr;
    // Binary data is detected by libplist; anything else is parsed as XML.
    if (plist_is_binary(data.constData(), uint32_t(data.size())))
        plist_from_bin(data.constData(), uint32_t(data.size()), &root);
    else
        plist_from_xml(data.constData(), uint32_t(data.size()), &root);
    // A failed parse leaves root null, which gives an invalid QVariant.
    if (!root)
        return {};
    QVariant result = toVariant(root);
    plist_free(root);
    return result;
}

QByteArray toData(const QVariant &value, Format format)
{
    plist_t root = fromVariant(value);
    // A value that converts to no node gives an empty QByteArray.
    if (!root)
        return {};
    char *out = nullptr;
    uint32_t len = 0;
    QByteArray result;
    if (format == Format::Binary) {
        plist_to_bin(root, &out, &len);
        result = QByteArray(out, int(len));
        plist_to_bin_free(out);
    } else {
        plist_to_xml(root, &out, &len);
        result = QByteArray(out, int(len));
        plist_to_xml_free(out);
    }
    plist_free(root);
    return result;
}

QVariant readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // An unreadable file gives the same invalid QVariant as malformed content.
    return fromData(f.readAll());
}

bool writeFile(const QString &path, const QVariant &value, Format format, bool ownerOnly)
{
    const QByteArray data = toData(value, format);
    // Empty serialised output counts as failure, and the file is not touched.
    if (data.isEmpty())
        return false;
    return AppHome::writeFileAtomically(path, data, ownerOnly);
}

} // namespace PropertyList
