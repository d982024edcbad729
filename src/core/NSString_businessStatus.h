#pragma once

#include <QString>

namespace businessStatus {

// The status text of a loan product; a null QString for 10 and for statuses
// outside -2..11.
QString fullStatusWithProductStatus(int status);

} // namespace businessStatus
