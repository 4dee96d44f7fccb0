// The software extended arithmetic (src/arithmetic/soft/) against its
// oracles, on operands taken raw from the input: every encoding of the
// 80-bit format, the unnormals, pseudo-denormals, pseudo-NaNs and
// pseudo-infinities included, and every bit pattern of a double or an int64.
//   - add, subtract, multiply, divide, sqrt, compare, the loads of a double
//     and an int64 and the store into a double: the value bits and all six
//     exception flags are the x87's own (tests/arithmetic/x87_reference.h);
//   - fpatan, fsin and fcos where MPFR computes them (no NaN and no
//     unsupported encoding among the operands, and for fsin and fcos a
//     magnitude below 2^63): the value and the flags are MPFR's, correctly
//     rounded (tests/arithmetic/mpfr_reference.h); the invalid, denormal,
//     zero-divide and overflow flags, which the operands decide and not the
//     rounding, are the x87's too; and fpatan is within one ulp of the
//     x87's. The x87's fsin and fcos reduce by a pi of about 66 bits, and
//     differ from the correctly rounded result by many ulps of a small one:
//     only their flags are held against the software. Everywhere else (a
//     NaN or an unsupported operand, fsin or fcos from 2^63 on) the x87
//     answers from its table, and value and flags are its own;
//   - PropagateNaN, for operands among which is a NaN or an unsupported
//     encoding: what fadd, fsub, fmul, fdiv and fpatan deliver for the two,
//     and fsqrt, fsin and fcos for the first alone.
// A disagreement prints the operation, its operands and both results in
// hex, then fails.
//
// Input layout, little-endian, missing bytes zero:
//   byte 0       the operation, modulo 13: 0 add, 1 subtract, 2 multiply,
//                3 divide, 4 sqrt, 5 compare, 6 from_double, 7 from_int64,
//                8 to_double, 9 atan2, 10 sin, 11 cos, 12 propagate_nan
//   bytes 1-10   the first operand, a (fpatan's y): 8 bytes of the
//                significand, then 2 of the sign and exponent
//   bytes 11-20  the second operand, b (fpatan's x), in the same layout
// from_double and from_int64 take bytes 1-8 as the double or the int64.
// The binary operations compute a op b.

#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "arithmetic/soft/soft_float.h"
#include "fuzz_support.h"
#include "tests/arithmetic/mpfr_reference.h"
#include "tests/arithmetic/x87_reference.h"
#include "tests/support/extended_fields.h"
#include "tests/support/soft_loads.h"

namespace intersect::fuzz {
namespace {

namespace soft = arithmetic::soft;
namespace mpfr = arithmetic::soft::reference;
namespace x87_reference = arithmetic::x87_reference;
using arithmetic::ExtendedClass;
using arithmetic::ExtendedFields;
using soft::Result;

// ---- The input ------------------------------------------------------------

struct Case {
  const char* name;
  int operands;  // extended operands; 0 for the loads, which take `word`
  ExtendedFields a;
  ExtendedFields b;
  std::uint64_t word;  // bytes 1-8: the loads' double or int64
};

// ---- Reports --------------------------------------------------------------

void PrintFields(const char* label, ExtendedFields x) {
  std::fprintf(stderr, " %s=%04X:%016" PRIX64, label, x.signExponent, x.significand);
}

void PrintCase(const Case& c) {
  std::fprintf(stderr, "%s", c.name);
  if (c.operands == 0) std::fprintf(stderr, " bits=%016" PRIX64, c.word);
  if (c.operands >= 1) PrintFields("a", c.a);
  if (c.operands >= 2) PrintFields("b", c.b);
}

void PrintResult(const char* label, Result r) {
  PrintFields(label, r.value);
  std::fprintf(stderr, " flags=%02X", r.flags);
}

// One line: the case, the oracle's result and the software's.
[[noreturn]] void Disagree(const Case& c, const char* oracle, Result expected, Result mine,
                           const char* what) {
  PrintCase(c);
  PrintResult(oracle, expected);
  PrintResult("soft", mine);
  std::fprintf(stderr, "\n");
  Fail(what);
}

bool Same(Result x, Result y) { return support::SameBits(x.value, y.value) && x.flags == y.flags; }

void RequireX87(const Case& c, Result x87, Result mine) {
  if (!Same(x87, mine)) Disagree(c, "x87", x87, mine, "the software differs from the x87");
}

// ---- The basic operations: the x87's bits and flags -----------------------

void CheckAdd(const Case& c) { RequireX87(c, x87_reference::Add(c.a, c.b), soft::Add(c.a, c.b)); }

void CheckSubtract(const Case& c) {
  RequireX87(c, x87_reference::Subtract(c.a, c.b), soft::Subtract(c.a, c.b));
}

void CheckMultiply(const Case& c) {
  RequireX87(c, x87_reference::Multiply(c.a, c.b), soft::Multiply(c.a, c.b));
}

void CheckDivide(const Case& c) {
  RequireX87(c, x87_reference::Divide(c.a, c.b), soft::Divide(c.a, c.b));
}

void CheckSquareRoot(const Case& c) {
  RequireX87(c, x87_reference::SquareRoot(c.a), soft::SquareRoot(c.a));
}

void CheckCompare(const Case& c) {
  const soft::Comparison x87 = x87_reference::Compare(c.a, c.b);
  const soft::Comparison mine = soft::Compare(c.a, c.b);
  if (x87.order == mine.order && x87.flags == mine.flags) return;
  // The orders as soft::Order counts them: less, equal, greater, unordered.
  PrintCase(c);
  std::fprintf(stderr, " x87=%d flags=%02X soft=%d flags=%02X\n", static_cast<int>(x87.order),
               x87.flags, static_cast<int>(mine.order), mine.flags);
  Fail("the software's comparison differs from the x87's");
}

void CheckFromDouble(const Case& c) {
  double d = 0;
  std::memcpy(&d, &c.word, sizeof d);
  RequireX87(c, x87_reference::FromDouble(d), support::FromDouble(d));
}

void CheckFromInt64(const Case& c) {
  const auto n = static_cast<std::int64_t>(c.word);
  RequireX87(c, x87_reference::FromInt64(n), Result{support::FromInt64(n), 0});
}

void CheckToDouble(const Case& c) {
  const x87_reference::StoredDouble x87 = x87_reference::ToDouble(c.a);
  const soft::DoubleResult mine = soft::ToDouble(c.a);
  std::uint64_t bits = 0;
  std::memcpy(&bits, &mine.value, sizeof bits);
  if (bits == x87.bits && mine.flags == x87.flags) return;
  PrintCase(c);
  std::fprintf(stderr, " x87=%016" PRIX64 " flags=%02X soft=%016" PRIX64 " flags=%02X\n", x87.bits,
               x87.flags, bits, mine.flags);
  Fail("the software's store into a double differs from the x87's");
}

// ---- The transcendentals: MPFR's bits, the x87's table ---------------------

// The flags that the operands decide, not the rounding: a correctly
// rounded result shares them with the x87's.
constexpr unsigned kOperandFlags =
    arithmetic::kInvalid | arithmetic::kDenormal | arithmetic::kZeroDivide | arithmetic::kOverflow;

// fsin and fcos leave a finite operand of 2^63 or more as it is, and an
// infinity is invalid: MPFR's sine is no oracle there.
bool BeyondReduction(ExtendedFields x) {
  return arithmetic::ExponentField(x) >= arithmetic::kExtendedBias + 63;
}

bool IsFinite(ExtendedFields x) {
  return arithmetic::ExponentField(x) != arithmetic::kExponentMask;
}

bool WithinOneUlp(ExtendedFields x, ExtendedFields y) {
  if (!IsFinite(x) || !IsFinite(y)) return support::SameBits(x, y);
  return support::UlpDistance(x, y) <= 1;
}

// Where MPFR computes: its bits and flags, and the x87's operand flags.
void RequireComputed(const Case& c, Result x87, Result reference, Result mine) {
  if (!Same(reference, mine)) {
    PrintCase(c);
    PrintResult("mpfr", reference);
    PrintResult("soft", mine);
    PrintResult("x87", x87);  // for the reader: where the unit stands
    std::fprintf(stderr, "\n");
    Fail("the software is not MPFR's correctly rounded result");
  }
  if (((x87.flags ^ mine.flags) & kOperandFlags) != 0)
    Disagree(c, "x87", x87, mine,
             "the software's invalid, denormal, zero-divide or overflow flag "
             "differs from the x87's");
}

void CheckArcTangent2(const Case& c) {
  const Result x87 = x87_reference::ArcTangent2(c.a, c.b);
  const Result mine = soft::ArcTangent2(c.a, c.b);
  if (support::IsNaNOrUnsupported(c.a) || support::IsNaNOrUnsupported(c.b))
    return RequireX87(c, x87, mine);
  RequireComputed(c, x87, mpfr::ArcTangent2(c.a, c.b), mine);
  if (!WithinOneUlp(x87.value, mine.value))
    Disagree(c, "x87", x87, mine, "the software's fpatan is more than an ulp from the x87's");
}

void CheckTrigonometric(const Case& c, Result x87, Result (*reference)(ExtendedFields),
                        Result mine) {
  if (support::IsNaNOrUnsupported(c.a) || BeyondReduction(c.a)) return RequireX87(c, x87, mine);
  RequireComputed(c, x87, reference(c.a), mine);
}

void CheckSine(const Case& c) {
  CheckTrigonometric(c, x87_reference::Sine(c.a), mpfr::Sine, soft::Sine(c.a));
}

void CheckCosine(const Case& c) {
  CheckTrigonometric(c, x87_reference::Cosine(c.a), mpfr::Cosine, soft::Cosine(c.a));
}

// ---- PropagateNaN: what every instruction delivers ------------------------

struct BinaryInstruction {
  const char* name;  // the case's, with the instruction that answers it
  Result (*run)(ExtendedFields, ExtendedFields);
};

constexpr BinaryInstruction kBinaryInstructions[] = {
    {"propagate_nan as fadd", x87_reference::Add},
    {"propagate_nan as fsub", x87_reference::Subtract},
    {"propagate_nan as fmul", x87_reference::Multiply},
    {"propagate_nan as fdiv", x87_reference::Divide},
    {"propagate_nan as fpatan", x87_reference::ArcTangent2},
};

struct UnaryInstruction {
  const char* name;
  Result (*run)(ExtendedFields);
};

constexpr UnaryInstruction kUnaryInstructions[] = {
    {"propagate_nan as fsqrt", x87_reference::SquareRoot},
    {"propagate_nan as fsin", x87_reference::Sine},
    {"propagate_nan as fcos", x87_reference::Cosine},
};

// Only for operands among which is a NaN or an unsupported encoding: for
// any others the function has nothing to say.
void CheckPropagateNaN(const Case& c) {
  if (support::IsNaNOrUnsupported(c.a) || support::IsNaNOrUnsupported(c.b)) {
    const Result mine = soft::PropagateNaN(c.a, c.b);
    for (const BinaryInstruction& instruction : kBinaryInstructions)
      RequireX87({instruction.name, 2, c.a, c.b, c.word}, instruction.run(c.a, c.b), mine);
  }
  if (support::IsNaNOrUnsupported(c.a)) {
    const Result mine = soft::PropagateNaN(c.a, c.a);
    for (const UnaryInstruction& instruction : kUnaryInstructions)
      RequireX87({instruction.name, 1, c.a, c.a, c.word}, instruction.run(c.a), mine);
  }
}

// ---- The operations, in the order of the input's first byte ---------------

struct Operation {
  const char* name;
  int operands;
  void (*check)(const Case&);
};

constexpr Operation kOperations[] = {
    {"add", 2, CheckAdd},
    {"subtract", 2, CheckSubtract},
    {"multiply", 2, CheckMultiply},
    {"divide", 2, CheckDivide},
    {"sqrt", 1, CheckSquareRoot},
    {"compare", 2, CheckCompare},
    {"from_double", 0, CheckFromDouble},
    {"from_int64", 0, CheckFromInt64},
    {"to_double", 1, CheckToDouble},
    {"atan2", 2, CheckArcTangent2},
    {"sin", 1, CheckSine},
    {"cos", 1, CheckCosine},
    {"propagate_nan", 2, CheckPropagateNaN},
};
constexpr std::size_t kOperationCount = sizeof kOperations / sizeof kOperations[0];

}  // namespace
}  // namespace intersect::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace intersect::fuzz;
  if (size == 0) return 0;
  std::uint8_t bytes[20] = {};
  for (std::size_t i = 1; i < size && i <= sizeof bytes; ++i) bytes[i - 1] = data[i];
  const Operation& operation = kOperations[data[0] % kOperationCount];
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  namespace arithmetic = intersect::arithmetic;
  const Case c{operation.name, operation.operands, arithmetic::LoadFields(bytes),
               arithmetic::LoadFields(bytes + arithmetic::kExtendedBytes), word};
  operation.check(c);
  // The x87 helpers give the unit back as they found it; this makes sure
  // the engine's own code meets the unit's defaults, every exception masked.
  intersect::platform::x87::Initialize();
  return 0;
}
