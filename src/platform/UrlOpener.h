#pragma once

#include <QList>
#include <QUrl>

// Hands URLs to the system the way the phone's openURL does. Every URL is
// recorded (openedUrls()). "tel:" URLs are only recorded: the desktop has no
// dialler. http(s) URLs go to the desktop's browser unless recording-only is
// on, which is the default on the headless platforms tests use.
class UrlOpener
{
public:
    static bool canOpenUrl(const QUrl &url);
    // Answers whether the URL was handled.
    static bool openUrl(const QUrl &url);

    static QList<QUrl> openedUrls();
    static void clearOpenedUrls();
    static void setRecordingOnly(bool recordingOnly);
    static bool isRecordingOnly();
};
