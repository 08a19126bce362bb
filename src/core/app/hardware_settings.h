// The settings of the station's hardware: a GPS (through gpsd or on a serial port),
// SmartBeaconing, and a serial KISS TNC. Their keys in the configuration file, what a value
// reads as (a malformed one as the default) and the changes that write them all.
#pragma once

#include "core/app/config_file.h"
#include "core/app/settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr const char* kGpsKey = "GPS=";                       // OFF, GPSD or SERIAL
inline constexpr const char* kGpsdServerKey = "GPSD_SERVER=";        // host:port
inline constexpr const char* kGpsDeviceKey = "GPS_DEVICE=";          // /dev/ttyACM0
inline constexpr const char* kGpsBaudKey = "GPS_BAUD=";              // bits per second
inline constexpr const char* kSmartBeaconingKey = "SMARTBEACONING="; // ON or OFF
// The seven numbers, between blanks or commas: fast speed (mph), fast rate (s), slow speed
// (mph), slow rate (s), turn time (s), turn angle (degrees), turn slope (degrees times mph).
inline constexpr const char* kSmartBeaconingValuesKey = "SMARTBEACONING_VALUES=";
inline constexpr const char* kKissDeviceKey = "KISS_DEVICE="; // /dev/ttyUSB0, /dev/rfcomm0
inline constexpr const char* kKissBaudKey = "KISS_BAUD=";

inline constexpr unsigned kLowestBaud = 50;
inline constexpr unsigned kHighestBaud = 4000000;

const char* gpsSourceText(GpsSourceKind kind);
// "GPSD" or "SERIAL" in any case, between blanks; anything else is OFF.
[[nodiscard]] GpsSourceKind parseGpsSource(std::string_view value);

// A whole number from kLowestBaud to kHighestBaud, or nothing.
[[nodiscard]] std::optional<unsigned> parseBaud(std::string_view value);

// Seven whole numbers that make a schedule: the fast speed above the slow one, the fast rate
// at least 1 s and not above the slow rate, the turn angle at most 180 degrees.
[[nodiscard]] std::optional<SmartBeaconingNumbers>
parseSmartBeaconingNumbers(std::string_view value);
[[nodiscard]] std::string smartBeaconingNumbersText(const SmartBeaconingNumbers& numbers);

// The defaults of every key above, before the file's lines are read.
void resetHardwareSettings(Settings& settings);
// Applies one line of the file (bars already turned into commas) to the keys above it holds.
void applyHardwareLine(std::string_view line, Settings& settings);

// Every key above with its value in `settings`, for changeConfigKeys.
[[nodiscard]] std::vector<ConfigChange> hardwareSettingChanges(const Settings& settings);

} // namespace velmora
