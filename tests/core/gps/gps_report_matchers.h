// Reports compared field by field, numbers to a millionth.
#pragma once

#include "core/gps/gps_report.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace velmora::test {

// Passes when both values are absent, or both are present and within 1e-6. A value present on one
// side only fails, and the message names the field and prints an absent value as none.
inline ::testing::AssertionResult numbersNear(const char* name, std::optional<double> actual,
                                              std::optional<double> expected) {
    if (actual.has_value() != expected.has_value() ||
        (actual && std::fabs(*actual - *expected) > 1e-6)) {
        return ::testing::AssertionFailure()
               << name << ": " << (actual ? std::to_string(*actual) : "none") << ", expected "
               << (expected ? std::to_string(*expected) : "none");
    }
    return ::testing::AssertionSuccess();
}

// Compares every field of the report. The fix flag, the dimensions and the satellite count must
// match exactly, and the numbers only to a millionth.
inline void expectReport(const GpsReport& actual, const GpsReport& expected) {
    EXPECT_EQ(actual.hasFix, expected.hasFix);
    EXPECT_EQ(actual.fixDimensions, expected.fixDimensions);
    EXPECT_TRUE(numbersNear("latitude", actual.latitude, expected.latitude));
    EXPECT_TRUE(numbersNear("longitude", actual.longitude, expected.longitude));
    EXPECT_TRUE(numbersNear("altitude", actual.altitudeMetres, expected.altitudeMetres));
    EXPECT_TRUE(numbersNear("speed", actual.speedMetresPerSecond, expected.speedMetresPerSecond));
    EXPECT_TRUE(numbersNear("course", actual.courseDegrees, expected.courseDegrees));
    EXPECT_EQ(actual.satellitesUsed, expected.satellitesUsed);
    // A fatal assertion here returns only from this helper, not from the calling test. It keeps
    // the time dereferences below from running when either side lacks a time.
    ASSERT_EQ(actual.time.has_value(), expected.time.has_value());
    if (actual.time) {
        EXPECT_EQ(actual.time->year, expected.time->year);
        EXPECT_EQ(actual.time->month, expected.time->month);
        EXPECT_EQ(actual.time->day, expected.time->day);
        EXPECT_EQ(actual.time->hour, expected.time->hour);
        EXPECT_EQ(actual.time->minute, expected.time->minute);
        // Only the seconds carry fractions, so they are the one time field compared with
        // tolerance.
        EXPECT_TRUE(numbersNear("second", actual.time->second, expected.time->second));
    }
}

} // namespace velmora::test
