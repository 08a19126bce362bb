// Great-circle distance and initial bearing between two positions.
#include "core/route/distance.h"

#include <cmath>

namespace velmora {

namespace {

constexpr double kEquatorialRadius = 6378;
constexpr double kPolarRadius = 6356;
constexpr double kSphereRadius = (kEquatorialRadius + kPolarRadius) / 2;
// Turns a geographic latitude into a geocentric one through its tangent.
constexpr double kLatitudeFactor =
    (kPolarRadius * kPolarRadius) / (kEquatorialRadius * kEquatorialRadius);

double geocentric(double latitudeRadians) {
    return std::atan(kLatitudeFactor * std::tan(latitudeRadians));
}

// Angle at the centre of the sphere from its cosine, without acos's loss near 0 and pi.
double centralAngle(double q, double pi) {
    if (q == 0) {
        return pi / 2;
    }
    const double sine = std::sqrt(std::fmax(0.0, 1 - q * q));
    const double sigma = std::atan(std::fabs(sine / q));
    return q < 0 ? pi - sigma : sigma;
}

double bearing(double y, double x, double pi) {
    double theta = x != 0 ? std::atan(std::fabs(y / x)) : pi / 2;
    if (x < 0) {
        theta = pi - theta;
    }
    if (y < 0) {
        theta = -theta;
    }
    if (theta < 0) {
        theta += 2 * pi;
    }
    return theta * 180 / pi;
}

} // namespace

float DoDistance(double hlat, double hlon, double alat, double alon, float& sngBearing) {
    if (hlat == alat && hlon == alon) {
        return 0;
    }
    const double pi = 4 * std::atan(1.0);
    const double rad = pi / 180;
    const double phi1 = geocentric(hlat * rad);
    const double phi2 = geocentric(alat * rad);
    const double q = std::cos(hlon * rad - alon * rad) * std::cos(phi1) * std::cos(phi2) +
                     std::sin(phi1) * std::sin(phi2);
    const double sigma = centralAngle(q, pi);
    const double y = std::sin(alon * rad - hlon * rad) * std::cos(phi2) * std::cos(phi1);
    const double x = std::sin(phi2) - std::sin(phi1) * std::cos(sigma);
    sngBearing = static_cast<float>(bearing(y, x, pi));
    return static_cast<float>(kSphereRadius * sigma);
}

} // namespace velmora
