#include "MyAccountScenes.h"
#include "RecordScenes.h"

#include "BorrowDetailViewController.h"
#include "InvestRecordDetailVC.h"
#include "InvestRecordVC.h"
#include "LoanManageVC.h"
#include "PaybackVC.h"
#include "RepaymentViewController.h"
#include "platform/SegmentedControl.h"
#include "platform/Storyboard.h"

static void initRecordResources()
{
    Q_INIT_RESOURCE(records);
}

namespace RecordScenes {

SegmentedControl *makeSegmentedControl(const QStringList &titles)
{
    auto *control = new SegmentedControl(titles);
    control->setObjectName(QStringLiteral("segementControl"));
    control->setTintColor(Qt::white);
    control->setFixedSize(180, 29);
    return control;
}

} // namespace RecordScenes

void registerRecordScenes()
{
    initRecordResources();
    const QString storyboard = RecordScenes::kStoryboard;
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
