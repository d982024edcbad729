#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

// Segments in a row with a tinted outline; the selected one is filled with
// the tint. A tap on another segment selects it and sends valueChanged();
// setSelectedIndex() from code sends nothing.
class SegmentedControl : public QWidget
{
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList &titles = {}, QWidget *parent = nullptr);

    void setTitles(const QStringList &titles);
    QStringList titles() const { return m_titles; }
    int numberOfSegments() const { return int(m_titles.size()); }
    QString titleForSegment(int index) const { return m_titles.value(index); }
    void setTitleForSegment(const QString &title, int index);

    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);

    void setTintColor(const QColor &color);
    QColor tintColor() const { return m_tint; }

    QRect segmentRect(int index) const;
    // The user's tap on a segment.
    void tapSegment(int index);

    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QStringList m_titles;
    int m_selected = -1;
    QColor m_tint = QColor(0x00, 0x7a, 0xff);
};
