#include "mpfr_reference.h"

// MPFR declares its functions of uintmax_t, which take a 64-bit significand
// whole on 32-bit processors too, only after <cstdint> and when asked.
#include <cstdint>
#define MPFR_USE_INTMAX_T
#include <gmp.h>
#include <mpfr.h>

namespace intersect::arithmetic::soft::reference {
namespace {

constexpr mpfr_prec_t kPrecision = 64;
// MPFR writes a value as m * 2^e with m in [1/2, 1). The x87's smallest
// denormal, 2^-16445, has e = -16444; its smallest normal, 2^-16382, has
// e = -16381; its largest finite value lies below 2^16384.
constexpr mpfr_exp_t kMinExponent = -16444;
constexpr mpfr_exp_t kMinNormalExponent = -16381;
constexpr mpfr_exp_t kMaxExponent = 16384;
constexpr long kDenormalScale = 16445;  // 2^16445 * denormal = significand

// MPFR's exponent range is per thread and global: set to the x87's for one
// computation, and given back afterwards.
class ExtendedRange {
 public:
  ExtendedRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_set_emin(kMinExponent);
    mpfr_set_emax(kMaxExponent);
  }
  ~ExtendedRange() {
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }
  ExtendedRange(const ExtendedRange&) = delete;
  ExtendedRange& operator=(const ExtendedRange&) = delete;

 private:
  mpfr_exp_t emin_;
  mpfr_exp_t emax_;
};

bool IsDenormal(ExtendedFields a) { return ExponentField(a) == 0 && a.significand != 0; }

// Exact, since 64 bits fit. A pseudo-denormal has the value of exponent 1.
void Load(mpfr_ptr out, ExtendedFields a) {
  const int sign = IsNegative(a) ? -1 : 1;
  const long exponent = ExponentField(a);
  if (a.significand == 0) return mpfr_set_zero(out, sign);
  if (exponent == kExponentMask) return mpfr_set_inf(out, sign);
  mpfr_set_uj_2exp(out, a.significand, (exponent == 0 ? 1 : exponent) - kExtendedBias - 63,
                   MPFR_RNDN);
  if (sign < 0) mpfr_neg(out, out, MPFR_RNDN);
}

// A finite r that fits the x87's format (rounded and subnormalized) as
// ExtendedFields; r is scaled on the way, exactly.
ExtendedFields Store(mpfr_ptr r) {
  const std::uint16_t sign = mpfr_signbit(r) ? kSignBit : 0;
  if (mpfr_zero_p(r)) return {0, sign};
  mpfr_abs(r, r, MPFR_RNDN);
  const mpfr_exp_t e = mpfr_get_exp(r);
  if (e < kMinNormalExponent) {
    mpfr_mul_2si(r, r, kDenormalScale, MPFR_RNDN);
    return {mpfr_get_uj(r, MPFR_RNDN), sign};
  }
  mpfr_mul_2si(r, r, 64 - e, MPFR_RNDN);
  const auto exponent = static_cast<std::uint16_t>(e + kExtendedBias - 1);
  return {mpfr_get_uj(r, MPFR_RNDN), static_cast<std::uint16_t>(sign | exponent)};
}

// r holds the result rounded to 64 bits with MPFR's ternary value t. Until
// mpfr_subnormalize that rounding knows no lower exponent limit, and that
// is where the x87 judges tininess; it reports underflow for a tiny result
// only when it is inexact as well.
Result Finish(mpfr_ptr r, int t, unsigned flags) {
  const bool tiny = mpfr_zero_p(r) || mpfr_get_exp(r) < kMinNormalExponent;
  t = mpfr_subnormalize(r, t, MPFR_RNDN);
  if (t != 0) flags |= tiny ? kInexact | kUnderflow : kInexact;
  return {Store(r), flags};
}

unsigned DenormalFlag(ExtendedFields a) { return IsDenormal(a) ? unsigned{kDenormal} : 0U; }

Result Unary(ExtendedFields a, int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)) {
  ExtendedRange range;
  MPFR_DECL_INIT(x, kPrecision);
  MPFR_DECL_INIT(r, kPrecision);
  Load(x, a);
  return Finish(r, f(r, x, MPFR_RNDN), DenormalFlag(a));
}

}  // namespace

Result ArcTangent2(ExtendedFields y, ExtendedFields x) {
  ExtendedRange range;
  MPFR_DECL_INIT(my, kPrecision);
  MPFR_DECL_INIT(mx, kPrecision);
  MPFR_DECL_INIT(r, kPrecision);
  Load(my, y);
  Load(mx, x);
  return Finish(r, mpfr_atan2(r, my, mx, MPFR_RNDN), DenormalFlag(y) | DenormalFlag(x));
}

Result Sine(ExtendedFields a) { return Unary(a, mpfr_sin); }
Result Cosine(ExtendedFields a) { return Unary(a, mpfr_cos); }

}  // namespace intersect::arithmetic::soft::reference
