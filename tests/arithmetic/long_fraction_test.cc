// The fixed-point fractions of the software transcendentals against GMP's
// integers: a fraction of n limbs is the integer A / 2^(64 n), so every
// operation has an exact integer counterpart, truncated where it must be.
// Random limbs, with runs of ones and zeros among them where carries and
// borrows travel, at every length the functions use.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include <gmp.h>

#include "arithmetic/soft/long_fraction.h"

namespace intersect::arithmetic::soft {
namespace {

// Owns one GMP integer, which starts at zero. Copying is deleted because a copied mpz_t would
// share its storage, and both destructors would clear it.
class Integer {
 public:
  Integer() { mpz_init(value_); }
  // Delegating to the default constructor initializes value_, which mpz_import requires. The order
  // argument 1 means the most significant limb comes first: limbs {1, 0} become 2^64.
  explicit Integer(const LongFraction& a, int limbs) : Integer() {
    mpz_import(value_, static_cast<std::size_t>(limbs), 1, sizeof(std::uint64_t), 0, 0, a.limbs);
  }
  ~Integer() { mpz_clear(value_); }
  Integer(const Integer&) = delete;
  Integer& operator=(const Integer&) = delete;
  mpz_ptr get() { return value_; }
  // Given a null buffer, mpz_get_str allocates the text with GMP's own allocator, so it must go
  // back through GMP's release function, with its size including the terminating zero.
  std::string Hex() const {
    char* text = mpz_get_str(nullptr, 16, value_);
    std::string s(text);
    void (*release)(void*, std::size_t);
    mp_get_memory_functions(nullptr, nullptr, &release);
    release(text, s.size() + 1);
    return s;
  }

 private:
  mpz_t value_;
};

// Reads only the first `limbs` limbs. The text has no leading zeros, so equal strings mean equal
// values.
std::string HexOf(const LongFraction& a, int limbs) {
  Integer i(a, limbs);
  return i.Hex();
}

// The seed is fixed and each test makes its own Draw, so a failure repeats with the same values
// whichever tests run.
struct Draw {
  std::mt19937_64 engine{20261215};
  std::uint64_t Limb() {
    // About a quarter of the limbs are all ones and a quarter zero, so a carry or borrow often has
    // to cross a whole limb.
    switch (engine() % 4) {
      case 0: return ~std::uint64_t{0};
      case 1: return 0;
      default: return engine();
    }
  }
  LongFraction Fraction(int limbs) {
    LongFraction a{};
    for (int i = 0; i < limbs; ++i) a.limbs[i] = Limb();
    return a;
  }
};

constexpr int kRounds = 3000;

// a mod 2^(64 limbs), as a fraction's integer; a is reduced in place.
std::string Wrapped(Integer& a, int limbs) {
  // The floor remainder is never negative, so a difference below zero wraps as the limbs do: with
  // one limb, -1 becomes 2^64 - 1.
  mpz_fdiv_r_2exp(a.get(), a.get(), 64 * static_cast<mp_bitcnt_t>(limbs));
  return a.Hex();
}

TEST(LongFraction, SumsAndDifferencesWrapAtOne) {
  Draw d;
  for (int limbs = 1; limbs <= kMaxLimbs; ++limbs) {
    for (int round = 0; round < kRounds; ++round) {
      const LongFraction a = d.Fraction(limbs), b = d.Fraction(limbs);
      Integer x(a, limbs), y(b, limbs), sum, difference;
      mpz_add(sum.get(), x.get(), y.get());
      mpz_sub(difference.get(), x.get(), y.get());
      ASSERT_EQ(HexOf(Sum(a, b, limbs), limbs), Wrapped(sum, limbs));
      ASSERT_EQ(HexOf(Difference(a, b, limbs), limbs), Wrapped(difference, limbs));
    }
  }
}

TEST(LongFraction, ComplementIsOneLess) {
  Draw d;
  for (int limbs = 1; limbs <= kMaxLimbs; ++limbs) {
    for (int round = 0; round < kRounds; ++round) {
      const LongFraction a = d.Fraction(limbs);
      Integer x(a, limbs), expected;
      // One minus the fraction is 2^(64 limbs) - A, which is -A after wrapping; a zero fraction
      // therefore gives zero again.
      mpz_neg(expected.get(), x.get());
      ASSERT_EQ(HexOf(Complement(a, limbs), limbs), Wrapped(expected, limbs));
    }
  }
}

// floor(A B / 2^(64 limbs)) and floor(A / d).
TEST(LongFraction, ProductsAndQuotientsTruncate) {
  Draw d;
  for (int limbs = 1; limbs <= kMaxLimbs; ++limbs) {
    for (int round = 0; round < kRounds; ++round) {
      const LongFraction a = d.Fraction(limbs), b = d.Fraction(limbs);
      // The first two rounds take the largest divisors, 0xFFFFFFFF and 0xFFFFFFFE; later ones draw
      // from 1 to 0xFFFFFFFE, so zero never occurs.
      const auto divisor =
          static_cast<std::uint32_t>(round < 2 ? 0xFFFFFFFF - round : 1 + d.engine() % 0xFFFFFFFE);
      Integer x(a, limbs), y(b, limbs), product, quotient;
      mpz_mul(product.get(), x.get(), y.get());
      mpz_fdiv_q_2exp(product.get(), product.get(), 64 * static_cast<mp_bitcnt_t>(limbs));
      mpz_fdiv_q_ui(quotient.get(), x.get(), divisor);
      ASSERT_EQ(HexOf(Product(a, b, limbs), limbs), product.Hex());
      ASSERT_EQ(HexOf(Quotient(a, divisor, limbs), limbs), quotient.Hex()) << divisor;
    }
  }
}

TEST(LongFraction, ShiftsLoseTheBitsShiftedOut) {
  Draw d;
  for (int limbs = 1; limbs <= kMaxLimbs; ++limbs) {
    // Runs from no shift to one place beyond the full width, where nothing of the fraction is
    // left.
    for (int places = 0; places <= 64 * limbs + 1; ++places) {
      const LongFraction a = d.Fraction(limbs);
      Integer x(a, limbs), right, left;
      mpz_fdiv_q_2exp(right.get(), x.get(), static_cast<mp_bitcnt_t>(places));
      mpz_mul_2exp(left.get(), x.get(), static_cast<mp_bitcnt_t>(places));
      ASSERT_EQ(HexOf(ShiftedRight(a, places, limbs), limbs), right.Hex()) << places;
      ASSERT_EQ(HexOf(ShiftedLeft(a, places, limbs), limbs), Wrapped(left, limbs)) << places;
    }
  }
}

TEST(LongFraction, NormalizedHasItsTopBitSetAndTheSameValue) {
  Draw d;
  for (int limbs = 1; limbs <= kMaxLimbs; ++limbs) {
    for (int round = 0; round < kRounds; ++round) {
      LongFraction a = d.Fraction(limbs);
      // Zero has no bit to bring to the top, so the smallest nonzero fraction takes its place.
      if (IsZero(a, limbs)) a.limbs[limbs - 1] = 1;
      const LongFloat n = Normalized(a, 5, limbs);
      ASSERT_NE(n.mantissa.limbs[0] >> 63, 0U);
      Integer x(a, limbs), back(n.mantissa, limbs);
      // Normalizing by k places lowers the exponent from 5 by k, so shifting right by the
      // difference restores the integer. A single limb of 1 moves 63 places and gets exponent -58.
      mpz_fdiv_q_2exp(back.get(), back.get(), static_cast<mp_bitcnt_t>(5 - n.exponent));
      ASSERT_EQ(back.Hex(), x.Hex());
    }
  }
}

// num / den = M × 2^(exponent - 64 limbs) with M = floor(num × 2^(64 limbs -
// exponent) / den) of exactly 64 limbs bits.
TEST(LongFraction, RatiosAreTruncatedQuotients) {
  Draw d;
  for (int limbs = 1; limbs <= kMaxLimbs; ++limbs) {
    for (int round = 0; round < kRounds; ++round) {
      Wide den = (Wide(d.engine()) << 62) | Wide(d.engine());
      den = den >> static_cast<int>(d.engine() % 120);
      // With den at least 2, num stays below it even when a zero remainder is replaced by 1, so
      // the ratio lies strictly between 0 and 1.
      if (den < Wide(2)) den = 2;
      Wide num = (Wide(d.engine()) << 62 | Wide(d.engine())) % den;
      if (num == Wide(0)) num = 1;
      const LongFloat q = Ratio(num, den, limbs);
      ASSERT_NE(q.mantissa.limbs[0] >> 63, 0U);
      // The operands are 128-bit integers here, not fractions: two limbs, high word first,
      // whatever length is being tested.
      const LongFraction numLimbs{
          {static_cast<std::uint64_t>(num >> 64), static_cast<std::uint64_t>(num)}};
      const LongFraction denLimbs{
          {static_cast<std::uint64_t>(den >> 64), static_cast<std::uint64_t>(den)}};
      Integer n(numLimbs, 2), m(denLimbs, 2), expected;
      // For 1/3 in one limb the exponent is -1, so the shift is 65: floor(2^65 / 3) has exactly 64
      // bits, while 2^64 / 3 would have only 63.
      mpz_mul_2exp(n.get(), n.get(), static_cast<mp_bitcnt_t>(64 * limbs - q.exponent));
      mpz_fdiv_q(expected.get(), n.get(), m.get());
      ASSERT_EQ(HexOf(q.mantissa, limbs), expected.Hex());
    }
  }
}

}  // namespace
}  // namespace intersect::arithmetic::soft
