/*
 * Keeps one process-wide speed setting and turns it into millisecond durations. run() either
 * builds a self-deleting 0..1 QVariantAnimation owned by the context, or, when the duration comes
 * out 0, calls step(1) and done() before returning.
 */
#include "Animation.h"

#include <QEasingCurve>
#include <QVariantAnimation>

#include <cmath>

namespace {

// Shared by every caller through settings(): a function-local static, so it exists before its
// first use.
struct AnimationSettings {
    bool instant = false;
    double factor = 1.0;
};

AnimationSettings &settings()
{
    static AnimationSettings s;
    return s;
}

} // namespace

void Animation::setInstant(bool instant) { settings().instant = instant; }
bool Animation::isInstant() { return settings().instant; }

// A zero or negative factor falls back to 1.0, so a duration is never negative.
void Animation::setSpeedFactor(double factor) { settings().factor = factor > 0 ? factor : 1.0; }
double Animation::speedFactor() { return settings().factor; }

int Animation::duration(double seconds)
{
    if (settings().instant || seconds <= 0)
        return 0;
    // Example: 0.35 s at factor 2.0 gives lround(700.0) = 700 ms. While instant, the factor is
    // never read.
    return int(std::lround(seconds * 1000.0 * settings().factor));
}

QAbstractAnimation *Animation::run(QObject *context, double seconds, std::function<void(double)> step, std::function<void()> done,
                                   Curve curve)
{
    const int ms = duration(seconds);
    // A null context also takes the synchronous path: there would be no parent to own the
    // animation.
    if (ms <= 0 || !context) {
        if (step)
            step(1.0);
        if (done)
            done();
        return nullptr;
    }
    auto *animation = new QVariantAnimation(context);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(ms);
    animation->setEasingCurve(curve == Curve::Linear ? QEasingCurve::Linear : QEasingCurve::OutCubic);
    if (step) {
        QObject::connect(animation, &QVariantAnimation::valueChanged, animation,
                         [step](const QVariant &value) { step(value.toDouble()); });
    }
    QObject::connect(animation, &QAbstractAnimation::finished, animation, [done] {
        if (done)
            done();
    });
    // DeleteWhenStopped frees it after finished, so the returned pointer dangles once the
    // animation ends.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

void Animation::finish(QAbstractAnimation *animation)
{
    // Setting the time to the total duration makes Qt stop it and emit finished, so done() runs
    // now. A stopped animation is left alone.
    if (animation && animation->state() != QAbstractAnimation::Stopped)
        animation->setCurrentTime(animation->totalDuration());
}
