#pragma once

#include "ui/NVRootViewController.h"

#include <QJsonObject>

class QLabel;

// Recharge by ordinary bank transfer: the payee account the server names
// ("/app/account/transfermoney.html"), asked for on every appearance. Display only.
// A load that fails before any account was shown lays the retry view over the page.
class TransferRechargeTableViewController : public NVRootViewController, public NVRootViewControllerDelegate
{
    Q_OBJECT
public:
    explicit TransferRechargeTableViewController(QObject *parent = nullptr);

    void requestData();
    void requestNow() override { requestData(); }
    // Fills the labels from an answer's data.
    void fill(const QJsonObject &data);

    QWidget *topView() const { return m_topView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *bankCode() const { return m_bankCode; }
    QLabel *moneyLabel() const { return m_moneyLabel; }
    QLabel *name() const { return m_name; }
    QLabel *code() const { return m_code; }
    QLabel *bankName() const { return m_bankName; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QWidget *m_topView = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_bankCode = nullptr;
    QLabel *m_moneyLabel = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_code = nullptr;
    QLabel *m_bankName = nullptr;
};
