// The keys of the GPS, SmartBeaconing and the serial KISS TNC.
#include "core/app/hardware_settings.h"

#include "core/app/aprs_is_settings.h"
#include "core/app/ascii_text.h"

#include <array>

namespace velmora {

namespace {

// Example: "60 180 5 1800 15 30 255" gives a fast speed of 60 above a slow speed of 5, a fast rate
// of 180 that is at least 1 and not above the slow rate of 1800, and a turn angle of 30, which is
// at most 180. Accepted.
bool sensible(const SmartBeaconingNumbers& n) {
    return n.fastSpeedMph > n.slowSpeedMph && n.fastRateSeconds >= 1 &&
           n.fastRateSeconds <= n.slowRateSeconds && n.turnAngleDegrees <= 180;
}

std::string trimmed(std::string_view value) {
    return std::string(trimBlanks(value));
}

std::string valueAfter(std::string_view line, std::string_view key) {
    // Drops as many leading characters as the key has. std::min keeps substr within the line when
    // the line is shorter than the key.
    return std::string(line.substr(std::min(key.size(), line.size())));
}

} // namespace

const char* gpsSourceText(GpsSourceKind kind) {
    // The switch has no default, so Off falls through to "OFF".
    switch (kind) {
    case GpsSourceKind::Gpsd:
        return "GPSD";
    case GpsSourceKind::Serial:
        return "SERIAL";
    case GpsSourceKind::Off:
        break;
    }
    return "OFF";
}

GpsSourceKind parseGpsSource(std::string_view value) {
    const std::string_view word = trimBlanks(value);
    if (equalsNoCase(word, "GPSD")) {
        return GpsSourceKind::Gpsd;
    }
    return equalsNoCase(word, "SERIAL") ? GpsSourceKind::Serial : GpsSourceKind::Off;
}

std::optional<unsigned> parseBaud(std::string_view value) {
    const auto baud = parseWholeNumber(value, kHighestBaud);
    // The upper bound goes to parseWholeNumber, and the lower bound is checked here: "30" gives
    // nullopt.
    return baud && *baud >= kLowestBaud ? baud : std::nullopt;
}

std::optional<SmartBeaconingNumbers> parseSmartBeaconingNumbers(std::string_view value) {
    std::array<unsigned, 7> numbers{};
    std::size_t count = 0;
    std::size_t at = 0;
    // Splits at blanks, tabs and commas. Separators next to each other leave empty pieces, which
    // the end > at test skips: "60,,180" yields 60 and 180. When no separator is left, end is the
    // size, and at goes past it to end the loop.
    while (at < value.size()) {
        const std::size_t end = std::min(value.find_first_of(" \t,", at), value.size());
        if (end > at) {
            const auto number = parseWholeNumber(value.substr(at, end - at), 100000);
            // An unreadable piece, or an eighth number, rejects the whole value.
            if (!number || count == numbers.size()) {
                return std::nullopt;
            }
            numbers[count++] = *number;
        }
        at = end + 1;
    }
    // Fewer than seven numbers are rejected as well.
    if (count != numbers.size()) {
        return std::nullopt;
    }
    const SmartBeaconingNumbers n{numbers[0], numbers[1], numbers[2], numbers[3],
                                  numbers[4], numbers[5], numbers[6]};
    return sensible(n) ? std::optional(n) : std::nullopt;
}

std::string smartBeaconingNumbersText(const SmartBeaconingNumbers& n) {
    std::string text;
    for (unsigned number : {n.fastSpeedMph, n.fastRateSeconds, n.slowSpeedMph, n.slowRateSeconds,
                            n.turnTimeSeconds, n.turnAngleDegrees, n.turnSlope}) {
        // The numbers are written in the key's documented order and separated by single spaces, a
        // form parseSmartBeaconingNumbers reads back.
        text += (text.empty() ? "" : " ") + std::to_string(number);
    }
    return text;
}

void resetHardwareSettings(Settings& settings) {
    settings.gps = GpsSourceKind::Off;
    settings.gpsdServer = kDefaultGpsdServer;
    settings.gpsDevice.clear();
    settings.gpsBaud = kDefaultGpsBaud;
    settings.smartBeaconing = false;
    settings.smartBeaconingNumbers = {};
    settings.kissDevice.clear();
    settings.kissBaud = kDefaultKissBaud;
}

// A key anywhere in the line selects it, as for the file's other keys.
void applyHardwareLine(std::string_view line, Settings& s) {
    // Matches the key as a substring anywhere in the line, so one line can set several settings.
    const auto has = [line](std::string_view key) {
        return line.find(key) != std::string_view::npos;
    };
    if (has(kGpsKey)) {
        s.gps = parseGpsSource(valueAfter(line, kGpsKey));
    }
    if (has(kGpsdServerKey)) {
        const std::string server = trimmed(valueAfter(line, kGpsdServerKey));
        // The server must parse as an APRS-IS server address; otherwise the default gpsd server
        // stands.
        s.gpsdServer = parseAprsIsServer(server) ? server : kDefaultGpsdServer;
    }
    if (has(kGpsDeviceKey)) {
        s.gpsDevice = trimmed(valueAfter(line, kGpsDeviceKey));
    }
    if (has(kGpsBaudKey)) {
        s.gpsBaud = parseBaud(valueAfter(line, kGpsBaudKey)).value_or(kDefaultGpsBaud);
    }
    if (has(kSmartBeaconingKey)) {
        // A value that is neither ON nor OFF turns SmartBeaconing off.
        s.smartBeaconing = parseOnOff(valueAfter(line, kSmartBeaconingKey)).value_or(false);
    }
    if (has(kSmartBeaconingValuesKey)) {
        // A malformed or unsensible schedule leaves default-constructed numbers, not the previous
        // ones.
        s.smartBeaconingNumbers =
            parseSmartBeaconingNumbers(valueAfter(line, kSmartBeaconingValuesKey))
                .value_or(SmartBeaconingNumbers{});
    }
    if (has(kKissDeviceKey)) {
        s.kissDevice = trimmed(valueAfter(line, kKissDeviceKey));
    }
    if (has(kKissBaudKey)) {
        s.kissBaud = parseBaud(valueAfter(line, kKissBaudKey)).value_or(kDefaultKissBaud);
    }
}

std::vector<ConfigChange> hardwareSettingChanges(const Settings& s) {
    // Every key is written each time, including empty device names, so the file always holds all
    // eight.
    return {
        {kGpsKey, gpsSourceText(s.gps), false},
        {kGpsdServerKey, s.gpsdServer, false},
        {kGpsDeviceKey, s.gpsDevice, false},
        {kGpsBaudKey, std::to_string(s.gpsBaud), false},
        {kSmartBeaconingKey, onOffText(s.smartBeaconing), false},
        {kSmartBeaconingValuesKey, smartBeaconingNumbersText(s.smartBeaconingNumbers), false},
        {kKissDeviceKey, s.kissDevice, false},
        {kKissBaudKey, std::to_string(s.kissBaud), false},
    };
}

} // namespace velmora
