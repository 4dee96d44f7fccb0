// Runs the program's own conversions and computation on cases read from
// standard input, one case a line, and writes one result line per case, so
// that an exact model elsewhere can compare every bit.
//
// Values travel as bit patterns: an extended value as 20 hex digits (4 of
// sign and exponent, then the 16 of the significand, integer bit included),
// a double as 16 hex digits. A trapped condition prints its error kind
// (EInvalidOp, EZeroDivide, EOverflow, EStackCheck) in place of the value.
//
//   P <hex bytes>         ParseReal of the text (the hex may be empty).
//                         -> <position>                    when it misfits
//                         -> 0 <extended> <double | kind>  the value and its store
//                         -> <kind>                        when the scaling traps
//   S <extended> <n>      ScaleByPowerOfTen(v, n)  -> <extended> | <kind>
//   D <extended>          StoreDouble              -> <double> | <kind>
//   I <extended>          InverseCosine            -> <extended> | <kind>
//   W <double> <w> <d>    FormatFixed, then WriteFixed
//                         -> [<text>] [<field>]  | <kind>
//   C <a1> ... <a6>       the six values xA yA xB yB distAP distBP, each a
//                         number text read like a typed token or #<double>;
//                         then ComputeDirections and ComputePoint.
//                         -> <ok | kind> and the 20 doubles xA yA xB yB
//                            distAP distBP dX dY distAB atanAB bearingAB
//                            cosP cosA angleA cosB bearingAP dXAP dYAP xP yP,
//                            "-" for one never stored; after ok also
//                            [<field of xP>] [<field of yP>], width 7, 3 decimals.
//                            A number text that misfits gives EInOutError.
//   anything else         -> ?
//
// Replay a case:  echo 'P 2D312E35' | build-diff/tests/differential/differential_driver
//
// Results go through the program's own output stream, the one WriteFixed
// appends to, so that the field and the rest of the line stay in order; its
// lines end with CR LF.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "app/intersection.h"
#include "app/survey.h"
#include "arithmetic/extended.h"
#include "console/fixed_point.h"
#include "console/output_stream.h"
#include "console/parse_real.h"
#include "console/power_of_ten.h"
#include "platform/process.h"
#include "platform/traps.h"
#include "tests/support/traps.h"

namespace {

using intersect::Survey;
using intersect::platform::TrapKind;

// The case in hand. A trap abandons the body without running destructors,
// so the bodies work on these plain values only.
struct Case {
  char text[512];
  intersect::Extended extended;
  std::int32_t n;
  double value;
  std::int32_t width;
  std::int32_t decimals;
  intersect::ParseResult parsed;
  intersect::Extended result;
  double stored;
  intersect::NumberText number;
  Survey survey;
};
Case current;

const char* KindName(TrapKind kind) {
  switch (kind) {
    case TrapKind::kInvalidOperation: return "EInvalidOp";
    case TrapKind::kStackCheck: return "EStackCheck";
    case TrapKind::kDivisionByZero: return "EZeroDivide";
    case TrapKind::kOverflow: return "EOverflow";
  }
  return "E?";
}

// Runs body; nullptr when it returned, else the kind of its trap.
const char* Trapped(void (*body)()) {
  const std::optional<TrapKind> trap = intersect::support::TrapIn(body);
  return trap ? KindName(*trap) : nullptr;
}

std::string ExtendedHex(intersect::Extended x) {
  const intersect::arithmetic::ExtendedFields fields = x.Fields();
  char hex[21];
  std::snprintf(hex, sizeof hex, "%04X%016llX", fields.signExponent,
                static_cast<unsigned long long>(fields.significand));
  return hex;
}

// The whole of `hex` as a number; false for anything else. Without
// exceptions, which the WebAssembly build of the driver has not.
template <class Unsigned>
bool HexValue(std::string_view hex, Unsigned& value) {
  const char* end = hex.data() + hex.size();
  const std::from_chars_result read = std::from_chars(hex.data(), end, value, 16);
  return !hex.empty() && read.ec == std::errc() && read.ptr == end;
}

bool ParseExtendedHex(std::string_view hex, intersect::Extended& x) {
  std::uint16_t top;
  std::uint64_t significand;
  if (hex.size() != 20 || !HexValue(hex.substr(0, 4), top) ||
      !HexValue(hex.substr(4), significand)) {
    return false;
  }
  x = intersect::Extended::FromFields({significand, top});
  return true;
}

std::string DoubleHex(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(bits));
  return hex;
}

bool ParseDoubleHex(std::string_view hex, double& d) {
  std::uint64_t bits;
  if (hex.size() != 16 || !HexValue(hex, bits)) return false;
  std::memcpy(&d, &bits, sizeof d);
  return true;
}

bool HexToText(std::string_view hex, char* text, std::size_t capacity) {
  if (hex.size() % 2 != 0 || hex.size() / 2 >= capacity) return false;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned char byte;
    if (!HexValue(hex.substr(i, 2), byte)) return false;
    text[i / 2] = static_cast<char>(byte);
  }
  text[hex.size() / 2] = '\0';
  return true;
}

// The bodies run under the trap catcher. WaitFpu takes a trap still pending
// from the last instruction inside the body, not somewhere after it.
void ParseBody() {
  current.parsed = intersect::ParseReal(current.text);
  intersect::arithmetic::WaitFpu();
}
void StoreParsedBody() { intersect::arithmetic::StoreDouble(current.stored, current.parsed.value); }
void ScaleBody() {
  current.result = intersect::ScaleByPowerOfTen(current.extended, current.n);
  intersect::arithmetic::WaitFpu();
}
void StoreBody() { intersect::arithmetic::StoreDouble(current.stored, current.extended); }
void InverseCosineBody() {
  current.result = intersect::InverseCosine(current.extended);
  intersect::arithmetic::WaitFpu();
}
void FormatBody() {
  current.number = intersect::FormatFixed(current.value, current.width, current.decimals);
  intersect::arithmetic::WaitFpu();
}
void ComputeBody() {
  intersect::ComputeDirections(current.survey);
  intersect::ComputePoint(current.survey);
}

std::string RunParse(const std::string& hex) {
  if (!HexToText(hex, current.text, sizeof current.text)) return "?";
  if (const char* kind = Trapped(ParseBody)) return kind;
  if (current.parsed.errorPosition != 0) return std::to_string(current.parsed.errorPosition);
  std::string line = "0 " + ExtendedHex(current.parsed.value) + " ";
  const char* kind = Trapped(StoreParsedBody);
  return line + (kind ? kind : DoubleHex(current.stored));
}

std::string RunScale(std::istringstream& in) {
  std::string hex;
  in >> hex >> current.n;
  if (!in || !ParseExtendedHex(hex, current.extended)) return "?";
  const char* kind = Trapped(ScaleBody);
  return kind ? kind : ExtendedHex(current.result);
}

std::string RunStore(std::istringstream& in) {
  std::string hex;
  in >> hex;
  if (!ParseExtendedHex(hex, current.extended)) return "?";
  const char* kind = Trapped(StoreBody);
  return kind ? kind : DoubleHex(current.stored);
}

std::string RunInverseCosine(std::istringstream& in) {
  std::string hex;
  in >> hex;
  if (!ParseExtendedHex(hex, current.extended)) return "?";
  const char* kind = Trapped(InverseCosineBody);
  return kind ? kind : ExtendedHex(current.result);
}

// Writes the text and the field through the program's stream; the field is
// the one WriteFixed appends, spaces and all.
void RunFormat(std::istringstream& in) {
  std::string hex;
  in >> hex >> current.width >> current.decimals;
  if (!in || !ParseDoubleHex(hex, current.value)) return intersect::WriteText("?");
  if (const char* kind = Trapped(FormatBody)) return intersect::WriteText(kind);
  intersect::WriteText("[");
  intersect::WriteText(
      std::string_view(current.number.text, static_cast<std::size_t>(current.number.length)));
  intersect::WriteText("] [");
  intersect::WriteFixed(current.value, current.width, current.decimals);
  intersect::WriteText("]");
}

// Every double starts as a NaN that no step stores, so that after a trap
// the ones already stored stand out.
constexpr std::uint64_t kNeverStored = 0x7FF8DEAD0000BEEF;

double* const kFields[] = {
    &current.survey.xA,        &current.survey.yA,        &current.survey.xB,
    &current.survey.yB,        &current.survey.distAP,    &current.survey.distBP,
    &current.survey.dX,        &current.survey.dY,        &current.survey.distAB,
    &current.survey.atanAB,    &current.survey.bearingAB, &current.survey.cosP,
    &current.survey.cosA,      &current.survey.angleA,    &current.survey.cosB,
    &current.survey.bearingAP, &current.survey.dXAP,      &current.survey.dYAP,
    &current.survey.xP,        &current.survey.yP,
};

bool NeverStored(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits == kNeverStored;
}

void ClearSurvey() {
  for (double* field : kFields) std::memcpy(field, &kNeverStored, sizeof *field);
}

// One input as the dialogue reads it: the number text converted and stored
// at once; a text that misfits is stored all the same and then reported.
const char* ReadInput(const std::string& token, double& target) {
  if (!token.empty() && token[0] == '#') {
    return ParseDoubleHex(std::string_view(token).substr(1), target) ? nullptr : "?";
  }
  if (token.size() >= sizeof current.text) return "?";
  std::memcpy(current.text, token.c_str(), token.size() + 1);
  if (const char* kind = Trapped(ParseBody)) return kind;
  if (const char* kind = Trapped(StoreParsedBody)) return kind;
  target = current.stored;
  return current.parsed.errorPosition != 0 ? "EInOutError" : nullptr;
}

void WriteSurveyFields() {
  for (double* field : kFields) {
    intersect::WriteText(" ");
    intersect::WriteText(NeverStored(*field) ? std::string("-") : DoubleHex(*field));
  }
}

void RunCompute(std::istringstream& in) {
  ClearSurvey();
  const char* kind = nullptr;
  for (int i = 0; i < 6 && kind == nullptr; ++i) {
    std::string token;
    if (!(in >> token)) return intersect::WriteText("?");
    kind = ReadInput(token, *kFields[i]);
  }
  if (kind == nullptr) kind = Trapped(ComputeBody);
  intersect::WriteText(kind ? kind : "ok");
  WriteSurveyFields();
  if (kind != nullptr) return;
  intersect::WriteText(" [");
  intersect::WriteFixed(current.survey.xP, 7, 3);
  intersect::WriteText("] [");
  intersect::WriteFixed(current.survey.yP, 7, 3);
  intersect::WriteText("]");
}

void RunCase(const std::string& line) {
  std::istringstream in(line);
  std::string command;
  in >> command;
  std::string rest;
  if (command == "P") {
    in >> rest;
    intersect::WriteText(RunParse(rest));
  } else if (command == "S") {
    intersect::WriteText(RunScale(in));
  } else if (command == "D") {
    intersect::WriteText(RunStore(in));
  } else if (command == "I") {
    intersect::WriteText(RunInverseCosine(in));
  } else if (command == "W") {
    RunFormat(in);
  } else if (command == "C") {
    RunCompute(in);
  } else {
    intersect::WriteText("?");
  }
  intersect::WriteLine();
}

}  // namespace

int main() {
  // As in the program: on Windows a trap is offered to the last-chance
  // filter first, which without this would start a debugger.
  intersect::platform::PrepareProcess();
  intersect::arithmetic::ResetFpu();
  std::string line;
  while (std::getline(std::cin, line)) RunCase(line);
  intersect::DrainOutput();
  return 0;
}
