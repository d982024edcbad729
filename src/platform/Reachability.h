#pragma once

#include <optional>

// Is the network available? Asks QNetworkInformation when one of its backends
// loads; without a backend (or when it cannot tell) the network counts as
// reachable, so requests are tried and report their own failures.
class Reachability
{
public:
    static bool isReachable();
    static void setOverrideForTests(std::optional<bool> reachable);
};
