/*
 * Loads a nib with a widget as its owner, parents the nib's first top-level widget into that
 * widget and shows it. The remaining parentless objects are parented to the owner, so they are
 * deleted with it. attachViewFromNib adds a one-off resize to the owner's rect, and rootView
 * starts from the window instead.
 */
#include "UIView_NvApp.h"

#include "platform/Bundle.h"
#include "platform/Nib.h"

#include <QWidget>

namespace NvApp {

QWidget *addSubViewFromNib(QWidget *view, const QString &nibName, const QString &bundleIdentifier)
{
    if (!view)
        return nullptr;
    if (!bundleIdentifier.isEmpty() && bundleIdentifier != Bundle::identifier())
        return nullptr;
    const QList<QObject *> objects = Nib::load(nibName, view);
    QWidget *loaded = objects.isEmpty() ? nullptr : qobject_cast<QWidget *>(objects.first());
    if (loaded) {
        loaded->setParent(view);
        loaded->show();
    }
    // The other top-level objects may be wired into the owner; they live as
    // long as the receiver does.
    for (QObject *object : objects) {
        // Objects that Nib::load has already given a parent are not moved.
        if (object == loaded || object->parent())
            continue;
        if (auto *widget = qobject_cast<QWidget *>(object))
            widget->setParent(view); // stays hidden: only the first is added
        else
            object->setParent(view);
    }
    return loaded;
}

QWidget *addSubViewFromNib(QWidget *view, const QString &nibName)
{
    return addSubViewFromNib(view, nibName, QString());
}

QWidget *attachViewFromNib(QWidget *view, const QString &nibName, const QString &bundleIdentifier)
{
    QWidget *loaded = addSubViewFromNib(view, nibName, bundleIdentifier);
    // The geometry is set once and does not follow later resizes of the receiver.
    if (loaded)
        loaded->setGeometry(view->rect());
    return loaded;
}

QWidget *attachViewFromNib(QWidget *view, const QString &nibName)
{
    return attachViewFromNib(view, nibName, QString());
}

QWidget *rootView(const QWidget *view)
{
    if (!view)
        return nullptr;
    const QWidget *window = view->window();
    // The search follows the window's child list order, so the earliest widget child added to the
    // window is returned.
    for (QObject *child : window->children()) {
        if (auto *widget = qobject_cast<QWidget *>(child))
            return widget;
    }
    return nullptr;
}

} // namespace NvApp
