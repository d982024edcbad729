/*
 * Builds the More tab's grouped table from a fixed two-section list of row dictionaries, and turns
 * a tapped row into a web page, a hotline prompt or the invitation share panel. viewDidLoad
 * creates the table, loads the ShareView nib and fills m_dataArray through initDataArray before
 * the first reloadData. The data-source methods then read that list by section and row, and
 * didSelectRow dispatches on each row's title text. The hotline alert's buttons report back
 * through the NormalAlertViewDelegate methods, and investFriends fetches the invite link
 * asynchronously before it shows the stored ShareView.
 */
#include "MoreViewController.h"

#include "routing/MoreModulePageJumpMethod.h"
#include "ShareView.h"
#include "ShellNibs.h"
#include "ShellScenes.h"
#include "api/ExtraService.h"
#include "core/NvAppError.h"
#include "core/NvAppService.h"
#include "core/NvAppSkinColor.h"
#include "core/NvAppUserProfile.h"
#include "core/UIImage_Tint.h"
#include "platform/Bundle.h"
#include "platform/Hud.h"
#include "platform/Nib.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/UrlOpener.h"
#include "ui/UiImage.h"

#include <QJsonObject>
#include <QLabel>
#include <QUrl>

namespace {

// These are the dictionary keys that row() writes and that cellForRow and didSelectRow read back.
const QString kLeftTitle = QStringLiteral("leftTitle");
const QString kIconName = QStringLiteral("iconName");
const QString kDetailTitle = QStringLiteral("detailTitle");

// Every row carries all three keys. An empty detail marks a row that navigates, because cellForRow
// shows a disclosure arrow only when the detail is empty.
QVariantMap row(const QString &title, const QString &icon, const QString &detail = QString(""))
{
    return {{kLeftTitle, title}, {kIconName, icon}, {kDetailTitle, detail}};
}

} // namespace

// Loads the shell's image resources so the icon lookups in cellForRow find them.
MoreViewController::MoreViewController(QObject *parent) : ViewController(parent) { initShellResources(); }

// Deleting through the QPointer does nothing if the panel was never loaded or has already been
// destroyed.
MoreViewController::~MoreViewController() { delete m_shareView.data(); }

void MoreViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The storyboard's title: the tab's own name.
    if (title().isEmpty())
        setTitle(QStringLiteral("更多"));
    m_dataArray.reserve(5);
    auto *table = new TableView(TableView::Style::Grouped, view());
    table->setObjectName(QStringLiteral("tableView"));
    table->setBackgroundColor(NvAppSkinColor::sharedInstance().backgroundColor());
    // Every cell is dequeued under this one identifier in the Value1 style, which supplies the
    // right-hand detail label used by the hotline and version rows.
    table->registerCellFactory(QStringLiteral("cell"),
                               [] { return new TableViewCell(TableViewCell::Style::Value1, QStringLiteral("cell")); });
    m_tableView = table;
    table->setDelegate(this);
    table->setDataSource(this);

    // Registers the shell nibs here if registerShellScenes has not done so yet, so the load below
    // has a ShareView factory to call.
    if (!Nib::has(QStringLiteral("ShareView")))
        registerShellNibs();
    const QList<QObject *> objects = Nib::load(QStringLiteral("ShareView"), this);
    // Only the last loaded object is kept as the panel, and any other top-level objects are
    // deleted. shareViewNib returns a single ShareView.
    for (QObject *object : objects) {
        if (object != objects.last())
            delete object;
    }
    // If the last object is not a ShareView, qobject_cast gives null, and investFriends then shows
    // nothing when its request returns.
    m_shareView = objects.isEmpty() ? nullptr : qobject_cast<ShareView *>(objects.last());

    // The rows must be in place before reloadData asks for the section and row counts.
    initDataArray();
    // The table is sized once here, and viewDidLayoutSubviews keeps it matched to the view after
    // that.
    table->setGeometry(view()->rect());
    table->show();
    table->reloadData();
}

void MoreViewController::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void MoreViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // Leaving the tab slides the share panel away. exit returns at once if the panel is not
    // showing.
    if (m_shareView)
        m_shareView->exit();
}

void MoreViewController::initDataArray()
{
    // Section 0 holds the notice and invite rows. Section 1 holds help, hotline and version, and
    // the last two carry a detail value. The hotline is read from ShellSettings each time this
    // method runs.
    m_dataArray = {
        {row(QStringLiteral("公告"), QStringLiteral("more_msg")), row(QStringLiteral("邀请好友"), QStringLiteral("more_invite"))},
        {row(QStringLiteral("帮助中心"), QStringLiteral("more_help")),
         row(QStringLiteral("客服服务"), QStringLiteral("more_service"), ShellSettings::hotline()),
         row(QStringLiteral("版本信息"), QStringLiteral("more_version"), Bundle::shortVersion())},
    };
}

int MoreViewController::numberOfSections(TableView *) { return int(m_dataArray.size()); }

// QList::value returns an empty list for an out-of-range section, which gives zero rows instead of
// a failed index.
int MoreViewController::numberOfRowsInSection(TableView *, int section) { return int(m_dataArray.value(section).size()); }

double MoreViewController::heightForRow(TableView *, const IndexPath &) { return 44.0; }

// The 7-point header and 7-point footer together put a 14-point gap between the two sections.
double MoreViewController::heightForHeaderInSection(TableView *, int) { return 7.0; }

double MoreViewController::heightForFooterInSection(TableView *, int) { return 7.0; }

TableViewCell *MoreViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("cell"));
    // Both value() calls return a default for an out-of-range index, so a bad index path yields a
    // cell with empty text and no icon.
    const QVariantMap item = m_dataArray.value(indexPath.section).value(indexPath.row);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->textLabel()->setText(item.value(kLeftTitle).toString());
    const NvAppSkinColor &skin = NvAppSkinColor::sharedInstance();
    // Icons in the last section get auxiliaryColor, and those in section 0 get
    // auxiliarySecondColor. With two sections, the last one is section 1.
    const bool lastSection = indexPath.section == int(m_dataArray.size()) - 1;
    const QImage icon = Tint::imageWithTintColor(UiImage::named(item.value(kIconName).toString()),
                                                 lastSection ? skin.auxiliaryColor() : skin.auxiliarySecondColor());
    QPixmap pixmap = QPixmap::fromImage(icon);
    cell->imageView()->setPixmap(pixmap);
    const QString detail = item.value(kDetailTitle).toString();
    cell->detailTextLabel()->setText(detail);
    // The hotline row is recognised by its title text, so changing that title in initDataArray
    // also changes this row's colour and its tap handling.
    const bool hotline = item.value(kLeftTitle).toString() == QStringLiteral("客服服务");
    cell->detailTextLabel()->setStyleSheet(hotline ? QStringLiteral("color: #1a8cff;") : QStringLiteral("color: #b4b4b4;"));
    // A detail value replaces the disclosure arrow. Notice, invite and help show the arrow, while
    // hotline and version do not.
    cell->setAccessoryType(detail.isEmpty() ? TableViewCell::AccessoryType::DisclosureIndicator
                                            : TableViewCell::AccessoryType::None);
    return cell;
}

void MoreViewController::didSelectRow(TableView *, const IndexPath &indexPath)
{
    // Dispatch goes by title, matched against the same literals used in initDataArray. A title
    // with no matching branch does nothing.
    const QString title = m_dataArray.value(indexPath.section).value(indexPath.row).value(kLeftTitle).toString();
    NvAppService &service = NvAppService::sharedInstance();
    const bool logon = NvAppUserProfile::sharedInstance().isLogon();
    if (title == QStringLiteral("公告")) {
        MoreModulePageJumpMethod::jumpToWebVCFromVC(
            this, service.urlStringWithAPI(QStringLiteral("/wx/open/app_notice.html?nid=notice")), title);
    } else if (title == QStringLiteral("邀请好友")) {
        // Inviting needs a logged-in user. Otherwise the login screen is presented through the
        // presenter that installShellHooks installs.
        if (logon)
            investFriends();
        else
            NvAppService::toLoginVC(this);
    } else if (title == QStringLiteral("帮助中心")) {
        MoreModulePageJumpMethod::jumpToWebVCFromVC(
            this, service.urlStringWithAPI(QStringLiteral("/wx/open/app_notice.html?nid=helpCenter")), title);
    } else if (title == QStringLiteral("客服服务")) {
        // Asks before dialling. This controller is passed as the final argument, and the answer
        // arrives in normalAlertViewOkClicked or normalAlertViewCancelClicked.
        NormalAlertView::show(false, QString(), QStringLiteral("温馨提示"),
                              QStringLiteral("您要拨打客服热线%1吗").arg(ShellSettings::hotline()),
                              QStringLiteral("取消"), QStringLiteral("拨打"), this);
    } else if (title == QStringLiteral("个人中心")) {
        if (logon)
            MoreModulePageJumpMethod::jumpToAccountSafeVCFromVC(this);
        else
            NvAppService::toLoginVC(this);
    } else if (title == QStringLiteral("意见反馈")) {
        MoreModulePageJumpMethod::jumpToFeedBackVCFromVC(this);
    }
}

void MoreViewController::normalAlertViewOkClicked(NormalAlertView *)
{
    NormalAlertView::dismiss(true);
    // Reads the hotline again so the number dialled matches the prompt. The tel: URL hands that
    // number to the platform dialler.
    UrlOpener::openUrl(QUrl(QStringLiteral("tel:%1").arg(ShellSettings::hotline())));
}

void MoreViewController::normalAlertViewCancelClicked(NormalAlertView *) { NormalAlertView::dismiss(true); }

void MoreViewController::investFriends()
{
    Hud::showSpinner();
    // The request can finish after this controller is gone, and the QPointer turns that case into
    // an early return.
    QPointer<MoreViewController> self(this);
    ExtraService::getUserInviteResultCallBack([self](const std::optional<QJsonObject> &resData, const NvAppError &error) {
        if (!error.isSuccess())
            return; // the error has shown its message
        Hud::hide();
        if (!self)
            return;
        ShareView *panel = self->m_shareView;
        if (!panel)
            return;
        // A missing payload leaves the link empty instead of stopping the share.
        panel->urlString = resData ? resData->value(QStringLiteral("registerUrl")).toString() : QString();
        panel->titleString = QStringLiteral("Quorvel，互联网正规军");
        panel->contentString = QStringLiteral("您有一封来自好友的邀请函，来和我一起加入互金正规军Quorvel吧");
        panel->shareImage = UiImage::named(QStringLiteral("appLogo.png"));
        panel->shareViewController(self);
    });
}
