// Stand-ins for the standard devices, so that the streams' block logic can be
// watched call by call. Each fake is the context of the stream it makes: the
// fake must outlive that stream.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "console/input_stream.h"
#include "console/output_stream.h"

namespace intersect::fakes {

// Reads hand out one scripted chunk each; an exhausted script means no more
// data.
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

  static ScriptedInput Reads(std::vector<Read> reads);
  // The text in reads of 128 bytes.
  static ScriptedInput Of(const std::string& text);
  InputStream Stream();
};

struct RecordingOutput {
  platform::DeviceKind kind = platform::DeviceKind::kOther;
  bool usable = true;
  int failWith = 0;         // the error of the failing writes, while nonzero
  int failCount = 1 << 30;  // how many writes fail before the device recovers
  std::vector<std::string> writes;
  int bindCalls = 0;

  static RecordingOutput On(platform::DeviceKind kind);
  std::string All() const;
  OutputStream Stream();
};

}  // namespace intersect::fakes
