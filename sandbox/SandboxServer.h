#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class SandboxState;

// One received request, as recorded.
struct SandboxRequest {
    QString method;                  // "GET" / "POST"
    QString path;                    // "/app/extra/servers.html" (no query; repeated "/" merged)
    QMap<QString, QString> params;   // query + form fields (multipart text parts too); a repeated key keeps its last value
    QStringList repeated;            // the keys named more than once (in the query, the body, or both)
    QMap<QString, QByteArray> files; // multipart file parts by part name
    QMap<QString, QString> fileNames; // multipart file parts: part name -> file name
    QByteArray body;                 // raw body; empty for multipart (see params and files)
    QString contentType;
    bool signatureValid = false;     // "signa" matched key/secret/"ts" and "appkey" matched the key
    QString userId;                  // set when a valid "oauthToken"+"userId" pair came with it
    int clientPort = 0;              // the client's end of the connection it came on
};

struct SandboxReply {
    int status = 200;
    QByteArray body;
    QString contentType = QStringLiteral("application/json");
};

struct SandboxServerOptions {
    quint16 port = 0;     // 0: any free port
    QString appKey;       // empty: QUORVEL_APP_KEY, else the build value
    QString appSecret;    // empty: QUORVEL_APP_SECRET, else the build value
    QString caOutPath;    // where to write the CA's PEM; empty: a temporary file
    bool logRequests = false; // one line per request (method, path, status) to the log
    qint64 seededAt = 0;  // the moment the seed is laid out around (ms since 1970); 0: when the server is made
};

// The fake platform server: HTTPS on 127.0.0.1 with a certificate made for
// this run, the JSON API's envelope, signature and token checks, and routes
// per area (sandbox/routes/). Requests are served on the server's own threads,
// one handler at a time.
class SandboxServer
{
public:
    using Options = SandboxServerOptions;

    explicit SandboxServer(Options options = {});
    ~SandboxServer();
    SandboxServer(const SandboxServer &) = delete;
    SandboxServer &operator=(const SandboxServer &) = delete;

    // Generates the CA and server certificate, listens on loopback, then writes
    // the CA file (so a file that exists means a server that accepts). False
    // with errorString() when any step fails.
    bool start();
    void stop();
    bool isRunning() const;
    QString errorString() const;
    // Whether start() failed because another program listens on the port
    // asked for.
    bool portHeld() const;

    quint16 port() const;
    QString baseUrl() const;   // "https://127.0.0.1:<port>/"
    QString caPemPath() const; // PEM of the generated CA
    QString appKey() const;
    QString appSecret() const;

    QList<SandboxRequest> requests() const;
    void clearRequests();
    QList<SandboxRequest> requestsTo(const QString &path) const;

    using Handler = std::function<SandboxReply(const SandboxRequest &, SandboxState &)>;
    // Any method. The path may come with or without its leading "/". Paths
    // under /app/ and /upload/ get the signature check before the handler runs.
    void addRoute(const QString &path, Handler handler);
    // Which requests on a page's path are the page's own.
    using PageRequest = std::function<bool(const SandboxRequest &)>;
    // A page the app's web page opens. By default the page answers GET; a page
    // whose path also serves a JSON form, or whose form posts back, says which
    // requests are its own with `isPage`. The other requests on the path reach
    // addRoute's handler. A signed page under /app/ whose signature is wrong
    // gets an HTML error page instead of the JSON envelope; an unsigned page
    // (opened with the bare API address) skips the signature check. A money
    // page names the flow of the one-time session it runs on (`sessionFlow`,
    // "invest", "bond", "recharge", "cash"): only such a page, and only on a
    // session of its flow, is finished with a token that a refresh has
    // replaced (SandboxState::pageOwner).
    void addPageRoute(const QString &path, Handler handler, bool signedPage = true, PageRequest isPage = {},
                      const QString &sessionFlow = {});
    SandboxState &state();

    // {"resCode", "resMsg", "resData"}; "resData" is left out when null/undefined.
    static QByteArray envelope(qint64 resCode, const QString &resMsg, const QJsonValue &resData = {});
    // Shorthands for handlers: an HTTP 200 envelope.
    static SandboxReply ok(const QJsonValue &resData = {}, const QString &resMsg = QStringLiteral("成功"));
    static SandboxReply fail(qint64 resCode, const QString &resMsg, const QJsonValue &resData = {});
    // A small HTML page in Chinese; `bodyHtml` is inserted as it stands (escape
    // outside text with QString::toHtmlEscaped()), `css` after the common style.
    // A page with a form sends it once: its buttons go disabled as it is sent
    // (formScript(), which the page loads from formScriptPath()).
    static SandboxReply page(int status, const QString &title, const QString &bodyHtml, const QString &css = {});
    static QString formScriptPath() { return QStringLiteral("/sandbox/form.js"); }
    static QByteArray formScript();
    // For routes that need a logged-in user: the "登录已失效" answer (resCode
    // 259) when the request carried no valid token, nothing otherwise:
    //   if (auto denied = SandboxServer::requireLogin(request)) return *denied;
    static std::optional<SandboxReply> requireLogin(const SandboxRequest &request);
    // The same for pages: the "登录已失效" page (HTTP 401) titled `title`.
    static std::optional<SandboxReply> requirePageLogin(const SandboxRequest &request, const QString &title);
    // The request signature the client computes (upper-case hex).
    static QString signature(const QString &appKey, const QString &appSecret, const QString &ts);

    // Test knobs: every later answer to the path is `reply` (the request is
    // still recorded; no signature or token check) until cleared.
    void setOverride(const QString &path, SandboxReply reply);
    void clearOverride(const QString &path);
    void clearOverrides();
    // Every later request for the path is recorded and then waits, without
    // an answer, until releaseHeld() (or stop()): a list that is loading.
    void holdAnswers(const QString &path);
    // Answers every request held so far, and holds no more.
    void releaseHeld();
    // How many requests wait now.
    int heldCount() const;

    struct Private;

private:
    std::unique_ptr<Private> d;
};
