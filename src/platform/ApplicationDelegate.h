#pragma once

#include <QUrl>
#include <QVariantMap>

// What the app is told about its lifecycle. Every hook has an empty default.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;

    virtual bool didFinishLaunching(const QVariantMap &options) { Q_UNUSED(options); return true; }
    virtual void willResignActive() {}
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}
    virtual void didBecomeActive() {}
    virtual void willTerminate() {}
    // A URL handed to the app by another program; answers whether it was accepted.
    virtual bool openUrl(const QUrl &url) { Q_UNUSED(url); return false; }
};
