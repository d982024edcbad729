/*
 * Builds the coupon picker for one coupon kind. The screen has a table in picker mode above a
 * bottom bar that shows the totals and a confirm button. On load it reads the kind's transfer
 * model from its scene context and builds the bar's view model from it. It sets each shared row's
 * selected flag from its working flag, then hands the rows to the table. Each tap goes through the
 * view model's tapCoupon with the entered amount, and then both views reload. Confirm commits the
 * choice, tells the delegate and pops the screen; every disappearance afterwards calls
 * dropWorkingChoice.
 */
#include "CouponsListVC.h"

#include "core/NvAppSkinColor.h"
#include "core/NvSceneContext.h"
#include "platform/Button.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"

#include <QLabel>

namespace {
// Height of the bottom bar. viewDidLayoutSubviews gives the table the view's height minus this.
constexpr int kBottomHeight = 55;
}

// --- Bottom bar ----------------------------------------------------------------------

CouponsBottomView::CouponsBottomView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bottomView"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Both labels get grey 13-pixel text and are parented to the bar, so Qt deletes them with it.
    auto makeLabel = [this](const QString &name) {
        auto *l = new QLabel(this);
        l->setObjectName(name);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0x66, 0x66, 0x66));
        l->setPalette(p);
        QFont f = l->font();
        f.setPixelSize(13);
        l->setFont(f);
        return l;
    };
    m_enableSelect = makeLabel(QStringLiteral("enableSelect"));
    m_hadSelect = makeLabel(QStringLiteral("hadSelect"));
    m_ok = new Button(this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setTitle(QStringLiteral("确定"));
    m_ok->setTitleColor(Qt::white);
    m_ok->setBackgroundColor(NvAppSkinColor::sharedInstance().buttongroundColor());
    // Stays disabled until loadViewModel passes on the view model's isEnable().
    m_ok->setEnabled(false);
    // The bar only re-emits the tap. CouponsListVC connects this signal to its own determine.
    connect(m_ok, &Button::touchUpInside, this, &CouponsBottomView::determine);
}

void CouponsBottomView::loadViewModel(const CouponsBottomViewViewModel &vm)
{
    m_enableSelect->setText(vm.enableSelectString());
    m_hadSelect->setText(vm.hadSelectString());
    m_ok->setEnabled(vm.isEnable());
}

void CouponsBottomView::resizeEvent(QResizeEvent *)
{
    const int w = width();
    const int h = height();
    // Two labels are stacked on the left, and 140 px stays free for the 115-px button. At 375×55
    // both labels are 235 wide: the first has y 6 and height 23, the second y 27 and height 21.
    m_enableSelect->setGeometry(15, 6, w - 140, h / 2 - 4);
    m_hadSelect->setGeometry(15, h / 2, w - 140, h / 2 - 6);
    m_ok->setGeometry(w - 115, 0, 115, h);
}

// --- Picker ------------------------------------------------------------------------------

CouponsListVC::CouponsListVC(QObject *parent) : NVRootViewController(parent) {}

// Kinds 0, 1 and 2 map to a scene-context id and the key of the transfer model it holds. Any other
// kind gives no context.
std::optional<std::pair<QString, QString>> CouponsListVC::contextFor(qint64 couponsType)
{
    switch (couponsType) {
    case 0: return std::make_pair(QStringLiteral("selectCoupons"), QStringLiteral("selectData"));
    case 1: return std::make_pair(QStringLiteral("selectExperienceCoupons"), QStringLiteral("selectExperienceData"));
    case 2: return std::make_pair(QStringLiteral("selectUpRateCoupons"), QStringLiteral("selectUpRateData"));
    default: return std::nullopt;
    }
}

void CouponsListVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    // Picker mode makes rows() read the loaded rows rather than pages and gives each cell its
    // selection mark. It must be set before rows are loaded.
    m_tableView = new CouponsTableView(view());
    m_tableView->setTableviewType(1);
    m_tableView->setCouponsType(m_couponsType);
    m_tableView->setCouponsTableViewDelegate(this);
    m_bottomView = new CouponsBottomView(view());
    connect(m_bottomView, &CouponsBottomView::determine, this, &CouponsListVC::determine);

    // An unknown kind, or a lookup that yields no model, leaves this empty. A default model then
    // takes its place, so the view model can always be built.
    SelectCouponsTransferModelPtr transfer;
    if (const auto context = contextFor(m_couponsType)) {
        transfer = NvSceneContext::contextWithId(context->first)->objectForKey(context->second).value<SelectCouponsTransferModelPtr>();
    } else {
        Hud::showSpinner(QStringLiteral("红包加载异常"));
    }
    if (!transfer)
        transfer = std::make_shared<SelectCouponsTransferModel>();
    // The view model gets the total that can be chosen, the cap on chosen red-coupon cents, the
    // transfer's type and its selected array.
    m_bottomViewModel.emplace(transfer->enableSelectCents, transfer->selectRedCouponsMaxCents, transfer->type,
                              transfer->selectedArray);
    m_bottomViewModel->setCouponsType(m_couponsType);
    m_bottomView->loadViewModel(*m_bottomViewModel);

    CouponsTableViewViewModel rows;
    // CouponRow is a shared pointer, so ticks made here change the same row objects the view model
    // and the purchase hold.
    rows.couponsList = *m_bottomViewModel->select();
    // Both flags start alike: leaving the picker and every change of the
    // amount already align them, so the working choice is the one shown.
    for (const CouponRow &row : rows.couponsList)
        row->setIsSelected(row->temIsSelected());
    // The chosen total is recomputed after the flags are aligned, so the bar matches the ticks
    // shown.
    m_bottomViewModel->updateHadSelectMoney();
    m_bottomView->loadViewModel(*m_bottomViewModel);
    m_tableView->loadViewModel(rows);
    m_tableView->show();
    m_bottomView->show();
    // Lays the views out at once rather than waiting for the next layout pass.
    viewDidLayoutSubviews();
}

void CouponsListVC::viewDidLayoutSubviews()
{
    NVRootViewController::viewDidLayoutSubviews();
    // Layout can run before viewDidLoad has created the views, and then it does nothing.
    if (!m_tableView)
        return;
    const QRect r = view()->rect();
    m_tableView->setGeometry(0, 0, r.width(), r.height() - kBottomHeight);
    m_bottomView->setGeometry(0, r.height() - kBottomHeight, r.width(), kBottomHeight);
}

void CouponsListVC::couponsTableViewSelect(CouponsTableViewCell *, const CouponRow &viewModel,
                                           const std::vector<CouponRow> &)
{
    if (!m_bottomViewModel)
        return;
    // tapCoupon applies the kind's rules against the entered amount. An empty result means the tap
    // was accepted; otherwise it is the message to show.
    const QString failure = m_bottomViewModel->tapCoupon(viewModel, m_inputMoney);
    if (!failure.isEmpty())
        Hud::showError(failure);
    m_bottomView->loadViewModel(*m_bottomViewModel);
    // Other ticks may have gone as well: every row shows its working choice again.
    m_tableView->reloadData();
}

void CouponsListVC::determine()
{
    // The commit comes before the delegate is told, so couponsSelectedNeedRefresh finds the
    // committed choice in the shared rows.
    if (m_bottomViewModel)
        m_bottomViewModel->commitChoice();
    // The delegate is kept as a QObject guard. It is told only while it is alive and implements
    // CouponsSelectedDelegate.
    if (auto *delegate = dynamic_cast<CouponsSelectedDelegate *>(m_delegate.data()))
        delegate->couponsSelectedNeedRefresh();
    if (NavigationController *nav = navigationController())
        nav->pop(true);
}

void CouponsListVC::viewDidDisappear(bool animated)
{
    NVRootViewController::viewDidDisappear(animated);
    // Runs on every disappearance, including the pop that follows commitChoice in determine.
    if (m_bottomViewModel)
        m_bottomViewModel->dropWorkingChoice();
}
