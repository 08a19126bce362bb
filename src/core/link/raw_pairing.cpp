// Raw frames waiting for their monitor frames, matched by content, never by position.
#include "core/link/raw_pairing.h"

#include "core/link/ax25_frame.h"

#include <algorithm>

namespace velmora {
namespace {

// The low nibble of a KISS command byte; a "K" frame with any other command is not kept.
constexpr std::uint8_t kKissDataFrame = 0x00;

std::string_view wordAfter(std::string_view text, std::string_view marker) {
    const auto at = text.find(marker);
    if (at == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = text.substr(at + marker.size());
    // Runs from just after the first marker up to the next blank or CR: in " 1:Fm SRC To DEST Via
    // ...", "Fm " gives "SRC".
    return rest.substr(0, rest.find_first_of(" \r"));
}

} // namespace

std::optional<MonitorAddresses> readMonitorAddresses(std::string_view monitor) {
    const auto cr = monitor.find('\r');
    if (cr == std::string_view::npos) {
        return std::nullopt;
    }
    // Addresses are looked for only in the header, before the first CR, and the information field
    // is everything after it.
    const std::string_view header = monitor.substr(0, cr);
    MonitorAddresses addresses{wordAfter(header, "Fm "), wordAfter(header, " To "),
                               monitor.substr(cr + 1)};
    if (addresses.source.empty() || addresses.destination.empty()) {
        return std::nullopt;
    }
    std::string_view& info = addresses.info;
    // A trailing NUL and then one CR are stripped in that order, matching the "\r\0" ending the
    // KISS reader writes. The views point into monitor, so it has to outlive the result.
    if (info.ends_with('\0')) {
        info.remove_suffix(1);
    }
    if (info.ends_with('\r')) {
        info.remove_suffix(1);
    }
    return addresses;
}

void RawFramePairing::addRaw(const AgwFrame& raw) {
    if (raw.data.empty() || (static_cast<std::uint8_t>(raw.data[0]) & 0x0F) != kKissDataFrame) {
        return;
    }
    const auto frame = parseAx25Frame(std::string_view(raw.data).substr(1));
    if (!frame || !frame->isUi) {
        return;
    }
    // A full queue loses its oldest frame, which keeps the wait bounded when monitor frames go
    // missing.
    if (waiting_.size() == kMaxWaiting) {
        waiting_.pop_front();
    }
    waiting_.push_back(
        {raw.port, frame->source.call, frame->destination.call, frame->info, heardPath(*frame)});
}

std::optional<std::string> RawFramePairing::takeHeardPath(const AgwFrame& monitor) {
    const auto addresses = readMonitorAddresses(monitor.data);
    if (!addresses) {
        return std::nullopt;
    }
    // The oldest matching frame wins when identical frames are waiting.
    const auto match = std::find_if(waiting_.begin(), waiting_.end(), [&](const Raw& raw) {
        return raw.port == monitor.port && raw.source == addresses->source &&
               raw.destination == addresses->destination && raw.info == addresses->info;
    });
    if (match == waiting_.end()) {
        return std::nullopt;
    }
    // The path is moved out before the erase below destroys the matched entry.
    std::string path = std::move(match->path);
    const std::uint8_t port = match->port;
    // Older frames of the same port are dropped and the rest shifted; e.g. [A port 0, B port 1, C
    // port 0 matched] becomes [B].
    const auto kept =
        std::remove_if(waiting_.begin(), match, [&](const Raw& raw) { return raw.port == port; });
    waiting_.erase(kept, std::next(match));
    return path;
}

} // namespace velmora
