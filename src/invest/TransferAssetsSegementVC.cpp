/*
 * Lays out a 44-high bar holding a three-segment control above a container that fills the rest of
 * the view. It then gives the control, the container and three storyboard pages to a
 * PagedContainer, which switches the pages.
 */
#include "TransferAssetsSegementVC.h"

#include "core/NvAppSkinColor.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "platform/Storyboard.h"

#include <QDebug>
#include <QVBoxLayout>

TransferAssetsSegementVC::TransferAssetsSegementVC(QObject *parent) : ViewController(parent) {}

void TransferAssetsSegementVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(view());
    bar->setFixedHeight(44);
    auto *barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(15, 7, 15, 7);
    m_segementControl =
        new SegmentedControl({QStringLiteral("可转让"), QStringLiteral("转让中"), QStringLiteral("已转让")}, bar);
    m_segementControl->setObjectName(QStringLiteral("segementControl"));
    m_segementControl->setTintColor(NvAppSkinColor::sharedInstance().mainColor());
    barLayout->addWidget(m_segementControl);
    layout->addWidget(bar);

    m_container = new QWidget(view());
    m_container->setObjectName(QStringLiteral("container"));
    layout->addWidget(m_container, 1);

    QList<ViewController *> pages;
    // The pages are created in the same order as the segment titles.
    for (const char *scene : {"TransferableAssetsVC", "TransferingAssetsVC", "TransferedAssetsVC"})
        pages.append(Storyboard::instantiate(QStringLiteral("userInfo"), QString::fromLatin1(scene)));
    m_pagedContainer = new PagedContainer(this, m_container, m_segementControl, pages);
    // A page change is only logged, with this class's name and the new index.
    connect(m_pagedContainer, &PagedContainer::pageChanged, this, [this](int index) {
        qDebug().noquote() << QStringLiteral("%1 %2").arg(QString::fromLatin1(metaObject()->className())).arg(index);
    });
}
