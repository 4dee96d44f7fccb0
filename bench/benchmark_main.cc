// Runs every conversion benchmark under the program's x87 control word and
// ends with the ratios that matter: how many times the throughput of the C
// library's conversion each of ours reaches, measured in this one run.
#include <benchmark/benchmark.h>

#include <iomanip>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "arithmetic/extended.h"

namespace intersect::bench {
namespace {

struct Pairing {
  const char* ours;
  const char* theirs;
  double goal;  // 0: reported without a goal
};

// The arithmetic these benchmarks were built with, as CMake chose it.
constexpr std::string_view kArithmetic = INTERSECT_ARITHMETIC_NAME;

// The goals on the x87; the software arithmetic aims at 2 times for each.
constexpr double kSoftGoal = 2.0;
constexpr Pairing kPairings[] = {
    {"ParseReal/survey tokens", "strtold/survey tokens", 5.0},
    {"ParseReal/long tokens", "strtold/long tokens", 0.0},
    {"WriteFixed/7.3", "snprintf/%7.3f", 5.0},
    {"FormatFixed/7.3", "snprintf/%7.3f", 0.0},
    {"WriteFixed/exponent 12", "snprintf/%12.3E", 3.0},
};

// CPU times per iteration of one benchmark: its median and its minimum over
// the repetitions. CPU time leaves out the time the thread was not running,
// which on a shared machine is most of the noise in wall time.
struct Times {
  double median = 0;
  double minimum = 0;
};

// The console report, and then the throughput ratios; every pair converts
// the same items in an iteration, so a ratio of times per iteration is the
// inverse ratio of throughputs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      Times& times = times_[run.run_name.function_name];
      const double cpu = run.GetAdjustedCPUTime();
      if (run.run_type == Run::RT_Iteration && run.repetitions <= 1) times = {cpu, cpu};
      if (run.run_type != Run::RT_Aggregate) continue;
      if (run.aggregate_name == "median") times.median = cpu;
      if (run.aggregate_name == "min") times.minimum = cpu;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    out << "\nThroughput against the C library in this run, " << kArithmetic
        << " arithmetic (CPU time; by the least\ndisturbed repetition, and by the median):\n";
    for (const Pairing& pairing : kPairings) {
      if (!times_.count(pairing.ours) || !times_.count(pairing.theirs)) continue;
      const Times& ours = times_[pairing.ours];
      const Times& theirs = times_[pairing.theirs];
      out << "  " << std::left << std::setw(24) << pairing.ours << " / " << std::setw(22)
          << pairing.theirs << std::right << std::fixed << std::setprecision(2) << std::setw(7)
          << theirs.minimum / ours.minimum << "x " << std::setw(7) << theirs.median / ours.median
          << "x";
      const double goal = kArithmetic == "soft" && pairing.goal > 0 ? kSoftGoal : pairing.goal;
      if (goal > 0) out << "   (goal " << goal << "x)";
      out << "\n";
    }
  }

 private:
  std::map<std::string, Times> times_;
};

// Defaults that make one run a fair comparison; flags given on the command
// line come later and win.
std::vector<char*> WithDefaults(int argc, char** argv) {
  static char repetitions[] = "--benchmark_repetitions=15";
  static char minTime[] = "--benchmark_min_time=0.05";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  std::vector<char*> arguments = {argv[0], repetitions, minTime, interleaving, aggregates};
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  return arguments;
}

}  // namespace
}  // namespace intersect::bench

int main(int argc, char** argv) {
  std::vector<char*> arguments = intersect::bench::WithDefaults(argc, argv);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  // The conversions run as in the program: 64-bit significand, and traps on
  // invalid operation, division by zero and overflow.
  intersect::arithmetic::ResetFpu();
  intersect::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
