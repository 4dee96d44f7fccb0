// ScaleByPowerOfTen over every power it takes from its tables, and over the
// bands that need one, two and three table constants.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/statistics.h"
#include "console/power_of_ten.h"

namespace intersect::bench {
namespace {

// The operand is chosen so that v × 10^n stays normal for every n below
// 5120 in magnitude: no overflow trap, no slow denormal result.
long double OperandFor(std::int32_t n) { return n > 0 ? 1e-4900L : 1e4900L; }

void ScaleOverBand(benchmark::State& state) {
  const auto limit = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    for (std::int32_t n = -limit; n <= limit; ++n) {
      benchmark::DoNotOptimize(ScaleByPowerOfTen(OperandFor(n), n));
    }
  }
  state.SetItemsProcessed(state.iterations() * (2 * std::int64_t{limit} + 1));
}

BENCHMARK(ScaleOverBand)
    ->Name("ScaleByPowerOfTen/whole range")
    ->Arg(kPowerOfTenLimit - 1)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(ScaleOverBand)
    ->Name("ScaleByPowerOfTen/|n| < 32")
    ->Arg(31)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(ScaleOverBand)
    ->Name("ScaleByPowerOfTen/|n| < 512")
    ->Arg(511)
    ->ComputeStatistics("min", Minimum);

}  // namespace
}  // namespace intersect::bench
