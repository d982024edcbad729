#pragma once

#include "IndexPath.h"

#include <QList>
#include <QPointer>

class QWidget;
class TableView;
class TableViewCell;

// What a table asks and tells its delegate; every method is optional.
// Heights are in points; a negative answer means "the table's default"
// (rowHeight(), sectionHeaderHeight(), sectionFooterHeight()).
// Header and footer views handed to the table become the table's: it deletes
// them when they scroll out of sight or the table reloads.
class TableViewDelegate
{
public:
    virtual ~TableViewDelegate();

    virtual double heightForRow(TableView *table, const IndexPath &indexPath);
    virtual void willDisplayCell(TableView *table, TableViewCell *cell, const IndexPath &indexPath);
    virtual void didSelectRow(TableView *table, const IndexPath &indexPath);
    virtual void didDeselectRow(TableView *table, const IndexPath &indexPath);

    virtual QWidget *viewForHeaderInSection(TableView *table, int section);
    virtual double heightForHeaderInSection(TableView *table, int section);
    virtual QWidget *viewForFooterInSection(TableView *table, int section);
    virtual double heightForFooterInSection(TableView *table, int section);

    // The content moved (scrolling, dragging, refresh insets).
    virtual void didScroll(TableView *table);

private:
    friend class TableView;
    QList<QPointer<TableView>> m_tables;
};
