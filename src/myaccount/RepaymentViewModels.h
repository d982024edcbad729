#pragma once

#include "api/models/RecordModels.h"

#include <QString>

#include <memory>
#include <vector>

// One instalment the borrower may tick for repayment; every instalment starts ticked.
class RepaymentCellViewModel
{
public:
    explicit RepaymentCellViewModel(const RepaymentModel &model) : m_model(model) {}

    const RepaymentModel &model() const { return m_model; }
    bool isSelect = true;

    QString title() const { return m_model.title; }
    QString repaymentMoneyString() const;
    double repaymentMoney() const { return m_model.repaymentMoney; }
    QString overdueInterestString() const;
    double overdueInterest() const { return m_model.overdueInterest; }
    QString periodString() const;        // "第%ld期"
    QString repaymentTimeString() const; // "yyyy-MM-dd"

private:
    RepaymentModel m_model;
};

using RepaymentRows = std::vector<std::shared_ptr<RepaymentCellViewModel>>;

// The instalments in the list's order. The row objects are shared with the
// bottom bar, so a tick shows in the total at once.
class RepaymentTableViewViewModel
{
public:
    RepaymentTableViewViewModel() = default;
    explicit RepaymentTableViewViewModel(const RepaymentListModel &model);
    const RepaymentRows &repaymentList() const { return m_repaymentList; }

private:
    RepaymentRows m_repaymentList;
};

class RepaymentBottomViewViewModel
{
public:
    explicit RepaymentBottomViewViewModel(RepaymentRows rows) : m_viewModelList(std::move(rows)) {}
    const RepaymentRows &viewModelList() const { return m_viewModelList; }

    // The principal and interest of the ticked instalments, in whole cents
    // (overdue interest is not part of it).
    qint64 selectedCents() const;
    // "已选：%@元" with that sum.
    QString totalNumberString() const;

private:
    RepaymentRows m_viewModelList;
};

// The sample instalments bundled with the app.
namespace RepaymentSample {
inline const QString kPath = QStringLiteral(":/repaymentList.plist");
RepaymentTableViewViewModel load(const QString &path = kPath);
} // namespace RepaymentSample
