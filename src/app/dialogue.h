// The console dialogue: six prompts, each answered by one number on its own
// line, then the coordinates of P and a last wait for Enter.
#pragma once

namespace intersect {

// Runs the dialogue once, from the first prompt to the final Enter. Every
// input or output statement is followed by CheckIoError.
void RunDialogue();

}  // namespace intersect
