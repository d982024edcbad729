/*
 * A three-wide grid of menu squares built from maps with "title" and "image" keys. The item list
 * loses the automatic-investing entry, and reloadData adds or removes cells to match, then
 * restyles and lays them out. Each cell's tap carries its index to tapItem, which hands the item
 * map to the delegate. defaultItems gives the same filtered list without a widget, for sizing.
 */
#include "NVMyAccountBottomView.h"

#include "MyAccountResources.h"
#include "NVMyAccountBottomCollectionViewCell.h"
#include "core/NvAppSkinColor.h"
#include "core/UIImage_Tint.h"
#include "ui/UiImage.h"

#include <cmath>

NVMyAccountBottomView::NVMyAccountBottomView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    MyAccountResources::init();
    setObjectName(QStringLiteral("NVMyAccountBottomView"));
    if (frame.isValid())
        setGeometry(frame);
    // A column count below 1 falls back to 3.
    if (m_column < 1)
        m_column = 3;
    initTitleAndIconData();
}

namespace {

QList<QVariantMap> allItems()
{
    auto item = [](const char *title, const char *image) {
        return QVariantMap{{QStringLiteral("title"), QString::fromUtf8(title)},
                           {QStringLiteral("image"), QString::fromUtf8(image)}};
    };
    return {item("资产统计", "account_asset_statistics"), item("投资记录", "account_invest_manage"),
            item("资金记录", "account_money_manage"),     item("回款计划", "account_payment_plan"),
            item("充提记录", "jilu_asset_statistics"),    item("我要转让", "account_to_transfer"),
            item("我的红包", "account_my_red_packet"),    item("自动投标", "account_my_automatic bid")};
}

// Automatic investing is not offered from the account tab.
const char kFilteredModule[] = "自动投标";

// Only the first match is removed; no match leaves the list unchanged.
void removeFirstTitled(QList<QVariantMap> &items, const QString &title)
{
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].value(QStringLiteral("title")).toString() == title) {
            items.removeAt(i);
            return;
        }
    }
}

} // namespace

// Must filter the same way initTitleAndIconData does, or the row height sized from it will not
// match the grid.
QList<QVariantMap> NVMyAccountBottomView::defaultItems()
{
    QList<QVariantMap> items = allItems();
    removeFirstTitled(items, QString::fromUtf8(kFilteredModule));
    return items;
}

void NVMyAccountBottomView::initTitleAndIconData()
{
    m_items = allItems();
    baseAppconfigFillterModuleWithTitile(QString::fromUtf8(kFilteredModule));
}

void NVMyAccountBottomView::baseAppconfigFillterModuleWithTitile(const QString &title)
{
    removeFirstTitled(m_items, title);
    reloadData();
}

void NVMyAccountBottomView::setIconAndTitleArray(const QList<QVariantMap> &items)
{
    m_items = items;
    reloadData();
}

void NVMyAccountBottomView::setItemBackgroundColor(const QColor &color)
{
    m_itemBackgroundColor = color;
    reloadData();
}

double NVMyAccountBottomView::gridHeightForWidth(int width, int itemCount)
{
    return (width / 3.0) * (numberOfCells(itemCount) / 3);
}

void NVMyAccountBottomView::reloadData()
{
    const int wanted = numberOfCells(int(m_items.size()));
    // Cells are removed only from the end, so the index each one captured still equals its
    // position.
    while (m_cells.size() > wanted)
        delete m_cells.takeLast();
    while (m_cells.size() < wanted) {
        auto *cell = new NVMyAccountBottomCollectionViewCell(this);
        const int index = int(m_cells.size());
        cell->setObjectName(QStringLiteral("gridCell%1").arg(index));
        connect(cell, &NVMyAccountBottomCollectionViewCell::tapped, this, [this, index] { tapItem(index); });
        cell->show();
        m_cells.append(cell);
    }
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    for (int i = 0; i < m_cells.size(); ++i) {
        NVMyAccountBottomCollectionViewCell *cell = m_cells[i];
        cell->setBorderColor(skin.backgroundColor());
        // Squares past the last item get blank icon and title but keep their fill and border.
        cell->setBackgroundColor(m_itemBackgroundColor.isValid() ? m_itemBackgroundColor : QColor(Qt::white));
        if (i < m_items.size()) {
            const QVariantMap &item = m_items[i];
            // Icons alternate tints: even positions use the auxiliary colour, odd ones the second.
            const QColor tint = i % 2 == 0 ? skin.auxiliaryColor() : skin.auxiliarySecondColor();
            cell->cellWithIcon(Tint::imageWithTintColor(UiImage::named(item.value(QStringLiteral("image")).toString()), tint),
                               item.value(QStringLiteral("title")).toString());
        } else {
            cell->cellWithIcon(QImage(), QString());
        }
    }
    // Called directly so that newly created cells are placed at once.
    resizeEvent(nullptr);
}

void NVMyAccountBottomView::resizeEvent(QResizeEvent *)
{
    // A third of the width is rarely whole: the cells' edges are rounded one
    // by one, so that together they fill the width and the height exactly.
    const double side = width() / 3.0;
    // Example: width 320 gives edges 0, 107, 213 and 320, so the columns are 107, 106 and 107
    // wide.
    auto edge = [side](int index) { return int(std::lround(index * side)); };
    for (int i = 0; i < m_cells.size(); ++i) {
        const int column = i % 3;
        const int row = i / 3;
        m_cells[i]->setGeometry(edge(column), edge(row), edge(column + 1) - edge(column), edge(row + 1) - edge(row));
    }
}

void NVMyAccountBottomView::tapItem(int index)
{
    if (!m_delegate) {
        qInfo("NVMyAccountBottomViewDelegate 代理未实现");
        return;
    }
    // Taps on blank squares past the item list are dropped.
    if (index < 0 || index >= m_items.size())
        return;
    m_delegate->myAccountBottomViewClickItemAtIndexPath(IndexPath(0, index), m_items[index]);
}
