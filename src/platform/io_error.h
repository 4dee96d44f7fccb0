// The program's I/O error codes: one code space on every system, the one the
// message table is keyed by. A read or a write answers with a code of this
// space, never with the system's own number, so that a message meant for one
// system's error cannot catch another system's different error under the
// same number: Windows's 5 reads "File access denied", Linux's 5 (EIO)
// "I/O error 5".
#pragma once

namespace intersect::platform {

// 0 is success. These codes have messages of their own: 2 to 5 are failures
// that Windows numbers the same way, 100 and 101 failures that no system
// here reports. The streams' own codes, 104 to 106, are the console's
// (kInputNotBound, kOutputNotBound, kInvalidNumericInput).
inline constexpr int kFileNotFound = 2;
inline constexpr int kInvalidFileName = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kFileAccessDenied = 5;
inline constexpr int kReadBeyondEndOfFile = 100;
inline constexpr int kDiskFull = 101;

// A system's error number that has no code of its own above, kept apart from
// every such code: carried as one billion plus the number, and reported as
// "I/O error <number>".
//   SystemError(5) -> 1000000005, reported as "I/O error 5"
// Linux numbers its errors below 4096 and Windows below 65536, far below the
// 1147483647 numbers that fit.
inline constexpr int kSystemErrors = 1'000'000'000;

constexpr int SystemError(int number) { return kSystemErrors + number; }
constexpr bool IsSystemError(int code) { return code > kSystemErrors; }
constexpr int SystemErrorNumber(int code) { return code - kSystemErrors; }

}  // namespace intersect::platform
