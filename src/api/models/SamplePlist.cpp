/*
 * Reads a bundled sample answer: a property list whose root must be a dictionary, whose "data"
 * entry is turned into bytes, and whose bytes are then mapped as JSON text onto the answer
 * envelope.
 */
#include "api/models/SamplePlist.h"

#include "platform/PropertyList.h"

#include <QVariantMap>

namespace SamplePlist {

std::optional<QByteArray> dataText(const QString &path)
{
    const QVariant root = PropertyList::readFile(path);
    if (root.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariant data = root.toMap().value(QStringLiteral("data"));
    // A string entry becomes UTF-8 bytes and a data entry is taken as it stands; any other type,
    // such as a number, gives nothing.
    switch (data.typeId()) {
    case QMetaType::QString:
        return data.toString().toUtf8();
    case QMetaType::QByteArray:
        return data.toByteArray();
    default:
        return std::nullopt;
    }
}

std::optional<NvAppServiceResult> loadEnvelope(const QString &path, int *error)
{
    const std::optional<QByteArray> text = dataText(path);
    if (!text) {
        // error may be null, and then the reason is dropped.
        if (error)
            *error = NvJson::NoInput;
        return std::nullopt;
    }
    return NvJson::fromJsonText<NvAppServiceResult>(*text, error);
}

} // namespace SamplePlist
