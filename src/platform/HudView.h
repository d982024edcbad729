#pragma once

#include "Hud.h"

#include <QWidget>

class ActivityIndicator;

// Draws the HUD's state: a dark rounded card in the middle of the window with
// a spinner (and optional text), a success/error/info mark with text, or text
// alone. It lets every touch through, like the phone's HUD without a mask.
class HudView : public QWidget
{
    Q_OBJECT
public:
    explicit HudView(QWidget *parent = nullptr);

    void setState(const Hud::State &state);
    Hud::State state() const { return m_state; }
    bool isShowingCard() const { return m_state.kind != Hud::Kind::None; }
    // The card's rectangle in this view's coordinates (empty when nothing shows).
    QRect cardRect() const;
    // What the card's text reads: the state's text in its lines, cut with "…"
    // where it needs more than the card holds.
    QString shownText() const { return m_shownText; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect textRect(const QRect &card) const;
    void placeSpinner();

    Hud::State m_state;
    // The state's text as the card's lines show it.
    QString m_shownText;
    ActivityIndicator *m_spinner = nullptr;
};
