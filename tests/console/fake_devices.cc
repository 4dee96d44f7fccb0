/*
 * Scripted input and recorded output stand behind real InputStream and OutputStream objects as
 * lambdas without captures, which reach their state through Current(). Stream() resets that one
 * instance, so a stream made earlier from the same fake works on the new state. A test can change
 * the fields of Current() after Stream(), as the lambdas read them at each call.
 */
#include "console/fake_devices.h"

#include <algorithm>
#include <cstring>

namespace intersect::fakes {

ScriptedInput& ScriptedInput::Current() {
  static ScriptedInput input;
  return input;
}

InputStream ScriptedInput::Stream(std::vector<Read> reads) {
  Current() = ScriptedInput{};
  Current().reads = std::move(reads);
  return InputStream({[] {
                        ++Current().openCalls;
                        return Current().open;
                      },
                      [](char* block, std::size_t capacity) -> platform::ReadResult {
                        ScriptedInput& in = Current();
                        ++in.readCalls;
                        // Past the end of the script a read gives no data and no error, and next
                        // stays where it is.
                        if (in.next == in.reads.size()) return {0, 0};
                        const Read& read = in.reads[in.next++];
                        if (read.error != 0) return {0, read.error};
                        // next has already moved on, so whatever exceeds capacity is dropped, not
                        // kept for the following read.
                        const std::size_t count = std::min(capacity, read.data.size());
                        std::memcpy(block, read.data.data(), count);
                        return {count, 0};
                      }});
}

InputStream ScriptedInput::StreamOf(const std::string& text) {
  std::vector<Read> reads;
  for (std::size_t at = 0; at < text.size(); at += InputStream::kBlockSize) {
    reads.push_back({text.substr(at, InputStream::kBlockSize)});
  }
  return Stream(std::move(reads));
}

std::string RecordingOutput::All() const {
  std::string all;
  for (const std::string& write : writes) all += write;
  return all;
}

RecordingOutput& RecordingOutput::Current() {
  static RecordingOutput output;
  return output;
}

OutputStream RecordingOutput::Stream(platform::DeviceKind kind) {
  Current() = RecordingOutput{};
  Current().kind = kind;
  return OutputStream({[]() -> platform::OutputBinding {
                         RecordingOutput& out = Current();
                         ++out.bindCalls;
                         return {out.usable, out.kind};
                       },
                       [](const char* data, std::size_t size) {
                         RecordingOutput& out = Current();
                         // failCount goes down only while failWith is nonzero. With failCount 1
                         // the first write fails unrecorded and the second is kept.
                         if (out.failWith != 0 && out.failCount-- > 0) return out.failWith;
                         out.writes.emplace_back(data, size);
                         return 0;
                       }});
}

}  // namespace intersect::fakes
