#include "RouteSupport.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

namespace SandboxRoutes {

namespace {

// The "mobile:" link back to the app, with the outcome in its query.
QString returnLink(qint64 code, const QString &message)
{
    return QStringLiteral("mobile:finish?resCode=%1&resMsg=%2")
        .arg(code)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(message)));
}

} // namespace

std::optional<SandboxReply> payPasswordRefusal(const SandboxAccount &a, const std::optional<QString> &given)
{
    if (a.payPassword.isEmpty())
        return SandboxServer::fail(kRefused, QStringLiteral("请先设置交易密码"));
    if (a.payPasswordLocked)
        return SandboxServer::fail(kRefused, QStringLiteral("交易密码已锁定，请找回交易密码"));
    if (!given || *given != a.payPassword)
        return SandboxServer::fail(kWrongPassword, QStringLiteral("交易密码错误"));
    return std::nullopt;
}

SandboxReply outcomePage(const QString &title, qint64 code, const QString &message)
{
    const QString id = code == 1 ? QStringLiteral("message") : QStringLiteral("error");
    const QString body = QStringLiteral("<p id=\"%1\">%2</p>\n<p><a id=\"done\" href=\"%3\">返回</a></p>\n")
                             .arg(id, message.toHtmlEscaped(), returnLink(code, message).toHtmlEscaped());
    return SandboxServer::page(200, title, body);
}

SandboxReply outcomePage(const QString &title, const SandboxReply &envelope)
{
    const QJsonObject o = QJsonDocument::fromJson(envelope.body).object();
    return outcomePage(title, o.value("resCode").toInteger(), o.value("resMsg").toString());
}

std::optional<double> canonicalAmount(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,11}(\\.[0-9]{1,2})?$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const double value = text.toDouble();
    return value > 0 ? std::optional<double>(value) : std::nullopt;
}

void addMoneyFlow(SandboxAccount &a, const QString &name, qint64 cents, const QString &remark, qint64 at)
{
    a.moneyRecords.prepend(QJsonObject{{"name", name}, {"money", yuanOf(cents)}, {"addTime", at}, {"remark", remark}});
}

qint64 cashFeeCents(qint64 cents)
{
    return cents <= 0 ? 0 : cents <= 5000000 ? 100 : cents <= 20000000 ? 300 : 500;
}

qint64 secondsToStart(const QJsonObject &product, qint64 now)
{
    const qint64 left = product.value("opensAt").toInteger() - now;
    return left > 0 ? (left + 999) / 1000 : 0;
}

QJsonObject productAnswer(QJsonObject product, qint64 now)
{
    product.insert("timeToStart", secondsToStart(product, now));
    product.remove("opensAt");
    return product;
}

} // namespace SandboxRoutes
