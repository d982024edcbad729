#pragma once

#include "platform/TableViewCell.h"

class RecommandHomeView;

// The home table's one row: it only carries the card strip.
class HomeProductlistViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit HomeProductlistViewCell(const QString &reuseIdentifier = QStringLiteral("cell"), QWidget *parent = nullptr);

    RecommandHomeView *HomeRecommand() const { return m_homeRecommand; }

protected:
    void layoutSubviews() override;

private:
    RecommandHomeView *m_homeRecommand = nullptr;
};
