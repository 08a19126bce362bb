// The configuration file velmora.ini: the default file, the reader and the one-key writer.
#include "core/app/config_file.h"

#include "core/app/aprs_is_settings.h"
#include "core/app/ascii_text.h"
#include "core/app/file_names.h"
#include "core/app/hardware_settings.h"
#include "core/app/setup_fields.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace velmora {

namespace {

// Every line the writers produce ends with CR LF. The reader also accepts a lone CR or a lone LF.
constexpr std::string_view kLineEnd = "\r\n";

// The keys of the file and where each value goes.
enum class Key {
    Callsign,
    TxOnPort,
    Unproto,
    AgwIp,
    AgwPort,
    BeaconInterval,
    BeaconComment,
    LastWayPointMap,
    LastMonitor1Map,
    LastMonitor2Map,
    LastMonitor3Map,
    MapsDir,
    UseAgwWinsock,
    EngineKind,
    MyLat,
    MyLon,
    MySymbol,
    PositionBeaconMinutes,
    MyPhg,
    MyComment,
    WayPointView,
    Monitor1View,
    Monitor2View,
    Monitor3View,
    AprsIs,
    AprsIsServer,
    AprsIsPasscode,
    AprsIsFilter,
    AprsIsSend,
    DistanceUnits,
    MessageSound,
    NextMessageNumber,
    StationsView,
    KeepHistory,
    HistoryDays,
    TileServer,
    TileAttribution,
    TileCacheMb,
};

// Pairs a key with its text, the '=' included. applyLine looks the text up anywhere in a line and
// takes the value after as many characters as the text is long.
struct KeyText {
    Key key;
    std::string_view text;
};

// constexpr, so kKeys is built at compile time. A field absent from kSetupKeys yields an empty
// text.
constexpr const char* setupKey(SetupField field) {
    for (const SetupKey& key : kSetupKeys) {
        if (key.field == field) {
            return key.key;
        }
    }
    return "";
}

// The size 38 must equal the number of entries. Each line is tested against every entry in this
// order, so a line holding the texts of two keys sets both, one after the other.
constexpr std::array<KeyText, 38> kKeys{{
    {Key::Callsign, setupKey(SetupField::Callsign)},
    {Key::TxOnPort, setupKey(SetupField::UnprotoPort)},
    {Key::Unproto, setupKey(SetupField::UnprotoAddress)},
    {Key::AgwIp, setupKey(SetupField::AgwWinsockIP)},
    {Key::AgwPort, setupKey(SetupField::AgwPort)},
    {Key::BeaconInterval, setupKey(SetupField::BeaconInterval)},
    {Key::BeaconComment, setupKey(SetupField::BeaconComment)},
    {Key::LastWayPointMap, "LAST_WAYPOINT_MAP="},
    {Key::LastMonitor1Map, "LAST_MONITOR1_MAP="},
    {Key::LastMonitor2Map, "LAST_MONITOR2_MAP="},
    {Key::LastMonitor3Map, "LAST_MONITOR3_MAP="},
    {Key::MapsDir, setupKey(SetupField::MapDir)},
    {Key::UseAgwWinsock, "USE_AGW_WINSOCK="},
    {Key::EngineKind, kEngineKindKey},
    {Key::MyLat, kMyLatKey},
    {Key::MyLon, kMyLonKey},
    {Key::MySymbol, kMySymbolKey},
    {Key::PositionBeaconMinutes, kPositionBeaconMinutesKey},
    {Key::MyPhg, kMyPhgKey},
    {Key::MyComment, kMyCommentKey},
    {Key::WayPointView, "WAYPOINT_VIEW="},
    {Key::Monitor1View, "MONITOR1_VIEW="},
    {Key::Monitor2View, "MONITOR2_VIEW="},
    {Key::Monitor3View, "MONITOR3_VIEW="},
    {Key::AprsIs, kAprsIsKey},
    {Key::AprsIsServer, kAprsIsServerKey},
    {Key::AprsIsPasscode, kAprsIsPasscodeKey},
    {Key::AprsIsFilter, kAprsIsFilterKey},
    {Key::AprsIsSend, kAprsIsSendKey},
    {Key::DistanceUnits, kDistanceUnitsKey},
    {Key::MessageSound, kMessageSoundKey},
    {Key::NextMessageNumber, kNextMessageNumberKey},
    {Key::StationsView, kStationsViewKey},
    {Key::KeepHistory, kKeepHistoryKey},
    {Key::HistoryDays, kHistoryDaysKey},
    {Key::TileServer, kTileServerKey},
    {Key::TileAttribution, kTileAttributionKey},
    {Key::TileCacheMb, kTileCacheMbKey},
}};

// A value that is empty or only spaces takes the fallback, so "TILE_SERVER=   " gives
// kDefaultTileServer. Otherwise the value is kept trimmed of spaces.
std::string valueOr(std::string_view value, const char* fallback) {
    const std::string_view trimmed = trimBlanks(value);
    return trimmed.empty() ? std::string(fallback) : std::string(trimmed);
}

// The defaults differ between keys when a value is not ON or OFF: APRS_IS and MESSAGE_SOUND fall
// back to off, APRS_IS_SEND and KEEP_HISTORY to on. Text values are stored exactly as they follow
// the key, blanks included.
void applyValue(Key key, const std::string& value, Settings& settings) {
    switch (key) {
    case Key::Callsign:
        settings.ownCallsign = value;
        break;
    case Key::TxOnPort:
        settings.unprotoPort = parseUnprotoPort(value);
        break;
    case Key::Unproto:
        settings.unprotoAddress = value;
        break;
    case Key::AgwIp:
        settings.agwWinsockIP = value;
        break;
    case Key::AgwPort:
        settings.agwPort = value;
        break;
    case Key::BeaconInterval:
        settings.beaconInterval = value;
        break;
    case Key::BeaconComment:
        settings.beaconComment = value;
        break;
    case Key::LastWayPointMap:
        settings.lastWayPointMap = value;
        break;
    case Key::LastMonitor1Map:
        settings.lastMonitor1Map = value;
        break;
    case Key::LastMonitor2Map:
        settings.lastMonitor2Map = value;
        break;
    case Key::LastMonitor3Map:
        settings.lastMonitor3Map = value;
        break;
    case Key::MapsDir:
        settings.mapDir = value;
        break;
    case Key::EngineKind:
        settings.engineKind = parseEngineKind(value);
        break;
    case Key::MyLat:
        settings.myLat = value;
        break;
    case Key::MyLon:
        settings.myLon = value;
        break;
    case Key::MySymbol:
        settings.mySymbol = value;
        break;
    case Key::PositionBeaconMinutes:
        settings.positionBeaconMinutes = parsePositionBeaconMinutes(value);
        break;
    case Key::MyPhg:
        settings.myPhg = value;
        break;
    case Key::MyComment:
        settings.myComment = value;
        break;
    case Key::WayPointView:
        settings.wayPointView = value;
        break;
    case Key::Monitor1View:
        settings.monitor1View = value;
        break;
    case Key::Monitor2View:
        settings.monitor2View = value;
        break;
    case Key::Monitor3View:
        settings.monitor3View = value;
        break;
    case Key::AprsIs:
        settings.aprsIsOn = parseOnOff(value).value_or(false);
        break;
    case Key::AprsIsServer:
        settings.aprsIsServer = value;
        break;
    case Key::AprsIsPasscode:
        settings.aprsIsPasscode = value;
        break;
    case Key::AprsIsFilter:
        settings.aprsIsFilter = value;
        break;
    case Key::AprsIsSend:
        settings.aprsIsSend = parseOnOff(value).value_or(true);
        break;
    case Key::DistanceUnits:
        settings.distanceUnits = parseDistanceUnits(value);
        break;
    case Key::MessageSound:
        settings.messageSound = parseOnOff(value).value_or(false);
        break;
    case Key::NextMessageNumber: {
        // A number above 99999 or a non-number gives 0, so "100000" and "abc" both store 0.
        const auto number = parseWholeNumber(value, kHighestMessageNumber);
        settings.nextMessageNumber = number ? static_cast<int>(*number) : 0;
        break;
    }
    case Key::StationsView:
        settings.stationsView = value;
        break;
    case Key::KeepHistory:
        settings.keepHistory = parseOnOff(value).value_or(true);
        break;
    case Key::HistoryDays:
        settings.historyDays = parseHistoryDays(value);
        break;
    case Key::TileServer:
        settings.tileServer = valueOr(value, kDefaultTileServer);
        break;
    case Key::TileAttribution:
        settings.tileAttribution = valueOr(value, kDefaultTileAttribution);
        break;
    case Key::TileCacheMb:
        settings.tileCacheMb = parseTileCacheMb(value);
        break;
    case Key::UseAgwWinsock:
        break; // still accepted from old files; it has no effect
    }
}

// A passcode lets anyone send as the station: a file that holds one is the owner's alone.
bool holdsPasscode(std::string_view text) {
    // The value is read from the key's length onward, the same rule applyLine uses. So
    // "APRS_IS_PASSCODE=12345" counts, while "-1" or an empty value does not. One such line is
    // enough.
    for (std::string_view line : splitConfigLines(text)) {
        const std::size_t key = line.find(kAprsIsPasscodeKey);
        if (key != std::string_view::npos &&
            isSendingPasscode(line.substr(std::string_view(kAprsIsPasscodeKey).size()))) {
            return true;
        }
    }
    return false;
}

// A key anywhere in the line selects it; its value is the line less as many characters as the
// key is long, wherever the key stood.
void applyLine(std::string line, Settings& settings) {
    // Turns the '|' that prepareConfigValue stores back into commas before any key matches, so
    // "a|b" in the file reads as "a,b". A '|' written literally into the file also reads as a
    // comma.
    std::replace(line.begin(), line.end(), '|', ',');
    // There is no break after a match: every key is tried against the line.
    for (const KeyText& key : kKeys) {
        if (line.find(key.text) != std::string::npos) {
            applyValue(key.key, line.substr(key.text.size()), settings);
        }
    }
    // The hardware keys see the line after the '|' to ',' change, like the keys above.
    applyHardwareLine(line, settings);
}

std::string describeErrno(const std::string& what, const std::filesystem::path& path) {
    // strerror(errno) describes whatever errno holds when this runs, which is why readWholeFile
    // clears it first.
    return what + " " + path.string() + ": " + std::strerror(errno);
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string& error) {
    // Cleared so the message does not carry a code left by earlier calls, since the stream need
    // not set errno itself.
    errno = 0;
    // Binary mode keeps CR LF bytes as they are, for splitConfigLines to cut.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = describeErrno("Cannot open", path);
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only badbit counts as an error: running into the end of the file is the normal stop for the
    // iterator copy.
    if (in.bad()) {
        error = describeErrno("Cannot read", path);
        return std::nullopt;
    }
    return text;
}

} // namespace

const char* distanceUnitsText(DistanceUnits units) {
    return units == DistanceUnits::Miles ? "MI" : "KM";
}

DistanceUnits parseDistanceUnits(std::string_view value) {
    return equalsNoCase(trimBlanks(value), "MI") ? DistanceUnits::Miles : DistanceUnits::Kilometres;
}

// "a\r\nb" gives "a" and "b", and "a\n\nb" gives "a", "", "b". A final terminator adds no empty
// last line, because the loop stops once start reaches the end. Empty text gives no lines.
std::vector<std::string_view> splitConfigLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        // CR followed by LF is one terminator. "\n\r" is two, with an empty line between them.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
    return lines;
}

std::string defaultConfigText(const std::string& mapsDir) {
    // The maps directory and unproto address pass through prepareConfigValue, so a comma in either
    // is stored as '|' and reads back as a comma.
    std::string value = mapsDir;
    prepareConfigValue(value, false);
    std::string unproto = kDefaultUnprotoAddress;
    prepareConfigValue(unproto, false);
    // The size 16 must match the entries. kMyLatKey and kMyLonKey alone give those keys with empty
    // values.
    const std::array<std::string, 16> lines{
        "CALLSIGN=NOCALL-9",
        "TX_ON_PORT=0",
        "UNPROTO=" + unproto,
        "AGW_WINSOCK_IP=127.0.0.1",
        "AGW_WINSOCK_PORT=8000",
        "BEACON_INTERVAL=2",
        "BEACON_COMMENT=Tracking Without a GPS",
        "LAST_WAYPOINT_MAP=<NONE>",
        "LAST_MONITOR1_MAP=<NONE>",
        "LAST_MONITOR2_MAP=<NONE>",
        "LAST_MONITOR3_MAP=<NONE>",
        "MAPS_DIR=" + value,
        kMyLatKey,
        kMyLonKey,
        std::string(kMySymbolKey) + kDefaultMySymbol,
        std::string(kPositionBeaconMinutesKey) + "0",
    };
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += kLineEnd;
    }
    return text;
}

std::optional<std::filesystem::path> findConfigFile(const std::filesystem::path& appDir) {
    auto found = findFileNoCase(appDir, kConfigFileName);
    std::error_code error;
    // A directory under the config file's name counts as no file. The error_code form of
    // is_directory does not throw.
    if (found && std::filesystem::is_directory(*found, error)) {
        return std::nullopt;
    }
    return found;
}

Result writeDefaultConfig(const std::filesystem::path& appDir, const std::string& mapsDir,
                          FileSteps& steps) {
    // Writes to kConfigTempFileName and lets replaceFile put it in place, so the default file
    // appears whole or not at all.
    return replaceFile(appDir / kDefaultConfigFileName, kConfigTempFileName,
                       defaultConfigText(mapsDir), steps);
}

std::uint16_t parsePositionBeaconMinutes(std::string_view value) {
    // The cap of 1440 fits std::uint16_t. Anything out of range, such as "1441", turns the beacon
    // off (0).
    return static_cast<std::uint16_t>(
        parseWholeNumber(value, kMaxPositionBeaconMinutes).value_or(0));
}

std::uint16_t parseHistoryDays(std::string_view value) {
    const auto days = parseWholeNumber(value, kMaxHistoryDays);
    // Zero or a number above kMaxHistoryDays gives the default, so "0" and "36501" both give
    // kDefaultHistoryDays.
    return static_cast<std::uint16_t>(days && *days >= 1 ? *days : kDefaultHistoryDays);
}

unsigned parseTileCacheMb(std::string_view value) {
    const auto megabytes = parseWholeNumber(value, kMaxTileCacheMb);
    // "0" or any value above a terabyte gives kDefaultTileCacheMb.
    return megabytes && *megabytes >= 1 ? *megabytes : kDefaultTileCacheMb;
}

std::uint16_t parseUnprotoPort(std::string_view value) {
    return static_cast<std::uint16_t>(parseWholeNumber(value, 255).value_or(0));
}

void readConfigText(std::string_view text, Settings& settings) {
    // These fixed values are set before any line is read, so a key missing from the file takes
    // them. ownCallsign, unprotoPort, beaconInterval, beaconComment, mapDir, messageSound and
    // nextMessageNumber are not set here, so they keep whatever the caller held.
    settings.unprotoAddress = kDefaultUnprotoAddress;
    settings.agwWinsockIP = "127.0.0.1";
    settings.agwPort = "8000";
    settings.engineKind = EngineKind::Agw;
    settings.lastWayPointMap = kNoMap;
    settings.lastMonitor1Map = kNoMap;
    settings.lastMonitor2Map = kNoMap;
    settings.lastMonitor3Map = kNoMap;
    settings.myLat.clear();
    settings.myLon.clear();
    settings.mySymbol = kDefaultMySymbol;
    settings.positionBeaconMinutes = 0;
    settings.myPhg.clear();
    settings.myComment.clear();
    settings.wayPointView.clear();
    settings.monitor1View.clear();
    settings.monitor2View.clear();
    settings.monitor3View.clear();
    settings.aprsIsOn = false;
    settings.aprsIsServer = kDefaultAprsIsServer;
    settings.aprsIsPasscode.clear();
    settings.aprsIsFilter.clear();
    settings.aprsIsSend = true;
    settings.distanceUnits = DistanceUnits::Kilometres;
    settings.stationsView.clear();
    settings.keepHistory = true;
    settings.historyDays = kDefaultHistoryDays;
    settings.tileServer = kDefaultTileServer;
    settings.tileAttribution = kDefaultTileAttribution;
    settings.tileCacheMb = kDefaultTileCacheMb;
    resetHardwareSettings(settings);
    // Lines are applied in file order, so when a key appears twice the later line wins.
    for (std::string_view line : splitConfigLines(text)) {
        applyLine(std::string(line), settings);
    }
}

ReadConfigResult readConfig(const std::filesystem::path& appDir, Settings& settings) {
    ReadConfigResult result;
    std::string text;
    if (const auto path = findConfigFile(appDir)) {
        // readWholeFile writes its message straight into result.file.error; the ok flag is cleared
        // here.
        if (auto content = readWholeFile(*path, result.file.error)) {
            text = std::move(*content);
        } else {
            result.file.ok = false;
        }
    } else {
        result.file = {false, "Cannot find " + (appDir / kConfigFileName).string()};
    }
    // Runs even when there is no text, so the fixed values are always applied.
    readConfigText(text, settings);
    // Read from settings after applying, so it reflects ownCallsign as readConfigText left it.
    result.hasCallsign = !settings.ownCallsign.empty();
    return result;
}

void prepareConfigValue(std::string& Value, bool upCase) {
    // Commas become '|' because applyLine turns '|' back into commas when reading. For example,
    // "a,b" is stored as "a|b".
    std::replace(Value.begin(), Value.end(), ',', '|');
    if (upCase) {
        makeUpperAscii(Value);
    }
}

std::string replaceConfigKey(std::string_view text, std::string_view Key, std::string_view Value) {
    std::string out;
    // Reserves for the worst case, the text plus one appended key line.
    out.reserve(text.size() + Key.size() + Value.size() + kLineEnd.size());
    bool found = false;
    for (std::string_view line : splitConfigLines(text)) {
        // No setting has an empty key: it matches no line rather than every line.
        if (!Key.empty() && line.find(Key) != std::string_view::npos) {
            found = true;
            // The whole line is rewritten, so any text around the key on that line is lost. Every
            // matching line gets the same value. For example, "CALLSIGN=X" with key "CALLSIGN="
            // and value "Y" becomes "CALLSIGN=Y\r\n".
            out.append(Key).append(Value);
        } else {
            out.append(line);
        }
        out.append(kLineEnd);
    }
    if (!found) {
        out.append(Key).append(Value).append(kLineEnd);
    }
    return out;
}

Result changeConfig(const std::filesystem::path& appDir, const std::string& Key, std::string& Value,
                    bool upCase, const std::string& mapsDir) {
    // Value is moved into the change and moved back after it, so the caller receives the prepared
    // form, with commas as '|' and upper-cased when asked.
    std::vector<ConfigChange> changes{{Key, std::move(Value), upCase}};
    Result result = changeConfigKeys(appDir, changes, mapsDir);
    Value = std::move(changes.front().Value);
    return result;
}

Result changeConfigKeys(const std::filesystem::path& appDir, std::vector<ConfigChange>& changes,
                        const std::string& mapsDir, FileSteps& steps) {
    for (ConfigChange& change : changes) {
        // Prepared in place, so the caller's vector ends holding the values as stored.
        prepareConfigValue(change.Value, change.upCase);
    }
    // A missing file is made from the defaults with the changes in the same one write.
    const auto found = findConfigFile(appDir);
    const std::filesystem::path target = found ? *found : appDir / kDefaultConfigFileName;
    std::string error;
    // An existing file is read as it is. Only a missing one starts from defaultConfigText, and
    // then the file is created under kDefaultConfigFileName.
    auto text = found ? readWholeFile(target, error) : defaultConfigText(mapsDir);
    if (!text) {
        return {false, error};
    }
    // Applied in order, so when the same key is changed twice the later value stays.
    for (const ConfigChange& change : changes) {
        *text = replaceConfigKey(*text, change.Key, change.Value);
    }
    // Checks the final text, so the file becomes owner-only as soon as a sending passcode is
    // written. Otherwise FileAccess::Keep is passed.
    return replaceFile(target, kConfigTempFileName, *text, steps,
                       holdsPasscode(*text) ? FileAccess::OwnerOnly : FileAccess::Keep);
}

} // namespace velmora
