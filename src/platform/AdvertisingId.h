#pragma once

#include <QString>

// The advertising identifier: a UUID generated once per app home and kept in
// <home>/Library/Preferences/advertising-id, as upper-case text with hyphens.
class AdvertisingId
{
public:
    static QString identifier();
};
