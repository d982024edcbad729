#pragma once

#include "IndexPath.h"

#include <QList>
#include <QPointer>
#include <QString>

class TableView;
class TableViewCell;

// Where a table gets its sections, rows and cells. A data source that goes
// away first detaches itself from its tables.
class TableViewDataSource
{
public:
    virtual ~TableViewDataSource();

    virtual int numberOfSections(TableView *table);
    virtual int numberOfRowsInSection(TableView *table, int section) = 0;
    // Dequeue with TableView::dequeueReusableCell() and create a cell when
    // nothing can be reused; the table owns the returned cell.
    virtual TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) = 0;
    // Plain text headers and footers, used when the delegate gives no view.
    virtual QString titleForHeaderInSection(TableView *table, int section);
    virtual QString titleForFooterInSection(TableView *table, int section);

private:
    friend class TableView;
    QList<QPointer<TableView>> m_tables;
};
