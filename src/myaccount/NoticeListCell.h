/*
 * Declares the notice row cell, reused under "kNoticeListCellID", with access to its three labels;
 * updateWithViewModel fills it.
 */
#pragma once

#include "NoticeListViewModels.h"
#include "platform/TableViewCell.h"

class QLabel;

// One notice: its name on the left, its day on the right.
class NoticeListCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit NoticeListCell(QWidget *parent = nullptr);
    void updateWithViewModel(const NoticeListCellViewModel &viewModel);

    QLabel *noticeNameLabel() const { return m_noticeNameLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *readFlagImgView() const { return m_readFlagImgView; }

protected:
    // Places the marker and splits one line between name and date; updateWithViewModel calls it
    // after the texts change.
    void layoutSubviews() override;

private:
    QLabel *m_noticeNameLabel = nullptr;
    QLabel *m_readFlagImgView = nullptr;
    QLabel *m_timeLabel = nullptr;
};
