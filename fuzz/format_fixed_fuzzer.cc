// Fixed-point output of arbitrary doubles with arbitrary widths and
// decimals. Checked for every case: no floating-point trap; the layout of
// the text (special values, the sign, at least one and at most 37 integer
// digits without a leading zero, exactly the decimals asked for up to 216,
// zeros after the 19th digit; exponent form with exactly width − 8 digits,
// 2 to 18, and n + 8 characters); at most 255 characters; the text read back
// lies within its rounding of the value; the text is the general path's in
// extended arithmetic, byte for byte; and WriteFixed puts exactly the
// field's spaces and that text on standard output.
//
// Input layout, little-endian, missing bytes zero: 8 bytes of the double,
// 4 of the width, 4 of the decimals. WriteFixed gets the width folded into
// -600 to 600, so that every field is written in full and quickly.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "arithmetic/extended.h"
#include "arithmetic/extended_format.h"
#include "console/fixed_point.h"
#include "console/output_stream.h"
#include "console/parse_real.h"
#include "fuzz_support.h"
#include "platform/traps.h"

namespace intersect::fuzz {
namespace {

struct Case {
  double value;
  std::int32_t width;
  std::int32_t decimals;
};

// What the bodies run under RunCatchingTraps work on.
Case current;
NumberText text;
char terminated[kNumberTextCapacity + 1];
ParseResult readBack;

void FormatBody() {
  text = FormatFixed(current.value, current.width, current.decimals);
  arithmetic::WaitFpu();
}

NumberText textInExtended;

void FormatInExtendedBody() {
  textInExtended = FormatFixedInExtended(current.value, current.width, current.decimals);
  arithmetic::WaitFpu();
}

void ReadBackBody() {
  readBack = ParseReal(terminated);
  arithmetic::WaitFpu();
}

void WriteBody() {
  WriteFixed(current.value, current.width, current.decimals);
  DrainOutput();
  arithmetic::WaitFpu();
}

void RunWithoutTrap(void (*body)(), const char* what) {
  if (support::TrapIn(body)) Fail(what);
}

// The integer path, where it reaches, gives the general path's text.
void CheckSameAsExtended() {
  RunWithoutTrap(FormatInExtendedBody, "FormatFixedInExtended trapped");
  Require(
      std::string_view(text.text, static_cast<std::size_t>(text.length)) ==
          std::string_view(textInExtended.text, static_cast<std::size_t>(textInExtended.length)),
      "FormatFixed and FormatFixedInExtended differ");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view s) { return std::all_of(s.begin(), s.end(), IsDigit); }

// 10^k, close enough for a tolerance.
long double PowerOfTen(int k) {
  long double p = 1.0L;
  for (int i = 0; i < k; ++i) p *= 10.0L;
  for (int i = 0; i > k; --i) p /= 10.0L;
  return p;
}

void CheckSpecial(std::string_view t, arithmetic::DoubleFields value) {
  const bool nan = value.fraction != 0;
  Require(t == (nan ? "Nan" : value.negative ? "-Inf" : "+Inf"), "wrong text of a special value");
}

// Returns the tolerance of the read-back value: one unit of the last digit,
// since a significand left between 10 and 16 drops its last generated digit
// unrounded, and a little for the scaling.
long double CheckExponentForm(std::string_view t, bool negative, long double magnitude) {
  const int n = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{current.width} - 8, 2, 18));
  Require(t.size() == static_cast<std::size_t>(n) + 8, "exponent form not n + 8 characters");
  Require(t[0] == (negative ? '-' : ' '), "exponent form with the wrong sign character");
  Require(IsDigit(t[1]) && t[2] == '.' && AllDigits(t.substr(3, n - 1)),
          "exponent form significand misshapen");
  Require(t[n + 2] == 'E' && (t[n + 3] == '+' || t[n + 3] == '-') && AllDigits(t.substr(n + 4)),
          "exponent form exponent misshapen");
  int exponent = 0;
  for (char c : t.substr(n + 4)) exponent = exponent * 10 + (c - '0');
  if (t[n + 3] == '-') exponent = -exponent;
  Require(t[n + 3] == '+' || exponent != 0, "exponent form with -0000");
  if (magnitude == 0.0L) {
    Require(t.substr(1, n + 1) == std::string_view("0.00000000000000000").substr(0, n + 1) &&
                exponent == 0,
            "zero in exponent form is not 0.0…E+0000");
  } else {
    Require(t[1] != '0', "exponent form of a nonzero value starts with 0");
  }
  return PowerOfTen(exponent - (n - 1)) + magnitude * 1e-16L;
}

// Returns the tolerance of the read-back value: half a unit of the last
// decimal (no rounding happens past the 17th), the first rounding to a
// multiple of 10^-17, and a little for the scaling.
long double CheckFixedForm(std::string_view t, bool negative, long double magnitude) {
  const int decimals = std::min(current.decimals, kMostDecimals);
  if (negative) {
    Require(!t.empty() && t[0] == '-', "fixed form of a negative value without its minus");
    t.remove_prefix(1);
  }
  const std::size_t point = std::min(t.find('.'), t.size());
  const std::string_view integer = t.substr(0, point);
  Require(!integer.empty() && integer.size() <= 37 && AllDigits(integer),
          "fixed form integer part misshapen");
  Require(integer.size() == 1 || integer[0] != '0', "fixed form integer part with a leading zero");
  Require(magnitude >= 10.0L || integer.size() <= 2, "a value below 10 with three integer digits");
  const std::string_view fraction = point < t.size() ? t.substr(point + 1) : std::string_view();
  Require(decimals == 0 ? point == t.size() : fraction.size() == static_cast<std::size_t>(decimals),
          "fixed form without exactly the decimals asked for");
  Require(AllDigits(fraction), "fixed form fraction misshapen");
  const std::size_t all = integer.size() + fraction.size();
  for (std::size_t i = 19; i < all; ++i) {
    const char digit = i < integer.size() ? integer[i] : fraction[i - integer.size()];
    Require(digit == '0', "a nonzero digit after the 19th");
  }
  return PowerOfTen(-std::min(decimals, 17)) / 2 + 1e-17L + magnitude * 1e-16L;
}

void CheckText(arithmetic::DoubleFields value) {
  Require(text.length >= 1 && text.length <= kNumberTextCapacity,
          "number text length out of 1..255");
  const std::string_view t(text.text, static_cast<std::size_t>(text.length));
  if (value.exponentField == arithmetic::kDoubleExponentMask) return CheckSpecial(t, value);

  const bool negative = value.negative;
  const long double magnitude =
      negative ? -static_cast<long double>(current.value) : static_cast<long double>(current.value);
  const bool exponentForm = current.decimals < 0 || magnitude >= 0x1p120L;
  const long double tolerance = exponentForm ? CheckExponentForm(t, negative, magnitude)
                                             : CheckFixedForm(t, negative, magnitude);
  std::memcpy(terminated, text.text, t.size());
  terminated[t.size()] = '\0';
  RunWithoutTrap(ReadBackBody, "reading a number text back trapped");
  Require(readBack.errorPosition == 0, "a number text that does not read back");
  const long double back = std::fabs(Native(readBack.value));
  const long double error = back > magnitude ? back - magnitude : magnitude - back;
  Require(error <= tolerance, "a number text further from its value than its rounding");
}

// Standard output is a file in memory, emptied before each field.
void CheckWriteFixed() {
  current.width %= 601;
  RunWithoutTrap(FormatBody, "FormatFixed trapped");
  const NumberText expected = text;
  const std::size_t spaces = static_cast<std::size_t>(std::max(current.width - expected.length, 0));

  Require(ftruncate(STDOUT_FILENO, 0) == 0 && lseek(STDOUT_FILENO, 0, SEEK_SET) == 0,
          "cannot empty standard output");
  StandardOutput().TakeError();
  RunWithoutTrap(WriteBody, "WriteFixed trapped");
  Require(StandardOutput().TakeError() == 0, "WriteFixed left an error on standard output");

  static char written[1024];
  const ssize_t size = pread(STDOUT_FILENO, written, sizeof written, 0);
  Require(size == static_cast<ssize_t>(spaces) + expected.length,
          "WriteFixed wrote a field of another size");
  Require(std::all_of(written, written + spaces, [](char c) { return c == ' '; }),
          "WriteFixed field does not start with its spaces");
  Require(
      std::memcmp(written + spaces, expected.text, static_cast<std::size_t>(expected.length)) == 0,
      "WriteFixed wrote another text than FormatFixed");
}

}  // namespace
}  // namespace intersect::fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  const int file = memfd_create("standard-output", 0);
  if (file < 0 || dup2(file, STDOUT_FILENO) < 0)
    intersect::fuzz::Fail("no file for standard output");
  close(file);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace intersect::fuzz;
  std::uint8_t bytes[16] = {};
  std::memcpy(bytes, data, std::min(size, sizeof bytes));
  std::memcpy(&current.value, bytes, 8);
  std::memcpy(&current.width, bytes + 8, 4);
  std::memcpy(&current.decimals, bytes + 12, 4);

  EnterProgramPolicy();
  RunWithoutTrap(FormatBody, "FormatFixed trapped");
  CheckText(intersect::arithmetic::DecodeDouble(current.value));
  CheckSameAsExtended();
  CheckWriteFixed();
  LeaveProgramPolicy();
  return 0;
}
