#pragma once

// What the API facades hand their callers. Every completion runs once, on the
// main thread, after the error object has shown any failure in the HUD (and
// posted "TokenInvalid" / "FrozenModuleNotice" where the code says so); callers
// act only on errCode() == 1 and otherwise just restore their controls.

#include "core/NvAppError.h"
#include "core/NvPagedData.h"

#include <QJsonObject>

#include <functional>
#include <optional>

namespace Facade {

// The call's data model mapped from the answer's "resData", whatever the
// code; nothing when no answer arrived or "resData" does not map.
template <class Model>
using ModelCompletion = std::function<void(const std::optional<Model> &model, const NvAppError &error)>;

// The answer's "resData" unchanged; nothing when no answer arrived or it has none.
using PayloadCompletion = std::function<void(const std::optional<QJsonObject> &resData, const NvAppError &error)>;

// Just the outcome.
using ErrorCompletion = std::function<void(const NvAppError &error)>;

// One page of a list; nothing when no answer arrived. An answer whose
// "resData" does not map still gives a page: 0, 0 and no items.
template <class Item>
using PagedCompletion = std::function<void(const std::optional<NvPagedData<Item>> &page, const NvAppError &error)>;

// A guarded call whose required argument is absent sends nothing. So that no
// caller waits for ever behind a spinner, it still completes once, on a later
// turn of the main loop, with this code and message. The HUD stays quiet: the
// caller decides whether the user hears of it.
inline constexpr qint64 kMissingArgument = -3;
inline const char kMissingArgumentMessage[] = "请求参数不完整";

} // namespace Facade
