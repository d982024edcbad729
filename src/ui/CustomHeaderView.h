#pragma once

#include <QWidget>

class QLabel;

// A record-list section header: a left text and a right text over the same
// area, inset 15 on each side.
class CustomHeaderView : public QWidget
{
    Q_OBJECT
public:
    CustomHeaderView(const QRect &frame, const QString &firstLabelText, const QString &secondLabelText,
                     QWidget *parent = nullptr);
    QLabel *firstLable() const { return m_firstLable; }
    QLabel *secondLabel() const { return m_secondLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_firstLable = nullptr;
    QLabel *m_secondLabel = nullptr;
};
