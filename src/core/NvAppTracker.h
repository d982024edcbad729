#pragma once

#include <QString>

#include <memory>
#include <vector>

class NvAppTracker;

// A receiver of usage reports. Every method has an empty default, so a plug-in
// implements only what it cares about.
class NvTrackerPlugin
{
public:
    virtual ~NvTrackerPlugin() = default;
    virtual void trackEvent(const QString &) {}
    virtual void trackPageAppear(const QString &) {}
    virtual void trackPageDisappear(const QString &) {}
    virtual void onAdded(NvAppTracker *) {}
    virtual void onRemoved(NvAppTracker *) {}
};

// Fans usage reports (screens appearing and leaving, control actions) out to
// the registered plug-ins, in order of registration. The app registers none by
// default, so the reports end in the system log written by the hooks.
class NvAppTracker
{
public:
    static NvAppTracker &sharedInstance();

    void trackEvent(const QString &text);
    void trackPageAppear(const QString &text);
    void trackPageDisappear(const QString &text);

    // Registers a plug-in once (a second add is ignored and not announced).
    void AddPlugin(const std::shared_ptr<NvTrackerPlugin> &plugin);
    // Unregisters it; onRemoved is called for any given plug-in, registered or not.
    void RemovePlugin(const std::shared_ptr<NvTrackerPlugin> &plugin);
    const std::vector<std::shared_ptr<NvTrackerPlugin>> &trackerPlugins() const { return m_plugins; }

    QString appId() const { return m_appId; }
    void setAppId(const QString &appId) { m_appId = appId; }

    // Drops every plug-in without telling them (a fresh start for tests).
    void reset();

private:
    NvAppTracker() = default;
    std::vector<std::shared_ptr<NvTrackerPlugin>> m_plugins;
    QString m_appId;
};
