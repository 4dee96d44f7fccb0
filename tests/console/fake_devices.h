// Stand-ins for the standard devices, so that the streams' block logic can be
// watched call by call. The streams take plain function pointers, so each
// fake keeps its script and record in one static instance per test.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "console/input_stream.h"
#include "console/output_stream.h"

namespace intersect::fakes {

// Reads hand out one scripted chunk each; an empty script means no more data.
struct ScriptedInput {
  struct Read {
    std::string data;
    int error = 0;
  };
  bool open = true;
  std::vector<Read> reads;
  std::size_t next = 0;
  int readCalls = 0;
  int openCalls = 0;

  static ScriptedInput& Current();
  // A fresh script and a stream that reads it.
  static InputStream Stream(std::vector<Read> reads);
  static InputStream StreamOf(const std::string& text);  // in blocks of 128
};

struct RecordingOutput {
  bool usable = true;
  platform::DeviceKind kind = platform::DeviceKind::kOther;
  int failWith = 0;         // the error of the failing writes, while nonzero
  int failCount = 1 << 30;  // how many writes fail before the device recovers
  std::vector<std::string> writes;
  int bindCalls = 0;

  std::string All() const;
  static RecordingOutput& Current();
  static OutputStream Stream(platform::DeviceKind kind);
};

}  // namespace intersect::fakes
