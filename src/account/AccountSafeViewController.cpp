/*
 * Runs the account-and-safety page. It builds an AccountSafeTableView that fills its view and
 * registers itself as the avatar control delegate. On each appearance it fetches the user's
 * security state, keeps it, publishes it in a scene context and hands it to the table. Row taps
 * come back through the table delegate and are mapped to an Action by AccountSafeViewModel; each
 * action pushes a scene, shows an alert or starts a fresh fetch. Alert answers are told apart by
 * their tags, and a saved avatar is uploaded before another fetch runs.
 */
#include "AccountRouting.h"
#include "AccountSafeViewController.h"

#include "AccountSafeViewModel.h"
#include "SafetyScenes.h"
#include "api/UserService.h"
#include "core/NvAppSkinColor.h"
#include "core/NvSceneContext.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"

#include <QVBoxLayout>

AccountSafeViewController::AccountSafeViewController(QObject *parent) : NVRootViewController(parent) {}

AccountSafeViewController::~AccountSafeViewController()
{
    // Each registration is cleared only while it still points at this page, so one made by another
    // page is left in place.
    if (Avatar::avatarControlDelegate(this) == this)
        Avatar::setAvatarControlDelegate(this, nullptr);
    if (NormalAlertView::hasSharedView() && NormalAlertView::sharedView()->delegate() == this)
        NormalAlertView::sharedView()->setDelegate(nullptr);
}

void AccountSafeViewController::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    // Zero margins let the table fill the whole view.
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = new AccountSafeTableView(view());
    layout->addWidget(m_tableView);
    Avatar::setAvatarControlDelegate(this, this);
}

void AccountSafeViewController::viewWillAppear(bool animated)
{
    NVRootViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    // The delegate and background color are set on each appearance, before the fetch starts.
    m_tableView->setAccountSafeDelegate(this);
    m_tableView->setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
    getDataFromSever();
}

void AccountSafeViewController::getDataFromSever(const QString &spinnerText)
{
    Hud::showSpinner(spinnerText);
    // Disabling the table blocks taps until the answer arrives, so no action runs against a
    // half-loaded state.
    m_tableView->setUserInteractionEnabled(false);
    QPointer<AccountSafeViewController> self(this);
    UserService::getUserSecurityInfoBack([self](const std::optional<SecurityInfoModel> &model, const NvAppError &error) {
        // The QPointer guard makes a late answer do nothing once the page is gone.
        if (!self)
            return;
        // A failure has shown its own message; only the spinner goes then.
        if (!error.isSuccess()) {
            // Only a spinner is hidden, so a message that replaced it stays visible.
            if (Hud::current().kind == Hud::Kind::Spinner)
                Hud::hide();
        } else {
            Hud::hide();
        }
        self->m_tableView->setUserInteractionEnabled(true);
        // A failed or empty answer keeps the previous model, so the rows go on showing the last
        // known state, or none on first load.
        if (!error.isSuccess() || !model)
            return;
        self->m_model = model;
        // Published before the table update, so scenes opened from the list can read the new
        // state.
        NvSceneContext::contextWithId(AccountSafeViewModel::kContextId)
            ->setObject(QVariant::fromValue(*model), AccountSafeViewModel::kContextId);
        self->m_tableView->UpdataModel(*model);
    });
}

void AccountSafeViewController::accountSafeTableViewDidSelectRowAtIndexPath(const IndexPath &indexPath)
{
    using Action = AccountSafeViewModel::Action;
    // The view model picks the action from the stored state and the row; each case here only
    // starts navigation, a dialog or a fetch.
    switch (AccountSafeViewModel::actionFor(m_model, indexPath)) {
    case Action::ManagePassword:
        AccountRouting::pushUserInfoScene(this, QStringLiteral("ManagePwdVC"), QStringLiteral("密码管理"),
                                         AccountRouting::TabBar::Hidden);
        break;
    case Action::RealNameForm:
        pushRealNameForm();
        break;
    case Action::RealNameAlert:
        // The alert's tag sends its OK answer on to pushRealNameForm.
        NormalAlertView::show(false, kRealNameAlertTag, QStringLiteral("温馨提示"),
                              QStringLiteral("您尚未开通支付账户，请开通"), QStringLiteral("取消"),
                              QStringLiteral("确定"), this);
        break;
    case Action::AddBankCard:
        AccountRouting::pushUserInfoScene(this, QStringLiteral("VTQAddBankCardVC"), QStringLiteral("添加银行卡"),
                                         AccountRouting::TabBar::Hidden);
        break;
    case Action::BankList:
        AccountRouting::pushUserInfoScene(this, QStringLiteral("MyBankListVC"), QStringLiteral("我的银行卡"),
                                         AccountRouting::TabBar::Shown);
        break;
    case Action::LogoutAlert:
        NormalAlertView::show(false, kLogoutAlertTag, QStringLiteral("温馨提示"), QStringLiteral("确定退出登录吗？"),
                              QStringLiteral("取消"), QStringLiteral("确定"), this);
        break;
    case Action::Refetch:
        // The first fetch failed: the row needs the user's state, so ask again.
        getDataFromSever(AccountSafeViewModel::refetchMessage());
        break;
    case Action::None:
        break;
    }
}

void AccountSafeViewController::pushRealNameForm()
{
    AccountRouting::pushUserInfoScene(this, QStringLiteral("AccountRealNameTableViewController"),
                                     QStringLiteral("支付账户"), AccountRouting::TabBar::Shown);
}

void AccountSafeViewController::uploadAvatarImg() { Avatar::avatarShowActionSheet(this); }

void AccountSafeViewController::avatarControlAvatarDidSaved(ViewController *, const QImage &,
                                                            const QString &filePathName)
{
    // The upload runs in two steps: the file goes to the image server, then the returned URL is
    // registered for the user.
    QPointer<AccountSafeViewController> self(this);
    // The upload goes on when the page is left meanwhile: the user chose the
    // picture, so it is registered; only the refresh needs the page.
    UserService::uploadAvatarFilePath(filePathName, [self](const std::optional<QJsonObject> &answer) {
        const std::optional<QString> url = AccountSafeViewModel::uploadedAvatarUrl(answer);
        if (!url) {
            // This error is shown even if the page is gone, since this callback does not check
            // self.
            Hud::showError(AccountSafeViewModel::uploadFailedMessage());
            return;
        }
        UserService::uploadAvatarImageUrl(*url, [self](const std::optional<QJsonObject> &, const NvAppError &error) {
            // A failed registration shows nothing; a successful one refreshes the page only if it
            // still exists.
            if (self && error.isSuccess())
                self->getDataFromSever();
        });
    });
}

void AccountSafeViewController::normalAlertViewCancelClicked(NormalAlertView *) { NormalAlertView::dismiss(true); }

void AccountSafeViewController::normalAlertViewOkClicked(NormalAlertView *alert)
{
    // A null alert gives an empty tag, which matches neither case, so only the dismissal happens.
    const QString tag = alert ? alert->tag() : QString();
    NormalAlertView::dismiss(true);
    // The logout itself is left to whoever listens for "UserLogout".
    if (tag == kLogoutAlertTag)
        NotificationCenter::defaultCenter().post(QStringLiteral("UserLogout"));
    else if (tag == kRealNameAlertTag)
        pushRealNameForm();
}
