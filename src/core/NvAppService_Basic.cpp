// NvAppService(Basic): encodings, time stamps, digests and small helpers.
#include "NvAppService.h"

#include "platform/MainQueue.h"

#include <QCollator>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QHostAddress>
#include <QLocale>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// A function-local static, so the presenter exists on first use from any file. It stays empty
// until setLoginPresenter() installs one.
NvAppService::LoginPresenter &loginPresenter()
{
    static NvAppService::LoginPresenter presenter;
    return presenter;
}

// Text is trimmed and read as a number; text that is not a number gives 0. Other types use
// QVariant's own conversion.
double numberOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toDouble();
    return v.toDouble();
}

// Text is read as a double and then truncated, so "2.9" gives 2 and " 3 " gives 3. Other types
// convert straight to a 64-bit integer.
qint64 integerOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return qint64(v.toString().trimmed().toDouble());
    return v.toLongLong();
}

// The pattern is anchored, so the whole text must match, not just part of it.
bool wholeMatch(const QString &pattern, const QString &text)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    return re.match(text).hasMatch();
}

} // namespace

// The text is encoded as UTF-8 before Base64. An empty input gives an empty string, not a null
// one.
QString NvAppService::base64StringFromText(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("");
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString NvAppService::base64EncodedStringFrom(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("");
    return QString::fromLatin1(bytes.toBase64());
}

void NvAppService::setLoginPresenter(LoginPresenter presenter) { loginPresenter() = std::move(presenter); }

// Without a presenter the call only logs a warning, and no screen appears.
void NvAppService::toLoginVC(ViewController *from)
{
    if (const auto presenter = loginPresenter())
        presenter(from);
    else
        qWarning("toLoginVC: no login presenter installed");
}

QString NvAppService::currentTimeStamp() { return QString::number(Clock::currentSecsSinceEpoch()); }

QString NvAppService::md5WithString(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // Digested up to the first zero byte, as a C string would be.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString NvAppService::returnSingna() { return sharedInstance().sginaWithTimeStamp(currentTimeStamp()); }

// The four fields are joined in one fixed format, digested as UTF-8, and the hex digest is
// returned in upper case.
QString NvAppService::webViewSginaWithTimeStamp(const QString &timeStamp, const QString &oauthToken, const QString &userId) const
{
    const QString text = QStringLiteral("appsecrt:%1,oauth_token:%2,ts:%3,uid:%4").arg(m_appSecret, oauthToken, timeStamp, userId);
    return md5WithString(text).toUpper();
}

// Keys are sorted by a case-insensitive collator and written as key=value pairs joined with "&",
// then digested. For example, {b: 2, A: 1} gives the text "A=1&b=2".
QString NvAppService::paramsToMD5(const QVariantMap &parameters)
{
    QStringList keys = parameters.keys();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(keys.begin(), keys.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    QStringList pairs;
    for (const QString &key : keys)
        pairs << key + QLatin1Char('=') + parameterText(parameters.value(key));
    return md5WithString(pairs.join(QLatin1Char('&')));
}

QString NvAppService::parseTimeStamp(const QString &milliseconds, int type)
{
    // The text is read as milliseconds; text that is not a number gives 0, the epoch. For example,
    // "1500" gives 1.5 s, which rounds back to 1500 ms, formatted in local time.
    const double seconds = milliseconds.trimmed().toDouble() / 1000.0;
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)));
    switch (type) {
    case 0:
        return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case 1:
        return when.toString(QStringLiteral("yyyy-MM-dd"));
    case 2:
        return when.toString(QStringLiteral("yyyy/MM/dd"));
    default:
        return QString();
    }
}

bool NvAppService::validatePhoneNumber(const QString &text)
{
    // Eleven characters: one of the listed three-digit prefixes, then eight digits. For example,
    // "13812345678" passes.
    return text.size() == 11 && wholeMatch(QStringLiteral("((13[0-9])|(147)|(145)|(15[0-9])|(17[0-9])|(18[0-9]))\\d{8}"), text);
}

bool NvAppService::validateEmailAddress(const QString &text)
{
    return wholeMatch(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}"), text);
}

// Length is counted in UTF-16 code units.
bool NvAppService::validateAccount(const QString &text) { return text.size() >= 4 && text.size() <= 15; }

bool NvAppService::validatePassword(const QString &text)
{
    // The password must be 8 to 16 characters and contain at least one digit and one letter. The
    // loop returns as soon as both have been seen.
    if (text.size() < 8 || text.size() > 16)
        return false;
    bool digit = false, letter = false;
    for (const QChar c : text) {
        const ushort low = c.unicode() & 0xFF;
        if (low >= 0x30 && low <= 0x39)
            digit = true;
        else if ((low >= 0x41 && low <= 0x5A) || (low >= 0x61 && low <= 0x7A))
            letter = true;
        if (digit && letter)
            return true;
    }
    return false;
}

bool NvAppService::isChinese(const QString &text)
{
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x4E00 && c.unicode() < 0x9FFF; });
}

QString NvAppService::localIP()
{
    const QNetworkInterface en0 = QNetworkInterface::interfaceFromName(QStringLiteral("en0"));
    QString address;
    if (en0.isValid()) {
        for (const QNetworkAddressEntry &entry : en0.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                address = entry.ip().toString();
        }
    }
    // When en0 carries several IPv4 addresses, the last one wins. "error" is returned when there
    // is no such interface or no IPv4 address on it.
    return address.isEmpty() ? QStringLiteral("error") : address;
}

bool NvAppService::networkAvailable()
{
    // The reachability backend is loaded once, on first call. If none can be loaded, the answer is
    // false.
    if (!QNetworkInformation::instance() && !QNetworkInformation::load(QNetworkInformation::Feature::Reachability))
        return false;
    const auto *info = QNetworkInformation::instance();
    // Only Online counts, so a Local or Site reachability gives false.
    return info && info->reachability() == QNetworkInformation::Reachability::Online;
}

QString NvAppService::stringWithNumber(double number)
{
    const QLocale locale;
    // The number is formatted to three decimals, then trailing zeros and a bare decimal point are
    // dropped. For example, 2.500 gives "2.5" and 3.000 gives "3".
    QString text = locale.toString(number, 'f', 3);
    const QString point = locale.decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

QString NvAppService::StyleCaculstring(const QVariant &style)
{
    switch (integerOf(style)) {
    case 1:
        return QStringLiteral("按月分期还款");
    case 2:
        return QStringLiteral("一次性还款");
    case 3:
        return QStringLiteral("每月还息到期还本");
    case 4:
        return QStringLiteral("提前付息到期还本");
    case 5:
        return QStringLiteral("每个月提前还息到期还本");
    default:
        return QStringLiteral("123");
    }
}

QString NvAppService::TimeLimitedCaculstring(const QVariant &value)
{
    return integerOf(value) != 0 ? QStringLiteral("日") : QStringLiteral("月");
}

// Five fixed codes map to 1 through 5; any other text gives 0.
int NvAppService::CheckUser(const QString &code)
{
    if (code == QLatin1String("0210"))
        return 1;
    if (code == QLatin1String("0209"))
        return 2;
    if (code == QLatin1String("0223"))
        return 3;
    if (code == QLatin1String("0000"))
        return 4;
    if (code == QLatin1String("9999"))
        return 5;
    return 0;
}

double NvAppService::CacuEarntime(const QVariant &term, const QVariant &rate, const QVariant &tender, const QVariant &type,
                                  bool isDay)
{
    const double n = numberOf(term);
    const double r = numberOf(rate);
    const double p = numberOf(tender);
    const qint64 style = integerOf(type);
    qInfo().noquote() << QStringLiteral("========%1,----------%2").arg(parameterText(type), parameterText(term));
    // A rate or term that is zero or negative returns the tender amount itself.
    if (r <= 0 || n <= 0)
        return p;
    // Daily term: p·r·n/36000. For example, 10000 at rate 3.6 for 100 days gives 100.
    if (isDay)
        return p * r * n / 36000.0;
    // Style 1 computes the level monthly instalment p·m·q/(q−1), with m = r/1200 and q = (1+m)^n.
    // That instalment is multiplied by n, and the principal is subtracted.
    if (style == 1) {
        const double monthly = r / 1200.0;
        const double q = std::pow(1.0 + monthly, n);
        return n * (p * monthly * q / (q - 1.0)) - p;
    }
    // Other styles: p·r·n/1200. For example, 10000 at rate 12 over 6 months gives 600.
    return p * r * n / 1200.0;
}
