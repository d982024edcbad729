#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <array>

// The small 50x50 preview of the grid above the gesture grid: nine 12x12
// dots, each a white ring, or a disc in a colour while it lights up.
class AlipaySubItem : public QWidget
{
    Q_OBJECT
public:
    explicit AlipaySubItem(QWidget *parent = nullptr);

    // Lights up the dots whose indices are in the list (texts, as the split
    // pattern gives them) in the colour; each turns back into a ring 1.0 s later.
    void resultArr(const QStringList &indices, const QColor &fillColor);

    // Transparent: a ring; any other colour: a disc of that colour.
    QColor dotColor(int index) const { return m_colors.at(size_t(index)); }
    static QRect dotFrame(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawCircle(int index, const QColor &color);
    void drawCleanCircle(int index) { drawCircle(index, Qt::transparent); }

    std::array<QColor, 9> m_colors;
};
