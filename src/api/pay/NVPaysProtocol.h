#pragma once

#include <QJsonObject>

class ViewController;

// The operations a payment channel offers. Each takes the presenting screen
// and the server's payment parameters (the "resData" of the preparing call,
// handed over unchanged). All optional: a channel overrides what it offers.
class NVPaysProtocol
{
public:
    virtual ~NVPaysProtocol() = default;

    virtual void realnameWithViewController(ViewController *, const QJsonObject &) {}
    virtual void rechargeWithViewController(ViewController *, const QJsonObject &) {}
    virtual void cashWithViewController(ViewController *, const QJsonObject &) {}
    virtual void investWithViewController(ViewController *, const QJsonObject &) {}
    virtual void addBankWithViewController(ViewController *, const QJsonObject &) {}
    virtual void authorizationWithViewController(ViewController *, const QJsonObject &) {}
};
