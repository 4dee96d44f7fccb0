#include "fault/fault_handler.h"

#include "app/program_frame.h"
#include "console/output_stream.h"
#include "fault/error_report.h"
#include "fault/message_tables.h"
#include "platform/process.h"
#include "platform/standard_streams.h"
#include "platform/traps.h"
#include "platform/x87.h"

namespace intersect {
namespace {

[[noreturn]] void HandleFault(const Exception& fault, const void* address) {
  platform::ResetFpu();  // clears what the trap left pending in the unit
  ReportFault(fault, address);
}

[[noreturn]] void HandleTrap(const platform::FloatTrap& trap) {
  const TExceptRec& row = TrapRow(trap.kind);
  FaultStorage storage;
  HandleFault(row.kind(row.text, {row.statusCode, trap.address}, storage), trap.address);
}

void WriteReport(const ErrorReport& report) {
  platform::WriteStandardError(report.text, report.length);
  platform::WriteStandardError("\r\n", 2);
}

}  // namespace

void RunUnderFaultHandler(void (*body)()) {
  platform::FloatTrap trap;
  if (platform::RunCatchingTraps(body, trap)) HandleTrap(trap);
}

// The handler ends the process, so nothing between here and the outermost
// frame would ever run again: the fault goes to the handler straight from the
// place it was raised. A trap has been offered to the platform before
// RunCatchingTraps came back; a raised fault is offered here.
void RaiseIoError(std::int32_t code, const void* address) {
  platform::OfferRaisedFault(address);
  HandleFault(EInOutError(code), address);
}

void ReportFault(const Exception& fault, const void* address) {
  platform::ModuleLocation module;
  platform::LocateModule(address, module);
  ErrorReport report{};
  ComposeErrorReport(fault.ClassName(), module.path, module.relativeAddress, fault.MessageText(),
                     report);
  DrainOutput();
  CheckIoError();
  WriteReport(report);
  EndProgram(1);
}

}  // namespace intersect
