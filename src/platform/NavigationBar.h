#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class BarButtonItem;
class Button;
#include "NavigationItem.h"
class QLabel;

// The bar across the top of a navigation stack: 64 high (a 20-high status
// strip and the 44-high bar), the top screen's title in the middle, its left
// items or the back button on the left, its right items on the right.
// Generated widgets carry object names for tests: "navTitle",
// "navBackButton", "navLeftItem<i>", "navRightItem<i>".
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kStatusHeight = 20;
    static constexpr int kHeight = 64;

    explicit NavigationBar(QWidget *parent = nullptr);

    // Alpha 0 makes the bar clear (the screen below shows through).
    void setBarColor(const QColor &color);
    QColor barColor() const { return m_barColor; }
    void setTitleColor(const QColor &color);
    QColor titleColor() const { return m_titleColor; }
    void setTitleFont(const QFont &font);
    QFont titleFont() const { return m_titleFont; }
    // Colour of the back arrow and of title items.
    void setTintColor(const QColor &color);
    QColor tintColor() const { return m_tintColor; }
    // The hairline under the bar.
    void setShadowVisible(bool visible);
    bool isShadowVisible() const { return m_shadowVisible; }
    // An image in place of the "‹" arrow.
    void setBackIndicatorImage(const QPixmap &image);

    void setItem(NavigationItem *item, bool showBackButton);
    NavigationItem *item() const { return m_item; }
    QString titleText() const;
    Button *backButton() const { return m_back; }
    // The widgets now showing the item's left and right items (Buttons unless custom).
    QList<QWidget *> leftItemWidgets() const;
    QList<QWidget *> rightItemWidgets() const;
    bool isBackButtonShown() const;

    QSize sizeHint() const override { return {375, kHeight}; }

Q_SIGNALS:
    void backTapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void relayout();
    void styleBackButton();
    QWidget *widgetFor(BarButtonItem *item, const QString &name);

    QPointer<NavigationItem> m_item;
    bool m_showBack = false;
    QColor m_barColor = QColor(0xf8, 0xf8, 0xf8);
    QColor m_titleColor = Qt::black;
    QColor m_tintColor = QColor(0x00, 0x7a, 0xff);
    QFont m_titleFont;
    bool m_shadowVisible = true;
    QPixmap m_backImage;
    QLabel *m_title = nullptr;
    Button *m_back = nullptr;
    QList<QPointer<QWidget>> m_left;
    QList<QPointer<QWidget>> m_right;
    QList<QPointer<QWidget>> m_generated; // deleted on rebuild (custom views are not ours)
    QPointer<QWidget> m_titleView;
};
