/*
 * Builds the product tab. A white strip holds a centered two-segment switch, and below it a
 * container where PagedContainer shows whichever of the two ProductListVC pages the switch
 * selects.
 */
#include "ProductSegementVC.h"

#include "ProductListVC.h"
#include "core/NvAppSkinColor.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "platform/Storyboard.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QVBoxLayout>

ProductSegementVC::ProductSegementVC(QObject *parent)
    : ViewController(parent)
{
    setTitle(QStringLiteral("产品列表"));
}

void ProductSegementVC::viewDidLoad()
{
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The switch sits in a white strip under the navigation bar.
    auto *strip = new QWidget(view());
    strip->setObjectName(QStringLiteral("segementStrip"));
    strip->setAutoFillBackground(true);
    QPalette white = strip->palette();
    white.setColor(QPalette::Window, Qt::white);
    strip->setPalette(white);
    // A 44-pixel strip with 8-pixel top and bottom margins leaves exactly the switch's 28 pixels
    // of height.
    strip->setFixedHeight(44);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 8, 0, 8);
    m_segementControl = new SegmentedControl({QStringLiteral("理财产品"), QStringLiteral("债权转让")}, strip);
    m_segementControl->setObjectName(QStringLiteral("segementControl"));
    m_segementControl->setTintColor(NvAppSkinColor::sharedInstance().mainColor());
    m_segementControl->setFixedSize(220, 28);
    stripLayout->addWidget(m_segementControl, 0, Qt::AlignCenter);
    layout->addWidget(strip);

    m_container = new QWidget(view());
    m_container->setObjectName(QStringLiteral("container"));
    layout->addWidget(m_container);

    QList<ViewController *> pages;
    // Type 0 is the loan-product page and 1 the transfer page. A scene that is not a ProductListVC
    // is still added, just without a type.
    for (qint64 type : {0, 1}) {
        ViewController *page = Storyboard::instantiate(QStringLiteral("product"), QStringLiteral("ProductListVC"));
        if (auto *list = qobject_cast<ProductListVC *>(page))
            list->setModuleType(type);
        pages.append(page);
    }
    // Pages are listed in the same order as the segment titles.
    m_paged = new PagedContainer(this, m_container, m_segementControl, pages);
    // Page changes are only logged, with this class name and the new index.
    connect(m_paged, &PagedContainer::pageChanged, this,
            [this](int index) { qDebug().noquote() << metaObject()->className() << index; });
}
