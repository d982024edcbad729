#pragma once

#include <functional>

class QAbstractAnimation;
class QObject;

// The one speed setting of every animation in the app. Screens ask it for
// their durations, so tests (and anyone who dislikes motion) can make every
// transition instant: an instant duration is 0 ms, and a Qt animation of 0 ms
// jumps to its end value and finishes inside start().
class Animation
{
public:
    // How a run's progress follows time: the phone's ease-out, or one constant rate.
    enum class Curve { EaseOut, Linear };

    static void setInstant(bool instant);
    static bool isInstant();

    // A factor on every duration (1.0 = the phone's own timing). Ignored while instant.
    static void setSpeedFactor(double factor);
    static double speedFactor();

    // Milliseconds for a duration given in seconds; 0 when instant.
    static int duration(double seconds);

    // Runs a 0..1 progress animation of the given length on context: step(p)
    // for each frame and done() at the end. When instant (or seconds <= 0)
    // step(1) and done() run synchronously, before this returns. A destroyed
    // context stops the animation without calling done(). Answers the running
    // animation (nullptr when it already ran); finish(...) on it jumps to the end.
    static QAbstractAnimation *run(QObject *context, double seconds, std::function<void(double progress)> step,
                    std::function<void()> done = {}, Curve curve = Curve::EaseOut);
    // Jumps a running animation to its end (its finished handlers run now).
    static void finish(QAbstractAnimation *animation);
};
