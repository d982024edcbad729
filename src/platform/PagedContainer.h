#pragma once

#include "ViewController.h"

#include <QList>
#include <QPointer>

class QStackedLayout;
class SegmentedControl;

// Pages of one screen switched by a segmented control: the container is a
// child controller of the screen, its view fills the host widget, and it shows
// one page at a time. Pages are created by the screen, handed over here (the
// container owns them), loaded all at once (so each page starts its own work
// when the screen loads) and kept for the container's life; switching keeps
// what every page shows. Only the page on show hears the appearance hooks,
// also when the switch comes while the screen is still sliding in.
//
// The control's taps switch pages; setCurrentIndex() switches from code and
// moves the control along. pageChanged() follows every switch.
class PagedContainer : public ViewController
{
    Q_OBJECT
public:
    // `control` may be nullptr (pages switched from code only). The host gets
    // a layout holding the container's view; it should have none yet.
    PagedContainer(ViewController *owner, QWidget *host, SegmentedControl *control, const QList<ViewController *> &pages);

    int count() const { return int(m_pages.size()); }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    ViewController *page(int index) const { return m_pages.value(index); }
    ViewController *currentPage() const { return page(m_current); }
    SegmentedControl *segmentedControl() const { return m_control; }

Q_SIGNALS:
    void pageChanged(int index);

protected:
    QWidget *loadView() override;
    void viewDidAppear(bool animated) override;
    QList<ViewController *> appearanceChildren() const override;
    void childRemoved(ViewController *child) override;

private:
    QList<ViewController *> m_pages;
    QPointer<SegmentedControl> m_control;
    QStackedLayout *m_stack = nullptr;
    int m_current = 0;
};
