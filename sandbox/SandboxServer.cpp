#include "SandboxServer.h"

#include "QuorvelBuildConfig.h"
#include "SandboxState.h"
#include "SandboxTls.h"
#include "routes/Routes.h"

#include <httplib.h>

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>
#include <QtDebug>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr qsizetype kMaxRecordedRequests = 10000;
constexpr time_t kKeepAliveSeconds = 5;

// Whether a listener holds `port` on loopback: a bind of our own, as the
// server binds, fails with EADDRINUSE. Asked after the server's bind failed,
// to tell a held port from any other refusal.
bool loopbackPortInUse(quint16 port)
{
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0)
        return false;
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool inUse = ::bind(sock, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 &&
                       errno == EADDRINUSE;
    ::close(sock);
    return inUse;
}

// Drops the "br" coding from every Accept-Encoding header (and the header when
// nothing is left), keeping the client's other codings in their order.
void withoutBrotli(httplib::Headers &headers)
{
    auto [it, end] = headers.equal_range("Accept-Encoding");
    while (it != end) {
        std::string kept;
        std::string_view rest = it->second;
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            std::string_view coding = rest.substr(0, comma);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            while (!coding.empty() && coding.front() == ' ')
                coding.remove_prefix(1);
            if (coding.empty() || coding.substr(0, coding.find_first_of("; ")) == "br")
                continue;
            if (!kept.empty())
                kept += ", ";
            kept += coding;
        }
        if (kept.empty()) {
            it = headers.erase(it);
        } else {
            it->second = kept;
            ++it;
        }
    }
}

// A request with neither a length nor chunks has no body: httplib would
// read one up to the connection's end (the client waits on its answer
// meanwhile, until the read times out), as a response's body is read.
void withLengthOfEmptyBody(httplib::Headers &headers)
{
    if (headers.find("Content-Length") == headers.end() && headers.find("Transfer-Encoding") == headers.end())
        headers.emplace("Content-Length", "0");
}

QString fromUtf8(const std::string &text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QString settingOr(const QString &given, const char *envName, const char *buildValue)
{
    if (!given.isEmpty())
        return given;
    if (qEnvironmentVariableIsSet(envName))
        return qEnvironmentVariable(envName);
    return QString::fromUtf8(buildValue);
}

// Paths are compared with one leading "/" and repeated "/" merged, the way the
// platform's front end treats "//upload/appAvatar.html".
QString normalizedPath(const QString &path)
{
    QString out;
    out.reserve(path.size() + 1);
    for (const QChar c : path) {
        if (c == QLatin1Char('/') && out.endsWith(QLatin1Char('/')))
            continue;
        if (out.isEmpty() && c != QLatin1Char('/'))
            out += QLatin1Char('/');
        out += c;
    }
    return out.isEmpty() ? QStringLiteral("/") : out;
}

// application/x-www-form-urlencoded, which query strings follow too: pairs
// split at "&", key and value at the first "=", "+" is a space, then
// percent-decoding of the UTF-8 bytes.
// A key met again goes to `repeated`: the request then names it twice.
void insertParam(SandboxRequest &r, const QString &key, const QString &value)
{
    if (r.params.contains(key) && !r.repeated.contains(key))
        r.repeated << key;
    r.params.insert(key, value);
}

void parseUrlEncoded(const QByteArray &text, SandboxRequest &r)
{
    for (const QByteArray &pair : text.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        QByteArray key = eq < 0 ? pair : pair.first(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.sliced(eq + 1);
        key.replace('+', ' ');
        value.replace('+', ' ');
        insertParam(r, QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                    QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
}

// The keys of a JSON object's top level as the text names them, repeats
// included (QJsonObject keeps one value for a key named twice). Nothing for
// text that is not an object.
QStringList topLevelKeys(const QByteArray &body)
{
    QStringList keys;
    int depth = 0;
    bool inString = false;
    qsizetype stringStart = -1;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body.at(i);
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
                if (depth != 1)
                    continue;
                // A key is a string at the top level followed by a colon.
                qsizetype next = i + 1;
                while (next < body.size() && QChar::isSpace(uchar(body.at(next))))
                    ++next;
                if (next < body.size() && body.at(next) == ':') {
                    const QByteArray quoted = body.mid(stringStart, i - stringStart + 1);
                    const QJsonDocument key = QJsonDocument::fromJson("[" + quoted + "]");
                    keys << key.array().at(0).toString();
                }
            }
        } else if (c == '"') {
            inString = true;
            stringStart = i;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return keys;
}

// The blocking JSON POST sends its parameters as one JSON object.
void parseJsonObject(const QByteArray &body, SandboxRequest &r)
{
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    if (!object.isEmpty()) {
        QStringList seen;
        for (const QString &key : topLevelKeys(body)) {
            if (seen.contains(key) || r.params.contains(key)) {
                if (!r.repeated.contains(key))
                    r.repeated << key;
            }
            seen << key;
        }
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue v = it.value();
        QString text;
        if (v.isString())
            text = v.toString();
        else if (v.isDouble())
            // As the number was written: 8.8 is "8.8" (17 digits would make it
            // "8.8000000000000007", which no reader of rates or amounts takes).
            text = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        else if (v.isBool())
            text = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        else if (v.isArray() || v.isObject())
            text = QString::fromUtf8(QJsonDocument::fromVariant(v.toVariant()).toJson(QJsonDocument::Compact));
        r.params.insert(it.key(), text);
    }
}

bool needsSignature(const QString &path)
{
    return path.startsWith(QLatin1String("/app/")) || path.startsWith(QLatin1String("/upload/"));
}

// What a request asks for, as one digest: its method, path and fields, less
// those that only sign it or carry the login (a repeat signed anew, or sent
// after the token was refreshed, asks for the same). Each piece goes in with
// its length, so no two different requests run together into one text.
QByteArray submissionDigest(const SandboxRequest &r)
{
    static const QStringList transportFields{QStringLiteral("ts"), QStringLiteral("signa"), QStringLiteral("oauthToken")};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto add = [&hash](const QByteArray &piece) {
        const qint64 size = piece.size();
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&size), sizeof size));
        hash.addData(piece);
    };
    add(r.method.toUtf8());
    add(r.path.toUtf8());
    for (auto it = r.params.cbegin(); it != r.params.cend(); ++it) {
        if (transportFields.contains(it.key()))
            continue;
        add(it.key().toUtf8());
        add(it.value().toUtf8());
    }
    for (auto it = r.files.cbegin(); it != r.files.cend(); ++it) {
        add(it.key().toUtf8());
        add(it.value());
    }
    return hash.result();
}

void writeReply(httplib::Response &res, const SandboxReply &reply)
{
    res.status = reply.status;
    res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
}

} // namespace

struct SandboxServer::Private {
    explicit Private(const Options &o) : options(o), state(o.seededAt) {}

    Options options;
    QString appKey;
    QString appSecret;
    SandboxState state;
    SandboxTls tls;
    std::unique_ptr<httplib::SSLServer> http;
    std::thread thread;
    std::atomic<quint16> port{0};
    std::atomic<bool> running{false};
    QString caPath;
    std::unique_ptr<QTemporaryFile> caTemp;
    QString error;
    bool portHeld = false;

    mutable std::mutex mutex; // routes, overrides, requests
    QMap<QString, Handler> routes;
    struct Page {
        Handler handler;
        bool signedPage = true;
        PageRequest isPage; // empty: GET
        QString sessionFlow; // a money page's: the flow of its one-time session
    };
    QMap<QString, Page> pages;
    QMap<QString, SandboxReply> overrides;
    QList<SandboxRequest> requests;
    QSet<QString> held;      // paths whose requests wait
    int waiting = 0;         // requests waiting now
    std::condition_variable heldReleased;

    SandboxRequest parse(const httplib::Request &req) const;
    void serve(const httplib::Request &req, httplib::Response &res);
    bool writeCa();
};

SandboxRequest SandboxServer::Private::parse(const httplib::Request &req) const
{
    SandboxRequest r;
    r.method = fromUtf8(req.method);
    r.path = normalizedPath(fromUtf8(req.path));
    r.contentType = fromUtf8(req.get_header_value("Content-Type"));
    r.clientPort = req.remote_port;

    const auto q = req.target.find('?');
    if (q != std::string::npos)
        parseUrlEncoded(QByteArray::fromStdString(req.target.substr(q + 1)), r);

    const QString type = r.contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (req.is_multipart_form_data()) {
        for (const auto &[name, part] : req.files) {
            const QString key = fromUtf8(name);
            if (part.filename.empty()) {
                insertParam(r, key, fromUtf8(part.content));
            } else {
                r.files.insert(key, QByteArray(part.content.data(), qsizetype(part.content.size())));
                r.fileNames.insert(key, fromUtf8(part.filename));
            }
        }
    } else {
        r.body = QByteArray(req.body.data(), qsizetype(req.body.size()));
        if (type == QLatin1String("application/x-www-form-urlencoded"))
            parseUrlEncoded(r.body, r);
        else if (type == QLatin1String("application/json"))
            parseJsonObject(r.body, r);
    }

    const QString ts = r.params.value(QStringLiteral("ts"));
    r.signatureValid = !ts.isEmpty() && r.params.value(QStringLiteral("appkey")) == appKey
        && r.params.value(QStringLiteral("signa")) == SandboxServer::signature(appKey, appSecret, ts);

    const QString token = r.params.value(QStringLiteral("oauthToken"));
    const QString userId = r.params.value(QStringLiteral("userId"));
    if (!token.isEmpty() && !userId.isEmpty() && state.userForToken(token) == userId)
        r.userId = userId;
    return r;
}

void SandboxServer::Private::serve(const httplib::Request &req, httplib::Response &res)
{
    SandboxRequest request = parse(req);

    std::optional<SandboxReply> override;
    Handler handler;
    bool page = false;
    bool signedPage = true;
    QString sessionFlow;
    {
        std::unique_lock guard(mutex);
        requests.append(request);
        if (requests.size() > kMaxRecordedRequests)
            requests.removeFirst();
        if (held.contains(request.path)) {
            ++waiting;
            heldReleased.wait(guard, [&] { return !held.contains(request.path); });
            --waiting;
        }
        if (const auto it = overrides.constFind(request.path); it != overrides.cend())
            override = *it;
        handler = routes.value(request.path);
        if (const auto it = pages.constFind(request.path); it != pages.cend()) {
            if (it->isPage ? it->isPage(request) : request.method == QLatin1String("GET")) {
                handler = it->handler;
                page = true;
                signedPage = it->signedPage;
                sessionFlow = it->sessionFlow;
            }
        }
    }

    // A money page opened with a token that a refresh has replaced since
    // stays its investor's: its own requests on its session go on. The
    // token opens no other page, whatever session it carries.
    if (page && request.userId.isEmpty() && !sessionFlow.isEmpty()) {
        const QString owner = state.pageOwner(request.params.value(QStringLiteral("oauthToken")),
                                              request.params.value(QStringLiteral("session_id")), sessionFlow);
        if (!owner.isEmpty() && owner == request.params.value(QStringLiteral("userId")))
            request.userId = owner;
    }

    SandboxReply reply;
    if (override) {
        reply = *override;
    } else if (!handler) {
        reply = fail(404, QStringLiteral("请求的接口不存在"));
        reply.status = 404;
    } else if (page && signedPage && needsSignature(request.path) && !request.signatureValid) {
        reply = SandboxServer::page(401, QStringLiteral("签名错误"),
                                    QStringLiteral("<p id=\"error\">签名错误，页面无法打开。请返回应用后重试。</p>"));
    } else if (!page && needsSignature(request.path) && !request.signatureValid) {
        reply = fail(401, QStringLiteral("签名错误"));
    } else {
        auto stateGuard = state.lock();
        // A one-time session already used by this very submission answers as
        // it did then; the handler runs only for what is new. (Without a
        // "session_id" no handler can use a session.)
        const QString sessionId = request.params.value(QStringLiteral("session_id"));
        const QByteArray submission = sessionId.isEmpty() ? QByteArray() : submissionDigest(request);
        if (const auto earlier = state.sessionOutcome(sessionId, submission, request.userId)) {
            reply = *earlier;
        } else {
            try {
                reply = handler(request, state);
            } catch (const std::exception &e) {
                qWarning("sandbox: handler of %s failed: %s", qPrintable(request.path), e.what());
                reply = fail(500, QStringLiteral("服务器内部错误"));
                reply.status = 500;
            } catch (...) {
                qWarning("sandbox: handler of %s failed", qPrintable(request.path));
                reply = fail(500, QStringLiteral("服务器内部错误"));
                reply.status = 500;
            }
            state.settleSessionOutcomes(submission, request.userId, reply);
        }
    }

    if (options.logRequests)
        qInfo("%s %s -> %d", qPrintable(request.method), qPrintable(request.path), reply.status);
    writeReply(res, reply);
}

bool SandboxServer::Private::writeCa()
{
    const QByteArray pem = tls.caCertificatePem();
    if (!options.caOutPath.isEmpty()) {
        QSaveFile file(options.caOutPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(pem) != pem.size() || !file.commit()) {
            error = QStringLiteral("cannot write %1: %2").arg(options.caOutPath, file.errorString());
            return false;
        }
        caPath = options.caOutPath;
        return true;
    }
    caTemp = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/quorvel-sandbox-ca-XXXXXX.pem"));
    if (!caTemp->open() || caTemp->write(pem) != pem.size() || !caTemp->flush()) {
        error = QStringLiteral("cannot write the CA file: %1").arg(caTemp->errorString());
        return false;
    }
    caPath = caTemp->fileName();
    caTemp->close();
    return true;
}

SandboxServer::SandboxServer(Options options)
    : d(std::make_unique<Private>(options))
{
    d->appKey = settingOr(options.appKey, "QUORVEL_APP_KEY", QUORVEL_BUILD_APP_KEY);
    d->appSecret = settingOr(options.appSecret, "QUORVEL_APP_SECRET", QUORVEL_BUILD_APP_SECRET);
    registerSandboxRoutes(*this);
}

SandboxServer::~SandboxServer()
{
    stop();
}

bool SandboxServer::start()
{
    if (d->http)
        return d->running;
    if (!d->tls.generate()) {
        d->error = d->tls.errorString();
        return false;
    }
    d->http = std::make_unique<httplib::SSLServer>(d->tls.serverCertificate(), d->tls.serverKey());
    if (!d->http->is_valid()) {
        d->error = QStringLiteral("TLS context refused the generated certificate");
        return false;
    }
    // Connections stay open across requests, as the platform's front end keeps
    // them: a new TLS handshake per request costs the client more than the
    // answer itself. A worker waits on an idle connection for its next
    // request up to kKeepAliveSeconds, and stop() waits for the workers: a
    // client lets go of its connections first (the test fixture does).
    d->http->set_keep_alive_max_count(1000);
    d->http->set_keep_alive_timeout(kKeepAliveSeconds);
    d->http->set_read_timeout(5);
    d->http->set_write_timeout(5);
    // httplib compresses with brotli at its slowest quality whenever a client
    // offers "br" (half a second for a 300 KB list); a real server answers at
    // once, so the sandbox offers gzip only.
    d->http->set_pre_routing_handler([](const httplib::Request &req, httplib::Response &) {
        withoutBrotli(const_cast<httplib::Headers &>(req.headers));
        withLengthOfEmptyBody(const_cast<httplib::Headers &>(req.headers));
        return httplib::Server::HandlerResponse::Unhandled;
    });

    auto serve = [p = d.get()](const httplib::Request &req, httplib::Response &res) { p->serve(req, res); };
    d->http->Get(".*", serve);
    d->http->Post(".*", serve);
    d->http->Put(".*", serve);
    d->http->Delete(".*", serve);
    d->http->Patch(".*", serve);
    d->http->set_error_handler([](const httplib::Request &, httplib::Response &res) {
        if (res.body.empty())
            writeReply(res, SandboxReply{res.status, envelope(res.status, QStringLiteral("请求无效"))});
    });

    // The port is this server's alone. httplib's default also sets
    // SO_REUSEPORT, with which a second sandbox on the same port listens
    // beside the first and the kernel hands each connection to either one,
    // each with a certificate authority of its own. SO_REUSEADDR stays: a
    // restart need not wait for the last run's closed connections.
    d->http->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    int bound = -1;
    if (d->options.port == 0)
        bound = d->http->bind_to_any_port("127.0.0.1");
    else if (d->http->bind_to_port("127.0.0.1", d->options.port))
        bound = d->options.port;
    if (bound <= 0) {
        d->portHeld = d->options.port != 0 && loopbackPortInUse(d->options.port);
        d->error = d->portHeld
                       ? QStringLiteral("port %1 on 127.0.0.1 is held by another program (another sandbox, or "
                                        "any other server)")
                             .arg(d->options.port)
                       : QStringLiteral("cannot listen on 127.0.0.1:%1").arg(d->options.port);
        return false;
    }
    d->port = quint16(bound);

    httplib::SSLServer *http = d->http.get();
    d->thread = std::thread([http] { http->listen_after_bind(); });
    // stop() only reaches a server that has entered its accept loop.
    for (int i = 0; i < 5000 && !http->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    d->running = http->is_running();
    if (!d->running) {
        d->error = QStringLiteral("server thread did not start");
        stop();
        return false;
    }
    if (!d->writeCa()) {
        stop();
        return false;
    }
    return true;
}

void SandboxServer::stop()
{
    // stop() waits for the workers: none may be left waiting for a release.
    releaseHeld();
    if (d->http)
        d->http->stop();
    if (d->thread.joinable())
        d->thread.join();
    d->running = false;
}

bool SandboxServer::isRunning() const { return d->running; }
QString SandboxServer::errorString() const { return d->error; }
bool SandboxServer::portHeld() const { return d->portHeld; }
quint16 SandboxServer::port() const { return d->port; }
QString SandboxServer::baseUrl() const { return QStringLiteral("https://127.0.0.1:%1/").arg(d->port); }
QString SandboxServer::caPemPath() const { return d->caPath; }
QString SandboxServer::appKey() const { return d->appKey; }
QString SandboxServer::appSecret() const { return d->appSecret; }

QList<SandboxRequest> SandboxServer::requests() const
{
    std::lock_guard guard(d->mutex);
    return d->requests;
}

void SandboxServer::clearRequests()
{
    std::lock_guard guard(d->mutex);
    d->requests.clear();
}

QList<SandboxRequest> SandboxServer::requestsTo(const QString &path) const
{
    const QString wanted = normalizedPath(path);
    std::lock_guard guard(d->mutex);
    QList<SandboxRequest> out;
    for (const SandboxRequest &r : d->requests) {
        if (r.path == wanted)
            out.append(r);
    }
    return out;
}

void SandboxServer::addRoute(const QString &path, Handler handler)
{
    std::lock_guard guard(d->mutex);
    d->routes.insert(normalizedPath(path), std::move(handler));
}

void SandboxServer::addPageRoute(const QString &path, Handler handler, bool signedPage, PageRequest isPage,
                                 const QString &sessionFlow)
{
    std::lock_guard guard(d->mutex);
    d->pages.insert(normalizedPath(path), {std::move(handler), signedPage, std::move(isPage), sessionFlow});
}

QByteArray SandboxServer::formScript()
{
    // A form is sent once, as payment pages do it: its buttons are disabled
    // as it goes, and a second submission (a double click, Return pressed
    // again) goes nowhere.
    return QByteArrayLiteral("document.querySelectorAll('form').forEach(function (form) {\n"
                             "  form.addEventListener('submit', function (event) {\n"
                             "    if (form.dataset.sent) { event.preventDefault(); return; }\n"
                             "    form.dataset.sent = '1';\n"
                             "    form.querySelectorAll('button, input[type=submit]').forEach(function (b) { b.disabled = true; });\n"
                             "  });\n"
                             "});\n");
}

SandboxReply SandboxServer::page(int status, const QString &title, const QString &bodyHtml, const QString &css)
{
    // The form pages share one script, from the page's own address; loaded
    // asynchronously, as the platform's pages load theirs, so that the form
    // is there to use while the script is on its way.
    static const QString formScriptTag = QStringLiteral("<script src=\"%1\" async></script>\n").arg(formScriptPath());
    const QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
                                        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                                        "<title>%1</title>\n<style>body{font-family:sans-serif;margin:16px;color:#333;}"
                                        "input,select,button{font-size:16px;margin:6px 0;width:100%;box-sizing:border-box;}"
                                        "#error{color:#d0021b;}.refused{border:2px solid #d0021b;background:#fff5f5;}%3</style>\n</head>\n<body>\n<h3>%1</h3>\n%2\n</body>\n</html>\n")
                             .arg(title.toHtmlEscaped(),
                                  bodyHtml.contains(QLatin1String("<form")) ? bodyHtml + QLatin1Char('\n') + formScriptTag : bodyHtml,
                                  css);
    return SandboxReply{status, html.toUtf8(), QStringLiteral("text/html; charset=utf-8")};
}

SandboxState &SandboxServer::state() { return d->state; }

QByteArray SandboxServer::envelope(qint64 resCode, const QString &resMsg, const QJsonValue &resData)
{
    QJsonObject object{{QStringLiteral("resCode"), resCode}, {QStringLiteral("resMsg"), resMsg}};
    if (!resData.isNull() && !resData.isUndefined())
        object.insert(QStringLiteral("resData"), resData);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

SandboxReply SandboxServer::ok(const QJsonValue &resData, const QString &resMsg)
{
    return SandboxReply{200, envelope(1, resMsg, resData)};
}

SandboxReply SandboxServer::fail(qint64 resCode, const QString &resMsg, const QJsonValue &resData)
{
    return SandboxReply{200, envelope(resCode, resMsg, resData)};
}

std::optional<SandboxReply> SandboxServer::requireLogin(const SandboxRequest &request)
{
    if (!request.userId.isEmpty())
        return std::nullopt;
    return fail(259, QStringLiteral("登录已失效,请重新登录"));
}

std::optional<SandboxReply> SandboxServer::requirePageLogin(const SandboxRequest &request, const QString &title)
{
    if (!request.userId.isEmpty())
        return std::nullopt;
    return page(401, title, QStringLiteral("<p id=\"error\">登录已失效，请返回应用重新登录</p>"));
}

QString SandboxServer::signature(const QString &appKey, const QString &appSecret, const QString &ts)
{
    const auto md5hex = [](const QString &text) {
        return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    };
    return md5hex(md5hex(appSecret + ts) + appKey).toUpper();
}

void SandboxServer::setOverride(const QString &path, SandboxReply reply)
{
    std::lock_guard guard(d->mutex);
    d->overrides.insert(normalizedPath(path), std::move(reply));
}

void SandboxServer::clearOverride(const QString &path)
{
    std::lock_guard guard(d->mutex);
    d->overrides.remove(normalizedPath(path));
}

void SandboxServer::clearOverrides()
{
    std::lock_guard guard(d->mutex);
    d->overrides.clear();
}

void SandboxServer::holdAnswers(const QString &path)
{
    std::lock_guard guard(d->mutex);
    d->held.insert(normalizedPath(path));
}

void SandboxServer::releaseHeld()
{
    {
        std::lock_guard guard(d->mutex);
        d->held.clear();
    }
    d->heldReleased.notify_all();
}

int SandboxServer::heldCount() const
{
    std::lock_guard guard(d->mutex);
    return d->waiting;
}
