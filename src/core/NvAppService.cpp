/*
 * Sends the client's API calls and turns each reply into an outcome for the caller. Each sender
 * adds the common parameters and signature, then encodes them for its kind: form body, query
 * string, multipart or JSON. It hands the request to Network with that kind's rules and traces a
 * masked request line under a per-request id. When the reply finishes, settle logs it and
 * outcomeOf classifies it as a size, deadline, HTTP status, transport, content-type or JSON
 * failure, or as an answer. Envelope senders then map the answer onto NvAppServiceResult, while
 * the upload returns the raw JSON. Server URLs, keys, deadlines and the switch state live in the
 * singleton and are shared by every request.
 */
#include "NvAppService.h"

#include "NvAppLogger.h"
#include "NvAppUserProfile.h"
#include "NvJsonMapper.h"
#include "NvLogMask.h"
#include "platform/Bundle.h"
#include "platform/Network.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>

namespace {

QString withTrailingSlash(const QString &url)
{
    // A base of host/api becomes host/api/, and one already ending in a slash is kept, so
    // urlStringWithAPI can join it to a path directly.
    if (url.endsWith(QLatin1Char('/')))
        return url;
    return url + QLatin1Char('/');
}

// Lowercase hex without padding, so 255 gives 0xff; it ties a request's trace line to its answer's
// line in the log.
QString idText(quint32 id) { return QStringLiteral("0x") + QString::number(id, 16); }

NvServiceError transportError(QNetworkReply::NetworkError error, const QString &text)
{
    // Any Qt error not listed keeps Unknown, and the reply's error string becomes the description.
    qint64 code = NvServiceError::Unknown;
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        code = NvServiceError::CannotConnectToHost;
        break;
    case QNetworkReply::RemoteHostClosedError:
        code = NvServiceError::ConnectionLost;
        break;
    case QNetworkReply::HostNotFoundError:
        code = NvServiceError::CannotFindHost;
        break;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // how the transfer time-out ends a reply (the guard's own ends are told apart first)
        code = NvServiceError::TimedOut;
        break;
    case QNetworkReply::SslHandshakeFailedError:
        code = NvServiceError::SecureConnectionFailed;
        break;
    case QNetworkReply::ProtocolUnknownError:
        code = NvServiceError::UnsupportedUrl;
        break;
    case QNetworkReply::ProtocolInvalidOperationError:
        code = NvServiceError::BadUrl;
        break;
    default:
        break;
    }
    return NvServiceError::transport(code, text);
}

QString errorText(const NvServiceError &error)
{
    // Code 5 with description t gives: Error Code=5 "t".
    return QStringLiteral("Error Code=%1 \"%2\"").arg(error.code).arg(error.description);
}

// A request's parameters may carry what a server sent before: only what the
// line keeps of them is masked, once (the line is written as masked already).
QString logText(const QVariantMap &parameters)
{
    return NvLogMask::describeMaskedForLine(parameters, NvAppService::kMaximumLoggedCharacters);
}
// File path lists are described as a JSON array under the same character bound.
QString logText(const QStringList &list)
{
    return NvLogMask::describeMaskedForLine(QJsonArray::fromStringList(list), NvAppService::kMaximumLoggedCharacters);
}
// Paths are masked as URLs and cut to the same bound as parameters.
QString logPath(const QString &path) { return NvLogMask::maskedUrlForLine(path, NvAppService::kMaximumLoggedCharacters); }

// Runs fn on a later turn of the main event loop (never inside the caller).
void later(std::function<void()> fn)
{
    // Queued on the application object, so fn runs only after control returns to the event loop,
    // never inside the caller's stack.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

} // namespace

NvAppService &NvAppService::sharedInstance()
{
    // Never destroyed: replies in flight refer to it until they finish.
    static NvAppService *service = new NvAppService;
    return *service;
}

void NvAppService::resetForTests()
{
    // Returns the singleton to test defaults: mock on, the production server off, the switch not
    // yet done, default deadlines and answer bound, and no login presenter. With the base cleared,
    // urlStringWithAPI yields bare paths until a server is set again.
    m_schemeAndHostName.clear();
    m_mockData.reset();
    m_enableMock = true;
    m_useProductionServer = false;
    m_isChange = false;
    m_isHttps = false;
    m_developmentServer.clear();
    m_productionServer.clear();
    m_imageServer.clear();
    m_appKey = QStringLiteral("");
    m_appSecret = QStringLiteral("");
    m_trackerServer.clear();
    m_postDeadlineMs = kPostTimeoutMs;
    m_getDeadlineMs = kGetTimeoutMs;
    m_uploadDeadlineMs = kUploadTimeoutMs;
    m_maximumAnswerBytes = kMaximumAnswerBytes;
    setLoginPresenter(nullptr);
}

void NvAppService::setDeadlinesForTests(int postMs, int getMs, int uploadMs)
{
    // Zero or a negative value restores the default instead of removing the deadline; (0, 500, -1)
    // changes only the GET deadline, to 500 ms.
    m_postDeadlineMs = postMs > 0 ? postMs : kPostTimeoutMs;
    m_getDeadlineMs = getMs > 0 ? getMs : kGetTimeoutMs;
    m_uploadDeadlineMs = uploadMs > 0 ? uploadMs : kUploadTimeoutMs;
}

int NvAppService::deadlineMs(Kind kind) const
{
    switch (kind) {
    case Kind::Post:
    // JSON posts share the POST deadline.
    case Kind::JsonPost:
        return m_postDeadlineMs;
    case Kind::Get:
        return m_getDeadlineMs;
    case Kind::Upload:
        return m_uploadDeadlineMs;
    }
    // Reached only for a Kind value outside the enum's cases.
    return m_postDeadlineMs;
}

Network::Rules NvAppService::rules(Kind kind) const
{
    // Every request of one kind gets the API rules with that kind's deadline, capped at
    // m_maximumAnswerBytes.
    return Network::Rules::api(deadlineMs(kind)).boundedTo(m_maximumAnswerBytes);
}

void NvAppService::configureFromSettings()
{
    // Both server setters recompute the base through updateSchemeAndHostName, and both keep the
    // trailing slash the base needs.
    setUseProductionServer(true);
    setDevelopmentServer(Settings::testServer());
    setProductionServer(Settings::apiServer());
    setEnableMock(false);
    setAppKey(Settings::appKey());
    setAppSecret(Settings::appSecret());
    setImageServer(QStringLiteral(""));
}

void NvAppService::setDevelopmentServer(const QString &url)
{
    m_developmentServer = withTrailingSlash(url);
    updateSchemeAndHostName();
}

void NvAppService::setProductionServer(const QString &url)
{
    m_productionServer = withTrailingSlash(url);
    updateSchemeAndHostName();
}

// The base is taken from m_productionServer; each server setter calls this, so it is current after
// either one.
void NvAppService::updateSchemeAndHostName() { m_schemeAndHostName = m_productionServer; }

QString NvAppService::urlStringWithAPI(const QString &path) const
{
    // One leading slash is dropped because the base ends in one: base host/api/ with path
    // /user/info gives host/api/user/info.
    const QString relative = path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
    return m_schemeAndHostName + relative;
}

QUrl NvAppService::urlWithAPI(const QString &path) const { return QUrl(urlStringWithAPI(path)); }

QVariantMap NvAppService::dictionaryByAddingCommonParameters(const QVariantMap &parameters) const
{
    // Caller values win for appkey, ts, versionNumber, mobileType and signa, but oauthToken and
    // userId are overwritten whenever the profile is logged on.
    QVariantMap all = parameters;
    if (!all.contains(QStringLiteral("appkey")))
        all.insert(QStringLiteral("appkey"), m_appKey);
    // The time stamp is read once and serves both the ts parameter and the signature.
    const QString ts = currentTimeStamp();
    if (!all.contains(QStringLiteral("ts")))
        all.insert(QStringLiteral("ts"), ts);
    const NvAppUserProfile &profile = NvAppUserProfile::sharedInstance();
    if (profile.isLogon()) {
        all.insert(QStringLiteral("oauthToken"), profile.oauthToken());
        // A logged-on profile always has a user id after a login; send the
        // empty text rather than nothing when an old file lacked one.
        all.insert(QStringLiteral("userId"), profile.userId().isNull() ? QStringLiteral("") : profile.userId());
    }
    if (!all.contains(QStringLiteral("versionNumber"))) {
        // The version is sent only when the bundle has a non-empty short version; otherwise the
        // key is left out.
        const QVariant version = Bundle::infoValue(QStringLiteral("CFBundleShortVersionString"));
        if (version.isValid() && !version.toString().isEmpty())
            all.insert(QStringLiteral("versionNumber"), version.toString());
    }
    if (!all.contains(QStringLiteral("mobileType")))
        all.insert(QStringLiteral("mobileType"), QStringLiteral("1"));
    // Signed with this ts even when the caller brought its own "ts".
    if (!all.contains(QStringLiteral("signa")))
        all.insert(QStringLiteral("signa"), sginaWithTimeStamp(ts));
    return all;
}

QString NvAppService::sginaWithTimeStamp(const QString &timeStamp) const
{
    // Two chained md5WithString calls: one over the secret followed by the time stamp, then one
    // over that result followed by the app key. The final text is upper-cased, and a different ts
    // gives a different signature.
    const QString a = md5WithString(m_appSecret + timeStamp);
    const QString b = md5WithString(a + m_appKey);
    return b.toUpper();
}

QString NvAppService::parameterText(const QVariant &value)
{
    // Bools are sent as 1 or 0 and floating values in shortest form, so 2.0 is sent as 2 and 0.1
    // as 0.1; any other type uses QVariant's text conversion.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
}

QByteArray NvAppService::formEncode(const QVariantMap &parameters)
{
    QByteArray out;
    // QVariantMap iterates in key order, so parameters appear sorted by key: {b: 1, a: "x y"}
    // encodes as a=x%20y&b=1.
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(it.key());
        out += '=';
        out += QUrl::toPercentEncoding(parameterText(it.value()));
    }
    return out;
}

QNetworkRequest NvAppService::makeRequest(const QUrl &url, Kind kind)
{
    QNetworkRequest request(url);
    // Only the two POST kinds set a content type here; GET and upload requests set none in this
    // method.
    switch (kind) {
    case Kind::Post:
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        break;
    case Kind::JsonPost:
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        break;
    case Kind::Get:
    case Kind::Upload:
        // The deadline is the rule set's (rules()), enforced by the network
        // layer from the request's start.
        break;
    }
    // Lists the same four media types that outcomeOf accepts in an answer.
    request.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json, text/json, text/javascript, text/plain"));
    return request;
}

quint32 NvAppService::nextRequestId()
{
    // Seeded randomly once per process, then counted up; on wrapping past the largest value it
    // skips 0, so no id is 0.
    static quint32 next = QRandomGenerator::global()->generate();
    if (++next == 0)
        ++next;
    return next;
}

void NvAppService::trace(quint32, const QString &line) const
{
    // Every traced line is written as already masked, so each caller builds it only from logText,
    // logPath or NvLogMask output.
    NvAppLogger::sharedInstance().traceWithFormat(line, NvAppLogger::Masked::Yes);
}

NvAppService::Outcome NvAppService::outcomeOf(QNetworkReply *reply)
{
    Outcome out;
    // Checks run in a fixed order and the first match wins: size bound, deadline, HTTP status, Qt
    // error, content type, then JSON.
    if (Network::answerTooLarge(reply)) {
        out.error = NvServiceError::transport(NvServiceError::DataLengthExceedsMaximum,
                                              QStringLiteral("The answer is larger than the client accepts."));
        return out;
    }
    if (Network::deadlinePassed(reply)) {
        out.error = NvServiceError::transport(NvServiceError::TimedOut, QStringLiteral("The request timed out."));
        return out;
    }
    const QByteArray body = Network::body(reply);
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;

    // A status outside 2xx wins over any Qt error and keeps the status: 404 with reason Not Found
    // gives BadServerResponse "Request failed: Not Found (404)".
    if (statusAttr.isValid() && (status < 200 || status > 299)) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        out.error = NvServiceError::transport(NvServiceError::BadServerResponse,
                                              QStringLiteral("Request failed: %1 (%2)").arg(reason).arg(status), status);
        return out;
    }
    // Reached for a 2xx reply or one with no HTTP status; the status, or 0 without one, is kept on
    // the error.
    if (reply->error() != QNetworkReply::NoError) {
        out.error = transportError(reply->error(), reply->errorString());
        out.error->httpStatus = status;
        return out;
    }

    static const QSet<QString> accepted = {QStringLiteral("application/json"), QStringLiteral("text/json"),
                                           QStringLiteral("text/javascript"), QStringLiteral("text/plain")};
    // Parameters and case are ignored, so "Application/JSON; charset=utf-8" is compared as
    // application/json.
    const QString mime = reply->header(QNetworkRequest::ContentTypeHeader)
                             .toString()
                             .section(QLatin1Char(';'), 0, 0)
                             .trimmed()
                             .toLower();
    // A reply with no content type passes only when its body is empty as well.
    if (!accepted.contains(mime) && !(mime.isEmpty() && body.isEmpty())) {
        out.error = NvServiceError::transport(NvServiceError::CannotDecodeContent,
                                              QStringLiteral("Request failed: unacceptable content-type: %1").arg(mime), status);
        return out;
    }

    // An empty body, or a single space, is an answer without content.
    if (body.isEmpty() || body == QByteArrayLiteral(" "))
        return out;

    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    // A null document also counts as a parse failure, and the parser's message is placed in the
    // description.
    if (parseError.error != QJsonParseError::NoError || doc.isNull()) {
        out.error = NvServiceError::transport(NvServiceError::JsonParseError,
                                              QStringLiteral("The data couldn't be read because it isn't valid JSON (%1).")
                                                  .arg(parseError.errorString()),
                                              status);
        return out;
    }
    out.answer = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    return out;
}

NvAppService::Outcome NvAppService::settle(QNetworkReply *reply, quint32 id) const
{
    // deleteLater keeps the reply readable for outcomeOf and the callback during this turn; it is
    // freed once control returns to the event loop.
    reply->deleteLater();
    Outcome outcome = outcomeOf(reply);
    if (outcome.error) {
        NvAppLogger::sharedInstance().errorWithFormat(
            QStringLiteral("NvAppService[%1]: responsed error = %2").arg(idText(id), errorText(*outcome.error)));
    } else {
        // An answer without content is described as an undefined value.
        const QJsonValue answer = outcome.answer.value_or(QJsonValue(QJsonValue::Undefined));
        // Only what the line keeps is described: a 1,000-row page would
        // otherwise be masked and written out whole to be thrown away.
        trace(id, QStringLiteral("NvAppService[%1]: responsed object = %2")
                      .arg(idText(id), NvLogMask::describeMaskedForLine(answer, kMaximumLoggedCharacters)));
    }
    return outcome;
}

void NvAppService::sendEnvelopeRequest(QNetworkReply *reply, quint32 id, Result result)
{
    // The reply is the connection's context, so the handler goes away with the reply and runs
    // once, when it finishes.
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, id, result = std::move(result)] {
        const Outcome outcome = settle(reply, id);
        if (outcome.error) {
            if (result)
                result(outcome.error, std::nullopt);
            return;
        }
        const QJsonValue answer = outcome.answer.value_or(QJsonValue(QJsonValue::Undefined));
        int mapError = NvJson::NoError;
        // An empty answer is undefined and fails to map; if the mapper reports NoError anyway,
        // NoInput is sent so the caller still gets a mapping error.
        const std::optional<NvAppServiceResult> envelope = NvJson::fromJson<NvAppServiceResult>(answer, &mapError);
        if (!result)
            return;
        if (!envelope)
            result(NvServiceError::mapping(mapError == NvJson::NoError ? NvJson::NoInput : mapError), std::nullopt);
        else
            result(std::nullopt, envelope);
    });
}

bool NvAppService::sendPostRequestToURL(const QString &path, const QVariantMap &parameters, Result result)
{
    // The return value tells only whether Network created a reply; the outcome always comes later
    // through result.
    const QUrl url(urlStringWithAPI(path));
    const QVariantMap all = dictionaryByAddingCommonParameters(parameters);
    QNetworkReply *reply = Network::post(makeRequest(url, Kind::Post), formEncode(all), rules(Kind::Post));
    const quint32 id = nextRequestId();
    trace(id, QStringLiteral("NvAppService[%1]: sendPostRequestToURL, apiName = %2 , params = %3")
                  .arg(idText(id), logPath(path), logText(all)));
    sendEnvelopeRequest(reply, id, std::move(result));
    return reply != nullptr;
}

bool NvAppService::sendGetRequestToURL(const QString &path, const QVariantMap &parameters, Result result)
{
    QUrl url(urlStringWithAPI(path));
    const QVariantMap all = dictionaryByAddingCommonParameters(parameters);
    const QString encoded = QString::fromLatin1(formEncode(all));
    // A query already in the path is kept, and the common parameters are appended after '&': path
    // list?page=2 gives list?page=2&appkey=… and so on.
    const QString existing = url.query(QUrl::FullyEncoded);
    url.setQuery(existing.isEmpty() ? encoded : existing + QLatin1Char('&') + encoded, QUrl::StrictMode);
    QNetworkReply *reply = Network::get(makeRequest(url, Kind::Get), rules(Kind::Get));
    const quint32 id = nextRequestId();
    trace(id, QStringLiteral("vAppService[%1]: sendGetRequestToURL, apiName = %2 , params = %3")
                  .arg(idText(id), logPath(path), logText(all)));
    sendEnvelopeRequest(reply, id, std::move(result));
    return reply != nullptr;
}

void NvAppService::sendGetRequestWithURL(const QString &path, const QVariantMap &parameters, Result result)
{
    // Once a switch request has returned an envelope, m_isChange stays set and every later call
    // goes straight to its path.
    if (m_isChange) {
        sendGetRequestToURL(path, parameters, std::move(result));
        return;
    }
    // First calls made before any switch answer arrives each send their own switch request,
    // because m_isChange is set only in the callback.
    sendGetRequestToURL(QStringLiteral("..."), {},
                        [this, path, parameters, result](const std::optional<NvServiceError> &error,
                                                         const std::optional<NvAppServiceResult> &envelope) {
                            if (!envelope) {
                                if (result)
                                    result(error, std::nullopt);
                                return;
                            }
                            m_isChange = true;
                            // A transport or mapping failure leaves both flags unchanged and hands
                            // that error to result without calling the path; here m_isHttps
                            // records whether the envelope's resCode was 0.
                            m_isHttps = envelope->resCode == 0;
                            // result was copied into the lambda, so it is called once, by this
                            // second request.
                            sendGetRequestToURL(path, parameters, result);
                        });
}

bool NvAppService::sendPostRequestWithFileToURL(const QString &path, const QVariantMap &parameters,
                                                const QStringList &filePathName, const QStringList &paramterName,
                                                const QStringList &mimeType, RawResult result)
{
    // The image server and path are joined as they stand, without the slash handling of
    // urlStringWithAPI.
    const QString urlText = m_imageServer + path;
    const QVariantMap all = dictionaryByAddingCommonParameters(parameters);
    const quint32 id = nextRequestId();
    auto traceRequest = [&] {
        trace(id, QStringLiteral("NvAppService[%1]: sendPostRequestToURL, apiName = %2 , params = %3 , filePathName = %4")
                      .arg(idText(id), logPath(path), logText(all), logText(filePathName)));
    };
    // Failures before sending are still reported on a later event-loop turn, like an answer would
    // be, and the function returns true for them too.
    auto failLater = [&](const NvServiceError &error) {
        traceRequest();
        later([id, error, result] {
            NvAppLogger::sharedInstance().errorWithFormat(
                QStringLiteral("NvAppService[%1]: responsed error = %2").arg(idText(id), errorText(error)));
            if (result)
                result(error, std::nullopt);
        });
        return true;
    };

    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // Each common parameter becomes a text part named by its key, in key order, ahead of all file
    // parts.
    for (auto it = all.begin(); it != all.end(); ++it) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(it.key()));
        part.setBody(parameterText(it.value()).toUtf8());
        multiPart->append(part);
    }
    // A file that cannot be read, or lists of unequal length, fail the upload
    // rather than sending it without the file.
    if (paramterName.size() != filePathName.size() || mimeType.size() != filePathName.size()) {
        delete multiPart;
        return failLater(NvServiceError::transport(NvServiceError::BadUrl,
                                                   QStringLiteral("file, part name and MIME type lists differ in length")));
    }
    for (qsizetype i = 0; i < filePathName.size(); ++i) {
        // Each file is a child of multiPart, so deleting the multipart on a failure also deletes
        // every file opened so far.
        auto *file = new QFile(filePathName.at(i), multiPart);
        if (!file->open(QIODevice::ReadOnly)) {
            delete multiPart;
            return failLater(NvServiceError::transport(NvServiceError::FileDoesNotExist,
                                                       QStringLiteral("The file \"%1\" couldn't be opened.")
                                                           .arg(QFileInfo(filePathName.at(i)).fileName())));
        }
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentTypeHeader, mimeType.at(i));
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                           .arg(paramterName.at(i), QFileInfo(filePathName.at(i)).fileName()));
        // The part streams its body from the opened file rather than holding the file's contents
        // in memory.
        part.setBodyDevice(file);
        multiPart->append(part);
    }

    QNetworkReply *reply = Network::post(makeRequest(QUrl(urlText), Kind::Upload), multiPart, rules(Kind::Upload));
    traceRequest();
    // Unlike the envelope senders, the raw JSON answer is handed back unmapped; an empty body
    // yields neither an error nor an answer.
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, id, result = std::move(result)] {
        const Outcome outcome = settle(reply, id);
        if (!result)
            return;
        if (outcome.error)
            result(outcome.error, std::nullopt);
        else
            result(std::nullopt, outcome.answer);
    });
    // Always true: every failure reaches the caller through result.
    return true;
}

std::optional<NvAppServiceResult> NvAppService::sendSynchronousRequestToUrl(const QString &path, const QVariantMap &parameters)
{
    const QUrl url(urlStringWithAPI(path));
    const QVariantMap all = dictionaryByAddingCommonParameters(parameters);
    QJsonObject body;
    for (auto it = all.begin(); it != all.end(); ++it)
        body.insert(it.key(), QJsonValue::fromVariant(it.value()));
    QNetworkReply *reply = Network::post(makeRequest(url, Kind::JsonPost),
                                         QJsonDocument(body).toJson(QJsonDocument::Compact), rules(Kind::JsonPost));
    QPointer<QNetworkReply> alive(reply);
    // Blocks in a local loop that skips user input until the reply finishes; timers, queued calls
    // and other replies' handlers still run meanwhile.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The QPointer catches a reply deleted while the nested loop ran.
    if (!alive)
        return std::nullopt;
    const Outcome outcome = outcomeOf(reply);
    reply->deleteLater();
    // Any failure, an empty body included, becomes nullopt with no error detail, and no log line
    // is written for it.
    if (outcome.error || !outcome.answer)
        return std::nullopt;
    // An answer that does not map onto the envelope also gives nullopt.
    return NvJson::fromJson<NvAppServiceResult>(*outcome.answer);
}
