#include "ClickShield.h"

#include "MainQueue.h"

#include <QEvent>
#include <QGuiApplication>
#include <QNetworkReply>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>

namespace {

const QString kShieldName = QStringLiteral("clickShield");
const QString kWaitsName = QStringLiteral("tapWaits");

// An invisible child over the whole view that swallows the mouse. A press it
// swallows makes it the receiver of the matching release (the implicit mouse
// grab), so that release is swallowed as well. It stays while anything holds
// it (a time, a transition).
class Shield : public QWidget
{
public:
    explicit Shield(QWidget *view) : QWidget(view)
    {
        setObjectName(kShieldName);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(view->rect());
        view->installEventFilter(this);
        show();
        raise();
    }

    void hold() { ++m_holds; }
    void release()
    {
        if (--m_holds > 0)
            return;
        hide(); // takes nothing from now on
        deleteLater();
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

private:
    int m_holds = 0;
};

Shield *liveShield(const QWidget *view)
{
    for (QObject *child : view->children()) {
        auto *shield = dynamic_cast<Shield *>(child);
        if (shield && !shield->isHidden())
            return shield;
    }
    return nullptr;
}

Shield *shieldOver(QWidget *view)
{
    Shield *shield = liveShield(view);
    return shield ? shield : new Shield(view);
}

// What a control waits for: the requests its tap sent. Lives as the
// control's child and watches it: hidden, the control waits for nothing.
class TapWaits : public QObject
{
public:
    explicit TapWaits(QWidget *control) : QObject(control)
    {
        setObjectName(kWaitsName);
        control->installEventFilter(this);
    }

    void add(QNetworkReply *reply)
    {
        m_replies.append(reply);
        const auto done = [this, reply] { m_replies.removeAll(reply); };
        connect(reply, &QNetworkReply::finished, this, done);
        connect(reply, &QObject::destroyed, this, [this] { m_replies.removeAll(nullptr); });
    }

    bool isWaiting()
    {
        m_replies.removeAll(nullptr);
        return !m_replies.isEmpty();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Hide)
            m_replies.clear();
        return false;
    }

private:
    QList<QPointer<QNetworkReply>> m_replies;
};

QPointer<QWidget> &currentTapper()
{
    static QPointer<QWidget> control;
    return control;
}

TapWaits *waitsOf(const QWidget *control)
{
    return control ? control->findChild<TapWaits *>(kWaitsName, Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

namespace ClickShield {

void cover(QWidget *view)
{
    if (!view)
        return;
    Shield *shield = shieldOver(view);
    shield->hold();
    const double seconds = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
    MainQueue::after(seconds, shield, [shield] { shield->release(); });
}

void coverWhile(QWidget *view, QObject *work)
{
    if (!view || !work)
        return;
    Shield *shield = shieldOver(view);
    shield->hold();
    QObject::connect(work, &QObject::destroyed, shield, [shield] { shield->release(); });
}

bool isCovered(const QWidget *view) { return view && liveShield(view); }

TapScope::TapScope(QWidget *control) : m_previous(currentTapper())
{
    currentTapper() = control;
}

TapScope::~TapScope() { currentTapper() = m_previous; }

void waitFor(QNetworkReply *reply)
{
    QWidget *control = currentTapper();
    // A control already hidden by its own tap (the page it opened is on
    // show) has nothing left to wait for.
    if (!control || !reply || reply->isFinished() || !control->isVisible())
        return;
    TapWaits *waits = waitsOf(control);
    if (!waits)
        waits = new TapWaits(control);
    waits->add(reply);
}

bool isWaiting(const QWidget *control)
{
    TapWaits *waits = waitsOf(control);
    return waits && waits->isWaiting();
}

} // namespace ClickShield
