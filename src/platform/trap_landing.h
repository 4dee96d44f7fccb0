// The bookkeeping that both sides of the trap mechanism share: where a trap
// leaves for, and for how long.
#pragma once

#include "platform/traps.h"

namespace intersect::platform {

// The landing of the innermost RunCatchingTraps still running, and the
// record its trap is written to. `Landing` is whatever the platform jumps
// with.
template <class Landing>
struct TrapTarget {
  Landing* landing = nullptr;
  FloatTrap* record = nullptr;
};

// Makes a landing the current one for as long as its RunCatchingTraps runs,
// however that ends: by returning or by a trap.
template <class Landing>
class LandingScope {
 public:
  LandingScope(TrapTarget<Landing>& target, Landing* landing, FloatTrap& record)
      : target_(target), outer_(target) {
    target = {landing, &record};
  }
  ~LandingScope() { target_ = outer_; }
  LandingScope(const LandingScope&) = delete;
  LandingScope& operator=(const LandingScope&) = delete;

 private:
  TrapTarget<Landing>& target_;
  TrapTarget<Landing> outer_;
};

}  // namespace intersect::platform
