/*
 * The bound card list. Each appearance and each pull-down fetch the list through requestData;
 * m_requestOut keeps the two from asking twice at once. A failed answer keeps the cards already on
 * show, and covers the screen with the network problem view only when none are shown. A tap on a
 * card stores its number and raises a confirmation alert tagged kUnbindTag. Its OK opens the
 * unbinding web page for the stored number.
 */
#include "MyBankListVC.h"

#include "api/UserService.h"
#include "core/NvAppService.h"
#include "core/NvAppSkinColor.h"
#include "platform/Hud.h"
#include "platform/TextField.h"
#include "routing/MyAccountPageJumpMethod.h"
#include "routing/ProductPageJumpMethod.h"
#include "ui/NVButton.h"

#include <QVBoxLayout>

namespace {
// This tag marks the unbind alert, so the OK handler can tell it apart from any other alert that
// reports to this screen.
const char kUnbindTag[] = "解绑";
}

MyBankListVC::MyBankListVC(QObject *parent) : NVRootViewController(parent) {}

void MyBankListVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    QWidget *root = view();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, NvAppSkinColor::sharedInstance().backgroundColor());
    root->setPalette(palette);

    setNvRootViewControllerDelegate(this);
    m_bankCardList = new BankCardListTableView(root);
    m_bankCardList->setBankCardListDelegate(this);
    auto *button = new NVButton(QStringLiteral("添加银行卡"), root);
    button->setObjectName(QStringLiteral("editButton"));
    button->setFixedHeight(44);
    button->setVisible(false); // until an answer tells which cards are bound
    m_editButton = button;
    // The button is hidden until a list arrives, so this path needs no m_isAddBank check.
    connect(m_editButton, &Button::touchUpInside, this, [this] { editButtonClicked(); });

    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bankCardList, 1);
    auto *bottom = new QVBoxLayout;
    bottom->setContentsMargins(15, 10, 15, 20);
    bottom->addWidget(m_editButton);
    layout->addLayout(bottom);
}

void MyBankListVC::viewWillAppear(bool animated)
{
    NVRootViewController::viewWillAppear(animated);
    requestData();
}

void MyBankListVC::requestData()
{
    // m_requestOut is set before the request goes out. Any pull-down that comes while the load is
    // running then waits for this answer.
    const ContentLoad load = beginContentLoad();
    m_requestOut = true;
    UserService::getUserBankList(load.ifNewest([this](const std::optional<MyBankCardListModel> &model, const NvAppError &error) {
        listArrived(model, error);
    }));
}

void MyBankListVC::listArrived(const std::optional<MyBankCardListModel> &model, const NvAppError &error)
{
    m_requestOut = false;
    // Any code other than 1, or a missing model, is treated as a failure.
    if (error.errCode() != 1 || !model) {
        // The error has shown its message. Cards on show stay (they were
        // bound a moment ago); with none on show nobody knows whether one is.
        m_bankCardList->showIfTempViewModel();
        if (m_bankCardList->viewModel().bankCardList.empty()) {
            // With no card on show, the table forgets its model and the add button is hidden, so
            // binding is never offered on an unknown state.
            m_bankCardList->forgetViewModel();
            m_editButton->setVisible(false);
            showNetworkProblemView();
        }
        return;
    }
    contentLoaded();
    // From now on the placeholder card may open the binding form.
    m_isAddBank = true;
    m_bankCardList->loadViewModel(BankCardListViewModel(*model));
    m_editButton->setVisible(true);
}

void MyBankListVC::bankCardListTableViewRequestNewViewModel(BankCardListTableView *)
{
    // The table's own start of refreshing comes once it is on screen, after
    // the appearance has asked already: that answer ends the spinner too.
    if (m_requestOut)
        return;
    requestData();
}

void MyBankListVC::addBankCardListTableView()
{
    // Before any successful answer, a tap on the placeholder card does nothing.
    if (m_isAddBank)
        MyAccountPageJumpMethod::jumpToVTQAddBankCardTableViewControllerFromVC(this);
}

void MyBankListVC::editButtonClicked()
{
    MyAccountPageJumpMethod::jumpToVTQAddBankCardTableViewControllerFromVC(this);
}

void MyBankListVC::bankCardListTableViewDidSelectViewModel(BankCardListTableView *, const BankCardCellViewModel &viewModel)
{
    qDebug("选择%s", qPrintable(viewModel.bankName()));
    // The unbinding page names the card by its number: without one there is
    // nothing it could unbind.
    if (viewModel.bankCardNum().isEmpty()) {
        Hud::showError(QStringLiteral("该银行卡暂不能解绑"));
        return;
    }
    // The number is kept for the OK handler, which builds the unbind address from it.
    m_bankCard = viewModel.bankCardNum();
    NormalAlertView::show(true, QString::fromUtf8(kUnbindTag), QStringLiteral("温馨提示"), QStringLiteral("是否解绑银行卡"),
                          QStringLiteral("取消"), QStringLiteral("确认"), this);
}

void MyBankListVC::normalAlertViewCancelClicked(NormalAlertView *)
{
    NormalAlertView::dismiss(true);
}

void MyBankListVC::normalAlertViewOkClicked(NormalAlertView *alert)
{
    // The tag is read before the alert is dismissed. An OK from any other alert, or one with no
    // alert, only closes it.
    const bool unbind = alert && alert->tag() == QString::fromUtf8(kUnbindTag);
    NormalAlertView::dismiss(true);
    // Any open keyboard is closed before leaving for the web page.
    TextField::resignAllIn(view());
    if (!unbind || m_bankCard.isEmpty())
        return;
    // The page gets the card number as "bankNo" and "ifweb" set to "1".
    const QString url = NvAppService::sharedInstance().urlForWebView(
        QStringLiteral("/app/account/disableBank.html"),
        QVariantMap{{QStringLiteral("bankNo"), m_bankCard}, {QStringLiteral("ifweb"), QStringLiteral("1")}});
    ProductPageJumpMethod::jumpToPayWebviewVC(this, url, QStringLiteral("解绑银行卡"), QStringLiteral("我的银行卡"));
}
