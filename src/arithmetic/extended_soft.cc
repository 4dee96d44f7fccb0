#include "arithmetic/exception_flags.h"
#include "arithmetic/extended.h"
#include "platform/caller_place.h"
#include "platform/traps.h"

namespace intersect::arithmetic {
namespace {

using platform::TrapKind;

bool Traps(unsigned flags) { return (flags & kTrappingExceptions) != 0; }

// An invalid operation is reported before a division by zero, and that
// before an overflow: one operation raises at most one of them, but the
// order is the unit's.
[[noreturn]] void RaiseTrap(unsigned flags, const void* place) {
  if ((flags & kInvalid) != 0) platform::RaiseTrap(TrapKind::kInvalidOperation, place);
  if ((flags & kZeroDivide) != 0) platform::RaiseTrap(TrapKind::kDivisionByZero, place);
  platform::RaiseTrap(TrapKind::kOverflow, place);
}

}  // namespace

// Not inlined, any of them: the place of a trap is where the call returns
// to, in the formula that asked for the operation, as the unit under the
// program's control word would end the program there.
__attribute__((noinline)) Extended Add(Extended a, Extended b) {
  const soft::Result r = soft::Add(a.Fields(), b.Fields());
  if (Traps(r.flags)) RaiseTrap(r.flags, INTERSECT_CALLER_PLACE());
  return Extended(r.value);
}

__attribute__((noinline)) Extended Subtract(Extended a, Extended b) {
  const soft::Result r = soft::Subtract(a.Fields(), b.Fields());
  if (Traps(r.flags)) RaiseTrap(r.flags, INTERSECT_CALLER_PLACE());
  return Extended(r.value);
}

__attribute__((noinline)) Extended Multiply(Extended a, Extended b) {
  const soft::Result r = soft::Multiply(a.Fields(), b.Fields());
  if (Traps(r.flags)) RaiseTrap(r.flags, INTERSECT_CALLER_PLACE());
  return Extended(r.value);
}

__attribute__((noinline)) Extended Divide(Extended a, Extended b) {
  const soft::Result r = soft::Divide(a.Fields(), b.Fields());
  if (Traps(r.flags)) RaiseTrap(r.flags, INTERSECT_CALLER_PLACE());
  return Extended(r.value);
}

__attribute__((noinline)) soft::Order Compare(Extended a, Extended b) {
  const soft::Comparison c = soft::Compare(a.Fields(), b.Fields());
  if (Traps(c.flags)) RaiseTrap(c.flags, INTERSECT_CALLER_PLACE());
  return c.order;
}

__attribute__((noinline)) void StoreDouble(double& target, Extended value) {
  const soft::DoubleResult r = soft::ToDouble(value.Fields());
  if (Traps(r.flags)) RaiseTrap(r.flags, INTERSECT_CALLER_PLACE());
  target = r.value;
}

__attribute__((noinline)) Extended SquareRoot(Extended x) {
  const soft::Result r = soft::SquareRoot(x.Fields());
  if (Traps(r.flags)) RaiseTrap(r.flags, INTERSECT_CALLER_PLACE());
  return Extended(r.value);
}

__attribute__((noinline)) Extended ArcTangent2(Extended y, Extended x) {
  const soft::Result r = soft::ArcTangent2(y.Fields(), x.Fields());
  if (Traps(r.flags)) RaiseTrap(r.flags, INTERSECT_CALLER_PLACE());
  return Extended(r.value);
}

__attribute__((noinline)) Extended Cosine(Extended x) {
  const soft::Result r = soft::Cosine(x.Fields());
  if (Traps(r.flags)) RaiseTrap(r.flags, INTERSECT_CALLER_PLACE());
  return Extended(r.value);
}

__attribute__((noinline)) Extended Sine(Extended x) {
  const soft::Result r = soft::Sine(x.Fields());
  if (Traps(r.flags)) RaiseTrap(r.flags, INTERSECT_CALLER_PLACE());
  return Extended(r.value);
}

Extended LoadPi() { return Scaled(0xC90FDAA22168C235, -62); }

}  // namespace intersect::arithmetic
