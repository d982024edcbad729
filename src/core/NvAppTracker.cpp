/*
 * Forwards each usage report to every registered plug-in, in registration order, through one
 * tracker for the whole process. Plug-ins are held by shared_ptr, so a registered one stays alive
 * until it is removed or reset.
 */
#include "NvAppTracker.h"

#include <algorithm>

NvAppTracker &NvAppTracker::sharedInstance()
{
    static NvAppTracker *tracker = new NvAppTracker; // lives for the process
    return *tracker;
}

void NvAppTracker::trackEvent(const QString &text)
{
    const auto plugins = m_plugins; // a plug-in may unregister itself while called
    for (const auto &p : plugins)
        p->trackEvent(text);
}

void NvAppTracker::trackPageAppear(const QString &text)
{
    const auto plugins = m_plugins;
    for (const auto &p : plugins)
        p->trackPageAppear(text);
}

void NvAppTracker::trackPageDisappear(const QString &text)
{
    const auto plugins = m_plugins;
    for (const auto &p : plugins)
        p->trackPageDisappear(text);
}

void NvAppTracker::AddPlugin(const std::shared_ptr<NvTrackerPlugin> &plugin)
{
    // A null plug-in or one already in the list returns before onAdded, so each plug-in is
    // announced once per registration.
    if (!plugin || std::find(m_plugins.begin(), m_plugins.end(), plugin) != m_plugins.end())
        return;
    m_plugins.push_back(plugin);
    // onAdded runs after push_back, so the plug-in already receives reports dispatched from within
    // it.
    plugin->onAdded(this);
}

void NvAppTracker::RemovePlugin(const std::shared_ptr<NvTrackerPlugin> &plugin)
{
    if (!plugin)
        return;
    std::erase(m_plugins, plugin);
    plugin->onRemoved(this);
}

void NvAppTracker::reset() { m_plugins.clear(); }
