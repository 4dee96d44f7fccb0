// What differs between the systems whose standard streams are plain POSIX
// (standard_streams_posix.cc): how they number their errors.
#pragma once

namespace intersect::platform {

// The program's code (platform/io_error.h) for `error`, the errno of a read
// or write that failed. Defined by each such system's side:
// standard_streams_linux.cc, standard_streams_wasi.cc.
int IoErrorOf(int error);

}  // namespace intersect::platform
