// Reading the numbers that the user types: one number from the input, and
// the rest of a line thrown away. Neither reports through its result; each
// leaves IoErrorCode for the caller to examine after the pair.
#pragma once

#include "console/input_stream.h"
#include "arithmetic/extended.h"

namespace intersect {

// A token holds at most this many bytes; the bytes after it stay in the input.
inline constexpr int kTokenCapacity = 64;

// Blanks are the bytes 0 to 32 but 26, which ends the input instead.
bool IsBlank(int byte);

// Skips blanks across any number of lines, collects one token and converts
// it. At the end of input the value is +0, without waiting and without a
// code; a token that is not a number leaves IoErrorCode 106.
//   "  12.5  7\r\n" -> 12.5, leaving "  7\r\n"
//   "12.5abc"       -> 106
Extended ReadNumber(InputStream& input);
Extended ReadNumber();

// Consumes bytes up to and including the next line feed, or to the end of
// input. A carriage return is a byte like any other.
void DiscardLine(InputStream& input);
void DiscardLine();

}  // namespace intersect
