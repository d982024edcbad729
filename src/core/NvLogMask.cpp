#include "NvLogMask.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace NvLogMask {

bool isSecretKey(const QString &key)
{
    // Compared case-insensitively ("payPwd" and "paypwd" are both sent).
    static const QSet<QString> secrets = {
        // passwords
        QStringLiteral("pwd"), QStringLiteral("paypwd"), QStringLiteral("old_pwd"), QStringLiteral("new_pwd"),
        QStringLiteral("old_paypwd"), QStringLiteral("new_paypwd"), QStringLiteral("oldpassword"),
        QStringLiteral("newpassword"), QStringLiteral("password"),
        // tokens, signature, one-time session ids
        QStringLiteral("oauthtoken"), QStringLiteral("refreshtoken"), QStringLiteral("refresh_token"),
        QStringLiteral("signa"), QStringLiteral("session_id"), QStringLiteral("sessionid"),
        // the payment channel's signing key handed out with an authorisation
        QStringLiteral("privatekey"),
        // verification codes
        QStringLiteral("code"), QStringLiteral("smscode"),
        // card and ID numbers
        QStringLiteral("id_card"), QStringLiteral("card_id"), QStringLiteral("idcard"), QStringLiteral("bank_no"),
        QStringLiteral("bankno"), QStringLiteral("bankcard"), QStringLiteral("cardnumber"), QStringLiteral("cardid"),
    };
    return secrets.contains(key.toLower());
}

QVariant masked(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        return masked(value.toMap());
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            map.insert(it.key(), it.value());
        return masked(map);
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant &v : value.toList())
            list.append(masked(v));
        return list;
    }
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonValue:
        return QVariant::fromValue(masked(value.toJsonValue()));
    default:
        return value;
    }
}

QVariantMap masked(const QVariantMap &parameters)
{
    QVariantMap out;
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        out.insert(it.key(), isSecretKey(it.key()) ? QVariant(kMask) : masked(it.value()));
    return out;
}

QJsonValue masked(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(it.key(), isSecretKey(it.key()) ? QJsonValue(kMask) : masked(it.value()));
        return out;
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue v : value.toArray())
            out.append(masked(v));
        return out;
    }
    return value;
}

QString maskedUrl(const QString &url)
{
    const int q = url.indexOf(QLatin1Char('?'));
    if (q < 0)
        return url;
    const int hash = url.indexOf(QLatin1Char('#'), q);
    const QString query = url.mid(q + 1, hash < 0 ? -1 : hash - q - 1);
    QStringList pairs = query.split(QLatin1Char('&'));
    for (QString &pair : pairs) {
        const int eq = pair.indexOf(QLatin1Char('='));
        const QString key = QUrl::fromPercentEncoding(pair.left(eq < 0 ? pair.size() : eq).toUtf8());
        if (eq >= 0 && isSecretKey(key))
            pair = pair.left(eq + 1) + kMask;
    }
    return url.left(q + 1) + pairs.join(QLatin1Char('&')) + (hash < 0 ? QString() : url.mid(hash));
}

namespace {

QString scalarText(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("(null)");
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.typeId() == QMetaType::QStringList)
        return describe(QVariant(value.toList()));
    return value.toString();
}

} // namespace

QString describe(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QString out = QStringLiteral("{");
        for (auto it = map.begin(); it != map.end(); ++it)
            out += it.key() + QStringLiteral(" = ") + describe(it.value()) + QStringLiteral("; ");
        if (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        return out + QLatin1Char('}');
    }
    case QMetaType::QVariantList: {
        QStringList items;
        for (const QVariant &v : value.toList())
            items << describe(v);
        return QLatin1Char('(') + items.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonValue:
        return describe(value.toJsonValue());
    default:
        return scalarText(value);
    }
}

QString describe(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QString out = QStringLiteral("{");
        for (auto it = object.begin(); it != object.end(); ++it)
            out += it.key() + QStringLiteral(" = ") + describe(it.value()) + QStringLiteral("; ");
        if (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        return out + QLatin1Char('}');
    }
    case QJsonValue::Array: {
        QStringList items;
        for (const QJsonValue v : value.toArray())
            items << describe(v);
        return QLatin1Char('(') + items.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    case QJsonValue::Null:
        return QStringLiteral("<null>");
    case QJsonValue::Undefined:
        return QStringLiteral("(null)");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        const qint64 i = value.toInteger();
        return double(i) == d ? QString::number(i) : QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::String:
        return value.toString();
    }
    return {};
}

} // namespace NvLogMask
