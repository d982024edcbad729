#pragma once

#include "api/models/AccountModels.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

// One coloured stretch of the asset ring, in fractions of the full ring
// (0 = the path's start, 1 = one full turn), and how long its stroke takes to
// grow from the start of the ring to its end.
struct RingSegment {
    double start = 0;
    double end = 0;
    QColor color;
    double duration = 0; // seconds
    bool operator==(const RingSegment &) const = default;
};

// What the asset statistics show: the total in the middle of a ring whose
// segments are the shares of the available balance, the frozen amount and the
// amount still to be collected, largest first, and one row per part.
struct AccountOverviewViewModel {
    float durationTime = 1.0f; // seconds for the whole ring
    float space = 0.005f;      // gap after each segment, fraction of the ring
    QString totalNum;
    QString describe;
    std::vector<QColor> colors; // drawing order
    std::vector<double> nums;   // shares of the total, drawing order
    double lineWidth = 30;
    QList<QVariantMap> listType; // "color", "describe", "number", "other"

    // Units of π radians: where the ring's path starts, so that the largest
    // (first) segment is centred at the bottom.
    double startAngle() const { return nums.empty() ? 0.5 : nums.front() + 0.5; }

    // Without a model (no answer yet) every figure reads as
    // FormatNumber::unknownFigure() and the ring has no shares.
    static AccountOverviewViewModel initWithModel(const std::optional<AccountModel> &model);

    // The shares of available, frozen and to-be-collected in the total, each
    // within [0, 1]. All zero when the account holds nothing or when the total
    // is not positive (a share of nothing has no meaning; the ring goes grey).
    static std::vector<double> shares(const AccountModel &model);
    // Drops zero shares and orders the rest from largest to smallest; equal
    // shares keep their order. Colours travel with their shares.
    void deleteTempData();

    // The segments of the ring for shares in drawing order: with n shares the
    // gap g is `space` (none for a single share), each segment is
    // g + p × (1 − g × n) long and drawn up to its length less g. No shares:
    // no segments (the ring shows grey).
    static std::vector<RingSegment> ringSegments(const std::vector<double> &nums, const std::vector<QColor> &colors,
                                                 double space, double durationTime);
    std::vector<RingSegment> ringSegments() const { return ringSegments(nums, colors, space, durationTime); }

    static QColor availableColor(); // #25B5F7
    static QColor frozenColor();    // #2BCD82
    static QColor collectColor();   // #FE9837
};
