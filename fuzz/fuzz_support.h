// What the fuzz targets share: the program's floating-point policy around
// each input, a check that stops the run with its reason, and the helpers
// that compare extended values bit for bit.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/x87.h"

namespace intersect::fuzz {

// Each input runs under the program's control word, as the program itself
// does from its start; the engine around the target gets the unit's defaults
// back, so that its own bookkeeping never meets an unmasked trap.
inline void EnterProgramPolicy() { platform::ResetFpu(); }
inline void LeaveProgramPolicy() { asm volatile("fninit" : : : "memory"); }

// A broken invariant is a finding: abort() lets libFuzzer keep the input.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline void Require(bool holds, const char* what) {
  if (!holds) Fail(what);
}

// The ten bytes of an extended value; the six bytes of padding after them
// in memory are not part of the value.
inline bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// Compares without an x87 instruction, so that no signalling value can trap.
inline bool IsNan(long double x) {
  std::uint16_t exponent;
  std::uint64_t significand;
  std::memcpy(&significand, &x, sizeof significand);
  std::memcpy(&exponent, reinterpret_cast<const char*>(&x) + 8, sizeof exponent);
  constexpr std::uint64_t kFraction = ~(std::uint64_t{1} << 63);
  return (exponent & 0x7FFF) == 0x7FFF && (significand & kFraction) != 0;
}

inline bool SignBit(long double x) {
  std::uint16_t exponent;
  std::memcpy(&exponent, reinterpret_cast<const char*>(&x) + 8, sizeof exponent);
  return (exponent & 0x8000) != 0;
}

}  // namespace intersect::fuzz
