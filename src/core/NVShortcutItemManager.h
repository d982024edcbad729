#pragma once

#include "HomeScreenActions.h"

// Keeps the app's home-screen quick actions in order of addition and publishes
// them (HomeScreenActions). The list lives in memory only; what was published
// stays published until clean().
class NVShortcutItemManager
{
public:
    static NVShortcutItemManager &sharedInstance();

    // Appends an item and publishes the list.
    void addShortcutItemWithType(const QString &type, const QString &localizedTitle,
                                 const QString &localizedSubtitle, const QIcon &icon, const QVariantMap &userInfo);
    // Removes the first item of that type and publishes the rest; nothing when
    // there is none. Publishing an empty list fails, so removing the last item
    // leaves the published actions as they were until clean().
    void removeShortcutItemWithType(const QString &type);
    // Publishes the list; false (and nothing published) when it is empty.
    bool save();
    // Removes every published action; the list itself is kept.
    void clean();

    QList<ShortcutItem> shortcutItemArray() const { return m_shortcutItemArray; }
    void setShortcutItemArray(const QList<ShortcutItem> &items) { m_shortcutItemArray = items; }

private:
    NVShortcutItemManager() = default;

    QList<ShortcutItem> m_shortcutItemArray;
};
