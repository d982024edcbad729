#pragma once

// The road every facade call follows, shared by the facade sources only:
// parameter building (fixed set, ordered list, defaults, guards), sending
// through NvAppService and turning the outcome into NvAppError plus the value
// of the completion's kind.

#include "api/FacadeCompletions.h"
#include "core/NvAppService.h"
#include "core/NvJsonMapper.h"

#include <QJsonValue>
#include <QString>
#include <QVariantMap>

#include <initializer_list>
#include <optional>
#include <type_traits>
#include <utility>

namespace Facade {

using Text = std::optional<QString>;

// Ordered parameter list: the first absent value ends it, so that key and
// every key after it stay out of the request.
class OrderedParameters
{
public:
    OrderedParameters &add(const QString &key, const Text &value)
    {
        if (!m_ended && value)
            m_params.insert(key, *value);
        else
            m_ended = true;
        return *this;
    }
    QVariantMap parameters() const { return m_params; }

private:
    QVariantMap m_params;
    bool m_ended = false;
};

// The "empty text when absent" default.
// Parameter keys and fixed values are ASCII.
inline QString s(const char *text) { return QString::fromLatin1(text); }

inline QString orEmpty(const Text &value) { return value ? *value : QStringLiteral(""); }

// Base64 of the UTF-8 text (the empty text for an empty or absent one).
inline QString base64(const QString &text) { return NvAppService::base64StringFromText(text); }

// Whether every guarded value is present.
inline bool allPresent(std::initializer_list<const Text *> values)
{
    for (const Text *v : values) {
        if (!*v)
            return false;
    }
    return true;
}

// Completes a guarded call that sent nothing (see kMissingArgument).
void completeWithoutSending(std::function<void(const NvAppError &)> complete);

template <class Completion>
void missingArgument(const QString &operation, Completion completion)
{
    qWarning("%s: a required argument is absent; nothing sent", qPrintable(operation));
    completeWithoutSending([completion = std::move(completion)](const NvAppError &error) {
        if (!completion)
            return;
        if constexpr (std::is_invocable_v<Completion, const NvAppError &>)
            completion(error);
        else
            completion(std::nullopt, error);
    });
}

inline void send(bool get, const QString &path, const QVariantMap &params, NvAppService::Result result)
{
    auto &service = NvAppService::sharedInstance();
    if (get)
        service.sendGetRequestToURL(path, params, std::move(result));
    else
        service.sendPostRequestToURL(path, params, std::move(result));
}

inline QJsonValue resDataOf(const std::optional<NvAppServiceResult> &envelope)
{
    if (!envelope || !envelope->resData)
        return QJsonValue(QJsonValue::Undefined);
    return QJsonValue(*envelope->resData);
}

// Data that do not map, out-of-range numbers included, give no model while
// the answer keeps the code the server sent: a figure no amount, rate or time
// can be never reaches a screen, and an unusual answer never turns into an
// error of the app's own. Only the system log hears of it.
void noteUnmappedData(const QString &path, int mapping);

// Model completion.
template <class Model>
void model(const QString &path, const QVariantMap &params, ModelCompletion<Model> completion, bool get = false)
{
    send(get, path, params,
         [path, completion = std::move(completion)](const std::optional<NvServiceError> &transport,
                                                    const std::optional<NvAppServiceResult> &envelope) {
             std::optional<Model> value;
             int mapping = NvJson::NoError;
             if (envelope)
                 value = NvJson::fromJson<Model>(resDataOf(envelope), &mapping);
             noteUnmappedData(path, mapping);
             const NvAppError error(envelope, transport);
             if (completion)
                 completion(value, error);
         });
}

// Payload completion.
inline void payload(const QString &path, const QVariantMap &params, PayloadCompletion completion, bool get = false)
{
    send(get, path, params,
         [completion = std::move(completion)](const std::optional<NvServiceError> &transport,
                                              const std::optional<NvAppServiceResult> &envelope) {
             const NvAppError error(envelope, transport);
             if (completion)
                 completion(envelope ? envelope->resData : std::nullopt, error);
         });
}

// Error completion.
inline void errorOnly(const QString &path, const QVariantMap &params, ErrorCompletion completion, bool get = false)
{
    send(get, path, params,
         [completion = std::move(completion)](const std::optional<NvServiceError> &transport,
                                              const std::optional<NvAppServiceResult> &envelope) {
             const NvAppError error(envelope, transport);
             if (completion)
                 completion(error);
         });
}

// Paged completion from a list model with "pageNumber", "pageCount" and "list".
template <class ListModel, class Item>
void paged(const QString &path, const QVariantMap &params, PagedCompletion<Item> completion)
{
    send(false, path, params,
         [path, completion = std::move(completion)](const std::optional<NvServiceError> &transport,
                                                    const std::optional<NvAppServiceResult> &envelope) {
             // An answer whose list does not map still gives a page, an empty one.
             std::optional<NvPagedData<Item>> page;
             int mapping = NvJson::NoError;
             if (envelope) {
                 page.emplace();
                 if (auto list = NvJson::fromJson<ListModel>(resDataOf(envelope), &mapping))
                     *page = NvPagedData<Item>::fromListModel(std::move(*list));
             }
             noteUnmappedData(path, mapping);
             const NvAppError error(envelope, transport);
             if (completion)
                 completion(page, error);
         });
}

inline QVariantMap pageParameters(qint64 page) { return {{QStringLiteral("page"), page}}; }

} // namespace Facade
