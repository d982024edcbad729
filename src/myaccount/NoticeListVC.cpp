/*
 * Notice screen whose list is read from a bundled plist rather than the network. viewDidLoad
 * builds the table and makes this screen its delegate. Each refresh then comes to
 * noticeListTableViewRequestNewViewModel, which loads the file at noticeListPath and hands a view
 * model back to the table. A path set for tests replaces the resource path whenever it is
 * non-empty.
 */
#include "NoticeListVC.h"

#include "MyAccountResources.h"
#include "api/models/SamplePlist.h"

namespace {
QString &pathOverride()
{
    // A function-local static, so the override exists on first use in any order of calls.
    static QString path;
    return path;
}
} // namespace

NoticeListVC::NoticeListVC(QObject *parent) : NVRootViewController(parent)
{
    MyAccountResources::init();
    setObjectName(QStringLiteral("NoticeListVC"));
}

QString NoticeListVC::noticeListPath()
{
    return pathOverride().isEmpty() ? MyAccountResources::path(QStringLiteral("noticeList.plist")) : pathOverride();
}

void NoticeListVC::setNoticeListPathForTests(const QString &path) { pathOverride() = path; }

void NoticeListVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    if (title().isEmpty())
        setTitle(QStringLiteral("公告"));
    m_tableView = new NoticeListTableView(view());
    m_tableView->setNoticeTableViewDelegate(this);
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();
}

void NoticeListVC::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void NoticeListVC::noticeListTableViewRequestNewViewModel(NoticeListTableView *table)
{
    int error = 0;
    const std::optional<NoticeListModel> model = SamplePlist::load<NoticeListModel>(noticeListPath(), &error);
    if (!model)
        qWarning() << "NoticeListVC: the notice list does not map, code" << error;
    // A file that is missing or does not map still produces an answer, an empty list, so the
    // refresh always ends.
    table->loadViewModel(NoticeListTableViewViewModel(model.value_or(NoticeListModel{})));
}

void NoticeListVC::noticeListTableViewDidSelectViewModel(NoticeListTableView *, const NoticeListCellViewModel &)
{
    qInfo("select index ");
}
