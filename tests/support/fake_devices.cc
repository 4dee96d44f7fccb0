/*
 * Plays scripted input to an InputStream and logs what an OutputStream sends. Each Stream() passes
 * its fake's own address as the context, and the callbacks cast it back to reach the script or the
 * log. A test therefore sets up the fake, drives the stream, then inspects the fake's counters and
 * writes.
 */
#include "tests/support/fake_devices.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace intersect::fakes {
namespace {

platform::ReadResult ReadScript(void* context, char* block, std::size_t capacity) {
  ScriptedInput& in = *static_cast<ScriptedInput*>(context);
  ++in.readCalls;
  if (in.next == in.reads.size()) return {0, 0};
  const ScriptedInput::Read& read = in.reads[in.next++];
  if (read.error != 0) return {0, read.error};
  // The script has already moved on, so bytes beyond capacity are dropped: a 200-byte chunk read
  // into 128 bytes yields 128.
  const std::size_t count = std::min(capacity, read.data.size());
  std::memcpy(block, read.data.data(), count);
  return {count, 0};
}

bool OpenScript(void* context) {
  ScriptedInput& in = *static_cast<ScriptedInput*>(context);
  ++in.openCalls;
  return in.open;
}

platform::OutputBinding BindRecording(void* context) {
  RecordingOutput& out = *static_cast<RecordingOutput*>(context);
  ++out.bindCalls;
  return {out.usable, out.kind};
}

int WriteRecording(void* context, const char* data, std::size_t size) {
  RecordingOutput& out = *static_cast<RecordingOutput*>(context);
  // Failed writes are not logged. With failCount 2, two calls return failWith and the third is
  // recorded.
  if (out.failWith != 0 && out.failCount-- > 0) return out.failWith;
  out.writes.emplace_back(data, size);
  return 0;
}

}  // namespace

ScriptedInput ScriptedInput::Reads(std::vector<Read> reads) {
  ScriptedInput input;
  input.reads = std::move(reads);
  return input;
}

ScriptedInput ScriptedInput::Of(const std::string& text) {
  std::vector<Read> reads;
  // 300 bytes become reads of 128, 128 and 44; empty text makes none.
  for (std::size_t at = 0; at < text.size(); at += InputStream::kBlockSize) {
    reads.push_back({text.substr(at, InputStream::kBlockSize)});
  }
  return Reads(std::move(reads));
}

InputStream ScriptedInput::Stream() { return InputStream({this, OpenScript, ReadScript}); }

RecordingOutput RecordingOutput::On(platform::DeviceKind kind) {
  RecordingOutput output;
  output.kind = kind;
  return output;
}

std::string RecordingOutput::All() const {
  std::string all;
  for (const std::string& write : writes) all += write;
  return all;
}

OutputStream RecordingOutput::Stream() {
  return OutputStream({this, BindRecording, WriteRecording});
}

}  // namespace intersect::fakes
