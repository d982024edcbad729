/*
 * Default answers for a table's data source: one section and no header or footer titles. The
 * destructor detaches the source from each table still alive.
 */
#include "TableViewDataSource.h"

#include "TableView.h"

TableViewDataSource::~TableViewDataSource()
{
    for (const auto &table : std::as_const(m_tables)) {
        if (table)
            table->forgetDataSource(this);
    }
}

int TableViewDataSource::numberOfSections(TableView *) { return 1; }
QString TableViewDataSource::titleForHeaderInSection(TableView *, int) { return {}; }
QString TableViewDataSource::titleForFooterInSection(TableView *, int) { return {}; }
