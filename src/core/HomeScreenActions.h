#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QVariantMap>

// A home-screen quick action: the actions offered when the app's icon is
// pressed firmly.
struct ShortcutItem
{
    QString type;              // identifies the action
    QString localizedTitle;
    QString localizedSubtitle;
    QIcon icon;
    QVariantMap userInfo;

    // "<ShortcutItem type: ...; title: ...; subtitle: ...>", for the log.
    QString description() const;
};

// The application's published home-screen quick actions. A desktop has no home
// screen, so this holder stands in for the platform's list: whatever it holds
// is what the home screen would show.
namespace HomeScreenActions {

QList<ShortcutItem> shortcutItems();
void setShortcutItems(const QList<ShortcutItem> &items);
void clear();

} // namespace HomeScreenActions
