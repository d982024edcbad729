#pragma once

class QObject;
class QString;

// Plugs the usage tracker into the platform's screen and control hooks:
// a screen coming into view or leaving it, and every control action, are
// written to the system log and reported to NvAppTracker. Actions are tracked
// before the duplicate-tap filter, so a dropped tap is still tracked.
namespace UserBehaviorAnalysis {

void install();

// What the hooks do, callable directly.
void inject_viewWillAppear(const QString &className);
void inject_viewWillDisappear(const QString &className);
void performUserStastisticsAction(QObject *control, const QString &action);

} // namespace UserBehaviorAnalysis
