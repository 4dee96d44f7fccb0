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

#include "platform/transcendental_constants.h"

namespace intersect::platform::soft {
namespace {

constexpr mpfr_prec_t kWorkingBits = 2048;

// floor(v × 2^(64 limbs)) as text, a limb at a time.
std::string TruncatedLimbs(mpfr_srcptr v, int limbs) {
  mpfr_t scaled;
  mpfr_init2(scaled, kWorkingBits);
  mpfr_mul_2si(scaled, v, 64 * limbs, MPFR_RNDZ);
  mpz_t whole;
  mpz_init(whole);
  mpfr_get_z(whole, scaled, MPFR_RNDZ);
  std::string text;
  for (int i = limbs - 1; i >= 0; --i) {
    mpz_t limb;
    mpz_init(limb);
    mpz_fdiv_q_2exp(limb, whole, 64 * static_cast<mp_bitcnt_t>(i));
    mpz_fdiv_r_2exp(limb, limb, 64);
    char hex[24];
    std::snprintf(hex, sizeof hex, "0x%016" PRIX64 ",",
                  static_cast<std::uint64_t>(mpz_get_ui(limb)));
    text += hex;
    mpz_clear(limb);
  }
  mpz_clear(whole);
  mpfr_clear(scaled);
  return text;
}

std::string TableLimbs(const std::uint64_t* table, int limbs) {
  std::string text;
  for (int i = 0; i < limbs; ++i) {
    char hex[24];
    std::snprintf(hex, sizeof hex, "0x%016" PRIX64 ",", table[i]);
    text += hex;
  }
  return text;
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
}  // namespace intersect::platform::soft
