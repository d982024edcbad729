#include "InvestTenderDetaiTableView.h"

#include "InvestTenderViewHeaderCell.h"
#include "ProductDetailHeaderView.h"
#include "core/NvAppSkinColor.h"
#include "core/UIImage_Tint.h"
#include "platform/TableViewCell.h"
#include "ui/UiImage.h"

#include <QEvent>
#include <QLabel>

namespace {

const QString kTenderDetailCellId = QStringLiteral("cellNew");

QPixmap headerImage(const QSize &size)
{
    const QImage tinted = Tint::imageWithTintColor(UiImage::named(QStringLiteral("account_top_bg")),
                                                   NvAppSkinColor::sharedInstance().auxiliaryColor());
    return QPixmap::fromImage(tinted.scaled(size * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace

InvestTenderDetaiTableView::InvestTenderDetaiTableView(QWidget *parent) : TableView(Style::Grouped, parent)
{
    setObjectName(QStringLiteral("tableView"));
    setDataSource(this);
    setDelegate(this);
    setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
    // Known to the table, though every row is a value cell of its own.
    registerCellFactory(InvestTenderViewHeaderCell::kReuseIdentifier, [] { return new InvestTenderViewHeaderCell; });
    buildHeader();
}

void InvestTenderDetaiTableView::buildHeader()
{
    const int h = int(kHeightView);
    m_container = new QWidget;
    m_container->setObjectName(QStringLiteral("headerContainer"));
    m_container->setFixedHeight(h);
    setTableHeaderView(m_container);
    // The header follows its place in the table but is no child of it: pulled
    // down, it reaches above the table's first point, where a child of the
    // place holder would be cut off.
    m_headerView = new QWidget(viewport());
    m_headerView->setObjectName(QStringLiteral("headerView"));
    m_headerView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_headerView->setAutoFillBackground(true);
    QPalette palette = m_headerView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_headerView->setPalette(palette);
    m_headerImageView = new QLabel(m_headerView);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setScaledContents(true);
    m_overView = new ProductDetailHeaderView(m_headerView);
    m_overView->initProductDetailHeaderViewWithType(m_moduleType);
    m_headerView->show();

    // Stands in for the header's bottom band once it has scrolled under the bar.
    m_band = new QWidget(this);
    m_band->setObjectName(QStringLiteral("headerBand"));
    m_bandImage = new QLabel(m_band);
    m_bandImage->setScaledContents(true);
    m_band->hide();
    layoutHeader();
}

void InvestTenderDetaiTableView::setModuleType(qint64 type)
{
    m_moduleType = type;
    m_overView->initProductDetailHeaderViewWithType(type);
}

void InvestTenderDetaiTableView::resizeEvent(QResizeEvent *event)
{
    TableView::resizeEvent(event);
    layoutHeader();
}

void InvestTenderDetaiTableView::layoutHeader()
{
    if (!m_band)
        return; // still being built
    const int w = width();
    const int h = int(kHeightView);
    const int n = int(kStatusAndNavHeight);
    if (m_imageWidth != w && w > 0) {
        m_imageWidth = w;
        const QPixmap image = headerImage(QSize(w, h));
        m_headerImageView->setPixmap(image);
        m_bandImage->setPixmap(image);
    }
    // The content starts under the navigation bar, so an offset of 0 here is
    // the phone's -64.
    const int y = contentOffset() - n;
    const QPoint place = m_container->pos();
    if (y < -n) {
        // Pulled down: the header reaches up to the table's top edge, and the
        // image grows from the centre.
        const int d = y + n;
        const double s = double(h - d) / h;
        m_headerView->setGeometry(place.x(), place.y() + d, w, h - d);
        m_headerImageView->setGeometry(int(-(s * w - w) / 2), 0, int(s * w), h - d);
    } else {
        m_headerView->setGeometry(place.x(), place.y(), w, h);
        m_headerImageView->setGeometry(0, 0, w, h);
    }
    m_overView->setGeometry(0, 0, w, h);

    // Past H - 2N a 64-point band of the header, showing the image's bottom,
    // stays just below the top.
    const bool banded = y > h - 2 * n;
    m_band->setGeometry(0, 0, w, n);
    m_bandImage->setGeometry(0, n - h, w, h);
    m_band->setVisible(banded);
    if (banded)
        m_band->raise();
}

bool InvestTenderDetaiTableView::eventFilter(QObject *watched, QEvent *event)
{
    // The table moves its header's place on every scroll, also when a pull is
    // let go (which is no scroll the delegate hears of).
    if (watched == m_container && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        layoutHeader();
    return TableView::eventFilter(watched, event);
}

void InvestTenderDetaiTableView::updateModel(const std::optional<TenderDetailModel> &model)
{
    if (!model)
        return;
    m_model = model;
    m_titleArry = model->titleArry;
    m_dataArry = model->dataArry;
    reloadData();
    if (m_moduleType != 0) {
        if (model->bondModel)
            m_overView->updateDataWithBondModel(*model->bondModel);
    } else if (model->borrowModel) {
        m_overView->updateDataWithBorrowModel(*model->borrowModel);
    }
}

int InvestTenderDetaiTableView::numberOfSections(TableView *) { return int(m_titleArry.size()); }

int InvestTenderDetaiTableView::numberOfRowsInSection(TableView *, int section)
{
    return int(m_titleArry.value(section).size());
}

TableViewCell *InvestTenderDetaiTableView::cellForRow(TableView *, const IndexPath &indexPath)
{
    auto *cell = new TableViewCell(TableViewCell::Style::Value1, kTenderDetailCellId);
    QFont font = cell->textLabel()->font();
    font.setPixelSize(15);
    cell->textLabel()->setFont(font);
    cell->detailTextLabel()->setFont(font);
    cell->textLabel()->setText(m_titleArry.value(indexPath.section).value(indexPath.row));
    cell->detailTextLabel()->setText(m_dataArry.value(indexPath.section).value(indexPath.row));
    if (indexPath.section == m_titleArry.size() - 1)
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

double InvestTenderDetaiTableView::heightForRow(TableView *, const IndexPath &) { return 50; }

double InvestTenderDetaiTableView::heightForHeaderInSection(TableView *, int section) { return section == 0 ? 0.01 : 20; }

double InvestTenderDetaiTableView::heightForFooterInSection(TableView *, int) { return 0.01; }

void InvestTenderDetaiTableView::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath);
    if (m_tapDelegate)
        m_tapDelegate->tableViewDidSelectRow(indexPath);
}

void InvestTenderDetaiTableView::didScroll(TableView *) { layoutHeader(); }
