/*
 * Holds three process-wide std::function hooks in a function-local static. The setters replace
 * them and reset() clears them. The page functions call their hook when one is set.
 * runControlAction calls the action hook, then the AvoidDuplicate filter, then deliver. The filter
 * keeps its interval and last acceptance time as dynamic properties on each control, so the values
 * live and die with the control.
 */
#include "PlatformHooks.h"

#include "MainQueue.h"

#include <QObject>
#include <QVariant>

namespace {

const char kIntervalKey[] = "UIControl_acceptEventInterval";
const char kTimeKey[] = "UIControl_acceptEventTime";

struct Hooks {
    PlatformHooks::PageHook appear;
    PlatformHooks::PageHook disappear;
    PlatformHooks::ControlActionHook action;
};

Hooks &hooks()
{
    // Created on first use and shared by every caller.
    static Hooks h;
    return h;
}

double doubleProperty(const QObject *object, const char *key)
{
    if (!object)
        return 0.0;
    const QVariant v = object->property(key);
    // A missing property reads as 0, so both the interval and the time default to 0.
    return v.isValid() ? v.toDouble() : 0.0;
}

} // namespace

namespace PlatformHooks {

void setPageWillAppear(PageHook hook) { hooks().appear = std::move(hook); }
void setPageWillDisappear(PageHook hook) { hooks().disappear = std::move(hook); }
void setControlActionHook(ControlActionHook hook) { hooks().action = std::move(hook); }

void pageWillAppear(const QString &className)
{
    // An empty function is skipped.
    if (const auto hook = hooks().appear)
        hook(className);
}

void pageWillDisappear(const QString &className)
{
    if (const auto hook = hooks().disappear)
        hook(className);
}

bool runControlAction(QObject *control, const QString &action, const std::function<void()> &deliver)
{
    // Copy: a hook may replace itself while it runs.
    if (const auto hook = hooks().action)
        hook(control, action);
    // The action hook has already run at this point, even for taps the filter now drops.
    if (!AvoidDuplicate::nv_acceptAction(control))
        return false;
    if (deliver)
        deliver();
    return true;
}

void reset() { hooks() = {}; }

} // namespace PlatformHooks

namespace AvoidDuplicate {

double nv_acceptEventInterval(const QObject *control) { return doubleProperty(control, kIntervalKey); }

void setNv_acceptEventInterval(QObject *control, double seconds)
{
    if (control)
        control->setProperty(kIntervalKey, seconds);
}

double nv_acceptEventTime(const QObject *control) { return doubleProperty(control, kTimeKey); }

void setNv_acceptEventTime(QObject *control, double secondsSinceEpoch)
{
    if (control)
        control->setProperty(kTimeKey, secondsSinceEpoch);
}

bool nv_acceptAction(QObject *control)
{
    // Without a control there is nothing to filter, so the action is accepted.
    if (!control)
        return true;
    const double interval = nv_acceptEventInterval(control);
    const double now = double(Clock::currentMSecsSinceEpoch()) / 1000.0;
    // With interval 0.5 and the last acceptance at 100.0, an action at 100.3 is dropped and one at
    // 100.6 is accepted. Dropped actions record no time, so the window always counts from the last
    // accepted action.
    if (now - nv_acceptEventTime(control) < interval)
        return false;
    // A time is recorded only while an interval is set.
    if (interval > 0)
        setNv_acceptEventTime(control, double(Clock::currentMSecsSinceEpoch()) / 1000.0);
    return true;
}

} // namespace AvoidDuplicate
