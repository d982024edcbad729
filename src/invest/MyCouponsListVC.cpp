/*
 * Lists the user's coupons of one kind and exchanges red packets, and hosts two such lists under a
 * segmented control. MyCouponsListVC is the coupon table's delegate. The table asks it for pages
 * through requestData(), which calls the service for the page's coupon type and returns rows or a
 * failure to the table. An exchange goes through four steps in order: a user-type check, a
 * confirmation alert, a short delay, then the exchange request, which refreshes the list when it
 * succeeds. CouponsSegementVC builds one list for type 0 and one for type 2 and keeps the control
 * and the pages in step.
 */
#include "MyCouponsListVC.h"

#include "api/UserService.h"
#include "platform/Hud.h"
#include "platform/MainQueue.h"
#include "platform/NavigationItem.h"
#include "platform/PagedContainer.h"
#include "platform/SegmentedControl.h"
#include "platform/Settings.h"
#include "platform/Storyboard.h"
#include "platform/TextField.h"

#include <QPointer>
#include <QVBoxLayout>

MyCouponsListVC::MyCouponsListVC(QObject *parent) : NVRootViewController(parent) {}

void MyCouponsListVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    m_tableView = new CouponsTableView(view());
    m_tableView->setGeometry(view()->rect());
    m_tableView->setCouponsType(m_couponsType);
    m_tableView->setCouponsTableViewDelegate(this);
    m_tableView->setEmptyImg(QStringLiteral("empty_state_coupon"));
    // Types 0 and 1 have their own empty text. Every other type, including 2, gets the rate-up
    // coupon text.
    switch (m_couponsType) {
    case 0: m_tableView->setEmptyText(QStringLiteral("没有红包记录哦")); break;
    case 1: m_tableView->setEmptyText(QStringLiteral("没有体验券记录哦")); break;
    default: m_tableView->setEmptyText(QStringLiteral("没有加息券记录哦")); break;
    }
    m_tableView->setTableviewType(0, this);
    m_tableView->show();
}

// The table is placed by geometry rather than by a layout, so it is resized here on each relayout
// of the view.
void MyCouponsListVC::viewDidLayoutSubviews()
{
    NVRootViewController::viewDidLayoutSubviews();
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void MyCouponsListVC::requestData(const NvPagedList::Request &request)
{
    // The guard lets a reply that arrives after the page is gone do nothing.
    QPointer<MyCouponsListVC> self(this);
    // The request is captured by value so the table can match the rows or the failure to the page
    // it asked for.
    auto answer = [self, request](bool ok, std::vector<CouponRow> rows) {
        if (!self || !self->m_tableView)
            return;
        if (ok)
            self->m_tableView->pageArrived(request, std::move(rows));
        else
            self->m_tableView->pageFailed(request);
    };
    switch (m_couponsType) {
    case 0:
        UserService::getRedEnvelopeListPageNumber(request.page, [answer](const std::optional<CouponsListModel> &m, const NvAppError &e) {
            // A page counts only when the error code is 1 and a model came back. Anything else
            // reports the page as failed, with no rows.
            const bool ok = e.errCode() == 1 && m;
            answer(ok, ok ? CouponsTableViewViewModel::initWithModel(*m).couponsList : std::vector<CouponRow>{});
        });
        break;
    case 1:
        UserService::getExperiencesListPageNumber(request.page, [answer](const std::optional<ExperienceMoneyListModel> &m, const NvAppError &e) {
            const bool ok = e.errCode() == 1 && m;
            answer(ok, ok ? CouponsTableViewViewModel::initWithExperiencesListModel(*m).couponsList : std::vector<CouponRow>{});
        });
        break;
    case 2:
        UserService::getUpRatesListPageNumber(request.page, [answer](const std::optional<UpRateListModel> &m, const NvAppError &e) {
            const bool ok = e.errCode() == 1 && m;
            answer(ok, ok ? CouponsTableViewViewModel::initWithUpRateListModelModel(*m).couponsList : std::vector<CouponRow>{});
        });
        break;
    // An unknown coupon type fails the page at once, so the table does not wait for an answer that
    // never comes.
    default:
        m_tableView->pageFailed(request);
        break;
    }
}

void MyCouponsListVC::exchangeRedWithId(const QString &couponsId)
{
    Hud::showSpinner();
    QPointer<MyCouponsListVC> self(this);
    // The model from this check is not used; only its state and error code matter.
    UserService::getUserTypeWithRequest([self, couponsId](const std::optional<SecurityInfoModel> &, qint64 state, const NvAppError &error) {
        // A failed request shows its own message in place of the spinner.
        if (error.errCode() == 1)
            Hud::hide();
        // Only state 1 leads to the confirmation. Any other state ends here silently, after the
        // spinner has been hidden.
        if (!self || state != 1 || error.errCode() != 1)
            return;
        // The alert's OK handler receives only the alert, so the packet id is kept on the page
        // until sendExchange() reads it.
        self->m_exchangeRedID = couponsId;
        NormalAlertView::show(false, QString(), QStringLiteral("提示"), QStringLiteral("确定兑换红包?"),
                              QStringLiteral("取消"), QStringLiteral("确定"), self.data());
    });
}

void MyCouponsListVC::normalAlertViewCancelClicked(NormalAlertView *)
{
    NormalAlertView::dismiss(true);
}

void MyCouponsListVC::normalAlertViewOkClicked(NormalAlertView *)
{
    NormalAlertView::dismiss(true);
    // The exchange starts half a second after the alert is dismissed, with this page as the call's
    // context.
    MainQueue::after(0.5, this, [this] { sendExchange(); });
}

void MyCouponsListVC::sendExchange()
{
    Hud::showSpinner();
    QPointer<MyCouponsListVC> self(this);
    UserService::exchangeRedpacket(m_exchangeRedID, [self](const NvAppError &error) {
        // As in exchangeRedWithId(), the spinner is hidden only when the error code is 1.
        if (error.errCode() != 1)
            return;
        // After a successful exchange, the list is reloaded so the packet shows its new state.
        Hud::hide();
        if (self && self->m_tableView && self->m_tableView->pages())
            self->m_tableView->pages()->refresh();
    });
}

// --- The container ---------------------------------------------------------------

CouponsSegementVC::CouponsSegementVC(QObject *parent) : NVRootViewController(parent) {}

QRect CouponsSegementVC::segementFrame(int screenWidth)
{
    // A 320-wide screen gets a 250-wide control and every other width gets 290, centred at y 7. At
    // 320 this gives x = 35, and at 375 it gives x = 42.
    const int w = screenWidth == 320 ? 250 : 290;
    return QRect((screenWidth - w) / 2, 7, w, 30);
}

void CouponsSegementVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    m_segementControl = new SegmentedControl({QStringLiteral("红包"), QStringLiteral("加息券")});
    m_segementControl->setObjectName(QStringLiteral("segementControl"));
    // The selected segment is filled with the tint under white text: a deep blue reads on the bar.
    m_segementControl->setTintColor(QColor(0x2f, 0x5d, 0x94));
    // The view has no size of its own yet: the phone's screen decides.
    m_segementControl->setFixedSize(segementFrame(Settings::windowSize().width()).size());
    m_segementControl->setSelectedIndex(0);
    navigationItem()->setTitleView(m_segementControl);

    QList<ViewController *> pages;
    // Only red packets (0) and rate-up coupons (2) get pages here; experience coupons (1) are left
    // out.
    for (qint64 type : {0, 2}) {
        auto *page = qobject_cast<MyCouponsListVC *>(Storyboard::instantiate(QStringLiteral("userInfo"), QStringLiteral("MyCouponsListVC")));
        // The storyboard scene is preferred. A plain page is used when the storyboard yields no
        // MyCouponsListVC.
        if (!page)
            page = new MyCouponsListVC;
        page->setCouponsType(type);
        pages << page;
    }
    auto *host = new QWidget(view());
    host->setObjectName(QStringLiteral("container"));
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(host);
    m_container = new PagedContainer(this, host, m_segementControl, pages);
    // The page changes that the container reports move the control's selection. The container is
    // also given the control at construction.
    connect(m_container, &PagedContainer::pageChanged, m_segementControl, &SegmentedControl::setSelectedIndex);
}
