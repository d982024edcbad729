#pragma once

#include "TenderDetailModel.h"
#include "platform/TableViewCell.h"

#include <optional>

class QLabel;

// The figure panel of a product or claim as a table cell: rate, amount, term
// and the second line on the theme's auxiliary colour. The detail table knows
// it under "cell" but shows its rows in value cells; nothing fills one today.
class InvestTenderViewHeaderCell : public TableViewCell
{
    Q_OBJECT
public:
    static const QString kReuseIdentifier;

    explicit InvestTenderViewHeaderCell(QWidget *parent = nullptr);

    QLabel *tenderApr() const { return m_tenderApr; }
    QLabel *account() const { return m_account; }
    QLabel *timelimited() const { return m_timelimited; }
    QLabel *loweraccount() const { return m_loweraccount; }
    QWidget *InvestTenderView() const { return m_panel; }

    const std::optional<TenderDetailModel> &modelData() const { return m_modelData; }
    // Nothing leaves the labels as they are.
    void setModelData(const std::optional<TenderDetailModel> &model);

protected:
    void layoutSubviews() override;

private:
    QWidget *m_panel = nullptr;
    QLabel *m_tenderApr = nullptr;
    QLabel *m_account = nullptr;
    QLabel *m_timelimited = nullptr;
    QLabel *m_loweraccount = nullptr;
    std::optional<TenderDetailModel> m_modelData;
};
