#pragma once

#include <QScrollArea>
#include <QWidget>

class QTimer;

// The phone's scroll indicator: a thin bar drawn over the right edge of the
// content while it moves, gone shortly after. It takes no room, so content
// that starts to scroll keeps its place and width.
class ScrollIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit ScrollIndicator(QWidget *viewport);

    // Places the bar for content of contentHeight shown at value (0..maxValue)
    // in a viewport of viewportHeight; hides it when nothing scrolls.
    void place(int viewportHeight, int contentHeight, int value, int maxValue);
    // Shows the bar for a moment (while the content moves).
    void flash();

private:
    QTimer *m_hideTimer = nullptr;
    bool m_scrolls = false;
};

// A scrolling page of a form or of text: one content widget as wide as the
// view, scrolled with the wheel, with the phone's indicator instead of a
// desktop scroll bar.
class ScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollView(QWidget *parent = nullptr);

    ScrollIndicator *indicator() const { return m_indicator; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void placeIndicator();

    ScrollIndicator *m_indicator = nullptr;
};
