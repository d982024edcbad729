/*
 * Holds one RecommandHomeView that, together with the content view, is stretched to the cell's
 * whole rect on every layout pass.
 */
#include "HomeProductlistViewCell.h"

#include "RecommandHomeView.h"

HomeProductlistViewCell::HomeProductlistViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_homeRecommand = new RecommandHomeView(contentView());
    m_homeRecommand->setObjectName(QStringLiteral("HomeRecommand"));
}

void HomeProductlistViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    contentView()->setGeometry(rect());
    m_homeRecommand->setGeometry(rect());
}
