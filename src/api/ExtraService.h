#pragma once

#include <QJsonObject>

#include <functional>
#include <optional>

class NvAppError;

// Start-up's server list and the user's invitation link.
class ExtraService
{
public:
    // Asks for the servers to use. An answer with code 1 replaces the API
    // server ("appServer") and the image server ("imageServer"), each only when
    // it is an absolute http(s) URL; anything else keeps the configured one.
    // No callback: a failure has been shown by the error object.
    static void getServersInfoResult();

    // The invitation: the answer's "resData" (nothing when no envelope arrived) and the error.
    using InviteResult = std::function<void(const std::optional<QJsonObject> &resData, const NvAppError &error)>;
    static void getUserInviteResultCallBack(InviteResult result);

    // Whether a server-list value can serve as a server: an absolute https URL
    // with a host (no query, fragment or user info).
    static bool isUsableServer(const QJsonValue &value);
};
