#pragma once

#include <QString>

// What the API client hands its callbacks instead of an answer: a transport
// failure (negative codes, or a parser's own code such as 3840 for a body that
// is no JSON) or a failed mapping onto the envelope (the mapper's codes 1 to 5).
struct NvServiceError {
    enum Domain { Transport, Mapping };

    // Transport codes, modelled on the platform's URL-loading error codes.
    enum Code : qint64 {
        Unknown = -1,
        Cancelled = -999,
        BadUrl = -1000,
        TimedOut = -1001,
        UnsupportedUrl = -1002,
        CannotFindHost = -1003,
        CannotConnectToHost = -1004,
        ConnectionLost = -1005,
        BadServerResponse = -1011,   // status outside 200..299
        CannotDecodeContent = -1016, // content type not accepted
        DataLengthExceedsMaximum = -1103, // answer larger than the client accepts
        FileDoesNotExist = -1100,
        SecureConnectionFailed = -1200,
        JsonParseError = 3840,       // body is neither empty nor JSON
    };

    Domain domain = Transport;
    qint64 code = Unknown;
    QString description;
    int httpStatus = 0; // the answer's status when one arrived

    static NvServiceError transport(qint64 code, const QString &description, int status = 0)
    {
        return {Transport, code, description, status};
    }
    static NvServiceError mapping(int code)
    {
        return {Mapping, code, QStringLiteral("mapping onto the answer envelope failed (code %1)").arg(code), 0};
    }
};
