// The software fpatan, fsin and fcos (src/arithmetic/soft/soft_transcendental.cc)
// against MPFR and against the x87 of this processor, on millions of
// arguments drawn from a seed: the ranges the program feeds them (the angle
// of (sqrt(1 - x^2), x), the angle of (y, 1) over every magnitude, sines and
// cosines of angles in [0, 2pi] and beyond) and a table of special operands.
//
// The software results must be MPFR's, correctly rounded, bit for bit and
// flag for flag, wherever MPFR computes (every operand but NaNs, unsupported
// encodings and fsin or fcos from 2^63 on). The x87's fsin, fcos and fpatan
// are not always correctly rounded, so differences from it in the last bit
// are expected and reported, not hidden. The exit code is 1 for any
// difference from MPFR, for an fpatan more than one ulp from the x87, for
// any difference in the invalid, denormal, zero-divide or overflow flags,
// and for any difference at all on the special operands; the x87's own
// error in fsin and fcos (its short pi) is reported with its size.
//
//   transcendental_differential [seed]   (x86-64 only)
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "arithmetic/soft/soft_float.h"
#include "mpfr_reference.h"
#include "tests/support/extended_fields.h"
#include "x87_reference.h"

namespace arithmetic = intersect::arithmetic;
namespace soft = intersect::arithmetic::soft;
namespace reference = intersect::arithmetic::soft::reference;
// The x87 runs with every exception masked, where the program's control
// word 0x1332 would trap, at the same precision and rounding.
namespace x87_reference = intersect::arithmetic::x87_reference;
using intersect::arithmetic::ExtendedFields;
using intersect::arithmetic::kExponentMask;
using intersect::arithmetic::kExtendedBias;
using intersect::arithmetic::kIntegerBit;
using soft::Result;
namespace support = intersect::support;

namespace {

// ---- Values ---------------------------------------------------------------

ExtendedFields FromLong(long double v) { return arithmetic::LoadFields(&v); }

long double ToLong(ExtendedFields b) {
  long double v = 0;
  arithmetic::StoreFields(b, &v);
  return v;
}

// sign * significand * 2^(exponent - 63) for a normal exponent; below the
// normal range the significand is shifted into a denormal.
ExtendedFields Make(bool negative, int exponent, std::uint64_t significand) {
  significand |= kIntegerBit;
  int biased = exponent + kExtendedBias;
  if (biased < 1) {
    const int shift = 1 - biased;
    significand = shift > 63 ? 0 : significand >> shift;
    biased = 0;
  }
  return arithmetic::WithSign(negative, biased, significand);
}

bool IsFinite(ExtendedFields a) { return arithmetic::ExponentField(a) != kExponentMask; }

// ---- Tallies --------------------------------------------------------------

constexpr unsigned kHardFlags =
    arithmetic::kInvalid | arithmetic::kDenormal | arithmetic::kZeroDivide | arithmetic::kOverflow;

struct Tally {
  Tally(std::string n, bool e) : name(std::move(n)), exact(e) {}
  std::string name;
  bool exact;  // special operands: every bit and flag must agree
  long compared = 0;
  long differing = 0;
  long oneUlp = 0;
  arithmetic::Wide worstUlps = 0;
  long hardFlagMismatches = 0;
  long softFlagMismatches = 0;  // inexact, underflow
  long againstMpfr = 0;
  long differFromMpfr = 0;
  long failures = 0;
  std::string firstFailure;
  long double worstAbsolute = 0;  // |x87 - soft|, for finite results
};

std::string Hex(ExtendedFields a) {
  char text[32];
  std::snprintf(text, sizeof text, "%04x:%016" PRIx64, a.signExponent, a.significand);
  return text;
}

std::string Flags(unsigned flags) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x", flags);
  return text;
}

arithmetic::Wide Ulps(ExtendedFields a, ExtendedFields b) {
  if (!IsFinite(a) || !IsFinite(b)) {
    return a.significand == b.significand ? 0 : arithmetic::Wide{1} << 100;
  }
  return support::UlpDistance(a, b);
}

// Operands that the x87 answers from its table rather than by computing:
// there every bit and flag must agree. fsin and fcos leave an operand of
// 2^63 or more as it is.
bool IsTabled(ExtendedFields a, bool trigonometric) {
  const int exponent = arithmetic::ExponentField(a);
  return exponent == kExponentMask || (a.significand & kIntegerBit) == 0 ||
         (trigonometric && exponent >= kExtendedBias + 63);
}

void Note(Tally& t, const std::string& operands, Result x87, Result mine, bool tabled) {
  ++t.compared;
  if (IsFinite(x87.value) && IsFinite(mine.value)) {
    const long double gap = __builtin_fabsl(ToLong(x87.value) - ToLong(mine.value));
    if (gap > t.worstAbsolute) t.worstAbsolute = gap;
  }
  const bool same = support::SameBits(x87.value, mine.value);
  const arithmetic::Wide ulps = same ? 0 : Ulps(x87.value, mine.value);
  if (!same) ++t.differing;
  if (ulps == 1) ++t.oneUlp;
  if (ulps > t.worstUlps) t.worstUlps = ulps;
  const unsigned flagDifference = x87.flags ^ mine.flags;
  if (flagDifference & kHardFlags) ++t.hardFlagMismatches;
  if (flagDifference & ~kHardFlags) ++t.softFlagMismatches;
  // The x87's fsin and fcos reduce by a pi of about 66 bits: their error is
  // about 2^-64 absolute, many ulps of a small result, and is reported, not
  // held against the correctly rounded software. fpatan stays within an ulp.
  const bool valueGated = t.name.rfind("fpatan", 0) == 0;
  const bool failed = (flagDifference & kHardFlags) || (valueGated && ulps > 1) ||
                      (t.exact && tabled && (!same || flagDifference));
  if (!failed) return;
  if (t.failures++ == 0)
    t.firstFailure = operands + ": x87 " + Hex(x87.value) + " flags " + Flags(x87.flags) +
                     ", soft " + Hex(mine.value) + " flags " + Flags(mine.flags);
}

// Where MPFR computes (see mpfr_reference.h): every bit and flag must be its.
void NoteReference(Tally& t, const std::string& operands, Result expected, Result mine) {
  ++t.againstMpfr;
  if (support::SameBits(expected.value, mine.value) && expected.flags == mine.flags) return;
  ++t.differFromMpfr;
  if (t.failures++ == 0)
    t.firstFailure = operands + ": MPFR " + Hex(expected.value) + " flags " +
                     Flags(expected.flags) + ", soft " + Hex(mine.value) + " flags " +
                     Flags(mine.flags);
}

void NoteArcTangent(Tally& t, ExtendedFields y, ExtendedFields x) {
  const std::string operands = "fpatan(" + Hex(y) + ", " + Hex(x) + ")";
  const Result mine = soft::ArcTangent2(y, x);
  Note(t, operands, x87_reference::ArcTangent2(y, x), mine,
       IsTabled(y, false) || IsTabled(x, false));
  if (!support::IsNaNOrUnsupported(y) && !support::IsNaNOrUnsupported(x))
    NoteReference(t, operands, reference::ArcTangent2(y, x), mine);
}

void NoteSine(Tally& t, ExtendedFields a) {
  const std::string operand = "fsin(" + Hex(a) + ")";
  const Result mine = soft::Sine(a);
  Note(t, operand, x87_reference::Sine(a), mine, IsTabled(a, true));
  if (!IsTabled(a, true)) NoteReference(t, operand, reference::Sine(a), mine);
}
void NoteCosine(Tally& t, ExtendedFields a) {
  const std::string operand = "fcos(" + Hex(a) + ")";
  const Result mine = soft::Cosine(a);
  Note(t, operand, x87_reference::Cosine(a), mine, IsTabled(a, true));
  if (!IsTabled(a, true)) NoteReference(t, operand, reference::Cosine(a), mine);
}

// ---- Arguments ----------------------------------------------------------

struct Draw {
  std::mt19937_64 engine;
  std::uint64_t Bits64() { return engine(); }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); }
  bool Coin() { return (engine() & 1) != 0; }
  long double Unit() { return ToLong(Make(false, -1, Bits64())) * 2 - 1; }  // in [0, 1)
};

// x in [-1, 1]: uniform, within 2^-64..2^-1 of ±1, and tiny down to
// denormals; y = sqrt(1 - x*x) as the program computes it, on the x87.
long double CircleArgument(Draw& d) {
  switch (d.Between(0, 2)) {
    case 0: return d.Unit() * 2 - 1;
    case 1: {
      const long double offset = ToLong(Make(false, -d.Between(1, 64), d.Bits64()));
      return d.Coin() ? offset - 1 : 1 - offset;
    }
    default: return ToLong(Make(d.Coin(), -d.Between(1, 16445), d.Bits64()));
  }
}

void CircleAngles(Tally& t, Draw& d, long n) {
  for (long i = 0; i < n; ++i) {
    const long double x = CircleArgument(d);
    volatile long double square = 1 - x * x;  // the x87's rounding, not a fused one
    NoteArcTangent(t, FromLong(__builtin_sqrtl(square)), FromLong(x));
  }
}

void SlopeAngles(Tally& t, Draw& d, long n) {
  const ExtendedFields one = Make(false, 0, 0);
  for (long i = 0; i < n; ++i)
    NoteArcTangent(t, Make(d.Coin(), d.Between(-16445, 16383), d.Bits64()), one);
}

void GeneralAngles(Tally& t, Draw& d, long n) {
  for (long i = 0; i < n; ++i) {
    const int spread = d.Coin() ? 80 : 16445;
    const ExtendedFields y =
        Make(d.Coin(), d.Between(-spread, std::min(spread, 16383)), d.Bits64());
    NoteArcTangent(t, y, Make(d.Coin(), d.Between(-spread, std::min(spread, 16383)), d.Bits64()));
  }
}

void CircleTrig(Tally& sine, Tally& cosine, Draw& d, long n) {
  const long double twoPi = 6.283185307179586476925286766559L;
  for (long i = 0; i < n; ++i) {
    const ExtendedFields a = FromLong(d.Unit() * twoPi);
    NoteSine(sine, a);
    NoteCosine(cosine, a);
  }
}

// |a| from denormals to just below 2^63, where the x87 stops reducing.
void WideTrig(Tally& sine, Tally& cosine, Draw& d, long n) {
  for (long i = 0; i < n; ++i) {
    const int exponent = d.Coin() ? d.Between(-70, 62) : d.Between(-16445, 62);
    const ExtendedFields a = Make(d.Coin(), exponent, d.Bits64());
    NoteSine(sine, a);
    NoteCosine(cosine, a);
  }
}

// The x87 reduces by a pi of limited length; next to the multiples of pi/2
// that shows, if anywhere.
void NearMultiplesTrig(Tally& sine, Tally& cosine, Draw& d, long n) {
  const long double halfPi = 1.570796326794896619231321691639751L;
  for (long i = 0; i < n; ++i) {
    ExtendedFields a = FromLong(halfPi * d.Between(1, 4000));
    a.significand += d.Between(-8, 8);
    NoteSine(sine, a);
    NoteCosine(cosine, a);
  }
}

// ---- Special operands -----------------------------------------------------

std::vector<ExtendedFields> SpecialOperands() {
  std::vector<ExtendedFields> v = {
      {0, 0},
      {0, 0x8000},
      {kIntegerBit, 0x7FFF},
      {kIntegerBit, 0xFFFF},  // zeros, infinities
      {kIntegerBit, 0x3FFF},
      {kIntegerBit, 0xBFFF},  // ±1
      {0xC000000000000001, 0x7FFF},
      {0xC000000000000002, 0xFFFF},  // quiet NaNs
      {0xC000000000000001, 0xFFFF},
      {0xC000000000000000, 0xFFFF},  // ... and indefinite
      {0x8000000000000001, 0x7FFF},
      {0x8000000000000002, 0xFFFF},  // signalling NaNs
      {0x8000000000000001, 0xFFFF},
      {1, 0},
      {0x4000000000000000, 0x8000},
      {0x7FFFFFFFFFFFFFFF, 0},  // denormals
      {0x8000000000000001, 0},
      {0x8000000000000000, 0x8000},  // pseudo-denormals
      {0x4000000000000000, 0x3FFF},
      {0, 0x7FFF},
      {0x4000000000000000, 0x7FFF},  // unsupported
      {kIntegerBit, 1},
      {kIntegerBit, 0x8001},  // smallest normals
      {~std::uint64_t{0}, 0x7FFE},
      {~std::uint64_t{0}, 0xFFFE},  // largest finite
      {kIntegerBit, kExtendedBias + 63},
      arithmetic::WithSign(true, kExtendedBias + 63, kIntegerBit),  // ±2^63
      {~std::uint64_t{0}, kExtendedBias + 62},
      arithmetic::WithSign(true, kExtendedBias + 62, ~std::uint64_t{0}),
      {kIntegerBit, kExtendedBias - 32},
      {0xC90FDAA22168C235, 0x4000},  // 2^-32, pi
  };
  return v;
}

void Specials(Tally& angle, Tally& sine, Tally& cosine) {
  const std::vector<ExtendedFields> operands = SpecialOperands();
  for (ExtendedFields y : operands)
    for (ExtendedFields x : operands) NoteArcTangent(angle, y, x);
  for (ExtendedFields a : operands) {
    NoteSine(sine, a);
    NoteCosine(cosine, a);
  }
}

// ---- Report -----------------------------------------------------------------

void Print(const Tally& t) {
  std::printf(
      "%-18s against MPFR: %8ld compared, %ld differ; against the x87: %8ld compared %7ld differ"
      " (%7ld by 1 ulp), worst %.3g ulp = %.3Lg absolute; flags differ: %ld I/D/Z/O, %ld P/U\n",
      t.name.c_str(), t.againstMpfr, t.differFromMpfr, t.compared, t.differing, t.oneUlp,
      double(t.worstUlps), t.worstAbsolute, t.hardFlagMismatches, t.softFlagMismatches);
  if (t.failures)
    std::printf("  FAILED %ld times, first: %s\n", t.failures, t.firstFailure.c_str());
}

double NanosecondsPerCall(Draw& d) {
  std::vector<ExtendedFields> args;
  for (int i = 0; i < 100000; ++i) args.push_back(FromLong(d.Unit() * 6.28L));
  const auto start = std::chrono::steady_clock::now();
  std::uint64_t sink = 0;
  for (ExtendedFields a : args)
    sink += soft::Sine(a).value.significand + soft::ArcTangent2(a, a).value.significand;
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (sink == 42) std::puts("");
  return std::chrono::duration<double, std::nano>(elapsed).count() / (2.0 * args.size());
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 0) : std::random_device{}();
  std::printf("seed %" PRIu64 "\n", seed);
  Draw d{std::mt19937_64(seed)};
  std::vector<Tally> t;
  for (const char* name : {"fpatan special", "fsin special", "fcos special"})
    t.push_back(Tally{name, true});
  for (const char* name :
       {"fpatan circle", "fpatan (y, 1)", "fpatan general", "fsin [0, 2pi]", "fcos [0, 2pi]",
        "fsin wide", "fcos wide", "fsin near k*pi/2", "fcos near k*pi/2"})
    t.push_back(Tally{name, false});
  Specials(t[0], t[1], t[2]);
  CircleAngles(t[3], d, 1000000);
  SlopeAngles(t[4], d, 500000);
  GeneralAngles(t[5], d, 500000);
  CircleTrig(t[6], t[7], d, 1000000);
  WideTrig(t[8], t[9], d, 500000);
  NearMultiplesTrig(t[10], t[11], d, 200000);
  long failures = 0;
  for (const Tally& each : t) {
    Print(each);
    failures += each.failures;
  }
  const double ns = NanosecondsPerCall(d);
  std::printf("%.0f ns per call (fsin, fpatan on [0, 2pi))\n", ns);
  return failures ? 1 : 0;
}
