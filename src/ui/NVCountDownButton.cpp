/*
 * Counts a button down with a repeating one-second timer that is made on the first start and
 * reused on restarts. Each tick recomputes the seconds left from the start time and sets the title
 * for both states. stopCountDown halts the timer and sets the finished title.
 */
#include "ui/NVCountDownButton.h"

#include "platform/MainQueue.h"

NVCountDownButton::NVCountDownButton(QWidget *parent)
    : Button(parent)
{
}

NVCountDownButton::~NVCountDownButton() = default;

void NVCountDownButton::startCountDownWithSecond(int totalSecond)
{
    m_totalSecond = totalSecond;
    m_second = totalSecond;
    // A restart reuses the one timer: two timers would tick the same button.
    if (!m_timer)
        m_timer = new RepeatingTimer(this);
    m_startDate = Clock::currentMSecsSinceEpoch();
    m_timer->start(1.0, [this] { timerStart(); });
}

bool NVCountDownButton::isCountingDown() const { return m_timer && m_timer->isActive(); }

void NVCountDownButton::timerStart()
{
    const double elapsed = (Clock::currentMSecsSinceEpoch() - m_startDate) / 1000.0;
    // Elapsed time is rounded: 60 total with 2.6 s elapsed leaves 57. A count of 0 is still shown,
    // and the following tick stops the count-down.
    const int left = m_totalSecond - int(elapsed + 0.5);
    m_second = left;
    if (left < 0) {
        stopCountDown();
        return;
    }
    if (m_changing) {
        setTitle(m_changing(this, left), Normal);
        setTitle(m_changing(this, left), Disabled);
    } else {
        const QString text = QStringLiteral("%1秒").arg(left);
        setTitle(text, Normal);
        setTitle(text, Disabled);
    }
}

void NVCountDownButton::stopCountDown()
{
    // Only a running count-down is stopped, so the finished title is set once per run and the
    // seconds reset to the total.
    if (!isCountingDown())
        return;
    m_timer->stop();
    m_second = m_totalSecond;
    if (m_finished) {
        setTitle(m_finished(this, m_totalSecond), Normal);
        setTitle(m_finished(this, m_totalSecond), Disabled);
    } else {
        setTitle(QStringLiteral("重新获取"), Normal);
        setTitle(QStringLiteral("重新获取"), Disabled);
    }
}

void NVCountDownButton::countDownButtonHandler(TouchedHandler handler)
{
    m_touchedHandler = std::move(handler);
    // The signal is connected once; later calls only swap the handler.
    if (!m_handlerConnected) {
        connect(this, &Button::touchUpInside, this, &NVCountDownButton::touched);
        m_handlerConnected = true;
    }
}

void NVCountDownButton::touched()
{
    if (m_touchedHandler)
        m_touchedHandler(this, tag());
}
