/*
 * Default delegate answers: negative heights fall back to the table's defaults, there are no
 * header or footer views, and the notifications do nothing. The destructor tells each table still
 * alive to forget the delegate.
 */
#include "TableViewDelegate.h"

#include "TableView.h"

TableViewDelegate::~TableViewDelegate()
{
    for (const auto &table : std::as_const(m_tables)) {
        // Entries are QPointers that turn null once their table is gone, so only live tables are
        // told.
        if (table)
            table->forgetDelegate(this);
    }
}

double TableViewDelegate::heightForRow(TableView *, const IndexPath &) { return -1; }
void TableViewDelegate::willDisplayCell(TableView *, TableViewCell *, const IndexPath &) {}
void TableViewDelegate::didSelectRow(TableView *, const IndexPath &) {}
void TableViewDelegate::didDeselectRow(TableView *, const IndexPath &) {}
QWidget *TableViewDelegate::viewForHeaderInSection(TableView *, int) { return nullptr; }
double TableViewDelegate::heightForHeaderInSection(TableView *, int) { return -1; }
QWidget *TableViewDelegate::viewForFooterInSection(TableView *, int) { return nullptr; }
double TableViewDelegate::heightForFooterInSection(TableView *, int) { return -1; }
void TableViewDelegate::didScroll(TableView *) {}
