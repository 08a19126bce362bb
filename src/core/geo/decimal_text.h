// Decimal rounding and writing of numbers, independent of the user's locale.
#pragma once

#include <string>

namespace velmora {

// The exact value written with `places` decimals, the last one rounded half to even
// ("0.0039062" for 0.00390625 and 7 places). Empty for a value that is not finite.
std::string fixedDecimal(double value, int places);

// The value rounded to `places` decimals, halves to even (by its exact decimal expansion).
double roundHalfEven(double value, int places);

// The shortest plain decimal text that reads back as the same value: "12.3", "7", "100000".
std::string shortestDecimal(double value);

} // namespace velmora
