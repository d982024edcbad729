#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <boost/describe/class.hpp>

#include <cmath>
#include <optional>

// The envelope of every JSON API answer. Built by the JSON mapper
// (NvJson::fromJson<NvAppServiceResult>): "resCode" (a whole number) and
// "resMsg" are required, "resData" may be missing or null but must be an
// object when present.
struct NvAppServiceResult {
    qint64 resCode = 0;
    QString resMsg;
    std::optional<QJsonObject> resData;

    // Success is the whole number 1 alone: a code that is no whole number
    // (1.9, true, "1.5") would be cut to one by the integer rule of the
    // mapper; such an answer does not map.
    static bool refusesJson(const QJsonObject &object)
    {
        const QJsonValue code = object.value(QLatin1String("resCode"));
        if (code.isDouble()) {
            const double d = code.toDouble();
            return d != std::trunc(d);
        }
        if (code.isString()) {
            bool whole = false;
            code.toString().trimmed().toLongLong(&whole);
            return !whole;
        }
        return code.isBool();
    }
};
BOOST_DESCRIBE_STRUCT(NvAppServiceResult, (), (resCode, resMsg, resData))
