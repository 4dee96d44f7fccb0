#include "platform/traps.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "arithmetic/exception_flags.h"
#include "arithmetic/extended.h"

#if defined(__x86_64__) || defined(__i386__)
#include "platform/x87.h"
#endif
#if defined(__linux__)
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace intersect::platform {
namespace {

// The suites say what their cases ask of the machine (tests/labels.cmake):
// TrapDeliveryTest only traps that the program raises itself,
// ArithmeticTrapTest a trap of the build's arithmetic, X87TrapTest one of
// the x87 unit whatever the build's arithmetic, and X87StackFaultTrapTest
// the unit's flag of a stack fault.

// A trap abandons its body for the innermost RunCatchingTraps still running,
// with the condition and the place it names; one running outside it is
// untouched, and takes the next trap once the inner one has returned.
int marker;
int innerTraps;

void RaiseOverflowHere() { RaiseTrap(TrapKind::kOverflow, &marker); }

void NestedBody() {
  FloatTrap inner{};
  if (RunCatchingTraps(RaiseOverflowHere, inner) && inner.address == &marker) ++innerTraps;
  RaiseTrap(TrapKind::kDivisionByZero, &innerTraps);
}

TEST(TrapDeliveryTest, ARaisedTrapLandsInTheInnermostBody) {
  innerTraps = 0;
  FloatTrap outer{};
  ASSERT_TRUE(RunCatchingTraps(NestedBody, outer));
  EXPECT_EQ(innerTraps, 1);
  EXPECT_EQ(outer.kind, TrapKind::kDivisionByZero);
  EXPECT_EQ(outer.address, &innerTraps);
}

void ReturnAtOnce() {}

TEST(TrapDeliveryTest, ABodyThatReturnsIsNoTrap) {
  FloatTrap trap{TrapKind::kStackCheck, &marker};
  EXPECT_FALSE(RunCatchingTraps(ReturnAtOnce, trap));
}

// A real trap of the arithmetic, the unit's or the software's, is reported
// at the division in the function that asked for it. Taken again and again:
// the handler stays in place and the signal that carried the last trap is
// not left blocked.
volatile double zero = 0.0;
double quotient;

[[gnu::noinline]] void DivideByZero() {
  const Extended one = 1.0;
  arithmetic::StoreDouble(quotient, one / Extended(zero));
}

// Under WebAssembly the place is a code offset in the module, which no
// function pointer (an index into the module's table) can bound: there it
// must be named, and be the same every time.
bool WithinDivideByZero(std::uintptr_t address) {
#if defined(__wasm__)
  return address != 0;
#else
  const auto start = reinterpret_cast<std::uintptr_t>(&DivideByZero);
  return address > start && address < start + 512;
#endif
}

TEST(ArithmeticTrapTest, ADivisionByZeroTrapsAtItsPlaceEveryTime) {
  std::uintptr_t first = 0;
  for (int round = 0; round < 3; ++round) {
    arithmetic::ResetFpu();
    FloatTrap trap{};
    ASSERT_TRUE(RunCatchingTraps(DivideByZero, trap)) << "round " << round;
    EXPECT_EQ(trap.kind, TrapKind::kDivisionByZero) << "round " << round;
    const auto address = reinterpret_cast<std::uintptr_t>(trap.address);
    EXPECT_TRUE(WithinDivideByZero(address)) << "round " << round << ": " << address;
    if (round == 0) first = address;
    EXPECT_EQ(address, first) << "round " << round;
  }
  arithmetic::ResetFpu();
}

#if defined(__x86_64__) || defined(__i386__)
// The unit itself, under the program's control word, whatever arithmetic the
// build has: an emulator may deliver none of its traps, and then the cases
// that need them are skipped.
void EnterX87Policy() {
  x87::ResetFpu(x87::ControlWord(arithmetic::kAllExceptions & ~arithmetic::kTrappingExceptions));
}

volatile long double x87Zero = 0.0L;
volatile long double x87Quotient;

void DivideByZeroOnTheUnit() {
  EnterX87Policy();
  x87Quotient = 1.0L / x87Zero;
  x87::WaitFpu();
}

// Empties the unit and clears its pending trap, then gives it back as the
// build keeps it: under the program's policy on the x87 build, in its
// default state on the software one.
void LeaveTheUnit() {
  x87::Initialize();
  arithmetic::ResetFpu();
}

bool UnitDeliversTraps() {
  FloatTrap trap{};
  const bool trapped = RunCatchingTraps(DivideByZeroOnTheUnit, trap);
  LeaveTheUnit();
  return trapped;
}

// Nine values on the unit's eight registers: the stack overflows, which is
// an invalid operation with the stack-fault flag.
void OverflowTheRegisterStack() {
  EnterX87Policy();
  asm volatile("fld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfwait"
               :
               :
               : "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
}

TEST(X87StackFaultTrapTest, ARegisterStackOverflowIsAStackCheck) {
  if (!UnitDeliversTraps()) GTEST_SKIP() << "the x87 here delivers no traps";
  FloatTrap trap{};
  ASSERT_TRUE(RunCatchingTraps(OverflowTheRegisterStack, trap));
  LeaveTheUnit();
  EXPECT_EQ(trap.kind, TrapKind::kStackCheck);
}
#endif

#if defined(__linux__)
// A trap outside any body has nowhere to land: the process ends as with an
// unhandled trap, by SIGFPE, rather than going on or trapping again and
// again. Each case runs in a child, which a stuck trap would keep for ten
// seconds at the most.
int EndOfChild(void (*body)()) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(10);
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

void RaiseOutsideAnyBody() { RaiseTrap(TrapKind::kOverflow, &marker); }

TEST(TrapDeliveryTest, ARaisedTrapOutsideAnyBodyEndsTheProcessBySigfpe) {
  const int status = EndOfChild(RaiseOutsideAnyBody);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGFPE);
}

// Where SIGFPE is blocked, raising it returns: the process ends with the
// status a shell gives a death by SIGFPE.
void RaiseOutsideAnyBodyWithSigfpeBlocked() {
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGFPE);
  sigprocmask(SIG_BLOCK, &blocked, nullptr);
  RaiseOutsideAnyBody();
}

TEST(TrapDeliveryTest, ARaisedTrapOutsideAnyBodyEndsTheProcessWhereSigfpeIsBlocked) {
  const int status = EndOfChild(RaiseOutsideAnyBodyWithSigfpeBlocked);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGFPE);
}

#if defined(__x86_64__) || defined(__i386__)
// The handler is in place from an earlier body; the unit's trap comes after.
void DivideByZeroOutsideAnyBody() {
  FloatTrap unused{};
  RunCatchingTraps(ReturnAtOnce, unused);
  DivideByZeroOnTheUnit();
}

TEST(X87TrapTest, AnX87TrapOutsideAnyBodyEndsTheProcessBySigfpe) {
  if (!UnitDeliversTraps()) GTEST_SKIP() << "the x87 here delivers no traps";
  const int status = EndOfChild(DivideByZeroOutsideAnyBody);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGFPE);
}
#endif
#endif

}  // namespace
}  // namespace intersect::platform
