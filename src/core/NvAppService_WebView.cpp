// NvAppService: signed server-page URLs and the table of canned answers.
#include "NvAppService.h"

#include "NvAppLogger.h"
#include "NvJsonMapper.h"
#include "NvLogMask.h"
#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

namespace {

// The characters a URL may carry as they are; everything else, "%" and
// non-ASCII bytes included, is percent-encoded.
const QByteArray kUrlKeep = QByteArrayLiteral("!*'();/?:@&=+$,");

} // namespace

// The base URL is encoded with its URL separators kept. Each query entry follows in map key order,
// and every pair ends with "&". For example, a value "a&b" becomes "a%26b".
QString NvAppService::urlForWebView(const QString &path, const QVariantMap &parameters) const
{
    const QString base = QString::fromLatin1(QUrl::toPercentEncoding(urlStringWithAPI(path), kUrlKeep));
    const QVariantMap all = dictionaryByAddingCommonParameters(parameters);
    // Each key and value is encoded on its own, so a user's text holding "&",
    // "=" or "+" stays inside its own value.
    QString query = QStringLiteral("?");
    for (auto it = all.begin(); it != all.end(); ++it) {
        query += QString::fromLatin1(QUrl::toPercentEncoding(it.key())) + QLatin1Char('=')
                 + QString::fromLatin1(QUrl::toPercentEncoding(parameterText(it.value()))) + QLatin1Char('&');
    }
    return base + query;
}

bool NvAppService::loadMockFile(const QString &filePath)
{
    // A file that cannot be read, or whose root is not a dictionary, returns false and leaves the
    // current table unchanged.
    const QVariant data = PropertyList::readFile(filePath);
    if (data.typeId() != QMetaType::QVariantMap)
        return false;
    QMap<QString, QString> table;
    const QVariantMap map = data.toMap();
    // Each value is converted with toString(), and the result replaces the whole table.
    for (auto it = map.begin(); it != map.end(); ++it)
        table.insert(it.key(), it.value().toString());
    m_mockData = table;
    return true;
}

bool NvAppService::loadMockResource(const QString &resourceName)
{
    // The name is looked up among the Qt resources, under ":/".
    return loadMockFile(QStringLiteral(":/") + resourceName);
}

void NvAppService::setMockEntry(const QString &path, const QString &jsonText)
{
    // The table is created on demand, so hasMockData() turns true from the first entry on. An
    // existing entry for the same path is replaced.
    if (!m_mockData)
        m_mockData.emplace();
    m_mockData->insert(path, jsonText);
}

void NvAppService::removeMockEntry(const QString &path)
{
    if (m_mockData)
        m_mockData->remove(path);
}

void NvAppService::clearMockData()
{
    // The table is emptied but kept. hasMockData() stays true, and each request then gets both
    // arguments absent.
    if (m_mockData)
        m_mockData->clear();
}

bool NvAppService::requestMockData(const QString &path, const QVariantMap &parameters, Result result)
{
    // Without a table nothing is logged and no callback is queued.
    if (!m_mockData)
        return false;
    // As the request log does: only what each line keeps is masked, once.
    auto &logger = NvAppLogger::sharedInstance();
    logger.traceWithFormat(QStringLiteral("NvAppService[Mock]: requestMockData, apiName = %1 , params = %2")
                               .arg(NvLogMask::maskedUrlForLine(path, kMaximumLoggedCharacters),
                                    NvLogMask::describeMaskedForLine(parameters, kMaximumLoggedCharacters)),
                           NvAppLogger::Masked::Yes);
    // The answer is queued on the application object's thread, so it always arrives after this
    // call returns. The path is looked up only at delivery, so a later setMockEntry() changes the
    // answer.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, path, result = std::move(result)] {
            const QString text = m_mockData ? m_mockData->value(path) : QString();
            const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
            const QString shown = doc.isNull() ? NvLogMask::maskedTextForLine(text, kMaximumLoggedCharacters)
                                               : NvLogMask::describeMaskedForLine(doc.isObject() ? QJsonValue(doc.object())
                                                                                                : QJsonValue(doc.array()),
                                                                                  kMaximumLoggedCharacters);
            NvAppLogger::sharedInstance().traceWithFormat(QStringLiteral("NvAppService[Mock]: responsed object = %1").arg(shown),
                                                          NvAppLogger::Masked::Yes);
            // An unknown path, or text that does not map to an envelope, gives an absent envelope
            // with no error either.
            const auto envelope = NvJson::fromJsonText<NvAppServiceResult>(text.toUtf8());
            if (result)
                result(std::nullopt, envelope);
        },
        Qt::QueuedConnection);
    return true;
}
