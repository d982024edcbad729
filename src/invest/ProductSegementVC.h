#pragma once

#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "platform/ViewController.h"

#include <QPointer>


// The product tab's root: loan products and the transfer market, two
// ProductListVC pages switched by a segmented control in the navigation bar.
// Both pages are made (and start loading) when the screen loads and keep
// their rows while the other is shown.
class ProductSegementVC : public ViewController
{
    Q_OBJECT
public:
    explicit ProductSegementVC(QObject *parent = nullptr);

    SegmentedControl *segementControl() const { return m_segementControl; }
    QWidget *container() const { return m_container; }
    PagedContainer *pagedContainer() const { return m_paged; }

protected:
    void viewDidLoad() override;

private:
    QPointer<SegmentedControl> m_segementControl;
    QPointer<QWidget> m_container;
    QPointer<PagedContainer> m_paged;
};
