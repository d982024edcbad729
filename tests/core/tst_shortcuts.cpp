/*
 * Tests the shortcut manager, which keeps its own item array and publishes it to
 * HomeScreenActions, logging each step at info level. A message handler collects info messages in
 * g_log and passes other types on to the previous handler. init installs the handler and empties
 * both the manager and the published list. cleanup restores the previous handler, so every test
 * starts with no items and an empty log.
 */
#include "core/HomeScreenActions.h"
#include "core/NVShortcutItemManager.h"
#include "support/TestMain.h"

#include <QApplication>

namespace {

QStringList g_log;
QtMessageHandler g_previous = nullptr;

// Only info messages are kept for checking, and anything else goes to the handler that was
// installed before.
void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtInfoMsg)
        g_log << message;
    else if (g_previous)
        g_previous(type, context, message);
}

// Types of the items HomeScreenActions currently publishes, in published order.
QStringList publishedTypes()
{
    QStringList types;
    for (const ShortcutItem &item : HomeScreenActions::shortcutItems())
        types << item.type;
    return types;
}

} // namespace

class TestShortcuts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        NVShortcutItemManager::sharedInstance().setShortcutItemArray({});
        HomeScreenActions::clear();
        g_log.clear();
        // The returned handler is kept so other messages can be forwarded and cleanup can restore
        // it.
        g_previous = qInstallMessageHandler(capture);
    }
    void cleanup() { qInstallMessageHandler(g_previous); }

    void removingTheFirstOfTwoLeavesTheSecond()
    {
        auto &manager = NVShortcutItemManager::sharedInstance();
        manager.addShortcutItemWithType("invest", "投资", "看产品", QIcon(), {{"tab", 1}});
        manager.addShortcutItemWithType("account", "账户", "", QIcon(), {});
        QCOMPARE(publishedTypes(), QStringList({"invest", "account"}));
        // Cleared so only messages from the removal are counted.
        g_log.clear();

        manager.removeShortcutItemWithType("invest");
        QCOMPARE(publishedTypes(), QStringList({"account"}));
        // A removal logs two messages: the save result, then a summary with the count before
        // removal (2), the removed type and the remaining items.
        QCOMPARE(g_log.size(), 2);
        QCOMPARE(g_log.at(0), QStringLiteral("\n--- NVShortcutItemManagerLog ---\n保存成功\n"));
        QVERIFY(g_log.at(1).startsWith(
            QStringLiteral("\n--- NVShortcutItemManagerLog ---\n总数:2\n删除:invest\n结果：移除成功\n当前:\n(\n")));
        QVERIFY(g_log.at(1).contains("account"));
        QVERIFY(!g_log.at(1).contains("type: invest"));
    }

    void removingTheLastKeepsItPublishedUntilClean()
    {
        auto &manager = NVShortcutItemManager::sharedInstance();
        manager.addShortcutItemWithType("only", "唯一", "", QIcon(), {});
        g_log.clear();
        manager.removeShortcutItemWithType("only");
        // The manager's array empties, but the published list still holds the removed item.
        QVERIFY(manager.shortcutItemArray().isEmpty());
        QCOMPARE(publishedTypes(), QStringList({"only"}));
        QCOMPARE(g_log.at(0), QStringLiteral("\n--- NVShortcutItemM、anagerLog ---\n保存失败\n"));
        // Saving with an empty array reports failure.
        QVERIFY(!manager.save());

        manager.setShortcutItemArray({ShortcutItem{"kept", "", "", QIcon(), {}}});
        g_log.clear();
        // clean empties the published list but leaves the manager's own array at one item, logging
        // one message.
        manager.clean();
        QVERIFY(HomeScreenActions::shortcutItems().isEmpty());
        QCOMPARE(manager.shortcutItemArray().size(), 1);
        QCOMPARE(g_log, QStringList({"\n--- NVShortcutItemManagerLog ---\n清除成功\n"}));
    }

    void removingAnUnknownTypeDoesNothing()
    {
        auto &manager = NVShortcutItemManager::sharedInstance();
        manager.addShortcutItemWithType("a", "A", "", QIcon(), {});
        g_log.clear();
        manager.removeShortcutItemWithType("b");
        // An unknown type logs nothing and leaves the published list unchanged.
        QVERIFY(g_log.isEmpty());
        QCOMPARE(publishedTypes(), QStringList({"a"}));
    }
};

QUORVEL_TEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
