/*
 * All sharing state lives in one function-local static: registrations, the Weibo debug switch,
 * optional installed overrides and the sent messages. A send checks the installed flag, where a
 * test override wins over Settings, then records and logs the message. resetForTests() replaces
 * the whole state, dropping registrations, overrides and history together.
 */
#include "SocialShare.h"

#include "Settings.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcShare, "quorvel.share")

namespace {

struct ShareState {
    QString weChatAppId;
    QString weiboAppKey;
    bool weChatRegistered = false;
    bool weiboRegistered = false;
    bool weiboDebug = false;
    // When empty, the Settings flag decides, and it is read again on every query.
    std::optional<bool> weChatInstalled;
    std::optional<bool> weiboInstalled;
    QList<SocialShare::Message> sent;
};

ShareState &state()
{
    static ShareState s;
    return s;
}

} // namespace

void SocialShare::registerWeChat(const QString &appId)
{
    state().weChatAppId = appId;
    state().weChatRegistered = true;
}

void SocialShare::registerWeibo(const QString &appKey)
{
    state().weiboAppKey = appKey;
    state().weiboRegistered = true;
}

void SocialShare::enableWeiboDebug(bool enabled) { state().weiboDebug = enabled; }
QString SocialShare::weChatAppId() { return state().weChatAppId; }
QString SocialShare::weiboAppKey() { return state().weiboAppKey; }
bool SocialShare::isWeChatRegistered() { return state().weChatRegistered; }
bool SocialShare::isWeiboRegistered() { return state().weiboRegistered; }
bool SocialShare::weiboDebugEnabled() { return state().weiboDebug; }

bool SocialShare::isWeChatInstalled()
{
    return state().weChatInstalled.value_or(Settings::weChatInstalled());
}

bool SocialShare::isWeiboInstalled()
{
    return state().weiboInstalled.value_or(Settings::weiboInstalled());
}

bool SocialShare::sendWeChatWebPage(WeChatScene scene, const QString &title, const QString &description,
                                    const QImage &thumbnail, const QString &url)
{
    // Registration is not checked; only the installed flag decides whether the message is
    // recorded.
    if (!isWeChatInstalled())
        return false;
    Message m;
    m.target = Message::Target::WeChat;
    m.scene = scene;
    m.title = title;
    m.description = description;
    m.thumbnail = thumbnail;
    m.url = url;
    state().sent.append(m);
    // Successful WeChat sends are logged at info level whatever the Weibo debug switch says.
    qCInfo(lcShare) << "WeChat" << (scene == WeChatScene::Timeline ? "moments" : "chat") << title << url;
    return true;
}

bool SocialShare::sendWeiboText(const QString &text, const QVariantMap &userInfo)
{
    if (!isWeiboInstalled())
        return false;
    Message m;
    m.target = Message::Target::Weibo;
    m.text = text;
    m.userInfo = userInfo;
    state().sent.append(m);
    if (state().weiboDebug)
        qCInfo(lcShare) << "Weibo" << text;
    return true;
}

QList<SocialShare::Message> SocialShare::sentMessages()
{
    // Returns a copy, so later sends don't change a list a test already holds.
    return state().sent;
}

void SocialShare::setInstalledForTests(std::optional<bool> weChat, std::optional<bool> weibo)
{
    state().weChatInstalled = weChat;
    state().weiboInstalled = weibo;
}

void SocialShare::resetForTests()
{
    state() = ShareState();
}
