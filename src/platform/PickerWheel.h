#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

// The spinning-wheel picker: one or more components side by side, each a
// list of row titles with one row selected in the band across the middle.
// Dragging, the mouse wheel, the arrow keys or a tap on a row turn a wheel;
// it snaps to a row and sends didSelectRow(). selectRow() from code sends nothing.
class PickerWheel : public QWidget
{
    Q_OBJECT
public:
    explicit PickerWheel(QWidget *parent = nullptr);

    void setComponents(const QList<QStringList> &components);
    // Replaces one component's rows (the selection is kept, clamped to the new rows).
    void setRows(int component, const QStringList &rows);
    int numberOfComponents() const { return int(m_columns.size()); }
    int numberOfRows(int component) const;
    QString titleForRow(int row, int component) const;

    int selectedRow(int component) const;
    void selectRow(int row, int component, bool animated = false);

    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }

    // The user turning a wheel to a row (sends didSelectRow when it changes).
    void spinTo(int row, int component);

    QSize sizeHint() const override { return {320, 216}; }

Q_SIGNALS:
    void didSelectRow(int row, int component);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Column {
        QStringList rows;
        int selected = 0;
        double offset = 0.0; // the row in the band, fractional while moving
    };
    QRect columnRect(int component) const;
    int componentAt(const QPoint &pos) const;
    void settle(int component, int row, bool animated, bool notify);

    QList<Column> m_columns;
    int m_rowHeight = 36;
    int m_dragColumn = -1;
    int m_pressY = 0;
    double m_pressOffset = 0;
    bool m_dragged = false;
    int m_wheelRemainder = 0;
};
