// Set-up and bookkeeping of the transcendental functions of soft_float.h,
// which compute with MPFR. MPFR and GMP take their memory from a fixed
// arena inside soft_transcendental.cc, never from the heap.
#pragma once

#include <cstddef>

namespace intersect::platform::soft {

// Routes GMP's (and so MPFR's) memory functions to the arena. Call it once
// at start-up, before anything else in the process uses GMP or MPFR; later
// calls do nothing. The transcendental functions call it too, so forgetting
// it costs no heap allocation, only the guarantee that nothing allocated
// with malloc before passes through the arena's hands (such blocks are
// handed back to the functions that allocated them).
void PrepareSoftFloat();

// How much of the arena is taken: the blocks in use now, the most ever
// carved from it (the high-water mark) and its size, all in bytes.
struct ArenaUse {
  std::size_t inUse;
  std::size_t highWater;
  std::size_t capacity;
};
ArenaUse TranscendentalArenaUse();

}  // namespace intersect::platform::soft
