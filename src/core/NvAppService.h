#pragma once

#include "NvAppServiceResult.h"
#include "NvServiceError.h"
#include "platform/Network.h"

#include <QByteArray>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

class QNetworkReply;
class QNetworkRequest;
class ViewController;

// The client of the platform's JSON API: the one place where every server call
// is built, signed, sent, traced and answered. Requests go through the app's
// one HTTP client (platform/Network.h); callbacks run on the main thread,
// exactly once per request.
class NvAppService
{
public:
    // (error, envelope): exactly one of the two is present, except for mock answers.
    using Result = std::function<void(const std::optional<NvServiceError> &, const std::optional<NvAppServiceResult> &)>;
    // (error, parsed JSON answer) of the multipart upload, which builds no envelope.
    using RawResult = std::function<void(const std::optional<NvServiceError> &, const std::optional<QJsonValue> &)>;
    // Presents the login screens over the given screen; installed by the shell.
    using LoginPresenter = std::function<void(ViewController *from)>;

    // Hard deadlines, measured from the start of a request: a server that
    // trickles bytes cannot keep one open past them.
    enum class Kind { Post, Get, Upload, JsonPost };

    static constexpr int kPostTimeoutMs = 15000;
    static constexpr int kGetTimeoutMs = 10000;
    static constexpr int kUploadTimeoutMs = 10000;
    // A larger answer is abandoned with a transport error instead of being
    // read, parsed and logged.
    static constexpr qint64 kMaximumAnswerBytes = Network::Rules::kMaximumApiAnswerBytes;
    // Logged request parameters and answers are cut to this many characters.
    static constexpr qsizetype kMaximumLoggedCharacters = 4096;

    static NvAppService &sharedInstance();
    // Back to the values at creation (tests). Requests in flight still complete.
    void resetForTests();

    // Tests: shorter deadlines (milliseconds; 0 keeps the kind's own) and a
    // smaller answer bound (0 keeps kMaximumAnswerBytes). resetForTests()
    // restores both.
    void setDeadlinesForTests(int postMs, int getMs, int uploadMs);
    void setMaximumAnswerBytesForTests(qint64 bytes) { m_maximumAnswerBytes = bytes > 0 ? bytes : kMaximumAnswerBytes; }
    int deadlineMs(Kind kind) const;

    // Start-up configuration from Settings: production server in use, the test
    // and production base URLs, mock answers off, key and secret, no image server.
    void configureFromSettings();

    // --- Configuration --------------------------------------------------
    QString schemeAndHostName() const { return m_schemeAndHostName; }
    QString developmentServer() const { return m_developmentServer; }
    void setDevelopmentServer(const QString &url);   // "/" appended when missing
    QString productionServer() const { return m_productionServer; }
    void setProductionServer(const QString &url);    // "/" appended when missing; becomes the base URL
    QString imageServer() const { return m_imageServer; }
    void setImageServer(const QString &url) { m_imageServer = url; } // kept as given
    QString appKey() const { return m_appKey; }
    void setAppKey(const QString &key) { m_appKey = key; }
    QString appSecret() const { return m_appSecret; }
    void setAppSecret(const QString &secret) { m_appSecret = secret; }
    bool enableMock() const { return m_enableMock; }
    void setEnableMock(bool on) { m_enableMock = on; }
    bool useProductionServer() const { return m_useProductionServer; }
    void setUseProductionServer(bool on) { m_useProductionServer = on; }
    bool isChange() const { return m_isChange; }
    bool isHttps() const { return m_isHttps; }
    // The base URL is always the production server, whatever useProductionServer says.
    void updateSchemeAndHostName();

    // --- URLs and parameters ---------------------------------------------
    // The path, one leading "/" dropped, appended to the base URL.
    QString urlStringWithAPI(const QString &path) const;
    QUrl urlWithAPI(const QString &path) const;
    // The caller's entries plus "appkey", "ts", "oauthToken"/"userId" (logged on),
    // "versionNumber", "mobileType" and "signa". The caller's own "appkey", "ts",
    // "versionNumber", "mobileType" and "signa" win; the token and user id are
    // always the profile's while logged on.
    QVariantMap dictionaryByAddingCommonParameters(const QVariantMap &parameters = {}) const;
    QVariantMap parametersWithParamsForWebView(const QVariantMap &parameters) const
    {
        return dictionaryByAddingCommonParameters(parameters);
    }
    // upper(md5hex(md5hex(appSecret + ts) + appKey))
    QString sginaWithTimeStamp(const QString &timeStamp) const;

    // A signed server page: the page URL with every parameter, the common ones
    // and "signa" in its query, each key and value percent-encoded on its own.
    QString urlForWebView(const QString &path, const QVariantMap &parameters) const;

    // --- Sending ------------------------------------------------------------
    bool sendPostRequestToURL(const QString &path, const QVariantMap &parameters, Result result);
    bool sendGetRequestToURL(const QString &path, const QVariantMap &parameters, Result result);
    // Multipart POST to imageServer + path (plain concatenation). The three
    // lists are read index by index.
    bool sendPostRequestWithFileToURL(const QString &path, const QVariantMap &parameters, const QStringList &filePathName,
                                      const QStringList &paramterName, const QStringList &mimeType, RawResult result);
    // Blocking JSON POST (a local event loop); nothing on any failure.
    std::optional<NvAppServiceResult> sendSynchronousRequestToUrl(const QString &path, const QVariantMap &parameters);
    // GET preceded, until one has answered with an envelope, by a probe GET of "...".
    void sendGetRequestWithURL(const QString &path, const QVariantMap &parameters, Result result);

    // --- Mock answers (nothing switches them on) ----------------------------
    bool loadMockFile(const QString &filePath);
    bool loadMockResource(const QString &resourceName);
    void setMockEntry(const QString &path, const QString &jsonText);
    void removeMockEntry(const QString &path);
    void clearMockData();
    bool hasMockData() const { return m_mockData.has_value(); }
    bool requestMockData(const QString &path, const QVariantMap &parameters, Result result);

    // --- Tracker --------------------------------------------------------------
    QString trackerServer() const { return m_trackerServer; }
    void setTrackerServer(const QString &server) { m_trackerServer = server; }

    // --- Basic ------------------------------------------------------------------
    static QString base64StringFromText(const QString &text);
    static QString base64EncodedStringFrom(const QByteArray &bytes);
    static void toLoginVC(ViewController *from);
    static void setLoginPresenter(LoginPresenter presenter);
    static QString currentTimeStamp();
    static QString md5WithString(const QString &text);
    static QString returnSingna();
    QString webViewSginaWithTimeStamp(const QString &timeStamp, const QString &oauthToken, const QString &userId) const;
    static QString paramsToMD5(const QVariantMap &parameters);
    // Type 0 "yyyy-MM-dd HH:mm:ss", 1 "yyyy-MM-dd", 2 "yyyy/MM/dd"; a null text otherwise.
    static QString parseTimeStamp(const QString &milliseconds, int type);
    static bool validatePhoneNumber(const QString &text);
    static bool validateEmailAddress(const QString &text);
    static bool validateAccount(const QString &text);
    static bool validatePassword(const QString &text);
    static bool isChinese(const QString &text);
    static QString localIP();
    static bool networkAvailable();
    static QString stringWithNumber(double number);
    static QString StyleCaculstring(const QVariant &style);
    static QString TimeLimitedCaculstring(const QVariant &value);
    static int CheckUser(const QString &code);
    static double CacuEarntime(const QVariant &term, const QVariant &rate, const QVariant &tender, const QVariant &type,
                               bool isDay);

    // --- Pieces of the request road, for tests ---------------------------------
    static QNetworkRequest makeRequest(const QUrl &url, Kind kind);
    // application/x-www-form-urlencoded: each key and value percent-encoded, "+" included.
    static QByteArray formEncode(const QVariantMap &parameters);
    static QString parameterText(const QVariant &value);

private:
    NvAppService() = default;
    NvAppService(const NvAppService &) = delete;

    // What a finished reply amounts to: a transport error, or an answer (which
    // may be "no content") to map.
    struct Outcome {
        std::optional<NvServiceError> error;
        std::optional<QJsonValue> answer; // unset: no content
    };
    static Outcome outcomeOf(QNetworkReply *reply);
    static quint32 nextRequestId();
    // Logs a line built from masked parts only (masked values, a masked path).
    void trace(quint32 id, const QString &line) const;
    // Reads a finished reply (and lets it go): logs its error, or traces its
    // answer with the secrets masked.
    Outcome settle(QNetworkReply *reply, quint32 id) const;
    void sendEnvelopeRequest(QNetworkReply *reply, quint32 id, Result result);
    // The kind's deadline, the answer bound and the same-origin redirect rule;
    // outcomeOf() reports which of them ended a request.
    Network::Rules rules(Kind kind) const;

    QString m_schemeAndHostName;
    std::optional<QMap<QString, QString>> m_mockData;
    bool m_enableMock = true;
    bool m_useProductionServer = false;
    bool m_isChange = false;
    bool m_isHttps = false;
    QString m_developmentServer;
    QString m_productionServer;
    QString m_imageServer;
    QString m_appKey = QStringLiteral("");
    QString m_appSecret = QStringLiteral("");
    QString m_trackerServer;
    int m_postDeadlineMs = kPostTimeoutMs;
    int m_getDeadlineMs = kGetTimeoutMs;
    int m_uploadDeadlineMs = kUploadTimeoutMs;
    qint64 m_maximumAnswerBytes = kMaximumAnswerBytes;
};
