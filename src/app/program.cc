/*
 * Runs the dialogue between process setup and exit.
 */
#include "app/program.h"

#include "app/dialogue.h"
#include "fault/fault_handler.h"
#include "fault/program_frame.h"

namespace intersect {

void RunProgram() {
  // Comes first, because the dialogue's arithmetic needs this floating-point policy.
  StartProgram();
  RunUnderFaultHandler(RunDialogue);
  EndProgram(0);
}

}  // namespace intersect
