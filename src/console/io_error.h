// The code that an input or output operation leaves behind. Operations only
// ever set it; the program examines it after each statement.
#pragma once

namespace intersect {

inline thread_local int IoErrorCode = 0;

// The program's own codes; every other nonzero code is the system's error
// number of a failed read or write.
inline constexpr int kInputNotBound = 104;
inline constexpr int kOutputNotBound = 105;
inline constexpr int kInvalidNumericInput = 106;

}  // namespace intersect
