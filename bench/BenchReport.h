#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

// The one line a benchmark prints for each figure, so scripts/bench shows every figure alike: the figure,
// its reference measured in the same run, their ratio, and the target. Anything else a benchmark prints goes
// to stderr.
inline void reportFigure(const char* figure, double value, const char* reference, double referenceValue,
                         const char* target, const char* unit = "ms") {
    std::printf("%s: %.2f %s | reference, %s: %.2f %s | ratio %.2f | target: %s\n", figure, value, unit, reference,
                referenceValue, unit, referenceValue > 0 ? value / referenceValue : 0.0, target);
    std::fflush(stdout);
}

// The median of a set of timings.
inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
