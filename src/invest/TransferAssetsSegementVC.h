#pragma once

#include "platform/SegmentedControl.h"
#include "platform/ViewController.h"

#include <QPointer>

class PagedContainer;

// The seller's holdings in three pages switched by a segmented control:
// transferable holdings, offers on sale, sold offers.
class TransferAssetsSegementVC : public ViewController
{
    Q_OBJECT
public:
    explicit TransferAssetsSegementVC(QObject *parent = nullptr);

    SegmentedControl *segementControl() const { return m_segementControl; }
    QWidget *container() const { return m_container; }
    PagedContainer *pagedContainer() const { return m_pagedContainer; }

protected:
    void viewDidLoad() override;

private:
    QPointer<SegmentedControl> m_segementControl;
    QPointer<QWidget> m_container;
    PagedContainer *m_pagedContainer = nullptr;
};
