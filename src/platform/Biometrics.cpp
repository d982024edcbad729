#include "Biometrics.h"

#include "Settings.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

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

    auto *dialog = new QDialog(QApplication::activeWindow());
    dialog->setObjectName(QStringLiteral("biometricsDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Touch ID"));
    dialog->setModal(true);
    auto *layout = new QVBoxLayout(dialog);
    auto *label = new QLabel(reason, dialog);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *confirm = buttons->addButton(QStringLiteral("确认指纹"), QDialogButtonBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("biometricsConfirm"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("biometricsCancel"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    const bool guarded = context != nullptr;
    QPointer<QObject> guard(context);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [guarded, guard, callback = std::move(callback)](int result) mutable {
                         if (guarded && guard.isNull())
                             return;
                         const bool ok = result == QDialog::Accepted;
                         deliver(guard.data(), std::move(callback), ok, ok ? NoError : UserCancel);
                     });
    dialog->open();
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
