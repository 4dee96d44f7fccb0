// The x87 unit, spoken to directly: its control word and status word, the
// stores that must trap where they stand, and the transcendental
// instructions. Only the extended type of the x87 build
// (arithmetic/extended_x87.h), the trap delivery of the platform, and the
// tests' and fuzz targets' oracles speak to it.
#pragma once

#include <cstdint>

namespace intersect::platform::x87 {

// ---- The control word ---------------------------------------------------

// Bits 0 to 5: a mask for each exception, in the places of its flag in the
// status word. A masked exception gets the unit's default response (a NaN,
// an infinity, a denormal); an unmasked one traps.
inline constexpr std::uint16_t kExceptionMasks = 0x003F;
// Bits 8 and 9, precision control: 11 rounds every result to a 64-bit
// significand, the format's own.
inline constexpr std::uint16_t kPrecision64 = 0x0300;
// Bits 10 and 11, rounding control: 00 rounds to nearest, ties to even.
inline constexpr std::uint16_t kRoundingControl = 0x0C00;
// Bit 12, infinity control: the 8087's projective infinity, ignored since
// the 80387 but set by custom.
inline constexpr std::uint16_t kInfinityControl = 0x1000;

// The control word of a 64-bit significand rounded to nearest (rounding
// control 00), with the exceptions in `masked` (bits 0 to 5) masked and the
// others trapping.
//   0x32 (all but invalid, zero divide, overflow) -> 0x1332
constexpr std::uint16_t ControlWord(unsigned masked) {
  return kInfinityControl | kPrecision64 | (masked & kExceptionMasks);
}
static_assert((ControlWord(0) & kRoundingControl) == 0);

// Every exception masked: the unit computes and only raises flags.
inline constexpr std::uint16_t kAllMasked = ControlWord(kExceptionMasks);
static_assert(kAllMasked == 0x133F);

// ---- The status word ----------------------------------------------------

// Bits 0 to 5: the exception flags, raised by the instructions and kept
// until cleared (invalid operation, denormal operand, zero divide,
// overflow, underflow, inexact result).
inline constexpr std::uint16_t kExceptionFlags = 0x003F;
// Bit 6: the stack fault, an invalid operation that came from the register
// stack overflowing or running empty.
inline constexpr std::uint16_t kStackFaultFlag = 0x0040;
// Bit 7, the error summary, and bit 15, busy, its copy: set while the flag
// of an unmasked exception is, that is while its trap is pending for the
// next waiting instruction.
inline constexpr std::uint16_t kErrorSummary = 0x0080;
inline constexpr std::uint16_t kBusy = 0x8000;
// What a saved status word must lose for the state to be restored without
// its pending trap.
inline constexpr std::uint16_t kPendingTrap =
    kBusy | kErrorSummary | kStackFaultFlag | kExceptionFlags;
static_assert(kPendingTrap == 0x80FF);

// ---- The unit's state ---------------------------------------------------

// Empties the register stack, clears every flag and pending trap, and loads
// the unit's default control word, every exception masked (0x037F).
inline void Initialize() { asm volatile("fninit" : : : "memory"); }

// The same, then loads `control`.
inline void ResetFpu(std::uint16_t control) {
  asm volatile("fninit\n\tfldcw %0" : : "m"(control) : "memory");
}

// Loads `control`, with every flag cleared, for as long as it lives; then
// clears the flags again and gives back the control word it found. The
// register stack is not touched: a value held there around the scope
// survives it.
class ControlWordScope {
 public:
  explicit ControlWordScope(std::uint16_t control) {
    asm volatile("fnstcw %0\n\tfnclex\n\tfldcw %1" : "=m"(saved_) : "m"(control) : "memory");
  }
  ~ControlWordScope() { asm volatile("fnclex\n\tfldcw %0" : : "m"(saved_) : "memory"); }
  ControlWordScope(const ControlWordScope&) = delete;
  ControlWordScope& operator=(const ControlWordScope&) = delete;

  // The exception flags raised since the scope began (bits 0 to 5).
  unsigned RaisedFlags() const {
    std::uint16_t status = 0;
    asm volatile("fnstsw %0" : "=m"(status) : : "memory");
    return status & kExceptionFlags;
  }

 private:
  std::uint16_t saved_ = 0;
};

// ---- Instructions -------------------------------------------------------

// Rounds `value` to double at a real store into `target`. A trap flagged by
// this store (an overflow) or still pending from the arithmetic before it is
// taken here, at this very store, and not at some later x87 instruction.
inline void StoreDouble(double& target, long double value) {
  asm volatile("fstpl %0\n\tfwait" : "=m"(target) : "t"(value) : "st", "memory");
}

// Correctly rounded square root; a negative operand is the invalid-operation
// trap.
inline long double SquareRoot(long double x) {
  long double root;
  asm volatile("fsqrt" : "=t"(root) : "0"(x));
  return root;
}

// The angle of the vector (x, y) in radians, in [-pi, pi].
inline long double ArcTangent2(long double y, long double x) {
  long double angle;
  asm volatile("fpatan" : "=t"(angle) : "0"(x), "u"(y) : "st(1)");
  return angle;
}

// Cosine and sine for |x| < 2^63, the range the instructions reduce themselves.
inline long double Cosine(long double x) {
  long double result;
  asm volatile("fcos" : "=t"(result) : "0"(x));
  return result;
}

inline long double Sine(long double x) {
  long double result;
  asm volatile("fsin" : "=t"(result) : "0"(x));
  return result;
}

// Takes any trap still pending from the last arithmetic instruction now.
inline void WaitFpu() { asm volatile("fwait" : : : "memory"); }

}  // namespace intersect::platform::x87
