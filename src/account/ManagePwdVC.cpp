/*
 * Runs the password-management list: a grouped table whose titles come from ManagePwdViewModel,
 * with disclosure rows and a last row that carries the fingerprint switch. Selecting a row maps
 * its title to an action. The action pushes a scene, presents the gesture setup or starts the
 * third-party pay-password path, which fetches security info and then shows an error, an SMS-code
 * card or a web page. sendMessage and sureToPhoneCode request and check the SMS code, and a
 * confirmed code opens the modify page. The screen is also the fingerprint switch's delegate.
 */
#include "ManagePwdVC.h"

#include "AccountRouting.h"
#include "ManagePwdViewModel.h"
#include "core/NvAppSkinColor.h"
#include "platform/AlertController.h"
#include "platform/Biometrics.h"
#include "platform/Hud.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "ui/NVCountDownButton.h"
#include "ui/SetpasswordViewController.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>

namespace {

// Rows built with cell1 show a disclosure arrow; rows built with cell2 carry the fingerprint
// switch.
const QString kCell1 = QStringLiteral("cell1");
const QString kCell2 = QStringLiteral("cell2");

// The platform's orange, the fingerprint switch's on colour.
const QColor kOrange(255, 128, 0);

// Why a fingerprint check could not run or failed, for the system log.
QString biometricsDescription(int error)
{
    switch (error) {
    case Biometrics::NoError: return QStringLiteral("(null)");
    case Biometrics::AuthenticationFailed: return QStringLiteral("Application retry limit exceeded.");
    case Biometrics::UserCancel: return QStringLiteral("Canceled by user.");
    case Biometrics::UserFallback: return QStringLiteral("Fallback authentication mechanism selected.");
    case Biometrics::SystemCancel: return QStringLiteral("Canceled by system.");
    case Biometrics::PasscodeNotSet: return QStringLiteral("Passcode not set.");
    case Biometrics::NotAvailable: return QStringLiteral("Biometry is not available on this device.");
    case Biometrics::NotEnrolled: return QStringLiteral("No fingers are enrolled with Touch ID.");
    // Codes outside the listed cases are logged as their number.
    default: return QStringLiteral("Error %1").arg(error);
    }
}

void showAlert(const QString &message)
{
    auto *alert = new AlertController(QStringLiteral("提示"), message);
    alert->addAction(QStringLiteral("确定"));
    alert->present();
}

} // namespace

ManagePwdVC::ManagePwdVC(QObject *parent) : NVRootViewController(parent) {}

void ManagePwdVC::viewDidLoad()
{
    NVRootViewController::viewDidLoad();
    auto *table = new TableView(TableView::Style::Grouped, view());
    table->setObjectName(QStringLiteral("tableView"));
    table->setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
    table->registerCellFactory(kCell1, [] {
        auto *cell = new TableViewCell(TableViewCell::Style::Default, kCell1);
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    });
    table->registerCellFactory(kCell2, [] {
        auto *cell = new TableViewCell(TableViewCell::Style::Default, kCell2);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        // The tag lets cellForRow confirm that the accessory is this switch before configuring it.
        auto *fingerSwitch = new FingerUISwitch;
        fingerSwitch->setProperty("tag", kFingerSwitchTag);
        cell->setAccessoryView(fingerSwitch);
        return cell;
    });
    m_tableView = table;
    table->setDelegate(this);
    table->setDataSource(this);
    table->setGeometry(view()->rect());
    table->show();

    // The screen starts from the stored security context; a successful getDataFromSever answer
    // replaces it.
    m_securityModel = ManagePwdViewModel::takeSecurityContext();
}

void ManagePwdVC::viewDidLayoutSubviews()
{
    // The table is created in viewDidLoad, so a layout before that finds no table.
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void ManagePwdVC::viewWillAppear(bool animated)
{
    NVRootViewController::viewWillAppear(animated);
    // The titles are rebuilt from the view model on every appearance, replacing any server titles
    // that getDataFromSever set.
    initDataArray();
    // Our table reads its rows when told to, not on its first layout.
    m_tableView->reloadData();
}

void ManagePwdVC::initDataArray()
{
    m_titleArray = ManagePwdViewModel::titles();
}

void ManagePwdVC::getDataFromSever()
{
    Hud::showSpinner();
    QPointer<ManagePwdVC> self(this);
    ManagePwdViewModel::getSecurityInfo([self](bool ok, const SecurityInfoModel &model, bool shown) {
        // Every answer ends the spinner; a failure's message stays on the HUD.
        if (!shown)
            Hud::hide();
        if (!ok && !shown)
            Hud::showError(ManagePwdViewModel::unreadableAnswerMessage());
        if (!self || !ok)
            return;
        // A successful answer is stored through storeSecurityContext, and its titles then replace
        // the list.
        ManagePwdViewModel::storeSecurityContext(model);
        self->m_securityModel = model;
        self->m_titleArray = ManagePwdViewModel::serverTitles(model);
        self->m_tableView->reloadData();
    });
}

int ManagePwdVC::numberOfRowsInSection(TableView *, int)
{
    return int(m_titleArray.size());
}

double ManagePwdVC::heightForRow(TableView *, const IndexPath &)
{
    return 50.0;
}

double ManagePwdVC::heightForHeaderInSection(TableView *, int)
{
    return 10.0;
}

TableViewCell *ManagePwdVC::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // Only the last row uses the switch type. With 3 titles the bound is 1, so only row 2
    // qualifies.
    const bool last = indexPath.row > m_titleArray.size() - 2;
    TableViewCell *cell = table->dequeueReusableCell(last ? kCell2 : kCell1);
    // value() gives an empty title for a row beyond the list.
    const QString title = m_titleArray.value(indexPath.row);
    cell->textLabel()->setAutoFillBackground(false);
    cell->textLabel()->setText(title);
    // The switch is configured only on the fingerprint row, and only if the accessory has the tag
    // set by the cell2 factory. Dequeued cells are configured again each time they are shown.
    if (title == ManagePwdViewModel::fingerTitle()) {
        if (auto *fingerSwitch = qobject_cast<FingerUISwitch *>(cell->accessoryView());
            fingerSwitch && fingerSwitch->property("tag").toInt() == kFingerSwitchTag) {
            fingerSwitch->setDelegate(this);
            fingerSwitch->setOnTintColor(kOrange);
            fingerSwitch->updateTouchIDState();
        }
    }
    return cell;
}

void ManagePwdVC::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    // The action is chosen by the row's title, not its position; a title that maps to None does
    // nothing.
    switch (ManagePwdViewModel::actionForTitle(m_titleArray.value(indexPath.row))) {
    case ManagePwdViewModel::RowAction::ChangeLoginPassword:
        // Only the login-password screen keeps the tab bar visible.
        AccountRouting::pushUserInfoScene(this, QStringLiteral("ResetLoginPassVC"), {}, AccountRouting::TabBar::Shown);
        break;
    case ManagePwdViewModel::RowAction::ChangePayPassword:
        AccountRouting::pushUserInfoScene(this, QStringLiteral("ResetPayWordVC"), {}, AccountRouting::TabBar::Hidden);
        break;
    case ManagePwdViewModel::RowAction::SetPayPassword:
        AccountRouting::pushUserInfoScene(this, QStringLiteral("SetPayPasswordVC"), {}, AccountRouting::TabBar::Hidden);
        break;
    case ManagePwdViewModel::RowAction::VtqPayPassword:
        VTQPayPwd();
        break;
    case ManagePwdViewModel::RowAction::GesturePassword: {
        auto *gesture = new SetpasswordViewController;
        gesture->setGestureType(SetpasswordViewController::Modify);
        present(gesture, true, [] {});
        break;
    }
    case ManagePwdViewModel::RowAction::None:
        break;
    }
}

void ManagePwdVC::setTouchesEnabled(bool enabled)
{
    // Making the whole view transparent to mouse events blocks taps during the request without
    // disabling each control.
    view()->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void ManagePwdVC::VTQPayPwd()
{
    Hud::showSpinner();
    setTouchesEnabled(false);
    QPointer<ManagePwdVC> self(this);
    ManagePwdViewModel::getSecurityInfo([self](bool ok, const SecurityInfoModel &model, bool shown) {
        // Every answer ends the spinner, also when the screen is gone; a
        // failure's message (already on the HUD) stays.
        if (!shown)
            Hud::hide();
        if (!ok && !shown)
            Hud::showError(ManagePwdViewModel::unreadableAnswerMessage());
        if (!self)
            return;
        self->setTouchesEnabled(true);
        if (!ok)
            return;
        // The same answer decides the next step and supplies the phone number shown on the SMS
        // card.
        switch (ManagePwdViewModel::vtqStep(model)) {
        case ManagePwdViewModel::VtqStep::NoPaymentAccount:
            Hud::showError(ManagePwdViewModel::noPaymentAccountMessage());
            break;
        case ManagePwdViewModel::VtqStep::AskSmsCode: {
            auto *card = new CastomMessageView(self->view()->rect());
            card->setTitle(ManagePwdViewModel::smsCardTitle());
            card->showPhoneMessageWithController(self, model.phone);
            break;
        }
        case ManagePwdViewModel::VtqStep::OpenSetPage:
            AccountRouting::openWebPage(self, ManagePwdViewModel::setPayPwdUrl(), ManagePwdViewModel::setPayPwdTitle(),
                                        AccountRouting::WebPage::Pay);
            break;
        }
    });
}

void ManagePwdVC::sendMessage(NVCountDownButton *button)
{
    if (!button)
        return;
    // Both outcomes enable the button again first; on success, countDownMethodWith disables it
    // again for the countdown.
    button->setEnabled(false);
    QPointer<ManagePwdVC> self(this);
    // The button can be destroyed independently of the screen, so it has its own guard.
    QPointer<NVCountDownButton> guard(button);
    ManagePwdViewModel::getResetPaypwdCode([self, guard](bool ok) {
        if (!self || !guard)
            return;
        guard->setEnabled(true);
        if (!ok)
            return;
        Hud::showSuccess(ManagePwdViewModel::codeSentMessage());
        self->countDownMethodWith(guard);
    });
}

void ManagePwdVC::countDownMethodWith(NVCountDownButton *button)
{
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    // The grey background marks the waiting state; the finished callback restores the skin's
    // button colour and enables the button.
    button->setEnabled(false);
    button->setBackgroundColor(skin.buttonDisableGrayColor());
    button->startCountDownWithSecond(ManagePwdViewModel::kCountDownSeconds);
    button->countDownChanging([](NVCountDownButton *, int second) { return ManagePwdViewModel::tickTitle(second); });
    button->countDownFinished([](NVCountDownButton *finished, int) {
        finished->setEnabled(true);
        finished->setBackgroundColor(NvAppSkinColor::sharedInstance().buttongroundColor());
        return ManagePwdViewModel::endTitle();
    });
}

void ManagePwdVC::sureToPhoneCode(const QString &code)
{
    Hud::showSpinner();
    QPointer<ManagePwdVC> self(this);
    ManagePwdViewModel::checkResetPaypwdCode(code, [self](bool ok) {
        // Only a success hides the spinner; a failure leaves the HUD as the view model left it.
        if (ok)
            Hud::hide();
        if (!self || !ok)
            return;
        AccountRouting::openWebPage(self, ManagePwdViewModel::modifyPayPwdUrl(), ManagePwdViewModel::modifyPayPwdTitle(),
                                    AccountRouting::WebPage::Pay);
    });
}

void ManagePwdVC::canEnableTouchID(FingerUISwitch *fingerSwitch)
{
    // The switch shows the stored setting without animation and with no follow-up action.
    fingerSwitch->setSwithcStatus(ManagePwdViewModel::touchIdEnabled(), false, [] {});
}

void ManagePwdVC::beforeIdentification(FingerUISwitch *, int error)
{
    // Any error before the check gives the same enrol-a-fingerprint alert; only the log records
    // the specific reason.
    if (error != Biometrics::NoError)
        showAlert(QStringLiteral("指纹未进行注册，请先在设置中添加指纹"));
    qInfo().noquote() << QStringLiteral("beforeIdentification error:%1").arg(biometricsDescription(error));
}

void ManagePwdVC::DidIndentificationSuccess(FingerUISwitch *fingerSwitch)
{
    // A successful check toggles the setting: the switch flips from its current state, and the new
    // value is saved only in the switch's completion callback.
    const bool enable = !fingerSwitch->openTouchID();
    fingerSwitch->setSwithcStatus(enable, true, [enable] { ManagePwdViewModel::setTouchIdEnabled(enable); });
}

void ManagePwdVC::DidIndentificationFail(FingerUISwitch *, int error)
{
    // NoError shows no alert, but every call is still logged.
    if (error != Biometrics::NoError)
        showAlert(QStringLiteral("指纹识别失败"));
    qInfo().noquote() << QStringLiteral("DidIndentificationFail Error:%1").arg(biometricsDescription(error));
}

void ManagePwdVC::UserClickEnterPassword(FingerUISwitch *, int)
{
    // Choosing the password fallback is only logged.
    qInfo() << "UserClickEnterPassword";
}
