#pragma once

#include "ProdulistHomeViewModel.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <vector>

class ProdulistHomeView;
class ProdulistHomeViewDelegate;

// The home page's strip of recommended-product cards, one screen width each,
// paged horizontally by dragging. No timer, no page indicator.
class RecommandHomeView : public QWidget
{
    Q_OBJECT
public:
    explicit RecommandHomeView(QWidget *parent = nullptr);

    // Replaces every card.
    void updateData(const std::vector<ProdulistHomeViewModel> &cards);

    ProdulistHomeViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(ProdulistHomeViewDelegate *delegate);

    // The paged strip (its children are the cards).
    QWidget *recommandView() const { return m_recommandView; }
    QList<ProdulistHomeView *> cards() const;
    int contentWidth() const;
    int pageWidth() const;
    int contentOffset() const { return m_offset; }
    void setContentOffset(int offset);
    int currentPage() const;
    void scrollToPage(int page);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutCards();

    QWidget *m_recommandView = nullptr;
    ProdulistHomeViewDelegate *m_delegate = nullptr;
    int m_offset = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    int m_pressOffset = 0;
};
