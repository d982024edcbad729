#include "PersonalMessageVC.h"

#include "MyAccountResources.h"
#include "api/UserService.h"

namespace {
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
            if (error.isSuccess() && model)
                self->m_tableView->pageArrived(request,
                                               MessageExpandTableViewCellViewModel::modelArrayToViewModelArray(model->list));
            else
                self->m_tableView->pageFailed(request);
        });
}

void PersonalMessageVC::messageExpandTableViewDeleteMessage(MessageExpandTableView *,
                                                            const QList<MessageExpandTableViewCellViewModel> &rows)
{
    if (rows.isEmpty())
        return;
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

void PersonalMessageVC::setReadFlag(const QString &messageID)
{
    QPointer<PersonalMessageVC> self(this);
    UserService::optMessageWithType(kMarkRead, messageID, [self, messageID](const NvAppError &error) {
        if (self && self->m_tableView && error.isSuccess())
            self->m_tableView->markRead(messageID);
    });
}
