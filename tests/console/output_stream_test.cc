#include "console/output_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fake_devices.h"

namespace intersect {
namespace {

using fakes::RecordingOutput;
using platform::DeviceKind;

// On a terminal each line reaches the screen when it ends, in one write.
TEST(OutputStreamTest, TerminalGetsOneWritePerLine) {
  RecordingOutput device = RecordingOutput::On(DeviceKind::kCharacter);
  OutputStream out = device.Stream();
  out.Append("X = ");
  out.Append("1042.218");
  out.AppendByte('m');
  EXPECT_TRUE(device.writes.empty());  // a text alone stays pending
  WriteLine(out, "");
  // 200 bytes exceed one block, so 128 leave when it fills and the line end sends the remaining 72
  // with CR LF.
  WriteLine(out, std::string(200, 'a'));
  EXPECT_EQ(device.writes, (std::vector<std::string>{"X = 1042.218m\r\n", std::string(128, 'a'),
                                                     std::string(72, 'a') + "\r\n"}));
}

TEST(OutputStreamTest, FileGetsWholeBlocksAndTheRestWhenDrained) {
  RecordingOutput device = RecordingOutput::On(DeviceKind::kOther);
  OutputStream out = device.Stream();
  // Each line is 34 characters plus CR LF, so ten lines make 360 bytes: two full blocks, then 104
  // bytes pending. Line ends cause no write here.
  for (int i = 0; i < 10; ++i) WriteLine(out, "Enter the X coordinate of point A ");
  ASSERT_EQ(device.writes.size(), 2u);
  for (const std::string& write : device.writes) EXPECT_EQ(write.size(), 128u);
  out.Drain();
  ASSERT_EQ(device.writes.size(), 3u);
  EXPECT_EQ(device.writes[2].size(), 360u - 256u);
}

TEST(OutputStreamTest, ABlockFilledExactlyGoesOutAtOnce) {
  RecordingOutput device = RecordingOutput::On(DeviceKind::kOther);
  OutputStream out = device.Stream();
  out.Append(std::string(128, 'x'));
  EXPECT_EQ(device.writes.size(), 1u);
  out.Drain();
  EXPECT_EQ(device.writes.size(), 1u);  // nothing pending: no call
}

TEST(OutputStreamTest, FlushAndDrainOnAnUnboundStreamDoNothing) {
  RecordingOutput device = RecordingOutput::On(DeviceKind::kCharacter);
  OutputStream out = device.Stream();
  // No append has come first, so there is nothing to write and no reason to bind the device.
  out.Flush();
  out.Drain();
  EXPECT_EQ(device.bindCalls, 0);
  EXPECT_EQ(out.Error(), 0);
}

TEST(OutputStreamTest, UnusableOutputLeaves105OnEveryAppend) {
  RecordingOutput device = RecordingOutput::On(DeviceKind::kOther);
  OutputStream out = device.Stream();
  device.usable = false;
  // Even an empty text tries to bind. The failure is not remembered, so the next append tries
  // again, hence two bind calls.
  out.Append("");
  EXPECT_EQ(out.TakeError(), kOutputNotBound);
  out.AppendByte('m');
  EXPECT_EQ(out.TakeError(), kOutputNotBound);
  EXPECT_EQ(device.bindCalls, 2);
}

// A failed write loses its block and the bytes of the append not yet stored;
// the stream stays usable and never writes the lost bytes again.
TEST(OutputStreamTest, FailedWriteLosesItsBytesOnce) {
  RecordingOutput device = RecordingOutput::On(DeviceKind::kOther);
  OutputStream out = device.Stream();
  device.failWith = 28;
  // The first 128 bytes fail as a block, and the other 172 are dropped with them, so the later
  // Drain finds nothing.
  out.Append(std::string(300, 'a'));
  EXPECT_EQ(out.TakeError(), 28);
  device.failWith = 0;
  out.Drain();
  EXPECT_TRUE(device.writes.empty());
  out.Append("b");
  out.Drain();
  EXPECT_EQ(device.All(), "b");
}

TEST(OutputStreamTest, ByteOnAFullBlockWritesTheBlockFirst) {
  RecordingOutput device = RecordingOutput::On(DeviceKind::kOther);
  OutputStream out = device.Stream();
  out.Append(std::string(127, 'a'));
  // This is the 128th byte. Unlike Append, AppendByte leaves a block it has just filled pending;
  // the next byte pushes it out.
  out.AppendByte('b');
  EXPECT_TRUE(device.writes.empty());
  out.AppendByte('c');
  ASSERT_EQ(device.writes.size(), 1u);
  EXPECT_EQ(device.writes[0], std::string(127, 'a') + "b");
  out.Drain();
  EXPECT_EQ(device.writes[1], "c");
}

// As for an append: when the full block fails to go out, the byte that came
// after it is lost with it.
TEST(OutputStreamTest, ByteAfterAFailedBlockIsLostWithIt) {
  RecordingOutput device = RecordingOutput::On(DeviceKind::kOther);
  OutputStream out = device.Stream();
  out.Append(std::string(128 - 1, 'a'));
  out.AppendByte('b');
  device.failWith = 28;
  out.AppendByte('c');
  EXPECT_EQ(out.TakeError(), 28);
  device.failWith = 0;
  out.AppendByte('d');
  out.Drain();
  EXPECT_EQ(device.All(), "d");
}

}  // namespace
}  // namespace intersect
