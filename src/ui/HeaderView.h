#pragma once

#include <QWidget>

class QLabel;

// A section header from the nib "HeaderView": a left and a right title.
class HeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit HeaderView(QWidget *parent = nullptr);
    QLabel *leftTitle() const { return m_leftTitle; }
    QLabel *right() const { return m_right; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_leftTitle = nullptr;
    QLabel *m_right = nullptr;
};
