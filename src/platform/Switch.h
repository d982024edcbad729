#pragma once

#include <QAbstractButton>
#include <QColor>

class QVariantAnimation;

// The on/off toggle (51x31). A tap flips it with a short slide and sends
// valueChanged(); setOn() from code sends nothing.
class Switch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit Switch(QWidget *parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on, bool animated = false);

    void setOnTintColor(const QColor &color);
    QColor onTintColor() const { return m_onTint; }
    void setThumbTintColor(const QColor &color);

    QSize sizeHint() const override { return {51, 31}; }

Q_SIGNALS:
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    void animateTo(bool on, bool animated);

    QColor m_onTint = QColor(0x4c, 0xd9, 0x64);
    QColor m_thumbTint = Qt::white;
    double m_position = 0.0; // 0 = off, 1 = on
    QVariantAnimation *m_animation = nullptr;
};
