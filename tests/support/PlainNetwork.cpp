/*
 * Gives tests one shared network manager; before Qt sends any request, it copies the request and
 * gives the copy the SSL configuration that Network reports at that moment.
 */
#include "PlainNetwork.h"

#include "platform/Network.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace {

class PlainManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override
    {
        QNetworkRequest trusting(request);
        // The sandbox's CA changes per test case: follow it.
        trusting.setSslConfiguration(Network::sslConfiguration());
        return QNetworkAccessManager::createRequest(op, trusting, outgoingData);
    }
};

} // namespace

QNetworkAccessManager *plainNetwork()
{
    // Built on the first call and returned to every later one; its parent is the application
    // object, which owns it.
    static QNetworkAccessManager *nam = new PlainManager(QCoreApplication::instance());
    return nam;
}
