// Running code that may trap, as the tests, the fuzz targets and the
// differential driver need it: the trap is caught, the unit is put back
// under the program's policy, and the caller learns which condition trapped.
#pragma once

#include <optional>

#include "arithmetic/extended.h"
#include "platform/traps.h"

namespace intersect::support {

// Runs `body` under the program's trap mechanism; a trap abandons the rest
// of it without running destructors, so `body` works on plain data. Returns
// the condition that trapped, or nothing when `body` returned.
inline std::optional<platform::TrapKind> TrapIn(void (*body)()) {
  platform::FloatTrap trap;
  if (!platform::RunCatchingTraps(body, trap)) return std::nullopt;
  arithmetic::ResetFpu();  // the trap left the unit in its default state
  return trap.kind;
}

}  // namespace intersect::support
