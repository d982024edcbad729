// The message centre against the sandbox (paging, unfold and read, swipe and
// delete, failures) and the notice list from its bundled sample answer.
#include "MyAccountTestSupport.h"

#include "myaccount/MessageExpandTableViewCell.h"
#include "myaccount/NoticeListCell.h"
#include "myaccount/NoticeListVC.h"
#include "myaccount/PersonalMessageVC.h"

#include <QDateTime>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>

using namespace MyAccountTest;

class TestMessages : public QObject
{
    Q_OBJECT
private:
    // Built anew in init and reset in cleanup, so account and server changes stay within one test.
    std::unique_ptr<App> m_app;

    // The screen is shown in a navigation stack, and the wait is until the first page is loaded.
    // On a timeout it returns null, and each test's QVERIFY(screen) stops there instead of working
    // on a half-loaded list.
    PersonalMessageVC *openMessages()
    {
        auto *screen = new PersonalMessageVC;
        m_app->showInNavigation(screen);
        if (!QTest::qWaitFor([&] { return screen->tableView()->pages()->loadedPage() == 1; }, 5000))
            return nullptr;
        flushEvents();
        return screen;
    }

    // Null if the table has no MessageExpandTableViewCell for that row in section 0.
    MessageExpandTableViewCell *cellAt(PersonalMessageVC *screen, int row)
    {
        return qobject_cast<MessageExpandTableViewCell *>(screen->tableView()->cellForRowAt(IndexPath(0, row)));
    }

    // Looks through the sandbox account's messages under the state's lock, like every account
    // access in this file. It returns an empty object when no message has the id, which
    // swipeDeletes uses to show a message is gone from the server.
    QJsonObject serverMessage(const QString &id)
    {
        auto lock = m_app->state().lock();
        for (const QJsonValue &v : m_app->account().messages) {
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        }
        return {};
    }

    // Read marks (type 4) and deletes (type 1) both go to this one path, so the count covers both.
    int settingRequests() { return m_app->requestCount("/app/extra/messageSetting.html"); }

    // Waits for at least count setting requests, then for the network to go idle and for queued
    // events, so the screen has handled the answer before the test checks it.
    void waitForSettings(int count)
    {
        QVERIFY(QTest::qWaitFor([&] { return settingRequests() >= count; }, 5000));
        App::waitForNetworkIdle();
        flushEvents();
    }

    // A finger dragged to the left across the row.
    static void swipeLeft(QWidget *cell)
    {
        // The press starts 20 px from the right edge at mid-height, so the drag stays inside the
        // row.
        const QPoint from(cell->width() - 20, cell->height() / 2);
        auto send = [cell](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            // The global position is mapped from the cell, so handlers that read either the local
            // or the global position agree.
            QMouseEvent event(type, at, cell->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(cell, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        // Twelve moves of 10 px each carry the finger 120 px to the left with the button held. The
        // release comes at the last point with no button down.
        for (int dx = 10; dx <= 120; dx += 10)
            send(QEvent::MouseMove, from - QPoint(dx, 0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from - QPoint(120, 0), Qt::NoButton);
        flushEvents();
    }

private Q_SLOTS:
    void init()
    {
        m_app = std::make_unique<App>();
        QVERIFY(m_app->sandbox->isRunning());
    }
    void cleanup()
    {
        // Clears the notice list path that noticeList may have pointed at a missing file, before
        // the app goes.
        NoticeListVC::setNoticeListPathForTests({});
        m_app.reset();
    }

    void pagesAndRows()
    {
        {
            // Older, read messages: enough for a second page.
            auto lock = m_app->state().lock();
            // Six read messages, ids 800 to 805, each one day older than the one before, starting
            // from 1717200000000 ms. With the seed's six, that makes 12: ten on page 1 and two on
            // page 2.
            for (int i = 0; i < 6; ++i) {
                m_app->account().messages.append(QJsonObject{
                    {"addTime", 1717200000000LL - i * 86400000LL}, {"content", QStringLiteral("第%1期利息已发放至可用余额。").arg(i + 1)},
                    {"id", QString::number(800 + i)}, {"status", 1}, {"title", "利息到账"}});
            }
        }
        PersonalMessageVC *screen = openMessages();
        QVERIFY(screen);
        MessageExpandTableView *table = screen->tableView();
        QCOMPARE(int(table->messageList().size()), 10);
        // The newest of the seed's messages, 701, comes first.
        QCOMPARE(table->messageList()[0].messageID, QStringLiteral("701"));
        MessageExpandTableViewCell *first = cellAt(screen, 0);
        QVERIFY(first);
        // The seed's: the newcomer's red packet and the withdrawal of the last
        // week unread, the repayments before read.
        QCOMPARE(first->title()->text(), QStringLiteral("红包到账"));
        // A visible status dot marks a row as unread.
        QVERIFY(!first->status()->isHidden());       // unread
        QVERIFY(!cellAt(screen, 1)->status()->isHidden());
        QCOMPARE(cellAt(screen, 2)->title()->text(), QStringLiteral("回款通知"));
        QVERIFY(cellAt(screen, 2)->status()->isHidden()); // read
        // Rows start folded, with their content view hidden.
        QVERIFY(first->contentV()->isHidden());
        // The red-packet message breaks its line at "<br/>".
        QCOMPARE(table->messageList()[0].content.count(QLatin1Char('\n')), 1);
        screenshot(QStringLiteral("messages"));

        table->pages()->loadMore();
        // The second page adds the remaining two of the 12.
        QTRY_COMPARE_WITH_TIMEOUT(int(table->messageList().size()), 12, 5000);
        table->pages()->loadMore(); // past the end: an empty page appends nothing
        // The empty third page still counts as loaded, so the page number moves to 3.
        QTRY_COMPARE_WITH_TIMEOUT(table->pages()->loadedPage(), 3, 5000);
        QCOMPARE(int(table->messageList().size()), 12);
        // The request log shows page 3 was asked for.
        QCOMPARE(m_app->server().requestsTo("/app/extra/messageList.html").last().params.value("page"), QStringLiteral("3"));
        QVERIFY(!table->isEmptyViewVisible());
    }

    void tapUnfoldsAndMarksRead()
    {
        PersonalMessageVC *screen = openMessages();
        QVERIFY(screen);
        MessageExpandTableView *table = screen->tableView();
        // The tap unfolds the row at once, before any answer: the content and time labels show the
        // model's texts, and the row grows past the folded 44.
        table->tapRow(IndexPath(0, 0));
        QVERIFY(table->messageList()[0].isExpended);
        QVERIFY(!cellAt(screen, 0)->contentV()->isHidden());
        QCOMPARE(cellAt(screen, 0)->content()->text(), table->messageList()[0].content);
        QCOMPARE(cellAt(screen, 0)->addTime()->text(), table->messageList()[0].addTime);
        QVERIFY(table->rectForRow(IndexPath(0, 0)).height() > 44);
        waitForSettings(1);
        const SandboxRequest request = m_app->server().requestsTo("/app/extra/messageSetting.html").last();
        // Unfolding sends a read mark, type 4, for the message's id.
        QCOMPARE(request.params.value("type"), QStringLiteral("4"));
        QCOMPARE(request.params.value("id"), QStringLiteral("701"));
        // The server now holds message 701 as read (status 1), the local model's flag is 4, and
        // the dot is hidden.
        QCOMPARE(serverMessage("701").value("status").toInt(), 1);
        QCOMPARE(table->messageList()[0].flag, 4);
        QVERIFY(cellAt(screen, 0)->status()->isHidden());
        screenshot(QStringLiteral("messages_unfolded"));

        // Folding sends the read mark again.
        table->tapRow(IndexPath(0, 0));
        QVERIFY(!table->messageList()[0].isExpended);
        waitForSettings(2);
        // Folded again, the row is back to 44.
        QCOMPARE(table->rectForRow(IndexPath(0, 0)).height(), 44);
    }

    // A message of 1 MB of line breaks from the server unfolds to what a row
    // holds: its first 200 lines, the last one "…", measured and laid out
    // alone; the next message unfolds whole beside it.
    void aHugeMessageUnfoldsToWhatARowHolds()
    {
        {
            auto lock = m_app->state().lock();
            QJsonArray &messages = m_app->account().messages;
            QJsonObject first = messages.first().toObject();
            // 200000 "<br/>" plus one character. Each break becomes one line break, so the list
            // holds 200000 + 1 = 200001 characters.
            first.insert("content", QStringLiteral("<br/>").repeated(200000) + QStringLiteral("完"));
            messages.replace(0, first);
        }
        PersonalMessageVC *screen = openMessages();
        QVERIFY(screen);
        MessageExpandTableView *table = screen->tableView();
        QCOMPARE(table->messageList()[0].content.size(), 200001);
        table->tapRow(IndexPath(0, 0));
        QVERIFY(!cellAt(screen, 0)->contentV()->isHidden());
        // Only 200 lines show: 199 line breaks, then the ellipsis as the 200th line.
        QCOMPARE(cellAt(screen, 0)->content()->text(), QString(199, QLatin1Char('\n')) + QChar(0x2026));
        // 200 lines of no more than twice the font's size (13), and the row's own 44 + 8 + 35.
        const int height = table->rectForRow(IndexPath(0, 0)).height();
        // Bounds worked out: more than 200 × 13 = 2600, and at most 200 × 2 × 13 + 87 = 5287.
        QVERIFY2(height > 200 * 13 && height <= 200 * 2 * 13 + 87, qPrintable(QString::number(height)));
        screenshot(QStringLiteral("messages_huge_unfolded"));

        table->tapRow(IndexPath(0, 1));
        // The next message unfolds with its full content while the huge one is still open.
        QCOMPARE(cellAt(screen, 1)->content()->text(), table->messageList()[1].content);
        table->tapRow(IndexPath(0, 0));
        // Folding the huge row brings it back to the standard 44.
        QCOMPARE(table->rectForRow(IndexPath(0, 0)).height(), 44);
    }

    void refusedReadKeepsTheMark()
    {
        PersonalMessageVC *screen = openMessages();
        QVERIFY(screen);
        // From here every read mark or delete is answered with error 500.
        m_app->server().setOverride("/app/extra/messageSetting.html", SandboxServer::fail(500, QStringLiteral("操作失败")));
        screen->tableView()->tapRow(IndexPath(0, 0));
        waitForSettings(1);
        // After the refused read mark the message is still unread locally and its dot still shows:
        // the mark is kept only on success.
        QVERIFY(screen->tableView()->messageList()[0].isUnread());
        QVERIFY(!cellAt(screen, 0)->status()->isHidden());
    }

    void swipeDeletes()
    {
        PersonalMessageVC *screen = openMessages();
        QVERIFY(screen);
        MessageExpandTableView *table = screen->tableView();
        MessageExpandTableViewCell *cell = cellAt(screen, 1);
        swipeLeft(cell);
        QVERIFY(cell->isDeleteButtonShown());
        // The drag must not count as a tap, so the row stays folded.
        QVERIFY(!table->messageList()[1].isExpended); // a swipe is no tap
        QCOMPARE(cell->deleteButton()->currentTitle(), QStringLiteral("删除"));
        screenshot(QStringLiteral("messages_swiped"));
        // Tapping the revealed button sends the delete.
        tap(cell->deleteButton());
        waitForSettings(1);
        const SandboxRequest request = m_app->server().requestsTo("/app/extra/messageSetting.html").last();
        // Deleting is type 1 on the same setting path, for message 702, the second row.
        QCOMPARE(request.params.value("type"), QStringLiteral("1"));
        QCOMPARE(request.params.value("id"), QStringLiteral("702"));
        QVERIFY(serverMessage("702").isEmpty());
        // The server dropped 702, and locally the list went from six to five, with 703 moved up to
        // index 1.
        QCOMPARE(int(table->messageList().size()), 5);
        QCOMPARE(table->messageList()[1].messageID, QStringLiteral("703"));
    }

    void refusedDeleteKeepsTheRow()
    {
        PersonalMessageVC *screen = openMessages();
        QVERIFY(screen);
        m_app->server().setOverride("/app/extra/messageSetting.html", SandboxServer::fail(500, QStringLiteral("操作失败")));
        // commitDelete removes row 0 without a swipe, which the server refuses here.
        screen->tableView()->commitDelete(0);
        waitForSettings(1);
        // The refused delete leaves all six rows in their order.
        QCOMPARE(int(screen->tableView()->messageList().size()), 6);
        QCOMPARE(screen->tableView()->messageList()[0].messageID, QStringLiteral("701"));
    }

    void deletingTheLastRowShowsNoEmptyState()
    {
        {
            auto lock = m_app->state().lock();
            // The seed is cut down to its first message only.
            QJsonArray one{m_app->account().messages.first()};
            m_app->account().messages = one;
        }
        PersonalMessageVC *screen = openMessages();
        QVERIFY(screen);
        screen->tableView()->commitDelete(0);
        waitForSettings(1);
        QCOMPARE(int(screen->tableView()->messageList().size()), 0);
        // Deleting the only row leaves the list empty without showing the empty view; that view
        // comes from a page answer, as in emptyFirstPage.
        QVERIFY(!screen->tableView()->isEmptyViewVisible());
    }

    // A successful first page without messages shows the empty state, also
    // when its list is missing or unusable: never the network-problem view.
    void emptyFirstPage_data()
    {
        QTest::addColumn<QJsonValue>("answer"); // undefined: the server's own, with no messages
        QTest::newRow("empty list") << QJsonValue(QJsonValue::Undefined);
        // The other rows override the whole answer's data: page numbers but no list, a list that
        // is a string, or null data.
        QTest::newRow("no list") << QJsonValue(QJsonObject{{"pageNumber", 1}, {"pageCount", 1}});
        QTest::newRow("list not a list") << QJsonValue(QJsonObject{{"pageNumber", 1}, {"list", "none"}});
        QTest::newRow("no data at all") << QJsonValue(QJsonValue::Null);
    }
    void emptyFirstPage()
    {
        QFETCH(QJsonValue, answer);
        {
            auto lock = m_app->state().lock();
            // The server's own list is emptied for every row.
            m_app->account().messages = QJsonArray();
        }
        // An answer is put in place only when the data row gives one.
        if (!answer.isUndefined())
            m_app->server().setOverride("/app/extra/messageList.html", SandboxServer::ok(answer));
        PersonalMessageVC *screen = openMessages();
        QVERIFY(screen);
        QVERIFY(screen->tableView()->isEmptyViewVisible());
        // The network-problem view is either not created or hidden.
        QVERIFY(!screen->networkProblemView() || !screen->networkProblemView()->isVisible());
        QVERIFY(screen->tableView()->emptyView()->findChild<QLabel *>());
        bool found = false;
        // The empty view may hold several labels; it is enough that one shows the empty text.
        for (QLabel *label : screen->tableView()->emptyView()->findChildren<QLabel *>())
            found |= label->text() == QStringLiteral("没有消息记录哦~");
        QVERIFY(found);
    }

    // The sample answer bundled with the app maps onto a message list.
    void mockData()
    {
        // A screen on the stack, never shown: mockData alone parses the bundled sample answer.
        PersonalMessageVC screen;
        const std::optional<MessageListModel> list = screen.mockData();
        QVERIFY(list);
        QCOMPARE(list->list.size(), size_t(2));
        QCOMPARE(list->list.front().title, QStringLiteral("回款到账通知"));
        const std::vector<MessageExpandTableViewCellViewModel> rows =
            MessageExpandTableViewCellViewModel::modelArrayToViewModelArray(list->list);
        // Turning models into view models makes the content's line breaks into '\n'.
        QVERIFY(rows.front().content.contains(QLatin1Char('\n')));
    }

    void noticeList()
    {
        auto *screen = new NoticeListVC;
        m_app->showInNavigation(screen);
        // The notice list fills from a bundled file, so only the view model is waited for; no
        // server request is counted.
        QTRY_VERIFY_WITH_TIMEOUT(screen->tableView()->viewModel().has_value(), 2000);
        NoticeListTableView *table = screen->tableView();
        QCOMPARE(table->numberOfRows(0), 5);
        auto *cell = qobject_cast<NoticeListCell *>(table->cellForRowAt(IndexPath(0, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->noticeNameLabel()->text(), QStringLiteral("关于平台资金存管系统升级的公告"));
        QCOMPARE(cell->timeLabel()->text(),
                 QDateTime::fromSecsSinceEpoch(1717200000).toString(QStringLiteral("yyyy-MM-dd")));
        // The date keeps its own width at the right margin; the name has the
        // rest of the line, 8 points short of the date.
        const int w = cell->contentView()->width();
        // QRect::right() is left + width - 1, hence the + 1 for the true right edge, 15 px from
        // the content's width.
        QCOMPARE(cell->timeLabel()->geometry().right() + 1, w - 15);
        QCOMPARE(cell->timeLabel()->width(), cell->timeLabel()->sizeHint().width());
        // The name starts 29 px in and ends 8 px before the date, which has exactly its size
        // hint's width.
        QCOMPARE(cell->noticeNameLabel()->x(), 29);
        QCOMPARE(cell->noticeNameLabel()->geometry().right() + 1 + 8, cell->timeLabel()->x());
        screenshot(QStringLiteral("notices"));

        table->tapRow(IndexPath(0, 1));
        // The tapped row stays selected instead of being deselected right away.
        QCOMPARE(table->indexPathForSelectedRow(), IndexPath(0, 1)); // the row stays selected
        table->refreshData();
        // A refresh rereads the same five notices.
        QCOMPARE(table->numberOfRows(0), 5);

        // A missing file gives a list without rows.
        QTemporaryDir dir;
        // The temporary directory exists but the file does not. The directory is removed when the
        // test ends, and cleanup clears the path.
        NoticeListVC::setNoticeListPathForTests(dir.filePath(QStringLiteral("missing.plist")));
        table->refreshData();
        QCOMPARE(table->numberOfRows(0), 0);
    }
};

QUORVEL_TEST_MAIN(TestMessages)
#include "tst_messages.moc"
