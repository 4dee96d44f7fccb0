// WriteFixed against snprintf on the same doubles, in fixed notation with
// width 7 and 3 decimals and in exponent form. WriteFixed appends to a
// stream whose device discards each block, so both sides end with the text
// in memory; the cost of the device itself is the process benchmark's.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/corpus.h"
#include "bench/statistics.h"
#include "console/fixed_point.h"
#include "console/output_stream.h"

namespace intersect::bench {
namespace {

platform::OutputBinding BindBlockDevice(void*) { return {true, platform::DeviceKind::kOther}; }

int Discard(void*, const char* data, std::size_t) {
  benchmark::DoNotOptimize(data);
  return 0;
}

template <int kWidth, int kDecimals>
void WriteFixedOn(benchmark::State& state) {
  OutputStream output({nullptr, BindBlockDevice, Discard});
  for (auto _ : state) {
    for (double value : kOutputValues) WriteFixed(output, value, kWidth, kDecimals);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kOutputValues.size()));
}

template <const char* kFormat>
void SnprintfOn(benchmark::State& state) {
  char text[64];
  for (auto _ : state) {
    for (double value : kOutputValues) {
      benchmark::DoNotOptimize(std::snprintf(text, sizeof text, kFormat, value));
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kOutputValues.size()));
}

// The text alone, without the stream: what the conversion itself costs.
template <int kWidth, int kDecimals>
void FormatFixedOn(benchmark::State& state) {
  for (auto _ : state) {
    for (double value : kOutputValues) {
      benchmark::DoNotOptimize(FormatFixed(value, kWidth, kDecimals));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kOutputValues.size()));
}

// Exponent form of width 12 shows four significant digits, as "%12.3E" does;
// the exponent has four digits here and two there.
constexpr char kFixedFormat[] = "%7.3f";
constexpr char kExponentFormat[] = "%12.3E";

BENCHMARK(WriteFixedOn<7, 3>)->Name("WriteFixed/7.3")->ComputeStatistics("min", Minimum);
BENCHMARK(SnprintfOn<kFixedFormat>)->Name("snprintf/%7.3f")->ComputeStatistics("min", Minimum);
BENCHMARK(FormatFixedOn<7, 3>)->Name("FormatFixed/7.3")->ComputeStatistics("min", Minimum);
BENCHMARK(WriteFixedOn<12, -1>)->Name("WriteFixed/exponent 12")->ComputeStatistics("min", Minimum);
BENCHMARK(SnprintfOn<kExponentFormat>)->Name("snprintf/%12.3E")->ComputeStatistics("min", Minimum);

}  // namespace
}  // namespace intersect::bench
