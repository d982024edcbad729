#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

class QLabel;

// One square of the account menu: an icon over a title. Its image view is the
// child named "icon" (tag 1 of the phone's cell), its title "title" (tag 2).
class NVMyAccountBottomCollectionViewCell : public QWidget
{
    Q_OBJECT
public:
    explicit NVMyAccountBottomCollectionViewCell(QWidget *parent = nullptr);

    void cellWithIcon(const QImage &icon, const QString &title);

    QColor titleLabelColor() const { return m_titleLabelColor; }
    void setTitleLabelColor(const QColor &color) { m_titleLabelColor = color; }
    double titleLabelFontSize() const { return m_titleLabelFontSize; }
    void setTitleLabelFontSize(double size) { m_titleLabelFontSize = size; }
    void setBackgroundColor(const QColor &color);
    void setBorderColor(const QColor &color);

    QLabel *iconView() const { return m_icon; }
    QLabel *titleLabel() const { return m_title; }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QColor m_titleLabelColor;
    double m_titleLabelFontSize = 0;
    QColor m_background;
    QColor m_border;
    bool m_pressed = false;
};
