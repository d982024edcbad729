#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Apple property lists (XML and binary) to and from QVariant:
// dict <-> QVariantMap, array <-> QVariantList, string <-> QString,
// integer <-> qint64, real <-> double, bool <-> bool, data <-> QByteArray,
// date <-> QDateTime (UTC).
namespace PropertyList {

enum class Format { Xml, Binary };

// Parses XML or binary (detected from the bytes). An invalid QVariant on failure.
QVariant fromData(const QByteArray &data);
QByteArray toData(const QVariant &value, Format format = Format::Xml);

// Reads a file; an invalid QVariant when it is missing or not a property list.
QVariant readFile(const QString &path);
// Writes atomically; ownerOnly restricts the file to its owner (for secrets).
bool writeFile(const QString &path, const QVariant &value, Format format = Format::Xml, bool ownerOnly = false);

} // namespace PropertyList
