/*
 * A two-page screen: a white bar holds the segmented control, and a container below takes the rest
 * of the height. Each subclass supplies the segment titles and the pages, and the two lists must
 * be in the same order. PagedContainer ties the control to the pages inside the container.
 */
#include "FundsSegementVC.h"

#include "FundsLook.h"

#include "core/NvAppSkinColor.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "platform/Storyboard.h"

#include <QVBoxLayout>

FundsSegementVC::FundsSegementVC(QObject *parent) : NVRootViewController(parent) {}

void FundsSegementVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    QWidget *root = view();
    FundsLook::paintBackground(root);
    // The titles come from the virtual segmentTitles during viewDidLoad, after construction, so
    // the subclass's override is the one called.
    m_segementControl = new SegmentedControl(segmentTitles(), root);
    m_segementControl->setObjectName(QStringLiteral("segementControl"));
    m_segementControl->setTintColor(NvAppSkinColor::sharedInstance().mainColor());
    m_segementControl->setFixedHeight(30);
    m_container = new QWidget(root);
    m_container->setObjectName(QStringLiteral("container"));

    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QWidget(root);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    bar->setPalette(palette);
    auto *barLayout = new QVBoxLayout(bar);
    // The 50-pixel side margins keep the control narrower than the screen, and the 8-pixel top and
    // bottom margins give the bar its height around the 30-pixel control.
    barLayout->setContentsMargins(50, 8, 50, 8);
    barLayout->addWidget(m_segementControl);
    layout->addWidget(bar);
    layout->addWidget(m_container, 1);

    // makePages runs once for each view load, and its order must match segmentTitles because the
    // container pairs segment i with page i.
    m_paged = new PagedContainer(this, m_container, m_segementControl, makePages());
    // Logs the screen's class name and the new page index on each page change.
    connect(m_paged, &PagedContainer::pageChanged, this,
            [this](int index) { qDebug("%s %d", metaObject()->className(), index); });
}

QStringList TransferRechargeSegementVC::segmentTitles() const
{
    return {QStringLiteral("转账充值"), QStringLiteral("快捷充值")};
}

QList<ViewController *> TransferRechargeSegementVC::makePages()
{
    return {Storyboard::instantiate(QStringLiteral("userInfo"), QStringLiteral("TransferRechargeTableViewController")),
            Storyboard::instantiate(QStringLiteral("userInfo"), QStringLiteral("RechargeTableViewController"))};
}

QStringList RechargeRecordSegementVC::segmentTitles() const
{
    return {QStringLiteral("充值记录"), QStringLiteral("提现记录")};
}

QList<ViewController *> RechargeRecordSegementVC::makePages()
{
    // Both pages are the same scene. Only the second one gets the "cashRecord" property, and only
    // when the instantiation gave back a page.
    ViewController *recharges = Storyboard::instantiate(QStringLiteral("userInfo"), QStringLiteral("RechargeRecordVC"));
    ViewController *withdrawals = Storyboard::instantiate(QStringLiteral("userInfo"), QStringLiteral("RechargeRecordVC"));
    if (withdrawals)
        withdrawals->setProperty("cashRecord", true);
    return {recharges, withdrawals};
}
