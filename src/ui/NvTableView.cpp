/*
 * Sets up the app's plain list table and drives its empty state. init() hides the extra separators
 * with zero-size header and footer views and applies the theme background. After each reload,
 * reloadEmptyDataSet() asks emptyDataSetShouldDisplay(), which also switches the look, then
 * installs or removes the view built by customViewForEmptyDataSet().
 */
#include "NvTableView.h"

#include "CustomEmptyView.h"
#include "UiImage.h"
#include "core/NvAppSkinColor.h"

namespace {

// Takes no room at all, so the table's header and footer add no space.
class ClearView : public QWidget
{
public:
    ClearView()
    {
        setAttribute(Qt::WA_TranslucentBackground);
        resize(0, 0);
    }
    // A zero hint as well as a zero size keeps any layout that asks for a hint from giving it
    // room.
    QSize sizeHint() const override { return {0, 0}; }
};

} // namespace

NvTableView::NvTableView(QWidget *parent) : TableView(Style::Plain, parent) { init(); }

NvTableView::NvTableView(Style style, QWidget *parent) : TableView(style, parent) { init(); }

void NvTableView::init()
{
    setExtraCellLineHidden(this);
    setSeparatorStyle(SeparatorStyle::SingleLine);
    setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
}

void NvTableView::setExtraCellLineHidden(TableView *table)
{
    if (!table)
        return;
    table->setTableFooterView(new ClearView);
    table->setTableHeaderView(new ClearView);
}

void NvTableView::reloadEmptyDataSet()
{
    // A table that is going builds no empty state (see TableView).
    if (isTearingDown())
        return;
    // Each showing builds a fresh view; the view is set before it is made visible and hidden
    // before it is cleared.
    if (emptyDataSetShouldDisplay()) {
        setEmptyView(customViewForEmptyDataSet());
        setEmptyViewVisible(true);
    } else {
        setEmptyViewVisible(false);
        setEmptyView(nullptr);
    }
}

QWidget *NvTableView::customViewForEmptyDataSet()
{
    auto *view = new CustomEmptyView;
    view->setObjectName(QStringLiteral("CustomEmptyView"));
    // Only a never-set (null) text picks the built-in picture and message; an empty but non-null
    // text still uses m_emptyImg.
    if (!m_emptyText.isNull())
        view->updateViewImage(UiImage::named(m_emptyImg), m_emptyText);
    else
        view->updateViewImage(UiImage::named(QStringLiteral("empty_state_product")), QStringLiteral("没有记录哦"));
    return view;
}

bool NvTableView::emptyDataSetShouldDisplay()
{
    if (m_showEmptyView) {
        setSeparatorStyle(SeparatorStyle::None);
        setBackgroundColor(Qt::white);
    } else {
        setSeparatorStyle(SeparatorStyle::SingleLine);
        setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
    }
    return m_showEmptyView;
}
