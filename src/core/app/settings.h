// The station's settings as read from the configuration file, owned by the main window.
#pragma once

#include "core/app/aprs_is_settings.h"

#include <cstdint>
#include <string>

namespace velmora {

inline constexpr const char* kNoMap = "<NONE>";

inline constexpr const char* kDefaultMySymbol = "/-"; // a house

inline constexpr std::uint16_t kDefaultHistoryDays = 30;

// The tile maps' online service: its address template, the credit shown on the map, and how
// many megabytes of tiles the disk cache keeps.
inline constexpr const char* kDefaultTileServer = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
inline constexpr const char* kDefaultTileAttribution = "\u00a9 OpenStreetMap contributors";
inline constexpr unsigned kDefaultTileCacheMb = 500;

// The unproto address of a new configuration: the destination, then the digipeater path. The
// destination APZVLM names this program among experimental software (the APZ block); the path
// is the one for a station that is not itself a digipeater.
inline constexpr const char* kDefaultUnprotoAddress = "APZVLM,WIDE1-1,WIDE2-1";

// How the engine speaks: the AGW interface or KISS frames over TCP at agwWinsockIP:agwPort, or
// KISS frames on the serial port kissDevice (a hardware TNC).
enum class EngineKind { Agw, Kiss, KissSerial };

// Where the own station's position comes from: the settings alone, gpsd, or a receiver writing
// NMEA on a serial port.
enum class GpsSourceKind { Off, Gpsd, Serial };

// SmartBeaconing's seven numbers, in the order and with the defaults of Direwolf's SMARTBEACONING
// line (Direwolf itself falls back to these for invalid values).
struct SmartBeaconingNumbers {
    unsigned fastSpeedMph = 60;
    unsigned fastRateSeconds = 180;
    unsigned slowSpeedMph = 5;
    unsigned slowRateSeconds = 1800;
    unsigned turnTimeSeconds = 15;
    unsigned turnAngleDegrees = 30;
    unsigned turnSlope = 255; // degrees times mph
    bool operator==(const SmartBeaconingNumbers&) const = default;
};

inline constexpr const char* kDefaultGpsdServer = "127.0.0.1:2947";
inline constexpr unsigned kDefaultGpsBaud = 4800;
inline constexpr unsigned kDefaultKissBaud = 9600;

// How distances and speeds are shown: kilometres (km/h) or statute miles (mph).
enum class DistanceUnits { Kilometres, Miles };

struct Settings {
    std::string ownCallsign;
    std::uint16_t unprotoPort = 0;
    std::string unprotoAddress = kDefaultUnprotoAddress;
    std::string agwWinsockIP = "127.0.0.1";
    std::string agwPort = "8000";
    EngineKind engineKind = EngineKind::Agw;
    std::string beaconInterval;
    std::string beaconComment;
    std::string lastWayPointMap = kNoMap;
    std::string lastMonitor1Map = kNoMap;
    std::string lastMonitor2Map = kNoMap;
    std::string lastMonitor3Map = kNoMap;
    std::string mapDir;
    // The station's own position beacon: its place in decimal degrees (north and east positive;
    // empty when not set), its symbol (table then code) and its interval in minutes (0: off).
    std::string myLat;
    std::string myLon;
    std::string mySymbol = kDefaultMySymbol;
    std::uint16_t positionBeaconMinutes = 0;
    // What the own beacon says after its position: the PHG digits (power, height, gain,
    // directivity; empty: none) and the comment. The route playback has its own comment.
    std::string myPhg;
    std::string myComment;
    // The view each map window last showed of its map (mapViewText); empty: none remembered.
    std::string wayPointView;
    std::string monitor1View;
    std::string monitor2View;
    std::string monitor3View;
    // The internet source (APRS-IS): off unless turned on; the server as host:port; the passcode
    // (empty or -1: receive only); the filter (empty: defaultAprsIsFilter); whether the station's
    // messages and acks go to it too.
    bool aprsIsOn = false;
    std::string aprsIsServer = kDefaultAprsIsServer;
    std::string aprsIsPasscode;
    std::string aprsIsFilter;
    bool aprsIsSend = true;
    DistanceUnits distanceUnits = DistanceUnits::Kilometres;
    // Whether a message to the own callsign also sounds (its desktop notice always shows).
    bool messageSound = false;
    // The number the next outgoing message gets, kept from run to run (0: none kept yet).
    int nextMessageNumber = 0;
    // The sort and column widths the Stations window last had (stationsViewText); empty: none.
    std::string stationsView{};
    // The station history (velmora.db): kept unless turned off, for this many days.
    bool keepHistory = true;
    std::uint16_t historyDays = kDefaultHistoryDays;
    std::string tileServer = kDefaultTileServer;
    std::string tileAttribution = kDefaultTileAttribution;
    unsigned tileCacheMb = kDefaultTileCacheMb;
    // The GPS (hardware_settings.h): its source, gpsd's host:port, a serial receiver's device and
    // speed; SmartBeaconing; a serial KISS TNC's device and speed (ENGINE_KIND=KISS_SERIAL).
    GpsSourceKind gps = GpsSourceKind::Off;
    std::string gpsdServer = kDefaultGpsdServer;
    std::string gpsDevice{};
    unsigned gpsBaud = kDefaultGpsBaud;
    bool smartBeaconing = false;
    SmartBeaconingNumbers smartBeaconingNumbers{};
    std::string kissDevice{};
    unsigned kissBaud = kDefaultKissBaud;
};

} // namespace velmora
