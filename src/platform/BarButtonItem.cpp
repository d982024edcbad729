/*
 * Holds a bar item's title, image or custom widget together with its tap action. The title, image
 * and enabled setters emit changed() so a bar can redraw the item, and trigger() runs the tap
 * through PlatformHooks::runControlAction.
 */
#include "BarButtonItem.h"

#include "PlatformHooks.h"

#include <QWidget>

BarButtonItem::BarButtonItem(const QString &title, std::function<void()> action, QObject *parent)
    : QObject(parent), m_title(title), m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(const QPixmap &image, std::function<void()> action, QObject *parent)
    : QObject(parent), m_image(image), m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(QWidget *customView, QObject *parent) : QObject(parent), m_customView(customView)
{
}

BarButtonItem::~BarButtonItem()
{
    // The custom view may sit in a navigation bar by now; it goes with its item.
    delete m_customView.data();
}

void BarButtonItem::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT changed();
}

// Unlike setTitle, this emits changed() on every call, even when the pixmap is the same.
void BarButtonItem::setImage(const QPixmap &image)
{
    m_image = image;
    Q_EMIT changed();
}

void BarButtonItem::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // The enabled state is mirrored onto the custom widget, because that widget's own signals do
    // the work.
    if (m_customView)
        m_customView->setEnabled(enabled);
    Q_EMIT changed();
}

void BarButtonItem::trigger()
{
    if (!m_enabled)
        return;
    PlatformHooks::runControlAction(this, QStringLiteral("barButtonItem"), [this] {
        // The guard tells whether a slot connected to triggered() deleted the item. When it did,
        // m_action is never touched.
        QPointer<BarButtonItem> self(this);
        Q_EMIT triggered();
        if (self && m_action) {
            const auto action = m_action; // the action may replace or delete this item
            action();
        }
    });
}
