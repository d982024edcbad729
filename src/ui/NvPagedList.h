#pragma once

#include "NVRootViewController.h"
#include "core/NvAppError.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class TableView;

// The rules every paged list of the app follows, in one place.
//
// Pulling down asks for page 1 and replaces the rows; pulling up asks for the
// page after the last one that arrived and appends it. There is no stop at the
// last page: a page past the end arrives empty and appends nothing.
//
// Which answer applies:
// - Only the newest request counts. A refresh makes every earlier request
//   stale; a load-more is not sent while another request is out. A stale
//   answer is dropped without touching the rows or the pull controls.
// - A failed page is never skipped: the rows stay as they are and the next
//   pull asks for the same page again.
// - The empty state ("no records") shows only for a successful, empty page 1.
//   A failed page never shows it; when page 1 fails while no rows are on show,
//   the screen's network-problem view comes up and its refresh button asks for
//   page 1 again.
//
// Typical use, inside a table or the screen that feeds it:
//   m_pages = new NvPagedRows<RowModel>(table, screen);
//   m_pages->setRequestHandler([this](const NvPagedList::Request &request) {
//       Service::listWithPage(request.page, [this, request](auto page, const NvAppError &error) {
//           if (error.errCode() == 1 && page)
//               m_pages->pageArrived(request, rowsFrom(*page));
//           else
//               m_pages->pageFailed(request);
//       });
//   });
//   m_pages->startRefreshing(); // spinner at once, page 1 once the table is on screen
// The data source answers from m_pages->rows().
class NvPagedList : public QObject, public NVRootViewControllerDelegate
{
    Q_OBJECT
public:
    struct Request {
        int page = 0;         // counted from 1
        quint64 serial = 0;   // tells this request's answer from any other's
    };

    // The table's pull-down and pull-up controls are taken over (their handlers
    // call refresh() and loadMore()). `screen`, when given, shows the
    // network-problem view for a failed first page; the list becomes its
    // NVRootViewControllerDelegate. Both are watched, not owned; the list is
    // a child of the table.
    explicit NvPagedList(TableView *table, NVRootViewController *screen = nullptr);
    ~NvPagedList() override;

    // Sends the request for one page; its answer must come back through
    // pageArrived()/pageFailed() of the derived class with the same Request.
    void setRequestHandler(std::function<void(const Request &request)> handler);

    // Page 1 now. Any request still out becomes stale.
    void refresh();
    // The next page, unless a request is out (then nothing happens).
    void loadMore();
    // The table's refreshing state at once; page 1 is asked for when the table
    // reaches it on screen (the pull-down control's own start).
    void startRefreshing();

    // The last page that arrived (0 before the first one).
    int loadedPage() const { return m_loadedPage; }
    // Lists whose server answers with the page it served set this from the
    // answer before calling pageArrived().
    void setLoadedPage(int page) { m_loadedPage = page; }
    bool isRequestOut() const { return m_outstanding.has_value(); }
    bool isShowingEmptyState() const { return m_showsEmpty; }

    TableView *table() const { return m_table; }

    void requestNow() override { refresh(); }

Q_SIGNALS:
    // After the rows changed (and the table reloaded).
    void rowsChanged();

protected:
    // The answer's bookkeeping; false for a stale answer (the caller drops it).
    // On true the derived class has already updated its rows when this runs
    // the table's reload.
    bool accept(const Request &request);
    void settleSucceeded(const Request &request, bool pageEmpty);
    void settleFailed(const Request &request, bool rowsEmpty);

private:
    void send(int page);
    void pulledDown();
    void stopPullControls();

    QPointer<TableView> m_table;
    QPointer<NVRootViewController> m_screen;
    std::function<void(const Request &)> m_handler;
    std::optional<Request> m_outstanding;
    quint64 m_serial = 0;
    int m_loadedPage = 0;
    bool m_showsEmpty = false;
};

// A paged list that keeps its rows.
template <class Row>
class NvPagedRows : public NvPagedList
{
public:
    using NvPagedList::NvPagedList;

    const std::vector<Row> &rows() const { return m_rows; }
    std::vector<Row> &mutableRows() { return m_rows; }
    int count() const { return int(m_rows.size()); }

    // The rows of `request`'s page: page 1 replaces, later pages append.
    // False (and nothing changes) when the answer is stale.
    bool pageArrived(const Request &request, std::vector<Row> rows)
    {
        if (!accept(request))
            return false;
        const bool empty = rows.empty();
        if (request.page <= 1)
            m_rows = std::move(rows);
        else
            m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        settleSucceeded(request, empty);
        return true;
    }

    // The request failed (its message is already shown). False when stale.
    bool pageFailed(const Request &request)
    {
        if (!accept(request))
            return false;
        settleFailed(request, m_rows.empty());
        return true;
    }

    void clear() { m_rows.clear(); }

    // The facade completion for `request`: on success the rows `toRows` makes
    // of the answer's model arrive, otherwise the page fails. It may outlive
    // the list (a screen that went away): then it does nothing.
    template <class Model, class ToRows>
    std::function<void(const std::optional<Model> &, const NvAppError &)> answer(const Request &request, ToRows toRows)
    {
        QPointer<NvPagedList> self(this);
        return [self, request, toRows](const std::optional<Model> &model, const NvAppError &error) {
            auto *rows = static_cast<NvPagedRows *>(self.data());
            if (!rows)
                return;
            if (error.errCode() == 1 && model)
                rows->pageArrived(request, toRows(*model));
            else
                rows->pageFailed(request);
        };
    }

private:
    std::vector<Row> m_rows;
};
