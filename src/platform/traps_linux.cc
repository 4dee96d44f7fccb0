#include "platform/traps.h"

#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <ucontext.h>
#include <unistd.h>

#include "platform/trap_landing.h"
#if defined(__x86_64__) || defined(__i386__)
#include "platform/x87.h"
#endif

namespace intersect::platform {
namespace {

// Where a trap leaves for. The landing neither saves nor restores the signal
// mask, which would cost a system call on every entry (the fuzz targets
// enter for every number they read): the handler runs with SIGFPE left
// unblocked, so that the jump out of it leaves the mask as it was.
TrapTarget<sigjmp_buf> InnermostTrapTarget;

// What the x87 unit saved when it trapped: its status word and the address
// of the instruction that raised the condition (the signal itself names the
// later instruction that took it). Elsewhere the signal tells all there is.
#if defined(__x86_64__)
bool StackFault(const ucontext_t& user) {
  return (user.uc_mcontext.fpregs->swd & x87::kStackFaultFlag) != 0;
}
std::uintptr_t SavedInstruction(const ucontext_t& user) { return user.uc_mcontext.fpregs->rip; }
#elif defined(__i386__)
bool StackFault(const ucontext_t& user) {
  return (user.uc_mcontext.fpregs->sw & x87::kStackFaultFlag) != 0;
}
std::uintptr_t SavedInstruction(const ucontext_t& user) { return user.uc_mcontext.fpregs->ipoff; }
#else
bool StackFault(const ucontext_t& /*user*/) { return false; }
std::uintptr_t SavedInstruction(const ucontext_t& /*user*/) { return 0; }
#endif

bool HasSavedUnit(const ucontext_t* user) {
#if defined(__x86_64__) || defined(__i386__)
  return user != nullptr && user->uc_mcontext.fpregs != nullptr;
#else
  return user != nullptr;
#endif
}

TrapKind KindOf(const siginfo_t* info, const ucontext_t* user) {
  switch (info->si_code) {
    case FPE_FLTDIV: return TrapKind::kDivisionByZero;
    case FPE_FLTOVF: return TrapKind::kOverflow;
    default: break;
  }
  const bool stack = HasSavedUnit(user) && StackFault(*user);
  return stack ? TrapKind::kStackCheck : TrapKind::kInvalidOperation;
}

const void* FaultingInstruction(const siginfo_t* info, const ucontext_t* user) {
  const std::uintptr_t saved = HasSavedUnit(user) ? SavedInstruction(*user) : 0;
  return saved != 0 ? reinterpret_cast<const void*>(saved) : info->si_addr;
}

[[noreturn]] void Land(TrapKind kind, const void* address) {
  *InnermostTrapTarget.record = {kind, address};
  siglongjmp(*InnermostTrapTarget.landing, 1);
}

void OnFloatingPointSignal(int /*signal*/, siginfo_t* info, void* context) {
  if (InnermostTrapTarget.landing == nullptr) {  // a trap outside any body: nothing to return to
    signal(SIGFPE, SIG_DFL);
    raise(SIGFPE);
    return;
  }
  const auto* user = static_cast<const ucontext_t*>(context);
  Land(KindOf(info, user), FaultingInstruction(info, user));
}

// A plain flag rather than a static local: the guard of a static's first use
// would bring the C++ run time's terminate handler, and its demangler, into
// the program. The program has one thread.
bool HandlerInstalled = false;

bool InstallHandler() {
  struct sigaction action = {};
  action.sa_sigaction = OnFloatingPointSignal;
  // The handler never returns but jumps to the landing; SIGFPE blocked while
  // it runs would stay blocked, and the next trap would end the process.
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  return sigaction(SIGFPE, &action, nullptr) == 0;
}

}  // namespace

bool RunCatchingTraps(void (*body)(), FloatTrap& trap) {
  if (!HandlerInstalled) HandlerInstalled = InstallHandler();
  sigjmp_buf landing;
  const LandingScope<sigjmp_buf> scope(InnermostTrapTarget, &landing, trap);
  if (sigsetjmp(landing, 0) != 0) return true;
  body();
  return false;
}

void RaiseTrap(TrapKind kind, const void* address) {
  if (InnermostTrapTarget.landing == nullptr) {  // outside any body: as an unhandled trap
    signal(SIGFPE, SIG_DFL);
    raise(SIGFPE);
    // raise returns while SIGFPE is blocked
    _exit(128 + SIGFPE);
  }
  Land(kind, address);
}

}  // namespace intersect::platform
