// The extended type in software, bit for bit the x87's under the program's
// policy (soft_float.h): for processors without the unit, and selectable on
// x86 for comparison. Include arithmetic/extended.h, not this file.
#pragma once

#include <cstdint>

#include "arithmetic/extended_format.h"
#include "arithmetic/soft/soft_float.h"

namespace intersect::arithmetic {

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
  constexpr Extended(double d) : fields_(WidenDouble(d)) {}

  constexpr explicit Extended(ExtendedFields fields) : fields_(fields) {}
  static constexpr Extended FromFields(ExtendedFields fields) { return Extended(fields); }

  constexpr ExtendedFields Fields() const { return fields_; }

  friend Extended operator+(Extended a, Extended b) { return Add(a, b); }
  friend Extended operator-(Extended a, Extended b) { return Subtract(a, b); }
  friend Extended operator*(Extended a, Extended b) { return Multiply(a, b); }
  friend Extended operator/(Extended a, Extended b) { return Divide(a, b); }
  // As fchs: the sign bit flipped, whatever the value.
  friend constexpr Extended operator-(Extended a) {
    a.fields_.signExponent ^= kSignBit;
    return a;
  }
  friend bool operator==(Extended a, Extended b) { return Compare(a, b) == soft::Order::kEqual; }
  friend bool operator<(Extended a, Extended b) { return Compare(a, b) == soft::Order::kLess; }
  friend bool operator>(Extended a, Extended b) { return Compare(a, b) == soft::Order::kGreater; }

 private:
  ExtendedFields fields_{0, 0};
};

// The software arithmetic has no state to set up: its rounding and its trap
// policy are fixed in the code.
inline void ResetFpu() {}

// Software traps are taken where they arise; nothing is ever pending.
inline void WaitFpu() {}

}  // namespace intersect::arithmetic
