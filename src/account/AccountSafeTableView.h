#pragma once

#include "api/models/AccountModels.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#include <QPointer>
#include <QStringList>

#include <optional>

// Told of the list's row taps and avatar taps (the page).
class AccountSafeTableViewDelegate
{
public:
    virtual ~AccountSafeTableViewDelegate() = default;
    virtual void accountSafeTableViewDidSelectRowAtIndexPath(const IndexPath &indexPath) = 0;
    virtual void uploadAvatarImg() = 0;
};

// The list of the account-and-safety page: sections and titles from the
// resource "AccountSafe", details from the last security state.
class AccountSafeTableView : public TableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit AccountSafeTableView(QWidget *parent = nullptr);

    void UpdataModel(const SecurityInfoModel &model);
    const std::optional<SecurityInfoModel> &dataModel() const { return m_dataModel; }
    QList<QStringList> plistDataArray() const { return m_plistDataArray; }

    // Not owned.
    void setAccountSafeDelegate(AccountSafeTableViewDelegate *delegate) { m_accountSafeDelegate = delegate; }
    AccountSafeTableViewDelegate *accountSafeDelegate() const { return m_accountSafeDelegate; }

    // Off while the page waits for the security state: rows and avatar ignore taps.
    void setUserInteractionEnabled(bool enabled);
    bool isUserInteractionEnabled() const { return m_interactionEnabled; }

    // The round avatar view (nullptr until the avatar row was first drawn).
    ImageView *imageView() const { return m_imageView; }
    void tapImageView();

    int numberOfSections(TableView *table) override;
    int numberOfRowsInSection(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForRow(TableView *table, const IndexPath &indexPath) override;
    double heightForHeaderInSection(TableView *table, int section) override;
    double heightForFooterInSection(TableView *table, int section) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

private:
    void creatData();
    QString titleAt(const IndexPath &indexPath) const;
    void showAvatar();

    QList<QStringList> m_plistDataArray;
    std::optional<SecurityInfoModel> m_dataModel;
    QPointer<ImageView> m_imageView;
    AccountSafeTableViewDelegate *m_accountSafeDelegate = nullptr;
    bool m_interactionEnabled = true;
};
