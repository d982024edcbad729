#pragma once

#include "AccountSafeTableView.h"
#include "api/models/AccountModels.h"
#include "ui/NVRootViewController.h"
#include "ui/NormalAlertView.h"
#include "ui/UIViewController_Avatar.h"

#include <QPointer>

#include <optional>

// "账户与安全": avatar, user name, masked mobile number, password management,
// payment account, bank cards and log-out. Every appearance fetches the
// security state again and hands it on through the scene context
// "SecurityInfoModel" (read by password management).
class AccountSafeViewController : public NVRootViewController,
                                  public AccountSafeTableViewDelegate,
                                  public AvatarControlDelegate,
                                  public NormalAlertViewDelegate
{
    Q_OBJECT
public:
    explicit AccountSafeViewController(QObject *parent = nullptr);
    ~AccountSafeViewController() override;

    AccountSafeTableView *tableView() const { return m_tableView; }
    const std::optional<SecurityInfoModel> &Model() const { return m_model; }

    void getDataFromSever(const QString &spinnerText = {});

    void accountSafeTableViewDidSelectRowAtIndexPath(const IndexPath &indexPath) override;
    void uploadAvatarImg() override;
    void avatarControlAvatarDidSaved(ViewController *controller, const QImage &image,
                                     const QString &filePathName) override;
    void normalAlertViewOkClicked(NormalAlertView *alert) override;
    void normalAlertViewCancelClicked(NormalAlertView *alert) override;

    static inline const QString kRealNameAlertTag = QStringLiteral("认证");
    static inline const QString kLogoutAlertTag = QStringLiteral("退出登录");

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void pushRealNameForm();

    QPointer<AccountSafeTableView> m_tableView;
    std::optional<SecurityInfoModel> m_model;
};
