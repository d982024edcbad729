#include "ClickShield.h"

#include "MainQueue.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QWidget>

namespace {

// An invisible child over the whole view that swallows the mouse. A press it
// swallows makes it the receiver of the matching release (the implicit mouse
// grab), so that release is swallowed as well.
class Shield : public QWidget
{
public:
    explicit Shield(QWidget *view) : QWidget(view)
    {
        setObjectName(QStringLiteral("clickShield"));
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(view->rect());
        view->installEventFilter(this);
        show();
        raise();
    }

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent()) {
            if (event->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            else if (event->type() == QEvent::ChildAdded)
                raise();
        }
        return false;
    }
};

} // namespace

namespace ClickShield {

void cover(QWidget *view)
{
    if (!view)
        return;
    delete view->findChild<QWidget *>(QStringLiteral("clickShield"), Qt::FindDirectChildrenOnly);
    auto *shield = new Shield(view);
    const double seconds = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
    MainQueue::after(seconds, shield, [shield] {
        shield->hide(); // takes nothing from now on
        shield->deleteLater();
    });
}

bool isCovered(const QWidget *view)
{
    if (!view)
        return false;
    const QWidget *shield = view->findChild<QWidget *>(QStringLiteral("clickShield"), Qt::FindDirectChildrenOnly);
    return shield && !shield->isHidden();
}

} // namespace ClickShield
