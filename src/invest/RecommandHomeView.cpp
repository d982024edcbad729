/*
 * Shows recommended-product cards side by side, each one page wide. The cards are direct children
 * of m_recommandView, ordered by tag 1000 + index, and each is placed at (tag - 1000) × pageWidth
 * - m_offset. updateData replaces all cards and resets the offset to zero. An event filter on
 * every card and its descendants turns a horizontal drag into offset changes, then snaps to a page
 * on release.
 */
#include "RecommandHomeView.h"

#include "ProdulistHomeView.h"
#include "platform/Button.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QMouseEvent>

RecommandHomeView::RecommandHomeView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RecommandHomeView"));
    m_recommandView = new QWidget(this);
    m_recommandView->setObjectName(QStringLiteral("recommandView"));
}

void RecommandHomeView::setDelegate(ProdulistHomeViewDelegate *delegate)
{
    m_delegate = delegate;
    for (ProdulistHomeView *card : cards())
        card->setDelegate(delegate);
}

QList<ProdulistHomeView *> RecommandHomeView::cards() const
{
    QList<ProdulistHomeView *> list = m_recommandView->findChildren<ProdulistHomeView *>(Qt::FindDirectChildrenOnly);
    // Sorted by tag, so the order follows each card's index rather than the child list.
    std::sort(list.begin(), list.end(), [](ProdulistHomeView *a, ProdulistHomeView *b) { return a->tag() < b->tag(); });
    return list;
}

int RecommandHomeView::pageWidth() const
{
    // The page width is the window's width, not this widget's width.
    return Settings::windowSize().width();
}

int RecommandHomeView::contentWidth() const
{
    return int(cards().size()) * pageWidth();
}

void RecommandHomeView::updateData(const std::vector<ProdulistHomeViewModel> &models)
{
    qDeleteAll(m_recommandView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    for (size_t i = 0; i < models.size(); ++i) {
        auto *card = new ProdulistHomeView(m_recommandView);
        // Card tags start at 1000 and set each card's position. Button tags start at 100.
        card->setTag(1000 + int(i));
        card->selectBnt()->setTag(100 + int(i));
        card->setDelegate(m_delegate);
        card->updateModel(models[i]);
        card->installEventFilter(this);
        // Every descendant is filtered, so a drag that starts on a button or label still pages the
        // strip. Only children present after updateModel are covered.
        for (QWidget *child : card->findChildren<QWidget *>())
            child->installEventFilter(this);
        card->show();
    }
    m_offset = 0;
    layoutCards();
}

void RecommandHomeView::setContentOffset(int offset)
{
    // Three cards on a 375-pixel window give a content width of 1125 and a maximum offset of 750.
    // No cards give a maximum of 0.
    const int maxOffset = std::max(0, contentWidth() - pageWidth());
    m_offset = std::clamp(offset, 0, maxOffset);
    layoutCards();
}

int RecommandHomeView::currentPage() const
{
    const int w = pageWidth();
    // Rounds to the nearest page. Offset 200 with width 375 gives (200 + 187) / 375 = 1.
    return w > 0 ? (m_offset + w / 2) / w : 0;
}

void RecommandHomeView::scrollToPage(int page)
{
    setContentOffset(page * pageWidth());
}

void RecommandHomeView::resizeEvent(QResizeEvent *)
{
    layoutCards();
}

void RecommandHomeView::layoutCards()
{
    m_recommandView->setGeometry(0, 0, width(), height());
    const int w = pageWidth();
    for (ProdulistHomeView *card : cards())
        card->setGeometry((card->tag() - 1000) * w - m_offset, 0, w, height());
}

bool RecommandHomeView::eventFilter(QObject *watched, QEvent *event)
{
    // Dragging anywhere on a card pages the strip; a press that does not move
    // stays a tap for the button under it.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_pressed = true;
        m_dragging = false;
        m_pressPos = mouse->globalPosition().toPoint();
        m_pressOffset = m_offset;
        break;
    }
    case QEvent::MouseMove: {
        if (!m_pressed)
            break;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int dx = mouse->globalPosition().toPoint().x() - m_pressPos.x();
        // Movement below the system drag distance keeps the press a tap.
        if (!m_dragging && std::abs(dx) >= QApplication::startDragDistance())
            m_dragging = true;
        if (m_dragging) {
            setContentOffset(m_pressOffset - dx);
            // Moves are consumed while dragging, so the widget under the press does not see them.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_pressed) {
            m_pressed = false;
            if (m_dragging) {
                m_dragging = false;
                auto *mouse = static_cast<QMouseEvent *>(event);
                const int dx = mouse->globalPosition().toPoint().x() - m_pressPos.x();
                // The page is counted from the offset at the press. A drag of a fifth of the width
                // moves one page, which is 75 pixels on a 375-pixel width. setContentOffset clamps
                // the result to the ends.
                int page = m_pressOffset / std::max(1, pageWidth());
                if (dx <= -pageWidth() / 5)
                    ++page;
                else if (dx >= pageWidth() / 5)
                    --page;
                scrollToPage(page);
                // Clears a button's pressed look. Returning true swallows the release, so the drag
                // does not count as a click.
                if (auto *button = qobject_cast<Button *>(watched))
                    button->setDown(false);
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
