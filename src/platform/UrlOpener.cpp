/*
 * Keeps a process-wide record of the URLs handed over, held in a function-local static with an
 * optional override set by setRecordingOnly(). http(s) URLs go to QDesktopServices unless
 * recording-only applies, which otherwise follows the platform name.
 */
#include "UrlOpener.h"

#include <QDesktopServices>
#include <QGuiApplication>

#include <optional>

namespace {

struct OpenerState {
    QList<QUrl> opened;
    std::optional<bool> recordingOnly;
};

OpenerState &openerState()
{
    static OpenerState s;
    return s;
}

bool isWeb(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

bool UrlOpener::canOpenUrl(const QUrl &url)
{
    return url.isValid() && (isWeb(url) || url.scheme().compare(QLatin1String("tel"), Qt::CaseInsensitive) == 0);
}

bool UrlOpener::openUrl(const QUrl &url)
{
    // Every call is recorded first, even one then refused, so openedUrls() shows everything that
    // was asked for.
    openerState().opened.append(url);
    if (!canOpenUrl(url))
        return false;
    // A tel: URL, or a web URL while recording only, counts as handled without anything being
    // opened.
    if (!isWeb(url) || isRecordingOnly())
        return true;
    return QDesktopServices::openUrl(url);
}

QList<QUrl> UrlOpener::openedUrls() { return openerState().opened; }
void UrlOpener::clearOpenedUrls() { openerState().opened.clear(); }
void UrlOpener::setRecordingOnly(bool recordingOnly) { openerState().recordingOnly = recordingOnly; }

bool UrlOpener::isRecordingOnly()
{
    // An explicit setting wins over the platform check.
    if (openerState().recordingOnly.has_value())
        return *openerState().recordingOnly;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}
