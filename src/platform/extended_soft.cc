#include "platform/extended.h"
#include "platform/traps.h"

namespace intersect::platform {
namespace {

// The conditions that the program's policy traps on; the other three flags
// are silent, as under the x87's control word.
constexpr unsigned kTrapping = soft::kInvalid | soft::kZeroDivide | soft::kOverflow;

// An invalid operation is reported before a division by zero, and that
// before an overflow: one operation raises at most one of them, but the
// order is the unit's.
TrapKind KindOf(unsigned flags) {
  if ((flags & soft::kInvalid) != 0) return TrapKind::kInvalidOperation;
  if ((flags & soft::kZeroDivide) != 0) return TrapKind::kDivisionByZero;
  return TrapKind::kOverflow;
}

Extended Checked(soft::Result result, const void* place) {
  if ((result.flags & kTrapping) != 0) RaiseTrap(KindOf(result.flags), place);
  return Extended::FromFields({result.value.signExponent, result.value.significand});
}

}  // namespace

// Not inlined, any of them: the place of a trap is the return address of the
// call, in the formula that asked for the operation.
__attribute__((noinline)) Extended Add(Extended a, Extended b) {
  return Checked(soft::Add(a.Bits(), b.Bits()), __builtin_return_address(0));
}

__attribute__((noinline)) Extended Subtract(Extended a, Extended b) {
  return Checked(soft::Subtract(a.Bits(), b.Bits()), __builtin_return_address(0));
}

__attribute__((noinline)) Extended Multiply(Extended a, Extended b) {
  return Checked(soft::Multiply(a.Bits(), b.Bits()), __builtin_return_address(0));
}

__attribute__((noinline)) Extended Divide(Extended a, Extended b) {
  return Checked(soft::Divide(a.Bits(), b.Bits()), __builtin_return_address(0));
}

__attribute__((noinline)) soft::Order Compare(Extended a, Extended b) {
  const soft::Comparison comparison = soft::Compare(a.Bits(), b.Bits());
  if ((comparison.flags & kTrapping) != 0) {
    RaiseTrap(KindOf(comparison.flags), __builtin_return_address(0));
  }
  return comparison.order;
}

__attribute__((noinline)) void StoreDouble(double& target, Extended value) {
  const soft::DoubleResult stored = soft::ToDouble(value.Bits());
  if ((stored.flags & kTrapping) != 0) RaiseTrap(KindOf(stored.flags), __builtin_return_address(0));
  target = stored.value;
}

__attribute__((noinline)) Extended SquareRoot(Extended x) {
  return Checked(soft::SquareRoot(x.Bits()), __builtin_return_address(0));
}

__attribute__((noinline)) Extended ArcTangent2(Extended y, Extended x) {
  return Checked(soft::ArcTangent2(y.Bits(), x.Bits()), __builtin_return_address(0));
}

__attribute__((noinline)) Extended Cosine(Extended x) {
  return Checked(soft::Cosine(x.Bits()), __builtin_return_address(0));
}

__attribute__((noinline)) Extended Sine(Extended x) {
  return Checked(soft::Sine(x.Bits()), __builtin_return_address(0));
}

Extended LoadPi() { return Scaled(0xC90FDAA22168C235, -62); }

}  // namespace intersect::platform
