// What a report carries beside its position and symbol: course and speed, altitude, the station's
// power, antenna height and gain, weather readings and the comment left after them. Read from
// the information field (and, for Mic-E, the destination) that decodeRX has already placed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A "PHGphgd" extension: transmitter power, antenna height above average terrain, antenna gain
// and the direction of its main lobe.
struct PowerHeightGain {
    int powerWatts = 0;
    int antennaHeightFeet = 0;
    int antennaGainDb = 0;
    // Degrees from north (45 to 360); absent for an omnidirectional antenna.
    std::optional<int> directivityDegrees{};
    bool operator==(const PowerHeightGain&) const = default;
};

// Weather readings; a reading the station left out ("..." or blanks) is absent.
struct WeatherReadings {
    std::optional<int> windDirectionDegrees{}; // where the wind blows from, 0 to 360
    std::optional<double> windSpeedMph{};      // sustained
    std::optional<double> windGustMph{};       // peak of the last minutes
    std::optional<double> temperatureFahrenheit{};
    std::optional<double> rainLastHourInches{};
    std::optional<double> rainLast24HoursInches{};
    std::optional<double> rainSinceMidnightInches{};
    std::optional<int> humidityPercent{}; // 1 to 100
    std::optional<double> pressureHpa{};  // at sea level
    bool operator==(const WeatherReadings&) const = default;
};

struct ReportDetails {
    std::optional<double> speedKnots{};
    std::optional<int> courseDegrees{}; // 1 to 360, 360 being north
    std::optional<int> altitudeFeet{};
    std::optional<double> rangeMiles{}; // the radio range a station gives instead of its speed
    std::optional<PowerHeightGain> powerHeightGain{};
    WeatherReadings weather{};
    // The time stamp of a positionless weather report, "MMDDHHMM" as sent.
    std::string weatherTime{};
    // The free text left once every field above is taken out.
    std::string comment{};
    bool operator==(const ReportDetails&) const = default;
};

// `info` is the information field from its data type character on; `destination` the frame's
// destination address (Mic-E keeps part of its data there). Any bytes are accepted.
[[nodiscard]] ReportDetails readReportDetails(std::string_view info, std::string_view destination);
// The same into `details`, whose texts keep their buffers.
void readReportDetails(std::string_view info, std::string_view destination, ReportDetails& details);

// The details in words, one line each ("Altitude 1,234 ft (376 m)"), in a fixed order; the
// comment is not among them.
[[nodiscard]] std::vector<std::string> describeReportDetails(const ReportDetails& details);
// The same lines appended to `lines`, whose buffer is reused.
void appendReportDetailLines(const ReportDetails& details, std::vector<std::string>& lines);

// The comment as a list of stations shows it: a weather report's readings in short ("16 °C,
// wind 270° 4 mph gust 12, 1030.2 hPa, 53 %"), then the free text, without the blanks around
// it or a "/" the removed fields left in front of it. Bytes like the air text it is made from,
// one character each: the degree sign is Latin-1's.
[[nodiscard]] std::string shownComment(const ReportDetails& details);
// The same written over `shown`, whose buffer is reused.
void writeShownComment(const ReportDetails& details, std::string& shown);

} // namespace velmora
