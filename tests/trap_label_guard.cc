// The guard of the label fp-trap (tests/labels.cmake). The checks that run
// where no x87 trap is delivered (qemu's user mode, valgrind) leave out the
// suites of that label; a case that takes such a trap from any other suite
// would fail only there, far from its cause. So every case that takes one,
// a signal in this process, must sit in one of those suites, or it fails
// here, where the trap is delivered. The software arithmetic raises its
// traps without a signal, as every host runs it alike.
#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>

#include "platform/traps.h"

namespace intersect {
namespace {

volatile std::sig_atomic_t trapsTaken = 0;
struct sigaction programHandler = {};

// Counts the trap and hands it to the program's handler, which leaves for
// the landing of the body it struck.
void CountTrap(int signal, siginfo_t* info, void* context) {
  trapsTaken = trapsTaken + 1;
  programHandler.sa_sigaction(signal, info, context);
}

void ReturnAtOnce() {}

// The program installs its handler once, for its first body: one body run
// here first puts it in place, and the counting goes in front of it before
// any case can take a trap.
bool CountTheProgramsTraps() {
  platform::FloatTrap unused{};
  platform::RunCatchingTraps(ReturnAtOnce, unused);
  if (sigaction(SIGFPE, nullptr, &programHandler) != 0) return false;
  if ((programHandler.sa_flags & SA_SIGINFO) == 0) return false;
  struct sigaction counting = programHandler;
  counting.sa_sigaction = CountTrap;
  return sigaction(SIGFPE, &counting, nullptr) == 0;
}

// The suite's name as the labels see it, without its instantiation's prefix.
std::string SuiteOf(const testing::TestInfo& test) {
  const std::string suite = test.test_suite_name();
  const std::size_t slash = suite.find('/');
  return slash == std::string::npos ? suite : suite.substr(slash + 1);
}

class TrapLabelGuard : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& /*test*/) override { trapsTaken = 0; }

  // Called before the result is printed, and still counted as the case's.
  void OnTestEnd(const testing::TestInfo& test) override {
    static const std::regex trapSuites("^(" INTERSECT_TRAP_SUITES ")$");
    const std::string suite = SuiteOf(test);
    if (trapsTaken == 0 || std::regex_match(suite, trapSuites)) return;
    ADD_FAILURE() << "the case took " << trapsTaken << " x87 trap(s), but its suite " << suite
                  << " is not one of the label fp-trap (" INTERSECT_TRAP_SUITES
                  << ", tests/labels.cmake): the checks that deliver no x87 trap would run it";
  }
};

// Before main, so that it watches every case.
[[maybe_unused]] const bool guarding = [] {
  if (!CountTheProgramsTraps()) return false;
  testing::UnitTest::GetInstance()->listeners().Append(new TrapLabelGuard);
  return true;
}();

}  // namespace
}  // namespace intersect
