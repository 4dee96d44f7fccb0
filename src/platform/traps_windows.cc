#include "platform/traps.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "platform/trap_landing.h"
#include "platform/x87.h"

namespace intersect::platform {
namespace {

// Where a trap leaves for: the innermost RunCatchingTraps still running. The
// landing is a __builtin_setjmp buffer; its longjmp restores the frame and
// nothing else, so no unwinder walks the abandoned frames.
TrapTarget<void*> InnermostTrapTarget;

bool KindOf(DWORD code, unsigned statusWord, TrapKind& kind) {
  switch (code) {
    case STATUS_FLOAT_INVALID_OPERATION:
      kind = (statusWord & x87::kStackFaultFlag) != 0 ? TrapKind::kStackCheck
                                                      : TrapKind::kInvalidOperation;
      return true;
    case STATUS_FLOAT_STACK_CHECK: kind = TrapKind::kStackCheck; return true;
    case STATUS_FLOAT_DIVIDE_BY_ZERO: kind = TrapKind::kDivisionByZero; return true;
    case STATUS_FLOAT_OVERFLOW: kind = TrapKind::kOverflow; return true;
    default: return false;
  }
}

// Runs in the thread's own context once the system has finished with the
// exception, never inside its dispatch; and __builtin_longjmp may not share
// a function with its __builtin_setjmp.
[[noreturn]] __attribute__((noinline)) void LeaveForLanding() {
  __builtin_longjmp(InnermostTrapTarget.landing, 1);
}

// The trap is reported at the x87 instruction that raised the condition, as
// the unit recorded it, not at the later waiting instruction that took it.
// The saved instruction pointer has 32 bits in one layout of the saved
// state and 64 in another; the faulting instruction lies in the same
// function as the one that took the trap, so the high half comes from there.
// Where the unit's record holds no pointer (an emulator that saves none), the
// place that took the trap stands in for it, as on Linux; the exception's own
// address is no help there, since for an x87 trap it is the same record.
#if defined(__x86_64__)

unsigned StatusWord(const CONTEXT& context) { return context.FltSave.StatusWord; }

std::uintptr_t FaultingInstruction(const CONTEXT& context) {
  const std::uintptr_t offset = context.FltSave.ErrorOffset;
  const std::uintptr_t takenAt = context.Rip;
  return offset == 0 ? takenAt : (takenAt & ~std::uintptr_t{0xFFFFFFFF}) | offset;
}

// Resumes the thread in LeaveForLanding on a stack below the abandoned
// frames, aligned as at the entry of a function, with the trap cleared.
void ContinueAtLanding(CONTEXT& context) {
  context.FltSave.StatusWord &= ~x87::kPendingTrap;
  context.Rsp = ((context.Rsp - 256) & ~DWORD64{15}) - 8;
  context.Rip = reinterpret_cast<DWORD64>(&LeaveForLanding);
}

#else

unsigned StatusWord(const CONTEXT& context) { return context.FloatSave.StatusWord; }

std::uintptr_t FaultingInstruction(const CONTEXT& context) {
  const std::uintptr_t offset = context.FloatSave.ErrorOffset;
  return offset == 0 ? context.Eip : offset;
}

// The state is restored from the FXSAVE image when the system keeps one, so
// its status word (at byte 2) is cleared too.
void ContinueAtLanding(CONTEXT& context) {
  context.FloatSave.StatusWord &= ~x87::kPendingTrap;
  WORD status;
  std::memcpy(&status, context.ExtendedRegisters + 2, sizeof status);
  status &= ~x87::kPendingTrap;
  std::memcpy(context.ExtendedRegisters + 2, &status, sizeof status);
  context.Esp = ((context.Esp - 256) & ~DWORD{15}) - 4;
  context.Eip = reinterpret_cast<DWORD>(&LeaveForLanding);
}

#endif

// A trap is offered to the last-chance filter before the program takes it:
// while a debugger is attached, the filter sends it on and the program
// leaves it to the debugger, reporting nothing.
LONG CALLBACK OnException(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
  CONTEXT& context = *exception->ContextRecord;
  TrapKind kind;
  if (InnermostTrapTarget.landing == nullptr ||
      !KindOf(record.ExceptionCode, StatusWord(context), kind)) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  if (UnhandledExceptionFilter(exception) == EXCEPTION_CONTINUE_SEARCH) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  *InnermostTrapTarget.record = {kind, reinterpret_cast<const void*>(FaultingInstruction(context))};
  ContinueAtLanding(context);
  return EXCEPTION_CONTINUE_EXECUTION;
}

// A plain flag rather than a static local: the guard of a static's first use
// would bring the C++ run time's terminate handler, and its demangler, into
// the program. The program has one thread.
bool HandlerInstalled = false;

bool InstallHandler() { return AddVectoredExceptionHandler(1, OnException) != nullptr; }

}  // namespace

bool RunCatchingTraps(void (*body)(), FloatTrap& trap) {
  if (!HandlerInstalled) HandlerInstalled = InstallHandler();
  void* landing[5];
  const LandingScope<void*> scope(InnermostTrapTarget, landing, trap);
  if (__builtin_setjmp(landing) != 0) return true;
  body();
  return false;
}

void RaiseTrap(TrapKind kind, const void* address) {
  if (InnermostTrapTarget.landing == nullptr) ::ExitProcess(STATUS_FLOAT_INVALID_OPERATION);
  *InnermostTrapTarget.record = {kind, address};
  LeaveForLanding();
}

}  // namespace intersect::platform
