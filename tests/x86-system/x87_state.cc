// What a 32-bit x86 system keeps of the x87 instruction that raised a
// condition: the unit's own environment (fnstenv), its FXSAVE image (which
// kernels save for a signal), and what a trap handler is given, by Linux's
// signal or Windows's exception; and whether its unit flags an overflow of
// the register stack. The check of the emulated system
// (scripts/checks/x86-system.sh) runs it there, natively and under wine, to
// name what that emulator keeps; built for x86-64 Linux it shows what this
// processor keeps. Each address is named by what lies there.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <ucontext.h>
#endif

// Two divisions that raise the condition unmasked: the first only read
// about, the second trapping; after the second, the next x87 instruction,
// where a processor takes the trap, and a wait, where the trap is taken at
// the latest. Placed by the assembler.
extern "C" const char probe_pending_division[] asm("probe_pending_division");
extern "C" const char probe_division[] asm("probe_division");
extern "C" const char probe_next[] asm("probe_next");
extern "C" const char probe_wait[] asm("probe_wait");

namespace {

// The low 32 bits of an address: all that the unit's record holds in some
// layouts, and enough to tell the places below apart.
std::uint32_t Low(const void* address) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address));
}

const char* WhatLiesAt(std::uint32_t address) {
  const struct {
    const char* place;
    const char* name;
  } places[] = {{probe_pending_division, "the pending division"},
                {probe_division, "the division"},
                {probe_next, "the next x87 instruction"},
                {probe_wait, "the wait"}};
  if (address == 0) return "none";
  for (const auto& place : places) {
    if (address == Low(place.place)) return place.name;
  }
  return "elsewhere";
}

void Show(const char* what, std::uint32_t address) {
  std::printf("%s: 0x%08lX (%s)\n", what, static_cast<unsigned long>(address), WhatLiesAt(address));
}

void Show(const char* what, const void* address) { Show(what, Low(address)); }

// Divides 1 by 0 at probe_pending_division, the condition unmasked, and
// reads the instruction pointer that the unit keeps for the pending trap,
// both ways, with instructions that do not wait; then clears it.
void ShowRecordedPointers() {
  const std::uint16_t trapping = 0x037B;
  unsigned char environment[28];
  alignas(16) unsigned char image[512];
  asm volatile(
      "fldcw %2\n\t"
      "fld1\n\t"
      "fldz\n"
      "probe_pending_division:\n\t"
      "fdivrp %%st, %%st(1)\n\t"
      "fxsave %1\n\t"
      "fnstenv %0\n\t"
      "fninit"
      : "=m"(environment), "=m"(image)
      : "m"(trapping));
  std::uint32_t fromEnvironment;
  std::uint32_t fromImage;
  std::memcpy(&fromEnvironment, environment + 12, sizeof fromEnvironment);
  std::memcpy(&fromImage, image + 8, sizeof fromImage);
  Show("fnstenv instruction pointer", fromEnvironment);
  Show("fxsave instruction pointer", fromImage);
}

// Nine values on the unit's eight registers, every condition masked, and
// the status word read after them: a processor flags the overflow as an
// invalid operation with the stack fault, which unmasked is a trap.
void ShowStackOverflow() {
  std::uint16_t status;
  asm volatile(
      "fninit\n\t"
      "fld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\t"
      "fnstsw %0\n\t"
      "fninit"
      : "=m"(status));
  const bool invalid = (status & 0x0001) != 0;
  const bool stackFault = (status & 0x0040) != 0;
  std::printf("register stack overflow: 0x%04X (%s)\n", static_cast<unsigned>(status),
              invalid && stackFault ? "a stack fault"
              : invalid             ? "an invalid operation"
                                    : "nothing flagged");
}

// Divides 1 by 0 at probe_division, the condition unmasked; the handler of
// the trap ends the process.
[[noreturn]] void Trap() {
  const std::uint16_t trapping = 0x037B;
  asm volatile(
      "fldcw %0\n\t"
      "fld1\n\t"
      "fldz\n"
      "probe_division:\n\t"
      "fdivrp %%st, %%st(1)\n"
      "probe_next:\n\t"
      "fld1\n"
      "probe_wait:\n\t"
      "fwait"
      :
      : "m"(trapping));
  std::puts("no trap");
  std::fflush(stdout);
  std::_Exit(1);
}

#if defined(_WIN32)

LONG CALLBACK OnException(EXCEPTION_POINTERS* exception) {
  const CONTEXT& context = *exception->ContextRecord;
  std::uint32_t fromImage;
#if defined(__x86_64__)
  std::memcpy(&fromImage, reinterpret_cast<const char*>(&context.FltSave) + 8, sizeof fromImage);
#else
  std::memcpy(&fromImage, context.ExtendedRegisters + 8, sizeof fromImage);
#endif
  std::printf("exception 0x%08lX\n", exception->ExceptionRecord->ExceptionCode);
  Show("ExceptionAddress", exception->ExceptionRecord->ExceptionAddress);
#if defined(__x86_64__)
  Show("FltSave.ErrorOffset", context.FltSave.ErrorOffset);
#else
  Show("FloatSave.ErrorOffset", context.FloatSave.ErrorOffset);
#endif
  Show("FXSAVE image instruction pointer", fromImage);
#if defined(__x86_64__)
  Show("Rip", static_cast<std::uint32_t>(context.Rip));
#else
  Show("Eip", context.Eip);
#endif
  std::fflush(stdout);
  ExitProcess(0);
}

void CatchTraps() { AddVectoredExceptionHandler(1, OnException); }

#else

void OnSignal(int /*signal*/, siginfo_t* info, void* context) {
  const ucontext_t& user = *static_cast<const ucontext_t*>(context);
  std::printf("signal SIGFPE, si_code %d\n", info->si_code);
  Show("si_addr", info->si_addr);
#if defined(__x86_64__)
  Show("fpregs->rip", static_cast<std::uint32_t>(user.uc_mcontext.fpregs->rip));
  Show("REG_RIP", static_cast<std::uint32_t>(user.uc_mcontext.gregs[REG_RIP]));
#else
  Show("fpregs->ipoff", user.uc_mcontext.fpregs->ipoff);
  Show("REG_EIP", static_cast<std::uint32_t>(user.uc_mcontext.gregs[REG_EIP]));
#endif
  std::fflush(stdout);
  std::_Exit(0);
}

void CatchTraps() {
  struct sigaction action = {};
  action.sa_sigaction = OnSignal;
  action.sa_flags = SA_SIGINFO;
  sigaction(SIGFPE, &action, nullptr);
}

#endif

}  // namespace

int main() {
  Show("pending division at", probe_pending_division);
  ShowRecordedPointers();
  Show("division at", probe_division);
  Show("next x87 instruction at", probe_next);
  Show("wait at", probe_wait);
  ShowStackOverflow();
  CatchTraps();
  Trap();
}
