// A KISS TNC over TCP, seen through the frames an AGW engine would send for the same traffic,
// so that reception, the heard path and the traffic window treat both kinds of engine alike.
#pragma once

#include "core/app/clock.h"
#include "core/app/settings.h"
#include "core/link/agw_frame.h"
#include "core/link/kiss_stream.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A KISS TNC has one kind of data frame per port and sixteen ports.
inline constexpr unsigned kKissMaxPort = 15;

// Every UI data frame heard becomes two frames, as Direwolf's AGW interface gives them to a
// client that asked for raw frames: its raw frame ("K": the KISS command byte and the AX.25
// frame) and then its monitor text ("U"), on the frame's port, from its source to its
// destination. Other KISS commands and frames that are not UI frames give nothing.
class KissEngineReader {
public:
    explicit KissEngineReader(const Clock& clock) : clock_(clock) {}

    void append(std::string_view bytes) { kiss_.append(bytes); }
    [[nodiscard]] std::optional<AgwFrame> next();
    void clear();

private:
    const Clock& clock_;
    KissStreamReader kiss_;
    std::optional<AgwFrame> monitor_; // the "U" frame that follows the "K" frame handed out
};

// What SendAGW puts on a KISS link for strData: the KISS data frame and the monitor frame ("T")
// an AGW engine reports for a frame it sent.
struct KissTransmission {
    std::string bytes;
    AgwFrame report;
};

// A UI frame from the own callsign to CQ through the digipeaters after the first "," of the
// unproto address, on the unproto port. Nothing when the port is over 15, a call does not fit
// an AX.25 address or there are more than eight digipeaters.
std::optional<KissTransmission> kissUnprotoFrame(const Settings& settings,
                                                 const std::string& strData, const Clock& clock);

} // namespace velmora
