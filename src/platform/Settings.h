#pragma once

#include <QSize>
#include <QString>

// Deployment values and desktop stand-in switches. Each comes from the build's
// CMake cache and can be overridden at run time by an environment variable of
// the same name, which is how tests and scripts/run point the app at the sandbox.
namespace Settings {

QString apiServer();        // QUORVEL_API_SERVER
QString testServer();       // QUORVEL_TEST_SERVER
QString appKey();           // QUORVEL_APP_KEY
QString appSecret();        // QUORVEL_APP_SECRET
QString weChatAppId();      // QUORVEL_WECHAT_APP_ID
QString zipPassword();      // QUORVEL_ZIP_PASSWORD
QString escrowServer();     // QUORVEL_ESCROW_SERVER: the escrow service's production address
QString caFile();           // QUORVEL_CA_FILE: an extra trusted CA (PEM); empty when unset
QString appHome();          // QUORVEL_HOME, else the platform's app-data location
QString pluginDir();        // QUORVEL_PLUGIN_DIR, else the build's plug-in folder
QSize windowSize();         // QUORVEL_WINDOW_SIZE, "375x667"
bool biometricsAvailable(); // QUORVEL_BIOMETRICS=1
bool weChatInstalled();     // QUORVEL_WECHAT_INSTALLED=1
bool weiboInstalled();      // QUORVEL_WEIBO_INSTALLED=1
bool cameraAvailable();     // QUORVEL_CAMERA=1
// QUORVEL_IMAGE_CACHE_MB: how much the pictures cached on disk may take, in
// MB (0 keeps none); 50 when unset or not a whole number.
int imageCacheMegabytes();

// Reads an environment override, falling back to the given build value.
QString value(const char *envName, const QString &buildValue);
bool flag(const char *envName, bool buildValue = false);

} // namespace Settings
