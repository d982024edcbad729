/*
 * Declares a product row widget that holds pointers to its labels, badge and image area, plus the
 * left margins chosen by window height.
 */
#pragma once

#include "ProduListViewCellModel.h"
#include "platform/TableViewCell.h"

class Button;
class QLabel;

// An older product row that reads the same row model as
// ProductListCircleStyleCell; no list shows it.
class ProdulistViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit ProdulistViewCell(const QString &reuseIdentifier = QStringLiteral("cell"), QWidget *parent = nullptr);

    // Fills the row from one model and lays it out immediately.
    void setCellDataModel(const ProduListViewCellModel &model);

    QLabel *name() const { return m_name; }
    QLabel *apr() const { return m_apr; }
    QLabel *timelimit() const { return m_timelimit; }
    QLabel *lowerAccount() const { return m_lowerAccount; }
    Button *catgery() const { return m_catgery; }
    QWidget *typeView() const { return m_typeView; }
    QLabel *shouqing() const { return m_shouqing; }
    QLabel *startTime() const { return m_startTime; }
    // The image name `shouqing` shows.
    QString shouqingImage() const { return m_shouqingImage; }
    // Left margins of the name and of the rate column, either 15 or 25 pixels.
    int left() const { return m_left; }
    int leftapr() const { return m_leftapr; }

protected:
    void layoutSubviews() override;

private:
    QLabel *m_name = nullptr;
    QLabel *m_apr = nullptr;
    QLabel *m_timelimit = nullptr;
    QLabel *m_lowerAccount = nullptr;
    // The newcomer badge, hidden when the row is not newbie-only.
    Button *m_catgery = nullptr;
    QWidget *m_typeView = nullptr;
    QLabel *m_shouqing = nullptr;
    QLabel *m_startTime = nullptr;
    // Set again on every setCellDataModel call.
    QString m_shouqingImage;
    int m_left = 15;
    int m_leftapr = 15;
};
