#pragma once

#include "platform/WebEngineInterface.h"

#include <QWebEnginePage>
#include <QWebEngineView>

class QWebEngineCertificateError;
class QWebEngineLoadingInfo;

// A page that puts every navigation to the app before it happens.
class ClientWebEnginePage : public QWebEnginePage
{
    Q_OBJECT
public:
    ClientWebEnginePage(QWebEngineProfile *profile, WebEngine::PageClient *client, QObject *parent);
    void detach() { m_client = nullptr; }
    // Main-frame navigations the app refused whose end the engine has not reported yet.
    bool wasRefused(const QUrl &url) const;
    void forgetRefused(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    WebEngine::PageClient *m_client;
    QList<QUrl> m_refused;
};

// The view handed to the app: a QWebEngineView showing a ClientWebEnginePage.
class WebEnginePageView : public QWebEngineView, public WebEngine::Page
{
    Q_OBJECT
public:
    WebEnginePageView(QWebEngineProfile *profile, WebEngine::PageClient *client, QWidget *parent);
    ~WebEnginePageView() override;

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override;
    QUrl url() const override;
    QString title() const override;
    void stop() override;
    void reload() override;
    bool canGoBack() const override;
    void goBack() override;
    void runJavaScript(const QString &script) override;

private:
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void onCertificateError(QWebEngineCertificateError error);

    WebEngine::PageClient *m_client;
    ClientWebEnginePage *m_page;
    bool m_loadInProgress = false; // a start reported to the app without its end
};
