// The dialogue's own lines, byte for byte, as the tests expect them.
#pragma once

#include <string>
#include <string_view>

namespace intersect::e2e {

// What stands on the screen before the user types value `k` (1 to 6).
std::string TextBeforeValue(int k);

// What stands there after the sixth value, when the computation starts.
std::string TextBeforeComputation();

// Everything the dialogue writes when it computes P, with the two result
// lines as given (without their line ends).
std::string Transcript(std::string_view xLine, std::string_view yLine);

// Six values, one per line, as a user would type them.
std::string Answers(std::string_view xA, std::string_view yA, std::string_view xB,
                    std::string_view yB, std::string_view distAP, std::string_view distBP);

}  // namespace intersect::e2e
