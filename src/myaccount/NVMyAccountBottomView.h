#pragma once

#include "platform/IndexPath.h"

#include <QColor>
#include <QList>
#include <QVariantMap>
#include <QWidget>

class NVMyAccountBottomCollectionViewCell;

class NVMyAccountBottomViewDelegate
{
public:
    virtual ~NVMyAccountBottomViewDelegate() = default;
    virtual void myAccountBottomViewClickItemAtIndexPath(const IndexPath &indexPath, const QVariantMap &item) = 0;
};

// The account menu: squares of icon and title, three to a row, always whole
// rows (six cells up to six items, else nine; the rest stay blank). Items are
// dictionaries with "title" (also the item's identity) and "image"; the
// module filter removes items by title when the grid is built.
class NVMyAccountBottomView : public QWidget
{
    Q_OBJECT
public:
    explicit NVMyAccountBottomView(const QRect &frame = {}, QWidget *parent = nullptr);

    NVMyAccountBottomViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(NVMyAccountBottomViewDelegate *delegate) { m_delegate = delegate; }

    QList<QVariantMap> iconAndTitleArray() const { return m_items; }
    void setIconAndTitleArray(const QList<QVariantMap> &items);
    qint64 column() const { return m_column; }
    void setColumn(qint64 column) { m_column = column; }
    QColor itemBackgroundColor() const { return m_itemBackgroundColor; }
    void setItemBackgroundColor(const QColor &color);
    QColor itemLabelColor() const { return m_itemLabelColor; }
    void setItemLabelColor(const QColor &color) { m_itemLabelColor = color; }
    double itemLabelFontSize() const { return m_itemLabelFontSize; }
    void setItemLabelFontSize(double size) { m_itemLabelFontSize = size; }

    void initTitleAndIconData();
    // The menu as initTitleAndIconData() builds it, without a view.
    static QList<QVariantMap> defaultItems();
    void baseAppconfigFillterModuleWithTitile(const QString &title);

    static int numberOfCells(int itemCount) { return itemCount > 6 ? 9 : 6; }
    // The grid's height at a width: whole rows of squares.
    static double gridHeightForWidth(int width, int itemCount);

    int cellCount() const { return int(m_cells.size()); }
    NVMyAccountBottomCollectionViewCell *cellAt(int index) const { return m_cells.value(index); }
    // The user's tap on the cell at index.
    void tapItem(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void reloadData();

    NVMyAccountBottomViewDelegate *m_delegate = nullptr;
    QList<QVariantMap> m_items;
    qint64 m_column = 0;
    QColor m_itemBackgroundColor;
    QColor m_itemLabelColor;
    double m_itemLabelFontSize = 0;
    QList<NVMyAccountBottomCollectionViewCell *> m_cells;
};
