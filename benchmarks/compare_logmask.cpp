// One mask of the old-beside-new run: compare_logmask.sh builds this file
// once for each mask it compares (a revision's sources, or a tree's working
// files), each program linking that mask alone under its own name. Every
// program makes the same inputs in the same order (the generated cases of the
// mask's tests, the generated keys in their shapes, the realistic lines, the
// string literals of the sources, random sentences and answers) and writes
// what its mask makes of each, one record a line (base64), so that the script
// compares the masks record by record.
//   compare --run KEYS LINES LITERALS SENTENCES OUT [INPUTS]
// SENTENCES below 0: the realistic lines alone. KEYS: "label<TAB>key" lines; LINES: "id<TAB>base64 text" lines; LITERALS:
// base64 lines. INPUTS, when given, gets "what<TAB>base64 input" for each
// record.
// With --cost SIZE [PATTERN] [--large], instead: each cost shape
// (LogMaskCases::costShapes()) repeated to SIZE characters, and with --large
// to 4 x SIZE too, masked one at a time, callgrind's counts dumped after each
// ("mask 3 80000"); compare_logmask.sh --cost runs it under callgrind.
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

class Records
{
public:
    Records(const QString &outPath, const QString &inputsPath)
        : m_out(outPath), m_inputs(inputsPath)
    {
        m_out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (!inputsPath.isEmpty())
            m_inputs.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    bool ok() const { return m_out.isOpen(); }
    void put(const QString &what, const QString &input, const QString &output)
    {
        m_out.write(output.toUtf8().toBase64());
        m_out.write("\n");
        if (m_inputs.isOpen()) {
            m_inputs.write(what.toUtf8());
            m_inputs.write("\t");
            m_inputs.write(input.toUtf8().toBase64());
            m_inputs.write("\n");
        }
    }

private:
    QFile m_out;
    QFile m_inputs;
};

void text(Records &r, const QString &what, const QString &input)
{
    r.put(what, input, NvLogMask::maskedText(input));
}

// Free text as the log takes it, cut as a short and a middling line cut it,
// and read as JSON where it is JSON.
void compareText(Records &r, const QString &input)
{
    text(r, QStringLiteral("maskedText"), input);
    for (qsizetype limit : {qsizetype(24), qsizetype(80)}) {
        if (input.size() > limit)
            r.put(QStringLiteral("maskedText/%1").arg(limit), input, NvLogMask::maskedText(input, limit));
    }
    const QJsonDocument doc = QJsonDocument::fromJson(input.toUtf8());
    if (!doc.isNull()) {
        const QJsonValue v = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
        r.put(QStringLiteral("describeMasked(json)"), input, NvLogMask::describeMasked(v, 4096));
    }
}

QStringList lines(const QString &path)
{
    QFile file(path);
    QStringList list;
    if (!file.open(QIODevice::ReadOnly))
        return list;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            list << QString::fromUtf8(line.chopped(1));
        else
            list << QString::fromUtf8(line);
    }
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
// Realistic secrets of each kind a key names: letters and digits, a code's
// digits, a key's hexadecimal digits.
QStringList keyValues() { return {"nXA8q4PsvT70", "776283", "6E99D3CAA16B0DC5"}; }

QString shaped(const QString &shape, const QString &key, const QString &separator, const QString &value)
{
    QString text = shape;
    return text.replace(QLatin1String("{k}"), key).replace(QLatin1String("{s}"), separator).replace(QLatin1String("{v}"), value);
}

// JSON inside JSON `depth` times, a key at the innermost.
QString nestedJson(const QString &key, const QString &value, int depth)
{
    QString text = QString::fromUtf8(QJsonDocument(QJsonObject{{key, value}}).toJson(QJsonDocument::Compact));
    for (int d = 1; d < depth; ++d)
        text = QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("data"), text}}).toJson(QJsonDocument::Compact));
    return text;
}

// Each generated key (its label says how it was made: prefix, word, suffix,
// case style) in the plain shapes of a log line and of JSON, with each of the
// values, and in one more shape before one more separator, both turning with
// the key, so that every shape meets every separator under many keys.
void generatedKeys(Records &r, const QString &keysPath)
{
    const QStringList shapes = keyShapes();
    const QStringList separators = keySeparators();
    const QStringList values = keyValues();
    qsizetype n = 0;
    for (const QString &line : lines(keysPath)) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            continue;
        const QString label = QStringLiteral("key ") + line.left(tab);
        const QString key = line.mid(tab + 1);
        const QString value = values.at(n % values.size());
        text(r, label, key + u'=' + value + QStringLiteral(" ok"));
        text(r, label, key + QStringLiteral(": ") + value + QStringLiteral(" ok"));
        text(r, label, QStringLiteral("{\"") + key + QStringLiteral("\":\"") + value + QStringLiteral("\",\"ok\":1}"));
        r.put(label + QStringLiteral(" describeMasked"), key + u'=' + value,
              NvLogMask::describeMasked(QJsonObject{{key, value}}, 4096));
        const QString shape = shapes.at(n % shapes.size());
        const QString separator = separators.at((n / shapes.size() + n * 7) % separators.size());
        text(r, label, shaped(shape, key, separator, value) + QStringLiteral(" ok"));
        ++n;
    }
}

void realisticLines(Records &r, const QString &path)
{
    for (const QString &line : lines(path)) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            continue;
        const QString input = QString::fromUtf8(QByteArray::fromBase64(line.mid(tab + 1).toLatin1()));
        text(r, QStringLiteral("line ") + line.left(tab), input);
    }
}

int run(const QStringList &args)
{
    // --run KEYS LINES LITERALS SENTENCES OUT [INPUTS]
    if (args.size() < 7) {
        std::fprintf(stderr, "usage: compare --run KEYS LINES LITERALS SENTENCES OUT [INPUTS]\n");
        return 2;
    }
    Records r(args.at(6), args.value(7));
    if (!r.ok()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(6)));
        return 2;
    }
    realisticLines(r, args.at(3));
    if (args.at(5).toInt() < 0) // the realistic lines alone
        return 0;
    generatedKeys(r, args.at(2));
    for (const auto &list : {LogMaskCases::secrets(), LogMaskCases::times(), LogMaskCases::counts(), LogMaskCases::unkeyed()}) {
        for (const LogMaskCases::Case &c : list)
            compareText(r, c.text);
    }
    // A person's numbers with and without their marks, in groups, under no key and a record's.
    for (const QStringList &numbers : {LogMaskCases::numbersWithTheirMarks(), LogMaskCases::numbersWithoutTheirMarks(),
                                       LogMaskCases::ordersThatPassACheck()}) {
        for (const QString &number : numbers) {
            for (const QList<qsizetype> &lengths : LogMaskCases::markedGroupings()) {
                const QString written = LogMaskCases::cutInto(number, lengths).join(u' ');
                compareText(r, QStringLiteral("见 ") + written + QStringLiteral(" 处"));
            }
            compareText(r, QStringLiteral("orderNo=") + number + QStringLiteral(" ok"));
        }
    }
    // Every writing of a "…code" key, a code of four to eight digits under it.
    const QStringList codePairs = LogMaskCases::codePairs() << QStringLiteral("{k}：{v}，");
    int n = 0;
    for (const LogMaskCases::CodeWords &code : LogMaskCases::codeWords() + LogMaskCases::chineseCodeWords()) {
        for (const QString &key : LogMaskCases::codeKeyWritings(code)) {
            for (const QString &value : LogMaskCases::typedCodes(++n)) {
                for (const QString &pattern : codePairs)
                    compareText(r, LogMaskCases::pair(pattern, key, value) + LogMaskCases::tail());
                r.put(QStringLiteral("describeMasked(code)"), key + u'=' + value,
                      NvLogMask::describeMasked(QJsonObject{{key, value}}, 4096));
            }
        }
    }
    // Every key shape before every separator, and JSON inside JSON up to
    // eight times over.
    for (const QString &key : shapedKeys()) {
        for (const QString &shape : keyShapes()) {
            for (const QString &separator : keySeparators())
                compareText(r, shaped(shape, key, separator, QStringLiteral("Zk29xLpQ482913")) + QStringLiteral(" ok"));
        }
        for (int depth = 1; depth <= 8; ++depth) {
            compareText(r, nestedJson(key, QStringLiteral("Zk29xLpQ482913"), depth));
            compareText(r, nestedJson(key, QStringLiteral("12/28"), depth));
        }
    }
    for (const QString &literal : lines(args.at(4)))
        compareText(r, QString::fromUtf8(QByteArray::fromBase64(literal.toLatin1())));
    QRandomGenerator random(20261216);
    const QStringList keys = keyWords();
    const int sentences = args.at(5).toInt();
    for (int i = 0; i < sentences; ++i)
        compareText(r, randomSentence(random, keys));
    for (int i = 0; i < sentences / 20; ++i) {
        const QJsonValue answer = randomAnswer(random, keys, 0);
        const QString input = QString::fromUtf8(QJsonDocument(answer.toObject()).toJson(QJsonDocument::Compact));
        r.put(QStringLiteral("describeMasked(answer)"), input, NvLogMask::describeMasked(answer, 4096));
        const QVariantMap map = answer.toObject().toVariantMap();
        r.put(QStringLiteral("describeMasked(parameters)"), input, NvLogMask::describeMasked(map, 4096));
        r.put(QStringLiteral("describe(masked(parameters))"), input, NvLogMask::describe(QVariant(NvLogMask::masked(map))));
    }
    return 0;
}

// Each shape masked at `size`, and with `large` at 4 x `size` too,
// callgrind's counts dumped after each ("mask 3 80000").
int costs(qsizetype size, const QString &filter, bool large)
{
    QTextStream out(stdout);
    const QStringList shapes = LogMaskCases::costShapes();
    const QRegularExpression only(filter);
    for (qsizetype i = 0; i < shapes.size(); ++i) {
        if (!filter.isEmpty() && !only.match(shapes.at(i)).hasMatch())
            continue;
        const auto sized = [&](qsizetype n) { return shapes.at(i).repeated(n / shapes.at(i).size() + 1).left(n); };
        const QString text = sized(size);
        CALLGRIND_ZERO_STATS;
        NvLogMask::maskedText(text);
        CALLGRIND_DUMP_STATS_AT(qPrintable(QStringLiteral("mask %1 %2").arg(i).arg(size)));
        if (large) {
            const QString longer = sized(4 * size);
            CALLGRIND_ZERO_STATS;
            NvLogMask::maskedText(longer);
            CALLGRIND_DUMP_STATS_AT(qPrintable(QStringLiteral("mask %1 %2").arg(i).arg(4 * size)));
        }
        out << i << '\t' << NvLogMask::oneLine(shapes.at(i).left(26)) << '\n';
    }
    out.flush();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && args.at(1) == QLatin1String("--cost")) {
        const QStringList rest = args.mid(3);
        const bool large = rest.contains(QLatin1String("--large"));
        QString pattern;
        for (const QString &a : rest) {
            if (a != QLatin1String("--large"))
                pattern = a;
        }
        return costs(args.at(2).toLongLong(), pattern, large);
    }
    if (args.size() > 1 && args.at(1) == QLatin1String("--run"))
        return run(args);
    std::fprintf(stderr, "usage: compare --run KEYS LINES LITERALS SENTENCES OUT [INPUTS] | --cost SIZE [PATTERN] [--large]\n");
    return 2;
}
