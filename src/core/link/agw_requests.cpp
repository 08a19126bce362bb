// What the program sends: the port, requests after connecting, and SendAGW's "M" or "V" frames.
#include "core/link/agw_requests.h"

#include "core/app/ascii_text.h"
#include "core/link/agw_frame.h"
#include "core/link/agw_via.h"

namespace velmora {

std::optional<std::uint16_t> agwTcpPort(const std::string& agwPort) {
    // Zero is refused on top of the 65535 bound, so the cast to 16 bits never cuts the number.
    const auto port = parseWholeNumber(agwPort, 65535);
    if (!port || *port == 0) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(*port);
}

std::vector<std::string> connectRequests(unsigned port) {
    std::vector<std::string> frames;
    // The four frames differ only in kind, so one failing means the port is too large for all of
    // them, and nothing is returned rather than a partial list.
    for (const char kind : {'R', 'G', 'm', 'k'}) {
        if (auto frame = writeAgwFrame(port, kind, "", "", "")) {
            frames.push_back(std::move(*frame));
        } else {
            return {};
        }
    }
    return frames;
}

std::string unprotoDestination(const std::string& unprotoAddress) {
    // With no comma the whole address is the destination; ",WIDE1-1" gives an empty one and so
    // "CQ".
    std::string destination = unprotoAddress.substr(0, unprotoAddress.find(','));
    return destination.empty() ? kUnprotoDestination : destination;
}

std::optional<std::string> unprotoFrame(const Settings& settings, const std::string& strData) {
    const std::string destination = unprotoDestination(settings.unprotoAddress);
    const std::size_t comma = settings.unprotoAddress.find(',');
    if (comma == std::string::npos) {
        return writeAgwFrame(settings.unprotoPort, 'M', settings.ownCallsign, destination, strData);
    }
    // "APRS,WIDE1-1,WIDE2-1" gives destination "APRS" and a via block of one count byte and two
    // ten-byte calls; that block counts toward the frame's 255-byte data limit together with
    // strData.
    const auto via = buildViaList(settings.unprotoAddress.substr(comma + 1));
    if (!via) {
        return std::nullopt;
    }
    return writeAgwFrame(settings.unprotoPort, 'V', settings.ownCallsign, destination,
                         *via + strData);
}

} // namespace velmora
