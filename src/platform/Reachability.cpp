/*
 * Reports whether the network is reachable: a test override wins, otherwise QNetworkInformation is
 * asked, and with no backend the answer is true.
 */
#include "Reachability.h"

#include <QNetworkInformation>

namespace {

std::optional<bool> &testOverride()
{
    static std::optional<bool> value;
    return value;
}

QNetworkInformation *information()
{
    // Loading is attempted only once per process, even if it fails; later calls just read
    // instance(), which can stay null.
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            QNetworkInformation::loadDefaultBackend();
    }
    return QNetworkInformation::instance();
}

} // namespace

bool Reachability::isReachable()
{
    if (testOverride().has_value())
        return *testOverride();
    QNetworkInformation *info = information();
    if (!info)
        return true;
    // Unknown or local-only reachability counts as reachable; only Disconnected answers false.
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

void Reachability::setOverrideForTests(std::optional<bool> reachable)
{
    testOverride() = reachable;
}
