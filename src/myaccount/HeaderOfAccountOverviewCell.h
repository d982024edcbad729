#pragma once

#include "AccountOverviewViewModel.h"
#include "platform/TableViewCell.h"

#include <QPointer>

class QAbstractAnimation;
class QLabel;

// The ring chart of the asset statistics with the total in its middle. The
// segments grow together, at one rate, so the ring is drawn as one sweep of
// about durationTime seconds; with no shares it is a full grey ring.
class HeaderOfAccountOverviewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit HeaderOfAccountOverviewCell(QWidget *parent = nullptr);

    void updateWithViewModel(const AccountOverviewViewModel &viewModel);
    void drawRound();
    void startRoundAnimation();

    QLabel *totalNum() const { return m_totalNum; }
    QLabel *describe() const { return m_describe; }
    const std::vector<double> &nums() const { return m_nums; }
    const std::vector<QColor> &colors() const { return m_colors; }
    double startAngle() const { return m_startAngle; }
    double lineWidth() const { return m_lineWidth; }
    // What the ring shows (empty: the grey ring) and how far the sweep has come (0..1).
    const std::vector<RingSegment> &segments() const { return m_segments; }
    double progress() const { return m_progress; }
    // The running sweep (nothing once it has ended).
    QAbstractAnimation *roundAnimation() const;
    // How many times the ring was rebuilt (tests: an unchanged answer redraws nothing).
    int drawCount() const { return m_drawCount; }

    static QColor emptyRingColor(); // #cccccc

protected:
    void paintEvent(QPaintEvent *event) override;
    void layoutSubviews() override;

private:
    QLabel *m_totalNum = nullptr;
    QLabel *m_describe = nullptr;
    std::vector<double> m_nums;
    std::vector<QColor> m_colors;
    float m_durationTime = 1.0f;
    float m_space = 0.005f;
    double m_startAngle = -1.0;
    double m_lineWidth = 10;
    std::vector<RingSegment> m_segments;
    double m_progress = 1.0;
    int m_drawCount = 0;
    QPointer<QAbstractAnimation> m_animation;
};
