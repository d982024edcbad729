#pragma once

#include "MessageExpandTableView.h"
#include "ui/NVRootViewController.h"

#include <QPointer>

#include <optional>

// The message centre: the user's messages a page at a time; a tap unfolds a
// message and marks it read on the server, a swipe deletes it. A row shows
// the read state or disappears only once the server has agreed; a refused
// request leaves it as it was (the error has shown why).
class PersonalMessageVC : public NVRootViewController, public MessageExpandTableViewDelegate
{
    Q_OBJECT
public:
    explicit PersonalMessageVC(QObject *parent = nullptr);
    ~PersonalMessageVC() override;

    MessageExpandTableView *tableView() const { return m_tableView; }

    void requestDataWithPage(const NvPagedList::Request &request) override;
    void messageExpandTableViewDeleteMessage(MessageExpandTableView *table,
                                             const QList<MessageExpandTableViewCellViewModel> &rows) override;
    void messageExpandTableViewSelectAtIndexViewModel(MessageExpandTableView *table,
                                                      const MessageExpandTableViewCellViewModel &row) override;
    void setReadFlag(const QString &messageID);
    // The sample answer bundled with the app (kMockDataFile) as a message
    // list; the list is not shown. Nothing in the app calls it.
    std::optional<MessageListModel> mockData() const;

    static inline const QString kMockDataFile = QStringLiteral("messageResult.plist");

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<MessageExpandTableView> m_tableView;
};
