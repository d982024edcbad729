/*
 * Hosts the account header as the table header and the menu grid as the only row. The title bar is
 * taken out of the header and pinned to the table's top, and a background-coloured widget fills
 * the gap when the list is pulled below its top. Scrolling drives two things: the title bar's
 * alpha, from a phone-style offset, and the stretch widget's geometry. The grid is created on the
 * first cellForRow call, and from then on its measured height gives the row height.
 */
#include "MyAccountInfoTableView.h"

#include "core/NvAppSkinColor.h"
#include "platform/ImageView.h"
#include "platform/Settings.h"
#include "platform/TableViewCell.h"

#include <QScrollBar>

#include <cmath>

namespace {
const QString kBottomCell = QStringLiteral("bottomCell");
}

MyAccountInfoTableView::MyAccountInfoTableView(QWidget *parent) : TableView(Style::Plain, parent)
{
    setObjectName(QStringLiteral("tableView"));
    setBackgroundColor(Qt::white);
    setSeparatorStyle(SeparatorStyle::None);
    m_rowHeight = screenWidth() > 375 ? 380 : 360;

    const int width = screenWidth();
    // The header starts at its full computed height before it is handed to the table.
    m_headerView = new MyAccountHeaderView;
    m_headerView->resize(width, MyAccountHeaderView::headerHeightForScreenWidth(width));
    setTableHeaderView(m_headerView);

    // Behind the rows, above the header: painted like the header's background.
    m_stretch = new ImageView(viewport());
    m_stretch->setObjectName(QStringLiteral("headerStretch"));
    static_cast<ImageView *>(m_stretch)->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    static_cast<ImageView *>(m_stretch)->setImage(m_headerView->backgroundImageView()->image());
    m_stretch->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_stretch->hide();

    // The title bar stays at the top of the screen.
    MyAccountTitleBar *titleBar = m_headerView->titleBackGroundView();
    // Reparented to the table itself, not its viewport, so it does not scroll with the header.
    titleBar->setParent(this);
    titleBar->show();
    titleBar->raise();

    registerCellFactory(kBottomCell, [] { return new TableViewCell(TableViewCell::Style::Default, kBottomCell); });
    // Last: a data source is asked for its rows at once.
    setDataSource(this);
    setDelegate(this);
}

int MyAccountInfoTableView::screenWidth() const { return Settings::windowSize().width(); }

void MyAccountInfoTableView::UpdateSectionHeaderViewModel(const MyAccountHeaderViewModel &viewModel)
{
    m_headerView->UpdataView(viewModel);
}

double MyAccountInfoTableView::titleAlphaForOffset(double offset, int screenWidth)
{
    // Example at width 375: at rest contentOffset is 0, the parallax offset is -330, which is not
    // above -330, so alpha is 0. After one point of upward scroll it is -329 and alpha jumps to 1;
    // there is no fade.
    const double threshold = screenWidth == 320 ? -280 : screenWidth == 375 ? -330 : -364;
    return offset > threshold ? 1.0 : 0.0;
}

double MyAccountInfoTableView::parallaxOffset() const
{
    // Subtracts the header's rest height scaled from 330 at 375, e.g. 320 wide gives about 281.6.
    return contentOffset() - screenWidth() / 375.0 * 330;
}

int MyAccountInfoTableView::numberOfRowsInSection(TableView *, int) { return 1; }

double MyAccountInfoTableView::heightForRow(TableView *, const IndexPath &)
{
    // Once the grid exists, cellForRow has already stored its measured height here.
    if (m_bottomView)
        return m_rowHeight;
    // The grid's height is known before it exists: whole rows of squares.
    return NVMyAccountBottomView::gridHeightForWidth(screenWidth(), int(NVMyAccountBottomView::defaultItems().size()));
}

TableViewCell *MyAccountInfoTableView::cellForRow(TableView *table, const IndexPath &)
{
    // The one cell may be a reused one, so the grid is moved into whichever cell comes back.
    TableViewCell *cell = table->dequeueReusableCell(kBottomCell);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // The grid is built once. Both the grid and the header get the current table delegate here, so
    // setMyAccountInfoTableViewDelegate must come before the first reload.
    if (!m_bottomView) {
        m_bottomView = new NVMyAccountBottomView(QRect(0, 0, screenWidth(), 1));
        m_bottomView->setDelegate(m_delegate);
        m_headerView->setDelegate(m_delegate);
        m_bottomView->setColumn(3);
        m_rowHeight = NVMyAccountBottomView::gridHeightForWidth(screenWidth(), int(m_bottomView->iconAndTitleArray().size()));
        m_bottomView->resize(screenWidth(), int(std::lround(m_rowHeight)));
    }
    if (m_bottomView->parentWidget() != cell->contentView()) {
        m_bottomView->setParent(cell->contentView());
        m_bottomView->move(0, 0);
        m_bottomView->show();
    }
    return cell;
}

// A new widget on every call, filled with the skin's background colour, makes a 20-point gap above
// the row.
QWidget *MyAccountInfoTableView::viewForHeaderInSection(TableView *, int)
{
    auto *view = new QWidget;
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, NvAppSkinColor::sharedInstance().backgroundColor());
    view->setPalette(palette);
    return view;
}

double MyAccountInfoTableView::heightForHeaderInSection(TableView *, int) { return 20; }

QWidget *MyAccountInfoTableView::viewForFooterInSection(TableView *, int) { return nullptr; }

double MyAccountInfoTableView::heightForFooterInSection(TableView *, int) { return 20; }

void MyAccountInfoTableView::didScroll(TableView *)
{
    // Alpha first, then layout, so the pinned title bar is raised with its new alpha already set.
    m_headerView->titleBackGroundView()->setAlpha(titleAlphaForOffset(parallaxOffset(), screenWidth()));
    layoutHeader();
}

void MyAccountInfoTableView::resizeEvent(QResizeEvent *event)
{
    // The base resize runs first, so the viewport width used in layoutHeader is current.
    TableView::resizeEvent(event);
    layoutHeader();
}

void MyAccountInfoTableView::layoutHeader()
{
    if (MyAccountTitleBar *titleBar = m_headerView->titleBackGroundView()) {
        titleBar->setGeometry(0, 0, width(), 64);
        // Raised again on every layout, so the stretch view or rows shown later never cover it.
        titleBar->raise();
    }
    // Pulled down past the top: the header's background fills the gap above it.
    const int pulled = -contentOffset();
    if (pulled > 0) {
        // Example: pulled 40 with a 330-high header gives a stretch 205 high, from the top to
        // halfway into the header.
        m_stretch->setGeometry(0, 0, viewport()->width(), pulled + m_headerView->height() / 2);
        // Lowered under the viewport's other children, so the rows and header paint over it.
        m_stretch->lower();
        m_stretch->show();
    } else {
        m_stretch->hide();
    }
}
