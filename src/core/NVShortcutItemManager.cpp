/*
 * Keeps one process-wide list of home-screen quick actions and publishes it through
 * HomeScreenActions after each change. Adding appends and saves. Removing drops the first item of
 * the given type, saves, and logs the count before removal with the remaining list. save refuses
 * an empty list, and clean withdraws what was published while leaving the list as it is.
 */
#include "NVShortcutItemManager.h"

#include <QStringList>
#include <QtDebug>

namespace {

void systemLog(const QString &text)
{
    // The text is passed as a "%s" argument, so any "%" it contains is printed as is.
    qInfo("%s", qUtf8Printable(text));
}

// The list as Foundation prints an array: "(\n    item,\n    item\n)".
QString describe(const QList<ShortcutItem> &items)
{
    if (items.isEmpty())
        return QStringLiteral("(\n)");
    QStringList lines;
    for (const ShortcutItem &item : items)
        lines << QStringLiteral("    ") + item.description();
    return QStringLiteral("(\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n)");
}

} // namespace

NVShortcutItemManager &NVShortcutItemManager::sharedInstance()
{
    // The instance is created on the first call, a static initialisation the language runs once,
    // and it is never deleted.
    static NVShortcutItemManager *instance = new NVShortcutItemManager;
    return *instance;
}

void NVShortcutItemManager::addShortcutItemWithType(const QString &type, const QString &localizedTitle,
                                                    const QString &localizedSubtitle, const QIcon &icon,
                                                    const QVariantMap &userInfo)
{
    m_shortcutItemArray.append(ShortcutItem{type, localizedTitle, localizedSubtitle, icon, userInfo});
    save();
}

void NVShortcutItemManager::removeShortcutItemWithType(const QString &type)
{
    // Only the first item of the type is removed, because the method returns right after it; later
    // items with the same type stay.
    for (qsizetype i = 0; i < m_shortcutItemArray.size(); ++i) {
        if (m_shortcutItemArray.at(i).type != type)
            continue;
        // The size is taken before removeAt so that the log shows the total the removal started
        // from.
        const qsizetype countBefore = m_shortcutItemArray.size();
        m_shortcutItemArray.removeAt(i);
        save();
        systemLog(QStringLiteral("\n--- NVShortcutItemManagerLog ---\n总数:%1\n删除:%2\n结果：%3\n当前:\n%4\n")
                      .arg(QString::number(countBefore), type, QStringLiteral("移除成功"),
                           describe(m_shortcutItemArray)));
        return;
    }
}

bool NVShortcutItemManager::save()
{
    // An empty list is not handed to HomeScreenActions, so what was published earlier stays.
    if (m_shortcutItemArray.isEmpty()) {
        systemLog(QStringLiteral("\n--- NVShortcutItemM、anagerLog ---\n保存失败\n"));
        return false;
    }
    HomeScreenActions::setShortcutItems(m_shortcutItemArray);
    systemLog(QStringLiteral("\n--- NVShortcutItemManagerLog ---\n保存成功\n"));
    return true;
}

void NVShortcutItemManager::clean()
{
    HomeScreenActions::clear();
    systemLog(QStringLiteral("\n--- NVShortcutItemManagerLog ---\n清除成功\n"));
}
