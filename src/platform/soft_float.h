// The x87's 80-bit extended arithmetic in software, for processors without
// the unit: the same bits and the same exception flags as the x87 under the
// control word 0x1332 (64-bit significand, rounding to nearest with ties to
// even), with every exception masked. Whether a flag ends the program is the
// caller's decision; these functions only compute.
#pragma once

#include <cstdint>

namespace intersect::platform::soft {

// An extended value as the x87 holds it: a sign, a 15-bit biased exponent
// (bias 16383) and a 64-bit significand whose top bit, the integer bit, is
// explicit. Denormals have exponent 0 and the integer bit clear.
struct Bits {
  std::uint64_t significand;
  std::uint16_t signExponent;  // sign in bit 15
};

// The exception flags, as the bits of the x87 status word.
enum Flag : unsigned {
  kInvalid = 0x01,
  kDenormal = 0x02,
  kZeroDivide = 0x04,
  kOverflow = 0x08,
  kUnderflow = 0x10,
  kInexact = 0x20,
};

// The x87's masked response and the flags it raises. With the invalid,
// zero-divide and overflow masks clear, a result with one of those flags is
// never delivered: the program ends instead.
struct Result {
  Bits value;
  unsigned flags;
};

Result Add(Bits a, Bits b);
Result Subtract(Bits a, Bits b);
Result Multiply(Bits a, Bits b);
Result Divide(Bits a, Bits b);  // a / b
Result SquareRoot(Bits a);

// Exact but for a signalling NaN, which is quieted with kInvalid.
Result FromDouble(double d);
Bits FromInt64(std::int64_t n);  // always exact

struct DoubleResult {
  double value;
  unsigned flags;
};

// The store into a double (fstp m64): one rounding to 53 bits, a denormal
// or zero below the double's range, kOverflow and infinity above it.
DoubleResult ToDouble(Bits a);

enum class Order { kLess, kEqual, kGreater, kUnordered };

// As fucomi: -0 equals +0; a NaN is unordered, and a signalling one raises
// kInvalid.
struct Comparison {
  Order order;
  unsigned flags;
};
Comparison Compare(Bits a, Bits b);

// The transcendental instructions, correctly rounded to 64 bits where the
// x87 is within an ulp of that: fpatan (the angle of the vector (x, y), in
// [-pi, pi]), fsin and fcos. Like the x87, fsin and fcos return an operand
// of magnitude 2^63 or more unchanged.
Result ArcTangent2(Bits y, Bits x);
Result Sine(Bits a);
Result Cosine(Bits a);

}  // namespace intersect::platform::soft
