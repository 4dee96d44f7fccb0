// The x87 itself as the oracle of the software arithmetic
// (src/arithmetic/soft/): one instruction on operands given as raw fields,
// any encoding the format has, the unnormals, pseudo-denormals, pseudo-NaNs
// and pseudo-infinities included, and the exception flags it raised. The
// same shapes as the software's results, so that the two compare field by
// field. For the differential runs and the fuzz target; x86 only.
//
// Each helper runs its instruction under platform::x87::ControlWordScope
// with every exception masked, on operands it loads itself, and stores and
// pops everything it pushed: the unit is left as it was found, and a long
// double the compiler keeps on the register stack around the call survives
// it. fldt and fstpt of the 80-bit format raise nothing themselves, so the
// flags read after the store are the instruction's.
#pragma once

#if !defined(__x86_64__) && !defined(__i386__)
#error "tests/arithmetic/x87_reference.h runs the x87's own instructions: x86 only"
#endif

#include <cstdint>

#include "arithmetic/soft/soft_float.h"
#include "platform/x87.h"

namespace intersect::arithmetic::x87_reference {

using platform::x87::ControlWordScope;
using platform::x87::kAllMasked;

using soft::Comparison;
using soft::Order;
using soft::Result;

// The four arithmetic instructions differ only in their mnemonic: st(0) = a,
// st(1) = b, and the result is a op b.
#define INTERSECT_X87_BINARY(name, mnemonic)                    \
  inline Result name(ExtendedFields a, ExtendedFields b) {      \
    const ControlWordScope masked(kAllMasked);                  \
    ExtendedFields r{};                                         \
    asm volatile("fldt %[b]\n\tfldt %[a]\n\t" mnemonic          \
                 " %%st(1), %%st\n\tfstpt %[r]\n\tfstp %%st(0)" \
                 : [r] "=m"(r)                                  \
                 : [a] "m"(a), [b] "m"(b));                     \
    return {r, masked.RaisedFlags()};                           \
  }

INTERSECT_X87_BINARY(Add, "fadd")
INTERSECT_X87_BINARY(Subtract, "fsub")
INTERSECT_X87_BINARY(Multiply, "fmul")
INTERSECT_X87_BINARY(Divide, "fdiv")

#undef INTERSECT_X87_BINARY

// fsqrt, fsin and fcos replace st(0) = a; fsin and fcos leave an operand of
// 2^63 or more as it is.
#define INTERSECT_X87_UNARY(name, mnemonic)                                             \
  inline Result name(ExtendedFields a) {                                                \
    const ControlWordScope masked(kAllMasked);                                          \
    ExtendedFields r{};                                                                 \
    asm volatile("fldt %[a]\n\t" mnemonic "\n\tfstpt %[r]" : [r] "=m"(r) : [a] "m"(a)); \
    return {r, masked.RaisedFlags()};                                                   \
  }

INTERSECT_X87_UNARY(SquareRoot, "fsqrt")
INTERSECT_X87_UNARY(Sine, "fsin")
INTERSECT_X87_UNARY(Cosine, "fcos")

#undef INTERSECT_X87_UNARY

// fpatan: the angle of the vector (x, y), st(1) = y over st(0) = x, popped
// to one result.
inline Result ArcTangent2(ExtendedFields y, ExtendedFields x) {
  const ControlWordScope masked(kAllMasked);
  ExtendedFields r{};
  asm volatile("fldt %[y]\n\tfldt %[x]\n\tfpatan\n\tfstpt %[r]"
               : [r] "=m"(r)
               : [y] "m"(y), [x] "m"(x));
  return {r, masked.RaisedFlags()};
}

// The load of a double (fldl), exact but for a signalling NaN.
inline Result FromDouble(double d) {
  const ControlWordScope masked(kAllMasked);
  ExtendedFields r{};
  asm volatile("fldl %[d]\n\tfstpt %[r]" : [r] "=m"(r) : [d] "m"(d));
  return {r, masked.RaisedFlags()};
}

// The load of a 64-bit integer (fildll), always exact.
inline Result FromInt64(std::int64_t n) {
  const ControlWordScope masked(kAllMasked);
  ExtendedFields r{};
  asm volatile("fildll %[n]\n\tfstpt %[r]" : [r] "=m"(r) : [n] "m"(n));
  return {r, masked.RaisedFlags()};
}

// A double as the bits the store wrote, so that NaNs compare too.
struct StoredDouble {
  std::uint64_t bits;
  unsigned flags;
};

// The store into a double (fstpl), where the rounding to 53 bits happens.
inline StoredDouble ToDouble(ExtendedFields a) {
  const ControlWordScope masked(kAllMasked);
  std::uint64_t bits = 0;
  asm volatile("fldt %[a]\n\tfstpl %[d]" : [d] "=m"(bits) : [a] "m"(a));
  return {bits, masked.RaisedFlags()};
}

// fucomi of st(0) = a with st(1) = b: ZF, PF and CF all set when unordered,
// CF for less, ZF for equal. The register-to-register pops after it raise
// nothing, and the flags are read before them.
inline Comparison Compare(ExtendedFields a, ExtendedFields b) {
  const ControlWordScope masked(kAllMasked);
  unsigned char zero = 0;
  unsigned char parity = 0;
  unsigned char carry = 0;
  asm volatile(
      "fldt %[b]\n\tfldt %[a]\n\tfucomi %%st(1), %%st\n\t"
      "setz %[z]\n\tsetp %[p]\n\tsetc %[c]\n\tfstp %%st(0)\n\tfstp %%st(0)"
      : [z] "=q"(zero), [p] "=q"(parity), [c] "=q"(carry)
      : [a] "m"(a), [b] "m"(b)
      : "cc");
  Order order = Order::kGreater;
  if (parity != 0)
    order = Order::kUnordered;
  else if (zero != 0)
    order = Order::kEqual;
  else if (carry != 0)
    order = Order::kLess;
  return {order, masked.RaisedFlags()};
}

}  // namespace intersect::arithmetic::x87_reference
