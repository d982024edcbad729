#include "NvPagedList.h"

#include "NvTableView.h"

#include <limits>

NvPagedList::NvPagedList(TableView *table, NVRootViewController *screen)
    : QObject(table), m_table(table), m_screen(screen)
{
    if (m_table) {
        m_table->setRefreshHandler([this] { pulledDown(); });
        m_table->setLoadMoreHandler([this] { loadMore(); });
    }
    if (m_screen)
        m_screen->setNvRootViewControllerDelegate(this);
}

// The screen forgets its delegate by itself when the delegate is a QObject,
// as this list is. The list dies with its table, often while the screen is
// half destroyed, so the screen is not touched here.
NvPagedList::~NvPagedList() = default;

void NvPagedList::setRequestHandler(std::function<void(const Request &)> handler)
{
    m_handler = std::move(handler);
}

void NvPagedList::refresh()
{
    send(1);
}

void NvPagedList::pulledDown()
{
    // The spinner started from code (startRefreshing()) fires once the table
    // is on screen; when page 1 is already on its way, that answer ends the
    // spinner and a second request would only make it stale.
    if (m_outstanding && m_outstanding->page == 1)
        return;
    refresh();
}

void NvPagedList::loadMore()
{
    if (m_outstanding) {
        // The pull-up control waits for an answer that this request will not
        // bring; let it go so that it can fire again later.
        if (m_table && m_outstanding->page == 1)
            m_table->endLoadingMore();
        return;
    }
    // A list that follows the server's page numbers may have reached the
    // last one an int holds: there is no page after it to ask for.
    if (m_loadedPage == std::numeric_limits<int>::max()) {
        if (m_table)
            m_table->endLoadingMore();
        return;
    }
    send(m_loadedPage + 1);
}

void NvPagedList::startRefreshing()
{
    if (m_table)
        m_table->beginRefreshing();
    else
        refresh();
}

void NvPagedList::send(int page)
{
    const Request request{page, ++m_serial};
    m_outstanding = request;
    if (m_handler)
        m_handler(request);
}

bool NvPagedList::accept(const Request &request)
{
    return m_outstanding && m_outstanding->serial == request.serial;
}

void NvPagedList::stopPullControls()
{
    if (!m_table)
        return;
    m_table->endRefreshing();
    m_table->endLoadingMore();
}

void NvPagedList::settleSucceeded(const Request &request, bool pageEmpty)
{
    m_outstanding.reset();
    m_loadedPage = request.page;
    m_showsEmpty = request.page <= 1 && pageEmpty;
    if (m_screen)
        m_screen->dismissNetwrokProblemView();
    stopPullControls();
    if (m_table) {
        if (auto *nvTable = qobject_cast<NvTableView *>(m_table.data()))
            nvTable->setShowEmptyView(m_showsEmpty);
        m_table->reloadData();
    }
    Q_EMIT rowsChanged();
}

void NvPagedList::settleFailed(const Request &request, bool rowsEmpty)
{
    m_outstanding.reset();
    stopPullControls();
    if (request.page <= 1 && rowsEmpty) {
        m_showsEmpty = false;
        if (auto *nvTable = qobject_cast<NvTableView *>(m_table.data())) {
            nvTable->setShowEmptyView(false);
            nvTable->reloadEmptyDataSet();
        }
        if (m_screen)
            m_screen->showNetworkProblemView();
    }
}
