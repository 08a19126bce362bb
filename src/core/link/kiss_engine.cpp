// KISS frames turned into the AGW frames reception reads, and unproto frames into KISS frames.
#include "core/link/kiss_engine.h"

#include "core/link/agw_requests.h"
#include "core/link/ax25_frame.h"
#include "core/link/monitor_text_writer.h"

#include <vector>

namespace velmora {

namespace {

// A KISS command byte's low nibble; next() skips frames whose command is anything else, and the
// "K" frame's rebuilt command byte carries it in its low nibble.
constexpr std::uint8_t kKissDataCommand = 0x00;

// Builds the AGW-shaped frame that both the reader and the transmitter hand out: port and kind
// from the caller, PID and the source and destination calls from the parsed AX.25 frame, and the
// payload moved in.
AgwFrame engineFrame(char kind, std::uint8_t port, const Ax25Frame& frame, std::string data) {
    AgwFrame out;
    out.port = port;
    out.kind = kind;
    out.pid = frame.pid;
    out.callFrom = frame.source.call;
    out.callTo = frame.destination.call;
    out.data = std::move(data);
    return out;
}

// Direwolf ends each monitor text with a NUL.
std::string monitorData(std::uint8_t port, const Ax25Frame& frame, const Clock& clock) {
    std::string text;
    // The time is read when the text is built, so a heard frame is stamped when next() takes it
    // from the stream, not when its bytes arrived.
    const std::string timeOfDay = formatTimeOfDay(clock.now());
    ax25ToMonitorText(frame, {port, timeOfDay}, text);
    // readMonitorAddresses strips exactly this NUL and then the CR before it, so both ends agree
    // on where the information field stops.
    text.push_back('\0');
    return text;
}

// Splits whatever follows the first comma at each further comma: "CQ,WIDE1-1,WIDE2-1" gives
// {"WIDE1-1", "WIDE2-1"}, and "CQ" with no comma gives none; empty pieces are kept as empty
// entries.
std::vector<std::string> unprotoDigipeaters(const std::string& unprotoAddress) {
    std::vector<std::string> calls;
    const std::size_t comma = unprotoAddress.find(',');
    if (comma == std::string::npos) {
        return calls;
    }
    std::size_t start = comma + 1;
    for (;;) {
        const std::size_t end = unprotoAddress.find(',', start);
        // On the last piece end is npos, so end - start is huge and substr clamps it to the rest
        // of the string.
        calls.push_back(unprotoAddress.substr(start, end - start));
        if (end == std::string::npos) {
            return calls;
        }
        start = end + 1;
    }
}

} // namespace

std::optional<AgwFrame> KissEngineReader::next() {
    // A "U" frame saved by the previous call goes out before any new KISS frame is read, so each
    // "K" is followed at once by its own "U".
    if (monitor_) {
        std::optional<AgwFrame> monitor = std::move(monitor_);
        // A moved-from optional still holds a value; without this reset the same monitor frame
        // would be handed out again on the next call.
        monitor_.reset();
        return monitor;
    }
    // Keeps reading until a usable frame turns up, so unreadable frames, frames that are not UI
    // frames and other commands cost the caller nothing.
    while (const auto kiss = kiss_.next()) {
        if (kiss->command != kKissDataCommand) {
            continue;
        }
        const auto frame = parseAx25Frame(kiss->data);
        if (!frame || !frame->isUi) {
            continue;
        }
        monitor_ = engineFrame('U', kiss->port, *frame, monitorData(kiss->port, *frame, clock_));
        // The port goes back into the high nibble, e.g. port 2 gives 0x20, and this byte goes
        // before the AX.25 bytes: RawFramePairing::addRaw checks the low nibble of data[0] and
        // parses from byte 1.
        const char command = static_cast<char>(kiss->port << 4 | kKissDataCommand);
        return engineFrame('K', kiss->port, *frame, command + kiss->data);
    }
    return std::nullopt;
}

void KissEngineReader::clear() {
    // Dropping the pending "U" too keeps a monitor frame from an old connection from coming out
    // after the stream restarts.
    kiss_.clear();
    monitor_.reset();
}

std::optional<KissTransmission> kissUnprotoFrame(const Settings& settings,
                                                 const std::string& strData, const Clock& clock) {
    // The port has to fit the four-bit nibble of the KISS command byte.
    if (settings.unprotoPort > kKissMaxPort) {
        return std::nullopt;
    }
    const auto ax25 =
        writeAx25UiFrame(settings.ownCallsign, unprotoDestination(settings.unprotoAddress),
                         unprotoDigipeaters(settings.unprotoAddress), strData);
    if (!ax25) {
        return std::nullopt;
    }
    // The written frame is parsed back so that the "T" report's calls, PID and path come from the
    // very bytes sent on the link.
    const auto frame = parseAx25Frame(*ax25);
    if (!frame) {
        return std::nullopt;
    }
    const auto port = static_cast<std::uint8_t>(settings.unprotoPort);
    return KissTransmission{writeKissDataFrame(port, *ax25),
                            engineFrame('T', port, *frame, monitorData(port, *frame, clock))};
}

} // namespace velmora
