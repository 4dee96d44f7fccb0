// Every limb of the constants of the software sine, cosine and arc tangent,
// recomputed with MPFR: 2/pi, and atan(i/16) with pi/4 among them, each
// truncated at its last limb. A failure prints the right limbs.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#define MPFR_USE_INTMAX_T
#include <gmp.h>
#include <mpfr.h>

#include "arithmetic/soft/transcendental_constants.h"

namespace intersect::arithmetic::soft {
namespace {

constexpr mpfr_prec_t kWorkingBits = 2048;
constexpr int kMaxTableLimbs = 16;

std::string TableLimbs(const std::uint64_t* table, int limbs) {
  std::string text;
  for (int i = 0; i < limbs; ++i) {
    char hex[24];
    std::snprintf(hex, sizeof hex, "0x%016" PRIX64 ",", table[i]);
    text += hex;
  }
  return text;
}

// floor(v × 2^(64 limbs)) as text, a limb at a time.
std::string TruncatedLimbs(mpfr_srcptr v, int limbs) {
  mpfr_t scaled;
  mpfr_init2(scaled, kWorkingBits);
  mpfr_mul_2si(scaled, v, 64 * limbs, MPFR_RNDZ);
  mpz_t whole;
  mpz_init(whole);
  mpfr_get_z(whole, scaled, MPFR_RNDZ);
  // Least significant first, so that a missing top limb reads as zero;
  // mpz_get_ui would give only 32 bits on a 32-bit processor.
  std::uint64_t words[kMaxTableLimbs] = {};
  mpz_export(words, nullptr, -1, sizeof words[0], 0, 0, whole);
  std::uint64_t mostSignificantFirst[kMaxTableLimbs];
  for (int i = 0; i < limbs; ++i) mostSignificantFirst[i] = words[limbs - 1 - i];
  mpz_clear(whole);
  mpfr_clear(scaled);
  return TableLimbs(mostSignificantFirst, limbs);
}

TEST(TranscendentalConstants, TwoOverPi) {
  mpfr_t v;
  mpfr_init2(v, kWorkingBits);
  mpfr_const_pi(v, MPFR_RNDN);
  mpfr_ui_div(v, 2, v, MPFR_RNDN);
  EXPECT_EQ(TableLimbs(kTwoOverPi, kTwoOverPiLimbs), TruncatedLimbs(v, kTwoOverPiLimbs));
  mpfr_clear(v);
}

TEST(TranscendentalConstants, ArcTangentsOfSixteenths) {
  mpfr_t v;
  mpfr_init2(v, kWorkingBits);
  for (unsigned i = 1; i <= 16; ++i) {
    mpfr_set_ui(v, i, MPFR_RNDN);
    mpfr_div_2ui(v, v, 4, MPFR_RNDN);
    mpfr_atan(v, v, MPFR_RNDN);
    EXPECT_EQ(TableLimbs(kArcTangents[i - 1], kConstantLimbs), TruncatedLimbs(v, kConstantLimbs))
        << "atan(" << i << "/16)";
  }
  mpfr_clear(v);
}

TEST(TranscendentalConstants, TheLastArcTangentIsAQuarterPi) {
  mpfr_t v;
  mpfr_init2(v, kWorkingBits);
  mpfr_const_pi(v, MPFR_RNDN);
  mpfr_div_2ui(v, v, 2, MPFR_RNDN);
  EXPECT_EQ(TableLimbs(kQuarterPi, kConstantLimbs), TruncatedLimbs(v, kConstantLimbs));
  mpfr_clear(v);
}

}  // namespace
}  // namespace intersect::arithmetic::soft
