// The event-loop lag a benchmark measures, summed up.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace velmora {

// The value below which the fraction `p` of `values` lies (0 for none).
inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

} // namespace velmora
