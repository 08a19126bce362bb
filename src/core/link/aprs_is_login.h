// Logging in to an APRS-IS server: the passcode of a callsign, the login line with its filter,
// and the server's answer to it.
#pragma once

#include "core/app/aprs_is_settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The port of an APRS-IS server that sends only what the client's filter asks for.
inline constexpr unsigned kAprsIsFilteredPort = 14580;
// The radius of the default filter around the own position.
inline constexpr int kDefaultFilterKilometres = 100;
// The default filter without an own position. A range filter around the station ("m/") passes
// nothing while the server has never heard where the station is, and a station without a
// position never tells it; messages need no place and are a light share of the whole feed.
inline constexpr const char* kFilterWithoutPosition = "t/m";

// The public hash of the callsign without its SSID, upper-cased: "NOCALL" gives 12960.
[[nodiscard]] int aprsIsPasscode(std::string_view callsign);

// "r/LAT/LON/100" around the own position (decimal degrees as Setup holds them) when both are
// set, else kFilterWithoutPosition.
[[nodiscard]] std::string defaultAprsIsFilter(std::string_view lat, std::string_view lon);

// "user CALL pass PASSCODE vers Velmora VERSION filter FILTER" and CR LF; an empty passcode logs
// in receive-only, an empty filter leaves the filter out.
[[nodiscard]] std::string aprsIsLoginLine(std::string_view callsign, std::string_view passcode,
                                          std::string_view version, std::string_view filter);

// "# logresp CALL verified, server NAME" (or "unverified").
struct AprsIsLogresp {
    std::string callsign;
    bool verified = false;
    std::string server;
};

// The server's answer to the login, or nullopt for any other line.
[[nodiscard]] std::optional<AprsIsLogresp> parseLogresp(std::string_view line);

// Who a login line (aprsIsLoginLine) logs in: its callsign with the SSID, and whether its
// passcode is one that may send (not the receive-only -1).
struct AprsIsLoginIdentity {
    std::string callsign;
    bool sendingPasscode = false;
};
[[nodiscard]] AprsIsLoginIdentity aprsIsLoginIdentity(std::string_view loginLine);

enum class AprsIsLoginOutcome {
    Unanswered,
    Verified,        // our passcode, accepted for our callsign: the client may send
    NoPasscode,      // logged in to receive only
    PasscodeRefused, // our callsign, unverified
    OtherCallsign,   // the answer names someone else: it verifies nothing of ours
};

// What the server's answer means for the client that sent the login. A server's "verified" is
// believed only for our own callsign (any case, the same SSID) and a passcode we gave.
[[nodiscard]] AprsIsLoginOutcome judgeLogresp(const AprsIsLoginIdentity& identity,
                                              const AprsIsLogresp& answer);

} // namespace velmora
