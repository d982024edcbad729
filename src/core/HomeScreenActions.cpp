/*
 * Keeps the published quick actions in one function-local list, created on first use; readers get
 * a copy, and setting replaces the whole list.
 */
#include "HomeScreenActions.h"

namespace {

QList<ShortcutItem> &published()
{
    static QList<ShortcutItem> items;
    return items;
}

} // namespace

QString ShortcutItem::description() const
{
    return QStringLiteral("<ShortcutItem type: %1; title: %2; subtitle: %3>")
        .arg(type, localizedTitle, localizedSubtitle);
}

namespace HomeScreenActions {

QList<ShortcutItem> shortcutItems() { return published(); }
void setShortcutItems(const QList<ShortcutItem> &items) { published() = items; }
void clear() { published().clear(); }

} // namespace HomeScreenActions
