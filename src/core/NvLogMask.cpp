#include "NvLogMask.h"

#include "core/TextScan.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <limits>

namespace NvLogMask {

namespace {

// --- Characters --------------------------------------------------------------

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// Digits as people type them: ASCII and full-width.
bool isDigit(QChar c) { return isAsciiDigit(c) || (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19); }
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
// A key of the API's kind: "oauthToken", "pay_pwd", "x-token", "a.b".
bool isKeyCharacter(QChar c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_' || c == u'.' || c == u'-'; }
// Between the groups of a written card or phone number: a space or a hyphen, half- or full-width.
bool isGroupSeparator(QChar c) { return c == u' ' || c == u'-' || c == QChar(0x3000) || c == QChar(0xFF0D); }
bool isLocalPartCharacter(QChar c)
{
    switch (c.unicode()) {
    case u'.': case u'_': case u'%': case u'+': case u'-':
        return true;
    default:
        return isAsciiLetter(c) || isAsciiDigit(c);
    }
}
// Where a value ends: white space (full-width too), a separator of pairs, a
// quote or bracket, a Chinese mark.
bool endsValue(QChar c)
{
    switch (c.unicode()) {
    case u';': case u',': case u'&': case u'"': case u'\'': case u'{': case u'}': case u'[': case u']': case u'(':
    case u')': case u'<': case u'>': case u'，': case u'。': case u'；': case u'！': case u'？': case u'、': case u'（':
    case u'）': case u'【': case u'】': case u'「': case u'」': case u'《': case u'》':
        return true;
    default:
        return c.unicode() <= u' ' || (c.unicode() > 0x7F && c.isSpace());
    }
}
// What makes a word a pair of its own ("userId=7").
bool isPairSeparator(QChar c)
{
    return c == u'=' || c == u':' || c == QChar(0xFF1A) || c == QChar(0xFF1D) || c == QChar(0x2192);
}

// --- Keys --------------------------------------------------------------------

enum class Kind : quint8 { Plain, Secret, LoginName };
// What a key's value may show whatever the key's family: a time under a time
// key, a flag or a count under a key that only names a secret.
enum class Kept : quint8 { Nothing, Time, Count };
struct KeyKind
{
    Kind kind = Kind::Plain;
    Kept kept = Kept::Nothing;
    bool password = false;
    // Whether the value is worth looking for.
    bool matters() const { return kind != Kind::Plain || kept == Kept::Time; }
};

bool isOneOf(QStringView word, std::initializer_list<QStringView> words)
{
    return std::any_of(words.begin(), words.end(),
                       [word](QStringView w) { return word.compare(w, Qt::CaseInsensitive) == 0; });
}

bool containsAny(QStringView text, std::initializer_list<QStringView> parts)
{
    return std::any_of(parts.begin(), parts.end(), [text](QStringView part) { return text.contains(part); });
}

// The words of a key: "repaymentTime" is "repayment" and "Time", "pay_pwd"
// "pay" and "pwd", "HTTPTime" "HTTP" and "Time".
template <typename F> void forEachWord(QStringView key, F &&f)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i <= key.size(); ++i) {
        const bool part = i < key.size() && key.at(i).isLetterOrNumber();
        if (start < 0) {
            start = part ? i : -1;
            continue;
        }
        const bool camel = part && i > start && key.at(i).isUpper()
                           && (!key.at(i - 1).isUpper() || (i + 1 < key.size() && key.at(i + 1).isLower()));
        if (!part || camel) {
            f(key.mid(start, i - start));
            start = part ? i : -1;
        }
    }
}

// Result codes are no secret and the log is useless without them.
bool isStatusCode(QStringView normalised)
{
    return isOneOf(normalised, {u"rescode", u"errcode", u"errorcode", u"resultcode", u"statuscode"});
}

// A one-time code a user types: "code" alone, an SMS or verification code
// ("smsCode", "verifyCode", "验证码"). Other codes (a bank's, a city's, a
// result's) name things, not secrets.
bool isOneTimeCode(QStringView normalised)
{
    return isOneOf(normalised, {u"code", u"vcode", u"otp"})
        || containsAny(normalised, {u"smscode", u"verifycode", u"verificationcode", u"validatecode", u"validcode",
                                    u"checkcode", u"authcode", u"phonecode", u"mobilecode", u"dynamiccode",
                                    u"securitycode", u"captcha", u"验证码", u"校验码", u"动态码", u"短信码"});
}

bool isPassword(QStringView normalised)
{
    return containsAny(normalised, {u"pwd", u"password", u"passwd", u"密码", u"口令"});
}

// What a key says of its value, read from the key alone: spelled without case
// or separators ("Card_No", "cardNo" and "card-no" are all "cardno"), a new
// field of the API or of the escrow service that belongs to a family is
// masked without anyone listing it.
KeyKind keyKind(QStringView key)
{
    QVarLengthArray<QChar, 64> buffer;
    for (const QChar c : key) {
        if (c.isLetterOrNumber())
            buffer.append(c.toLower());
    }
    const QStringView k(buffer.data(), buffer.size());
    KeyKind out;
    if (k.isEmpty() || isStatusCode(k))
        return out;
    QStringView first;
    QStringView last;
    bool shortSecret = false;
    forEachWord(key, [&](QStringView word) {
        if (first.isNull())
            first = word;
        last = word;
        shortSecret = shortSecret || isOneOf(word, {u"pass", u"pin", u"cvv", u"cvv2", u"cvc", u"cvc2", u"cvn2"});
    });
    if (isOneOf(last, {u"time", u"date", u"ts", u"timestamp"}) || k.endsWith(u"时间") || k.endsWith(u"日期"))
        out.kept = Kept::Time;
    else if (isOneOf(first, {u"has", u"is", u"need", u"can"})
             || isOneOf(last, {u"count", u"status", u"state", u"locked", u"flag", u"times", u"total", u"enabled"}))
        out.kept = Kept::Count;

    out.password = isPassword(k);
    if (shortSecret || out.password || isOneTimeCode(k) || k == u"name" || k == u"inviter" || k.startsWith(u"refresh")
        || containsAny(k, {
               u"token", u"secret", u"session", u"sign", u"key", u"bearer",             // credentials, signatures, keys
               u"authorization", u"cookie",                                             // of a header
               u"card", u"bankno", u"accountno",                                        // card and account numbers
               u"idno", u"idnumber", u"identification", u"identity", u"certno",         // ID numbers
               u"realname", u"truename", u"fullname", u"holdername", u"accountname",    // a person's name
               u"invitername", u"姓名", u"持卡人", u"开户名", u"户名",
               u"email", u"address",                                                    // contact
           }))
        out.kind = Kind::Secret;
    else if (containsAny(k, {u"username", u"loginname"}))
        out.kind = Kind::LoginName;
    return out;
}

// keyKind() through a small cache: a hostile text repeats its keys, and
// a look-up costs less than the verdict.
KeyKind cachedKeyKind(QStringView key)
{
    struct Entry
    {
        QString key;
        KeyKind kind;
    };
    thread_local std::array<Entry, 256> cache;
    Entry &entry = cache[qHash(key) % cache.size()];
    if (entry.key.isNull() || entry.key != key) {
        entry.key = key.toString();
        entry.kind = keyKind(key);
    }
    return entry.kind;
}

// A time as a server writes it: "1481707847", "2016-12-14 17:30:47",
// "2016-12-14T17:30:47+08:00", "2016年12月14日".
bool isTimeText(QStringView text)
{
    if (text.isEmpty() || text.size() > 40 || !std::any_of(text.begin(), text.end(), isDigit))
        return false;
    const qsizetype blank = text.indexOf(u' ');
    if (blank >= 0 && (text.indexOf(u' ', blank + 1) >= 0 || text.indexOf(u':', blank) < 0))
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return isDigit(c) || QStringView(u" -:./TZ+年月日时分秒").contains(c);
    });
}

// A 0/1 flag or a count: a few digits or a truth.
bool isCountText(QStringView text)
{
    if (isOneOf(text, {u"true", u"false"}))
        return true;
    const QStringView digits = text.startsWith(u'-') ? text.mid(1) : text;
    return !digits.isEmpty() && digits.size() < kLongDigitRun && std::all_of(digits.begin(), digits.end(), isAsciiDigit);
}

// The Chinese keys of free text, which has no blanks between words: found by
// their spelling, the longest first. A name's value only after a separator
// ("姓名：张三"); a password's or a code's also after a copula or nothing
// ("验证码是 482913", "验证码482913").
struct ChineseKey
{
    QStringView word;
    bool name;
};
constexpr ChineseKey kChineseKeys[] = {
    {u"真实姓名", true}, {u"开户名", true}, {u"持卡人", true}, {u"姓名", true},   {u"户名", true},   {u"验证码", false},
    {u"校验码", false},  {u"动态码", false}, {u"短信码", false}, {u"密码", false}, {u"口令", false},
};

// --- Cuts --------------------------------------------------------------------

// A stretch [from, to) of the text to replace by `with`.
struct Cut
{
    qsizetype from;
    qsizetype to;
    QString with;
};
using Cuts = QList<Cut>;

// --- Reading -----------------------------------------------------------------

// The text the mask reads: percent-escapes decoded ("%3D" is "=",
// "%E5%AF%86%E7%A0%81" is "密码", "%253D" twice decoded "="), each character
// with the position in the written text where it starts. What is found in the
// reading is masked in the written text, whose other characters keep their
// own spelling; a decoded secret never reaches the log.
struct Reading
{
    QString text;
    QList<qsizetype> origin; // empty when nothing was decoded; else text.size() + 1 positions

    qsizetype written(qsizetype at) const { return origin.isEmpty() ? at : origin.at(at); }
};

// The byte of a percent-escape at `at`, or -1.
int escapedByte(QStringView text, qsizetype at)
{
    if (at + 2 >= text.size() || text.at(at) != u'%')
        return -1;
    const int high = TextScan::hexDigit(text.at(at + 1));
    const int low = TextScan::hexDigit(text.at(at + 2));
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// `in` with one round of escapes decoded into `out`, and where each character
// of `out` starts in `in`; false when `in` has none.
bool decodeOnce(QStringView in, QString &out, QList<qsizetype> &origin)
{
    qsizetype escape = in.indexOf(u'%');
    while (escape >= 0 && escapedByte(in, escape) < 0)
        escape = in.indexOf(u'%', escape + 1);
    if (escape < 0)
        return false;
    out.reserve(in.size());
    origin.reserve(in.size() + 1);
    qsizetype at = 0;
    while (at < in.size()) {
        const int lead = escapedByte(in, at);
        // A UTF-8 sequence of escapes is one character; anything else stays as written.
        const int length = lead < 0 ? 0 : lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                                       : (lead & 0xF8) == 0xF0 ? 4 : 0;
        QByteArray bytes;
        for (int i = 0; i < length; ++i) {
            const int byte = escapedByte(in, at + 3 * i);
            if (byte < 0 || (i > 0 && (byte & 0xC0) != 0x80))
                break;
            bytes.append(char(byte));
        }
        if (length == 0 || bytes.size() != length) {
            out.append(in.at(at));
            origin.append(at);
            ++at;
            continue;
        }
        for (const QChar c : QString::fromUtf8(bytes)) {
            out.append(c);
            origin.append(at);
        }
        at += 3 * length;
    }
    origin.append(in.size());
    return true;
}

Reading readingOf(const QString &text)
{
    Reading reading{text, {}};
    // Twice more at most: an address inside an address inside a parameter.
    for (int round = 0; round < 3; ++round) {
        QString decoded;
        QList<qsizetype> origin;
        if (!decodeOnce(reading.text, decoded, origin))
            break;
        if (!reading.origin.isEmpty()) {
            for (qsizetype &at : origin)
                at = reading.origin.at(at);
        }
        reading.text = std::move(decoded);
        reading.origin = std::move(origin);
    }
    return reading;
}

// The written text with the cuts (found in its reading, in order and apart) made.
QString applied(const QString &text, const Reading &reading, const Cuts &cuts)
{
    if (cuts.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (const Cut &cut : cuts) {
        const qsizetype start = reading.written(cut.from);
        out += QStringView(text).mid(from, start - from);
        out += cut.with;
        from = reading.written(cut.to);
    }
    out += QStringView(text).mid(from);
    return out;
}

// --- The scanner -------------------------------------------------------------

// Reads a text once from its start, and finds what to mask as it goes: a key's
// kind is known from the key before its value is looked for, only a key that
// says something of its value has it looked for, and a masked value is passed
// over, never read again. No look goes back over more than the blanks before
// a word, so the cost grows with the text's length.
class Scanner
{
public:
    enum class Scope { Everything, Numbers };

    Scanner(QStringView text, Scope scope) : t(text), n(text.size()), m_scope(scope) {}

    Cuts run()
    {
        qsizetype localStart = -1; // where the e-mail address being read would start
        qsizetype i = 0;
        while (i < n) {
            const QChar c = t.at(i);
            if (m_scope == Scope::Everything) {
                qsizetype next = -1;
                if ((isAsciiLetter(c) || c == u'_') && i >= m_wordEnd)
                    next = atWord(i);
                else if (const ChineseKey *key = chineseKeyAt(i))
                    next = atChineseKey(i, *key);
                else if (c == u':' && t.mid(i).startsWith(u"://"))
                    next = afterCredentials(i + 3);
                if (next > i) {
                    i = next;
                    localStart = -1;
                    continue;
                }
            }
            if (isDigit(c) && i >= m_digitsDone && !(i > 0 && isDigit(t.at(i - 1))))
                maskDigitRun(i);
            if (m_scope == Scope::Everything) {
                if (isLocalPartCharacter(c)) {
                    if (localStart < 0)
                        localStart = i;
                } else {
                    if (c == u'@' && localStart >= 0 && domainFollows(i + 1))
                        maskLocalPart(localStart, i);
                    localStart = -1;
                }
            }
            ++i;
        }
        return std::move(m_cuts);
    }

private:
    QStringView t;
    qsizetype n;
    Scope m_scope;
    Cuts m_cuts;
    qsizetype m_digitsDone = 0; // digit runs before this are masked
    qsizetype m_wordEnd = 0;    // no word starts before this
    qsizetype m_previousWordStart = -1;
    qsizetype m_previousWordEnd = -1;

    void cut(qsizetype from, qsizetype to, QString with)
    {
        // Two that overlap are masked together.
        if (!m_cuts.isEmpty() && from < m_cuts.last().to) {
            m_cuts.last().to = std::max(m_cuts.last().to, to);
            m_cuts.last().with = kMask;
            return;
        }
        m_cuts.append({from, to, std::move(with)});
    }

    qsizetype skipBlanks(qsizetype at) const
    {
        while (at < n && isBlank(t.at(at)))
            ++at;
        return at;
    }

    qsizetype tokenEnd(qsizetype at) const
    {
        while (at < n && !endsValue(t.at(at)))
            ++at;
        return at;
    }

    // A phrase: tokens over blanks, up to the end of the line, a separator of
    // pairs or the next pair ("userId=7", "money = 100").
    qsizetype phraseEnd(qsizetype at) const
    {
        qsizetype end = tokenEnd(at);
        while (end > at) {
            const qsizetype next = skipBlanks(end);
            const qsizetype after = tokenEnd(next);
            if (next == end || after == next)
                break;
            const QStringView token = t.mid(next, after - next);
            const qsizetype beyond = skipBlanks(after);
            if (std::any_of(token.begin(), token.end(), isPairSeparator) || (beyond < n && isPairSeparator(t.at(beyond))))
                break;
            end = after;
        }
        return end;
    }

    // A quote at `at`: ", ' or \" (JSON written inside a JSON string); its length, or 0.
    qsizetype quoteAt(qsizetype at) const
    {
        if (at >= n)
            return 0;
        if (t.at(at) == u'"' || t.at(at) == u'\'')
            return 1;
        return t.at(at) == u'\\' && at + 1 < n && t.at(at + 1) == u'"' ? 2 : 0;
    }

    // Where a value opened by the quote at `open` ends: its closing quote, or the end of the line.
    qsizetype quotedEnd(qsizetype open, qsizetype from) const
    {
        const QChar quote = t.at(open);
        qsizetype at = from;
        while (at < n && t.at(at) != u'\n') {
            const QChar c = t.at(at);
            if (quote == u'\\' ? c == u'\\' && at + 1 < n && t.at(at + 1) == u'"'
                               : c == (quote == QChar(0x3010) ? QChar(0x3011) : quote))
                break;
            at += quote == u'"' && c == u'\\' && at + 1 < n ? 2 : 1;
        }
        return std::min(at, n);
    }

    // What stands between a key and its value: "=", ":", "：", "＝", "->",
    // "=>", "→"; after a quoted key a comma (Qt's printing of a map,
    // ("key", QVariant(QString, "value"))); after "<key" a ">".
    qsizetype separatorAt(qsizetype at, bool quotedKey, bool tag) const
    {
        if (at >= n)
            return 0;
        if (t.mid(at).startsWith(u"->") || t.mid(at).startsWith(u"=>"))
            return 2;
        const QChar c = t.at(at);
        return isPairSeparator(c) || (quotedKey && c == u',') || (tag && c == u'>') ? 1 : 0;
    }

    qsizetype skipQVariant(qsizetype at) const
    {
        if (!t.mid(at).startsWith(u"QVariant("))
            return at;
        qsizetype end = at + 9;
        while (end < n && end - at < 48 && isAsciiLetter(t.at(end)))
            ++end;
        return end < n && t.at(end) == u',' ? skipBlanks(end + 1) : at;
    }

    // What follows a key with only a blank between may be a secret, or just
    // the next word: it is taken for one when it has a digit and four
    // characters at least ("hunter2", "abc123XYZ", "482913"), not a word
    // ("expired") or a small count ("2").
    bool looksLikeSecret(qsizetype from, qsizetype to) const
    {
        const QStringView token = t.mid(from, to - from);
        return token.size() >= 4 && std::any_of(token.begin(), token.end(), isDigit);
    }

    // The value [from, to) of a key of `kind`, masked or kept; where the scan
    // goes on, or -1 when there is nothing to mask.
    qsizetype maskValue(qsizetype from, qsizetype to, KeyKind kind)
    {
        if (to <= from)
            return -1;
        const QStringView value = t.mid(from, to - from);
        if ((kind.kept == Kept::Time && isTimeText(value))
            || (kind.kept == Kept::Count && kind.kind != Kind::Plain && isCountText(value)))
            return to;
        switch (kind.kind) {
        case Kind::Plain:
            return -1;
        case Kind::Secret:
            // A card number after "card " is masked whole, not up to its first blank, and as a number.
            if (isDigit(t.at(from)) && digitRunEnd(from) > to) {
                maskDigitRun(from);
                return m_digitsDone;
            }
            cut(from, to, kMask);
            m_digitsDone = std::max(m_digitsDone, to);
            return to;
        case Kind::LoginName:
            cut(from, to, maskedLoginName(value.toString()));
            return to;
        }
        return -1;
    }

    // A value after a separator: quoted, or a phrase.
    qsizetype maskStatedValue(qsizetype at, KeyKind kind)
    {
        const qsizetype quote = at < n && t.at(at) == QChar(0x3010) ? 1 : quoteAt(at);
        if (quote > 0)
            return maskValue(at + quote, quotedEnd(at, at + quote), kind);
        return maskValue(at, phraseEnd(at), kind);
    }

    // A value after a key that ends at `keyEnd`, for a key written in
    // letters (`chinese` null) or one of the Chinese keys.
    qsizetype afterKey(qsizetype keyStart, qsizetype keyEnd, KeyKind kind, const ChineseKey *chinese)
    {
        const qsizetype closing = quoteAt(keyEnd);
        qsizetype at = skipBlanks(keyEnd + closing);
        bool stated = false;
        if (chinese && at < n && (t.at(at) == u'是' || t.at(at) == u'为')) {
            stated = true;
            at = skipBlanks(at + 1);
        }
        const bool tag = keyStart > 0 && t.at(keyStart - 1) == u'<' && closing == 0;
        if (const qsizetype separator = separatorAt(at, closing > 0 && t.at(keyEnd) != u'\'', tag))
            return maskStatedValue(skipQVariant(skipBlanks(at + separator)), kind);
        if (chinese) {
            if (at < n && t.at(at) == QChar(0x3010)) // 验证码【482913】
                return maskStatedValue(at, kind);
            if (chinese->name)
                return -1;
            qsizetype end = at;
            while (end < n && ((t.at(end).unicode() > 0x20 && t.at(end).unicode() < 0x7F && !endsValue(t.at(end))) || isDigit(t.at(end))))
                ++end;
            return stated || looksLikeSecret(at, end) ? maskValue(at, end, kind) : -1;
        }
        // In words: "password is hunter2", "password+is+hunter2", "token abc123XYZ", "Bearer eyJ...".
        if (kind.kind == Kind::Plain)
            return -1;
        auto spaces = [this](qsizetype from) {
            while (from < n && (isBlank(t.at(from)) || t.at(from) == u'+'))
                ++from;
            return from;
        };
        at = spaces(keyEnd);
        if (at == keyEnd || at >= n)
            return -1;
        if (t.mid(at).startsWith(u"is") && spaces(at + 2) > at + 2) {
            at = spaces(at + 2);
            return maskValue(at, phraseEnd(at), kind);
        }
        const qsizetype end = tokenEnd(at);
        const bool bearer = t.mid(keyStart, keyEnd - keyStart).compare(u"bearer", Qt::CaseInsensitive) == 0;
        return bearer || looksLikeSecret(at, end) ? maskValue(at, end, kind) : -1;
    }

    // "Error Code=-1001", "status code 404": the word before a plain "code"
    // tells a result's code from a one-time code.
    bool namesStatusCode(qsizetype keyStart, qsizetype keyEnd) const
    {
        const QStringView key = t.mid(keyStart, keyEnd - keyStart);
        if (key.compare(u"code", Qt::CaseInsensitive) != 0)
            return false;
        qsizetype before = keyStart;
        while (before > 0 && isBlank(t.at(before - 1)))
            --before;
        if (before == keyStart || before != m_previousWordEnd)
            return false;
        const QString words = t.mid(m_previousWordStart, m_previousWordEnd - m_previousWordStart).toString() + key.toString();
        return isStatusCode(words.toLower());
    }

    qsizetype atWord(qsizetype start)
    {
        qsizetype end = start;
        while (end < n && isKeyCharacter(t.at(end)))
            ++end;
        m_wordEnd = end;
        // "password->", "password." : the key's own characters end with a letter or digit.
        qsizetype keyEnd = end;
        while (keyEnd > start + 1 && (t.at(keyEnd - 1) == u'-' || t.at(keyEnd - 1) == u'.'))
            --keyEnd;
        qsizetype next = -1;
        // A key is a name, not a path or a blob.
        if (keyEnd - start <= 64) {
            const KeyKind kind = cachedKeyKind(t.mid(start, keyEnd - start));
            if (kind.matters() && !namesStatusCode(start, keyEnd))
                next = afterKey(start, keyEnd, kind, nullptr);
        }
        m_previousWordStart = start;
        m_previousWordEnd = keyEnd;
        return next;
    }

    const ChineseKey *chineseKeyAt(qsizetype at) const
    {
        if (t.at(at).unicode() < 0x4E00)
            return nullptr;
        const QStringView rest = t.mid(at, 4);
        for (const ChineseKey &key : kChineseKeys) {
            if (rest.startsWith(key.word))
                return &key;
        }
        return nullptr;
    }

    qsizetype atChineseKey(qsizetype start, const ChineseKey &key)
    {
        const qsizetype end = start + key.word.size();
        const qsizetype next = afterKey(start, end, {Kind::Secret, Kept::Nothing}, &key);
        return next > start ? next : end;
    }

    // The user and password of a URL ("https://user:secret@host/").
    qsizetype afterCredentials(qsizetype from)
    {
        qsizetype end = from;
        while (end < n && !t.at(end).isSpace() && !QStringView(u"/?#@\"'<>").contains(t.at(end)))
            ++end;
        if (end == from || end >= n || t.at(end) != u'@')
            return -1;
        cut(from, end, kMask);
        return end;
    }

    // A run of digits, or a card, phone or ID number written in groups
    // ("6222 0212 3456 7890 123", "138-0013-8000", "110105 19491231 002X",
    // "110105 1949 1231 0021"; an ID number's closing X stays outside, as in
    // the ungrouped form) starting at `start`: its end, or `start`. Other
    // grouped digits (dates, amounts, lists of ids) are no such shape.
    qsizetype digitRunEnd(qsizetype start) const
    {
        auto groupEnd = [this](qsizetype at) {
            while (at < n && isDigit(t.at(at)))
                ++at;
            return at;
        };
        // The group after the one ending at `end`, as its end and length.
        struct Group
        {
            qsizetype end = -1;
            qsizetype length = 0;
        };
        auto nextGroup = [&](qsizetype end) {
            if (end < 0 || end + 1 >= n || !isGroupSeparator(t.at(end)) || !isDigit(t.at(end + 1)))
                return Group{};
            const qsizetype after = groupEnd(end + 1);
            return Group{after, after - end - 1};
        };
        const qsizetype firstEnd = groupEnd(start);
        const Group first{firstEnd, firstEnd - start};
        if (first.length >= kLongDigitRun)
            return first.end;
        if (first.length == 4) { // a card: three more groups of four at least, and perhaps one to three digits
            qsizetype end = first.end;
            int groups = 0;
            for (Group g = nextGroup(end); g.end >= 0; g = nextGroup(end)) {
                if (g.length != 4) {
                    if (groups >= 3 && g.length <= 3)
                        return g.end;
                    break;
                }
                end = g.end;
                ++groups;
            }
            return groups >= 3 ? end : start;
        }
        const Group second = nextGroup(first.end);
        const Group third = nextGroup(second.end);
        if (first.length == 3 && second.length == 4 && third.length == 4) // a mobile phone
            return third.end;
        if (first.length == 6 && second.length == 8 && (third.length == 3 || third.length == 4)) // an ID number
            return third.end;
        const Group fourth = nextGroup(third.end);
        if (first.length == 6 && second.length == 4 && third.length == 4 && (fourth.length == 3 || fourth.length == 4))
            return fourth.end; // an ID number, its date split
        return start;
    }

    void maskDigitRun(qsizetype start)
    {
        const qsizetype end = digitRunEnd(start);
        if (end == start)
            return;
        // The last four digits stay, enough to tell two cards apart.
        QString tail;
        for (qsizetype at = end; at > start && tail.size() < 4; --at) {
            if (isDigit(t.at(at - 1)))
                tail.prepend(t.at(at - 1));
        }
        cut(start, end, kMask + tail);
        m_digitsDone = end;
    }

    // A domain after an e-mail address's "@": labels and a top level of two
    // letters at least ("example.com").
    bool domainFollows(qsizetype at) const
    {
        qsizetype label = 0;
        for (; at < n; ++at) {
            const QChar c = t.at(at);
            if (isAsciiLetter(c) || isAsciiDigit(c) || c == u'-') {
                ++label;
            } else if (c == u'.' && label > 0) {
                if (at + 2 < n && isAsciiLetter(t.at(at + 1)) && isAsciiLetter(t.at(at + 2)))
                    return true;
                label = 0;
            } else {
                return false;
            }
        }
        return false;
    }

    // An e-mail address: the domain stays, it tells a mail provider, not a person.
    void maskLocalPart(qsizetype from, qsizetype to)
    {
        while (!m_cuts.isEmpty() && m_cuts.last().from >= from)
            m_cuts.removeLast();
        cut(from, to, kMask);
    }
};

QString maskedIn(const QString &text, Scanner::Scope scope)
{
    if (text.isEmpty())
        return text;
    if (scope == Scanner::Scope::Numbers)
        return applied(text, Reading{text, {}}, Scanner(text, scope).run());
    const Reading reading = readingOf(text);
    return applied(text, reading, Scanner(reading.text, scope).run());
}

// Where a kept part may end: after white space, a separator, a quote or a
// mark, but not between the groups of a number.
bool breaksAfter(QStringView text, qsizetype at)
{
    const QChar c = text.at(at - 1);
    if (!(endsValue(c) || isPairSeparator(c)))
        return false;
    return !(isGroupSeparator(c) && at >= 2 && isDigit(text.at(at - 2)));
}

// How much of `text` a line with room for `room` characters keeps: all of it,
// or up to a break, so that no word, number in groups or escape is cut in two
// and the kept part masks as it would within the whole ("pwd=hun" still
// shows its key, "138001" is not left of a phone number). A word longer than
// a key or an address is cut where the room ends, but not in its digits.
qsizetype keptLength(QStringView text, qsizetype room)
{
    if (text.size() <= room)
        return text.size();
    if (room <= 0)
        return 0;
    constexpr qsizetype kLongestWord = 64;
    for (qsizetype at = room; at > 0 && room - at <= kLongestWord; --at) {
        if (breaksAfter(text, at))
            return at;
    }
    qsizetype at = room;
    while (at > 0 && (isDigit(text.at(at - 1)) || text.at(at - 1).isHighSurrogate()))
        --at;
    return at;
}

} // namespace

bool isSecretKey(const QString &key) { return keyKind(key).kind == Kind::Secret; }

QString maskedLoginName(const QString &value)
{
    // A phone number used as the name keeps its last four digits, as it does anywhere.
    const QString digits = maskedDigits(value);
    return digits != value ? digits : maskedPersonal(value);
}

QString maskedDigits(const QString &text) { return maskedIn(text, Scanner::Scope::Numbers); }

QString maskedPersonal(const QString &value) { return value.size() > 4 ? kMask + value.right(2) : kMask; }

QString maskedText(const QString &text) { return maskedIn(text, Scanner::Scope::Everything); }

QString maskedText(const QString &text, qsizetype limit, bool *whole)
{
    const qsizetype kept = keptLength(text, limit);
    QString out = maskedText(kept == text.size() ? text : text.left(kept));
    bool complete = kept == text.size();
    if (out.size() > limit) {
        // Masks are longer than some values they hide: the masked text is cut once more.
        out.truncate(limit > 0 && out.at(limit - 1).isHighSurrogate() ? limit - 1 : limit);
        complete = false;
    }
    if (whole)
        *whole = complete;
    return out;
}

QString maskedUrl(const QString &url)
{
    // The parameters of the query and of the fragment, split by "&" or ";",
    // the credentials before the host, and whatever the values hold.
    return maskedText(url);
}

namespace {

bool isTime(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    case QMetaType::QString:
        return isTimeText(value.toString());
    default:
        return false;
    }
}
bool isTime(const QJsonValue &value) { return value.isDouble() || (value.isString() && isTimeText(value.toString())); }

bool isCount(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return true;
    return isCountText(value.toString());
}
bool isCount(const QJsonValue &value)
{
    if (value.isBool())
        return true;
    if (value.isDouble())
        return double(value.toInteger()) == value.toDouble() && isCountText(QString::number(value.toInteger()));
    return value.isString() && isCountText(value.toString());
}

// The value of a key, masked as its kind says (a log-in name aside).
template <typename Value> Value maskedByKey(const KeyKind &kind, const Value &value)
{
    if ((kind.kept == Kept::Time && isTime(value)) || (kind.kept == Kept::Count && kind.kind != Kind::Plain && isCount(value)))
        return value;
    return kind.kind == Kind::Secret ? Value(kMask) : masked(value);
}

// Beside a password, a plain "id" or "account" names who logs in.
bool isIdentifierBesidePassword(const QString &key)
{
    return isOneOf(key, {u"id", u"account", u"login"});
}

} // namespace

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
    case QMetaType::QString:
        return maskedText(value.toString());
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong: {
        const QString digits = value.toString();
        const QString maskedForm = maskedDigits(digits);
        return maskedForm == digits ? value : QVariant(maskedForm);
    }
    default:
        return value;
    }
}

QVariantMap masked(const QVariantMap &parameters)
{
    const QStringList keys = parameters.keys();
    const bool logIn = std::any_of(keys.begin(), keys.end(), [](const QString &key) { return keyKind(key).password; });
    QVariantMap out;
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        const KeyKind kind = keyKind(it.key());
        const QVariant &value = it.value();
        QVariant shown;
        if ((kind.kind == Kind::LoginName || (logIn && isIdentifierBesidePassword(it.key())))
            && value.typeId() == QMetaType::QString)
            shown = maskedLoginName(value.toString());
        else
            shown = maskedByKey(kind, value);
        out.insert(maskedText(it.key()), shown);
    }
    return out;
}

QJsonValue masked(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it) {
            const KeyKind kind = keyKind(it.key());
            const QJsonValue v = it.value();
            out.insert(maskedText(it.key()), kind.kind == Kind::LoginName && v.isString() ? QJsonValue(maskedLoginName(v.toString()))
                                                                                        : maskedByKey(kind, v));
        }
        return out;
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue v : value.toArray())
            out.append(masked(v));
        return out;
    }
    if (value.isString()) {
        const QString text = value.toString();
        const QString maskedForm = maskedText(text);
        return maskedForm == text ? value : QJsonValue(maskedForm);
    }
    if (value.isDouble()) {
        const double d = value.toDouble();
        const qint64 i = value.toInteger();
        if (double(i) == d) {
            const QString digits = QString::number(i);
            const QString maskedForm = maskedDigits(digits);
            if (maskedForm != digits)
                return QJsonValue(maskedForm);
        }
    }
    return value;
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

QString scalarText(const QJsonValue &value)
{
    switch (value.type()) {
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
    case QJsonValue::Object:
    case QJsonValue::Array:
        break;
    }
    return {};
}

// The text form of an answer, masked when `mask`, written only as far as
// `limit`: each key and text of the answer is cut to what the line keeps
// before it is masked, so a large answer costs what the line keeps.
class Description
{
public:
    Description(qsizetype limit, bool mask) : m_limit(limit), m_mask(mask) {}

    QString out;
    bool cut = false;

    void value(const QJsonValue &value)
    {
        if (value.isObject()) {
            const QJsonObject object = value.toObject();
            add(u"{");
            for (auto it = object.begin(); it != object.end() && !cut; ++it) {
                if (it != object.begin())
                    add(u" ");
                text(it.key());
                add(u" = ");
                member(it.key(), it.value());
                add(u";");
            }
            add(u"}");
        } else if (value.isArray()) {
            const QJsonArray array = value.toArray();
            add(u"(");
            for (qsizetype i = 0; i < array.size() && !cut; ++i) {
                if (i > 0)
                    add(u", ");
                this->value(array.at(i));
            }
            add(u")");
        } else if (value.isString()) {
            text(value.toString());
        } else {
            add(scalarText(m_mask ? masked(value) : value));
        }
    }

private:
    qsizetype m_limit;
    bool m_mask;

    // Text the line holds as it is (masked already, or the description's own).
    void add(QStringView s)
    {
        if (cut)
            return;
        if (out.size() + s.size() > m_limit) {
            qsizetype room = m_limit - out.size();
            if (room > 0 && s.at(room - 1).isHighSurrogate())
                --room;
            out += s.left(room);
            cut = true;
            return;
        }
        out += s;
    }

    // A text of the answer: only what the line keeps is masked.
    void text(const QString &s)
    {
        if (!m_mask || cut) {
            add(s);
            return;
        }
        bool whole = true;
        add(maskedText(s, m_limit - out.size(), &whole));
        cut = cut || !whole;
    }

    void member(const QString &key, const QJsonValue &v)
    {
        if (!m_mask) {
            value(v);
            return;
        }
        const KeyKind kind = keyKind(key);
        if ((kind.kept == Kept::Time && isTime(v)) || (kind.kept == Kept::Count && kind.kind != Kind::Plain && isCount(v)))
            add(scalarText(v));
        else if (kind.kind == Kind::Secret)
            add(kMask);
        else if (kind.kind == Kind::LoginName && v.isString())
            add(v.toString().size() <= 64 ? maskedLoginName(v.toString()) : kMask);
        else
            value(v);
    }
};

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
    Description description(std::numeric_limits<qsizetype>::max(), false);
    description.value(value);
    return description.out;
}

QString describeMasked(const QJsonValue &value, qsizetype limit, bool *whole)
{
    Description description(limit, true);
    description.value(value);
    if (whole)
        *whole = !description.cut;
    return description.out;
}

QString oneLine(const QString &text)
{
    auto isControl = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
    };
    if (std::none_of(text.begin(), text.end(), isControl))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (!isControl(c))
            out += c;
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else if (c == u'\t')
            out += QLatin1String("\\t");
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out;
}

namespace {

QtMessageHandler g_next = nullptr;

void maskingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    bool whole = true;
    QString text = oneLine(maskedText(message, kMaximumLineCharacters, &whole));
    if (!whole)
        text += QStringLiteral("... (more characters)");
    if (g_next) {
        g_next(type, context, text);
        return;
    }
    fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, text)));
    fflush(stderr);
}

} // namespace

void installMessageFilter()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_next = qInstallMessageHandler(maskingHandler);
}

} // namespace NvLogMask
