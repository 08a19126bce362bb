// The internet source's settings (APRS-IS): its keys in the configuration file, their values, and
// what Station Setup refuses of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr const char* kAprsIsKey = "APRS_IS=";
inline constexpr const char* kAprsIsServerKey = "APRS_IS_SERVER=";
inline constexpr const char* kAprsIsPasscodeKey = "APRS_IS_PASSCODE=";
inline constexpr const char* kAprsIsFilterKey = "APRS_IS_FILTER=";
inline constexpr const char* kAprsIsSendKey = "APRS_IS_SEND=";

inline constexpr const char* kDefaultAprsIsServer = "rotate.aprs2.net:14580";
// The passcode of a client that only listens.
inline constexpr const char* kReceiveOnlyPasscode = "-1";

// "ON" or "OFF", in any case and between blanks; nullopt for anything else.
[[nodiscard]] std::optional<bool> parseOnOff(std::string_view value);
const char* onOffText(bool on);

// "host:port" split at its last colon; nullopt without a host or a port from 1 to 65535.
struct AprsIsServerAddress {
    std::string host;
    std::uint16_t port = 0;
};
[[nodiscard]] std::optional<AprsIsServerAddress> parseAprsIsServer(std::string_view text);

// Whether `passcode` lets the client send: a whole number that is not the receive-only -1.
[[nodiscard]] bool isSendingPasscode(std::string_view passcode);

// Why Station Setup must not save the internet source's settings, or nullopt when it may: the
// server is host:port, and the passcode is empty, -1 or a whole number.
[[nodiscard]] std::optional<std::string> aprsIsRefusal(std::string_view server,
                                                       std::string_view passcode);

} // namespace velmora
