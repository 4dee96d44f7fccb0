// The worked examples of the intersection as a user types them, with the two
// result lines the program must write for each.
#pragma once

#include <string>
#include <vector>

namespace intersect::footprint {

struct WorkedExample {
  std::string input;  // six values, one a line, and the final Enter
  std::string resultX;
  std::string resultY;
};

inline const std::vector<WorkedExample>& WorkedExamples() {
  static const std::vector<WorkedExample> examples = {
      {"1000\n2000\n1080\n2020\n50.25\n60.5\n\n", "X = 1042.218m\r\n", "Y = 1972.748m\r\n"},
      {"5231.25\n4187.5\n5100.75\n4290.25\n95.5\n120.25\n\n", "X = 5220.745m\r\n",
       "Y = 4282.420m\r\n"},
      {"320.5\n810.25\n180.75\n640.5\n150.25\n90.5\n\n", "X = 193.407m\r\n", "Y = 730.111m\r\n"},
      {"40.5\n75.25\n160.75\n-20.5\n100.5\n80.25\n\n", "X =  80.580m\r\n", "Y = -16.912m\r\n"},
      {"100\n100\n100\n20\n50.5\n60.25\n\n", "X =  61.992m\r\n", "Y =  66.749m\r\n"},
  };
  return examples;
}

inline constexpr char kClosingPrompt[] = "*Press Enter to exit*";

}  // namespace intersect::footprint
