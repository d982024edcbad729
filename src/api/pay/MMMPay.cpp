/*
 * Starts the escrow SDK for one of six payment events and routes its callbacks back. Each public
 * operation funnels into viewController with its own event number. viewController points the SDK
 * at "paymentUrl" unless production is set, then hands over two callbacks. One signs or encrypts
 * text with the keys in "extraData"; the other logs the result and passes it to the delegate.
 * setDelegate sets the delegate pointer and its QObject tracking together, and deliver reads them.
 */
#include "api/pay/MMMPay.h"

#include "core/NSDictionary_ValueAccess.h"
#include "core/NvAppService.h"
#include "core/NvLogMask.h"
#include "platform/EscrowSdk.h"

#include <QObject>
#include <QUrl>
#include <QtDebug>

void MMMPay::realnameWithViewController(ViewController *screen, const QJsonObject &parameter)
{
    viewController(screen, parameter, MMMEventRealname);
}

void MMMPay::rechargeWithViewController(ViewController *screen, const QJsonObject &parameter)
{
    viewController(screen, parameter, MMMEventRecharge);
}

void MMMPay::cashWithViewController(ViewController *screen, const QJsonObject &parameter)
{
    viewController(screen, parameter, MMMEventCash);
}

void MMMPay::investWithViewController(ViewController *screen, const QJsonObject &parameter)
{
    viewController(screen, parameter, MMMEventInvest);
}

void MMMPay::addBankWithViewController(ViewController *screen, const QJsonObject &parameter)
{
    viewController(screen, parameter, MMMEventAddBank);
}

void MMMPay::authorizationWithViewController(ViewController *screen, const QJsonObject &parameter)
{
    viewController(screen, parameter, MMMEventAuthorization);
}

void MMMPay::viewController(ViewController *, const QJsonObject &parameter, qint32 event)
{
    // A missing or non-object entry reads as an empty object, so the key lookups made later in the
    // callbacks yield empty strings.
    const QJsonObject extraData = parameter.value(QStringLiteral("extraData")).toObject();
    const qint64 production = ValueAccess::integerValueForKey(extraData, QStringLiteral("production"));
    const QJsonObject paymentData = parameter.value(QStringLiteral("paymentData")).toObject();
    if (production == 0) {
        // The card and ID numbers go to this address: only an https one is
        // taken. Any other leaves the event without an address, which the SDK
        // answers with its failure instead of sending anything.
        const QString paymentUrl = parameter.value(QStringLiteral("paymentUrl")).toString();
        EscrowSdk::setServiceURL(isUsablePaymentUrl(paymentUrl) ? paymentUrl : QString(), event);
    }

    // The SDK's callbacks keep this object (and so the delegate link) until the result.
    std::shared_ptr<MMMPay> self = weak_from_this().lock();
    // When this object is not held by a shared_ptr, the callbacks keep a copy instead. The copy
    // carries the delegate pointer and its tracking, so the result still reaches the same
    // delegate, but later setDelegate calls on this object do not affect it.
    if (!self)
        self = std::make_shared<MMMPay>(*this);
    EscrowSdk::setParams(
        paymentData, event,
        [self, extraData](const QString &text, bool sign) {
            // The SDK's flag picks the key: true signs with "privatekey", false encrypts with
            // "publickey".
            return sign ? doRsa(text, extraData) : encryptWithString(text, extraData);
        },
        [self](const QVariantMap &result, qint32 resultEvent) { self->deliver(result, resultEvent); });
}

bool MMMPay::isUsablePaymentUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    // The trimmed comparison refuses text with leading or trailing spaces, and the user-info check
    // refuses text with credentials before the host, even when either would otherwise parse.
    return !text.isEmpty() && text == text.trimmed() && url.isValid()
           && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !url.host().isEmpty()
           && url.userInfo().isEmpty();
}

void MMMPay::deliver(const QVariantMap &result, qint32 event) const
{
    // The escrow service's result: only what the line keeps of it is masked.
    qInfo().noquote() << "\n ---- MMMPayResult Start ---- \n"
                      << NvLogMask::describeMaskedForLine(result, NvAppService::kMaximumLoggedCharacters);
    // A QObject delegate that was destroyed leaves the QPointer null while m_delegateIsObject
    // stays true. The result is then dropped with a warning instead of calling through a dangling
    // pointer.
    if (m_delegate && m_delegateIsObject && !m_delegateObject)
        qWarning("\n Warning:NVPaysDelegate 已释放，结果未送达");
    else if (m_delegate)
        m_delegate->paysResult(result, event);
    else
        qWarning("\n Warning:NVPaysDelegate 未实现");
    qInfo("\n ---- MMMPayResult End ---- \n");
}

QString MMMPay::encryptWithString(const QString &text, const QJsonObject &extraData)
{
    return EscrowSdk::rsaEncrypt(text, extraData.value(QStringLiteral("publickey")).toString());
}

QString MMMPay::doRsa(const QString &text, const QJsonObject &extraData)
{
    return EscrowSdk::rsaSign(text, extraData.value(QStringLiteral("privatekey")).toString());
}

NVPaysDelegate *MMMPay::delegate() const { return m_delegate; }

void MMMPay::setDelegate(NVPaysDelegate *delegate)
{
    m_delegate = delegate;
    QObject *object = dynamic_cast<QObject *>(delegate);
    // The flag is kept because a null QPointer alone cannot tell a plain delegate from a destroyed
    // QObject one; passing nullptr clears both.
    m_delegateIsObject = object != nullptr;
    m_delegateObject = object;
}
