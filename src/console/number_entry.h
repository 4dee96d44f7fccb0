// Reading the numbers that the user types: one number from the input, and
// the rest of a line thrown away. Neither reports through its result; each
// leaves its failure as the input stream's error, for the caller to examine
// after the pair.
#pragma once

#include "arithmetic/extended.h"
#include "console/input_stream.h"

namespace intersect {

// The input stream's error after a token that is not a number.
inline constexpr int kInvalidNumericInput = 106;

// A token holds at most this many bytes; the bytes after it stay in the input.
inline constexpr int kTokenCapacity = 64;

// Blanks are the bytes 0 to 32 but 26, which ends the input instead.
bool IsBlank(int byte);

// Skips blanks across any number of lines, collects one token and converts
// it. At the end of input the value is +0, without waiting and without an
// error; a token that is not a number leaves kInvalidNumericInput.
//   "  12.5  7\r\n" -> 12.5, leaving "  7\r\n"
//   "12.5abc"       -> 106
Extended ReadNumber(InputStream& input);
Extended ReadNumber();

// Consumes bytes up to and including the next line feed, or to the end of
// input. A carriage return is a byte like any other.
void DiscardLine(InputStream& input);
void DiscardLine();

}  // namespace intersect
