#pragma once

#include <QVariantMap>

// How a payment channel reports an outcome to the screen that started it:
// the service's result dictionary ("ResultCode" 88 means success, "Message"
// the text to show otherwise) and the event number (MMMEventType).
class NVPaysDelegate
{
public:
    virtual ~NVPaysDelegate() = default;

    virtual void paysResult(const QVariantMap &, qint32 /*remark*/) {}
};
