// The least disturbed of the repetitions. On a machine shared with other work
// a disturbance only ever adds time, so the minimum is the steadiest estimate
// of what a conversion costs; the median is reported beside it.
#pragma once

#include <algorithm>
#include <vector>

namespace intersect::bench {

inline double Minimum(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

}  // namespace intersect::bench
