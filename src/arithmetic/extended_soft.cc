#include "arithmetic/exception_flags.h"
#include "arithmetic/extended.h"
#include "platform/traps.h"

namespace intersect::arithmetic {
namespace {

using platform::TrapKind;

// An invalid operation is reported before a division by zero, and that
// before an overflow: one operation raises at most one of them, but the
// order is the unit's.
TrapKind KindOf(unsigned flags) {
  if ((flags & kInvalid) != 0) return TrapKind::kInvalidOperation;
  if ((flags & kZeroDivide) != 0) return TrapKind::kDivisionByZero;
  return TrapKind::kOverflow;
}

// Ends the program at `place` when the flags hold a trapping condition,
// as the unit under the program's control word would.
void TrapIfRaised(unsigned flags, const void* place) {
  if ((flags & kTrappingExceptions) != 0) platform::RaiseTrap(KindOf(flags), place);
}

Extended Deliver(soft::Result result, const void* place) {
  TrapIfRaised(result.flags, place);
  return Extended(result.value);
}

}  // namespace

// Not inlined, any of them: the place of a trap is the return address of the
// call, in the formula that asked for the operation.
__attribute__((noinline)) Extended Add(Extended a, Extended b) {
  return Deliver(soft::Add(a.Fields(), b.Fields()), __builtin_return_address(0));
}

__attribute__((noinline)) Extended Subtract(Extended a, Extended b) {
  return Deliver(soft::Subtract(a.Fields(), b.Fields()), __builtin_return_address(0));
}

__attribute__((noinline)) Extended Multiply(Extended a, Extended b) {
  return Deliver(soft::Multiply(a.Fields(), b.Fields()), __builtin_return_address(0));
}

__attribute__((noinline)) Extended Divide(Extended a, Extended b) {
  return Deliver(soft::Divide(a.Fields(), b.Fields()), __builtin_return_address(0));
}

__attribute__((noinline)) soft::Order Compare(Extended a, Extended b) {
  const soft::Comparison comparison = soft::Compare(a.Fields(), b.Fields());
  TrapIfRaised(comparison.flags, __builtin_return_address(0));
  return comparison.order;
}

__attribute__((noinline)) void StoreDouble(double& target, Extended value) {
  const soft::DoubleResult stored = soft::ToDouble(value.Fields());
  TrapIfRaised(stored.flags, __builtin_return_address(0));
  target = stored.value;
}

__attribute__((noinline)) Extended SquareRoot(Extended x) {
  return Deliver(soft::SquareRoot(x.Fields()), __builtin_return_address(0));
}

__attribute__((noinline)) Extended ArcTangent2(Extended y, Extended x) {
  return Deliver(soft::ArcTangent2(y.Fields(), x.Fields()), __builtin_return_address(0));
}

__attribute__((noinline)) Extended Cosine(Extended x) {
  return Deliver(soft::Cosine(x.Fields()), __builtin_return_address(0));
}

__attribute__((noinline)) Extended Sine(Extended x) {
  return Deliver(soft::Sine(x.Fields()), __builtin_return_address(0));
}

Extended LoadPi() { return Scaled(0xC90FDAA22168C235, -62); }

}  // namespace intersect::arithmetic
