#pragma once

#include <QVariantMap>

// How a payment channel reports an outcome to the screen that started it:
// the service's result dictionary ("ResultCode", and "Message" the text to
// show when it failed) and the event number (MMMEventType).
class NVPaysDelegate
{
public:
    virtual ~NVPaysDelegate() = default;

    virtual void paysResult(const QVariantMap &, qint32 /*remark*/) {}
};

namespace NVPays {

// The "ResultCode" of an operation the escrow service carried out.
inline constexpr int kResultCodeSucceeded = 88;

// Whether a result dictionary reports success; the code comes as a number or as text.
inline bool succeeded(const QVariantMap &result)
{
    return result.value(QStringLiteral("ResultCode")).toInt() == kResultCodeSucceeded;
}

} // namespace NVPays
