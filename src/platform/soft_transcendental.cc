// fpatan, fsin and fcos in software: MPFR computes each result correctly
// rounded to the x87's 64-bit significand, within the x87's exponent range
// and with its gradual underflow; the special operands (NaNs, infinities,
// zeros, the encodings the x87 does not support, fsin and fcos beyond 2^63)
// get the x87's own answers, found by experiment on the processor.
//
// MPFR and GMP never touch the heap here: every variable of this file lives
// on the stack (MPFR_DECL_INIT), and what MPFR allocates for itself (its
// temporaries, its cache of pi, its pool of integers) comes from a fixed
// arena below. The arena and MPFR's caches serve one thread: the program
// computes on one.
#include "platform/soft_transcendental.h"

// MPFR declares its functions of uintmax_t, which take a 64-bit significand
// whole on 32-bit processors too, only after <cstdint> and when asked.
#include <cstdint>
#define MPFR_USE_INTMAX_T
#include <gmp.h>
#include <mpfr.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/soft_float.h"

namespace intersect::platform::soft {
namespace {

// ---- The arena ------------------------------------------------------------
//
// Blocks of 16 << k bytes, a 16-byte header (the class k) in front of each;
// a freed block goes onto the free list of its class and is reused before
// new space is carved. At 64 bits MPFR asks for blocks of a few hundred
// bytes at most, and the measured high-water mark is under 7 KiB (see
// tests/arithmetic/transcendental_differential.cc, which prints it), so
// 64 KiB leaves room for MPFR's rare deep retries on hard-to-round cases,
// each of which asks for somewhat more precision and a longer pi.

constexpr std::size_t kArenaBytes = std::size_t{64} * 1024;
constexpr std::size_t kHeaderBytes = 16;
constexpr int kClasses = 13;  // 16 bytes .. 64 KiB

struct Arena {
  alignas(16) unsigned char storage[kArenaBytes];
  std::size_t top;  // bytes carved so far
  std::size_t inUse;
  unsigned char* freeLists[kClasses];
  void (*outsideFree)(void*, std::size_t);  // GMP's functions before ours
  bool prepared;
};

Arena arena;  // static storage: zeroed before any code runs

std::size_t BlockBytes(int k) { return std::size_t{16} << k; }

int ClassFor(std::size_t bytes) {
  int k = 0;
  while (k < kClasses && BlockBytes(k) < bytes + kHeaderBytes) ++k;
  return k;
}

// GMP has no way to report a failed allocation, and a null block would be
// written through; so the process ends here, saying why (no heap, no
// formatting: fputs to the unbuffered stderr).
[[noreturn]] void ArenaExhausted() {
  std::fputs("intersect: the arena of the transcendental functions is full\n", stderr);
  std::abort();
}

unsigned char* Carve(int k) {
  if (k >= kClasses || kArenaBytes - arena.top < BlockBytes(k)) ArenaExhausted();
  unsigned char* block = arena.storage + arena.top;
  arena.top += BlockBytes(k);
  return block;
}

unsigned char* TakeFree(int k) {
  unsigned char* block = arena.freeLists[k];
  // cppcheck-suppress pointerSize ; the block holds the pointer to the next
  std::memcpy(&arena.freeLists[k], block, sizeof(unsigned char*));  // the next
  return block;
}

void* Allocate(std::size_t bytes) {
  const int k = ClassFor(bytes);
  unsigned char* block = k < kClasses && arena.freeLists[k] != nullptr ? TakeFree(k) : Carve(k);
  std::memcpy(block, &k, sizeof k);
  arena.inUse += BlockBytes(k);
  return block + kHeaderBytes;
}

bool InArena(const void* p) {
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  const auto begin = reinterpret_cast<std::uintptr_t>(arena.storage);
  return at >= begin && at < begin + kArenaBytes;
}

int ClassOf(void* p) {
  int k;
  std::memcpy(&k, static_cast<unsigned char*>(p) - kHeaderBytes, sizeof k);
  return k;
}

void Free(void* p, std::size_t bytes) {
  if (!InArena(p)) return arena.outsideFree(p, bytes);
  unsigned char* block = static_cast<unsigned char*>(p) - kHeaderBytes;
  const int k = ClassOf(p);
  // cppcheck-suppress pointerSize ; the block holds the pointer to the next
  std::memcpy(block, &arena.freeLists[k], sizeof(unsigned char*));
  arena.freeLists[k] = block;
  arena.inUse -= BlockBytes(k);
}

void* Reallocate(void* p, std::size_t oldBytes, std::size_t bytes) {
  if (InArena(p) && bytes + kHeaderBytes <= BlockBytes(ClassOf(p))) return p;
  void* moved = Allocate(bytes);
  std::memcpy(moved, p, oldBytes < bytes ? oldBytes : bytes);
  Free(p, oldBytes);
  return moved;
}

// ---- The x87's encodings ------------------------------------------------

constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint16_t kExponentMask = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
constexpr int kBias = 16383;
constexpr Bits kIndefinite{0xC000000000000000, 0xFFFF};

enum class Kind { kZero, kDenormal, kNormal, kInfinity, kQuiet, kSignalling, kUnsupported };

// A pseudo-denormal (exponent 0, integer bit set) is a denormal operand to
// the x87 (it raises D) with the value of exponent 1. An unnormal, a
// pseudo-infinity and a pseudo-NaN (integer bit clear, exponent not 0) are
// not supported: any operation on them is invalid.
Kind Classify(Bits a) {
  const unsigned exponent = a.signExponent & kExponentMask;
  if (exponent == 0) return a.significand == 0 ? Kind::kZero : Kind::kDenormal;
  if ((a.significand & kIntegerBit) == 0) return Kind::kUnsupported;
  if (exponent != kExponentMask) return Kind::kNormal;
  if ((a.significand << 1) == 0) return Kind::kInfinity;
  return (a.significand & kQuietBit) != 0 ? Kind::kQuiet : Kind::kSignalling;
}

bool IsNaN(Kind k) { return k == Kind::kQuiet || k == Kind::kSignalling; }
bool IsNegative(Bits a) { return (a.signExponent & kSignBit) != 0; }
Bits Quieted(Bits a) { return {a.significand | kQuietBit, a.signExponent}; }

// Of two NaN operands the x87 delivers a quiet one over a signalling one,
// then the larger significand, then (equal significands) the positive one.
Bits ChooseNaN(Bits y, Kind ky, Bits x, Kind kx) {
  if (!IsNaN(kx)) return y;
  if (!IsNaN(ky)) return x;
  if (ky != kx) return ky == Kind::kQuiet ? y : x;
  if (y.significand != x.significand) return y.significand > x.significand ? y : x;
  return IsNegative(y) ? x : y;
}

// ---- Between Bits and MPFR, exactly ----------------------------------------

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

// Zeros, infinities, denormals and normals; exact, since 64 bits fit.
void Load(mpfr_ptr out, Bits a, Kind k) {
  const int sign = IsNegative(a) ? -1 : 1;
  if (k == Kind::kZero) return mpfr_set_zero(out, sign);
  if (k == Kind::kInfinity) return mpfr_set_inf(out, sign);
  const long exponent = a.signExponent & kExponentMask;
  const long scale = (exponent == 0 ? 1 : exponent) - kBias - 63;
  mpfr_set_uj_2exp(out, a.significand, scale, MPFR_RNDN);
  if (sign < 0) mpfr_neg(out, out, MPFR_RNDN);
}

// A finite r that fits the x87's format (rounded and subnormalized) as
// Bits; r is scaled on the way, exactly.
Bits Store(mpfr_ptr r) {
  const std::uint16_t sign = mpfr_signbit(r) ? kSignBit : 0;
  if (mpfr_zero_p(r)) return {0, sign};
  mpfr_abs(r, r, MPFR_RNDN);
  const mpfr_exp_t e = mpfr_get_exp(r);
  if (e < kMinNormalExponent) {
    mpfr_mul_2si(r, r, kDenormalScale, MPFR_RNDN);
    return {mpfr_get_uj(r, MPFR_RNDN), sign};
  }
  mpfr_mul_2si(r, r, 64 - e, MPFR_RNDN);
  const auto exponent = static_cast<std::uint16_t>(e + kBias - 1);
  return {mpfr_get_uj(r, MPFR_RNDN), static_cast<std::uint16_t>(sign | exponent)};
}

// r holds the result rounded to 64 bits with MPFR's ternary value t. Until
// mpfr_subnormalize that rounding knows no lower exponent limit, and that
// is where the x87 judges tininess (sin and atan of the smallest normal
// round to it with no underflow); the masked x87 reports underflow for a
// tiny result only when it is inexact as well.
Result Finish(mpfr_ptr r, int t, unsigned flags) {
  const bool tiny = mpfr_zero_p(r) || mpfr_get_exp(r) < kMinNormalExponent;
  t = mpfr_subnormalize(r, t, MPFR_RNDN);
  if (t != 0) flags |= tiny ? kInexact | kUnderflow : kInexact;
  return {Store(r), flags};
}

unsigned DenormalFlag(Kind k) { return k == Kind::kDenormal ? unsigned{kDenormal} : 0U; }

// fsin and fcos: a NaN comes back (quieted), an infinity or an unsupported
// encoding is invalid, and from 2^63 on the x87 sets C2 and leaves the
// operand as it was, with no flag.
std::optional<Result> TrigSpecial(Bits a, Kind k) {
  if (k == Kind::kQuiet) return Result{a, 0};
  if (k == Kind::kSignalling) return Result{Quieted(a), kInvalid};
  if (k == Kind::kInfinity || k == Kind::kUnsupported) return Result{kIndefinite, kInvalid};
  if ((a.signExponent & kExponentMask) >= kBias + 63) return Result{a, 0};
  return std::nullopt;
}

using UnaryFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

Result Trigonometric(Bits a, UnaryFunction f) {
  PrepareSoftFloat();
  const Kind k = Classify(a);
  if (auto special = TrigSpecial(a, k)) return *special;
  ExtendedRange range;
  MPFR_DECL_INIT(x, kPrecision);
  MPFR_DECL_INIT(r, kPrecision);
  Load(x, a, k);
  return Finish(r, f(r, x, MPFR_RNDN), DenormalFlag(k));
}

}  // namespace

void PrepareSoftFloat() {
  if (arena.prepared) return;
  mp_get_memory_functions(nullptr, nullptr, &arena.outsideFree);
  mp_set_memory_functions(Allocate, Reallocate, Free);
  arena.prepared = true;
}

ArenaUse TranscendentalArenaUse() { return {arena.inUse, arena.top, kArenaBytes}; }

// fpatan: unsupported encodings first (invalid even beside a NaN), then
// NaNs, then MPFR, whose atan2 of zeros and infinities is the x87's table
// (atan2(±0, +0) = ±0, atan2(±0, -0) = ±pi, atan2(±inf, ±inf) = ±pi/4 or
// ±3pi/4, atan2(finite, +inf) = ±0 exactly).
Result ArcTangent2(Bits y, Bits x) {
  PrepareSoftFloat();
  const Kind ky = Classify(y);
  const Kind kx = Classify(x);
  if (ky == Kind::kUnsupported || kx == Kind::kUnsupported) return {kIndefinite, kInvalid};
  if (IsNaN(ky) || IsNaN(kx)) {
    const bool signalling = ky == Kind::kSignalling || kx == Kind::kSignalling;
    return {Quieted(ChooseNaN(y, ky, x, kx)), signalling ? kInvalid : 0U};
  }
  ExtendedRange range;
  MPFR_DECL_INIT(my, kPrecision);
  MPFR_DECL_INIT(mx, kPrecision);
  MPFR_DECL_INIT(r, kPrecision);
  Load(my, y, ky);
  Load(mx, x, kx);
  return Finish(r, mpfr_atan2(r, my, mx, MPFR_RNDN), DenormalFlag(ky) | DenormalFlag(kx));
}

Result Sine(Bits a) { return Trigonometric(a, mpfr_sin); }
Result Cosine(Bits a) { return Trigonometric(a, mpfr_cos); }

}  // namespace intersect::platform::soft
