#include "UserBehaviorAnalysis.h"

#include "NvAppTracker.h"
#include "platform/PlatformHooks.h"

#include <QDebug>
#include <QObject>
#include <QString>

namespace UserBehaviorAnalysis {

void inject_viewWillAppear(const QString &className)
{
    const QString text = QStringLiteral("您进入了 %1").arg(className);
    qInfo().noquote() << text;
    NvAppTracker::sharedInstance().trackPageAppear(text);
}

void inject_viewWillDisappear(const QString &className)
{
    const QString text = QStringLiteral("您离开了 %1").arg(className);
    qInfo().noquote() << text;
    NvAppTracker::sharedInstance().trackPageDisappear(text);
}

void performUserStastisticsAction(QObject *control, const QString &action)
{
    QString target = QStringLiteral("(null)");
    if (control) {
        target = QString::fromLatin1(control->metaObject()->className());
        if (!control->objectName().isEmpty())
            target += QLatin1Char(' ') + control->objectName();
    }
    qInfo().noquote() << QStringLiteral("\n***hook success.\n[1]action:%1\n[2]target:%2 \n[3]event:%3")
                             .arg(action, target, QStringLiteral("(null)"));
    NvAppTracker::sharedInstance().trackEvent(action);
}

void install()
{
    PlatformHooks::setPageWillAppear(&inject_viewWillAppear);
    PlatformHooks::setPageWillDisappear(&inject_viewWillDisappear);
    PlatformHooks::setControlActionHook(&performUserStastisticsAction);
}

} // namespace UserBehaviorAnalysis
