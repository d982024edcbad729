/*
 * Each setting is read again on every call. An environment variable that is set replaces the
 * compiled-in value, even when empty, except where a getter checks for emptiness. Several getters
 * then validate the text and fall back to fixed defaults.
 */
#include "Settings.h"

#include "QuorvelBuildConfig.h"

#include <QStandardPaths>
#include <QtGlobal>

namespace Settings {

QString value(const char *envName, const QString &buildValue)
{
    if (qEnvironmentVariableIsSet(envName))
        return qEnvironmentVariable(envName);
    return buildValue;
}

bool flag(const char *envName, bool buildValue)
{
    if (!qEnvironmentVariableIsSet(envName))
        return buildValue;
    // Case and surrounding spaces are ignored; only 1, true or yes turn the flag on. Any other set
    // value, such as 0 or on, turns it off even when the build value is true.
    const QString v = qEnvironmentVariable(envName).trimmed().toLower();
    return v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("yes");
}

QString apiServer() { return value("QUORVEL_API_SERVER", QStringLiteral(QUORVEL_BUILD_API_SERVER)); }
QString testServer() { return value("QUORVEL_TEST_SERVER", QStringLiteral(QUORVEL_BUILD_TEST_SERVER)); }
QString appKey() { return value("QUORVEL_APP_KEY", QStringLiteral(QUORVEL_BUILD_APP_KEY)); }
QString appSecret() { return value("QUORVEL_APP_SECRET", QStringLiteral(QUORVEL_BUILD_APP_SECRET)); }
QString weChatAppId() { return value("QUORVEL_WECHAT_APP_ID", QStringLiteral(QUORVEL_BUILD_WECHAT_APP_ID)); }
QString zipPassword() { return value("QUORVEL_ZIP_PASSWORD", QStringLiteral(QUORVEL_BUILD_ZIP_PASSWORD)); }
QString escrowServer() { return value("QUORVEL_ESCROW_SERVER", QStringLiteral(QUORVEL_BUILD_ESCROW_SERVER)); }
QString caFile() { return value("QUORVEL_CA_FILE", QString()); }
QString pluginDir() { return value("QUORVEL_PLUGIN_DIR", QStringLiteral(QUORVEL_BUILD_PLUGIN_DIR)); }

QString appHome()
{
    // An empty QUORVEL_HOME counts as unset here, unlike the other values, and the platform's
    // app-data path is used.
    const QString fromEnv = value("QUORVEL_HOME", QString());
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QSize windowSize()
{
    const QString text = value("QUORVEL_WINDOW_SIZE", QStringLiteral(QUORVEL_BUILD_WINDOW_SIZE));
    const auto parts = text.split(QLatin1Char('x'));
    if (parts.size() == 2) {
        bool okW = false, okH = false;
        const int w = parts[0].trimmed().toInt(&okW);
        const int h = parts[1].trimmed().toInt(&okH);
        // Anything other than two whole numbers joined by a lowercase x, within 200-4000 wide and
        // 300-4000 high, falls back to 375x667; " 390 x 844 " parses, because each part is
        // trimmed.
        if (okW && okH && w >= 200 && h >= 300 && w <= 4000 && h <= 4000)
            return {w, h};
    }
    return {375, 667};
}

bool biometricsAvailable() { return flag("QUORVEL_BIOMETRICS"); }
bool weChatInstalled() { return flag("QUORVEL_WECHAT_INSTALLED"); }
bool weiboInstalled() { return flag("QUORVEL_WEIBO_INSTALLED"); }
bool cameraAvailable() { return flag("QUORVEL_CAMERA"); }

int imageCacheMegabytes()
{
    bool ok = false;
    const int megabytes = value("QUORVEL_IMAGE_CACHE_MB", QString()).trimmed().toInt(&ok);
    // An unset, non-numeric or negative value, or one above 1048576, falls back to 50; 0 is kept.
    return ok && megabytes >= 0 && megabytes <= 1024 * 1024 ? megabytes : 50;
}

} // namespace Settings
