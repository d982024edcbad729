#pragma once

#include <QColor>
#include <QWidget>

// A progress ring: a full track and, over it, an arc from 12 o'clock
// clockwise whose length is the progress. Both 4 wide with round caps, on a
// circle inset 2 points in the view's height.
class CircleView : public QWidget
{
    Q_OBJECT
public:
    explicit CircleView(QWidget *parent = nullptr);
    // The ring is sized from this frame, once.
    explicit CircleView(const QRect &frame, QWidget *parent = nullptr);

    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor &color);
    QColor backgroundStrokeColor() const { return m_backgroundStrokeColor; }
    void setBackgroundStrokeColor(const QColor &color);

    // Animated changes are not drawn: the arc keeps its value (as on the phone).
    void setStrokeEnd(qreal strokeEnd, bool animated);
    qreal strokeEnd() const { return m_strokeEnd; }
    // The circle's bounds (fixed when the view is built, like the layers' path).
    QRectF circleRect() const { return m_circleRect; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void addCircleLayer();
    void animateToStrokeEnd(qreal strokeEnd);

    QColor m_strokeColor;
    QColor m_backgroundStrokeColor;
    qreal m_strokeEnd = 1.0;
    QRectF m_circleRect;
};
