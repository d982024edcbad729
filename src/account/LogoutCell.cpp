/*
 * Builds the log-out row as a centred label in the skin's important colour that fills the content
 * view.
 */
#include "LogoutCell.h"

#include "core/NvAppSkinColor.h"

#include <QLabel>

LogoutCell::LogoutCell(QWidget *parent) : TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    setObjectName(QStringLiteral("LogoutCell"));
    m_title = new QLabel(QStringLiteral("退出登录"), contentView());
    m_title->setObjectName(QStringLiteral("logoutLabel"));
    m_title->setAlignment(Qt::AlignCenter);
    // The label lets mouse events pass through, so a click on it still reaches the row.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = m_title->font();
    font.setPixelSize(16);
    m_title->setFont(font);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, NvAppSkinColor::sharedInstance().importantColor());
    m_title->setPalette(palette);
    setSelectionStyle(SelectionStyle::None);
}

void LogoutCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // The geometry is set again on every layout, so the label follows the content view's size.
    m_title->setGeometry(contentView()->rect());
}
