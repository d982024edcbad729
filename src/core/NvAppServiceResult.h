#pragma once

#include <QJsonObject>
#include <QString>

#include <boost/describe/class.hpp>

#include <optional>

// The envelope of every JSON API answer. Built by the JSON mapper
// (NvJson::fromJson<NvAppServiceResult>): "resCode" and "resMsg" are required,
// "resData" may be missing or null but must be an object when present.
struct NvAppServiceResult {
    qint64 resCode = 0;
    QString resMsg;
    std::optional<QJsonObject> resData;
};
BOOST_DESCRIBE_STRUCT(NvAppServiceResult, (), (resCode, resMsg, resData))
