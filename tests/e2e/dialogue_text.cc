/*
 * Builds the expected screen text from one dialogue file, read on first use and kept for the rest
 * of the run. Bracketed lines mark places where a caller may cut the text, and two placeholder
 * lines give way to the caller's results. A file that cannot serve ends the test process with
 * status 2.
 */
#include "tests/e2e/dialogue_text.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

namespace intersect::e2e {
namespace {

constexpr const char* kDialogueFile = INTERSECT_SOURCE_DIR "/tests/data/dialogue.txt";

[[noreturn]] void Unreadable(const char* what) {
  std::fprintf(stderr, "%s: %s\n", kDialogueFile, what);
  std::exit(2);
}

// The file's lines without its comments.
std::vector<std::string> ReadLines() {
  std::ifstream file(kDialogueFile);
  if (!file) Unreadable("cannot be read");
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    // Empty lines stay, since they are part of the expected output.
    if (line.empty() || line[0] != '#') lines.push_back(line);
  }
  if (lines.empty()) Unreadable("holds no dialogue");
  return lines;
}

const std::vector<std::string>& Lines() {
  // Built on first call, so tests may build transcripts in namespace-scope constants, before main.
  static const std::vector<std::string> lines = ReadLines();
  return lines;
}

bool IsPlace(const std::string& line) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// The dialogue up to the line `place`, or the whole of it, with the
// result's lines as given.
std::string Dialogue(std::optional<std::string_view> place, std::string_view xLine = {},
                     std::string_view yLine = {}) {
  const std::vector<std::string>& lines = Lines();
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Must precede the IsPlace check, which would skip the marker sought. An empty `place` equals
    // no line.
    if (line == place) return text;
    if (IsPlace(line)) continue;
    text += line == "<X line>" ? xLine : line == "<Y line>" ? yLine : std::string_view(line);
    // The file's last line gets no line end.
    if (i + 1 < lines.size()) text += "\r\n";
  }
  if (place) Unreadable("a place of the dialogue is missing");
  return text;
}

}  // namespace

// For k = 3 the text stops at "[value 3]".
std::string TextBeforeValue(int k) { return Dialogue("[value " + std::to_string(k) + "]"); }

std::string TextBeforeComputation() { return Dialogue("[computation]"); }

std::string Transcript(std::string_view xLine, std::string_view yLine) {
  return Dialogue(std::nullopt, xLine, yLine);
}

std::string Answers(std::string_view xA, std::string_view yA, std::string_view xB,
                    std::string_view yB, std::string_view distAP, std::string_view distBP) {
  std::string text;
  for (std::string_view value : {xA, yA, xB, yB, distAP, distBP}) {
    text += value;
    text += "\n";
  }
  return text;
}

}  // namespace intersect::e2e
