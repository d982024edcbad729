#pragma once

// The borrower screens' view models. The loan list and the borrow detail show
// placeholder values built in here; nothing is asked of the server.

#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

// One loan of the loan list.
class BorrowTableViewCellViewModel
{
public:
    QString borrowTitle() const { return QStringLiteral("test11111111"); }
    QString borrowMoneyString() const;
    QString hadBorrowMoneyString() const;
    QString borrowStatusString() const { return QStringLiteral("还款中"); }
    QColor borrowStatusColor() const;
    double progress() const { return 0.999; }
    QString progressString() const { return progressText(progress()); }

    // "%@%%" with the fraction as a percentage cut (not rounded) to two
    // decimals, trailing zeros dropped: 0.999 gives "99.9%".
    static QString progressText(double progress);
};

// The loan list's overview texts and its loans.
class BorrowTableViewModel
{
public:
    // The overview's texts empty.
    BorrowTableViewModel() = default;
    // The overview filled with the placeholder figures.
    static BorrowTableViewModel withOverview();

    QString leftTitle;
    QString leftNumber;
    QString rightTitle;
    QString rightNumber;
    // Made anew on every read: three placeholder loans.
    std::vector<BorrowTableViewCellViewModel> borrowItems() const;
};

class BorrowDetailHeadCellViewModel
{
public:
    QString title() const { return QStringLiteral("test"); }
    QString borrowMoneyString() const;
    QString hadBorrowMoneyString() const;
};

// A repayment record of the borrow detail (it carries nothing yet).
class PaymentRecordCellViewModel
{
};

class BorrowDetailTableViewViewModel
{
public:
    BorrowDetailHeadCellViewModel headCellViewModel() const { return {}; }
    QStringList datas() const;
    std::vector<PaymentRecordCellViewModel> records() const { return std::vector<PaymentRecordCellViewModel>(3); }
};
