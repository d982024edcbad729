/*
 * Lists one kind of investment record and opens a record's detail on tap. InvestRecordVC builds
 * its table in viewDidLoad, becomes its delegate and starts page 1. Each page request goes to the
 * endpoint chosen by moduleType, and the answer or failure is handed back to the table.
 * InvestmentManagementSegementVC creates two such pages from the storyboard, sets moduleType 0 and
 * 1 through the property, and places them under a segmented control.
 */
#include "InvestRecordVC.h"

#include "RecordScenes.h"
#include "MyAccountResources.h"
#include "api/UserService.h"
#include "api/models/SamplePlist.h"
#include "core/NvSceneContext.h"
#include "platform/NavigationItem.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "platform/Storyboard.h"
#include "routing/MyAccountPageJumpMethod.h"

#include <QVBoxLayout>

InvestRecordVC::InvestRecordVC(QObject *parent) : NVRootViewController(parent) {}

void InvestRecordVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    // Passing `this` as the screen lets the table show this controller's network-problem view when
    // a first page fails.
    m_tableView = new InvestRecordTableView(this, view());
    m_tableView->setObjectName(QStringLiteral("recordTable"));
    layout->addWidget(m_tableView);
    m_tableView->setRecordDelegate(this);
    m_tableView->setEmptyText(QStringLiteral("暂无投资记录"));
    m_tableView->setEmptyImg(QStringLiteral("empty_state_record"));
    // Requires the delegate set just above, since the refresh soon asks it for page 1.
    m_tableView->startRefreshing();
}

void InvestRecordVC::requestData(const NvPagedList::Request &request)
{
    // The reply can arrive after the table is destroyed. The QPointer turns that case into a
    // no-op.
    QPointer<InvestRecordTableView> table(m_tableView);
    // Any moduleType other than 0 requests the bought-claim list.
    if (m_moduleType == 0) {
        UserService::createUserTenderLogListWithPageNumber(
            request.page, [table, request](const std::optional<CapitalRecordListModel> &model, const NvAppError &error) {
                if (!table)
                    return;
                if (!error.isSuccess())
                    return table->loadFailed(request);
                // A successful answer without a usable list is an empty page.
                table->loadViewModel(request, model ? InvestRecordTableViewViewModel(*model) : InvestRecordTableViewViewModel());
            });
    } else {
        UserService::createUserBoughtBondLogListPageNumber(
            request.page, [table, request](const std::optional<BoughtBondListModel> &model, const NvAppError &error) {
                if (!table)
                    return;
                if (!error.isSuccess())
                    return table->loadFailed(request);
                table->loadViewModel(request, model ? InvestRecordTableViewViewModel(*model) : InvestRecordTableViewViewModel());
            });
    }
}

void InvestRecordVC::tableDidselectRow(int, const InvestRecordTableViewCellViewModel &item)
{
    // Rows without an id cannot open a detail, so the tap does nothing.
    if (item.id.isEmpty())
        return;
    // Stores the id under kTenderIdContext, used both as the context id and as the key, before
    // navigating.
    NvSceneContext::contextWithId(kTenderIdContext)->setObject(item.id, kTenderIdContext);
    MyAccountPageJumpMethod::jumpToInvestRecordDetailVCFromVC(this, m_moduleType, item.status);
}

void InvestRecordVC::loadLocalData()
{
    // Resources are initialised before the sample file's path is resolved. A file that fails to
    // load shows as no rows.
    MyAccountResources::init();
    const std::optional<CapitalRecordListModel> model =
        SamplePlist::load<CapitalRecordListModel>(MyAccountResources::path(kLocalDataFile));
    // Before viewDidLoad there is no table, and the sample is dropped.
    if (m_tableView)
        m_tableView->showRows(model ? InvestRecordTableViewViewModel(*model) : InvestRecordTableViewViewModel());
}

InvestmentManagementSegementVC::InvestmentManagementSegementVC(QObject *parent) : ViewController(parent) {}

void InvestmentManagementSegementVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    auto *control = RecordScenes::makeSegmentedControl({QStringLiteral("投资产品"), QStringLiteral("债权转让")});
    QList<ViewController *> pages;
    for (qint64 type : {0, 1}) {
        ViewController *page = Storyboard::instantiate(RecordScenes::kStoryboard, QStringLiteral("InvestRecordVC"));
        // setProperty reaches setModuleType through Q_PROPERTY before the page loads. A page that
        // fails to instantiate still takes its slot in the list.
        if (page)
            page->setProperty("moduleType", type);
        pages.append(page);
    }
    m_container = new PagedContainer(this, RecordScenes::segmentedHost(view(), control), control, pages);
    navigationItem()->setTitle(QStringLiteral("投资记录"));
}
