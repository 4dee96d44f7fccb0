// The worked examples of the intersection, read from
// tests/data/worked_examples.tsv, the one table that the C++ tests, the exact
// model, the checks and the benchmarks share.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace intersect::support {

struct WorkedExample {
  std::string values[6];  // xA yA xB yB distAP distBP, as typed
  std::string bearingAB;  // gons to six decimals
  std::string angleA;
  std::string bearingAP;       // as used, after the normalisation
  std::string firstBearingAP;  // as first stored, when the normalisation lifted it; else empty
  std::string xLine;           // "X = 1042.218m"
  std::string yLine;

  // The six values one a line, and the final Enter.
  std::string Input() const;
};

// For test names and failure messages: the typed values.
void PrintTo(const WorkedExample& example, std::ostream* out);

// Every example, in the order of the file; a file that cannot be read or a
// line that does not fit ends the test binary with the reason.
const std::vector<WorkedExample>& WorkedExamples();

}  // namespace intersect::support
