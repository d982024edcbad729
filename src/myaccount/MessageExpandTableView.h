#pragma once

#include "MessageExpandTableViewCellViewModel.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/NvPagedList.h"
#include "ui/NvTableView.h"

class MessageExpandTableView;

class MessageExpandTableViewDelegate
{
public:
    virtual ~MessageExpandTableViewDelegate() = default;
    // Asks for a page; the answer goes back through the table's pageArrived()/pageFailed().
    virtual void requestDataWithPage(const NvPagedList::Request &request) = 0;
    // The user confirmed the deletion of these rows (one).
    virtual void messageExpandTableViewDeleteMessage(MessageExpandTableView *table,
                                                     const QList<MessageExpandTableViewCellViewModel> &rows) = 0;
    // The user tapped a row (unfolding or folding it).
    virtual void messageExpandTableViewSelectAtIndexViewModel(MessageExpandTableView *table,
                                                              const MessageExpandTableViewCellViewModel &row) = 0;
    // Part of the conversation, but the table never sends them: it asks for
    // every page through requestDataWithPage().
    virtual void messageExpandTableViewRequestNewViewModel(MessageExpandTableView *) {}
    virtual void messageExpandTableViewRequestNextPage(MessageExpandTableView *, qint64) {}
};

// The message centre's list: paged (pull down for page 1, pull up for the
// next), rows that unfold on a tap, and swipe-to-delete. Rows change state
// only when the screen says the server agreed (markRead(), removeMessage()).
class MessageExpandTableView : public NvTableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit MessageExpandTableView(NVRootViewController *screen, QWidget *parent = nullptr);

    void setMessageExpandDelegate(MessageExpandTableViewDelegate *delegate) { m_delegate = delegate; }
    NvPagedRows<MessageExpandTableViewCellViewModel> *pages() const { return m_pages; }
    const std::vector<MessageExpandTableViewCellViewModel> &messageList() const { return m_pages->rows(); }

    // Page 1 once the table is on screen, with the pull-down spinner at once.
    void startLoading();
    void pageArrived(const NvPagedList::Request &request, std::vector<MessageExpandTableViewCellViewModel> rows);
    void pageFailed(const NvPagedList::Request &request);

    // The server took the read mark / the deletion of the message.
    void markRead(const QString &messageID);
    void removeMessage(const QString &messageID);

    // The user's swipe and "删除" on a row.
    void commitDelete(int row);

    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

private:
    int rowOf(const QString &messageID) const;

    MessageExpandTableViewDelegate *m_delegate = nullptr;
    NvPagedRows<MessageExpandTableViewCellViewModel> *m_pages = nullptr;
};
