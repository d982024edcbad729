#pragma once

// Sample answers bundled with the app: a property list whose "data" entry
// holds the JSON text of a whole answer envelope. The text is mapped onto the
// envelope, and the model is mapped from the envelope's "resData".

#include "core/NvAppServiceResult.h"
#include "core/NvJsonMapper.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace SamplePlist {

// The text under "data" (a string or a data entry). Nothing when the file is
// missing, is no property list, or has no such entry.
std::optional<QByteArray> dataText(const QString &path);

// The envelope of the sample answer, or nothing with the mapper's code in
// *error (NoInput when the file or its "data" entry is missing).
std::optional<NvAppServiceResult> loadEnvelope(const QString &path, int *error = nullptr);

// The model T built from the sample answer's "resData"; nothing with the
// mapper's code when the envelope or the model does not map (NoInput for an
// envelope without "resData").
template <class T>
std::optional<T> load(const QString &path, int *error = nullptr)
{
    const std::optional<NvAppServiceResult> envelope = loadEnvelope(path, error);
    if (!envelope)
        return std::nullopt;
    return NvJson::fromJson<T>(envelope->resData ? QJsonValue(*envelope->resData) : QJsonValue(), error);
}

} // namespace SamplePlist
