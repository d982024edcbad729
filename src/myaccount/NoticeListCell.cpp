#include "NoticeListCell.h"

#include <QLabel>

NoticeListCell::NoticeListCell(QWidget *parent) : TableViewCell(Style::Default, QStringLiteral("kNoticeListCellID"), parent)
{
    m_readFlagImgView = new QLabel(contentView());
    m_readFlagImgView->setObjectName(QStringLiteral("readFlagImgView"));
    m_readFlagImgView->setStyleSheet(QStringLiteral("background: #5687be; border-radius: 3px;"));
    m_noticeNameLabel = new QLabel(contentView());
    m_noticeNameLabel->setObjectName(QStringLiteral("noticeNameLabel"));
    m_noticeNameLabel->setTextFormat(Qt::PlainText);
    m_noticeNameLabel->setStyleSheet(QStringLiteral("color: #333333;"));
    m_timeLabel = new QLabel(contentView());
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_timeLabel->setStyleSheet(QStringLiteral("color: #999999;"));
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
}

void NoticeListCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    m_readFlagImgView->setGeometry(15, height() / 2 - 3, 6, 6);
    m_timeLabel->setGeometry(w - 95, 0, 80, height());
    const QFontMetrics metrics(m_noticeNameLabel->font());
    const int nameWidth = w - 29 - 100;
    m_noticeNameLabel->setGeometry(29, 0, nameWidth, height());
    m_noticeNameLabel->setText(metrics.elidedText(m_noticeNameLabel->text(), Qt::ElideRight, nameWidth));
}
