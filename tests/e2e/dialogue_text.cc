/*
 * Builds the expected screen text by extending one prefix: the prompts up to a value, then the
 * line end before the computation, then results and closing prompt. The typed input is joined
 * separately, with bare "\n" line ends.
 */
#include "tests/e2e/dialogue_text.h"

namespace intersect::e2e {
namespace {

constexpr const char* kBeforeValue[] = {
    "Enter the X coordinate of point A \r\n",
    "Enter the Y coordinate of point A \r\n",
    "\r\nEnter the X coordinate of point B \r\n",
    "Enter the Y coordinate of point B \r\n",
    "\r\nEnter the length between the points A and P \r\n",
    "\r\nEnter the length between the points B and P \r\n",
};

}  // namespace

// Value k's own prompt is the last one included; k must not exceed 6, the number of entries.
std::string TextBeforeValue(int k) {
  std::string text;
  for (int i = 0; i < k; ++i) text += kBeforeValue[i];
  return text;
}

std::string TextBeforeComputation() { return TextBeforeValue(6) + "\r\n"; }

std::string Transcript(std::string_view xLine, std::string_view yLine) {
  return TextBeforeComputation() + "\r\n\r\n" + "\r\n" + "The coordinates of search point P \r\n" +
         std::string(xLine) + "\r\n" + std::string(yLine) + "\r\n" + "\r\n\r\n\r\n\r\n\r\n" +
         "*Press Enter to exit*";
}

std::string Answers(std::string_view xA, std::string_view yA, std::string_view xB,
                    std::string_view yB, std::string_view distAP, std::string_view distBP) {
  std::string text;
  for (std::string_view value : {xA, yA, xB, yB, distAP, distBP}) {
    text += value;
    // The sixth value gets its line end too, so callers append another "\n" to answer the final
    // wait.
    text += "\n";
  }
  return text;
}

}  // namespace intersect::e2e
