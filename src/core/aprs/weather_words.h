// A weather station's readings in short, as a list shows them, in the units the user chose.
#pragma once

#include "core/app/settings.h"

#include <string>

namespace velmora {

// The comment as lists show it (air bytes) with the wind of a weather report's readings in the
// units: in kilometres the speeds read "6 km/h" where the report is worded "4 mph". Any other
// text, and every text in miles, is left as it is.
[[nodiscard]] std::string commentInUnits(const std::string& comment, DistanceUnits units);

} // namespace velmora
