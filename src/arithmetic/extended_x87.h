// The extended type on the x87 unit: long double itself, under the control
// word that ResetFpu loads. Include arithmetic/extended.h, not this file.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

#include "arithmetic/exception_flags.h"
#include "arithmetic/extended_format.h"
#include "platform/x87.h"

namespace intersect::arithmetic {

namespace x87 = platform::x87;

// The program's policy as the unit's control word: a 64-bit significand
// rounded to nearest, the trapping exceptions unmasked, the others masked.
// The exception flags are the status word's bits, and each mask sits in
// its flag's place.
inline constexpr std::uint16_t kControlWord =
    x87::ControlWord(kAllExceptions & ~kTrappingExceptions);
static_assert(kControlWord == 0x1332);

class Extended {
 public:
  constexpr Extended() : x_(0.0L) {}
  // Exact: every double is an extended value.
  // cppcheck-suppress noExplicitConstructor
  constexpr Extended(double d) : x_(d) {}

  // Writes the fields straight into the value's memory: built in place, in a
  // result or a variable, the value does not pass through the unit, whose
  // 80-bit load would wait for the two stores of the fields.
  explicit Extended(ExtendedFields fields) { StoreFields(fields, &x_); }

  static constexpr Extended FromFields(ExtendedFields fields) {
    if (!std::is_constant_evaluated()) return Extended(fields);
    Layout layout{};
    for (int i = 0; i < 4; ++i) {
      layout.words[i] = static_cast<std::uint16_t>(fields.significand >> (16 * i));
    }
    layout.words[4] = fields.signExponent;
    return Of(std::bit_cast<long double>(layout));
  }

  ExtendedFields Fields() const { return LoadFields(&x_); }

  friend Extended operator+(Extended a, Extended b) { return Of(a.x_ + b.x_); }
  friend Extended operator-(Extended a, Extended b) { return Of(a.x_ - b.x_); }
  friend Extended operator*(Extended a, Extended b) { return Of(a.x_ * b.x_); }
  friend Extended operator/(Extended a, Extended b) { return Of(a.x_ / b.x_); }
  friend Extended operator-(Extended a) { return Of(-a.x_); }
  friend bool operator==(Extended a, Extended b) { return a.x_ == b.x_; }
  friend bool operator<(Extended a, Extended b) { return a.x_ < b.x_; }
  friend bool operator>(Extended a, Extended b) { return a.x_ > b.x_; }

  friend void StoreDouble(double& target, Extended value) { x87::StoreDouble(target, value.x_); }
  friend Extended SquareRoot(Extended x) { return Of(x87::SquareRoot(x.x_)); }
  friend Extended ArcTangent2(Extended y, Extended x) { return Of(x87::ArcTangent2(y.x_, x.x_)); }
  friend Extended Cosine(Extended x) { return Of(x87::Cosine(x.x_)); }
  friend Extended Sine(Extended x) { return Of(x87::Sine(x.x_)); }

 private:
  // The ten bytes of the value as they lie in memory, little-endian, and the
  // padding after: two bytes on 32-bit x86, six on x86-64. In 16-bit words,
  // because a 64-bit member would be aligned past the value on 32-bit Windows.
  struct Layout {
    std::uint16_t words[sizeof(long double) / 2];
  };
  static_assert(sizeof(Layout) == sizeof(long double));

  static constexpr Extended Of(long double x) {
    Extended e;
    e.x_ = x;
    return e;
  }

  long double x_;
};

// Empties the register stack, clears every flag and pending trap, and puts
// the program's policy in force.
inline void ResetFpu() { x87::ResetFpu(kControlWord); }

// Takes any trap still pending from the last arithmetic instruction now.
// The program's own results reach memory through StoreDouble, which waits
// by itself; code that must take a trap at a point of its choosing, as the
// tests and the fuzz targets do, calls this on either arithmetic.
inline void WaitFpu() { x87::WaitFpu(); }

}  // namespace intersect::arithmetic
