// The dialogue as a user meets it: the real binary, its exact bytes on
// standard output, nothing on standard error, exit code 0.
#include <gtest/gtest.h>

#include "tests/e2e/dialogue_text.h"
#include "tests/e2e/report_checks.h"
#include "tests/support/program_harness.h"
#include "tests/support/worked_examples.h"

namespace intersect::e2e {
namespace {

struct Intersection {
  const char* name;
  const char* xA;
  const char* yA;
  const char* xB;
  const char* yB;
  const char* distAP;
  const char* distBP;
  const char* xLine;
  const char* yLine;
};

// The worked examples (tests/data/) cover every quadrant of A→B and an axis
// direction; these pin down the other axis, the side of AB, negative
// lengths, exact squares and a near-collinear triangle whose cosines still
// stay within ±1.
const Intersection kIntersections[] = {
    {"AlongPlusX", "100", "100", "180", "100", "50.5", "60.25", "X = 133.251m", "Y =  61.992m"},
    {"RightOfAB", "0", "0", "100", "0", "60", "80", "X =  36.000m", "Y = -48.000m"},
    {"NegativeDistBP", "0", "0", "100", "0", "60", "-80", "X =  36.000m", "Y = -48.000m"},
    {"NegativeDistAPMirrors", "0", "0", "100", "0", "-60", "80", "X =  36.000m", "Y =  48.000m"},
    {"OnSegmentExactSquares", "0", "0", "10", "0", "4", "6", "X =   4.000m", "Y =   0.000m"},
    {"NearCollinearWithinOne", "0", "0", "2.3", "0", "1.7", "0.6", "X =   1.700m", "Y =   0.000m"},
    {"TinyValueBecomesZero", "0", "1e-400", "100", "0", "60", "80", "X =  36.000m", "Y = -48.000m"},
};

class ProgramIntersection : public testing::TestWithParam<Intersection> {};

TEST_P(ProgramIntersection, PrintsPThroughAPipe) {
  const Intersection& c = GetParam();
  const Outcome outcome =
      RunProgram({.input = Answers(c.xA, c.yA, c.xB, c.yB, c.distAP, c.distBP) + "\n"});
  EXPECT_EQ(outcome.out, Transcript(c.xLine, c.yLine));
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramIntersection, testing::ValuesIn(kIntersections),
                         [](const auto& info) { return std::string(info.param.name); });

class ProgramWorkedExample : public testing::TestWithParam<support::WorkedExample> {};

TEST_P(ProgramWorkedExample, PrintsPThroughAPipe) {
  const support::WorkedExample& example = GetParam();
  const Outcome outcome = RunProgram({.input = example.Input()});
  EXPECT_EQ(outcome.out, Transcript(example.xLine, example.yLine));
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.exitCode, 0);
}

// Each case is named by its line in the file of worked examples.
INSTANTIATE_TEST_SUITE_P(File, ProgramWorkedExample, testing::ValuesIn(support::WorkedExamples()),
                         [](const auto& info) {
                           return "Example" + std::to_string(info.index + 1);
                         });

const std::string kFirstExample = Answers("1000", "2000", "1080", "2020", "50.25", "60.5");
const std::string kFirstTranscript = Transcript("X = 1042.218m", "Y = 1972.748m");

TEST(ProgramDialogue, SameBytesIntoARegularFileFromAFile) {
  const Outcome outcome =
      RunProgram({.input = kFirstExample + "\n", .in = Input::kFile, .out = Output::kFile});
  EXPECT_EQ(outcome.out, kFirstTranscript);
  EXPECT_EQ(outcome.exitCode, 0);
}

TEST(ProgramDialogue, EndOfInputAtTheFinalWaitEndsNormally) {
  const Outcome outcome = RunProgram({.input = kFirstExample});
  EXPECT_EQ(outcome.out, kFirstTranscript);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.exitCode, 0);
}

TEST(ProgramDialogue, LastNumberWithoutLineEndStillCounts) {
  std::string input = kFirstExample;
  input.pop_back();
  EXPECT_EQ(RunProgram({.input = input}).out, kFirstTranscript);
}

TEST(ProgramDialogue, TakesTheFirstNumberOfEachLineAfterAnyBlankLines) {
  const std::string input =
      "\r\n \t\r\n1000 9999\r\n2000\tjunk\r\n\n\n1080\r\n  2020  7\r\n50.25\r\n60.5\r\n\r\n";
  EXPECT_EQ(RunProgram({.input = input}).out, kFirstTranscript);
}

TEST(ProgramDialogue, IgnoresCommandLineArguments) {
  const Outcome outcome =
      RunProgram({.input = kFirstExample, .arguments = {"--help", "-x", "input.txt"}});
  EXPECT_EQ(outcome.out, kFirstTranscript);
  EXPECT_EQ(outcome.exitCode, 0);
}

// Byte 26 ends the input for good: the rest of its line goes unread, and
// the final wait returns at once.
TEST(ProgramDialogue, ByteTwentySixEndsTheInput) {
  const std::string input = Answers("1000", "2000", "1080", "2020", "50.25",
                                    "60.5\x1A"
                                    "5");
  const Outcome outcome = RunProgram({.input = input});
  EXPECT_EQ(outcome.out, kFirstTranscript);
  EXPECT_EQ(outcome.exitCode, 0);
}

TEST(ProgramDialogue, FileAndPipeGetWholeBlocksAndTheRestAtTheEnd) {
  const Outcome outcome = RunProgram({.input = kFirstExample, .out = Output::kSeqPacket});
  EXPECT_EQ(outcome.out, kFirstTranscript);
  ASSERT_FALSE(outcome.writes.empty());
  for (std::size_t i = 0; i + 1 < outcome.writes.size(); ++i) EXPECT_EQ(outcome.writes[i], 128u);
  EXPECT_EQ(outcome.writes.back(), kFirstTranscript.size() % 128);
}

// On a terminal each prompt must be on the screen before its value is read,
// and the closing prompt before the final wait.
TEST(ProgramTerminal, EachPromptIsVisibleBeforeItsAnswer) {
  if (WindowsProgram()) GTEST_SKIP() << kNoTerminalUnderWine;
  TerminalSession session;
  const char* answers[] = {"1000", "2000", "1080", "2020", "50.25", "60.5"};
  for (int k = 1; k <= 6; ++k) {
    ASSERT_TRUE(session.WaitFor(TextBeforeValue(k))) << "screen: " << session.Screen();
    session.Type(std::string(answers[k - 1]) + "\n");
  }
  ASSERT_TRUE(session.WaitFor(kFirstTranscript)) << "screen: " << session.Screen();
  session.Type("\n");
  const Outcome outcome = session.Finish();
  EXPECT_EQ(outcome.out, kFirstTranscript);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.exitCode, 0);
}

TEST(ProgramTerminal, EmptyLinesKeepWaitingAtTheSamePrompt) {
  if (WindowsProgram()) GTEST_SKIP() << kNoTerminalUnderWine;
  TerminalSession session;
  ASSERT_TRUE(session.WaitFor(TextBeforeValue(1)));
  session.Type("\n   \n\t\n");
  session.Type("1000\n");
  ASSERT_TRUE(session.WaitFor(TextBeforeValue(2))) << "screen: " << session.Screen();
  EXPECT_EQ(session.Screen(), TextBeforeValue(2));  // no prompt written again, nothing else
}

TEST(ProgramTerminal, CtrlCEndsAtOnceWithoutReport) {
  if (WindowsProgram()) GTEST_SKIP() << kNoTerminalUnderWine;
  TerminalSession session;
  ASSERT_TRUE(session.WaitFor(TextBeforeValue(1)));
  session.Type("1000\n");
  ASSERT_TRUE(session.WaitFor(TextBeforeValue(2)));
  session.Type("\x03");
  const Outcome outcome = session.Finish();
  EXPECT_EQ(outcome.signal, SIGINT);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out, TextBeforeValue(2));
}

}  // namespace
}  // namespace intersect::e2e
