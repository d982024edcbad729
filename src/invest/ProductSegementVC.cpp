#include "ProductSegementVC.h"

#include "ProductListVC.h"
#include "platform/NavigationItem.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "platform/Storyboard.h"

#include <QDebug>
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

    m_segementControl = new SegmentedControl({QStringLiteral("理财产品"), QStringLiteral("债权转让")});
    m_segementControl->setObjectName(QStringLiteral("segementControl"));
    m_segementControl->setTintColor(Qt::white);
    m_segementControl->setFixedSize(180, 28);
    navigationItem()->setTitleView(m_segementControl);

    m_container = new QWidget(view());
    m_container->setObjectName(QStringLiteral("container"));
    layout->addWidget(m_container);

    QList<ViewController *> pages;
    for (qint64 type : {0, 1}) {
        ViewController *page = Storyboard::instantiate(QStringLiteral("product"), QStringLiteral("ProductListVC"));
        if (auto *list = qobject_cast<ProductListVC *>(page))
            list->setModuleType(type);
        pages.append(page);
    }
    m_paged = new PagedContainer(this, m_container, m_segementControl, pages);
    connect(m_paged, &PagedContainer::pageChanged, this,
            [this](int index) { qDebug().noquote() << metaObject()->className() << index; });
}
