// What the fuzz targets share: the program's floating-point policy around
// each input, and a check that stops the run with its reason. Traps are
// caught with tests/support/traps.h, extended values compared by their
// fields (tests/support/extended_values.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "arithmetic/exception_flags.h"
#include "arithmetic/extended.h"
#include "platform/x87.h"
#include "tests/support/extended_values.h"
#include "tests/support/traps.h"

namespace intersect::fuzz {

// Each input runs under the program's control word, as the program itself
// does from its start; the engine around the target gets the unit's defaults
// back (every exception masked), so that its own bookkeeping never meets an
// unmasked trap. The targets run on x86, where the unit is there to be given
// back even when the program's arithmetic is the software one.
inline void EnterProgramPolicy() { arithmetic::ResetFpu(); }
inline void LeaveProgramPolicy() { platform::x87::Initialize(); }

// Runs `body` with every exception masked, under the program's precision
// and rounding, and returns the exception flags it raised; the program's
// control word is back afterwards. Clearing the flags and loading a control
// word is enough around a body that leaves the register stack empty, and
// much cheaper than the unit's full reset.
inline unsigned RaisedUnderMaskedPolicy(void (*body)()) {
  const platform::x87::ControlWordScope masked(platform::x87::kAllMasked);
  body();
  return masked.RaisedFlags();
}

// The value as this host's long double, for the targets' own arithmetic of
// tolerances; the targets run on x86, where that is the same format.
inline long double Native(Extended x) {
  long double native = 0.0L;
  arithmetic::StoreFields(x.Fields(), &native);
  return native;
}

// A broken invariant is a finding: abort() lets libFuzzer keep the input.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline void Require(bool holds, const char* what) {
  if (!holds) Fail(what);
}

}  // namespace intersect::fuzz
