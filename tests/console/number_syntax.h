// The number syntax as a table of texts: each accepted one with its value,
// each rejected one with the position of its first misfit. ParseReal is
// tested on the texts themselves, number entry on the same texts typed as
// tokens.
#pragma once

namespace intersect::syntax {

struct Accepted {
  const char* text;
  long double value;
};

// Every shape the syntax allows, the empty mantissa included.
inline constexpr Accepted kAccepted[] = {
    {"12.5", 12.5L},
    {"-3.25E2", -325.0L},
    {"+1e+2", 100.0L},
    {"1e0005", 100000.0L},
    {"00012", 12.0L},
    {".5", 0.5L},
    {"5.", 5.0L},
    {"5.e3", 5000.0L},
    {".", 0.0L},
    {"e5", 0.0L},
    {"+.e-3", 0.0L},
    {"  7", 7.0L},
    {"1E-2", 0.01L},
    {"0.0045", 0.0045L},
    {"1e00000000000000000000002", 100.0L},
    // 19 digits are held exactly: 2^63 < 10^19 - 1 < 2^64.
    {"9999999999999999999", 9999999999999999999.0L},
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
