#include "PagedContainer.h"

#include "SegmentedControl.h"

#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWidget>

PagedContainer::PagedContainer(ViewController *owner, QWidget *host, SegmentedControl *control,
                               const QList<ViewController *> &pages)
    : m_control(control)
{
    for (ViewController *page : pages) {
        if (!page)
            continue;
        m_pages.append(page);
        addChildViewController(page);
    }
    if (owner)
        owner->addChildViewController(this);
    if (host) {
        // A host that already lays out its children keeps its layout (a
        // second one would be refused and the pages never shown).
        QLayout *layout = host->layout();
        if (!layout) {
            layout = new QVBoxLayout(host);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
        layout->addWidget(view());
    } else {
        loadViewIfNeeded();
    }
    if (m_control) {
        m_control->setSelectedIndex(m_current);
        connect(m_control, &SegmentedControl::valueChanged, this, &PagedContainer::setCurrentIndex);
    }
}

QWidget *PagedContainer::loadView()
{
    auto *view = new QWidget;
    m_stack = new QStackedLayout(view);
    m_stack->setContentsMargins(0, 0, 0, 0);
    for (ViewController *page : std::as_const(m_pages))
        m_stack->addWidget(page->view());
    if (!m_pages.isEmpty())
        m_stack->setCurrentIndex(0);
    return view;
}

void PagedContainer::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    if (m_control && m_control->selectedIndex() != index)
        m_control->setSelectedIndex(index);
    if (index == m_current)
        return;
    ViewController *from = currentPage();
    ViewController *to = page(index);
    const Appearance state = appearance();
    if (state == Appearance::Appeared) {
        from->beginAppearanceTransition(false, false);
        to->beginAppearanceTransition(true, false);
    } else if (state == Appearance::Appearing) {
        // The screen is still sliding in: the page that came along is not
        // shown after all (it goes back to disappeared now), and the new one
        // comes in instead and finishes with the screen (viewDidAppear). Left
        // alone, the new page would never hear that it appears, and a page
        // that starts its work on appearing would stay empty.
        from->beginAppearanceTransition(false, false);
        from->endAppearanceTransition();
        to->beginAppearanceTransition(true, true);
    }
    // Disappearing or gone: the new page is hidden along with the screen and
    // hears of it when the screen shows again.
    m_current = index;
    if (m_stack)
        m_stack->setCurrentWidget(to->view());
    if (state == Appearance::Appeared) {
        from->endAppearanceTransition();
        to->endAppearanceTransition();
    }
    Q_EMIT pageChanged(index);
}

void PagedContainer::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // A page switched in while the screen slid in was not among the children
    // told at the start of the slide; it finishes appearing here (the page
    // told then, when shown again, finds itself appeared already).
    if (ViewController *shown = currentPage(); shown && shown->appearance() == Appearance::Appearing)
        shown->endAppearanceTransition();
}

QList<ViewController *> PagedContainer::appearanceChildren() const
{
    if (ViewController *shown = currentPage())
        return {shown};
    return {};
}

void PagedContainer::childRemoved(ViewController *child)
{
    const int index = int(m_pages.indexOf(child));
    if (index < 0)
        return;
    m_pages.removeAt(index);
    if (m_current >= m_pages.size())
        m_current = qMax(0, int(m_pages.size()) - 1);
}
