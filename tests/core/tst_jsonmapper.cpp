/*
 * Tests a JSON-to-model mapper that reads member names and order from Boost.Describe lists. Small
 * one-member models let each table row say what a JSON value turns into in one kind of member.
 * Checked numeric kinds (amounts, rates, times, counts) are tested for range refusals, and larger
 * models cover typed lists, the response envelope, exact key names, duplicate keys and which
 * member's failure sets the code. Each case passes text or a QJsonValue through
 * NvJson::fromJsonText or fromJson and gets back an optional model plus an int code. show() turns
 * the result into text for comparison, and a seeded fuzzer checks that a model exists exactly when
 * the code is NoError.
 */
#include "core/NvJsonMapper.h"
#include "core/NvMoney.h"
#include "support/TestMain.h"

#include <QJsonDocument>
#include <QRandomGenerator>

#include <cmath>

#include <boost/describe/class.hpp>

namespace {

// One member per kind the mapper knows, each alone in its model, so that a
// table row can say "this JSON value in this kind of member gives this".
struct TextM { QString v; };
// An optional member: the rows expect a missing key or null to give an empty optional with no
// error, where the plain QString in TextM fails on both.
struct OptTextM { std::optional<QString> v; };
struct Int64M { qint64 v = 0; };
struct Int32M { qint32 v = 0; };
struct DoubleM { double v = 0; };
struct BoolM { bool v = false; };
struct DateM { QDateTime v; };
struct ArrayM { QJsonArray v; };
struct ObjectM { QJsonObject v; };
struct OptObjectM { std::optional<QJsonObject> v; };
// Boost.Describe exposes only the members named in each list, in the listed order; the mapper
// relies on these lists to find keys, so a member declared but left out of its list has no
// description.
BOOST_DESCRIBE_STRUCT(TextM, (), (v))
BOOST_DESCRIBE_STRUCT(OptTextM, (), (v))
BOOST_DESCRIBE_STRUCT(Int64M, (), (v))
BOOST_DESCRIBE_STRUCT(Int32M, (), (v))
BOOST_DESCRIBE_STRUCT(DoubleM, (), (v))
BOOST_DESCRIBE_STRUCT(BoolM, (), (v))
BOOST_DESCRIBE_STRUCT(DateM, (), (v))
BOOST_DESCRIBE_STRUCT(ArrayM, (), (v))
BOOST_DESCRIBE_STRUCT(ObjectM, (), (v))
BOOST_DESCRIBE_STRUCT(OptObjectM, (), (v))
struct YuanM { Yuan v; };
// The checked kinds come from NvMoney.h; the rows in checkedNumbers_data show their ranges, and a
// value outside them gives ModelRejected rather than a type error.
struct WholeYuanM { WholeYuan v; };
struct PercentM { Percent v; };
struct FractionM { RateFraction v; };
struct TimeM { TimeValue v; };
struct MultipleM { YuanMultiple v; };
// Absence is allowed here, but a present value still goes through Yuan's range check: "balance -5,
// optional" is rejected.
struct OptYuanM { std::optional<Yuan> v; };
struct CountM { Count v; };
// Each Describe list belongs to its own struct, so listing CountM before the rest changes nothing.
BOOST_DESCRIBE_STRUCT(CountM, (), (v))
BOOST_DESCRIBE_STRUCT(YuanM, (), (v))
BOOST_DESCRIBE_STRUCT(WholeYuanM, (), (v))
BOOST_DESCRIBE_STRUCT(PercentM, (), (v))
BOOST_DESCRIBE_STRUCT(FractionM, (), (v))
BOOST_DESCRIBE_STRUCT(TimeM, (), (v))
BOOST_DESCRIBE_STRUCT(MultipleM, (), (v))
BOOST_DESCRIBE_STRUCT(OptYuanM, (), (v))

struct Item {
    // Rows map a JSON number such as 2 into this text member as "2".
    QString id;
    qint64 n = 0;
};
BOOST_DESCRIBE_STRUCT(Item, (), (id, n))

struct Page {
    qint64 pageNumber = 0;
    qint64 pageCount = 0;
    // The typedLists rows show how this vector is filled: objects become Items, scalars and nulls
    // are skipped, nested arrays are flattened in order, and one bad object fails the whole page.
    std::vector<Item> list;
};
BOOST_DESCRIBE_STRUCT(Page, (), (pageNumber, pageCount, list))

// The envelope's shape: two required keys and an optional dictionary.
struct Envelope {
    qint64 resCode = 0;
    QString resMsg;
    // Null or absent gives an empty optional; an array or a string fails the envelope with a key
    // or type error.
    std::optional<QJsonObject> resData;
};
BOOST_DESCRIBE_STRUCT(Envelope, (), (resCode, resMsg, resData))

// Names as a server spells them: mixed styles, misspellings.
struct Irregular {
    QString bid_no;
    double most_accoun = 0;
    // addtime and addTime are separate members because keys must match case exactly;
    // keysAreExactNames sends both and expects 1 and 2.
    qint64 addtime = 0;
    qint64 addTime = 0;
    // Optional, so a JSON key with the corrected spelling leaves this empty without failing the
    // model.
    std::optional<QString> protrcolUrl;
};
BOOST_DESCRIBE_STRUCT(Irregular, (), (bid_no, most_accoun, addtime, addTime, protrcolUrl))

// Declared out of alphabetical order, as models are: the first member in
// this order that fails names the error.
struct Ordered {
    // Declared first, so when zeta's range check and alpha's type check both fail, zeta's
    // ModelRejected is the code reported, whatever order the JSON keys come in.
    Yuan zeta;
    QString alpha;
    std::optional<QString> mid;
};
BOOST_DESCRIBE_STRUCT(Ordered, (), (zeta, alpha, mid))

// Everything at once, for the fuzzer.
struct Everything {
    QString text;
    std::optional<QString> optText;
    qint64 i64 = 0;
    qint32 i32 = 0;
    double d = 0;
    bool b = false;
    QDateTime when;
    // A raw QJsonArray member; the rows expect it back unchanged, nested values included.
    QJsonArray raw;
    std::optional<QJsonObject> dict;
    std::vector<Item> items;
    // A nested described model: its JSON must be an object, and an array here fails with
    // KeyOrTypeError (nestedModelMustBeAnObject).
    Item nested;
    Yuan money;
    WholeYuan multiple;
    Percent rate;
    RateFraction share;
    TimeValue at;
};
BOOST_DESCRIBE_STRUCT(Everything, (), (text, optText, i64, i32, d, b, when, raw, dict, items, nested, money, multiple, rate, share, at))

QString show(const QString &s) { return s; }
QString show(qint64 n) { return QString::number(n); }
QString show(qint32 n) { return QString::number(n); }
// Tests compare output text, so distinct values must print distinctly: 0.1 prints "0.1" with the
// shortest form, and -0.0 prints "-0".
QString show(double d)
{
    // QString::number drops the sign of zero.
    return d == 0 && std::signbit(d) ? QStringLiteral("-0") : QString::number(d, 'g', QLocale::FloatingPointShortest);
}
QString show(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
// Printed in UTC with milliseconds, so 86400 seconds prints as 1970-01-02T00:00:00.000Z on any
// machine's time zone.
QString show(const QDateTime &t) { return t.toUTC().toString(Qt::ISODateWithMs); }
QString show(const QJsonArray &a) { return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)); }
QString show(const QJsonObject &o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }
template <class T> QString show(const std::optional<T> &o) { return o ? show(*o) : QStringLiteral("<none>"); }
// A checked value is shown as its underlying type, so a Yuan prints like a double, for example
// 25860.125 or 1e+13.
template <class T, class R> QString show(const NvJson::Checked<T, R> &c) { return show(T(c)); }

// Maps `{"v": <value>}` (or `{}` when value is empty) onto M; "<no model>" on failure.
template <class M>
QString mapOne(const QByteArray &value, int *error)
{
    // An empty value stands for a missing key: it sends {} so a required member finds nothing;
    // otherwise the raw bytes are spliced in unparsed, so a row can send invalid or duplicate
    // JSON.
    const QByteArray text = value.isEmpty() ? QByteArray("{}") : "{\"v\": " + value + "}";
    const std::optional<M> model = NvJson::fromJsonText<M>(text, error);
    // Only v is shown; if the model fails the text is "<no model>" and the row's error column
    // tells which failure it was.
    return model ? show(model->v) : QStringLiteral("<no model>");
}

// Turns the kind column into a concrete model type; a misspelt kind in a table row reaches qFatal
// and stops the run instead of passing quietly.
QString mapByKind(const QString &kind, const QByteArray &value, int *error)
{
    if (kind == u"text") return mapOne<TextM>(value, error);
    if (kind == u"optText") return mapOne<OptTextM>(value, error);
    if (kind == u"int64") return mapOne<Int64M>(value, error);
    if (kind == u"int32") return mapOne<Int32M>(value, error);
    if (kind == u"double") return mapOne<DoubleM>(value, error);
    if (kind == u"bool") return mapOne<BoolM>(value, error);
    if (kind == u"date") return mapOne<DateM>(value, error);
    if (kind == u"array") return mapOne<ArrayM>(value, error);
    if (kind == u"object") return mapOne<ObjectM>(value, error);
    if (kind == u"optObject") return mapOne<OptObjectM>(value, error);
    if (kind == u"yuan") return mapOne<YuanM>(value, error);
    if (kind == u"wholeYuan") return mapOne<WholeYuanM>(value, error);
    if (kind == u"percent") return mapOne<PercentM>(value, error);
    if (kind == u"fraction") return mapOne<FractionM>(value, error);
    if (kind == u"time") return mapOne<TimeM>(value, error);
    if (kind == u"multiple") return mapOne<MultipleM>(value, error);
    if (kind == u"optYuan") return mapOne<OptYuanM>(value, error);
    if (kind == u"count") return mapOne<CountM>(value, error);
    qFatal("unknown kind");
}

// Random JSON for the fuzzer: keys mostly from Everything and Item so that
// the conversions are reached, values of every kind, bounded depth.
QJsonValue randomValue(QRandomGenerator &rng, int depth)
{
    // Mostly member names of Everything and Item, plus "x" and "" which match no member, so
    // undeclared keys also appear.
    static const char *const keys[] = {"text", "optText", "i64", "i32", "d", "b", "when", "raw", "dict",
                                       "items", "nested", "id", "n", "x", "", "money", "multiple", "rate",
                                       "share", "at"};
    // Up to depth 3 kinds 0 to 8 are drawn; deeper only 0 to 6, which drops the edge numbers and
    // edge texts. Past that only arrays nest, drawn one time in seven with 1.5 children on
    // average, so the expected number of nested arrays per level is about 0.21 and the recursion
    // dies out.
    const int kind = rng.bounded(depth > 3 ? 7 : 9);
    switch (kind) {
    case 8: {
        // Amounts, rates and times at and beyond their edges.
        static const double edges[] = {1e17, -5, -0.01, 150, 100.0001, 2, 1.0000001, 1e13, 1e13 + 2, 8.64e15,
                                       8.64e15 + 1, -8.64e15 - 1, 9.3e18, -9.3e18, 25860.125, 1.005, 0};
        return edges[rng.bounded(int(std::size(edges)))];
    }
    case 7: {
        // Numeric texts at the same edges, including the qint64 extremes in digits and texts that
        // overflow a double.
        static const char *const texts[] = {"1e17", "-5", "150", "2", "1e400", "-1e400", "nan", "inf",
                                            "-9223372036854775808", "9223372036854775807", "1e13"};
        return QString::fromUtf8(texts[rng.bounded(int(std::size(texts)))]);
    }
    case 0: return QJsonValue::Null;
    case 1: return rng.bounded(2) == 1;
    // A random signed 64-bit value divided by 1 to 1000, giving large numbers with fractions that
    // reach the truncation paths.
    case 2: return double(qint64(rng.generate64())) / double(1 + rng.bounded(1000));
    case 3: return qint64(rng.generate64());
    case 4: {
        // Text that a lenient number or bool reader might half-accept: blanks, padding, hex,
        // words, a value one past qint64's maximum and non-ASCII text.
        static const char *const texts[] = {"", "12", " 7 ", "-3.9", "1e400", "nan", "Yes", "0x10", "abc", "9223372036854775808", "中文"};
        return QString::fromUtf8(texts[rng.bounded(int(std::size(texts)))]);
    }
    // 0 to 2^31 - 1 as a double, so int32 and count members see values right up to INT_MAX.
    case 5: return double(rng.bounded(1u << 31));
    case 6: {
        QJsonArray a;
        // 0 to 3 elements, each one level deeper.
        for (int i = rng.bounded(4); i > 0; --i)
            a.append(randomValue(rng, depth + 1));
        return a;
    }
    default: {
        QJsonObject o;
        for (int i = rng.bounded(12); i > 0; --i)
            o.insert(QLatin1String(keys[rng.bounded(int(std::size(keys)))]), randomValue(rng, depth + 1));
        return o;
    }
    }
}

} // namespace

class TestJsonMapper : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void conversions_data()
    {
        QTest::addColumn<QString>("kind");
        // An empty value means the key is left out (see mapOne), not an empty string; a row that
        // wants "" writes the two quote characters.
        QTest::addColumn<QByteArray>("value"); // empty: key missing
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("expected");

        const int ok = NvJson::NoError;
        const int bad = NvJson::KeyOrTypeError;
        const QString none = QStringLiteral("<no model>");
        // Wraps QTest::newRow so each row fits on one line; kind is one of the names mapByKind
        // knows.
        auto row = [](const char *name, const char *kind, const QByteArray &value, int error, const QString &expected) {
            QTest::newRow(name) << QString::fromLatin1(kind) << value << error << expected;
        };

        row("text: string", "text", "\"abc\"", ok, "abc");
        row("text: chinese", "text", "\"投标成功\"", ok, "投标成功");
        // Numbers are accepted into text members and written in shortest form: 42 gives "42", 3.0
        // gives "3", 1e300 gives "1e+300".
        row("text: integer", "text", "42", ok, "42");
        row("text: negative", "text", "-7", ok, "-7");
        row("text: fraction", "text", "12.5", ok, "12.5");
        row("text: 0.1 shortest", "text", "0.1", ok, "0.1");
        row("text: integral double", "text", "3.0", ok, "3");
        // 2^53 + 1 can't be held in a double (the nearest are 2^53 and 2^53 + 2), yet the row
        // expects the exact digits, so the digits must come through without a double in between.
        row("text: 64-bit id", "text", "9007199254740993", ok, "9007199254740993");
        row("text: largest id", "text", "9223372036854775807", ok, "9223372036854775807");
        // Bools become "1" and "0" in text members, not "true" and "false".
        row("text: true", "text", "true", ok, "1");
        row("text: empty string", "text", "\"\"", ok, "");
        row("text: negative 64-bit id", "text", "-9007199254740993", ok, "-9007199254740993");
        // Negative zero becomes "0" in text, unlike the double member, which keeps "-0" from text.
        row("text: negative zero", "text", "-0", ok, "0");
        row("text: negative zero with a point", "text", "-0.0", ok, "0");
        row("text: beyond 64 bits", "text", "1e300", ok, "1e+300");
        row("text: false", "text", "false", ok, "0");
        // A required text member takes no null and no missing key; both give KeyOrTypeError and no
        // model.
        row("text: null", "text", "null", bad, none);
        row("text: missing", "text", "", bad, none);
        row("text: object", "text", "{}", bad, none);
        row("text: array", "text", "[\"a\"]", bad, none);

        row("optText: missing", "optText", "", ok, "<none>");
        row("optText: null", "optText", "null", ok, "<none>");
        row("optText: string", "optText", "\"x\"", ok, "x");
        row("optText: number", "optText", "5", ok, "5");
        row("optText: empty string is a value", "optText", "\"\"", ok, "");
        row("optText: object", "optText", "{}", bad, none);

        row("int64: number", "int64", "12", ok, "12");
        row("int64: numeric text", "int64", "\"12\"", ok, "12");
        row("int64: padded text", "int64", "\" 12 \"", ok, "12");
        row("int64: negative text", "int64", "\"-5\"", ok, "-5");
        // Fractions truncate toward zero: 12.9 gives 12 and -12.9 gives -12, not -13.
        row("int64: fraction truncates", "int64", "12.9", ok, "12");
        row("int64: negative fraction truncates", "int64", "-12.9", ok, "-12");
        row("int64: fraction text truncates", "int64", "\"3.7\"", ok, "3");
        row("int64: milliseconds", "int64", "1483228800000", ok, "1483228800000");
        row("int64: beyond 2^53 exact", "int64", "9007199254740993", ok, "9007199254740993");
        row("int64: beyond 2^53 as text", "int64", "\"9007199254740993\"", ok, "9007199254740993");
        // true maps to 1 in an integer member; in a date member the rows reject a bool.
        row("int64: bool", "int64", "true", ok, "1");
        // 1e19 is above qint64's maximum of about 9.22e18, so it is refused rather than clamped.
        row("int64: out of range", "int64", "1e19", bad, none);
        // As a number, the minimum cannot be told from one below it (both reach
        // the parser as the same double), so neither is taken; as text it can.
        row("int64: the minimum", "int64", "-9223372036854775808", bad, none);
        row("int64: the minimum as text", "int64", "\"-9223372036854775808\"", ok, "-9223372036854775808");
        row("int64: the maximum", "int64", "9223372036854775807", ok, "9223372036854775807");
        row("int64: one below the minimum", "int64", "-9223372036854775809", bad, none);
        // As text the minimum is accepted but one below it is refused, so the text path checks
        // range on the exact digits.
        row("int64: one below the minimum as text", "int64", "\"-9223372036854775809\"", bad, none);
        row("int64: one above the maximum", "int64", "9223372036854775808", bad, none);
        row("int64: word", "int64", "\"abc\"", bad, none);
        row("int64: empty text", "int64", "\"\"", bad, none);
        row("int64: nan text", "int64", "\"nan\"", bad, none);
        row("int64: null", "int64", "null", bad, none);
        row("int64: missing", "int64", "", bad, none);
        row("int64: object", "int64", "{\"a\":1}", bad, none);
        row("int64: array", "int64", "[1]", bad, none);

        row("int32: number", "int32", "1", ok, "1");
        // The int32 minimum is accepted from text, while 2^31 as a number is one past the maximum
        // and refused.
        row("int32: text", "int32", "\"-2147483648\"", ok, "-2147483648");
        row("int32: too large", "int32", "2147483648", bad, none);

        row("double: number", "double", "1234.56", ok, "1234.56");
        row("double: integer", "double", "100", ok, "100");
        row("double: text", "double", "\"0.05\"", ok, "0.05");
        row("double: exponent text", "double", "\"1e3\"", ok, "1000");
        // Amounts as text: the nearest double to the decimal written.
        row("double: amount text", "double", "\"1234.50\"", ok, "1234.5");
        row("double: padded text", "double", "\" 12.5 \"", ok, "12.5");
        row("double: negative text", "double", "\"-0.05\"", ok, "-0.05");
        row("double: negative zero text", "double", "\"-0\"", ok, "-0");
        // 2^53 + 1 lies exactly between the doubles 2^53 and 2^53 + 2; round-half-to-even picks
        // 2^53, 9007199254740992.
        row("double: text of 2^53 + 1 rounds to even", "double", "\"9007199254740993\"", ok, "9007199254740992");
        // A decimal longer than a double holds rounds to the nearest double, which prints as 0.1.
        row("double: long fraction text", "double", "\"0.1000000000000000055511151231257827\"", ok, "0.1");
        // A 1 followed by 400 zeros overflows a double to infinity, so the row expects refusal,
        // not inf.
        row("double: 400 digits of text", "double", "\"1" + QByteArray(400, '0') + "\"", bad, none);
        row("double: a lone minus", "double", "\"-\"", bad, none);
        row("double: two points", "double", "\"1.2.3\"", bad, none);
        row("double: hex text", "double", "\"0x10\"", bad, none);
        // Texts for infinity, hex, full-width digits and digit grouping are all refused, unlike
        // strtod-style readers that take some of them.
        row("double: minus inf text", "double", "\"-inf\"", bad, none);
        row("double: full-width digits", "double", "\"１２\"", bad, none);
        row("double: inf text", "double", "\"inf\"", bad, none);
        row("double: grouped text", "double", "\"1,000\"", bad, none);
        row("double: null", "double", "null", bad, none);
        row("double: array", "double", "[]", bad, none);

        row("bool: true", "bool", "true", ok, "true");
        row("bool: false", "bool", "false", ok, "false");
        // A number is true when non-zero, so 0.5 is true.
        row("bool: 1", "bool", "1", ok, "true");
        row("bool: 0", "bool", "0", ok, "false");
        row("bool: 0.5", "bool", "0.5", ok, "true");
        // In text, "Yes", "y", "True", "t", "7" and "007" are true, while "0", "no", "false" and
        // "" are false; a text that isn't any of these is not tested here.
        row("bool: Yes", "bool", "\"Yes\"", ok, "true");
        row("bool: y", "bool", "\"y\"", ok, "true");
        row("bool: True", "bool", "\"True\"", ok, "true");
        row("bool: t", "bool", "\"t\"", ok, "true");
        row("bool: 7", "bool", "\"7\"", ok, "true");
        row("bool: leading zeros", "bool", "\"007\"", ok, "true");
        row("bool: 0 text", "bool", "\"0\"", ok, "false");
        row("bool: no", "bool", "\"no\"", ok, "false");
        row("bool: false text", "bool", "\"false\"", ok, "false");
        row("bool: empty text", "bool", "\"\"", ok, "false");
        row("bool: null", "bool", "null", bad, none);
        row("bool: missing", "bool", "", bad, none);
        row("bool: object", "bool", "{}", bad, none);

        // Numbers are seconds since the epoch in UTC, fractions allowed: 86400 is one day later,
        // 1.5 gives .500 ms, -86400 is the day before.
        row("date: seconds", "date", "86400", ok, "1970-01-02T00:00:00.000Z");
        row("date: fraction", "date", "1.5", ok, "1970-01-01T00:00:01.500Z");
        row("date: numeric text", "date", "\"86400\"", ok, "1970-01-02T00:00:00.000Z");
        row("date: negative", "date", "-86400", ok, "1969-12-31T00:00:00.000Z");
        row("date: word", "date", "\"today\"", bad, none);
        // 1e300 seconds is beyond what QDateTime represents, so the date is refused rather than
        // wrapped.
        row("date: absurd", "date", "1e300", bad, none);
        row("date: bool", "date", "true", bad, none);
        row("date: null", "date", "null", bad, none);

        // Array members keep the JSON as received, objects, nulls and nested arrays included.
        row("array: kept unchanged", "array", "[{\"a\":1},2,\"x\",[3]]", ok, "[{\"a\":1},2,\"x\",[3]]");
        row("array: empty", "array", "[]", ok, "[]");
        row("array: object", "array", "{}", bad, none);
        row("array: null", "array", "null", bad, none);

        row("object: kept", "object", "{\"k\":[1,{\"z\":null}]}", ok, "{\"k\":[1,{\"z\":null}]}");
        row("object: array", "object", "[]", bad, none);
        row("optObject: missing", "optObject", "", ok, "<none>");
        row("optObject: null", "optObject", "null", ok, "<none>");
        row("optObject: empty", "optObject", "{}", ok, "{}");
        row("optObject: array", "optObject", "[{}]", bad, none);
        // A string that holds JSON is not parsed again; an object member needs a real object.
        row("optObject: text", "optObject", "\"{}\"", bad, none);
    }

    void conversions()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, value);
        QFETCH(int, error);
        QFETCH(QString, expected);
        // Starts at -1, which is no valid code, so a mapper that never writes the code fails the
        // comparison.
        int code = -1;
        QCOMPARE(mapByKind(kind, value, &code), expected);
        QCOMPARE(code, error);
    }

    // Amounts, rates and times out of range make the answer malformed.
    void checkedNumbers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("error");
        const int ok = NvJson::NoError;
        const int rejected = NvJson::ModelRejected;
        const int wrongKind = NvJson::KeyOrTypeError;
        const QString none = QStringLiteral("<no model>");
        // Yuan amounts keep their fraction as a double: 25860.125 keeps three places, and
        // "1234.50" from text gives 1234.5.
        QTest::newRow("balance") << "yuan" << QByteArray("25860.125") << "25860.125" << ok;
        QTest::newRow("balance as text") << "yuan" << QByteArray("\"1000.5\"") << "1000.5" << ok;
        QTest::newRow("balance as text with cents") << "yuan" << QByteArray("\"1234.50\"") << "1234.5" << ok;
        QTest::newRow("balance negative zero as text") << "yuan" << QByteArray("\"-0\"") << "-0" << ok;
        // The ceiling is 1e13 yuan inclusive; one cent above it, as text or number, is
        // ModelRejected.
        QTest::newRow("balance a cent above the ceiling as text") << "yuan" << QByteArray("\"10000000000000.01\"") << none << rejected;
        // Negative amounts are rejected, but negative zero passes and is shown as "-0".
        QTest::newRow("balance -0.01 as text") << "yuan" << QByteArray("\"-0.01\"") << none << rejected;
        QTest::newRow("balance zero") << "yuan" << QByteArray("0") << "0" << ok;
        QTest::newRow("balance at the ceiling") << "yuan" << QByteArray("1e13") << "1e+13" << ok;
        QTest::newRow("balance 1e17") << "yuan" << QByteArray("1e17") << none << rejected;
        QTest::newRow("balance 1e17 as text") << "yuan" << QByteArray("\"1e17\"") << none << rejected;
        QTest::newRow("balance -5") << "yuan" << QByteArray("-5") << none << rejected;
        QTest::newRow("balance -0.01") << "yuan" << QByteArray("-0.01") << none << rejected;
        // A text that doesn't read as a finite number is a type error, not a range rejection:
        // "1e400" and "nan" never reach the range check.
        QTest::newRow("balance infinite text") << "yuan" << QByteArray("\"1e400\"") << none << wrongKind;
        QTest::newRow("balance nan text") << "yuan" << QByteArray("\"nan\"") << none << wrongKind;
        QTest::newRow("balance absent, optional") << "optYuan" << QByteArray() << "<none>" << ok;
        // Absence is allowed but a negative value is not: optional members still get the range
        // check.
        QTest::newRow("balance -5, optional") << "optYuan" << QByteArray("-5") << none << rejected;
        QTest::newRow("whole yuan 1e17") << "wholeYuan" << QByteArray("1e17") << none << rejected;
        // qint64's maximum is far above the 1e13 ceiling; it is refused, not clamped.
        QTest::newRow("whole yuan int64 max") << "wholeYuan" << QByteArray("9223372036854775807") << none << rejected;
        QTest::newRow("whole yuan 100") << "wholeYuan" << QByteArray("100") << "100" << ok;
        // The range is judged before the fraction goes, and a whole-yuan
        // figure with a fraction is none.
        QTest::newRow("whole yuan 100.0") << "wholeYuan" << QByteArray("100.0") << "100" << ok;
        QTest::newRow("whole yuan as text") << "wholeYuan" << QByteArray("\"250\"") << "250" << ok;
        QTest::newRow("whole yuan at the ceiling") << "wholeYuan" << QByteArray("10000000000000") << "10000000000000" << ok;
        QTest::newRow("whole yuan -0.01") << "wholeYuan" << QByteArray("-0.01") << none << rejected;
        QTest::newRow("whole yuan a cent above the ceiling") << "wholeYuan" << QByteArray("10000000000000.01") << none << rejected;
        // Whole-yuan members refuse a value with a fraction (0.5, "99.99") instead of truncating
        // it, while 100.0 passes as 100.
        QTest::newRow("whole yuan 0.5") << "wholeYuan" << QByteArray("0.5") << none << rejected;
        QTest::newRow("whole yuan 99.99 as text") << "wholeYuan" << QByteArray("\"99.99\"") << none << rejected;
        QTest::newRow("whole yuan -1") << "wholeYuan" << QByteArray("-1") << none << rejected;
        // The multiple amounts go in: no amount is a multiple of 0.
        QTest::newRow("multiple 50") << "multiple" << QByteArray("50") << "50" << ok;
        QTest::newRow("multiple 1") << "multiple" << QByteArray("1") << "1" << ok;
        QTest::newRow("multiple 0") << "multiple" << QByteArray("0") << none << rejected;
        QTest::newRow("multiple 0.5") << "multiple" << QByteArray("0.5") << none << rejected;
        QTest::newRow("multiple 100.5") << "multiple" << QByteArray("100.5") << none << rejected;
        QTest::newRow("multiple -50") << "multiple" << QByteArray("-50") << none << rejected;
        // A percent lies between 0 and 100; a fraction between 0 and 1.
        QTest::newRow("rate 12.5") << "percent" << QByteArray("12.5") << "12.5" << ok;
        QTest::newRow("rate 100") << "percent" << QByteArray("100") << "100" << ok;
        QTest::newRow("rate 150") << "percent" << QByteArray("150") << none << rejected;
        QTest::newRow("rate -1") << "percent" << QByteArray("-1") << none << rejected;
        QTest::newRow("fraction 0.05") << "fraction" << QByteArray("0.05") << "0.05" << ok;
        QTest::newRow("fraction 2") << "fraction" << QByteArray("2") << none << rejected;
        // A time accepts negatives (a countdown) and drops the fraction (1765800000.5 gives
        // 1765800000), but 1e17 and the qint64 minimum are rejected.
        QTest::newRow("time now") << "time" << QByteArray("1765800000") << "1765800000" << ok;
        QTest::newRow("time to start negative") << "time" << QByteArray("-30") << "-30" << ok;
        QTest::newRow("time 1e17") << "time" << QByteArray("1e17") << none << rejected;
        QTest::newRow("time int64 min") << "time" << QByteArray("\"-9223372036854775808\"") << none << rejected;
        QTest::newRow("time with a fraction") << "time" << QByteArray("1765800000.5") << "1765800000" << ok;
        // Terms, day counts, numbers of bids and pages are never negative.
        QTest::newRow("term 12") << "count" << QByteArray("12") << "12" << ok;
        QTest::newRow("term 0") << "count" << QByteArray("0") << "0" << ok;
        QTest::newRow("term as text") << "count" << QByteArray("\"30\"") << "30" << ok;
        // Counts truncate like int64 (12.9 gives 12), but -0.5 is refused even though it would
        // truncate to 0: the sign is checked before the fraction goes.
        QTest::newRow("term with a fraction") << "count" << QByteArray("12.9") << "12" << ok;
        QTest::newRow("term -5") << "count" << QByteArray("-5") << none << rejected;
        QTest::newRow("term -5 as text") << "count" << QByteArray("\"-5\"") << none << rejected;
        QTest::newRow("days -0.5") << "count" << QByteArray("-0.5") << none << rejected;
        QTest::newRow("term 1e300") << "count" << QByteArray("1e300") << none << rejected;
        // Pages, rows and terms are counted in int: a count beyond it is
        // refused, never cut (4294967297 would be 1, 2147483648 negative).
        QTest::newRow("count at INT_MAX") << "count" << QByteArray("2147483647") << "2147483647" << ok;
        QTest::newRow("count at INT_MAX as text") << "count" << QByteArray("\"2147483647\"") << "2147483647" << ok;
        QTest::newRow("count 2^31") << "count" << QByteArray("2147483648") << none << rejected;
        QTest::newRow("count 2^32 + 1") << "count" << QByteArray("4294967297") << none << rejected;
        QTest::newRow("count 2^32 + 1 as text") << "count" << QByteArray("\"4294967297\"") << none << rejected;
        // 2147483647.5 would truncate to INT_MAX but is refused, so the range check sees the value
        // before truncation.
        QTest::newRow("count just past INT_MAX") << "count" << QByteArray("2147483647.5") << none << rejected;
        QTest::newRow("count -1") << "count" << QByteArray("-1") << none << rejected;
        // 2^53 and more are far above INT_MAX; refused like any count beyond int.
        QTest::newRow("count at 2^53") << "count" << QByteArray("9007199254740992") << none << rejected;
        QTest::newRow("count beyond 2^53") << "count" << QByteArray("9007199254740994") << none << rejected;
        QTest::newRow("count int64 max") << "count" << QByteArray("9223372036854775807") << none << rejected;
    }

    void checkedNumbers()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        QFETCH(int, error);
        // Same as conversions, with the expected text column fetched before the code.
        int code = -1;
        QCOMPARE(mapByKind(kind, value, &code), expected);
        QCOMPARE(code, error);
    }

    void typedLists_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("ids");

        // An id sent as the number 2 becomes "2", and n sent as "2" becomes 2, so list elements
        // get the same conversions as top-level members.
        QTest::newRow("in order") << QByteArray(R"({"pageNumber":2,"pageCount":5,"list":[{"id":"a","n":1},{"id":2,"n":"2"}]})")
                                  << 0 << QStringList{"a", "2"};
        QTest::newRow("empty list") << QByteArray(R"({"pageNumber":1,"pageCount":0,"list":[]})") << 0 << QStringList{};
        // Non-object elements (1, null, "x", true) are dropped with no error; only the object
        // becomes an Item.
        QTest::newRow("scalars and nulls skipped")
            << QByteArray(R"({"pageNumber":1,"pageCount":1,"list":[1,{"id":"a","n":1},null,"x",true]})") << 0 << QStringList{"a"};
        // Nested arrays are walked depth first and their objects appended in order, giving a, b,
        // c, d; the scalar 7 is skipped.
        QTest::newRow("array in array flattened")
            << QByteArray(R"({"pageNumber":1,"pageCount":1,"list":[{"id":"a","n":1},[{"id":"b","n":2},[{"id":"c","n":3}],7],{"id":"d","n":4}]})")
            << 0 << QStringList{"a", "b", "c", "d"};
        // One element missing its required n fails the whole page; no partial list comes back.
        QTest::newRow("one element without a key fails all")
            << QByteArray(R"({"pageNumber":1,"pageCount":1,"list":[{"id":"a","n":1},{"id":"b"}]})") << 1 << QStringList{};
        QTest::newRow("failing element inside nested array")
            << QByteArray(R"({"pageNumber":1,"pageCount":1,"list":[[{"id":"b","n":{}}]]})") << 1 << QStringList{};
        // A required list that is missing, null or a lone object fails; a lone object is not taken
        // as a list of one.
        QTest::newRow("list missing") << QByteArray(R"({"pageNumber":1,"pageCount":1})") << 1 << QStringList{};
        QTest::newRow("list null") << QByteArray(R"({"pageNumber":1,"pageCount":1,"list":null})") << 1 << QStringList{};
        QTest::newRow("list is an object") << QByteArray(R"({"pageNumber":1,"pageCount":1,"list":{"id":"a","n":1}})") << 1 << QStringList{};
        QTest::newRow("page numbers as text") << QByteArray(R"({"pageNumber":"3","pageCount":"4","list":[]})") << 0 << QStringList{};
    }

    void typedLists()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, error);
        QFETCH(QStringList, ids);
        int code = -1;
        // The code is compared before the optional, and the two must agree: a page exactly when
        // the code is 0.
        const std::optional<Page> page = NvJson::fromJsonText<Page>(json, &code);
        QCOMPARE(code, error);
        QCOMPARE(page.has_value(), error == 0);
        if (!page)
            return;
        QStringList got;
        for (const Item &item : page->list)
            got << item.id;
        QCOMPARE(got, ids);
    }

    void pageNumbersAsSent()
    {
        // The undeclared key "extra" is ignored, and both numbers from text are converted as in
        // the rows above.
        const auto page = NvJson::fromJsonText<Page>(R"({"pageNumber":"3","pageCount":5,"list":[{"id":"x","n":"9"}],"extra":{}})");
        QVERIFY(page);
        QCOMPARE(page->pageNumber, 3);
        QCOMPARE(page->pageCount, 5);
        QCOMPARE(page->list.size(), size_t(1));
        QCOMPARE(page->list[0].n, 9);
    }

    void inputs_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("error");

        QTest::newRow("envelope") << QByteArray(R"({"resCode":1,"resMsg":"ok","resData":{"a":1}})") << 0;
        QTest::newRow("without resData") << QByteArray(R"({"resCode":1,"resMsg":"ok"})") << 0;
        // resCode as the text "259" still maps, through the same text-to-int64 path as the int64
        // rows.
        QTest::newRow("null resData") << QByteArray(R"({"resCode":"259","resMsg":"token","resData":null})") << 0;
        // resData must be an object or null; an array or string fails the envelope.
        QTest::newRow("resData array") << QByteArray(R"({"resCode":1,"resMsg":"ok","resData":[]})") << 1;
        QTest::newRow("resData text") << QByteArray(R"({"resCode":1,"resMsg":"ok","resData":"x"})") << 1;
        QTest::newRow("resCode missing") << QByteArray(R"({"resMsg":"ok"})") << 1;
        QTest::newRow("resMsg null") << QByteArray(R"({"resCode":1,"resMsg":null})") << 1;
        QTest::newRow("resCode not numeric") << QByteArray(R"({"resCode":"ok","resMsg":""})") << 1;
        // A top-level array fails even if its one element is a valid envelope.
        QTest::newRow("top-level array") << QByteArray(R"([{"resCode":1,"resMsg":"ok"}])") << 1;
        // Empty and whitespace-only input share one code, separate from text that is not valid
        // JSON.
        QTest::newRow("empty") << QByteArray() << 5;
        QTest::newRow("blank") << QByteArray(" \r\n\t ") << 5;
        // Markup, a cut-off string and trailing text after the object all share the parse-failure
        // code.
        QTest::newRow("not json") << QByteArray("<html>502</html>") << 3;
        QTest::newRow("truncated") << QByteArray(R"({"resCode":1,"resMsg":"o)") << 3;
        QTest::newRow("trailing garbage") << QByteArray(R"({"resCode":1,"resMsg":"ok"} x)") << 3;
    }

    void inputs()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, error);
        int code = -1;
        const std::optional<Envelope> envelope = NvJson::fromJsonText<Envelope>(text, &code);
        QCOMPARE(code, error);
        QCOMPARE(envelope.has_value(), error == 0);
    }

    void valuesThatAreNoObject()
    {
        int code = -1;
        // A null or undefined value counts as no input, while an array or a number counts as the
        // wrong type.
        QVERIFY(!NvJson::fromJson<Envelope>(QJsonValue(), &code));
        QCOMPARE(code, int(NvJson::NoInput));
        QVERIFY(!NvJson::fromJson<Envelope>(QJsonValue(QJsonValue::Undefined), &code));
        QCOMPARE(code, int(NvJson::NoInput));
        QVERIFY(!NvJson::fromJson<Envelope>(QJsonArray{1}, &code));
        QCOMPARE(code, int(NvJson::KeyOrTypeError));
        QVERIFY(!NvJson::fromJson<Envelope>(QJsonValue(42), &code));
        QCOMPARE(code, int(NvJson::KeyOrTypeError));
        QVERIFY(NvJson::fromJson<Envelope>(QJsonObject{{"resCode", 1}, {"resMsg", "成功"}}, &code));
        QCOMPARE(code, int(NvJson::NoError));
        // The error pointer may be omitted; the call without it still returns the model.
        QVERIFY(NvJson::fromJson<Envelope>(QJsonObject{{"resCode", 1}, {"resMsg", "x"}})); // no error pointer
    }

    void envelopeKeepsPayload()
    {
        // The payload stays a raw QJsonObject, left for a later mapping into its own model.
        const auto envelope = NvJson::fromJsonText<Envelope>(R"({"resCode":545,"resMsg":"冻结","resData":{"sessionId":"s1"}})");
        QVERIFY(envelope);
        QCOMPARE(envelope->resCode, 545);
        QCOMPARE(envelope->resMsg, QStringLiteral("冻结"));
        QVERIFY(envelope->resData);
        QCOMPARE(envelope->resData->value("sessionId").toString(), QStringLiteral("s1"));
    }

    void keysAreExactNames()
    {
        const auto m = NvJson::fromJsonText<Irregular>(
            R"({"bid_no":"B-1","most_accoun":"5000","addtime":1,"addTime":2,"protrcolUrl":"https://x/p"})");
        QVERIFY(m);
        QCOMPARE(m->bid_no, QStringLiteral("B-1"));
        // most_accoun, a double, arrives as the text "5000" and converts like the double rows.
        QCOMPARE(m->most_accoun, 5000.0);
        QCOMPARE(m->addtime, 1);
        QCOMPARE(m->addTime, 2);
        QCOMPARE(m->protrcolUrl, QStringLiteral("https://x/p"));

        // The corrected spelling or another case is a different key.
        int code = -1;
        // With most_account instead of most_accoun the required member is missing, so the model
        // fails; no near-miss spelling is matched.
        QVERIFY(!NvJson::fromJsonText<Irregular>(R"({"bid_no":"B","most_account":1,"addtime":1,"addTime":2})", &code));
        QCOMPARE(code, int(NvJson::KeyOrTypeError));
        QVERIFY(!NvJson::fromJsonText<Irregular>(R"({"BID_NO":"B","most_accoun":1,"addtime":1,"addTime":2})"));
        // A corrected key for an optional member is ignored, so the model maps with protrcolUrl
        // empty.
        const auto noProtocol = NvJson::fromJsonText<Irregular>(R"({"bid_no":"B","most_accoun":1,"addtime":1,"addTime":2,"protocolUrl":"u"})");
        QVERIFY(noProtocol);
        QVERIFY(!noProtocol->protrcolUrl);
    }

    // Which key a member takes, among keys held twice, keys in another case,
    // keys beyond ASCII and many the model does not declare; and which
    // member's failure is reported.
    void keys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("expected"); // zeta|alpha|mid

        const int ok = NvJson::NoError;
        const int bad = NvJson::KeyOrTypeError;
        const int rejected = NvJson::ModelRejected;
        QTest::newRow("all present") << QByteArray(R"({"alpha":"a","mid":"m","zeta":5})") << ok << "5|a|m";
        // zeta (-5, ModelRejected) and alpha (null, KeyOrTypeError) both fail; zeta is declared
        // first, so its code is reported.
        QTest::newRow("the first declared fails first") << QByteArray(R"({"alpha":null,"zeta":-5})") << rejected << "";
        QTest::newRow("the first declared fails first, sent last") << QByteArray(R"({"zeta":-5,"alpha":{}})") << rejected << "";
        // With zeta valid, alpha's null alone gives KeyOrTypeError.
        QTest::newRow("the second fails alone") << QByteArray(R"({"alpha":null,"zeta":5})") << bad << "";
        // With a key repeated, the last occurrence decides: "b" wins over "a", and a final null
        // fails the member even after a good value.
        QTest::newRow("a key held twice: the last one") << QByteArray(R"({"alpha":"a","zeta":1,"alpha":"b"})") << ok << "1|b|";
        QTest::newRow("a key held twice, null last") << QByteArray(R"({"alpha":"a","zeta":1,"alpha":null})") << bad << "";
        // A null before a value doesn't count; the final "m" is used.
        QTest::newRow("a key held twice, null first") << QByteArray(R"({"mid":null,"alpha":"a","zeta":1,"mid":"m"})") << ok << "1|a|m";
        QTest::newRow("a key in another case") << QByteArray(R"({"Alpha":"a","zeta":1})") << bad << "";
        // Only the exactly cased key is read: "alpha" and "zeta" give a and 1, and ALPHA, Alpha,
        // aLpha and ZETA are ignored.
        QTest::newRow("keys in every case") << QByteArray(R"({"ALPHA":"x","Alpha":"y","alpha":"a","aLpha":"z","zeta":1,"ZETA":2})") << ok << "1|a|";
        QTest::newRow("keys beyond ASCII") << QByteArray(R"({"alphä":"x","alpha":"a","zéta":2,"zeta":1,"中文":3,"ｚｅｔａ":4,"😀":5})") << ok << "1|a|";
        QTest::newRow("only keys beyond ASCII") << QByteArray(R"({"alphа":"x","zetа":1})") << bad << ""; // Cyrillic а
        // A key with a NUL after the name is a different key, so alone it leaves alpha missing,
        // and beside the real key it is ignored.
        QTest::newRow("a key with a NUL after the name") << QByteArray(R"({"alpha\u0000":"x","zeta":1})") << bad << "";
        QTest::newRow("a NUL key beside the name") << QByteArray(R"({"alpha\u0000":"x","alpha":"a","zeta":1})") << ok << "1|a|";
        QTest::newRow("prefixes and extensions of the names") << QByteArray(R"({"alph":"x","alphaa":"y","alpha":"a","zet":2,"zetaa":3,"zeta":1,"":0})") << ok << "1|a|";
        // The parser resolves the escape before keys are compared, so the escaped spelling matches
        // alpha.
        QTest::newRow("an escaped name") << QByteArray(R"({"\u0061lpha":"a","zeta":1})") << ok << "1|a|";

        // 2000 keys alternating "zz0", "b1", "zz2"..., none a member name, to show that many
        // unknown keys don't hide or break the lookup.
        QByteArray many = "{";
        for (int i = 0; i < 2000; ++i)
            many += "\"" + QByteArray(i % 2 ? "b" : "zz") + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
        QTest::newRow("among 2,000 undeclared keys") << many + R"("alpha":"a","zeta":1,"mid":"m"})" << ok << "1|a|m";
        // With zeta left out among the unknown keys, the model fails on the missing member.
        QTest::newRow("missing among 2,000 undeclared keys") << many + R"("alpha":"a","mid":"m"})" << bad << "";
    }

    void keys()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, error);
        QFETCH(QString, expected);
        int code = -1;
        const std::optional<Ordered> model = NvJson::fromJsonText<Ordered>(json, &code);
        QCOMPARE(code, error);
        QCOMPARE(model.has_value(), error == NvJson::NoError);
        // Builds the zeta|alpha|mid form; an absent mid gives an empty last field, so "1|a|" means
        // mid was not set.
        if (model)
            QCOMPARE(show(double(model->zeta)) + u'|' + model->alpha + u'|' + model->mid.value_or(QString()), expected);
    }

    void roundTrip()
    {
        Everything e;
        e.text = QStringLiteral("文本");
        e.optText = QStringLiteral("x");
        // qint64's maximum must survive writing and reading back as text, which a plain double in
        // between would round.
        e.i64 = Q_INT64_C(9223372036854775807);
        e.i32 = -5;
        e.d = 1234.56;
        e.b = true;
        // 1500 ms after the epoch in UTC; the comparison checks that the date survives both
        // directions.
        e.when = QDateTime::fromMSecsSinceEpoch(1500, Qt::UTC);
        e.raw = QJsonArray{1, "a"};
        e.dict = QJsonObject{{"k", true}};
        e.items = {{"a", 1}, {"b", 2}};
        e.nested = {"n", 3};
        // money, multiple, rate, share and at keep their defaults here, and those defaults must
        // pass their own range checks for the text to map back.
        const QJsonObject json = NvJson::toJson(e);
        QVERIFY(!json.contains("nothing"));
        const QByteArray text = QJsonDocument(json).toJson();
        const auto back = NvJson::fromJsonText<Everything>(text);
        QVERIFY(back);
        QCOMPARE(back->text, e.text);
        QCOMPARE(back->optText, e.optText);
        QCOMPARE(back->i64, e.i64);
        QCOMPARE(back->i32, e.i32);
        QCOMPARE(back->d, e.d);
        QCOMPARE(back->b, e.b);
        QCOMPARE(back->when, e.when);
        QCOMPARE(back->raw, e.raw);
        QCOMPARE(back->dict, e.dict);
        QCOMPARE(back->items.size(), size_t(2));
        QCOMPARE(back->items[1].id, QStringLiteral("b"));
        QCOMPARE(back->nested.n, 3);

        // An absent optional is left out rather than written as null.
        e.optText.reset();
        // An empty optional is left out entirely, so a reader sees a missing key, which it also
        // maps to an empty optional.
        QVERIFY(!NvJson::toJson(e).contains("optText"));
    }

    void nestedModelMustBeAnObject()
    {
        QJsonObject json = NvJson::toJson(Everything{});
        json.insert("nested", QJsonArray{});
        // Gives "when" a number the date rows accept, so the outcome depends on nested.
        json.insert("when", 0);
        int code = -1;
        QVERIFY(!NvJson::fromJson<Everything>(json, &code));
        QCOMPARE(code, int(NvJson::KeyOrTypeError));
        json.insert("nested", QJsonObject{{"id", 1}, {"n", 2}});
        const auto e = NvJson::fromJson<Everything>(json, &code);
        QVERIFY(e);
        // The nested id, sent as the number 1, becomes "1" as in the text rows.
        QCOMPARE(e->nested.id, QStringLiteral("1"));
    }

    // Random, truncated and damaged JSON must never crash the mapper, and its
    // verdict must be consistent: a model exactly when the code says NoError.
    void fuzz()
    {
        // A fixed seed makes every run draw the same 3000 cases, so a failure can be reproduced.
        QRandomGenerator rng(20240611);
        int mapped = 0;
        Everything valid;
        // Epoch seconds 0 in UTC, a date that maps back, so the base object maps with no changes
        // (checked at the end).
        valid.when = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
        const QJsonObject base = NvJson::toJson(valid);
        const QStringList baseKeys = base.keys();
        for (int round = 0; round < 3000; ++round) {
            // Half the rounds damage one member of a valid object, so that every
            // conversion sees odd values; the other half are random objects.
            QJsonValue value = randomValue(rng, 0);
            // Odd rounds put the random value under one existing key of the valid base, so only
            // that member is damaged.
            if (round % 2) {
                QJsonObject mutated = base;
                mutated.insert(baseKeys.at(rng.bounded(int(baseKeys.size()))), value);
                value = mutated;
            }
            int code = -1;
            const auto direct = NvJson::fromJson<Everything>(value, &code);
            // Whatever the input, the code stays within the enum's range.
            QVERIFY(code >= NvJson::NoError && code <= NvJson::NoInput);
            QCOMPARE(direct.has_value(), code == NvJson::NoError);
            mapped += direct.has_value();
            if (direct) {
                // What passed is within range, and the app's arithmetic on it
                // cannot overflow (the sanitizer build would stop here).
                QVERIFY(direct->money >= 0 && direct->money <= 1e13);
                QVERIFY(direct->multiple >= 0 && direct->multiple <= qint64(1e13));
                QVERIFY(direct->rate >= 0 && direct->rate <= 100);
                QVERIFY(direct->share >= 0 && direct->share <= 1);
                const qint64 cents = NvMoney::cents(direct->money);
                QVERIFY(cents >= 0 && cents <= NvMoney::kMaxCents);
                // Multiplying by 1000 and dividing back gives the same value only if the product
                // didn't overflow qint64; in range, cents times 1000 fits.
                QVERIFY(cents * 1000 / 1000 == cents);
                QVERIFY(direct->multiple * 100 * 1000 >= 0);
                QVERIFY(qint64(direct->at) * 1000 / 1000 == direct->at);
                QVERIFY(!NvMoney::plainText(cents).isEmpty());
            }

            // QJsonDocument holds only an object or an array, so a non-object value is wrapped in
            // a one-element array before it becomes text.
            QByteArray text = value.isObject() ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
                                               : QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
            // The cut is 0 to the full length, so the empty input and the complete text are both
            // possible.
            const int cut = rng.bounded(text.size() + 1);
            QByteArray damaged = text.left(cut);
            // Half the time one byte of the cut text is replaced by any value 0 to 255, which can
            // make the UTF-8 invalid.
            if (!damaged.isEmpty() && rng.bounded(2))
                damaged[rng.bounded(damaged.size())] = char(rng.bounded(256));
            // Each round feeds the whole text, the cut text and the damaged text to both
            // Everything and Page.
            for (const QByteArray &input : {text, text.left(cut), damaged}) {
                const auto fromText = NvJson::fromJsonText<Everything>(input, &code);
                QVERIFY(code >= NvJson::NoError && code <= NvJson::NoInput);
                QCOMPARE(fromText.has_value(), code == NvJson::NoError);
                const auto page = NvJson::fromJsonText<Page>(input, &code);
                QCOMPARE(page.has_value(), code == NvJson::NoError);
            }
        }
        // More than 100 of the 3000 direct mappings must succeed, so the fuzzer reaches the code
        // past a successful map and doesn't only test the error paths.
        QVERIFY(mapped > 100); // the mutations do not all fail
        QVERIFY(NvJson::fromJson<Everything>(base));
    }

    void deepNestingDoesNotOverflow()
    {
        // The parser caps nesting; whatever it accepts maps without recursion trouble.
        QByteArray deep = R"({"pageNumber":1,"pageCount":1,"list":)";
        // 900 nested arrays around a single Item; if the parser accepts the depth, flattening must
        // give exactly one element.
        deep += QByteArray(900, '[') + QByteArray(R"({"id":"z","n":1})") + QByteArray(900, ']') + "}";
        int code = -1;
        const auto page = NvJson::fromJsonText<Page>(deep, &code);
        // Both outcomes are allowed, but they differ: either the one Item comes back or the text
        // is refused as invalid JSON, with no other failure code.
        if (page) {
            QCOMPARE(page->list.size(), size_t(1));
        } else {
            QCOMPARE(code, int(NvJson::InvalidJsonText));
        }
    }
};

QUORVEL_TEST_MAIN(TestJsonMapper)
#include "tst_jsonmapper.moc"
