/*
 * Runs the borrower's loan-management screen on placeholder data. viewDidLoad builds the
 * BorrowTableView and becomes its delegate. Each appearance resets the table to a default model,
 * makes the navigation bar clear and pushes the list below the bar when needed. Leaving restores
 * the normal bar. A refresh request is answered after one second with the overview model, and a
 * loan tap or the repayment button opens a fixed screen.
 */
#include "LoanManageVC.h"

#include "RecordLook.h"
#include "core/NvAppSkinColor.h"
#include "platform/MainQueue.h"
#include "platform/NavigationBar.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "ui/CustomNavigationVC.h"

#include <QVBoxLayout>

LoanManageVC::LoanManageVC(QObject *parent) : NVRootViewController(parent) {}

void LoanManageVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    // The bar turns clear over this screen; the area under it keeps the bar's colour.
    RecordLook::setBackground(view(), NvAppSkinColor::sharedInstance().mainColor());
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_borrowTableView = new BorrowTableView(view());
    m_borrowTableView->setObjectName(QStringLiteral("borrowTableView"));
    m_borrowTableView->setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
    layout->addWidget(m_borrowTableView);
    m_borrowTableView->setBorrowTableViewDelegate(this);
}

void LoanManageVC::viewWillAppear(bool animated)
{
    NVRootViewController::viewWillAppear(animated);
    // Every appearance resets the table to a default model, dropping any overview loaded by an
    // earlier refresh.
    m_borrowTableView->loadViewModel(BorrowTableViewModel());
    auto *navigation = qobject_cast<CustomNavigationVC *>(navigationController());
    if (navigation)
        navigation->showClearBG();
    // Under a clear bar the screen reaches the top; the list starts below the bar.
    const bool underBar = navigation && navigation->isBarTranslucent() && !navigation->isNavigationBarHidden();
    // The top margin is the bar's height only when the bar is translucent and shown. Otherwise the
    // list starts at the top.
    view()->layout()->setContentsMargins(0, underBar ? NavigationBar::kHeight : 0, 0, 0);
}

void LoanManageVC::viewWillDisappear(bool animated)
{
    NVRootViewController::viewWillDisappear(animated);
    // Puts the normal bar background back so the next screen does not inherit the clear bar.
    if (auto *navigation = qobject_cast<CustomNavigationVC *>(navigationController()))
        navigation->setNormalNavBg();
}

void LoanManageVC::borrowTableViewRequestNewData(BorrowTableView *)
{
    // The table may be gone when the timer fires. The QPointer check skips the update then.
    QPointer<BorrowTableView> table(m_borrowTableView);
    MainQueue::after(1.0, this, [table] {
        if (table)
            table->loadViewModel(BorrowTableViewModel::withOverview());
    });
}

void LoanManageVC::borrowTableViewSelectAtCellViewModel(BorrowTableView *, const BorrowTableViewCellViewModel &)
{
    // The tapped row's model is ignored, so every loan opens the same detail screen.
    MyAccountPageJumpMethod::jumpToBorrowDetailViewControllerFromVC(this);
}

void LoanManageVC::borrowTableViewToRepayment(BorrowTableView *, const std::optional<BorrowTableViewModel> &)
{
    // The model argument is ignored, and the repayment screen opens the same way each time.
    MyAccountPageJumpMethod::jumpToRepaymentViewControllerFromVC(this);
}
