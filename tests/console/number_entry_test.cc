#include "console/number_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "arithmetic/extended.h"
#include "tests/console/number_syntax.h"
#include "tests/support/extended_values.h"
#include "tests/support/fake_devices.h"

namespace intersect {
namespace {

using namespace std::string_literals;

using fakes::ScriptedInput;

class NumberEntryTest : public ::testing::Test {
 protected:
  void SetUp() override { arithmetic::ResetFpu(); }
};

TEST_F(NumberEntryTest, BlanksAreTheBytesUpTo32But26) {
  for (int byte = 0; byte <= 255; ++byte) {
    EXPECT_EQ(IsBlank(byte), byte <= 32 && byte != 26) << byte;
  }
}

struct Line {
  std::string input;
  Extended first;   // the first ReadNumber
  Extended second;  // ReadNumber after DiscardLine
};

const Line kLines[] = {
    {"12.5\r\n8\r\n"s, 12.5, 8.0},
    {"  12.5  7\r\n8\n"s, 12.5, 8.0},                    // the 7 goes with the line
    {"12.5 abc\n8\n"s, 12.5, 8.0},                       // text after a blank is never examined
    {"\t\x01\0\x1F 12.5\x7\n8\n"s, 12.5, 8.0},           // control bytes act like spaces
    {"\n\r\n \n12.5\n8\n"s, 12.5, 8.0},                  // empty lines before the number
    {"12.5"s, 12.5, 0.0},                                // no line end before the end of input
    {std::string(290, ' ') + "12.5 7\n8\n", 12.5, 8.0},  // a line across three blocks
    {"7\x1A"
     "8\n9\n"s,
     7.0, 0.0},  // byte 26 ends the input for good
};

TEST_F(NumberEntryTest, TakesTheFirstNumberOfEachLine) {
  for (const Line& c : kLines) {
    ScriptedInput device = ScriptedInput::Of(c.input);
    InputStream input = device.Stream();
    EXPECT_EQ(ReadNumber(input), c.first) << c.input;
    DiscardLine(input);
    EXPECT_EQ(ReadNumber(input), c.second) << c.input;
    EXPECT_EQ(input.TakeError(), 0) << c.input;
  }
}

TEST_F(NumberEntryTest, TokenSplitAcrossBlocksReadsAsOne) {
  ScriptedInput device = ScriptedInput::Reads({{"  1"}, {"2"}, {".5\n"}});
  InputStream input = device.Stream();
  EXPECT_EQ(ReadNumber(input), 12.5);
}

// A text with a blank in it, or none at all, is no single token.
bool IsToken(std::string_view text) {
  return !text.empty() && std::none_of(text.begin(), text.end(), [](char c) { return IsBlank(c); });
}

// Every text the syntax accepts, typed as a token, reads as its value.
TEST_F(NumberEntryTest, AcceptedTokenGivesItsValue) {
  for (const syntax::Accepted& c : syntax::kAccepted) {
    if (!IsToken(c.text)) continue;
    ScriptedInput device = ScriptedInput::Of(std::string(c.text) + " rest\r\n");
    InputStream input = device.Stream();
    EXPECT_EQ(ReadNumber(input), c.value) << '"' << c.text << '"';
    EXPECT_EQ(input.TakeError(), 0) << '"' << c.text << '"';
  }
}

// A rejected token leaves 106, and the rest of its line still goes.
TEST_F(NumberEntryTest, RejectedTokenLeaves106AndItsLineIsDiscarded) {
  for (const syntax::Rejected& c : syntax::kRejected) {
    if (!IsToken(c.text)) continue;
    const char* const token = c.text;
    ScriptedInput device = ScriptedInput::Of(std::string(token) + " rest\r\n8\n");
    InputStream input = device.Stream();
    ReadNumber(input);
    EXPECT_EQ(input.TakeError(), kInvalidNumericInput) << token;
    DiscardLine(input);
    input.TakeError();
    EXPECT_EQ(ReadNumber(input), 8.0) << token;
    EXPECT_EQ(input.TakeError(), 0) << token;
  }
}

// Only the first 64 bytes make the token; the rest stay in the input.
TEST_F(NumberEntryTest, TokenStopsAfter64Bytes) {
  ScriptedInput device = ScriptedInput::Of("1" + std::string(65, '0') + "\n");
  InputStream input = device.Stream();
  const Extended value = ReadNumber(input);
  EXPECT_NEAR(support::ToDouble(value / arithmetic::Scaled(0x9B934C3B330C8577, 146)), 1.0, 1e-15);
  EXPECT_EQ(ReadNumber(input), 0.0);  // the 65th zero, still on the line
  EXPECT_EQ(input.TakeError(), 0);
}

TEST_F(NumberEntryTest, EndOfInputGivesPositiveZeroWithoutReadingAgain) {
  ScriptedInput device = ScriptedInput::Reads({});
  InputStream input = device.Stream();
  const Extended value = ReadNumber(input);
  EXPECT_EQ(value, 0.0);
  EXPECT_FALSE(support::SignBit(value));
  DiscardLine(input);
  ReadNumber(input);
  EXPECT_EQ(device.readCalls, 1);
  EXPECT_EQ(input.TakeError(), 0);
}

TEST_F(NumberEntryTest, ByteTwentySixIsNeverConsumed) {
  ScriptedInput device = ScriptedInput::Reads({{"7\x1A"
                                                "8\n"},
                                               {"9\n"}});
  InputStream input = device.Stream();
  EXPECT_EQ(ReadNumber(input), 7.0);
  for (int i = 0; i < 3; ++i) {
    DiscardLine(input);
    EXPECT_EQ(ReadNumber(input), 0.0);
  }
  EXPECT_EQ(device.readCalls, 1);
}

TEST_F(NumberEntryTest, FailedReadEndsThisRequestOnly) {
  ScriptedInput device = ScriptedInput::Reads({{"", 5}, {"12.5\n"}});
  InputStream input = device.Stream();
  EXPECT_EQ(ReadNumber(input), 0.0);
  EXPECT_EQ(input.TakeError(), 5);
  EXPECT_EQ(ReadNumber(input), 12.5);
}

TEST_F(NumberEntryTest, FailedReadInDiscardLineReplacesTheCode) {
  ScriptedInput device = ScriptedInput::Reads({{"x rest"}, {"", 21}});
  InputStream input = device.Stream();
  ReadNumber(input);
  EXPECT_EQ(input.Error(), kInvalidNumericInput);
  DiscardLine(input);
  EXPECT_EQ(input.TakeError(), 21);
}

TEST_F(NumberEntryTest, UnboundInputLeaves104AndIsTriedAgain) {
  ScriptedInput device = ScriptedInput::Reads({{"3\n"}});
  InputStream input = device.Stream();
  device.open = false;
  EXPECT_EQ(ReadNumber(input), 0.0);
  EXPECT_EQ(input.TakeError(), kInputNotBound);
  DiscardLine(input);
  EXPECT_EQ(device.openCalls, 2);
  device.open = true;
  EXPECT_EQ(ReadNumber(input), 3.0);
}

struct Discard {
  std::string input;
  std::string left;  // what the next reads find
};

TEST_F(NumberEntryTest, DiscardLineEndsAtTheLineFeed) {
  const Discard cases[] = {
      {"abc\rdef\n5", "5"}, {"\r\n5", "5"}, {"\n5", "5"}, {"abc", ""}, {"\r5\n6", "6"},
  };
  for (const Discard& c : cases) {
    ScriptedInput device = ScriptedInput::Of(c.input);
    InputStream input = device.Stream();
    DiscardLine(input);
    std::string left;
    for (int byte; (byte = input.Take()) != InputStream::kEndOfInput;)
      left += static_cast<char>(byte);
    EXPECT_EQ(left, c.left) << c.input;
  }
}

}  // namespace
}  // namespace intersect
