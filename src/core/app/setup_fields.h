// What Station Setup edits: the keys it writes on OK and its rule for the map directory.
#pragma once

#include "core/app/config_file.h"
#include "core/app/settings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The fields of Station Setup.
enum class SetupField {
    Callsign,
    UnprotoPort,
    UnprotoAddress,
    AgwWinsockIP,
    AgwPort,
    BeaconInterval,
    BeaconComment,
    MapDir,
    MyLat,
    MyLon,
    MySymbol,
    PositionBeaconMinutes,
    MyPhg,
    MyComment,
};

struct SetupKey {
    SetupField field;
    const char* key; // as the configuration file writes it, "=" included
    bool upCase;     // whether the value is stored upper-cased
};

// In the order OK writes them; writing stops at the first key that fails.
inline constexpr std::array<SetupKey, 14> kSetupKeys{{
    {SetupField::Callsign, "CALLSIGN=", true},
    {SetupField::UnprotoPort, "TX_ON_PORT=", false},
    {SetupField::UnprotoAddress, "UNPROTO=", true},
    {SetupField::AgwWinsockIP, "AGW_WINSOCK_IP=", false},
    {SetupField::AgwPort, "AGW_WINSOCK_PORT=", false},
    {SetupField::BeaconInterval, "BEACON_INTERVAL=", false},
    {SetupField::BeaconComment, "BEACON_COMMENT=", false},
    {SetupField::MapDir, "MAPS_DIR=", false},
    {SetupField::MyLat, kMyLatKey, false},
    {SetupField::MyLon, kMyLonKey, false},
    {SetupField::MySymbol, kMySymbolKey, false},
    {SetupField::PositionBeaconMinutes, kPositionBeaconMinutesKey, false},
    {SetupField::MyPhg, kMyPhgKey, false},
    {SetupField::MyComment, kMyCommentKey, false},
}};

// The engine's kind is chosen from a list, not typed; files without the key keep the AGW engine.
inline constexpr const char* kEngineKindKey = "ENGINE_KIND=";
inline constexpr const char* kAgwEngineText = "AGW";
inline constexpr const char* kKissEngineText = "KISS";
inline constexpr const char* kKissSerialEngineText = "KISS_SERIAL";
// The port each kind of engine listens on unless told otherwise (Direwolf's defaults).
inline constexpr const char* kAgwDefaultPort = "8000";
inline constexpr const char* kKissDefaultPort = "8001";

// The port to show once the engine's kind becomes `kind`: a port left at the other kind's usual
// one moves to this kind's; any other stays as typed.
[[nodiscard]] std::string portForEngineKind(EngineKind kind, std::string_view typedPort);

// The value ENGINE_KIND= stores, and the kind a value gives: "KISS" in any case and between any
// blanks is the KISS engine over TCP, "KISS_SERIAL" a KISS TNC on a serial port, anything else
// the AGW engine.
const char* engineKindText(EngineKind kind);
[[nodiscard]] EngineKind parseEngineKind(std::string_view value);

inline constexpr const char* kSlashRemovedNote = "Trailing Slash Removed From MapDirectory";
inline constexpr const char* kNoMapsMessage = "No Maps Found In The Specified MapDirectory";

// What Station Setup holds of the station and its engine, as typed.
struct StationSetupTexts {
    std::string_view callsign;
    std::string_view unprotoPort;
    std::string_view unprotoAddress;
    std::string_view engineAddress;
    std::string_view enginePort;
    std::string_view beaconInterval;
    EngineKind engineKind = EngineKind::Agw;
};

inline constexpr unsigned kMaxUnprotoPort = 15;
inline constexpr unsigned kMaxBeaconInterval = 1440; // minutes: a day

inline constexpr const char* kCallsignRule =
    "Callsign must be 1 to 6 letters and digits, with an optional SSID from 0 to 15 (AB1CD-9)";

// A value OK must not save: the field it is in and what the field takes.
struct SetupRefusal {
    SetupField field = SetupField::Callsign;
    std::string text;
};

// Why OK must not save what Station Setup holds, or nullopt when it may: a callsign (a start-up
// without one ends the program), a path of callsigns, an engine address and port, an unproto
// port from 0 to kMaxUnprotoPort and a beacon interval from 1 to kMaxBeaconInterval minutes.
// Blanks around a value do not count.
[[nodiscard]] std::optional<SetupRefusal> setupRefusal(const StationSetupTexts& typed);

// The station's own position beacon as Station Setup holds it, as typed.
struct OwnPositionTexts {
    std::string_view lat;
    std::string_view lon;
    std::string_view symbol;
    std::string_view minutes;
};

// A position typed in where none was set before turns a beacon that is off on at this interval.
inline constexpr unsigned kNewPositionBeaconMinutes = 30;
// A station that does not move has nothing new to say more often than this.
inline constexpr unsigned kFixedStationBeaconMinutes = 10;

// Whether latitude and longitude both hold decimal degrees in range.
[[nodiscard]] bool isOwnPositionSet(std::string_view lat, std::string_view lon);

// Why OK must not save the own position, or nullopt when it may: latitude -90..90 and longitude
// -180..180, both set or both empty; a symbol of two printable characters; whole minutes from 0
// (off) to kMaxPositionBeaconMinutes. The text names the field and what it takes.
[[nodiscard]] std::optional<SetupRefusal> ownPositionRefusal(const OwnPositionTexts& typed);

// What a position report may carry after its symbol code: the comment, with the PHG extension's
// seven characters counted in when it has one.
inline constexpr std::size_t kMaxPositionCommentLength = 43;

// Why OK must not save the own beacon's PHG digits and comment, or nullopt when it may: PHG empty
// or four digits (power, height and gain 0-9, directivity 0-8); a comment of printable ASCII
// without "|" or "~", at most kMaxPositionCommentLength with the PHG. Blanks around the PHG do
// not count.
[[nodiscard]] std::optional<SetupRefusal> ownBeaconRefusal(std::string_view phg,
                                                           std::string_view comment);

// Why OK must not save the map directory, or nullopt when it may: it must name a folder that
// exists (Open Map lists the maps found there).
[[nodiscard]] std::optional<SetupRefusal> mapDirRefusal(std::string_view mapDir);

// What OK asks the user to confirm before it saves an accepted own position: a beacon more often
// than kFixedStationBeaconMinutes; nullopt when there is nothing to ask.
[[nodiscard]] std::optional<std::string> ownPositionWarning(const OwnPositionTexts& typed);

// Whether saved settings ask for a new connection to the engine: its kind, address, port, serial
// device or speed changed. Anything else the link reads as it sends.
[[nodiscard]] bool engineConnectionChanged(const Settings& before, const Settings& after);

// Whether saved settings ask for a new login to APRS-IS: turned on or off, another server,
// callsign, passcode or filter, or (with the default filter, which follows it) another own
// position.
[[nodiscard]] bool aprsIsLoginChanged(const Settings& before, const Settings& after);

// The map directory as typed (UTF-8) once its field loses the focus: nullopt for fewer than two
// characters, which are left alone and not checked; otherwise the text less one trailing "/" or
// "\".
std::optional<std::string> trimMapDirectory(std::string_view typed);

} // namespace velmora
