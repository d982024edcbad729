#pragma once

// The summaries the benchmarks print: a machine may be shared, so medians and
// percentiles of many rounds, not means; each beside the build type it was
// measured on.

#include <algorithm>
#include <vector>

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// The build type of what is measured ("Test" is unoptimised, -O0).
inline const char *buildType()
{
    return QUORVEL_BUILD_TYPE;
}
