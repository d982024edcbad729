#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// The platform's alert and action sheet, drawn over the window's overlay
// layer: a dimmed backdrop with a centred card (alert) or cards sliding up
// from the bottom (action sheet). Tapping an action closes the alert, then
// runs the action's handler. Tapping the backdrop of an action sheet counts as
// its cancel action; the backdrop of an alert takes no taps. Closing it from
// outside (QWidget::close(), as the lock screen does when it comes) counts as
// its cancel action too, or runs no handler when it has none. The controller
// deletes itself once closed.
class AlertController : public QWidget
{
    Q_OBJECT
public:
    enum class Style { Alert, ActionSheet };
    enum class ActionStyle { Default, Cancel, Destructive };

    AlertController(const QString &title, const QString &message, Style style = Style::Alert);
    ~AlertController() override;

    void addAction(const QString &title, ActionStyle style = ActionStyle::Default, std::function<void()> handler = {});
    QStringList actionTitles() const;
    QString title() const { return m_title; }
    QString message() const { return m_message; }
    Style style() const { return m_style; }

    // A prompt of the platform's own (the fingerprint check), asked for by
    // `askedBy`: shown on the window's system layer, above the lock screen
    // when the lock asked for it (Window::addSystemOverlay()). Set before
    // present().
    void setSystemPrompt(bool system, const QObject *askedBy = nullptr)
    {
        m_systemPrompt = system;
        m_askedBy = askedBy;
    }

    // Shows it over the window (Window::instance()).
    void present();
    // Closes without running any handler.
    void dismiss();
    bool isPresented() const { return m_presented; }

    // As if the user tapped the action with this title: closes, runs its
    // handler, answers true; false when there is no such action.
    bool triggerAction(const QString &title);

    // Presented and not yet closed, oldest first.
    static QList<AlertController *> visibleAlerts();
    static AlertController *topAlert();

Q_SIGNALS:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Action {
        QString title;
        ActionStyle style;
        std::function<void()> handler;
    };
    void build();
    void layoutCards();
    void close(int actionIndex);
    QWidget *makeActionButton(int index, bool first);

    QString m_title;
    QString m_message;
    Style m_style;
    QList<Action> m_actions;
    bool m_presented = false;
    bool m_closed = false;
    bool m_pressedOnBackdrop = false;
    bool m_systemPrompt = false;
    QPointer<const QObject> m_askedBy;
    QWidget *m_card = nullptr;
    QWidget *m_cancelCard = nullptr;
};
