// The x87 unit, spoken to directly: the control word, the stores that must
// trap where they stand, the transcendental instructions and the status
// word's bits. Only the extended type of the x87 build
// (arithmetic/extended_x87.h) and the trap delivery of the platform speak to
// it.
#pragma once

#include <cstdint>

namespace intersect::platform::x87 {

// The stack-fault flag of the status word: an invalid operation that came
// from the register stack overflowing or running empty.
inline constexpr unsigned kStackFaultFlag = 0x40;

// Empties the register stack, clears every flag and pending trap, and loads
// `control`.
inline void ResetFpu(std::uint16_t control) {
  asm volatile("fninit\n\tfldcw %0" : : "m"(control) : "memory");
}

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

// pi rounded to extended, as the unit itself holds it.
inline long double LoadPi() {
  long double pi;
  asm("fldpi" : "=t"(pi));
  return pi;
}

}  // namespace intersect::platform::x87
