/*
 * Routes page and control events to the log and to NvAppTracker. install registers the three
 * public functions as platform hooks and adds an application-wide event filter. The filter
 * attaches to each TextField when it is first polished, so the field's editing signals flow
 * through PlatformHooks::runControlAction into the control-action hook. Field tracking needs a
 * QCoreApplication to exist when install runs; without one, only the hooks are set.
 */
#include "UserBehaviorAnalysis.h"

#include "NvAppTracker.h"
#include "platform/PlatformHooks.h"
#include "platform/TextField.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QObject>
#include <QPointer>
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
    // A null control is logged as "(null)"; otherwise the target is the class name, followed by
    // the object name when one is set. The event part is always written as "(null)".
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

namespace {

// Text fields report their editing events as control actions, as buttons and
// switches do. They are found when Qt first polishes them (before they are
// first shown), so every field of every screen is covered without each screen
// wiring it up.
class TextFieldActionTracker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // qobject_cast yields null for anything that is not a TextField, and attach ignores null.
        if (event->type() == QEvent::Polish)
            attach(qobject_cast<TextField *>(watched));
        return false;
    }

private:
    static void attach(TextField *field)
    {
        static const char kTracked[] = "nv_editingTracked";
        // Polish can reach a widget more than once, so the property stops a second set of
        // connections and the duplicate reports they would cause.
        if (!field || field->property(kTracked).toBool())
            return;
        field->setProperty(kTracked, true);
        const auto report = [field](const QString &action) {
            // The field has already told its own receivers: nothing more to deliver.
            PlatformHooks::runControlAction(field, action, [] {});
        };
        // With the field as the connection context, the connections end when the field is
        // destroyed, so the captured field pointer is not called after that.
        QObject::connect(field, &TextField::editingDidBegin, field,
                         [report] { report(QStringLiteral("editingDidBegin")); });
        QObject::connect(field, &TextField::editingChanged, field,
                         [report] { report(QStringLiteral("editingChanged")); });
        QObject::connect(field, &TextField::editingDidEnd, field,
                         [report] { report(QStringLiteral("editingDidEnd")); });
    }
};

void trackTextFields()
{
    static QPointer<TextFieldActionTracker> tracker;
    QCoreApplication *app = QCoreApplication::instance();
    // The static QPointer turns repeat calls into no-ops while the tracker lives; parented to the
    // application, the tracker is deleted with it.
    if (tracker || !app)
        return;
    tracker = new TextFieldActionTracker(app);
    app->installEventFilter(tracker);
}

} // namespace

void install()
{
    trackTextFields();
    PlatformHooks::setPageWillAppear(&inject_viewWillAppear);
    PlatformHooks::setPageWillDisappear(&inject_viewWillDisappear);
    PlatformHooks::setControlActionHook(&performUserStastisticsAction);
}

} // namespace UserBehaviorAnalysis
