/*
 * Message centre controller. It pages messages from UserService into a MessageExpandTableView and
 * sends single-message delete and mark-read operations. Each server call captures a guarded
 * pointer to this screen and a copy of what it needs. An answer that arrives after the screen or
 * its table is gone does nothing.
 */
#include "PersonalMessageVC.h"

#include "MyAccountResources.h"
#include "api/UserService.h"
#include "api/models/SamplePlist.h"

namespace {
// The operation types optMessageWithType takes for deleting a message and for marking it read.
constexpr qint64 kDeleteMessage = 1;
constexpr qint64 kMarkRead = 4;
} // namespace

PersonalMessageVC::PersonalMessageVC(QObject *parent) : NVRootViewController(parent)
{
    MyAccountResources::init();
    setObjectName(QStringLiteral("PersonalMessageVC"));
}

// The table's paged list talks to this screen as its retry delegate; it goes
// while the screen is still whole, not later with the view.
PersonalMessageVC::~PersonalMessageVC() { delete m_tableView.data(); }

void PersonalMessageVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    if (title().isEmpty())
        setTitle(QStringLiteral("消息中心"));
    m_tableView = new MessageExpandTableView(this, view());
    m_tableView->setMessageExpandDelegate(this);
    m_tableView->setEmptyText(QStringLiteral("没有消息记录哦~"));
    m_tableView->setEmptyImg(QStringLiteral("empty_state_message"));
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();
    // Comes last, once the delegate, empty state and geometry are in place, so the first page
    // request finds them set.
    m_tableView->startLoading();
}

void PersonalMessageVC::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void PersonalMessageVC::requestDataWithPage(const NvPagedList::Request &request)
{
    QPointer<PersonalMessageVC> self(this);
    UserService::getUserMessageListWithPageNumber(
        request.page, [self, request](const std::optional<MessageListModel> &model, const NvAppError &error) {
            if (!self || !self->m_tableView)
                return;
            // A network or server error fails the same request the paged list made, with no rows
            // added.
            if (!error.isSuccess())
                return self->m_tableView->pageFailed(request);
            // The server answered: a list that is missing or does not map is
            // no messages, not a network problem.
            self->m_tableView->pageArrived(request, model ? MessageExpandTableViewCellViewModel::modelArrayToViewModelArray(model->list)
                                                          : std::vector<MessageExpandTableViewCellViewModel>());
        });
}

void PersonalMessageVC::messageExpandTableViewDeleteMessage(MessageExpandTableView *,
                                                            const QList<MessageExpandTableViewCellViewModel> &rows)
{
    if (rows.isEmpty())
        return;
    // Only the first given row is deleted. Its ID, not its position, is captured, so the answer
    // removes that message wherever it sits by then.
    const QString messageID = rows.first().messageID;
    QPointer<PersonalMessageVC> self(this);
    UserService::optMessageWithType(kDeleteMessage, messageID, [self, messageID](const NvAppError &error) {
        if (self && self->m_tableView && error.isSuccess())
            self->m_tableView->removeMessage(messageID);
    });
}

void PersonalMessageVC::messageExpandTableViewSelectAtIndexViewModel(MessageExpandTableView *,
                                                                     const MessageExpandTableViewCellViewModel &row)
{
    setReadFlag(row.messageID);
}

std::optional<MessageListModel> PersonalMessageVC::mockData() const
{
    MyAccountResources::init();
    return SamplePlist::load<MessageListModel>(MyAccountResources::path(kMockDataFile));
}

void PersonalMessageVC::setReadFlag(const QString &messageID)
{
    QPointer<PersonalMessageVC> self(this);
    // As with delete, the message is found by its ID when the answer arrives, not by a row index.
    UserService::optMessageWithType(kMarkRead, messageID, [self, messageID](const NvAppError &error) {
        if (self && self->m_tableView && error.isSuccess())
            self->m_tableView->markRead(messageID);
    });
}
