// The sandbox's one interest rule: what a holding earns over its term,
// worked out exactly and rounded once, and how that sum is shared over its
// periods. Every answer that names interest comes here.
#include "SandboxLedger.h"

#include "SandboxInvestor.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <cmath>

namespace {

using boost::multiprecision::cpp_int;

// A year's 360 days in hundredths of a percent: the denominator of a rate
// in basis points over a number of days.
constexpr qint64 kBasisPointDays = 360LL * 10000;

// 11.8 % -> 1180. Rates come to two decimals at most.
qint64 basisPointsOf(double apr) { return std::isfinite(apr) ? qRound64(apr * 100) : 0; }

// principal × basisPoints × days ÷ kBasisPointDays, half a cent up. In 128
// bits: eleven digits of yuan at a high rate over years pass 64.
qint64 simpleInterest(qint64 principal, qint64 basisPoints, qint64 days)
{
    if (principal <= 0 || basisPoints <= 0 || days <= 0)
        return 0;
    const __int128 numerator = __int128(principal) * basisPoints * days;
    return qint64((2 * numerator + kBasisPointDays) / (2 * __int128(kBasisPointDays)));
}

// n instalments of M·r·p/(p − 1), p = (1 + r)^n, less M, with r = x/y: in
// whole numbers, with a = x + y,
//     M · (n·x·a^n − y·(a^n − y^n)) / (y·(a^n − y^n)),
// rounded once, half a cent up. The powers run to thousands of bits.
qint64 equalInstalmentInterest(qint64 principal, qint64 basisPoints, qint64 days, int n)
{
    if (principal <= 0 || basisPoints <= 0 || days <= 0 || n <= 0)
        return 0;
    const cpp_int x = cpp_int(basisPoints) * days;
    const cpp_int y = kBasisPointDays;
    const cpp_int an = boost::multiprecision::pow(x + y, unsigned(n));
    const cpp_int growth = an - boost::multiprecision::pow(y, unsigned(n));
    const cpp_int numerator = cpp_int(principal) * (n * x * an - y * growth);
    const cpp_int denominator = y * growth;
    return static_cast<qint64>((2 * numerator + denominator) / (2 * denominator));
}

// The periods that pay interest: their count, their days in all, and the
// days of the first (the equal-instalment period).
struct InterestDays {
    int count = 0;
    qint64 total = 0;
    qint64 first = 0;
};

InterestDays interestDaysOf(const QList<SandboxPeriod> &periods)
{
    InterestDays d;
    for (const SandboxPeriod &p : periods) {
        if (p.days <= 0)
            continue;
        d.first = d.count == 0 ? p.days : d.first;
        ++d.count;
        d.total += p.days;
    }
    return d;
}

// Equal instalments over the periods that pay interest, the interest
// `interest` of the rule: the running totals of principal repaid and of
// interest paid follow the exact schedule (principal rounded, interest
// rounded down), each kept between the one before and the whole, the last
// period taking the rest of both.
void shareEqualInstalments(QList<SandboxPeriod> &periods, qint64 principal, qint64 basisPoints, qint64 interest)
{
    const InterestDays d = interestDaysOf(periods);
    const long double r = (long double)(basisPoints) * d.first / kBasisPointDays;
    const long double pn = std::pow(1.0L + r, (long double)(d.count));
    const long double m = principal;
    const long double instalment = r > 0 ? m * r * pn / (pn - 1) : m / d.count;
    qint64 capitalBefore = 0, interestBefore = 0;
    int k = 0;
    for (SandboxPeriod &p : periods) {
        p.capital = p.interest = 0;
        if (p.days <= 0)
            continue;
        ++k;
        qint64 capitalNow = principal, interestNow = interest;
        if (k < d.count) {
            // What is still lent after k periods, and the interest paid by then.
            const long double pk = std::pow(1.0L + r, (long double)(k));
            const long double lent = r > 0 ? m * (pn - pk) / (pn - 1) : m * (d.count - k) / d.count;
            capitalNow = qBound(capitalBefore, qint64(std::llround(m - lent)), principal);
            // A ten-thousandth of a cent keeps a whole sum of cents, worked out
            // a hair below itself, from rounding down a cent.
            interestNow = qBound(interestBefore, qint64(std::floor(k * instalment - (m - lent) + 1e-4L)), interest);
        }
        p.capital = capitalNow - capitalBefore;
        p.interest = interestNow - interestBefore;
        capitalBefore = capitalNow;
        interestBefore = interestNow;
    }
}

// Interest by the periods' days, the principal with the last period.
void shareByDays(QList<SandboxPeriod> &periods, qint64 principal, qint64 interest)
{
    const InterestDays d = interestDaysOf(periods);
    qint64 daysBefore = 0, interestBefore = 0;
    for (SandboxPeriod &p : periods) {
        daysBefore += p.days;
        const qint64 interestNow = d.total > 0 ? qint64(__int128(interest) * daysBefore / d.total) : 0;
        p.interest = interestNow - interestBefore;
        p.capital = 0;
        interestBefore = interestNow;
    }
    if (!periods.isEmpty())
        periods.last().capital = principal;
}

} // namespace

qint64 sandboxInterest(qint64 principal, double apr, qint64 days)
{
    return simpleInterest(principal, basisPointsOf(apr), days);
}

qint64 sandboxTermInterest(int repayType, qint64 principal, double apr, const QList<SandboxPeriod> &periods)
{
    const InterestDays d = interestDaysOf(periods);
    const qint64 basisPoints = basisPointsOf(apr);
    if (repayType == 1 && d.count > 1)
        return equalInstalmentInterest(principal, basisPoints, d.first, d.count);
    return simpleInterest(principal, basisPoints, d.total);
}

qint64 sandboxTermInterest(int repayType, int timeType, int timeLimit, qint64 principal, double apr)
{
    return sandboxTermInterest(repayType, principal, apr, sandboxLoanPeriods(repayType, timeType, timeLimit, 0));
}

qint64 sandboxProductInterest(const QJsonObject &product)
{
    return sandboxTermInterest(product.value("repayType").toString().toInt(), product.value("timeType").toString().toInt(),
                               product.value("timeLimit").toInt(), centsOf(product.value("amount").toDouble()),
                               product.value("apr").toDouble());
}

QList<SandboxPeriod> sandboxSchedule(int repayType, qint64 principal, double apr, QList<SandboxPeriod> periods)
{
    const qint64 interest = sandboxTermInterest(repayType, principal, apr, periods);
    if (repayType == 1 && interestDaysOf(periods).count > 1)
        shareEqualInstalments(periods, principal, basisPointsOf(apr), interest);
    else
        shareByDays(periods, principal, interest);
    return periods;
}
