#pragma once

#include "MessageExpandTableViewCellViewModel.h"
#include "platform/TableViewCell.h"

#include <QPointer>

class QAbstractAnimation;

class Button;
class QLabel;

// One message: title and unread mark, an arrow that turns when the row
// unfolds, and the unfolded part with the text and its time. Swiping the row
// to the left (or a right click) uncovers its "删除" button.
class MessageExpandTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit MessageExpandTableViewCell(QWidget *parent = nullptr);

    // screenWidth: the table's, for which the row's height was measured; an
    // unfolded row shows the view model's shownContent() for it.
    void updateUIWithViewModel(const MessageExpandTableViewCellViewModel &viewModel, int screenWidth);
    void expendCell();
    void collapseCell();
    void hidenSeparatorInset();
    void noHidenSeparatorInset();

    bool isDeleteButtonShown() const { return m_deleteShown; }
    void setDeleteButtonShown(bool shown);

    QLabel *title() const { return m_title; }
    QLabel *status() const { return m_status; }
    QLabel *content() const { return m_content; }
    QLabel *platform() const { return m_platform; }
    QLabel *addTime() const { return m_addTime; }
    QWidget *contentV() const { return m_contentV; }
    Button *deleteButton() const { return m_deleteButton; }
    double arrowRotation() const { return m_arrowRotation; }

    void prepareForReuse() override;

Q_SIGNALS:
    void deleteConfirmed();

protected:
    void layoutSubviews() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void turnArrow(double from, double to);

    QLabel *m_title = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_content = nullptr;
    QLabel *m_platform = nullptr;
    QLabel *m_addTime = nullptr;
    QWidget *m_contentV = nullptr;
    Button *m_deleteButton = nullptr;
    double m_arrowRotation = 0;
    bool m_deleteShown = false;
    bool m_swallowTouch = false; // this touch uncovered or covered the button: it is no tap
    QPoint m_pressPos;
    QPointer<QAbstractAnimation> m_arrowAnimation;
};
