#pragma once

#include <QPointer>
#include <QWidget>

class ScaleEffect;

// A pop-up over the whole window: a dimmed backdrop (black, alpha 0.5) that
// swallows taps, and whatever a subclass puts on it. show() lays it into the
// window's overlay layer; dismiss() takes it out again. The pop-in and
// shrink-away animations scale the whole alert about its centre. Closed from
// outside (QWidget::close(), as the lock screen does when it comes) it goes
// at once and passes no answer on.
class CustomAlertView : public QWidget
{
    Q_OBJECT
public:
    explicit CustomAlertView(QWidget *parent = nullptr);
    ~CustomAlertView() override;

    bool isShowing() const { return m_showing; }
    // A subclass asks this before it passes a button's answer on: true once per
    // show, and never after the alert started to close (a second click of a
    // double click lands while it shrinks away).
    bool takeAnswer();
    void show(bool animated);
    void dismiss(bool animated);

    // The current scale of the alert (1 = identity, 0 = shrunk away).
    qreal transformScale() const;
    QWidget *backdrop() const { return m_backdrop; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void commonInit();
    void setTransformScale(qreal scale);
    void releaseWindow();

    bool m_showing = false;
    bool m_answered = false;
    QWidget *m_backdrop = nullptr;
    ScaleEffect *m_effect = nullptr;
    quint64 m_animationGeneration = 0;
};
