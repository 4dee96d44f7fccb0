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

// A raised EInOutError on its way to the handler, with the place it left.
struct RaisedIoError {
  EInOutError fault;
  const void* address;
};

[[noreturn]] void HandleFault(const Exception& fault, const void* address) {
  platform::ResetFpu();  // clears what the trap left pending in the unit
  try {
    ReportFault(fault, address);
  } catch (const RaisedIoError& drainFailure) {
    platform::OfferRaisedFault(drainFailure.address);
    HandleFault(drainFailure.fault, drainFailure.address);
  }
}

[[noreturn]] void HandleTrap(const platform::FloatTrap& trap) {
  platform::ResetFpu();
  const TExceptRec& row = TrapRow(trap.kind);
  const std::unique_ptr<EExternal> fault = row.kind(row.text, {row.statusCode, trap.address});
  HandleFault(*fault, trap.address);
}

void WriteReport(const ErrorReport& report) {
  platform::WriteStandardError(report.text, report.length);
  platform::WriteStandardError("\r\n", 2);
}

}  // namespace

void RunUnderFaultHandler(void (*body)()) {
  try {
    platform::FloatTrap trap;
    if (platform::RunCatchingTraps(body, trap)) HandleTrap(trap);
  } catch (const RaisedIoError& raised) {
    // A trap has been offered to the platform before RunCatchingTraps came
    // back; a raised fault is offered here.
    platform::OfferRaisedFault(raised.address);
    HandleFault(raised.fault, raised.address);
  }
}

void RaiseIoError(std::int32_t code, const void* address) {
  throw RaisedIoError{EInOutError(code), address};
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
