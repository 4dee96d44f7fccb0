// ParseReal against the C library's strtold on the same tokens. Both convert
// to the 80-bit extended format under the program's control word; strtold is
// correctly rounded, ParseReal keeps to the program's own rounding.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/corpus.h"
#include "bench/statistics.h"
#include "console/parse_real.h"

namespace intersect::bench {
namespace {

template <const auto& kTokens>
void ParseRealOn(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* token : kTokens) benchmark::DoNotOptimize(ParseReal(token));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTokens.size()));
}

template <const auto& kTokens>
void StrtoldOn(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* token : kTokens) {
      char* end;
      benchmark::DoNotOptimize(std::strtold(token, &end));
      benchmark::DoNotOptimize(end);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTokens.size()));
}

BENCHMARK(ParseRealOn<kSurveyTokens>)
    ->Name("ParseReal/survey tokens")
    ->ComputeStatistics("min", Minimum);
BENCHMARK(StrtoldOn<kSurveyTokens>)
    ->Name("strtold/survey tokens")
    ->ComputeStatistics("min", Minimum);
BENCHMARK(ParseRealOn<kLongTokens>)
    ->Name("ParseReal/long tokens")
    ->ComputeStatistics("min", Minimum);
BENCHMARK(StrtoldOn<kLongTokens>)->Name("strtold/long tokens")->ComputeStatistics("min", Minimum);

}  // namespace
}  // namespace intersect::bench
