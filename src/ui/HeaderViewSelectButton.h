#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

#include <optional>

class Button;
class QLabel;

class HeaderViewDelegate
{
public:
    virtual ~HeaderViewDelegate() = default;
    virtual void selectAtIndex(int index) = 0;
};

// A row of equal-width titles with an orange line under the chosen one; it
// reports taps and follows the paging scroll view beneath it.
class HeaderViewSelectButton : public QWidget
{
    Q_OBJECT
public:
    explicit HeaderViewSelectButton(QWidget *parent = nullptr);

    // Set font and colours first for them to apply.
    void setDisplayButton(const QStringList &titles);
    void bntClick(Button *button);
    // The paging scroll view's horizontal offset, in whole points.
    void setContentOffsetAtY(int x);

    HeaderViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(HeaderViewDelegate *delegate) { m_delegate = delegate; }
    QFont font() const;
    void setFont(const QFont &font) { m_font = font; }
    QColor selectColor() const;
    void setSelectColor(const QColor &color) { m_selectColor = color; }
    QColor unSelectColor() const;
    void setUnSelectColor(const QColor &color) { m_unSelectColor = color; }

    int number() const { return m_number; }
    QLabel *xianlab() const { return m_xianlab; }
    QList<Button *> buttons() const;

private:
    QLabel *m_xianlab = nullptr;
    int m_number = 0;
    HeaderViewDelegate *m_delegate = nullptr;
    std::optional<QFont> m_font;
    QColor m_selectColor;
    QColor m_unSelectColor;
};
