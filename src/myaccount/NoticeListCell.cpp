/*
 * Builds and lays out one notice row: a small round marker, the notice name and its right-aligned
 * date. updateWithViewModel fills both labels from the row's view model and lays out at once, so
 * the texts fit the current width without waiting for a resize.
 */
#include "NoticeListCell.h"

#include "platform/Label.h"

#include <QLabel>

NoticeListCell::NoticeListCell(QWidget *parent) : TableViewCell(Style::Default, QStringLiteral("kNoticeListCellID"), parent)
{
    m_readFlagImgView = new QLabel(contentView());
    m_readFlagImgView->setObjectName(QStringLiteral("readFlagImgView"));
    m_readFlagImgView->setStyleSheet(QStringLiteral("background: #5687be; border-radius: 3px;"));
    m_noticeNameLabel = new QLabel(contentView());
    m_noticeNameLabel->setObjectName(QStringLiteral("noticeNameLabel"));
    m_noticeNameLabel->setStyleSheet(QStringLiteral("color: #333333;"));
    m_timeLabel = new QLabel(contentView());
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_timeLabel->setStyleSheet(QStringLiteral("color: #999999;"));
    // Both labels start from the name label's font, so only the pixel size differs: 15 for the
    // name, 12 for the date.
    QFont font = m_noticeNameLabel->font();
    font.setPixelSize(15);
    m_noticeNameLabel->setFont(font);
    font.setPixelSize(12);
    m_timeLabel->setFont(font);
}

void NoticeListCell::updateWithViewModel(const NoticeListCellViewModel &viewModel)
{
    m_noticeNameLabel->setText(viewModel.noticeName());
    m_timeLabel->setText(viewModel.noticeTime());
    layoutSubviews();
}

void NoticeListCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // A 6 by 6 square with a 3px radius, centred on the row's height at x 15; the text area starts
    // at 29, past it.
    m_readFlagImgView->setGeometry(15, height() / 2 - 3, 6, 6);
    // The name takes what the date leaves of the line (its tail cut with "…").
    Label::shareLine(m_noticeNameLabel, m_timeLabel, QRect(29, 0, w - 29 - 15, height()));
}
