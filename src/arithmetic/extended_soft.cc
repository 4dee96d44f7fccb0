#include "arithmetic/exception_flags.h"
#include "arithmetic/extended.h"
#include "platform/caller_place.h"
#include "platform/traps.h"

namespace intersect::arithmetic {
namespace {

using platform::TrapKind;

// An invalid operation is reported before a division by zero, and that
// before an overflow: one operation raises at most one of them, but the
// order is the unit's.
[[noreturn]] void RaiseTrap(unsigned flags, const void* place) {
  if ((flags & kInvalid) != 0) platform::RaiseTrap(TrapKind::kInvalidOperation, place);
  if ((flags & kZeroDivide) != 0) platform::RaiseTrap(TrapKind::kDivisionByZero, place);
  platform::RaiseTrap(TrapKind::kOverflow, place);
}

// Ends the program where a trapping condition was raised, as the unit under
// the program's control word would. Always inlined into the operation that
// calls it, so that the place it names is where that operation returns to,
// in the formula that asked for it (in the WebAssembly module, which knows
// no return addresses, the operation's own line); and asked for only on the
// way to a trap.
template <class Outcome>
[[gnu::always_inline]] inline void TrapIfRaised(const Outcome& outcome,
                                                platform::CallSite site = {}) {
  if ((outcome.flags & kTrappingExceptions) != 0)
    RaiseTrap(outcome.flags, INTERSECT_CALLER_PLACE(site));
}

[[gnu::always_inline]] inline Extended Delivered(const soft::Result& result,
                                                 platform::CallSite site = {}) {
  TrapIfRaised(result, site);
  return Extended(result.value);
}

}  // namespace

// Not inlined, any of them: each is the place its trap names.
__attribute__((noinline)) Extended Add(Extended a, Extended b) {
  return Delivered(soft::Add(a.Fields(), b.Fields()));
}

__attribute__((noinline)) Extended Subtract(Extended a, Extended b) {
  return Delivered(soft::Subtract(a.Fields(), b.Fields()));
}

__attribute__((noinline)) Extended Multiply(Extended a, Extended b) {
  return Delivered(soft::Multiply(a.Fields(), b.Fields()));
}

__attribute__((noinline)) Extended Divide(Extended a, Extended b) {
  return Delivered(soft::Divide(a.Fields(), b.Fields()));
}

__attribute__((noinline)) soft::Order Compare(Extended a, Extended b) {
  const soft::Comparison comparison = soft::Compare(a.Fields(), b.Fields());
  TrapIfRaised(comparison);
  return comparison.order;
}

__attribute__((noinline)) void StoreDouble(double& target, Extended value) {
  const soft::DoubleResult stored = soft::ToDouble(value.Fields());
  TrapIfRaised(stored);
  target = stored.value;
}

__attribute__((noinline)) Extended SquareRoot(Extended x) {
  return Delivered(soft::SquareRoot(x.Fields()));
}

__attribute__((noinline)) Extended ArcTangent2(Extended y, Extended x) {
  return Delivered(soft::ArcTangent2(y.Fields(), x.Fields()));
}

__attribute__((noinline)) Extended Cosine(Extended x) {
  return Delivered(soft::Cosine(x.Fields()));
}

__attribute__((noinline)) Extended Sine(Extended x) { return Delivered(soft::Sine(x.Fields())); }

}  // namespace intersect::arithmetic
