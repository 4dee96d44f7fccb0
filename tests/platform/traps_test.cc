#include "platform/traps.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "arithmetic/extended.h"

namespace intersect::platform {
namespace {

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

TEST(TrapDeliveryTest, ADivisionByZeroTrapsAtItsPlaceEveryTime) {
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

}  // namespace
}  // namespace intersect::platform
