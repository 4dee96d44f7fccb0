// The extended type in software, bit for bit the x87's under the program's
// policy (soft_float.h): for processors without the unit, and selectable on
// x86 for comparison. Include platform/extended.h, not this file.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/integer_scaling.h"
#include "platform/soft_float.h"

namespace intersect::platform {

class Extended;

// Each operation that can meet a trapping condition is a call of its own, so
// that the trap is reported at the place of the operation in the program.
Extended Add(Extended a, Extended b);
Extended Subtract(Extended a, Extended b);
Extended Multiply(Extended a, Extended b);
Extended Divide(Extended a, Extended b);
soft::Order Compare(Extended a, Extended b);

class Extended {
 public:
  constexpr Extended() = default;
  // Exact: every double is an extended value.
  // cppcheck-suppress noExplicitConstructor
  constexpr Extended(double d) : bits_(Widen(d)) {}  // NOLINT(google-explicit-constructor)

  constexpr explicit Extended(ExtendedFields fields)
      : bits_{fields.significand, fields.signExponent} {}
  static constexpr Extended FromFields(ExtendedFields fields) { return Extended(fields); }

  constexpr ExtendedFields Fields() const { return {bits_.signExponent, bits_.significand}; }
  constexpr soft::Bits Bits() const { return bits_; }

  friend Extended operator+(Extended a, Extended b) { return Add(a, b); }
  friend Extended operator-(Extended a, Extended b) { return Subtract(a, b); }
  friend Extended operator*(Extended a, Extended b) { return Multiply(a, b); }
  friend Extended operator/(Extended a, Extended b) { return Divide(a, b); }
  // As fchs: the sign bit flipped, whatever the value.
  friend constexpr Extended operator-(Extended a) {
    a.bits_.signExponent ^= 0x8000;
    return a;
  }
  friend bool operator==(Extended a, Extended b) { return Compare(a, b) == soft::Order::kEqual; }
  friend bool operator<(Extended a, Extended b) { return Compare(a, b) == soft::Order::kLess; }
  friend bool operator>(Extended a, Extended b) { return Compare(a, b) == soft::Order::kGreater; }
  friend bool operator<=(Extended a, Extended b) { return a < b || a == b; }
  friend bool operator>=(Extended a, Extended b) { return a > b || a == b; }

 private:
  // A double's fields moved into the wider ones; a denormal double becomes a
  // normal extended value, as the x87's load makes it.
  static constexpr soft::Bits Widen(double d) {
    const auto bits = std::bit_cast<std::uint64_t>(d);
    const auto sign = static_cast<std::uint16_t>((bits >> 48) & 0x8000);
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
    if (exponent == 0x7FF)
      return {kIntegerBit | fraction << 11, static_cast<std::uint16_t>(sign | 0x7FFF)};
    if (exponent != 0) {
      return {kIntegerBit | fraction << 11,
              static_cast<std::uint16_t>(sign | (exponent - 1023 + kExtendedBias))};
    }
    if (fraction == 0) return {0, sign};
    const int shift = std::countl_zero(fraction);
    return {fraction << shift,
            static_cast<std::uint16_t>(sign | (kExtendedBias + 63 - shift - 1074))};
  }

  soft::Bits bits_{0, 0};
};

// In integers where the compiler has 128-bit ones (see integer_scaling.h),
// else by the software division and multiplication.
inline Extended ScaleIntegerByPowerOfTen(std::uint64_t m, int n) {
  const BinaryValue x = FromInteger(m);
  const int power = n < 0 ? -n : n;
  if (!kIntegerScaling) {
    const Extended scale(FieldsOf(FromInteger(IntegerPowerOfTen(power)), false));
    const Extended value(FieldsOf(x, false));
    return n < 0 ? value / scale : value * scale;
  }
  return Extended(
      FieldsOf(n < 0 ? DivideByPowerOfTen(x, power) : MultiplyByPowerOfTen(x, power), false));
}

// The software arithmetic has no state to set up: its rounding and its trap
// policy are fixed in the code.
inline void ResetFpu() {}

// The host's own floating point was never touched.
inline void ReleaseFpu() {}

// Software traps are taken where they arise; nothing is ever pending.
inline void WaitFpu() {}

}  // namespace intersect::platform
