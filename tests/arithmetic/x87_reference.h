// The x87 itself as the oracle of the software arithmetic
// (src/arithmetic/soft/): one instruction on operands given as raw fields,
// any encoding the format has, the unnormals, pseudo-denormals, pseudo-NaNs
// and pseudo-infinities included, and the exception flags it raised. The
// same shapes as the software's results, so that the two compare field by
// field. For the differential runs and the fuzz target; x86 only.
//
// Each helper saves the caller's control word, loads one with every
// exception masked, clears the flags, runs its instruction on operands it
// loads itself, reads the status word, stores and pops everything it
// pushed, clears the flags again and gives the control word back: the unit
// is left as it was found, and a long double the compiler keeps on the
// register stack around the call survives it. fldt and fstpt of the 80-bit
// format raise nothing themselves.
#pragma once

#if !defined(__x86_64__) && !defined(__i386__)
#error "tests/arithmetic/x87_reference.h runs the x87's own instructions: x86 only"
#endif

#include <cstdint>

#include "arithmetic/soft/soft_float.h"

namespace intersect::arithmetic::x87_reference {

// Every exception masked, 64-bit precision, rounding to nearest-even: the
// program's control word 0x1332 with its masks all set. Bit 6 is reserved
// and bit 12 ignored since the 387, so 0x133F computes the same.
inline constexpr std::uint16_t kMaskedControl = 0x137F;
inline constexpr unsigned kFlagMask = 0x3F;

// What every helper's assembly starts and ends with; %[saved] and %[cw] are
// its operands.
#define INTERSECT_X87_ENTER "fnstcw %[saved]\n\tfldcw %[cw]\n\tfnclex\n\t"
#define INTERSECT_X87_LEAVE "\n\tfnclex\n\tfldcw %[saved]"

using soft::Comparison;
using soft::Order;
using soft::Result;

// The four arithmetic instructions differ only in their mnemonic: st(0) = a,
// st(1) = b, and the result is a op b.
#define INTERSECT_X87_BINARY(name, mnemonic)                                               \
  inline Result name(ExtendedFields a, ExtendedFields b) {                                 \
    ExtendedFields r{};                                                                    \
    std::uint16_t saved = 0;                                                               \
    std::uint16_t status = 0;                                                              \
    asm volatile(                                                                          \
        INTERSECT_X87_ENTER                                                                \
        "fldt %[b]\n\tfldt %[a]\n\t" mnemonic                                              \
        " %%st(1), %%st\n\tfnstsw %[sw]\n\tfstpt %[r]\n\tfstp %%st(0)" INTERSECT_X87_LEAVE \
        : [r] "=m"(r), [sw] "=m"(status), [saved] "=m"(saved)                              \
        : [a] "m"(a), [b] "m"(b), [cw] "m"(kMaskedControl));                               \
    return {r, status & kFlagMask};                                                        \
  }

INTERSECT_X87_BINARY(Add, "fadd")
INTERSECT_X87_BINARY(Subtract, "fsub")
INTERSECT_X87_BINARY(Multiply, "fmul")
INTERSECT_X87_BINARY(Divide, "fdiv")

#undef INTERSECT_X87_BINARY

// fsqrt, fsin and fcos replace st(0) = a; fsin and fcos leave an operand of
// 2^63 or more as it is.
#define INTERSECT_X87_UNARY(name, mnemonic)                                               \
  inline Result name(ExtendedFields a) {                                                  \
    ExtendedFields r{};                                                                   \
    std::uint16_t saved = 0;                                                              \
    std::uint16_t status = 0;                                                             \
    asm volatile(INTERSECT_X87_ENTER "fldt %[a]\n\t" mnemonic                             \
                                     "\n\tfnstsw %[sw]\n\tfstpt %[r]" INTERSECT_X87_LEAVE \
                 : [r] "=m"(r), [sw] "=m"(status), [saved] "=m"(saved)                    \
                 : [a] "m"(a), [cw] "m"(kMaskedControl));                                 \
    return {r, status & kFlagMask};                                                       \
  }

INTERSECT_X87_UNARY(SquareRoot, "fsqrt")
INTERSECT_X87_UNARY(Sine, "fsin")
INTERSECT_X87_UNARY(Cosine, "fcos")

#undef INTERSECT_X87_UNARY

// fpatan: the angle of the vector (x, y), st(1) = y over st(0) = x, popped
// to one result.
inline Result ArcTangent2(ExtendedFields y, ExtendedFields x) {
  ExtendedFields r{};
  std::uint16_t saved = 0;
  std::uint16_t status = 0;
  asm volatile(INTERSECT_X87_ENTER
               "fldt %[y]\n\tfldt %[x]\n\tfpatan\n\tfnstsw %[sw]\n\tfstpt %[r]" INTERSECT_X87_LEAVE
               : [r] "=m"(r), [sw] "=m"(status), [saved] "=m"(saved)
               : [y] "m"(y), [x] "m"(x), [cw] "m"(kMaskedControl));
  return {r, status & kFlagMask};
}

// The load of a double (fldl), exact but for a signalling NaN.
inline Result FromDouble(double d) {
  ExtendedFields r{};
  std::uint16_t saved = 0;
  std::uint16_t status = 0;
  asm volatile(INTERSECT_X87_ENTER "fldl %[d]\n\tfnstsw %[sw]\n\tfstpt %[r]" INTERSECT_X87_LEAVE
               : [r] "=m"(r), [sw] "=m"(status), [saved] "=m"(saved)
               : [d] "m"(d), [cw] "m"(kMaskedControl));
  return {r, status & kFlagMask};
}

// The load of a 64-bit integer (fildll), always exact.
inline Result FromInt64(std::int64_t n) {
  ExtendedFields r{};
  std::uint16_t saved = 0;
  std::uint16_t status = 0;
  asm volatile(INTERSECT_X87_ENTER "fildll %[n]\n\tfnstsw %[sw]\n\tfstpt %[r]" INTERSECT_X87_LEAVE
               : [r] "=m"(r), [sw] "=m"(status), [saved] "=m"(saved)
               : [n] "m"(n), [cw] "m"(kMaskedControl));
  return {r, status & kFlagMask};
}

// A double as the bits the store wrote, so that NaNs compare too.
struct StoredDouble {
  std::uint64_t bits;
  unsigned flags;
};

// The store into a double (fstpl), where the rounding to 53 bits happens.
inline StoredDouble ToDouble(ExtendedFields a) {
  std::uint64_t bits = 0;
  std::uint16_t saved = 0;
  std::uint16_t status = 0;
  asm volatile(INTERSECT_X87_ENTER "fldt %[a]\n\tfstpl %[d]\n\tfnstsw %[sw]" INTERSECT_X87_LEAVE
               : [d] "=m"(bits), [sw] "=m"(status), [saved] "=m"(saved)
               : [a] "m"(a), [cw] "m"(kMaskedControl));
  return {bits, status & kFlagMask};
}

// fucomi of st(0) = a with st(1) = b: ZF, PF and CF all set when unordered,
// CF for less, ZF for equal. The register-to-register pops after it raise
// nothing, and the flags are read before them.
inline Comparison Compare(ExtendedFields a, ExtendedFields b) {
  std::uint16_t saved = 0;
  std::uint16_t status = 0;
  unsigned char zero = 0;
  unsigned char parity = 0;
  unsigned char carry = 0;
  asm volatile(
      INTERSECT_X87_ENTER
      "fldt %[b]\n\tfldt %[a]\n\tfucomi %%st(1), %%st\n\t"
      "fnstsw %[sw]\n\tsetz %[z]\n\tsetp %[p]\n\tsetc %[c]\n\t"
      "fstp %%st(0)\n\tfstp %%st(0)" INTERSECT_X87_LEAVE
      : [sw] "=m"(status), [saved] "=m"(saved), [z] "=q"(zero), [p] "=q"(parity), [c] "=q"(carry)
      : [a] "m"(a), [b] "m"(b), [cw] "m"(kMaskedControl)
      : "cc");
  Order order = Order::kGreater;
  if (parity != 0)
    order = Order::kUnordered;
  else if (zero != 0)
    order = Order::kEqual;
  else if (carry != 0)
    order = Order::kLess;
  return {order, status & kFlagMask};
}

#undef INTERSECT_X87_ENTER
#undef INTERSECT_X87_LEAVE

}  // namespace intersect::arithmetic::x87_reference
