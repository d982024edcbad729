// The sandbox's interest: one rule for every answer that names it. A
// holding's whole-term interest is worked out once (equal instalments: the
// instalments' total less the principal; every other repayment type, and
// every term in days: simple interest on a 360-day year) and rounded once to
// the cent; its periods share it to the cent. The expected figures here are
// worked out by the formulas the app quotes with, in exact fractions. Then
// the figures a person meets, through signed requests: what the tender form
// quotes is what the record and the payback plan say is paid, and the
// rate-up quote is what the coupon adds. The seed is laid out around a fixed
// moment (2027-01-13 10:00 in Shanghai) and the clock stands still an hour
// later.
#include "SandboxServer.h"
#include "SandboxTestSupport.h"
#include "support/Checked.h"
#include "SandboxState.h"
#include "support/SandboxFixture.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>

#include <boost/multiprecision/cpp_int.hpp>

#include <memory>

namespace {

constexpr qint64 kHour = 3600LL * 1000;

using boost::multiprecision::cpp_int;
using Rational = boost::multiprecision::cpp_rational;

// Half a cent and more up: the one rounding of a sum of cents.
qint64 roundedCents(const Rational &exact)
{
    const Rational up = exact + Rational(1, 2);
    return static_cast<qint64>(cpp_int(numerator(up) / denominator(up)));
}

// The whole term's interest of `cents` at `basisPoints` hundredths of a
// percent a year, as the app's formulas have it with n the term, R the rate
// in percent and P the amount: a term in days P × R × n ÷ 36000; in months,
// equal instalments (type 1) n × P × r × q ÷ (q − 1) − P with r = R ÷ 1200
// and q = (1 + r)^n, every other type P × R × n ÷ 1200.
qint64 formulaInterest(int type, bool days, int n, qint64 cents, qint64 basisPoints)
{
    const Rational P(cents);
    const Rational R(cpp_int(basisPoints), cpp_int(100));
    if (days)
        return roundedCents(P * R * n / 36000);
    if (type != 1)
        return roundedCents(P * R * n / 1200);
    const Rational r = R / 1200;
    Rational q = 1;
    for (int k = 0; k < n; ++k)
        q *= 1 + r;
    return roundedCents(n * (P * r * q / (q - 1)) - P);
}

// "%.2f" of the tender form's share: the whole yuan typed × the product's
// whole interest ÷ its amount.
QString formQuote(qint64 wholeYuan, double possibleEarnedAmount, double amount)
{
    return QString::asprintf("%.2f", double(wholeYuan) * possibleEarnedAmount / amount);
}

QJsonObject productOf(int type, bool days, int term, qint64 cents, double apr)
{
    return QJsonObject{{"id", "9001"}, {"uuid", "u9001"}, {"name", "rule"}, {"apr", apr}, {"amount", yuanOf(cents)},
                       {"timeType", days ? "1" : "0"}, {"timeLimit", term}, {"repayType", QString::number(type)}};
}

} // namespace

class TestInterest : public QObject, protected SandboxTestBase
{
    Q_OBJECT

    SandboxTokens m_demo;


    QJsonObject call(const QString &path, const QVariantMap &params = {}) { return signedCall(server(), m_demo, path, params); }
    QJsonObject dataOf(const QString &path, const QVariantMap &params = {}) { return call(path, params).value("resData").toObject(); }

    QString productUuid(const QString &id)
    {
        auto guard = state().lock();
        for (const QJsonValue v : std::as_const(state().market.products)) {
            if (v.toObject().value("id").toString() == id)
                return v.toObject().value("uuid").toString();
        }
        return {};
    }

    // Everything an answer may move: the demo investor's money and holdings, the products.
    QString snapshot()
    {
        auto guard = state().lock();
        QStringList parts;
        for (auto it = state().accounts.cbegin(); it != state().accounts.cend(); ++it)
            parts << QStringLiteral("%1 %2 %3 %4 %5").arg(it.key()).arg(it->useCents).arg(it->noUseCents).arg(it->ledger.size())
                         .arg(it->holdings.size());
        parts << QString::fromUtf8(QJsonDocument(state().market.products).toJson(QJsonDocument::Compact));
        return parts.join(QLatin1Char('\n'));
    }

    // The demo investor bids `money` in the product, with the rate-up coupon `upRate` (none when empty): its record's id.
    QString invest(const QString &uuid, const QString &money, const QString &upRate = {})
    {
        const QString session = dataOf("/app/invest/toInvest.html", {{"uuid", uuid}}).value("sessionId").toString();
        QString payPassword;
        {
            auto guard = state().lock();
            payPassword = demo().payPassword;
        }
        const QJsonObject answer = call("/app/invest/doInvest.html",
                                        {{"uuid", uuid}, {"money", money}, {"session_id", session},
                                         {"paypwd", QString::fromLatin1(payPassword.toUtf8().toBase64())}, {"red_ids", ""},
                                         {"up_rate_id", upRate}, {"experience_ids", ""}});
        if (answer.value("resCode").toInt() != 1)
            qWarning() << money << answer;
        return answer.value("resData").toObject().value("tenderId").toString();
    }

    // A record's interest as its detail, its payback rows and the payback plan tell it: "total rows plan".
    QString recordInterest(const QString &id)
    {
        const QJsonObject d = dataOf("/app/account/investRecordDetail.html", {{"id", id}});
        qint64 rows = -cents(d.value("money"));
        for (const QJsonValue row : d.value("collections").toArray())
            rows += cents(row.toObject().value("amount"));
        qint64 plan = 0;
        qint64 startDate = 0;
        {
            auto guard = state().lock();
            startDate = sandboxHolding(demo(), id, false)->at;
        }
        for (const QString status : {QStringLiteral("0"), QStringLiteral("1")}) {
            for (int page = 1;; ++page) {
                const QJsonArray items = dataOf("/app/account/investRepayPlan.html", {{"page", page}, {"status", status}})
                                             .value("list").toArray();
                for (const QJsonValue v : items) {
                    const QJsonObject row = v.toObject();
                    if (row.value("name") == d.value("name") && row.value("startDate").toInteger() == startDate)
                        plan += cents(row.value("interest"));
                }
                if (items.size() < 10)
                    break;
            }
        }
        return QStringLiteral("%1 %2 %3").arg(centsText(cents(d.value("totalProfit"))), centsText(rows), centsText(plan));
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("TZ", "Asia/Shanghai");
        tzset();
    }

    void init()
    {
        m_home = std::make_unique<TestAppHome>();
        m_now = moment("2027-01-13 10:00") + kHour;
        CHECKED(startSandbox(m_sandbox, moment("2027-01-13 10:00"), &m_now));
        auto guard = state().lock();
        m_demo = state().issueTokens(state().demoUserId);
        demo().authorized = true;
        sandboxRecharge(demo(), 30000000, m_now, QStringLiteral("快捷充值"), SandboxCard{}, QStringLiteral("R202701130002"));
    }

    void cleanup()
    {
        stopSandbox();
    }

    // Every repayment type, every term of 1 to 36 months and 7 to 360 days,
    // amounts from a cent to the largest a page takes: the quote (a
    // product's whole interest), the periods' interest added up and the
    // record's total are the formula's figure to the cent; the periods pay
    // back the principal, none of them less than nothing.
    void ruleAgreesWithTheFormulas_data()
    {
        QTest::addColumn<int>("type");
        for (int type : {1, 2, 3, 4, 5, 10})
            QTest::addRow("type %d", type) << type;
    }
    void ruleAgreesWithTheFormulas()
    {
        QFETCH(int, type);
        const QList<qint64> amounts{1, 99, 100, 10100, 1000001, 2000000, 9999999, 123456789, 3333333333333, 9999999999999};
        const QList<qint64> rates{1, 550, 880, 1080, 1180, 2400, 3650};
        QStringList wrong;
        int cases = 0;
        for (bool days : {false, true}) {
            for (int term = days ? 7 : 1; term <= (days ? 360 : 36); ++term) {
                for (int i = 0; i < amounts.size(); ++i) {
                    const qint64 money = amounts.at(i);
                    const qint64 basisPoints = rates.at((term + i) % rates.size());
                    const double apr = basisPoints / 100.0;
                    const qint64 expected = formulaInterest(type, days, term, money, basisPoints);
                    const QJsonObject product = productOf(type, days, term, money, apr);
                    const qint64 quote = sandboxProductInterest(product);
                    SandboxAccount a;
                    const QString id = sandboxBid(a, product, money, 0, m_now);
                    const qint64 open = cents(sandboxInvestDetail(*sandboxHolding(a, id, false)).value("totalProfit"));
                    sandboxStartLoan(a, id, product, m_now);
                    const SandboxHolding &h = *sandboxHolding(a, id, false);
                    qint64 interest = 0, capital = 0;
                    bool negative = false;
                    for (const SandboxPeriod &p : h.periods) {
                        interest += p.interest;
                        capital += p.capital;
                        negative = negative || p.interest < 0 || p.capital < 0;
                    }
                    const qint64 record = cents(sandboxInvestDetail(h).value("totalProfit"));
                    ++cases;
                    if (quote != expected || open != expected || interest != expected || record != expected
                        || capital != money || negative)
                        wrong << QStringLiteral("%1 %2 %3 at %4: formula %5, quote %6, open record %7, periods %8, record %9, "
                                                "principal back %10%11")
                                     .arg(days ? "days" : "months").arg(term).arg(centsText(money)).arg(apr)
                                     .arg(centsText(expected), centsText(quote), centsText(open), centsText(interest),
                                          centsText(record), centsText(capital), negative ? ", a period below 0" : "");
                }
            }
        }
        QCOMPARE(cases, (36 + 354) * 10);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 of %2:\n").arg(wrong.size()).arg(cases)
                                             + wrong.mid(0, 20).join(QLatin1Char('\n'))));
    }

    // What the tender form quotes on an amount (its whole yuan's share of
    // the product's "possibleEarnedAmount") is what the record, its payback
    // rows and the payback plan say the bid earns: the seeded loan, the last
    // of a product, quarterly interest, equal instalments.
    void formQuoteIsWhatIsPaid_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("record");     // a seeded record; empty: the first bid's
        QTest::addColumn<QStringList>("bids");   // bid in turn; the last fills the product
        QTest::addColumn<QString>("earned");     // the product's "possibleEarnedAmount"
        QTest::addColumn<QStringList>("quotes"); // per bid: the form's quote, and the record's total, rows and plan
        // 20,000.00 at 11 % over 12 months, monthly interest: 2,200.00, not 12 × 183.33.
        QTest::newRow("seeded loan, monthly interest") << "1010" << "88002" << QStringList{} << "24200.00"
                                                        << QStringList{"2200.00 2200.00 2200.00 2200.00"};
        // The last 10.00 of 100,000.00 at 11.8 % over 6 months: 0.59, not 6 × 0.10.
        QTest::newRow("last of a product") << "1017" << "" << QStringList{"10.00"} << "5900.00"
                                           << QStringList{"0.59 0.59 0.59 0.59"};
        // 101.00 at 10.8 % over 6 months, quarterly: 5.45, not 2 × 2.73.
        QTest::newRow("quarterly interest") << "1009" << "" << QStringList{"101.00", "80899.00"} << "9720.00"
                                            << QStringList{"5.45 5.45 5.45 5.45", "4368.55 4368.55 4368.55 4368.55"};
        // 90,000.00 at 8.8 % over 3 months in equal instalments: 1,323.21 in
        // all (simple interest would say 1,980.00), 100.00 earns 1.47.
        QTest::newRow("equal instalments") << "1012" << "" << QStringList{"100.00", "22400.00"} << "1323.21"
                                           << QStringList{"1.47 1.47 1.47 1.47", "329.33 329.33 329.33 329.33"};
    }
    void formQuoteIsWhatIsPaid()
    {
        QFETCH(QString, product);
        QFETCH(QString, record);
        QFETCH(QStringList, bids);
        QFETCH(QString, earned);
        QFETCH(QStringList, quotes);
        const QString uuid = productUuid(product);
        const QJsonObject form = dataOf("/app/invest/toInvest.html", {{"uuid", uuid}});
        const QJsonObject detail = dataOf("/app/invest/detail.html", {{"uuid", uuid}});
        QCOMPARE(centsText(cents(form.value("possibleEarnedAmount"))), earned);
        QCOMPARE(centsText(cents(detail.value("possibleEarnedAmount"))), earned);
        const double amount = form.value("amount").toDouble();
        QStringList shown;
        if (!record.isEmpty()) {
            qint64 money = 0;
            {
                auto guard = state().lock();
                money = sandboxHolding(demo(), record, false)->principal;
            }
            shown << formQuote(money / 100, form.value("possibleEarnedAmount").toDouble(), amount) + " " + recordInterest(record);
        }
        QStringList ids;
        for (const QString &money : bids) {
            m_now += 60 * 1000; // each bid its own moment, so the plan tells them apart
            ids << invest(uuid, money);
            QVERIFY(!ids.last().isEmpty());
        }
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
        for (int k = 0; k < ids.size(); ++k) {
            const qint64 whole = qint64(bids.at(k).toDouble());
            shown << formQuote(whole, form.value("possibleEarnedAmount").toDouble(), amount) + " " + recordInterest(ids.at(k));
        }
        QCOMPARE(shown, quotes);
    }

    // The rate-up quote is what the coupon adds to what the holding pays, on
    // a 360-day year, in 64-bit cents, its amount read as every amount is.
    void rateUpQuoteIsWhatTheCouponAdds_data()
    {
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<QString>("upinterest");
        const QVariantMap days{{"apr", "9.9"}, {"upapr", "1"}, {"limit", "90"}, {"money", "111000"}, {"style", "4"}, {"isDay", "1"}};
        QTest::newRow("90 days") << days << "277.50";
        QVariantMap cap{{"apr", "10"}, {"upapr", "1"}, {"limit", "12"}, {"money", "99999999999"}, {"style", "3"}, {"isDay", "0"}};
        QTest::newRow("the largest amount") << cap << "999999999.99";
        // Equal instalments: the instalments' interest at the two rates together, less at the rate alone.
        QVariantMap equal{{"apr", "8.8"}, {"upapr", "1.5"}, {"limit", "3"}, {"money", "22400"}, {"style", "1"}, {"isDay", "0"}};
        QTest::newRow("equal instalments") << equal << "56.30";
    }
    void rateUpQuoteIsWhatTheCouponAdds()
    {
        QFETCH(QVariantMap, params);
        QFETCH(QString, upinterest);
        const QJsonObject answer = call("/app/invest/upRateInterestJson.html", params);
        QCOMPARE(answer.value("resCode").toInt(), 1);
        QCOMPARE(centsText(cents(answer.value("resData").toObject().value("upinterest"))), upinterest);
        // The formulas' figures: at the two rates together less at the rate alone.
        const int type = params.value("style").toInt();
        const bool days = params.value("isDay").toInt() == 1;
        const int term = params.value("limit").toInt();
        const qint64 money = params.value("money").toLongLong() * 100;
        const qint64 apr = qRound64(params.value("apr").toDouble() * 100);
        const qint64 up = qRound64(params.value("upapr").toDouble() * 100);
        QCOMPARE(centsText(formulaInterest(type, days, term, money, apr + up) - formulaInterest(type, days, term, money, apr)),
                 upinterest);
    }

    // A bid with the 1 % coupon: its record says the form's quote plus the
    // rate-up quote, to the cent.
    void couponPaysItsQuote()
    {
        const QString uuid = productUuid("1011"); // 9.9 % over 90 days, interest in advance
        const QJsonObject form = dataOf("/app/invest/toInvest.html", {{"uuid", uuid}});
        const QJsonObject quote = dataOf("/app/invest/upRateInterestJson.html",
                                         {{"apr", "9.9"}, {"upapr", "1"}, {"limit", "90"}, {"money", "111000"}, {"style", "4"},
                                          {"isDay", "1"}});
        const QString id = invest(uuid, "111000", "402");
        QVERIFY(!id.isEmpty());
        const QJsonObject d = dataOf("/app/account/investRecordDetail.html", {{"id", id}});
        const qint64 base = qRound64(111000.0 * form.value("possibleEarnedAmount").toDouble() / form.value("amount").toDouble() * 100);
        QCOMPARE(base, qint64(274725));
        QCOMPARE(cents(d.value("totalProfit")), base + cents(quote.value("upinterest")));
        QCOMPARE(cents(d.value("totalProfit")), qint64(302475));
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
    }

    // Amounts the one amount reader refuses are refused by the rate-up quote
    // too, with a message that names the amount; nothing moves.
    void rateUpQuoteReadsTheAmountAsEveryAmountIs_data()
    {
        QTest::addColumn<QString>("money");
        for (const char *text : {"1e3", "-1000", "0", "99999999999.999", "100000000000", "0x10", " 1000", "NaN", "1,000"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }
    void rateUpQuoteReadsTheAmountAsEveryAmountIs()
    {
        QFETCH(QString, money);
        const QString before = snapshot();
        const QJsonObject answer = call("/app/invest/upRateInterestJson.html",
                                        {{"apr", "10"}, {"upapr", "1"}, {"limit", "12"}, {"money", money}, {"style", "3"},
                                         {"isDay", "0"}});
        QVERIFY2(answer.value("resCode").toInt() != 1, qPrintable(money));
        QVERIFY2(answer.value("resMsg").toString().contains(QStringLiteral("金额")), qPrintable(answer.value("resMsg").toString()));
        QCOMPARE(snapshot(), before);
        QVERIFY2(booksFault(state()).isEmpty(), qPrintable(booksFault(state())));
    }
};

QUORVEL_TEST_MAIN(TestInterest)
#include "tst_interest.moc"
