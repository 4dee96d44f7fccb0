// The number syntax as a table of texts: each accepted one with its value,
// each rejected one with the position of its first misfit. ParseReal is
// tested on the texts themselves, number entry on the same texts typed as
// tokens.
#pragma once

namespace intersect::syntax {

struct Accepted {
  const char* text;
  Extended value;
};

// Every shape the syntax allows, the empty mantissa included.
inline constexpr Accepted kAccepted[] = {
    {"12.5", 12.5},
    {"-3.25E2", -325.0},
    {"+1e+2", 100.0},
    {"1e0005", 100000.0},
    {"00012", 12.0},
    {".5", 0.5},
    {"5.", 5.0},
    {"5.e3", 5000.0},
    {".", 0.0},
    {"e5", 0.0},
    {"+.e-3", 0.0},
    {"  7", 7.0},
    {"1E-2", arithmetic::Scaled(0xA3D70A3D70A3D70A, -70)},
    {"0.0045", arithmetic::Scaled(0x9374BC6A7EF9DB23, -71)},
    {"1e00000000000000000000002", 100.0},
    // 19 digits are held exactly: 2^63 < 10^19 - 1 < 2^64.
    {"9999999999999999999", arithmetic::Scaled(0x8AC7230489E7FFFF, 0)},
};

struct Rejected {
  const char* text;
  int position;  // 1-based; the terminator counts as the character after the last
};

inline constexpr Rejected kRejected[] = {
    {"", 1},
    {"-", 2},
    {"+", 2},
    {"   ", 4},
    {"12,5", 3},
    {"12.5abc", 5},
    {"1.2.3", 4},
    {"1e", 3},
    {"1e+", 4},
    {"1e.5", 3},
    {"1e5.2", 4},
    {"1ee5", 3},
    {"5-", 2},
    {"--5", 2},
    {"+-5", 2},
    {"0x1A", 2},
    {"$1A", 1},
    {"1d5", 2},
    {"inf", 1},
    {"nan", 1},
    {"1\xA0", 2},
    {"\xE9"
     "5",
     1},
    {"1 2", 2},
};

}  // namespace intersect::syntax
