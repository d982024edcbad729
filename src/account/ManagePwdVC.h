#pragma once

#include "api/models/AccountModels.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/CastomMessageView.h"
#include "ui/FingerUISwitch.h"
#include "ui/NVRootViewController.h"

#include <QStringList>

#include <optional>

class TableView;

// "密码管理": the user's passwords in one list. Changes the login password,
// sets or changes the depository trading password through the signed
// server page (a change first needs an SMS code), changes the gesture
// password and switches fingerprint unlock.
class ManagePwdVC : public NVRootViewController,
                    public TableViewDataSource,
                    public TableViewDelegate,
                    public FingerUISwitchDelegate,
                    public CastomMessageViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kFingerSwitchTag = 120;

    explicit ManagePwdVC(QObject *parent = nullptr);

    const std::optional<SecurityInfoModel> &securityModel() const { return m_securityModel; }
    QStringList titleArray() const { return m_titleArray; }
    TableView *tableView() const { return m_tableView; }

    void initDataArray();
    // The five-row list with the older pay password, from a fresh security state.
    void getDataFromSever();
    // The depository trading-password flow of the "徽商交易密码" row.
    void VTQPayPwd();
    void countDownMethodWith(NVCountDownButton *button);

    // TableViewDataSource / TableViewDelegate
    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForHeaderInSection(TableView *table, int section) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

    // CastomMessageViewDelegate
    void sendMessage(NVCountDownButton *button) override;
    void sureToPhoneCode(const QString &code) override;

    // FingerUISwitchDelegate
    void canEnableTouchID(FingerUISwitch *fingerSwitch) override;
    bool answersBeforeIdentification() const override { return true; }
    void beforeIdentification(FingerUISwitch *fingerSwitch, int error) override;
    void DidIndentificationSuccess(FingerUISwitch *fingerSwitch) override;
    void DidIndentificationFail(FingerUISwitch *fingerSwitch, int error) override;
    void UserClickEnterPassword(FingerUISwitch *fingerSwitch, int error) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void setTouchesEnabled(bool enabled);

    std::optional<SecurityInfoModel> m_securityModel;
    QStringList m_titleArray;
    TableView *m_tableView = nullptr;
};
