// The configuration file velmora.ini: the default file, the reader and the one-key writer.
#pragma once

#include "core/app/file_replace.h"
#include "core/app/result.h"
#include "core/app/settings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr const char* kConfigFileName = "velmora.ini";
// The name a newly created file gets; every case variant of it is the same file.
inline constexpr const char* kDefaultConfigFileName = "VELMORA.INI";
inline constexpr const char* kConfigTempFileName = "velmora.tmp";
inline constexpr const char* kNoCallsignMessage = "Error: Callsign not found in ini file";

// The keys of the station's own position beacon.
inline constexpr const char* kMyLatKey = "MY_LAT=";
inline constexpr const char* kMyLonKey = "MY_LON=";
inline constexpr const char* kMySymbolKey = "MY_SYMBOL=";
inline constexpr const char* kPositionBeaconMinutesKey = "POSITION_BEACON_MINUTES=";
inline constexpr const char* kMyPhgKey = "MY_PHG=";
inline constexpr const char* kMyCommentKey = "MY_COMMENT=";
inline constexpr unsigned kMaxPositionBeaconMinutes = 1440; // a day
// ON or OFF: a sound for each message to the own callsign.
inline constexpr const char* kMessageSoundKey = "MESSAGE_SOUND=";
// The number of the next outgoing message, 1 to 99999.
inline constexpr const char* kNextMessageNumberKey = "NEXT_MESSAGE_NUMBER=";
inline constexpr unsigned kHighestMessageNumber = 99999;

// How distances are shown: "MI" (any case, blanks around allowed) for miles, anything else for
// kilometres ("KM").
inline constexpr const char* kDistanceUnitsKey = "DISTANCE_UNITS=";
const char* distanceUnitsText(DistanceUnits units);
[[nodiscard]] DistanceUnits parseDistanceUnits(std::string_view value);

inline constexpr const char* kStationsViewKey = "STATIONS_VIEW=";

// The station history: ON or OFF, and how many days it keeps (1 to kMaxHistoryDays).
inline constexpr const char* kKeepHistoryKey = "KEEP_HISTORY=";
inline constexpr const char* kHistoryDaysKey = "HISTORY_DAYS=";
inline constexpr unsigned kMaxHistoryDays = 36500;

// The tile maps' online service (defaults in settings.h). An empty server or attribution takes
// the default; the cache holds 1 to kMaxTileCacheMb megabytes, anything else gives the default.
inline constexpr const char* kTileServerKey = "TILE_SERVER=";
inline constexpr const char* kTileAttributionKey = "TILE_ATTRIBUTION=";
inline constexpr const char* kTileCacheMbKey = "TILE_CACHE_MB=";
inline constexpr unsigned kMaxTileCacheMb = 1048576; // a terabyte
[[nodiscard]] unsigned parseTileCacheMb(std::string_view value);

// The file's lines, cut at CR LF, a lone CR or a lone LF; terminators are not kept.
[[nodiscard]] std::vector<std::string_view> splitConfigLines(std::string_view text);

// The sixteen default lines, each ended by CR LF; `mapsDir` is the value of MAPS_DIR=.
std::string defaultConfigText(const std::string& mapsDir);

// The configuration file of `appDir` under any case of its name, or nullopt when there is none.
std::optional<std::filesystem::path> findConfigFile(const std::filesystem::path& appDir);

// Creates (or overwrites) the default file in `appDir`, whole or not at all (replaceFile).
Result writeDefaultConfig(const std::filesystem::path& appDir, const std::string& mapsDir,
                          FileSteps& steps = systemFileSteps());

// Whole number of TX_ON_PORT=: the engine's frames carry the port in one byte, so anything that
// is not a number from 0 to 255 gives port 0.
[[nodiscard]] std::uint16_t parseUnprotoPort(std::string_view value);

// Whole minutes of POSITION_BEACON_MINUTES=, from 0 (off) to a day; anything else gives 0.
[[nodiscard]] std::uint16_t parsePositionBeaconMinutes(std::string_view value);

// Whole days of HISTORY_DAYS=, from 1 to kMaxHistoryDays; anything else gives the default.
[[nodiscard]] std::uint16_t parseHistoryDays(std::string_view value);

// Applies the lines of `text` to `settings`: first the fixed values of the keys that fall back to
// them, then every line in order. Keys whose value is missing keep the previous value.
void readConfigText(std::string_view text, Settings& settings);

struct ReadConfigResult {
    Result file;              // whether the file could be read
    bool hasCallsign = false; // false: the program must end with kNoCallsignMessage
};

// Reads the configuration file of `appDir` into `settings`. A file that cannot be read leaves the
// settings as after the fixed values, and the callsign check still applies.
[[nodiscard]] ReadConfigResult readConfig(const std::filesystem::path& appDir, Settings& settings);

// The value as the file stores it: commas as "|", upper-cased (ASCII letters) when asked.
void prepareConfigValue(std::string& Value, bool upCase);

// The file's text with every line that contains `Key` replaced by Key + Value, or that line
// appended when no line contains it. Every line comes out ended by CR LF.
std::string replaceConfigKey(std::string_view text, std::string_view Key, std::string_view Value);

// Replaces one key in the configuration file of `appDir`. Prepares `Value` in place, writes
// velmora.tmp and renames it over the file (replaceFile), so a failure leaves the old file
// whole. A missing file is first made from the defaults (`mapsDir`), as start-up would.
Result changeConfig(const std::filesystem::path& appDir, const std::string& Key, std::string& Value,
                    bool upCase, const std::string& mapsDir);

// One key to change, as changeConfig takes it; `Value` is prepared in place.
struct ConfigChange {
    std::string Key;
    std::string Value;
    bool upCase = false;
};

// Several keys at once: the file comes out as changeConfig would leave it called for each
// change in order, but is written once, so it holds either all of the changes or none.
Result changeConfigKeys(const std::filesystem::path& appDir, std::vector<ConfigChange>& changes,
                        const std::string& mapsDir, FileSteps& steps = systemFileSteps());

} // namespace velmora
