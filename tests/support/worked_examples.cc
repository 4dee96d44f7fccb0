/*
 * Loads a tab-separated table on the first request and hands out that same list from then on.
 * Lines that are neither empty nor start with # become one example each, their fields kept as
 * text. A file that won't open, a wrong field count or a table without examples ends the process
 * with status 2, so callers never get an empty list.
 */
#include "tests/support/worked_examples.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace intersect::support {
namespace {

[[noreturn]] void Unreadable(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", INTERSECT_WORKED_EXAMPLES, what.c_str());
  std::exit(2);
}

WorkedExample Parse(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream split(line);
  for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
  // getline yields nothing after a trailing tab, so a line whose twelfth column is empty counts 11
  // and is refused, while an empty column further left still counts.
  if (fields.size() != 12) Unreadable("a line without 12 fields: " + line);
  WorkedExample example;
  for (int i = 0; i < 6; ++i) example.values[i] = fields[i];
  example.bearingAB = fields[6];
  example.angleA = fields[7];
  example.bearingAP = fields[8];
  example.firstBearingAP = fields[9] == "-" ? "" : fields[9];
  example.xLine = fields[10];
  example.yLine = fields[11];
  return example;
}

std::vector<WorkedExample> ReadAll() {
  std::ifstream file(INTERSECT_WORKED_EXAMPLES);
  if (!file) Unreadable("cannot be read");
  std::vector<WorkedExample> examples;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line[0] != '#') examples.push_back(Parse(line));
  }
  if (examples.empty()) Unreadable("holds no example");
  return examples;
}

}  // namespace

std::string WorkedExample::Input() const {
  std::string input;
  for (const std::string& value : values) input += value + "\n";
  return input + "\n";
}

void PrintTo(const WorkedExample& example, std::ostream* out) {
  for (const std::string& value : example.values) *out << value << ' ';
}

const std::vector<WorkedExample>& WorkedExamples() {
  // Initialised once even when threads race here, and the returned reference stays valid until
  // static destruction.
  static const std::vector<WorkedExample> examples = ReadAll();
  return examples;
}

}  // namespace intersect::support
