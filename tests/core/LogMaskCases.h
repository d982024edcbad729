#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtAlgorithms>

#include <functional>
#include <tuple>

// Generated cases for the log mask's free text: secret keys × the ways a key
// and its value are written × the shapes of a value, each value a marker of
// its own that must not reach the output, each followed by the rest of a
// sentence that must; and what a key keeps (times under time keys, flags and
// small counts under keys that only name a secret, an order's number, a code
// or an amount under a key that names one) beside what it must not (a phone,
// card or ID number under a time key, a code under a flag key, the same
// digits under no key or a secret one).
namespace LogMaskCases {

struct Case
{
    QString text;
    QStringList hidden; // none may appear in the masked text
    QStringList shown;  // each must
    QString kind;       // key, writing and shape: what a failure names
};

struct Key
{
    QString spelling;
    bool chinese = false;
    bool name = false; // a name's value is read only after a separator
};

// The families of secret keys, spelled as the API, the escrow service and
// their pages spell them.
inline QList<Key> secretKeys()
{
    QList<Key> keys;
    for (const char *k : {"pwd", "payPwd", "pay_password", "oldPassword", "PassWord", "passwd", "pass", "pin", "cvv2",
                          "oauthToken", "access_token", "refresh_token", "sessionId", "JSESSIONID", "sign", "signature",
                          "appSecret", "privateKey", "authorization", "cookie", "cardNo", "bankCard", "bank_no",
                          "accountNo", "idNo", "ID_NUMBER", "identityNo", "certNo", "realName", "trueName", "holderName",
                          "accountName", "cardHolder", "name", "inviter", "payee", "payeeName", "contactName", "email",
                          "address", "code", "smsCode", "verifyCode", "captcha", "otp",
                          // session cookies and ids as servers and gateways name them
                          "sid", "ssid", "sessid", "PHPSESSID", "connect.sid", "ASP.NET_SessionId", "laravel_session",
                          "rememberMe",
                          // tickets of single sign-on
                          "ticket", "serviceTicket", "jsapi_ticket", "st", "tgt", "CASTGC",
                          // credentials and authorisation values
                          "auth", "credential", "credentials", "apikey", "api_key", "x-api-key", "access_key", "client_secret",
                          "passphrase", "ak", "sk", "jwt", "_csrf",
                          // one-time codes, and their pinyin abbreviations
                          "otpCode", "OTP_CODE", "totp", "passcode", "verCode", "valiCode", "imgCode", "yzm", "dxyzm", "SJYZM",
                          "sms_yzm", "yanzhengma",
                          // a customer's, an account holder's or an investor's name
                          "holder", "accountHolder", "account_holder", "customerName", "cust_name", "CUST_NAME", "acctName",
                          "investorName", "borrowerName", "ownerName", "firstName", "last_name", "surname",
                          // keys that keep a flag or a count, with anything else under them, and a
                          // secret's time, which may be the secret
                          "hasPwd", "payPwdTimes", "smsCodeStatus", "pinFlag", "tokenExpireTime", "pwdTime", "tokenTs",
                          // passwords in pinyin and its initials, codes, signatures, cards and ID numbers
                          "psw", "mima", "payMima", "zfmm", "jymm", "dlmm", "zjmm", "msgCode", "sig", "hmac", "acctNo",
                          "passportNo", "sfzh", "zjhm", "user_idno", "IDNumber"})
        keys.append({QString::fromLatin1(k)});
    keys.append({QString(70, QLatin1Char('a')) + QStringLiteral("_password")});
    for (const char *k : {"密码", "支付密码", "登录密码", "口令", "验证码", "短信验证码", "校验码", "动态码", "短信码",
                          "密碼", "交易密碼", "驗證碼", "簡訊驗證碼", "签名", "簽名", "密钥", "密鑰", "私钥", "令牌", "银行卡号",
                          "卡号", "銀行卡號", "身份证号", "身份证号码", "身份证", "证件号码", "身份證號", "身份證號碼", "證件號碼"})
        keys.append({QString::fromUtf8(k), true, false});
    for (const char *k : {"姓名", "真实姓名", "持卡人", "开户名", "户名", "收款人", "联系人", "用户名", "客户名称", "客户姓名",
                          "投资人", "投资人姓名", "投资者", "开户人", "户主", "借款人", "出借人", "持有人", "付款人"})
        keys.append({QString::fromUtf8(k), true, true});
    return keys;
}

enum Flag : unsigned {
    Quoted = 1u << 0,      // the writing quotes the value: no shape that holds a quote
    NotChinese = 1u << 1,  // "password is ..." has no Chinese form
    ChineseOnly = 1u << 2, // "验证码482913"
    OneWord = 1u << 3,     // only a word with a digit, four characters at least, is taken for a secret
    NotName = 1u << 4,     // a name is read only after a separator
    HasQuote = 1u << 5,    // the shape holds a quote
    Phrase = 1u << 6,      // the shape is words over blanks
    HasDigit = 1u << 7,    // the shape has a digit and four characters at least
    Markup = 1u << 8,      // after a Chinese key with no separator or copula, "<" starts markup, not a value
    KeyStays = 1u << 9,    // the key is named by a value ("name=\"pwd\""): that name stays readable
};

struct Writing
{
    const char *name;
    const char *pattern; // {k} the key, {v} the value
    unsigned flags;
};

inline const QList<Writing> &writings()
{
    static const QList<Writing> list = {
        {"=", "{k}={v}", 0},
        {" = ", "{k} = {v}", 0},
        {":", "{k}:{v}", 0},
        {": ", "{k}: {v}", 0},
        {"full-width colon", "{k}：{v}", 0},
        {"full-width equals sign", "{k}＝{v}", 0},
        {"->", "{k}->{v}", 0},
        {"=>", "{k} => {v}", 0},
        {"arrow", "{k}→{v}", 0},
        {"JSON", "{\"{k}\":\"{v}\",\"n\":1}", Quoted},
        {"JSON, spaced", "{\"{k}\": \"{v}\"}", Quoted},
        {"JSON, a value not quoted", "{\"{k}\":{v},\"n\":1}", 0},
        {"single quotes", "{'{k}': '{v}'}", Quoted},
        {"JSON in a string", "resMsg = {\\\"{k}\\\":\\\"{v}\\\",\\\"n\\\":1}", Quoted},
        {"JSON in a string in a string", "{\\\\\\\"{k}\\\\\\\":\\\\\\\"{v}\\\\\\\"}", Quoted},
        {"JSON in HTML", "{&quot;{k}&quot;:&quot;{v}&quot;}", Quoted},
        {"dictionary", "{{k} = {v}; money = 100;}", 0},
        {"XML", "<req><{k}>{v}</{k}><n>1</n></req>", 0},
        {"printed map", "QMap((\"{k}\", QVariant(QString, \"{v}\"))(\"money\", QVariant(int, 5)))", Quoted},
        {"query", "https://h.example/p.html?money=100&{k}={v}&x=1", 0},
        {"fragment", "https://h.example/cb.html#{k}={v};x=1", 0},
        {"percent-escaped separator", "note={k}%3D{v}", 0},
        {"separator escaped twice", "note={k}%253D{v}", 0},
        {"HTML entity", "{k}&#61;{v}", 0},
        {"hexadecimal HTML entity", "{k}&#x3D;{v}", 0},
        {"named HTML entity", "{k}&equals;{v}", 0},
        {"after another key", "error: {k}={v}", 0},
        {"in words", "{k} is {v}", NotChinese},
        {"after a blank", "{k} {v}", OneWord | NotName | Markup},
        {"after a copula", "{k}是{v}", NotName | OneWord},
        {"no separator", "{k}{v}", ChineseOnly | NotName | OneWord | Markup},
        // JSON from a server that writes what is not ASCII escaped: {ku} is the
        // key written "\u5bc6\u7801", {kuu} "\\u5bc6\\u7801" in a string in a string.
        {"JSON, the key in \\u escapes", "{\"{ku}\":\"{v}\",\"n\":1}", Quoted},
        {"JSON in a string, the key in \\u escapes", "{\"data\":\"{\\\"{kuu}\\\": \\\"{v}\\\"}\"}", Quoted},
        // A key named by a value, its value in the element beside it.
        {"HTML input", "<input type=\"hidden\" name=\"{k}\" value=\"{v}\">", Quoted | KeyStays},
        {"HTML meta", "<meta name=\"{k}\" content=\"{v}\">", Quoted | KeyStays},
        {"property list", "<dict><key>{k}</key>\n\t<string>{v}</string></dict>", KeyStays},
        {"form part", "Content-Disposition: form-data; name=\"{k}\"\r\n\r\n{v}\r\n--b7Xk", KeyStays},
    };
    return list;
}

struct Shape
{
    const char *name;
    const char *pattern; // {m}, {m2}: markers; {d}: digits; {c}: Chinese characters
    unsigned flags;
};

inline const QList<Shape> &shapes()
{
    static const QList<Shape> list = {
        {"word", "{m}", HasDigit},
        {"digits", "{d}", HasDigit},
        {"ten digits", "5{d}9", HasDigit}, // no time: out of a time's range
        {"full-width digits", "{w}", HasDigit},
        {"marks inside", "{m}.-_#!*~^$/:={m2}", HasDigit},
        {"percent-escape inside", "{m}%21{m2}", HasDigit},
        {"HTML entity inside", "{m}&#33;{m2}", HasDigit},
        {"e-mail address", "{m}@example.com", HasDigit},
        {"opening bracket", "({m}", HasDigit},
        {"round brackets", "({m})", HasDigit},
        {"square brackets", "[{m}]", HasDigit},
        {"braces", "{{m}}", HasDigit},
        {"angle brackets", "<{m}>", HasDigit | Markup},
        {"corner brackets", "「{m}」", HasDigit},
        {"full-width brackets", "（{m}）", HasDigit},
        {"title marks", "《{m}》", HasDigit},
        {"lenticular brackets", "【{m}】", HasDigit},
        {"escaped bracket", "%28{m}%29", HasDigit},
        {"bracket as an entity", "&#40;{m}&#41;", HasDigit},
        {"closing bracket first", "){m}", HasDigit},
        {"phrase in brackets", "({m} {m2})", HasDigit | Phrase},
        {"double quotes", "\"{m}\"", HasDigit | HasQuote},
        {"single quotes", "'{m}'", HasDigit | HasQuote},
        {"list", "[\"{m}\",\"{m2}\"]", HasDigit | HasQuote | Phrase},
        {"name", "{c}", 0},
        {"phrase", "{m} {m2}", HasDigit | Phrase},
        {"long", "{m}{x}{m2}", HasDigit},
        {"\\u escapes", "{m}{e}", HasDigit}, // {e}: {m2} in JSON's \u escapes
    };
    return list;
}

// The rest of a sentence after a value: it stays.
inline QString tail() { return QStringLiteral("，尾巴 userId=7"); }

inline bool applies(const Key &key, const Writing &w, const Shape &s)
{
    if ((w.flags & Quoted) && (s.flags & HasQuote))
        return false;
    if (key.chinese && (w.flags & Markup) && (s.flags & Markup))
        return false;
    if (key.chinese ? (w.flags & NotChinese) : (w.flags & ChineseOnly))
        return false;
    if (key.name && (w.flags & NotName))
        return false;
    // A word after a blank or a Chinese key: one word, with a digit.
    if ((w.flags & OneWord) && (!(s.flags & HasDigit) || (s.flags & Phrase)))
        return false;
    return true;
}

// A text as JSON writes it with every character escaped ("\u0070\u0077\u0064"),
// or only those beyond ASCII as most servers do ("\u5bc6\u7801", "pay\u5bc6\u7801");
// `backslashes` 2 for a string inside a string.
inline QString unicodeEscaped(const QString &text, int backslashes = 1, bool ascii = true)
{
    QString out;
    for (const QChar c : text) {
        if (!ascii && c.unicode() < 0x80)
            out += c;
        else
            out += QString(backslashes, QLatin1Char('\\')) + QStringLiteral("u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out;
}

// Unique markers, numbers and names for the n-th case.
struct Markers
{
    explicit Markers(int n)
    {
        m = QStringLiteral("Q%1XZ").arg(n);
        m2 = QStringLiteral("Q%1YZ").arg(n);
        d = QStringLiteral("7%1").arg(n, 7, 10, QLatin1Char('0')); // eight digits: no digit run of a phone's length
        for (const QChar digit : d)
            w += QChar(0xFF10 + digit.digitValue());
        static const char16_t chinese[] = u"零一二三四五六七八九";
        c = QStringLiteral("张");
        for (const QChar digit : QString::number(n))
            c += QChar(chinese[digit.digitValue()]);
        e = unicodeEscaped(m2);
    }
    QString m, m2, d, w, c, e;

    QString fill(const char *pattern) const
    {
        QString out = QString::fromUtf8(pattern);
        out.replace(QLatin1String("{m2}"), m2);
        out.replace(QLatin1String("{m}"), m);
        out.replace(QLatin1String("{d}"), d);
        out.replace(QLatin1String("{w}"), w);
        out.replace(QLatin1String("{c}"), c);
        out.replace(QLatin1String("{e}"), e);
        out.replace(QLatin1String("{x}"), QString(300, QLatin1Char('x')));
        return out;
    }
    // What of a shape must not appear: its markers, its digits.
    QStringList hiddenIn(const Shape &shape) const
    {
        const QString p = QString::fromUtf8(shape.pattern);
        QStringList out;
        for (const auto &[field, value] : {std::pair{"{m}", m}, {"{m2}", m2}, {"{d}", d}, {"{w}", w}, {"{c}", c}, {"{e}", e}}) {
            if (p.contains(QLatin1String(field)))
                out << (field == QLatin1String("{c}") ? value.mid(1) : value);
        }
        return out;
    }
};

inline QString written(const Writing &w, const QString &key, const QString &value)
{
    QString out = QString::fromUtf8(w.pattern);
    out.replace(QLatin1String("{kuu}"), unicodeEscaped(key, 2, false));
    out.replace(QLatin1String("{ku}"), unicodeEscaped(key, 1, false));
    out.replace(QLatin1String("{k}"), key);
    out.replace(QLatin1String("{v}"), value);
    return out;
}

// The families of secret keys, a few spellings each, and the ways a key is
// written that the key table reads through: one row covers every writing.
inline QList<std::pair<QString, QStringList>> keyFamilySpellings()
{
    return {
        {"password", {"pwd", "psw", "payPassword", "mima", "zfmm", "jymm", "密码", "支付密碼"}},
        {"one-time code", {"smsCode", "msgCode", "验证码", "驗證碼"}},
        {"signature and credential", {"sig", "sign", "accessToken", "apiKey", "签名", "簽名", "密钥", "密鑰"}},
        {"card", {"cardNo", "bankAccount", "银行卡号", "卡号", "銀行卡號"}},
        {"identity", {"idNumber", "idNo", "身份证号", "证件号码", "身份證號", "證件號碼"}},
    };
}

// A key of several words, in the writings servers give keys: camel, snake,
// upper and kebab case.
struct WordsWriting
{
    const char *name;
    std::function<QString(const QStringList &)> write;
};
inline const QList<WordsWriting> &wordsWritings()
{
    static const QList<WordsWriting> list = {
        {"camel", [](const QStringList &words) {
             QString out = words.first();
             for (const QString &word : words.mid(1))
                 out += word.left(1).toUpper() + word.mid(1);
             return out;
         }},
        {"snake", [](const QStringList &words) { return words.join(QLatin1Char('_')); }},
        {"upper", [](const QStringList &words) { return words.join(QLatin1Char('_')).toUpper(); }},
        {"kebab", [](const QStringList &words) { return words.join(QLatin1Char('-')); }},
    };
    return list;
}
// The words of a secret's key, a family's each (password, PIN, secret,
// token, key, signature, credential, session, one-time code), and what a
// key may say of what it holds: its type, its expiry, an interval, a
// keyword, a keyboard. A key of both is a secret's, in either order.
inline QList<QStringList> secretWords()
{
    return {{"pwd"},        {"password"}, {"passwd"},   {"pay", "pwd"}, {"pin"},       {"pay", "pin"},     {"secret"},
            {"app", "secret"}, {"token"}, {"access", "token"}, {"key"}, {"api", "key"}, {"private", "key"}, {"sign"},
            {"signature"},  {"sig"},      {"credential"}, {"session"}, {"session", "id"}, {"sms", "code"}, {"otp"},
            {"passcode"},   {"verify", "code"}};
}
inline QList<QStringList> aboutWords()
{
    return {{"type"}, {"expire"}, {"expires"}, {"expiry"}, {"expires", "in"}, {"interval"}, {"keyword"}, {"keyboard"},
            {"safe", "keyboard"}, {"security", "keyboard"}, {"time"}, {"expire", "time"}, {"date"}, {"timestamp"}};
}
// What such words say of what names no secret: shown.
inline QList<QStringList> aboutKeys()
{
    return {{"keyboard", "type"}, {"keyword"}, {"search", "keyword"}, {"refresh", "interval"}, {"bank", "card", "type"},
            {"card", "type"}, {"card", "bank"}, {"id", "card", "type"}, {"email", "type"}};
}

// Each UTF-8 byte of `text` percent-escaped, and the escape escaped again
// `depth` - 1 times ("=" is "%3D", "%253D", "%25253D", ...).
inline QString percentEscaped(const QString &text, int depth)
{
    QString out;
    for (const char byte : text.toUtf8()) {
        QString escaped = QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
        for (int d = 1; d < depth; ++d)
            escaped.replace(QLatin1Char('%'), QStringLiteral("%25"));
        out += escaped;
    }
    return out;
}

struct KeyWriting
{
    const char *name;
    std::function<QString(const QString &)> write;
    bool inTextOnly = false; // an HTML entity: read in a text, not in a map's key
};

inline QString fullWidth(const QString &key)
{
    QString out;
    for (const QChar c : key)
        out += c.unicode() > 0x20 && c.unicode() < 0x7F ? QChar(char16_t(c.unicode() + 0xFEE0)) : c;
    return out;
}

// How a key is written as servers, forms and typists write it.
inline const QList<KeyWriting> &keyWritings()
{
    static const QList<KeyWriting> list = {
        {"as it is", [](const QString &k) { return k; }},
        {"upper case", [](const QString &k) { return k.toUpper(); }},
        {"full width", [](const QString &k) { return fullWidth(k); }},
        {"a form's nested field", [](const QString &k) { return QStringLiteral("user[") + k + u']'; }},
        {"two levels of nesting", [](const QString &k) { return QStringLiteral("data[0][") + k + u']'; }},
        {"a nested field that says nothing", [](const QString &k) { return k + QStringLiteral("[first]"); }},
        {"an index", [](const QString &k) { return k + QStringLiteral("[0]"); }},
        {"an empty index", [](const QString &k) { return k + QStringLiteral("[]"); }},
        {"full-width brackets", [](const QString &k) { return QStringLiteral("user［") + k + u'］'; }},
        {"brackets percent-escaped", [](const QString &k) { return QStringLiteral("user%5B") + k + QStringLiteral("%5D"); }},
        {"brackets escaped twice", [](const QString &k) { return QStringLiteral("user%255B") + k + QStringLiteral("%255D"); }},
        {"percent-escaped four times", [](const QString &k) { return percentEscaped(k, 4); }},
        {"a zero-width space inside", [](const QString &k) { return k.left(1) + QChar(0x200B) + k.mid(1); }},
        {"a zero-width joiner and a soft hyphen inside", [](const QString &k) { return k.left(1) + QChar(0x200D) + k.mid(1, 1) + QChar(0xAD) + k.mid(2); }},
        {"a zero-width space as an entity", [](const QString &k) { return k.left(1) + QStringLiteral("&#8203;") + k.mid(1); }, true},
    };
    return list;
}

// Every spelling of every family, written `keyWriting`'s way, in a few pairs:
// the value is masked, the rest of the sentence stays.
inline QList<Case> writtenKeys(const KeyWriting &keyWriting)
{
    static const char *pairs[] = {"{k}={v}&n=1", "{\"{k}\":\"{v}\",\"n\":1}", "{k}: {v}", "{k}：{v}"};
    QList<Case> out;
    int n = 0;
    for (const auto &[family, spellings] : keyFamilySpellings()) {
        for (const QString &spelling : spellings) {
            for (const char *pair : pairs) {
                const Markers markers(++n);
                QString text = QString::fromUtf8(pair);
                text.replace(QLatin1String("{k}"), keyWriting.write(spelling));
                text.replace(QLatin1String("{v}"), markers.m);
                out.append({text + tail(), {markers.m}, {tail()},
                            family + QStringLiteral(" / ") + spelling + QStringLiteral(" / ") + QString::fromUtf8(keyWriting.name)});
            }
        }
    }
    return out;
}

// The blanks a key, its separator and its value are written with: every
// Unicode blank, written, as an entity or as an escape, and what nobody sees
// (read as nothing: no blank between two words).
enum class Seen { Written, Escaped, Not };
struct Blank
{
    QString name;
    QString written;
    Seen seen = Seen::Written;
};
inline QList<Blank> blanks()
{
    return {
        {"ideographic space", QStringLiteral("\u3000")},
        {"no-break space", QStringLiteral("\u00A0")},
        {"&nbsp;", QStringLiteral("&nbsp;"), Seen::Escaped},
        {"&#160;", QStringLiteral("&#160;"), Seen::Escaped},
        {"&#xA0;", QStringLiteral("&#xA0;"), Seen::Escaped},
        {"JSON's \\u00a0", QStringLiteral("\\u00a0"), Seen::Escaped},
        {"%C2%A0", QStringLiteral("%C2%A0"), Seen::Escaped},
        {"em space", QStringLiteral("\u2003")},
        {"&emsp;", QStringLiteral("&emsp;"), Seen::Escaped},
        {"en space", QStringLiteral("\u2002")},
        {"thin space", QStringLiteral("\u2009")},
        {"&thinsp;", QStringLiteral("&thinsp;"), Seen::Escaped},
        {"hair space", QStringLiteral("\u200A")},
        {"figure space", QStringLiteral("\u2007")},
        {"narrow no-break space", QStringLiteral("\u202F")},
        {"medium mathematical space", QStringLiteral("\u205F")},
        {"ogham space mark", QStringLiteral("\u1680")},
        {"zero-width space", QStringLiteral("\u200B"), Seen::Not},
        {"&ZeroWidthSpace;", QStringLiteral("&ZeroWidthSpace;"), Seen::Not},
        {"%E2%80%8B", QStringLiteral("%E2%80%8B"), Seen::Not},
        {"word joiner", QStringLiteral("\u2060"), Seen::Not},
        {"byte order mark", QStringLiteral("\uFEFF"), Seen::Not},
        {"two of them", QStringLiteral("\u3000\u00A0")},
    };
}

// A blank between a key, its separator and its value, the ways a text puts
// one: the value is masked, the rest of the sentence stays.
inline QList<Case> blankedPairs(const Blank &blank)
{
    static const char *pairs[] = {
        "密码：{b}{v}", "您的验证码：{b}{v}，请勿泄露", "pwd:{b}{v}", "pwd{b}={b}{v}", "{\"pwd\":{b}\"{v}\"}",
        "验证码是{b}{v}", "手机号：{b}139 123 45678",
    };
    // In words, only a blank that is seen parts a key from its value; one
    // written as an escape is no place a line may be cut either.
    static const char *words[] = {"token{b}{v}", "payPwd{b}is{b}{v}", "密码{b}{v}"};
    QList<const char *> all(std::begin(pairs), std::end(pairs));
    if (blank.seen == Seen::Written)
        all.append(QList<const char *>(std::begin(words), std::end(words)));
    QList<Case> out;
    int n = 0;
    for (const char *pair : all) {
        const Markers markers(++n);
        QString text = QString::fromUtf8(pair);
        text.replace(QLatin1String("{b}"), blank.written);
        text.replace(QLatin1String("{v}"), markers.m);
        const QString hidden = text.contains(markers.m) ? markers.m : QStringLiteral("139 123");
        out.append({text + tail(), {hidden}, {tail()}, QString::fromUtf8(pair)});
    }
    return out;
}

// Every secret key, written every way, holding every shape of value.
inline QList<Case> secrets(const std::function<bool(const Key &)> &keyFilter = {})
{
    QList<Case> out;
    int n = 0;
    for (const Key &key : secretKeys()) {
        if (keyFilter && !keyFilter(key))
            continue;
        for (const Writing &w : writings()) {
            for (const Shape &s : shapes()) {
                if (!applies(key, w, s))
                    continue;
                const Markers markers(++n);
                const QStringList shown = (w.flags & KeyStays) ? QStringList{tail(), key.spelling} : QStringList{tail()};
                out.append({written(w, key.spelling, markers.fill(s.pattern)) + tail(), markers.hiddenIn(s), shown,
                            key.spelling.left(20) + QStringLiteral(" / ") + QString::fromUtf8(w.name) + QStringLiteral(" / ")
                                + QString::fromUtf8(s.name)});
            }
        }
    }
    return out;
}

// The writings a kept value is read in: after a separator, quoted or not.
inline bool keepsIn(const Writing &w) { return !(w.flags & (NotChinese | ChineseOnly | OneWord)); }

inline QStringList timeKeys()
{
    return {"ts", "addTime", "loginTime", "createDate", "repaymentTime", "startDate", "timestamp", "update_time"};
}
// What reads as a time: a date or a time written out, a compact date, seconds
// or milliseconds since 1970 of a time's length and range.
inline QStringList timesKept()
{
    return {"1481707847", "1481707847.125", "1481709692000", "2016-12-14", "2016-12-14 17:30:47", "2016-12-14T17:30:47+08:00",
            "2016-12-14T17:30:47.123Z", "2016/12/14", "2016.12.14", "2016-12", "20161214", "20161214173047", "2016年12月14日",
            "2016年12月14日 17时30分", "17:30", "17:30:47", "2026-12-15 10:00:00", "20261215"};
}
// Numbers shaped as a phone, a card or an ID number, the n-th of each.
inline QStringList personalNumbers(int n)
{
    const QString counter = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
    return {
        QStringLiteral("13") + counter + QStringLiteral("123"),                                // a phone
        QStringLiteral("6222") + counter + QStringLiteral("123456"),                           // a 16-digit card
        QStringLiteral("6222") + counter + QStringLiteral("123456789"),                        // a 19-digit card
        QStringLiteral("110105") + counter + QStringLiteral("123"),                            // a 15-digit ID number
        QStringLiteral("110105") + counter + QStringLiteral("123456"),                         // an 18-digit ID number
        QStringLiteral("110105") + counter + QStringLiteral("12345X"),                         // its check character X
        QStringLiteral("138 ") + counter.left(4) + QStringLiteral(" ") + counter.mid(2, 4),     // a phone in groups
        QStringLiteral("6222 ") + counter.left(4) + QStringLiteral(" ") + counter.mid(2, 4) + QStringLiteral(" 7890"), // a card in groups
        QStringLiteral("13800138000"),
        QStringLiteral("6222021234567890123"),
        QStringLiteral("110101199003071237"),
        // grouped by other blanks and dashes, a run of blanks, dots
        QStringLiteral("6222\u00A0%1\u00A0%2\u00A07890").arg(counter.left(4), counter.mid(2, 4)), // no-break spaces
        QStringLiteral("138\u2009%1\u2009%2").arg(counter.left(4), counter.mid(2, 4)),             // thin spaces
        QStringLiteral("6222\u202F%1\u202F%2\u202F7890").arg(counter.left(4), counter.mid(2, 4)), // narrow no-break spaces
        QStringLiteral("138\u2007%1\u2007%2").arg(counter.left(4), counter.mid(2, 4)),             // figure spaces
        QStringLiteral("138\u2013%1\u2013%2").arg(counter.left(4), counter.mid(2, 4)),             // en dashes
        QStringLiteral("6222\u2014%1\u2014%2\u20147890").arg(counter.left(4), counter.mid(2, 4)), // em dashes
        QStringLiteral("138\u2011%1\u2011%2").arg(counter.left(4), counter.mid(2, 4)),             // non-breaking hyphens
        QStringLiteral("110105\u221219491231\u2212%1").arg(counter.mid(2, 4)),                     // minus signs, an ID number
        QStringLiteral("138  %1  %2").arg(counter.left(4), counter.mid(2, 4)),                       // two spaces
        QStringLiteral("138.%1.%2").arg(counter.left(4), counter.mid(2, 4)),                         // dots
        QStringLiteral("１３８．００１３．８０００"),                                                 // full-width dots
        // digits JSON writes escaped
        unicodeEscaped(QStringLiteral("13") + counter + QStringLiteral("123")),
    };
}
// What of a personal number must not show: all but its last four digits, as
// written (an escaped digit is six characters).
inline QString personalPrefix(const QString &number)
{
    const qsizetype width = number.startsWith(QLatin1Char('\\')) ? 6 : 1;
    QString prefix = number.endsWith(QLatin1Char('X')) ? number.chopped(1) : number;
    prefix.chop(4 * width);
    while (!prefix.isEmpty() && !prefix.back().isDigit())
        prefix.chop(1);
    return prefix;
}

// The cases `add` makes of each key in each writing a kept value is read in,
// given the pair's name and the pair's number.
using AddCases = std::function<void(QList<Case> &, const QString &key, const Writing &, const QString &kind, int n)>;
inline QList<Case> inKeptWritings(const QStringList &keys, const AddCases &add)
{
    QList<Case> out;
    int n = 0;
    for (const QString &key : keys) {
        for (const Writing &w : writings()) {
            if (keepsIn(w))
                add(out, key, w, key + QStringLiteral(" / ") + QString::fromUtf8(w.name) + QStringLiteral(" / "), ++n);
        }
    }
    return out;
}

// Times under time keys stay; phone, card and ID numbers under them do not,
// whatever way the pair is written.
inline QList<Case> times()
{
    return inKeptWritings(timeKeys(), [](QList<Case> &out, const QString &key, const Writing &w, const QString &kind, int n) {
        for (const QString &time : timesKept())
            out.append({written(w, key, time) + tail(), {}, {time, tail()}, kind + time});
        for (const QString &number : personalNumbers(n))
            out.append({written(w, key, number) + tail(), {personalPrefix(number)}, {tail()}, kind + QStringLiteral("a personal number")});
    });
}

inline QStringList countKeys()
{
    return {"hasPwd", "hasSetPayPwd", "payPwdLocked", "bankCardCount", "realNameStatus", "payPwdTimes", "smsCodeStatus", "pinFlag", "isBindCard"};
}
// A flag or a count: 0 or 1, true or false, at most two digits.
inline QStringList countsKept() { return {"0", "1", "true", "false", "TRUE", "12", "-1"}; }
// A code, a PIN or anything longer, the n-th of each.
inline QStringList codes(int n)
{
    QStringList out;
    for (const QString &pattern : {QStringLiteral("48%1"), QStringLiteral("%1"), QStringLiteral("9%1Q"), QStringLiteral("9%1000")})
        out << pattern.arg(n, 4, 10, QLatin1Char('0'));
    return out;
}

// Flags and small counts under keys that only name a secret stay; a code, a
// PIN or anything longer does not.
inline QList<Case> counts()
{
    return inKeptWritings(countKeys(), [](QList<Case> &out, const QString &key, const Writing &w, const QString &kind, int n) {
        for (const QString &value : countsKept())
            out.append({written(w, key, value) + tail(), {}, {value, tail()}, kind + value});
        for (const QString &value : codes(n))
            out.append({written(w, key, value) + tail(), {value}, {tail()}, kind + QStringLiteral("a code")});
    });
}

// A JSON Web Token, the n-th: a header, a payload of its own and a signature.
inline QString webToken(int n)
{
    const QByteArray payload = QByteArray("{\"uid\":") + QByteArray::number(n) + '}';
    return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.")
           + QString::fromLatin1(payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))
           + QStringLiteral(".SflKxwRJSMeKKF2QT4fw%1").arg(n);
}
// What must not show of one: all but its header.
inline QString webTokenSecret(const QString &token) { return token.mid(token.indexOf(QLatin1Char('.')) + 1); }

// Keys that say nothing of their value.
inline QStringList plainKeys() { return {"msg", "resMsg", "state", "data", "note", "说明"}; }

// What no key keeps: under a key that says nothing of its value, written every
// way, a phone, card or ID number keeps only its last four digits and a token
// by its shape is masked whole.
inline QList<Case> unkeyed()
{
    return inKeptWritings(plainKeys(), [](QList<Case> &out, const QString &key, const Writing &w, const QString &kind, int n) {
        for (const QString &number : personalNumbers(n))
            out.append({written(w, key, number) + tail(), {personalPrefix(number)}, {tail()}, kind + QStringLiteral("a personal number")});
        const QString token = webToken(n);
        out.append({written(w, key, token) + tail(), {webTokenSecret(token)}, {tail()}, kind + QStringLiteral("a token")});
    });
}

// The n-th of a value table's rows, written in six digits.
inline QString sixDigits(int n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); }

// Keys that name what support finds a record by: the number of an order, a
// payment, a loan, a bond or a product, a result's code.
inline QStringList recordKeys()
{
    return {"orderNo", "orderId", "order_no", "ORDER_ID", "outTradeNo", "tradeNo", "transactionId", "txnId", "serialNo", "flowNo",
            "requestNo", "borrowId", "detailBorrowId", "borrowLogID", "loanId", "bondId", "productId", "produlistId", "tenderId",
            "investId", "resCode", "errCode", "ResultCode", "retCode", "订单号", "流水号", "交易号"};
}
// Luhn's sum of `digits` (ASCII), as a card's check digit makes it: 0 modulo 10.
inline int luhnSum(const QString &digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        int d = digits.at(digits.size() - 1 - i).unicode() - u'0';
        if (i % 2 == 1)
            d = d * 2 > 9 ? d * 2 - 9 : d * 2;
        sum += d;
    }
    return sum;
}
// `digits` and a last digit that Luhn's check takes (a card) or does not.
inline QString withLuhnDigit(const QString &digits, bool passes)
{
    for (char16_t last = u'0'; last <= u'9'; ++last) {
        const QString number = digits + QChar(last);
        if ((luhnSum(number) % 10 == 0) == passes)
            return number;
    }
    return {};
}
// An ID number's first 17 digits and its check character.
inline QString withIdCheck(const QString &digits)
{
    static constexpr int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += weights[i] * (digits.at(i).unicode() - u'0');
    return digits + QChar(u"10X98765432"[sum % 11]);
}

// A record's number or code, the n-th of each: what a key that names one shows.
inline QStringList recordsKept(int n)
{
    const QString c = sixDigits(n);
    return {
        withLuhnDigit(QStringLiteral("20161214") + c + QStringLiteral("000"), false),  // an order's number, 18 digits, no card's
        QStringLiteral("9") + c + QStringLiteral("23"),                                // a result's code, 9 digits
        QStringLiteral("-9") + c,                                                      // a code below 0
        QStringLiteral("ORD") + c + QStringLiteral("-0001_A"),                         // letters, "-" and "_"
        QStringLiteral("T") + c + QString(40, QLatin1Char('7')) + QStringLiteral("Z"), // the longest kept: 48 characters
    };
}
// What no record's number is, the n-th of each: a phone in a sentence, an
// e-mail address, an ID number with its check character, a number in
// groups, an id one character too long; each read as it is under no key.
inline QStringList notRecords(int n)
{
    const QString c = sixDigits(n);
    return {
        QStringLiteral("call 13") + c + QStringLiteral("123"),
        QStringLiteral("zhang") + c + QStringLiteral("@example.com"),
        QStringLiteral("110105") + c + QStringLiteral("12345X"),
        QStringLiteral("6222 ") + c.left(4) + QStringLiteral(" ") + c.mid(2, 4) + QStringLiteral(" 7890"),
        QStringLiteral("138  ") + c.left(4) + QStringLiteral("  ") + c.mid(2, 4),
        QStringLiteral("T") + c + QString(41, QLatin1Char('7')) + QStringLiteral("Z"),
    };
}

// Keys that name an amount.
inline QStringList amountKeys()
{
    return {"amount", "investAmount", "txnAmt", "money", "useMoney", "balance", "fee", "sellFee", "allInterest", "price",
            "金额", "投资金额", "余额", "手续费"};
}
// An amount, the n-th of each: with its sign, thousands separators and
// decimals, ten digits at most before the point.
inline QStringList amountsKept(int n)
{
    const QString c = sixDigits(n);
    return {
        QStringLiteral("8") + c + QStringLiteral("89.00"),
        QStringLiteral("-1,") + c.left(3) + QStringLiteral(",") + c.mid(3) + QStringLiteral(".89"),
        QStringLiteral("+8") + c + QStringLiteral("890"),
        QStringLiteral("0.") + c,
    };
}
// What no amount is: a phone's, an ID number's or a card's digits, as a
// number or in groups, an e-mail address.
inline QStringList notAmounts(int n)
{
    const QString c = sixDigits(n);
    return {
        QStringLiteral("13") + c + QStringLiteral("123"),
        QStringLiteral("110105") + c + QStringLiteral("123456"),
        QStringLiteral("6222") + c + QStringLiteral("123456789"),
        QStringLiteral("138 ") + c.left(4) + QStringLiteral(" ") + c.mid(2, 4),
        QStringLiteral("138  ") + c.left(4) + QStringLiteral("  ") + c.mid(2, 4),
        QStringLiteral("zhang") + c + QStringLiteral("@example.com"),
    };
}

// What the mask hides of a value under no key: the first digits of its
// first run of nine or more, or of a number in groups, all but the last
// four; the local part of an e-mail address.
inline QString hiddenWithoutKey(const QString &value)
{
    if (value.contains(QLatin1Char('@')))
        return value.left(value.indexOf(QLatin1Char('@')));
    if (value.count(QLatin1Char(' ')) >= 2 && !value.contains(QLatin1String("call")))
        return value.chopped(4).trimmed();
    qsizetype start = 0;
    while (start < value.size()) {
        qsizetype end = start;
        while (end < value.size() && value.at(end).isDigit())
            ++end;
        if (end - start >= 9)
            return value.mid(start, end - start - 4);
        start = end + 1;
    }
    return {};
}

// Under a key that names a record its number or code stays, and under one
// that names an amount the amount, written any way a key and its value are;
// the same digits under no key or a secret key do not; what is no record's
// number or no amount is read as under no key.
inline QList<Case> records()
{
    QList<Case> out;
    int n = 0;
    for (const Writing &w : writings()) {
        if (!keepsIn(w))
            continue;
        const QString writing = QStringLiteral(" / ") + QString::fromUtf8(w.name) + QStringLiteral(" / ");
        for (const auto &[keys, kept, notKept] : {std::tuple{recordKeys(), &recordsKept, &notRecords},
                                                  std::tuple{amountKeys(), &amountsKept, &notAmounts}}) {
            for (const QString &key : keys) {
                for (const QString &value : kept(++n))
                    out.append({written(w, key, value) + tail(), {}, {value, tail()}, key + writing + value});
                for (const QString &value : notKept(n))
                    out.append({written(w, key, value) + tail(), {hiddenWithoutKey(value)}, {tail()}, key + writing + value});
            }
        }
        for (const QString &other : {QStringLiteral("note"), QStringLiteral("payPwd")}) {
            for (const QString &value : recordsKept(++n) + amountsKept(n)) {
                if (!hiddenWithoutKey(value).isEmpty())
                    out.append({written(w, other, value) + tail(), {hiddenWithoutKey(value)}, {tail()}, other + writing + value});
            }
        }
    }
    return out;
}

// A person's numbers as people write them: a mobile phone, a card (its Luhn
// digit, or UnionPay's "62" with none), an ID number (its check character,
// X among them) and an older one of 15 digits.
inline QStringList personalDigits()
{
    return {QStringLiteral("13912345678"), QStringLiteral("18600001111"), withLuhnDigit(QStringLiteral("622202123456789"), true),
            withLuhnDigit(QStringLiteral("455673758689"), true), withLuhnDigit(QStringLiteral("622848001234567891"), true),
            QStringLiteral("6222021234567890"), withIdCheck(QStringLiteral("44030619850612345")),
            withIdCheck(QStringLiteral("11010519491231002")), QStringLiteral("440306850612345")};
}
// What stands between two groups of a number, as written.
inline QStringList numberGaps()
{
    return {QStringLiteral(" "), QStringLiteral("  "), QStringLiteral("\t"), QStringLiteral("\u3000"), QStringLiteral("\u00A0"),
            QStringLiteral("\u2003"), QStringLiteral("\u202F"), QStringLiteral("-"), QStringLiteral(" - "), QStringLiteral("\u2013"),
            QStringLiteral("."), QStringLiteral("/"), QStringLiteral("+"), QStringLiteral("\uFF0F"), QStringLiteral("\u200B"),
            QStringLiteral(" \u200B"), QStringLiteral("&nbsp;"), QStringLiteral("&#160;"), QStringLiteral("&#x3000;"),
            QStringLiteral("&#8203;"), QStringLiteral("%20"), QStringLiteral("%E3%80%80")};
}
// `digits` in groups of the given lengths, `gap` between them.
inline QString grouped(const QString &digits, const QList<qsizetype> &lengths, const QString &gap)
{
    QStringList groups;
    qsizetype at = 0;
    for (const qsizetype length : lengths) {
        groups << digits.mid(at, length);
        at += length;
    }
    return groups.join(gap);
}
// The ways of writing `count` digits in groups: every way for a phone, and
// every way in two, three or four groups for a longer number.
inline QList<QList<qsizetype>> groupings(qsizetype count)
{
    QList<QList<qsizetype>> out;
    const qsizetype cuts = count - 1;
    for (quint32 mask = 1; mask < (1u << cuts); ++mask) {
        if (count > 11 && qPopulationCount(mask) > 3)
            continue;
        QList<qsizetype> lengths;
        qsizetype last = 0;
        for (qsizetype at = 1; at <= cuts; ++at) {
            if (mask & (1u << (at - 1))) {
                lengths << at - last;
                last = at;
            }
        }
        lengths << count - last;
        out << lengths;
    }
    return out;
}

// Numbers a hostile server repeats: area parts in brackets, closed and not,
// lists that count upwards and a person's number a digit at a time, amounts
// with their currency.
inline QStringList numberCostShapes()
{
    return {QStringLiteral("(139) "), QStringLiteral("(1"), QStringLiteral("(1)"), QStringLiteral("\uFF081\uFF09 1 "),
            QStringLiteral("+86 (139) 1234-5678 "), QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 "), QStringLiteral("1 3 6 12 18 24 36 "),
            QStringLiteral("6 2 2 2 0 2 1 2 3 4 5 6 7 8 9 4 "), QStringLiteral("62-22-02-12-34-56-78-94 "),
            QString::fromUtf8("1234567890.50元 "), QString::fromUtf8("1234567890元"), QStringLiteral("123456789 1RMB ")};
}

// Texts a hostile server repeats to make the mask read them again: the cost
// tests and benchmarks/bench_logmask time each at 20,000 and 80,000
// characters. Keys and the values after them:
inline QStringList keyCostShapes()
{
    QStringList out;
    for (const char *shape : {"a:", "a=b ", "pwd=x ", "a is ", "pwd is ", "token ", "token abc123 ", "password=a b ", "1234567890", "1234 ",
                              "138 0013 8000 ", "{\"a\":\"b\",", "{\"pwd\":\"x\",", "\\\"pwd\\\":\\\"x\\\",", "<pwd>x</pwd>", "a@",
                              "a.b@c.", "://a", "%3D", "%253D", "Error Code=1 ", "x", "姓名：张三 ", "密码：x，", "验证码是", "投资成功，收益已到账。",
                              "QMap((\"pwd\", QVariant(QString, \"x\"))",
                              // keys whose value is looked for and then needs nothing: a time key without a time
                              "ts=", "date:", "time：", "ts = ", "\"ts\":\"", "addTime=(", "ts=1481707847 ", "a=", "x: ",
                              // keys whose value is read as a record's, and values that are one only at their end
                              "amount=", "orderNo=1", "fee=1,", "orderNo=token ", "金额：",
                              "amount=1234567890123456789012345678901234567890123456789",
                              // values that open with a mark, run over quotes, brackets and words, or stop before a pair
                              "hasPwd=", "pwd=(", "pwd=)", "pwd=(a b ", "pwd=[\"a\",", "pwd=\"x\":\"", "username=\"a\":\"", "pwd= x = ",
                              "token (", "token \"a ", "pwd=a status ", "pwd=a b is ", "payee1 ", "密码 <",
                              "\\\\\\\"pwd\\\\\\\":\\\\\\\"x\\\\\\\",", "\\\\\\\\\"", "pwd&#61;x ", "&#61;", "&amp;", "收款人：",
                              // keys read as their words: brackets of any number and balance, a path's
                              // parts, joined words, words after a code, record words inside others
                              "user[[pwd]]=x ", "member[pwd]]=", "{\"[[pwd]]\":\"", "[pwd]: x ", "<a[pwd]>x</a[pwd]>", "a[", "a]", "[[a",
                              "a.", "a.code=1 ", "paypin=1 ", "paypinvalue", "logincodetype=1 ", "authenticitycode=1 ", "userbankcode=1 ",
                              "codecodecode", "pinpin", "expireDate: 12/28 ", "有效期至：永久，", "訂單码：1，",
                              // a key's end before its separator, brackets of every kind, paths, quotes in quotes
                              "data[pwd]->x ", "u[pwd]-&gt;x ", "u(pwd)=x ", "{pwd}=x ", "a(b", "a}b:", "user.status.id.number=x ",
                              "a.b.c.d.e.f.g.h.i=", "{\"\\\"pwd\\\"\":\"x\",", "exp=12/28 ", "hairpin=x ", "pinnumber=1 ",
                              "codeType=1 ",
                              // quoted names and blanks inside a key's brackets
                              "user['pwd']=x ", "params['orderNo'] = 1 ", "[\"pwd\"]: x ", "data [ pwd ] -> x ", "[ '", "a' ]",
                              "(a b) ", "[`a`"})
        out << QString::fromUtf8(shape);
    out << QString(70, QLatin1Char('a')) + QStringLiteral("_password=x ");
    // Quotes deeper than an escape is read, around a secret's key and another's.
    const QString deep(31, QLatin1Char('\\'));
    for (const QString &key : {QStringLiteral("pwd"), QStringLiteral("a")})
        out << deep + u'"' + key + deep + QStringLiteral("\":") + deep + QStringLiteral("\"x") + deep + QStringLiteral("\",");
    return out;
}
// ... and marks: numbers in groups, tokens by their shape, escapes, keys
// named by a value, code keys, fields however bracketed, terms.
inline QStringList markCostShapes()
{
    QStringList out;
    for (const char *shape : {// numbers grouped by other blanks and dashes, runs of blanks, dots
                              "6222\u00A00212\u00A0", "138\u2013", "138  0013  ", "1  ", "1     ", "138.0013.", "1.", "1 1 ",
                              "138/0013/", "1+", "1\u200B", "1\u200B ", "1,234,", "1,", "1&nbsp;", "139&#160;1234&#160;",
                              // tokens by their shape
                              "eyJa.b.c ", "eyJa.", "eyJ", "eyJa.b.", "x.eyJ",
                              // JSON's escapes, in a string in a string, pairs, lone halves, runs of backslashes
                              "\\u0031", "\\u", "\\\\u0031", "\\ud83d\\ude00", "\\ud83d", "\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\u0031",
                              "{\"\\u5bc6\\u7801\":\"x\",", "\\u0022", "\\fsid=x ", "\\b", "pwd=\"a\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\",
                              // keys named by a value, and their values beside them
                              "<input name=\"pwd\" ", "<input name=\"pwd\" value=\"x\">", "<a name=\"pwd\" value=", "<key>pwd</key>",
                              "<key>pwd</key> <string>x</string>", "<key>a</key><string>", "name=\"pwd\"\r\n\r\nx\r\n", "name=\"pwd\"\n",
                              "name=\"a\"\n\n",
                              // code keys by what they code, fields however bracketed, a product's term
                              "提现码：1，", "订单码", "码", "订单Code=1 ", "X-Code: 1\r\n", "<input name=\"pwd[\" value=\"x\">",
                              "<key>pwd]</key>", "有效期：30天，", "validDate=2024-06-01至2024-06-30&"})
        out << QString::fromUtf8(shape);
    out << numberCostShapes();
    return out;
}
// ... and secrets by the shape around them: calls and messages named for a
// secret, a check code after a blank, key blocks and bodies, base64 runs
// (one that decodes to a secret's pair, one long run of them, one of no text).
inline QStringList secretShapeCostShapes()
{
    QStringList out;
    for (const char *shape : {"setPassword(", "setPassword(a", "setPassword(\"a\") ", "setPassword((", "a.setToken(x) ", "[a setPassword:",
                              "[a setPassword:b ", "[a setPassword:@\"x\" b:", "] setPassword:(", "cvv 123 ", "安全码 123 ",
                              "-----BEGIN RSA PRIVATE KEY-----\n", "-----BEGIN ", "-----BEGIN A-----", "-----BEGIN CERTIFICATE-----\n",
                              "-----END ", "pem=\"-----BEGIN A-----", "MC4CAQAwBQYDK2VwBCIEI ", "MIIEowIBAAKCAQEA", "MIIEowIBAAKCAQEA\\n",
                              "MIIEowIBAAKCAQEA\n", "eyJwd2QiOiJ4In0= ", "eyJwd2QiOiJ4In0", "eyJwYWdlIjoxfQ== ", "AAAAAAAAAAAAAAAA",
                              "a+", "\\nMIIE"})
        out << QString::fromUtf8(shape);
    // Base64 of base64 of a secret's pair, four times over: each text read once more, a smaller one.
    QByteArray nested = "{\"pwd\":\"x\"} ";
    for (int depth = 0; depth < 4; ++depth)
        nested = nested.toBase64() + ' ';
    out << QString::fromLatin1(nested);
    return out;
}
// What is kept by the text's structure: a record's id after its letters, a
// line's own header, a source line, an answer's result beside its message,
// what a key says of a secret.
inline QStringList keptCostShapes()
{
    QStringList out;
    for (const char *shape : {"P2024121503 ", "SMS_", "A", "10:21:40.118  4721 ", "10:21:40.", "1734402093.456789 ", "1734402093.",
                              "card.go:88 ", "x.go:line ", "{\"msg\":\"", "msg=", "{\"msg\":\"ok\",\"code\":0,", "msg=1,code=1,code=", "\"code\":0,\"msg\":",
                              "code=E_BALANCE_LOW ", "code=Ab", "pwd.min-length=8 ", "sms.code.expire-seconds=300 "})
        out << QString::fromUtf8(shape);
    return out;
}
inline QStringList costShapes() { return keyCostShapes() + markCostShapes() + secretShapeCostShapes() + keptCostShapes(); }

// Where a line of `limit` characters is cut: between characters (a surrogate
// pair is one) and between escapes, the limit counted once escaped.
struct LineCut
{
    const char *name;
    QString message;
    QString kept; // the line's text before its note
    bool whole;
};

inline QList<LineCut> lineCuts(qsizetype limit)
{
    const auto a = [](qsizetype count) { return QString(count, QLatin1Char('a')); };
    const QString smile = QStringLiteral("\U0001F642");
    const QString esc(QChar(0x1b));
    return {
        {"the limit exactly", a(limit), a(limit), true},
        {"a pair at the edge", a(limit - 1) + smile + QStringLiteral("tail"), a(limit - 1), false},
        {"a pair at the edge, the message's end", a(limit - 1) + smile, a(limit - 1), false},
        {"a pair just fits", a(limit - 2) + smile + QStringLiteral("tail"), a(limit - 2) + smile, false},
        {"a pair ends the message", a(limit - 2) + smile, a(limit - 2) + smile, true},
        {"an escape at the edge", a(limit - 3) + esc + QStringLiteral("tail"), a(limit - 3), false},
        {"an escape one short", a(limit - 5) + esc + QStringLiteral("tail"), a(limit - 5), false},
        {"an escape just fits", a(limit - 6) + esc + QStringLiteral("tail"), a(limit - 6) + QStringLiteral("\\u001b"), false},
        {"an escape ends the message", a(limit - 6) + esc, a(limit - 6) + QStringLiteral("\\u001b"), true},
        {"an escape past the limit, the message's end", a(limit - 1) + esc, a(limit - 1), false},
        {"a line break at the edge", a(limit - 1) + QStringLiteral("\nb"), a(limit - 1), false},
        {"a line break just fits", a(limit - 2) + QStringLiteral("\nb"), a(limit - 2) + QStringLiteral("\\n"), false},
        {"escapes all along", QString(limit, QChar(1)), QStringLiteral("\\u0001").repeated(limit / 6), false},
        {"pairs all along, one over", smile.repeated(limit / 2) + QStringLiteral("b"), smile.repeated(limit / 2), false},
    };
}

// --- A person's number by its own marks ---------------------------------------
// The marks worked from their definitions, apart from the mask: a card starts
// as an issuer's numbers do and passes Luhn's check (a UnionPay card, "62",
// of 16 to 19 digits may carry none), an ID number names a province, a real
// birth date and, of 18, its check character; a phone is 11 digits "1[3-9]…",
// its country code ("86", "0086", "00") before it or not.

// The starts of the card issuers' numbers, each a range of one length.
inline QList<std::pair<int, int>> cardIssuerStarts()
{
    return {{62, 62}, {4, 4}, {51, 55}, {2221, 2720}, {34, 34}, {37, 37}, {35, 35},
            {30, 30}, {36, 36}, {38, 38}, {60, 60},   {65, 65},     {9, 9}};
}
inline bool startsAsCardIssuer(const QString &digits)
{
    for (const auto &[first, last] : cardIssuerStarts()) {
        const qsizetype length = QString::number(first).size();
        const int start = digits.left(length).toInt();
        if (digits.size() >= length && start >= first && start <= last)
            return true;
    }
    return false;
}
inline bool isCardByItsMarks(const QString &digits)
{
    if (digits.size() < 13 || digits.size() > 19)
        return false;
    return (startsAsCardIssuer(digits) && luhnSum(digits) % 10 == 0) || (digits.startsWith(QLatin1String("62")) && digits.size() >= 16);
}
// The provinces, autonomous regions and cities of the mainland by their codes,
// Taiwan, Hong Kong and Macao (and the permits of Taiwan's residents).
inline QList<int> provinceCodes()
{
    return {11, 12, 13, 14, 15, 21, 22, 23, 31, 32, 33, 34, 35, 36, 37, 41, 42, 43,
            44, 45, 46, 50, 51, 52, 53, 54, 61, 62, 63, 64, 65, 71, 81, 82, 83};
}
inline bool isRealDate(int year, int month, int day)
{
    if (year < 1900 || year > 2099 || month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return day <= days[month - 1];
}
inline bool isIdByItsMarks(const QString &number)
{
    if (!provinceCodes().contains(number.left(2).toInt()) || !number.left(2).front().isDigit())
        return false;
    if (number.size() == 15)
        return isRealDate(1900 + number.mid(6, 2).toInt(), number.mid(8, 2).toInt(), number.mid(10, 2).toInt());
    return number.size() == 18 && isRealDate(number.mid(6, 4).toInt(), number.mid(10, 2).toInt(), number.mid(12, 2).toInt())
           && withIdCheck(number.left(17)).compare(number, Qt::CaseInsensitive) == 0;
}
inline bool isPhoneByItsMarks(QString digits)
{
    for (const char *dialled : {"0086", "86", "00"}) {
        if (digits.size() > 11 && digits.startsWith(QLatin1String(dialled))) {
            digits = digits.mid(qsizetype(qstrlen(dialled)));
            break;
        }
    }
    return digits.size() == 11 && digits.at(0) == u'1' && digits.at(1) >= u'3' && digits.at(1) <= u'9';
}
inline bool hasPersonalMarks(const QString &number)
{
    return isPhoneByItsMarks(number) || isIdByItsMarks(number) || (!number.endsWith(u'X') && isCardByItsMarks(number));
}
// Whether groups count upwards as a list of pages or terms does: more than
// four of them, each a larger number than the one before and at most one
// digit longer.
inline bool countsUpwards(const QStringList &groups)
{
    if (groups.size() <= 4)
        return false;
    for (qsizetype g = 1; g < groups.size(); ++g) {
        if (groups.at(g).size() > groups.at(g - 1).size() + 1 || groups.at(g).toULongLong() <= groups.at(g - 1).toULongLong())
            return false;
    }
    return true;
}
// `digits` cut into groups of the given lengths, in turn, the last of what is left.
inline QStringList cutInto(const QString &digits, const QList<qsizetype> &lengths)
{
    QStringList groups;
    for (qsizetype at = 0, i = 0; at < digits.size(); ++i) {
        const qsizetype length = lengths.at(i % lengths.size());
        groups << digits.mid(at, length);
        at += length;
    }
    return groups;
}
// Whether a run of whole groups, of 11 to 19 digits, is a person's number by
// its marks and no counting numbers: what the groups show of a person.
inline bool groupsHoldAPerson(const QStringList &groups)
{
    for (qsizetype first = 0; first < groups.size(); ++first) {
        QString digits;
        for (qsizetype last = first; last < groups.size() && digits.size() + groups.at(last).size() <= 19; ++last) {
            digits += groups.at(last);
            if (digits.size() >= 11 && hasPersonalMarks(digits) && !countsUpwards(groups.mid(first, last - first + 1)))
                return true;
        }
    }
    return false;
}
// Groupings a person's number is written in, one digit at a time too, as
// lengths taken in turn, none of them a card's or a phone's usual one.
inline QList<QList<qsizetype>> markedGroupings() { return {{1}, {2}, {3}, {5}, {1, 2}, {2, 1, 3}, {7}}; }

// Numbers with their marks, the n-th of each kind: a card of each issuer's
// start at 13, 16 and 19 digits, an ID number of each province (18 digits,
// its check character X among them; and 15), a phone of each second digit
// and with its country code.
inline QStringList numbersWithTheirMarks()
{
    QStringList out;
    int n = 0;
    for (const auto &[first, last] : cardIssuerStarts()) {
        for (const int start : {first, last}) {
            for (const int length : {13, 16, 19}) {
                const QString body = QString::number(start) + QStringLiteral("%1").arg(++n * 7919 % 1000000, 6, 10, QLatin1Char('0'))
                                     + QStringLiteral("80237519640871352");
                out << withLuhnDigit(body.left(length - 1), true);
            }
        }
    }
    const QStringList dates = {"19491231", "20000229", "19850612", "19700101", "20121130"};
    for (const int region : provinceCodes()) {
        const QString date = dates.at(region % dates.size());
        out << withIdCheck(QString::number(region) + QStringLiteral("0105") + date + QStringLiteral("%1").arg(region * 7 % 1000, 3, 10, QLatin1Char('0')));
        out << QString::number(region) + QStringLiteral("0306") + date.mid(2) + QStringLiteral("%1").arg(region * 3 % 1000, 3, 10, QLatin1Char('0'));
    }
    for (char16_t second = u'3'; second <= u'9'; ++second)
        out << QStringLiteral("1") + QChar(second) + QStringLiteral("912345678");
    out << QStringLiteral("8613912345678") << QStringLiteral("008613912345678");
    out.removeIf([](const QString &number) { return !hasPersonalMarks(number); });
    return out;
}
// Numbers one of whose marks is wrong: a card's last digit, its issuer's
// start, an ID number's province, its birth date, its check character, a
// phone's second digit or length.
inline QStringList numbersWithoutTheirMarks()
{
    QStringList out;
    for (const QString &start : {"4", "51", "2221", "37", "9"}) {
        for (const int length : {13, 16, 19})
            out << withLuhnDigit((start + QStringLiteral("70235819640871352")).left(length - 1), false);
    }
    for (const QString &start : {"1", "2000", "2220", "2721", "31", "33", "39", "50", "56", "59", "61", "63", "64", "66", "7", "8"}) {
        for (const int length : {13, 16, 19})
            out << withLuhnDigit((start + QStringLiteral("70235819640871352")).left(length - 1), true);
    }
    for (const int region : {10, 16, 20, 24, 30, 38, 40, 47, 55, 60, 66, 70, 72, 80, 84, 90, 99}) {
        out << withIdCheck(QString::number(region) + QStringLiteral("010519850612345"));
        out << QString::number(region) + QStringLiteral("0306850612345");
    }
    for (const QString &date : {"19490230", "19851301", "19000229", "20230431", "19850600", "18991231"}) {
        out << withIdCheck(QStringLiteral("440306") + date + QStringLiteral("345"));
        out << QStringLiteral("440306") + date.mid(2) + QStringLiteral("345");
    }
    const QString id = withIdCheck(QStringLiteral("44030619850612345"));
    for (const QChar wrong : QStringLiteral("0123456789X")) {
        if (wrong != id.back())
            out << id.chopped(1) + wrong;
    }
    out << QStringLiteral("12912345678") << QStringLiteral("10912345678") << QStringLiteral("1391234567");
    // A closing X is an ID number's alone: no record's number ends with one.
    out.removeIf([](const QString &number) { return hasPersonalMarks(number) || number.endsWith(u'X'); });
    return out;
}
// Order numbers that start with a date, of 16 to 18 digits, that pass a
// card's check digit (and, of 18, an ID number's check): no person's number.
inline QStringList ordersThatPassACheck()
{
    QStringList out;
    for (const QString &date : {"20161214", "20170101", "20251231", "20260229", "19991130"}) {
        for (const int length : {16, 17, 18}) {
            const QString body = (date + QStringLiteral("1730470001582")).left(length - 1);
            out << withLuhnDigit(body, true);
            if (length == 18)
                out << withIdCheck(body);
        }
    }
    return out;
}

// --- A key's words, a record's code, no way around a secret's key ------------

// A "…code" key codes a record only when the words before its "code" say
// which: an order, a product, a bank, an area... Anything else is a code a
// person is sent: to log in, pay, bind a card, withdraw, reset a password.
// Written here from that rule, apart from the mask's own rows.
struct CodeWords
{
    QStringList words; // before "code"
    bool oneTime;      // the code is one a person is sent
};
inline QList<CodeWords> codeWords()
{
    QList<CodeWords> out;
    for (const QStringList &words : QList<QStringList>{{"login"}, {"pay"}, {"bind"}, {"withdraw"}, {"reset"}, {"transfer"},
                                                       {"one", "time"}, {"two", "factor"}, {"tfa"}, {"sms"}, {"verify"},
                                                       {"register"}, {"confirm"}, {"activate"}, {"unlock"}, {"new"}, {"user"},
                                                       {"apply"}, {"cash", "out"}, {"bank", "bind"}, {"order", "pay"}})
        out.append({words, true});
    for (const QStringList &words : QList<QStringList>{{"order"}, {"product"}, {"bank"}, {"area"}, {"city"}, {"branch"},
                                                       {"project"}, {"error"}, {"status"}, {"result"}, {"template"}, {"batch"},
                                                       {"contract"}, {"currency"}, {"invite"}, {"coupon"}, {"sub"}, {"fail"},
                                                       {"bank", "branch"}, {"user", "bank"}, {"pay", "order"},
                                                       // the kind of record, beside a word of how a code is sent
                                                       {"sms", "type"}, {"verify", "result"}, {"sms", "template"}})
        out.append({words, false});
    return out;
}
// ... and in Chinese, before 码 (or 编码, 代码).
inline QList<CodeWords> chineseCodeWords()
{
    QList<CodeWords> out;
    for (const char *word : {"提现", "短信", "支付", "登录", "绑卡", "转账", "重置", "付款", "取件", "授权"})
        out.append({{QString::fromUtf8(word)}, true});
    for (const char *word : {"订单", "产品", "银行", "邀请", "优惠", "错误", "状态", "城市", "项目", "合同", "批次"})
        out.append({{QString::fromUtf8(word)}, false});
    return out;
}
// Every writing of a "…code" key a server or a page gives: its words as a
// key's (camel, snake, upper, kebab, joined), the last part of a dotted path
// or of a form's bracketed field, a header's name; Chinese before 码, 编码 or
// "Code".
inline QStringList codeKeyWritings(const CodeWords &code)
{
    const QStringList words = code.words + QStringList{QStringLiteral("code")};
    if (code.words.first().front().unicode() >= 0x4E00) {
        const QString w = code.words.first();
        return {w + QStringLiteral("码"), w + QStringLiteral("碼"), w + QStringLiteral("编码"), w + QStringLiteral("Code"),
                QStringLiteral("data.") + w + QStringLiteral("码")};
    }
    QString camel = words.first();
    QString title;
    for (const QString &word : words) {
        title += (title.isEmpty() ? QString() : QStringLiteral("-")) + word.left(1).toUpper() + word.mid(1);
        if (&word != &words.first())
            camel += word.left(1).toUpper() + word.mid(1);
    }
    return {camel, words.join(u'_'), words.join(u'_').toUpper(), words.join(u'-'), words.join(QString()),
            QStringLiteral("data.") + camel, QStringLiteral("user[") + camel + u']', QStringLiteral("X-") + title};
}
// A code as a person types it, four to eight digits, the n-th of each.
inline QStringList typedCodes(int n)
{
    return {QStringLiteral("%1").arg(4000 + n % 6000), QStringLiteral("48%1").arg(n % 10000, 4, 10, QLatin1Char('0')),
            QStringLiteral("9%1").arg(n % 10000000, 7, 10, QLatin1Char('0'))};
}
// The n-th of each: what a record's or an error's code looks like.
inline QStringList recordCodes(int n)
{
    return {QStringLiteral("ACQ.TRADE_HAS_SUCCESS"), QStringLiteral("TPL_") + sixDigits(n), QStringLiteral("E%1").arg(n),
            QStringLiteral("4%1").arg(n, 4, 10, QLatin1Char('0')),
            withLuhnDigit(QStringLiteral("20161214") + sixDigits(n) + QStringLiteral("000"), false)}; // a batch's number, no card's
}
// A person's numbers by their marks, the n-th of each: a mobile phone, a
// card (an issuer's start, Luhn's check) and an ID number (a province's
// region, a real birth date, its check character).
inline QStringList personsNumbers(int n)
{
    const QString c = sixDigits(n);
    return {QStringLiteral("139") + c.mid(1) + QStringLiteral("123"), withLuhnDigit(QStringLiteral("622202") + c + QStringLiteral("123"), true),
            withIdCheck(QStringLiteral("110105") + QStringLiteral("1987") + QStringLiteral("0106") + c.right(3))};
}
// The pairs a key and its value are written in, {k} and {v}.
inline QStringList codePairs()
{
    return {"{k}={v}&n=1", "{\"{k}\":\"{v}\",\"n\":1}", "{k}: {v}", "{\\\"{k}\\\":\\\"{v}\\\"}", "<{k}>{v}</{k}>"};
}
inline QString pair(const QString &pattern, const QString &key, const QString &value)
{
    QString out = pattern;
    return out.replace(QLatin1String("{k}"), key).replace(QLatin1String("{v}"), value);
}

// Line breaks as a text holds them: written, and escaped in a string (once,
// or in a string in a string).
inline QList<std::pair<const char *, QString>> lineBreaks()
{
    return {{"LF", QStringLiteral("\n")},
            {"CR LF", QStringLiteral("\r\n")},
            {"CR", QStringLiteral("\r")},
            {"NEL", QStringLiteral("\u0085")},
            {"LS", QStringLiteral("\u2028")},
            {"PS", QStringLiteral("\u2029")},
            {"a blank line", QStringLiteral("\n\n  ")},
            {"\\n", QStringLiteral("\\n")},
            {"\\r\\n", QStringLiteral("\\r\\n")},
            {"\\u000a", QStringLiteral("\\u000a")},
            {"\\u2028", QStringLiteral("\\u2028")},
            {"\\\\n", QStringLiteral("\\\\n")},
            {"%0A", QStringLiteral("%0A")},
            {"&#10;", QStringLiteral("&#10;")}};
}
// Secret keys whose rows read them whole or as words, and Chinese ones.
inline QStringList brokenPairKeys()
{
    return {"pwd", "payPwd", "sid", "pin", "st", "auth", "code", "token", "cardNo", "cvv2", QStringLiteral("密码"),
            QStringLiteral("验证码")};
}
// A line break {b} before a key's separator, and after it, the ways a text
// puts one: the value is masked, the rest of the sentence stays.
inline QList<Case> brokenPairs(const QString &lineBreak)
{
    static const char *pairs[] = {"{k}{b}={v}", "{k}{b}={b}{v}", "{k} {b} : {v}", "\"{k}\"{b}:{b}\"{v}\"", "{\"{k}\"{b}:\"{v}\"}",
                                  "{\\\"{k}\\\"{b}:{b}\\\"{v}\\\"}", "{k}{b}->{v}", "{k}{b}：{v}", "note=1{b}{k}={v}", "{k}:{b}{v}"};
    QList<Case> out;
    int n = 0;
    for (const QString &key : brokenPairKeys()) {
        for (const char *p : pairs) {
            const Markers markers(++n);
            QString text = QString::fromUtf8(p);
            text.replace(QLatin1String("{k}"), key).replace(QLatin1String("{b}"), lineBreak).replace(QLatin1String("{v}"), markers.m);
            out.append({text + tail(), {markers.m}, {tail()}, key + QStringLiteral(" / ") + QString::fromUtf8(p)});
        }
        // A value that reads as a key, and a line of "=" under it: the value
        // is the key's before, not a key of its own.
        const QString value = QStringLiteral("myToken") + Markers(++n).m;
        out.append({key + QStringLiteral("=") + value + lineBreak + QStringLiteral("=====") + lineBreak + tail(), {value}, {tail()},
                    key + QStringLiteral(" / a line of \"=\" under the value")});
    }
    return out;
}

// A form's nested field before a line break {b}, then its separator: the
// value is the field's.
inline QList<Case> brokenFieldPairs(const QString &lineBreak)
{
    QList<Case> out;
    int n = 0;
    for (const QString &field : {QStringLiteral("user[password]"), QStringLiteral("data[0][payPwd]"), QStringLiteral("pwd[0]"),
                                 QStringLiteral("user%5BsmsCode%5D"), QStringLiteral("form[cardNo][]")}) {
        for (const char *p : {"{k}{b}={v}", "{k}{b}={b}{v}", "{k} {b}: {v}", "note=1&{k}{b}={v}"}) {
            const Markers markers(++n);
            QString text = QString::fromUtf8(p);
            text.replace(QLatin1String("{k}"), field).replace(QLatin1String("{b}"), lineBreak).replace(QLatin1String("{v}"), markers.m);
            out.append({text + tail(), {markers.m}, {tail()}, field + QStringLiteral(" / ") + QString::fromUtf8(p)});
        }
    }
    return out;
}

// A key's quotes written as escapes: JSON's \u0022 (in a string in a string
// too), a backslash, HTML's entity; the value quoted the same way, or not.
inline QList<Case> escapedQuotes()
{
    static const char *pairs[] = {
        "{\\u0022{k}\\u0022:\\u0022{v}\\u0022,\\u0022n\\u0022:1}", "{\\u0022{k}\\u0022: \\u0022{v} {v2}\\u0022}",
        "{\\\\u0022{k}\\\\u0022:\\\\u0022{v}\\\\u0022}",         "{\\u0022{k}\\u0022:\"{v}\"}",
        "{\\\"{k}\\\":\\\"{v} {v2}\\\"}",                        "{&quot;{k}&quot;:&quot;{v} {v2}&quot;}",
        "[\\u0022{k}\\u0022, \\u0022{v}\\u0022]",               "\\u0022{k}\\u0022\\n:\\u0022{v}\\u0022",
    };
    QList<Case> out;
    int n = 0;
    for (const Key &key : secretKeys()) {
        if (key.name)
            continue;
        for (const char *p : pairs) {
            const Markers markers(++n);
            QString text = QString::fromUtf8(p);
            text.replace(QLatin1String("{k}"), key.spelling).replace(QLatin1String("{v2}"), markers.m2).replace(QLatin1String("{v}"), markers.m);
            QStringList hidden{markers.m};
            if (text.contains(markers.m2))
                hidden << markers.m2;
            out.append({text + tail(), hidden, {tail()}, key.spelling + QStringLiteral(" / ") + QString::fromUtf8(p)});
        }
    }
    return out;
}

// A form's field named in brackets ("user[password]") by a name attribute, a
// form part or a property list: the value beside it is masked, the name stays.
inline QStringList closedFields() { return {"user[{k}]", "data[{k}]", "form[0][{k}]", "{k}[0]", "user%5B{k}%5D"}; }
// ... with brackets a form's writer left open, closed without opening or doubled.
inline QStringList unevenFields()
{
    return {"{k}[", "data[{k}", "{k}]", "data]{k}", "user[[{k}]]", "[{k}]", "data[{k}[", "user%5B{k}", "{k}%5B"};
}
inline QList<Case> nestedFieldNames(const QStringList &fields = closedFields())
{
    static const char *pairs[] = {
        "<input type=\"password\" name=\"{n}\" value=\"{v}\">", "<input name='{n}' class=\"x\" value='{v}'/>",
        "<input name=\"{n}\" value=\"{v}\" />",                  "Content-Disposition: form-data; name=\"{n}\"\r\n\r\n{v}\r\n--b7Xk",
        "<key>{n}</key><string>{v}</string>",                    "<meta name=\"{n}\" content=\"{v}\">",
    };
    QList<Case> out;
    int n = 0;
    for (const QString &key : QStringList{"password", "payPwd", "pwd", "pin", "cvv2", "token", "cardNo", "idNo", "smsCode", "sid"}) {
        for (const QString &field : fields) {
            const QString name = QString(field).replace(QLatin1String("{k}"), key);
            for (const char *p : pairs) {
                const Markers markers(++n);
                QString text = QString::fromUtf8(p);
                text.replace(QLatin1String("{n}"), name).replace(QLatin1String("{v}"), markers.m);
                out.append({text + tail(), {markers.m}, {name, tail()}, name + QStringLiteral(" / ") + QString::fromUtf8(p)});
            }
        }
    }
    return out;
}

// A card's expiry and check code, under the keys pages and gateways give
// them, written every way a value after a separator is.
inline QStringList cardDataKeys()
{
    return {"expiryDate", "expMonth", "expYear", "validDate", "card_expiry_date", "EXP_MONTH", "exp-year", "valid_date",
            QStringLiteral("有效期"), QStringLiteral("信用卡有效期"), QStringLiteral("CVV2码"), QStringLiteral("cvv码"),
            QStringLiteral("安全码"), QStringLiteral("卡片安全码")};
}
inline QList<Case> cardData()
{
    QList<Case> out;
    int n = 0;
    for (const QString &key : cardDataKeys()) {
        for (const Writing &w : writings()) {
            if (!keepsIn(w))
                continue;
            ++n;
            const QString month = QStringLiteral("%1").arg(n % 12 + 1, 2, 10, QLatin1Char('0'));
            const QString year = QStringLiteral("%1").arg(n % 70 + 30);
            for (const QString &value : {month + u'/' + year, QStringLiteral("20") + year + u'-' + month, month + year,
                                         QStringLiteral("%1").arg(n % 900 + 100)})
                out.append({written(w, key, value) + tail(), {value}, {tail()}, key + QStringLiteral(" / ") + QString::fromUtf8(w.name)});
        }
    }
    return out;
}

} // namespace LogMaskCases
