/*
 * Builds a row holding one masked text field for the directional password, and stretches it across
 * the content view with 15 px on each side at every layout.
 */
#include "ui/DirectionalCell.h"

#include "platform/TextField.h"

DirectionalCell::DirectionalCell(QWidget *parent)
    : TableViewCell(Style::Default, QStringLiteral("DirectionalCell"), parent)
{
    m_directionPwdTextField = new TextField(contentView());
    m_directionPwdTextField->setObjectName(QStringLiteral("directionPwdTextField"));
    m_directionPwdTextField->setSecureTextEntry(true);
    m_directionPwdTextField->setPlaceholder(QStringLiteral("请输入定向密码"));
    resize(375, 44);
}

void DirectionalCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    m_directionPwdTextField->setGeometry(15, 0, contentView()->width() - 30, contentView()->height());
}
