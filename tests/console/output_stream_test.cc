#include "console/output_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "console/fake_devices.h"
#include "console/io_error.h"

namespace intersect {
namespace {

using fakes::RecordingOutput;
using platform::DeviceKind;

class OutputStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { IoErrorCode = 0; }
  static void Line(OutputStream& out, std::string_view text) {
    out.Append(text);
    out.Append("\r\n");
    out.Flush();
  }
};

// On a terminal each line reaches the screen when it ends, in one write.
TEST_F(OutputStreamTest, TerminalGetsOneWritePerLine) {
  OutputStream out = RecordingOutput::Stream(DeviceKind::kCharacter);
  out.Append("X = ");
  out.Append("1042.218");
  out.AppendByte('m');
  EXPECT_TRUE(RecordingOutput::Current().writes.empty());  // a text alone stays pending
  Line(out, "");
  Line(out, std::string(200, 'a'));
  EXPECT_EQ(RecordingOutput::Current().writes,
            (std::vector<std::string>{"X = 1042.218m\r\n", std::string(128, 'a'),
                                      std::string(72, 'a') + "\r\n"}));
}

TEST_F(OutputStreamTest, FileGetsWholeBlocksAndTheRestWhenDrained) {
  OutputStream out = RecordingOutput::Stream(DeviceKind::kOther);
  for (int i = 0; i < 10; ++i) Line(out, "Enter the X coordinate of point A ");
  const RecordingOutput& device = RecordingOutput::Current();
  ASSERT_EQ(device.writes.size(), 2u);
  for (const std::string& write : device.writes) EXPECT_EQ(write.size(), 128u);
  out.Drain();
  ASSERT_EQ(device.writes.size(), 3u);
  EXPECT_EQ(device.writes[2].size(), 360u - 256u);
}

TEST_F(OutputStreamTest, ABlockFilledExactlyGoesOutAtOnce) {
  OutputStream out = RecordingOutput::Stream(DeviceKind::kOther);
  out.Append(std::string(128, 'x'));
  EXPECT_EQ(RecordingOutput::Current().writes.size(), 1u);
  out.Drain();
  EXPECT_EQ(RecordingOutput::Current().writes.size(), 1u);  // nothing pending: no call
}

TEST_F(OutputStreamTest, FlushAndDrainOnAnUnboundStreamDoNothing) {
  OutputStream out = RecordingOutput::Stream(DeviceKind::kCharacter);
  IoErrorCode = 7;
  out.Flush();
  out.Drain();
  EXPECT_EQ(RecordingOutput::Current().bindCalls, 0);
  EXPECT_EQ(IoErrorCode, 7);
}

TEST_F(OutputStreamTest, UnusableOutputLeaves105OnEveryAppend) {
  OutputStream out = RecordingOutput::Stream(DeviceKind::kOther);
  RecordingOutput::Current().usable = false;
  out.Append("");
  EXPECT_EQ(IoErrorCode, kOutputNotBound);
  IoErrorCode = 0;
  out.AppendByte('m');
  EXPECT_EQ(IoErrorCode, kOutputNotBound);
  EXPECT_EQ(RecordingOutput::Current().bindCalls, 2);
}

// A failed write loses its block and the bytes of the append not yet stored;
// the stream stays usable and never writes the lost bytes again.
TEST_F(OutputStreamTest, FailedWriteLosesItsBytesOnce) {
  OutputStream out = RecordingOutput::Stream(DeviceKind::kOther);
  RecordingOutput::Current().failWith = 28;
  out.Append(std::string(300, 'a'));
  EXPECT_EQ(IoErrorCode, 28);
  RecordingOutput::Current().failWith = 0;
  out.Drain();
  EXPECT_TRUE(RecordingOutput::Current().writes.empty());
  out.Append("b");
  out.Drain();
  EXPECT_EQ(RecordingOutput::Current().All(), "b");
}

TEST_F(OutputStreamTest, ByteOnAFullBlockWritesTheBlockFirst) {
  OutputStream out = RecordingOutput::Stream(DeviceKind::kOther);
  out.Append(std::string(127, 'a'));
  out.AppendByte('b');
  EXPECT_TRUE(RecordingOutput::Current().writes.empty());
  out.AppendByte('c');
  ASSERT_EQ(RecordingOutput::Current().writes.size(), 1u);
  EXPECT_EQ(RecordingOutput::Current().writes[0], std::string(127, 'a') + "b");
  out.Drain();
  EXPECT_EQ(RecordingOutput::Current().writes[1], "c");
}

}  // namespace
}  // namespace intersect
