/*
 * Sets up the record screens' resources, builds the two-segment header that container screens
 * share, and registers each record and borrower screen with the storyboard under its scene name.
 * registerRecordScenes loads the records resource bundle first, so it must run before any of these
 * scenes is requested. makeSegmentedControl and segmentedHost work as a pair: the control from the
 * first is placed in the strip the second builds, and the host it returns receives the pages.
 */
#include "MyAccountScenes.h"
#include "RecordScenes.h"

#include "BorrowDetailViewController.h"
#include "InvestRecordDetailVC.h"
#include "InvestRecordVC.h"
#include "LoanManageVC.h"
#include "PaybackVC.h"
#include "RepaymentViewController.h"
#include "RecordLook.h"
#include "core/NvAppSkinColor.h"
#include "platform/SegmentedControl.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include "platform/Storyboard.h"

// Kept outside the namespace because Qt's resource-initialisation macro cannot be used inside one.
static void initRecordResources()
{
    Q_INIT_RESOURCE(records);
}

namespace RecordScenes {

SegmentedControl *makeSegmentedControl(const QStringList &titles)
{
    auto *control = new SegmentedControl(titles);
    control->setObjectName(QStringLiteral("segementControl"));
    control->setTintColor(NvAppSkinColor::sharedInstance().mainColor());
    control->setFixedSize(220, 29);
    return control;
}

QWidget *segmentedHost(QWidget *view, SegmentedControl *control)
{
    // Installs the layout on view itself; Qt gives a widget only one layout, so view must not have
    // one yet.
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *strip = new QWidget(view);
    strip->setObjectName(QStringLiteral("segementStrip"));
    strip->setFixedHeight(44);
    RecordLook::setBackground(strip, Qt::white);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(control, 0, Qt::AlignCenter);
    auto *host = new QWidget(view);
    host->setObjectName(QStringLiteral("container"));
    layout->addWidget(strip);
    // Stretch 1 lets the strip keep its 44 px while the host takes all the remaining height.
    layout->addWidget(host, 1);
    return host;
}

} // namespace RecordScenes

void registerRecordScenes()
{
    initRecordResources();
    const QString storyboard = RecordScenes::kStoryboard;
    // Each factory lambda returns a new controller every time it is called.
    Storyboard::registerScene(storyboard, QStringLiteral("InvestmentManagementSegementVC"),
                              [] { return new InvestmentManagementSegementVC; });
    Storyboard::registerScene(storyboard, QStringLiteral("InvestRecordVC"), [] { return new InvestRecordVC; });
    Storyboard::registerScene(storyboard, QStringLiteral("InvestRecordDetailVC"), [] { return new InvestRecordDetailVC; });
    Storyboard::registerScene(storyboard, QStringLiteral("PaybackSegementVC"), [] { return new PaybackSegementVC; });
    Storyboard::registerScene(storyboard, QStringLiteral("PayBackVC"), [] { return new PayBackVC; });
    Storyboard::registerScene(storyboard, QStringLiteral("LoanManageVC"), [] { return new LoanManageVC; });
    Storyboard::registerScene(storyboard, QStringLiteral("RepaymentViewController"),
                              [] { return new RepaymentViewController; });
    Storyboard::registerScene(storyboard, QStringLiteral("BorrowDetailViewController"),
                              [] { return new BorrowDetailViewController; });
}
