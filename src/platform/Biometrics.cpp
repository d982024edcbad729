#include "Biometrics.h"

#include "Settings.h"

#include "AlertController.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>
#include <optional>

namespace {

struct DoubleState {
    bool enabled = false;
    std::optional<bool> available; // unset: the setting decides
    int unavailableError = Biometrics::NotAvailable;
    bool success = true;
    int errorCode = Biometrics::NoError;
    int evaluations = 0;
    QString lastReason;
};

DoubleState &testDouble()
{
    static DoubleState s;
    return s;
}

void deliver(QObject *context, Biometrics::Callback callback, bool success, int errorCode)
{
    const bool guarded = context != nullptr;
    QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        qApp,
        [guarded, guard, callback = std::move(callback), success, errorCode] {
            if (guarded && guard.isNull())
                return;
            if (callback)
                callback(success, errorCode);
        },
        Qt::QueuedConnection);
}

} // namespace

bool Biometrics::canEvaluate(int *errorCode)
{
    const auto &d = testDouble();
    bool available = Settings::biometricsAvailable();
    int error = NotAvailable;
    if (d.enabled && d.available.has_value()) {
        available = *d.available;
        error = d.unavailableError;
    }
    if (errorCode)
        *errorCode = available ? NoError : error;
    return available;
}

void Biometrics::evaluate(const QString &reason, QObject *context, Callback callback)
{
    int error = NoError;
    if (!canEvaluate(&error)) {
        deliver(context, std::move(callback), false, error);
        return;
    }
    auto &d = testDouble();
    if (d.enabled) {
        ++d.evaluations;
        d.lastReason = reason;
        deliver(context, std::move(callback), d.success, d.success ? NoError : d.errorCode);
        return;
    }

    // Drawn inside the app's window like every other alert (a card over the
    // dimmed screen, which takes the touches while it shows), not as a
    // top-level of its own that a window manager may place anywhere or, with
    // none, paint as a bare box over the window.
    auto *prompt = new AlertController(QStringLiteral("Touch ID"), reason);
    prompt->setObjectName(QStringLiteral("biometricsPrompt"));
    // The phone's own prompt: above every screen, the lock screen's too when
    // the lock asked for it.
    prompt->setSystemPrompt(true, context);
    const bool guarded = context != nullptr;
    QPointer<QObject> guard(context);
    auto pending = std::make_shared<Callback>(std::move(callback));
    const auto answer = [guarded, guard, pending](bool ok) {
        if (guarded && guard.isNull())
            return;
        deliver(guard.data(), std::move(*pending), ok, ok ? NoError : UserCancel);
    };
    prompt->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Cancel, [answer] { answer(false); });
    prompt->addAction(QStringLiteral("确认指纹"), AlertController::ActionStyle::Default, [answer] { answer(true); });
    // Nobody is left to answer: the prompt goes with the one who asked.
    if (context)
        QObject::connect(context, &QObject::destroyed, prompt, &AlertController::dismiss);
    prompt->present();
}

void Biometrics::setTestDouble(bool enabled) { testDouble().enabled = enabled; }

void Biometrics::setTestAvailability(bool available, int errorCode)
{
    auto &d = testDouble();
    d.enabled = true;
    d.available = available;
    d.unavailableError = errorCode;
}

void Biometrics::setTestAnswer(bool success, int errorCode)
{
    auto &d = testDouble();
    d.enabled = true;
    d.success = success;
    d.errorCode = errorCode;
}

int Biometrics::testEvaluationCount() { return testDouble().evaluations; }
QString Biometrics::testLastReason() { return testDouble().lastReason; }
void Biometrics::resetForTests() { testDouble() = DoubleState(); }
