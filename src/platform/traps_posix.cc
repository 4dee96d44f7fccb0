#include "platform/traps.h"

#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <ucontext.h>

#include "platform/trap_landing.h"
#include "platform/x87.h"

namespace intersect::platform {
namespace {

// Where a trap leaves for; siglongjmp restores the signal mask as well.
TrapTarget<sigjmp_buf> InnermostTrapTarget;

TrapKind KindOf(const siginfo_t* info, const ucontext_t* context) {
  switch (info->si_code) {
    case FPE_FLTDIV: return TrapKind::kDivisionByZero;
    case FPE_FLTOVF: return TrapKind::kOverflow;
    default: break;
  }
  const bool stack = context != nullptr && context->uc_mcontext.fpregs != nullptr &&
                     (context->uc_mcontext.fpregs->swd & kStackFaultFlag) != 0;
  return stack ? TrapKind::kStackCheck : TrapKind::kInvalidOperation;
}

// The x87 unit keeps the address of the instruction that raised the
// condition; the signal itself names the later instruction that took it.
const void* FaultingInstruction(const siginfo_t* info, const ucontext_t* user) {
  if (user != nullptr && user->uc_mcontext.fpregs != nullptr) {
    return reinterpret_cast<const void*>(
        static_cast<std::uintptr_t>(user->uc_mcontext.fpregs->rip));
  }
  return info->si_addr;
}

void OnFloatingPointSignal(int /*signal*/, siginfo_t* info, void* context) {
  if (InnermostTrapTarget.landing == nullptr) {  // a trap outside any body: nothing to return to
    signal(SIGFPE, SIG_DFL);
    raise(SIGFPE);
    return;
  }
  const auto* user = static_cast<const ucontext_t*>(context);
  *InnermostTrapTarget.record = {KindOf(info, user), FaultingInstruction(info, user)};
  siglongjmp(*InnermostTrapTarget.landing, 1);
}

void InstallHandler() {
  struct sigaction action = {};
  action.sa_sigaction = OnFloatingPointSignal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
}

}  // namespace

bool RunCatchingTraps(void (*body)(), FloatTrap& trap) {
  InstallHandler();
  sigjmp_buf landing;
  const LandingScope<sigjmp_buf> scope(InnermostTrapTarget, &landing, trap);
  // The landing restores the signal mask, so SIGFPE is not left blocked.
  if (sigsetjmp(landing, 1) != 0) return true;
  body();
  return false;
}

// A debugger on Linux sees SIGFPE itself; there is no filter to offer to.
void OfferRaisedFault(const void* /*address*/) {}

}  // namespace intersect::platform
