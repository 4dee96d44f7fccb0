#include "fault/fault_handler.h"

#include "arithmetic/extended.h"
#include "console/output_stream.h"
#include "fault/error_report.h"
#include "fault/message_tables.h"
#include "platform/caller_place.h"
#include "platform/process.h"
#include "platform/standard_streams.h"
#include "platform/traps.h"

namespace intersect {
namespace {

[[noreturn]] void HandleFault(const Fault& fault, const void* address) {
  arithmetic::ResetFpu();  // clears what a trap left pending in the unit
  ReportFault(fault, address);
}

ErrorReport Compose(const Fault& fault, const void* address) {
  platform::ModuleLocation module;
  platform::LocateModule(address, module);
  ErrorReport report{};
  ComposeErrorReport(fault.kindName, module.path, module.relativeAddress, fault.message, report);
  return report;
}

struct Examination {
  int code;
  const void* address;
};

// Not inlined: the examination's place is where this call returns to.
__attribute__((noinline)) Examination TakeOutputErrorHere(platform::CallSite site = {}) {
  const int code = StandardOutput().TakeError();
  return {code, code == 0 ? nullptr : INTERSECT_CALLER_PLACE(site)};
}

void WriteReport(const ErrorReport& report) {
  platform::WriteStandardError(report.text, report.length);
  platform::WriteStandardError("\r\n", 2);
}

}  // namespace

void RunUnderFaultHandler(void (*body)()) {
  platform::RunUnderTrapHandler(body, [](const platform::FloatTrap& trap) {
    HandleFault(TrapFault(trap.kind), trap.address);
  });
}

// The handler ends the process, so nothing between here and the outermost
// frame would ever run again: the fault goes to the handler straight from the
// place it was raised. A trap has been offered to the platform before
// RunCatchingTraps came back; a raised fault is offered here.
void RaiseIoError(std::int32_t code, const void* address) {
  platform::OfferRaisedFault(address);
  HandleFault(IoFault(code), address);
}

// The text is composed before the drain, and replaced when the drain fails:
// that failure is the one the user must hear of, since the text it lost was
// the dialogue's. Standard output holds nothing after this drain, so the
// process ends here, without the normal end's drain.
void ReportFault(const Fault& fault, const void* address) {
  ErrorReport report = Compose(fault, address);
  DrainOutput();
  if (const Examination drain = TakeOutputErrorHere(); drain.code != 0) {
    report = Compose(IoFault(drain.code), drain.address);
  }
  WriteReport(report);
  platform::ExitProcess(1);
}

}  // namespace intersect
