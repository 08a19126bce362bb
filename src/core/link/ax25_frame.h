// AX.25 frames as engines hand them out raw (AGW "K" frames, KISS): the address field with its
// has-been-repeated bits, control, PID and information field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr std::size_t kAx25AddressSize = 7;
inline constexpr std::size_t kAx25MaxDigipeaters = 8;

struct Ax25Address {
    std::string call;      // "N0DIG-3"; SSID 0 is left out, as engines show it
    bool repeated = false; // has-been-repeated bit (digipeater addresses only)

    bool operator==(const Ax25Address&) const = default;
};

struct Ax25Frame {
    Ax25Address destination;
    Ax25Address source;
    std::vector<Ax25Address> digipeaters;
    std::uint8_t control = 0;
    std::uint8_t pid = 0;
    bool isUi = false; // an unnumbered information frame: PID and information field follow
    std::string info;

    bool operator==(const Ax25Frame&) const = default;
};

// Reads one frame without flags and FCS. Nothing when the address field is cut short, holds
// fewer than two or more than ten addresses, or has no control byte after it.
[[nodiscard]] std::optional<Ax25Frame> parseAx25Frame(std::string_view bytes);

// The path as an engine that marks used hops shows it: the digipeaters separated by commas,
// with a "*" after the last one whose has-been-repeated bit is set, none when none is set.
// N0DIG-3 repeated and WIDE2-1 not gives "N0DIG-3*,WIDE2-1".
std::string heardPath(const Ax25Frame& frame);

// The path as Direwolf's monitor texts show it: the digipeaters separated by commas, no marks.
std::string shownPath(const Ax25Frame& frame);

// The frame as a TNC2 line, "SRC>DEST,PATH:info", the path as heardPath gives it.
std::string ax25ToTnc2(const Ax25Frame& frame);

// "CALL" or "CALL-N" as an AX.25 address holds it: one to six printable characters, and an SSID
// from 0 to 15 written without a leading zero.
bool isAx25Address(std::string_view text);

// The bytes of a UI frame from text calls ("AB1CD-9"), as TNC2 text writes them: a "*" after a
// digipeater means it and every one before it have repeated the frame. The destination carries
// the command bit. Nothing when a call is not an AX.25 address or there are over 8 digipeaters.
std::optional<std::string> writeAx25UiFrame(std::string_view source, std::string_view destination,
                                            const std::vector<std::string>& digipeaters,
                                            std::string_view info);

} // namespace velmora
