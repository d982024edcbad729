#pragma once

#include "platform/TableView.h"

#include <QString>

// Base of the app's list tables: an ordinary table that shows an empty-state
// view (picture and text) in place of its rows while showEmptyView is on, and
// draws no separator lines below its last row. Screens set the text and image
// once, then after each first-page answer set showEmptyView and reload.
//
// The empty state follows showEmptyView on every reloadData() (or
// reloadEmptyDataSet()), except while the table is going: then nothing is
// asked or built.
class NvTableView : public TableView
{
    Q_OBJECT
public:
    explicit NvTableView(QWidget *parent = nullptr);
    explicit NvTableView(Style style, QWidget *parent = nullptr);

    // A clear, empty table header and footer: no separators below the last row.
    static void setExtraCellLineHidden(TableView *table);

    QString emptyText() const { return m_emptyText; }
    void setEmptyText(const QString &text) { m_emptyText = text; }
    // Image name; used only together with emptyText.
    QString emptyImg() const { return m_emptyImg; }
    void setEmptyImg(const QString &name) { m_emptyImg = name; }
    bool showEmptyView() const { return m_showEmptyView; }
    void setShowEmptyView(bool show) { m_showEmptyView = show; }

    // Asks the empty-state questions again and shows or hides the view.
    void reloadEmptyDataSet();

    // The empty-state provider's questions; subclasses may answer otherwise.
    virtual QWidget *customViewForEmptyDataSet();
    // Also sets the look: no separators on white while empty, lines on the theme background otherwise.
    virtual bool emptyDataSetShouldDisplay();
    virtual bool emptyDataSetShouldAllowScroll() { return true; }

protected:
    void didReloadData() override { reloadEmptyDataSet(); }

private:
    void init();

    QString m_emptyText;
    QString m_emptyImg;
    bool m_showEmptyView = false;
};
