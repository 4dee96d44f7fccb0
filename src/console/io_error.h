// The code that an input or output operation leaves behind: 0 for success,
// otherwise the reason of the last failure. Operations only ever set it; the
// program takes it after each statement and turns a nonzero code into a
// fault. Nothing else reads or writes it.
#pragma once

namespace intersect {

// The program's own codes; every other nonzero code is the system's error
// number of a failed read or write.
inline constexpr int kInputNotBound = 104;
inline constexpr int kOutputNotBound = 105;
inline constexpr int kInvalidNumericInput = 106;

// Leaves `code` (nonzero) for the next examination; a later code replaces it.
void SetIoError(int code);

// The code left since the last take, or 0; the code is 0 afterwards.
int TakeIoError();

// True while a code is left, without taking it.
bool IoErrorPending();

}  // namespace intersect
