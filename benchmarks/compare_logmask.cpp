// Old against new: the log mask of another revision (OldLogMask, built from
// that revision's sources by compare_logmask.sh) and the current one, over
// the generated cases of the mask's tests, the string literals of the
// sources, random sentences and random answers. Prints every input on which
// the two differ, so that each difference is read before a change lands.
// With --cost SIZE [PATTERN], instead: each cost shape (LogMaskCases::costShapes())
// repeated to SIZE and 4 x SIZE characters masked by each, one shape at a
// time, a dump of callgrind's counts after each (compare_logmask.sh --cost
// runs it under callgrind and tallies the instructions).
#include "OldLogMask.h"
#include "core/NvLogMask.h"
#include "LogMaskCases.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextStream>

#include <valgrind/callgrind.h>

#include <cstdio>

namespace {

struct Tally
{
    qsizetype inputs = 0;
    qsizetype differ = 0;
    qsizetype newlyMasked = 0; // new output shorter in visible characters or with more masks
    qsizetype newlyShown = 0;
    qsizetype leaks = 0; // a word of the input the new form shows more often than the old
};

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QString quoted(const QString &s) { return NvLogMask::oneLine(s, 600); }

void compare(Tally &tally, const QString &what, const QString &input, const QString &oldForm, const QString &newForm)
{
    ++tally.inputs;
    if (oldForm == newForm)
        return;
    ++tally.differ;
    const qsizetype oldMasks = oldForm.count(NvLogMask::kMask);
    const qsizetype newMasks = newForm.count(NvLogMask::kMask);
    const bool shows = newMasks < oldMasks || (newMasks == oldMasks && newForm.size() > oldForm.size());
    // What the old form hid and the new shows: a word of the input (letters
    // and digits, three or more) that the new form holds more often.
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]{3,}"));
    QStringList shown;
    for (auto m = word.globalMatch(input); m.hasNext();) {
        const QString w = m.next().captured();
        if (!shown.contains(w) && newForm.count(w) > oldForm.count(w))
            shown << w;
    }
    if (!shown.isEmpty())
        ++tally.leaks;
    if (shows)
        ++tally.newlyShown;
    else
        ++tally.newlyMasked;
    out() << (!shown.isEmpty() ? QStringLiteral("LEAKS [") + shown.join(u' ') + QStringLiteral("] ") : QString())
          << (shows ? "SHOWS " : "MASKS ") << what << "\n  in:  " << quoted(input) << "\n  old: " << quoted(oldForm)
          << "\n  new: " << quoted(newForm) << "\n";
}

void compareText(Tally &tally, const QString &text)
{
    compare(tally, QStringLiteral("maskedText"), text, OldLogMask::maskedText(text), NvLogMask::maskedText(text));
    for (qsizetype limit : {qsizetype(24), qsizetype(80)}) {
        if (text.size() > limit)
            compare(tally, QStringLiteral("maskedText/%1").arg(limit), text, OldLogMask::maskedText(text, limit),
                    NvLogMask::maskedText(text, limit));
    }
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isNull()) {
        const QJsonValue v = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
        compare(tally, QStringLiteral("describeMasked(json)"), text, OldLogMask::describeMasked(v, 4096),
                NvLogMask::describeMasked(v, 4096));
    }
}

QStringList literals(const QString &path)
{
    QFile file(path);
    QStringList list;
    if (!file.open(QIODevice::ReadOnly))
        return list;
    while (!file.atEnd())
        list << QString::fromUtf8(QByteArray::fromBase64(file.readLine().trimmed()));
    return list;
}

QString pick(QRandomGenerator &r, const QStringList &from) { return from.at(r.bounded(int(from.size()))); }

QStringList keyWords()
{
    QStringList keys;
    for (const LogMaskCases::Key &k : LogMaskCases::secretKeys())
        keys << k.spelling;
    keys << LogMaskCases::timeKeys() << LogMaskCases::countKeys() << LogMaskCases::recordKeys() << LogMaskCases::amountKeys();
    keys << QStringList{"orderNo", "borrowId", "bondId", "tradeNo", "amount", "money", "resCode", "userId", "id",
                        "status", "msg", "url", "sid", "ticket", "holder", "Cookie", "Bearer", "token", "用户名",
                        "first", "side", "placeholder", "ticketId", "versionCode", "投资人数", "remark",
                        "金额", "订单号", "说明", "Error Code", "status code"};
    return keys;
}

QString randomValue(QRandomGenerator &r)
{
    static const QStringList values = {"138 0013 8000", "13800138000", "6222021234567890123", "6222 0212 3456 7890",
                                       "110101199003071237", "hunter2", "Quorvel2024", "482913", "1481707847",
                                       "1481709692000", "2016-12-14 17:30:47", "20161214", "100.00", "123456789.00",
                                       "201612141730470001", "a@b.example.com", "true", "0", "12", "张三", "(x1y2z3)",
                                       "[\"a1b2\",\"c3\"]", "eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOjEyMzQ1fQ.SflKxwRJSMeKKF2Q",
                                       "%3D", "&#61;", "\\\"x\\\"", "", "ok", "expired",
                                       // numbers grouped by other blanks, dashes and dots; JSON's \u escapes
                                       "138.0013.8000", "6222\u00A00212\u00A03456\u00A07890", "138  0013  8000",
                                       "138\u20130013\u20138000", "1.00", "2016.12.14", "v1.2.3",
                                       "\\u0031\\u0033\\u0038\\u0030\\u0030\\u0031\\u0033\\u0038\\u0030\\u0030\\u0030",
                                       "\\u5bc6\\u7801", "\\u003d", "\\ud83d\\ude00"};
    return pick(r, values);
}

QString randomSentence(QRandomGenerator &r, const QStringList &keys)
{
    static const QStringList joins = {"=", ": ", ":", "：", " = ", "->", " is ", " ", "是", "\":\"", "=\"", "'>", "%3D",
                                      // a key named by a value, its value beside it
                                      "\" value=\"", "</key>\n<string>", "\"\r\n\r\n"};
    static const QStringList gaps = {" ", ", ", "&", "; ", "，", "。", "\n", " | ", "\t", "）", "】", "\"", "}"};
    QString s;
    const int parts = 1 + r.bounded(6);
    for (int i = 0; i < parts; ++i) {
        if (r.bounded(4) == 0)
            s += pick(r, {"登录失败", "error", "https://h.example/p.html?", "{\"", "<pwd>", "请求 ", "note ", "<input name=\"", "<key>",
                          "form-data; name=\""});
        s += pick(r, keys) + pick(r, joins) + randomValue(r) + pick(r, gaps);
    }
    return s;
}

QJsonValue randomAnswer(QRandomGenerator &r, const QStringList &keys, int depth)
{
    QJsonObject o;
    const int members = 1 + r.bounded(5);
    for (int i = 0; i < members; ++i) {
        const QString key = pick(r, keys);
        switch (r.bounded(depth > 2 ? 3 : 5)) {
        case 0: o.insert(key, randomValue(r)); break;
        case 1: o.insert(key, double(r.bounded(2000000000)) * (r.bounded(2) ? 1000.0 : 1.0)); break;
        case 2: o.insert(key, r.bounded(2) == 1); break;
        case 3: o.insert(key, randomAnswer(r, keys, depth + 1)); break;
        default: o.insert(key, QJsonArray{randomAnswer(r, keys, depth + 1), randomValue(r)}); break;
        }
    }
    return o;
}

// A key in every shape before every separator: plain, in a form's fields
// of each kind of bracket, on a path, quoted, escaped, in a tag; "{k}" the
// key, "{s}" the separator, "{v}" the value.
QStringList keyShapes()
{
    QStringList shapes = {"{k}{s}{v}", "data[{k}]{s}{v}", "u[{k}]{s}{v}", "user[[{k}]]{s}{v}", "[{k}]{s}{v}", "data[0][{k}]{s}{v}",
            "data({k}){s}{v}", "({k}){s}{v}", "data{{k}}{s}{v}", "{{k}}{s}{v}", "data\uFF3B{k}\uFF3D{s}{v}",
            "user%5B{k}%5D{s}{v}", "user%255B{k}%255D{s}{v}", "user.{k}{s}{v}", "user.status.{k}{s}{v}",
            "user/{k}{s}{v}", "\"{k}\"{s}{v}", "'{k}'{s}{v}", "\\\"{k}\\\"{s}{v}", "\"\\\"{k}\\\"\"{s}{v}",
            "\\u0022{k}\\u0022{s}{v}", "&quot;{k}&quot;{s}{v}", "<{k}>{v}</{k}>", "<data[{k}]>{v}</data[{k}]>",
            "note {k}{s}{v} end", "{\"data\":\"{k}{s}{v}\"}"};
    // A quoted key inside brackets, each quote in each bracket, with blanks
    // inside the brackets and without, after a name and with none before.
    for (const QString quote : {"'", "\"", "`", "\\\""}) {
        for (const QString brackets : {"[]", "()", "{}", "\uFF3B\uFF3D"}) {
            for (const QString blank : {"", " "}) {
                const QString inside = brackets.at(0) + blank + quote + "{k}" + quote + blank + brackets.at(1);
                shapes << "data" + inside + "{s}{v}" << inside + "{s}{v}";
            }
        }
    }
    shapes << "data [ {k} ]{s}{v}" << "data[ {k} ]{s}{v}";
    return shapes;
}
QStringList keySeparators()
{
    return {"=", ":", ": ", " = ", "=>", " => ", "->", " -> ", "-&gt;", "-\\u003e", "-\\u003E", "-%3E", "%3D", "&#61;",
            "-&#62;", "\u2192", "\uFF1A", "\uFF1D", "\":\"", "\": \"", "\\\":\\\"", "\n=", "=\\n"};
}
QStringList shapedKeys()
{
    return {"password", "pwd", "payPwd", "smsCode", "verifyCode", "code", "token", "sid", "paypin", "pinnumber", "otpnum",
            "idNumber", "id.number", "cardNo", "exp", "validity", "expiry", "realName", "username", "\u5bc6\u7801",
            "orderNo", "status", "amount", "codeType", "hairpin", "note"};
}
// JSON inside JSON `depth` times, a key at the innermost.
QString nestedJson(const QString &key, const QString &value, int depth)
{
    QString text = QString::fromUtf8(QJsonDocument(QJsonObject{{key, value}}).toJson(QJsonDocument::Compact));
    for (int d = 1; d < depth; ++d)
        text = QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("data"), text}}).toJson(QJsonDocument::Compact));
    return text;
}

// Each shape masked by the old mask at `size` and by the new at `size` and 4
// x `size`, callgrind's counts dumped after each ("old 3 80000").
int costs(qsizetype size, const QString &filter)
{
    const QStringList shapes = LogMaskCases::costShapes();
    const QRegularExpression only(filter);
    for (qsizetype i = 0; i < shapes.size(); ++i) {
        if (!filter.isEmpty() && !only.match(shapes.at(i)).hasMatch())
            continue;
        const auto sized = [&](qsizetype n) { return shapes.at(i).repeated(n / shapes.at(i).size() + 1).left(n); };
        const QString text = sized(size);
        const QString large = sized(4 * size);
        CALLGRIND_ZERO_STATS;
        OldLogMask::maskedText(text);
        CALLGRIND_DUMP_STATS_AT(qPrintable(QStringLiteral("old %1 %2").arg(i).arg(size)));
        NvLogMask::maskedText(text);
        CALLGRIND_DUMP_STATS_AT(qPrintable(QStringLiteral("new %1 %2").arg(i).arg(size)));
        NvLogMask::maskedText(large);
        CALLGRIND_DUMP_STATS_AT(qPrintable(QStringLiteral("new %1 %2").arg(i).arg(4 * size)));
        out() << i << '\t' << NvLogMask::oneLine(shapes.at(i).left(26)) << '\n';
    }
    out().flush();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && args.at(1) == QLatin1String("--cost"))
        return costs(args.at(2).toLongLong(), args.value(3));
    const int sentences = args.size() > 2 ? args.at(2).toInt() : 40000;
    Tally tally;
    for (const auto &list : {LogMaskCases::secrets(), LogMaskCases::times(), LogMaskCases::counts(), LogMaskCases::unkeyed()}) {
        for (const LogMaskCases::Case &c : list)
            compareText(tally, c.text);
    }
    // A person's numbers with and without their marks, in groups, under no key and a record's.
    for (const QStringList &numbers : {LogMaskCases::numbersWithTheirMarks(), LogMaskCases::numbersWithoutTheirMarks(),
                                       LogMaskCases::ordersThatPassACheck()}) {
        for (const QString &number : numbers) {
            for (const QList<qsizetype> &lengths : LogMaskCases::markedGroupings()) {
                const QString written = LogMaskCases::cutInto(number, lengths).join(u' ');
                compareText(tally, QStringLiteral("见 ") + written + QStringLiteral(" 处"));
            }
            compareText(tally, QStringLiteral("orderNo=") + number + QStringLiteral(" ok"));
        }
    }
    // Every writing of a "…code" key, a code of four to eight digits under it.
    const QStringList codePairs = LogMaskCases::codePairs() << QStringLiteral("{k}：{v}，");
    int n = 0;
    for (const LogMaskCases::CodeWords &code : LogMaskCases::codeWords() + LogMaskCases::chineseCodeWords()) {
        for (const QString &key : LogMaskCases::codeKeyWritings(code)) {
            for (const QString &value : LogMaskCases::typedCodes(++n)) {
                for (const QString &pattern : codePairs)
                    compareText(tally, LogMaskCases::pair(pattern, key, value) + LogMaskCases::tail());
                compare(tally, QStringLiteral("describeMasked(code)"), key + u'=' + value,
                        OldLogMask::describeMasked(QJsonObject{{key, value}}, 4096), NvLogMask::describeMasked(QJsonObject{{key, value}}, 4096));
            }
        }
    }
    // Every key shape before every separator, and JSON inside JSON up to
    // eight times over.
    for (const QString &key : shapedKeys()) {
        for (const QString &shape : keyShapes()) {
            for (const QString &separator : keySeparators()) {
                QString text = shape;
                text.replace(QLatin1String("{k}"), key).replace(QLatin1String("{s}"), separator).replace(QLatin1String("{v}"), QStringLiteral("Zk29xLpQ482913"));
                compareText(tally, text + QStringLiteral(" ok"));
            }
        }
        for (int depth = 1; depth <= 8; ++depth) {
            compareText(tally, nestedJson(key, QStringLiteral("Zk29xLpQ482913"), depth));
            compareText(tally, nestedJson(key, QStringLiteral("12/28"), depth));
        }
    }
    out() << "# generated cases: " << tally.inputs << " comparisons, " << tally.differ << " differ\n";
    if (args.size() > 1) {
        for (const QString &literal : literals(args.at(1)))
            compareText(tally, literal);
    }
    out() << "# with the literals: " << tally.inputs << " comparisons, " << tally.differ << " differ\n";
    QRandomGenerator random(20261216);
    const QStringList keys = keyWords();
    for (int i = 0; i < sentences; ++i)
        compareText(tally, randomSentence(random, keys));
    for (int i = 0; i < sentences / 20; ++i) {
        const QJsonValue answer = randomAnswer(random, keys, 0);
        const QString text = QString::fromUtf8(QJsonDocument(answer.toObject()).toJson(QJsonDocument::Compact));
        compare(tally, QStringLiteral("describeMasked(answer)"), text, OldLogMask::describeMasked(answer, 4096),
                NvLogMask::describeMasked(answer, 4096));
        const QVariantMap map = answer.toObject().toVariantMap();
        compare(tally, QStringLiteral("describeMasked(parameters)"), text, OldLogMask::describeMasked(map, 4096),
                NvLogMask::describeMasked(map, 4096));
        compare(tally, QStringLiteral("describe(masked(parameters))"), text,
                OldLogMask::describe(QVariant(OldLogMask::masked(map))), NvLogMask::describe(QVariant(NvLogMask::masked(map))));
    }
    out() << "# total: " << tally.inputs << " comparisons, " << tally.differ << " differ (" << tally.newlyMasked
          << " mask more, " << tally.newlyShown << " show more; " << tally.leaks << " show a word the old hid)\n";
    out().flush();
    return 0;
}
