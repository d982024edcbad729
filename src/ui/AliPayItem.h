#pragma once

#include <QRectF>
#include <QWidget>

// One point of the gesture grid: an outer ring, an inner dot and a direction
// arrow, painted by hand. The point's logical frame (S x S, fractional
// positions allowed) lives in its parent's coordinates; the widget is a bit
// larger so that the ring (which reaches past the frame) and the turned arrow
// are not clipped. Touches pass through to the grid.
class AliPayItem : public QWidget
{
    Q_OBJECT
public:
    enum Model { Wrong = 0, Selected = 1, Normal = 2 };

    // frame: the point's square in the parent's coordinates; ringDiameter: D.
    AliPayItem(const QRectF &frame, qreal ringDiameter, QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    bool isSelect() const { return m_isSelect; }
    void setIsSelect(bool select) { m_isSelect = select; }

    int model() const { return m_model; }
    // 0 wrong, 1 selected, 2 normal; other values change nothing.
    void setModel(int model);

    // Shows the arrow turned towards (x2, y2), or hides it (the turn stays).
    void judegeDirectionActionx1(qreal x1, qreal y1, qreal x2, qreal y2, bool isHidden);

    bool isArrowVisible() const { return m_arrowVisible; }
    qreal rotationAngle() const { return m_angle; } // radians, clockwise on screen

    QColor ringColor() const { return m_ringColor; }
    QColor dotFill() const { return m_dotFill; } // transparent when unfilled

    QPointF center() const { return m_frame.center(); }
    // The frame as the grid hit-tests it: the square, or the bounding box of
    // the turned square once the point has been turned.
    QRectF frame() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF m_frame;
    qreal m_ringDiameter;
    int m_tag = 0;
    bool m_isSelect = false;
    int m_model = Normal;
    bool m_arrowVisible = false;
    qreal m_angle = 0;
    QColor m_ringColor = Qt::white;
    QColor m_dotFill = Qt::transparent;
};
