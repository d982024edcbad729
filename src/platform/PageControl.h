#pragma once

#include <QColor>
#include <QWidget>

// A row of dots, the current page's dot lit. A tap on the left or right half
// steps one page back or forward and sends valueChanged().
class PageControl : public QWidget
{
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);

    void setPageIndicatorTintColor(const QColor &color);
    void setCurrentPageIndicatorTintColor(const QColor &color);
    void setHidesForSinglePage(bool hides);

    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
    QColor m_tint = QColor(255, 255, 255, 110);
    QColor m_currentTint = Qt::white;
};
