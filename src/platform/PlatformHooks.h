#pragma once

#include <QString>

#include <functional>

class QObject;

// Global hook points of screens and controls. ViewController calls the page
// hooks from its appear/disappear handling and Button (and every other control
// that sends actions) routes each action through runControlAction(). The app
// core plugs its usage tracker in here; the platform knows nothing of it.
namespace PlatformHooks {

using PageHook = std::function<void(const QString &className)>;
using ControlActionHook = std::function<void(QObject *control, const QString &action)>;

void setPageWillAppear(PageHook hook);
void setPageWillDisappear(PageHook hook);
void setControlActionHook(ControlActionHook hook);

// Called by screens: runs the installed hook, if any.
void pageWillAppear(const QString &className);
void pageWillDisappear(const QString &className);

// Called by controls for each action they send. The chain is: the tracking
// hook (sees every action, dropped or not), then the duplicate-tap filter of
// the control, then deliver (the control's own sending to its targets).
// Answers whether the action was delivered.
bool runControlAction(QObject *control, const QString &action, const std::function<void()> &deliver);

// Removes every installed hook (a fresh start for tests).
void reset();

} // namespace PlatformHooks

// The duplicate-tap filter's per-control values, kept as dynamic properties of
// the control ("UIControl_acceptEventInterval", "UIControl_acceptEventTime").
// An interval of 0 (the default) switches the filter off for that control.
namespace AvoidDuplicate {

double nv_acceptEventInterval(const QObject *control);
void setNv_acceptEventInterval(QObject *control, double seconds);
// Seconds since 1970 (with fraction) of the last accepted action while an interval was set.
double nv_acceptEventTime(const QObject *control);
void setNv_acceptEventTime(QObject *control, double secondsSinceEpoch);

// The filter itself, on the app's Clock: false drops the action; true accepts
// it and, when an interval is set, records the time of acceptance.
bool nv_acceptAction(QObject *control);

} // namespace AvoidDuplicate
