#pragma once

#include "platform/Button.h"

#include <QVariant>

#include <functional>

class RepeatingTimer;

// A get-code button that counts down once a second. The seconds left come
// from the app clock's time since the start, so a late tick skips numbers
// rather than falling behind. Titles come from the owner's callbacks; the
// enabled state is the owner's business.
class NVCountDownButton : public Button
{
    Q_OBJECT
public:
    using CountDownChanging = std::function<QString(NVCountDownButton *button, int second)>;
    using CountDownFinished = std::function<QString(NVCountDownButton *button, int totalSecond)>;
    using TouchedHandler = std::function<void(NVCountDownButton *button, int tag)>;

    explicit NVCountDownButton(QWidget *parent = nullptr);
    ~NVCountDownButton() override;

    // Starts (or restarts) the count-down; the first tick comes a second later.
    void startCountDownWithSecond(int totalSecond);
    void countDownChanging(CountDownChanging callback) { m_changing = std::move(callback); }
    void countDownFinished(CountDownFinished callback) { m_finished = std::move(callback); }
    void stopCountDown();
    void countDownButtonHandler(TouchedHandler handler);

    int second() const { return m_second; }
    int totalSecond() const { return m_totalSecond; }
    bool isCountingDown() const;
    qint64 startDate() const { return m_startDate; }

    QVariant userInfo() const { return m_userInfo; }
    void setUserInfo(const QVariant &info) { m_userInfo = info; }

private:
    void timerStart();
    void touched();

    int m_second = 0;
    int m_totalSecond = 0;
    RepeatingTimer *m_timer = nullptr;
    qint64 m_startDate = 0; // ms on the app clock
    CountDownChanging m_changing;
    CountDownFinished m_finished;
    TouchedHandler m_touchedHandler;
    bool m_handlerConnected = false;
    QVariant m_userInfo;
};
