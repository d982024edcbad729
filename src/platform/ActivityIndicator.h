#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// The spinning wheel of twelve spokes (HUD, pull-to-refresh, load-more).
// The rotation is cosmetic and runs on a plain Qt timer only while shown.
class ActivityIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit ActivityIndicator(QWidget *parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }

    // Hidden while stopped (the default, as on the phone).
    void setHidesWhenStopped(bool hides);
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }

    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateTimer();

    QTimer *m_timer = nullptr;
    QColor m_color = QColor(0x8e, 0x8e, 0x93);
    int m_phase = 0;
    bool m_animating = false;
    bool m_hidesWhenStopped = true;
};
