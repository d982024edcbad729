#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The WeChat and Weibo sharing SDKs. Nothing leaves the machine: a message
// sent while the target app counts as installed is recorded, and tests (or a
// curious developer) read sentMessages(). "Installed" comes from
// Settings::weChatInstalled()/weiboInstalled() and is off unless set.
class SocialShare
{
public:
    enum class WeChatScene { Session = 0, Timeline = 1 }; // chat / moments

    struct Message {
        enum class Target { WeChat, Weibo };
        Target target = Target::WeChat;
        WeChatScene scene = WeChatScene::Session; // WeChat only
        QString title;                            // WeChat
        QString description;                      // WeChat
        QImage thumbnail;                         // WeChat
        QString url;                              // WeChat web page
        QString text;                             // Weibo
        QVariantMap userInfo;                     // Weibo request's user information
    };

    static void registerWeChat(const QString &appId);
    static void registerWeibo(const QString &appKey);
    static void enableWeiboDebug(bool enabled);
    static QString weChatAppId();
    static QString weiboAppKey();
    static bool isWeChatRegistered();
    static bool isWeiboRegistered();
    static bool weiboDebugEnabled();

    static bool isWeChatInstalled();
    static bool isWeiboInstalled();

    // Answer whether the message was handed over (false when the app is not installed).
    static bool sendWeChatWebPage(WeChatScene scene, const QString &title, const QString &description,
                                  const QImage &thumbnail, const QString &url);
    static bool sendWeiboText(const QString &text, const QVariantMap &userInfo = {});

    static QList<Message> sentMessages();

    // Tests: override the installed flags (nullopt: the settings decide) and start clean.
    static void setInstalledForTests(std::optional<bool> weChat, std::optional<bool> weibo);
    static void resetForTests();
};
