#pragma once

#include "platform/WebEngineInterface.h"

#include <QObject>

class QWebEngineProfile;

// The plug-in's root object: prepares Qt WebEngine for the app when it loads
// (the "mobile" return-link scheme has to be known before the engine starts)
// and makes pages.
class WebEnginePlugin : public QObject, public WebEngine::Factory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuorvelWebEngineFactory_iid)
    Q_INTERFACES(WebEngine::Factory)
public:
    WebEnginePlugin();

    QString initializationError() const override { return m_error; }
    WebEngine::Page *createPage(QWidget *parent, WebEngine::PageClient *client) override;

private:
    QWebEngineProfile *profile();

    QString m_error;
    QWebEngineProfile *m_profile = nullptr;
};
