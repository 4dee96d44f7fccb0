// What the benchmarks convert: the numbers a surveyor types and reads, and
// the long tokens at the edge of what number entry accepts.
#pragma once

#include <array>

namespace intersect::bench {

// Coordinates and lengths as typed, with a few other spellings of them.
inline constexpr std::array<const char*, 24> kSurveyTokens = {
    "5231.25", "-16.912", "0.0045", "1e-3",    "4187.500", "1000",     "2000",     "1080",
    "2020",    "50.25",   "60.5",   "5100.75", "4290.25",  "95.5",     "120.25",   "320.5",
    "810.25",  "180.75",  "-20.5",  "100.5",   "80.25",    "1042.218", "1972.748", "58927.283367",
};

// 19 to 64 digits, and exponents far out in the extended range; every value
// stays finite and normal, so no trap fires in either converter.
inline constexpr std::array<const char*, 8> kLongTokens = {
    "1234567890123456789",
    "98765432109876543210",
    "3.14159265358979323846264338327950288",
    "0.000000000000000000000000000000012345678901234567890",
    "98765432109876543210987654321098765432109876543210e-4000",
    "1.234567890123456789012345678901234567890123456789012345678e4000",
    "1000000000000000000000000000000000000000000000000000000000000000",
    "-2.7182818284590452353602874713526624977572470936999595749669676",
};

// The results as the dialogue writes them, and values around the roundings
// and carries of three decimals.
inline constexpr std::array<double, 16> kOutputValues = {
    1042.218, 1972.748, 5220.745, 4282.420, 193.407,   730.111, 80.580,    -16.912,
    61.992,   66.749,   0.0045,   9.9996,   -999.9995, 0.5,     2000.0145, 1234.5678,
};

}  // namespace intersect::bench
