#pragma once

// The payment channel for the MoneyMoreMore escrow service: hands the
// server's payment parameters to the escrow SDK (platform/EscrowSdk.h), signs
// and encrypts for it with the keys of the parameters' "extraData", and passes
// the SDK's result on to its delegate.
//
// Use: make one with std::make_shared (the SDK's callbacks keep it alive until
// the result arrives, so the screen need not), set the delegate, call the
// operation with the payload of P2PFundsService::payAuthorizationWith().
// Parameters: "paymentData" (passed to the SDK unchanged), "paymentUrl" (the
// service address used unless "extraData"."production" is non-zero),
// "extraData" with "production", "publickey" (Base64 DER) and "privatekey"
// (PEM or Base64 DER, see EscrowSdk::rsaSign). The keys are used, never kept
// or logged.

#include "api/pay/NVPaysDelegate.h"
#include "api/pay/NVPaysProtocol.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <memory>

class QObject;

// The SDK's event numbers, also the "remark" of a result.
enum MMMEventType : qint32 {
    MMMEventRealname = 1,
    MMMEventInvest = 2,
    MMMEventRecharge = 3,
    MMMEventCash = 4,
    MMMEventAuthorization = 5,
    MMMEventAddBank = 6,
};

class MMMPay : public NVPaysDelegate, public NVPaysProtocol, public std::enable_shared_from_this<MMMPay>
{
public:
    MMMPay() = default;

    void realnameWithViewController(ViewController *screen, const QJsonObject &parameter) override;
    void rechargeWithViewController(ViewController *screen, const QJsonObject &parameter) override;
    void cashWithViewController(ViewController *screen, const QJsonObject &parameter) override;
    void investWithViewController(ViewController *screen, const QJsonObject &parameter) override;
    void addBankWithViewController(ViewController *screen, const QJsonObject &parameter) override;
    void authorizationWithViewController(ViewController *screen, const QJsonObject &parameter) override;

    // Starts the SDK for the event. The screen is not used: the SDK presents
    // its own. A non-zero "production" leaves the SDK on its own address;
    // otherwise the event is pointed at "paymentUrl".
    void viewController(ViewController *screen, const QJsonObject &parameter, qint32 event);

    // Whether "paymentUrl" can serve as the service address: an absolute https
    // URL with a host and no user info.
    static bool isUsablePaymentUrl(const QString &text);

    // The text encrypted with "publickey" (PKCS#1 v1.5), as Base64.
    static QString encryptWithString(const QString &text, const QJsonObject &extraData);
    // The signature of the text made with "privatekey", as Base64.
    static QString doRsa(const QString &text, const QJsonObject &extraData);

    // The delegate is not owned. When it is also a QObject, a result arriving
    // after it was destroyed is dropped instead of reaching a dead screen.
    NVPaysDelegate *delegate() const;
    void setDelegate(NVPaysDelegate *delegate);
    bool isTestService() const { return m_isTestService; }
    void setIsTestService(bool on) { m_isTestService = on; }

private:
    void deliver(const QVariantMap &result, qint32 event) const;

    bool m_isTestService = false;
    NVPaysDelegate *m_delegate = nullptr;
    bool m_delegateIsObject = false;
    QPointer<QObject> m_delegateObject;
};
