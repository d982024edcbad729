#pragma once

#include <QString>

#include <boost/describe/class.hpp>

// A one-time "sessionId" answered by the preparing calls.
struct NvSessionIdModel {
    QString sessionId;
};
BOOST_DESCRIBE_STRUCT(NvSessionIdModel, (), (sessionId))
