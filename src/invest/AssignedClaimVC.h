#pragma once

#include "AssignedClaimTableView.h"
#include "api/requests/DoAddBondRequestModel.h"
#include "ui/NVRootViewController.h"

#include <QVariant>

#include <optional>

// "债权转让": offers a held investment, whole or in part, on the transfer
// market. The holding arrives in the scene context "bondInfo" (the tapped
// row of the transferable page); the listing terms and the one-time token
// come from "/app/bond/toAddBond.html", the offer goes to
// "/app/bond/doAddBond.html". A failed listing answers a fresh token, which
// the next submission sends. Terms that failed to load leave the form
// unusable under the retry view.
class AssignedClaimVC : public NVRootViewController,
                        public NVRootViewControllerDelegate,
                        public AssignedClaimTableViewDelegate
{
    Q_OBJECT
public:
    // What the form reads of the tapped holding.
    struct Holding {
        QString borrowId;
        QString type;
        QString kfid;
        QString borrowTenderId;
        QString name;
        double remainMoney = 0;
    };
    // The holding carried by the context value, if it is one.
    static std::optional<Holding> holdingFromValue(const QVariant &value);

    explicit AssignedClaimVC(QObject *parent = nullptr);

    AssignedClaimTableView *tableView() const { return m_tableView; }
    const std::optional<Holding> &model() const { return m_model; }
    const DoAddBondRequestModel &requestModel() const { return m_requestModel; }

    // AssignedClaimTableViewDelegate
    void doAddBondDelegateWithViewModel(const AssignedClaimTableViewViewModel &viewModel) override;
    void clickProtrcolUrlButton(const QString &url) override;

    // Asks for the listing terms and the one-time token.
    void requestTerms();
    void requestNow() override { requestTerms(); }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    AssignedClaimTableView *m_tableView = nullptr;
    std::optional<Holding> m_model;
    DoAddBondRequestModel m_requestModel;
};
