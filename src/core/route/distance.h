// Great-circle distance and initial bearing between two positions.
#pragma once

namespace velmora {

// Distance in kilometres from (hlat, hlon) to (alat, alon), decimal degrees, on a sphere of
// radius 6367 km with geocentric latitudes. The initial bearing (degrees clockwise from true
// north, 0 to 360) goes to sngBearing; for two identical points the result is 0 and
// sngBearing is left as it was.
float DoDistance(double hlat, double hlon, double alat, double alon, float& sngBearing);

} // namespace velmora
