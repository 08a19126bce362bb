// Where the station's own messages go: the way their addressee was last heard, on air or through
// the internet, or both ways for a station not heard.
#pragma once

#include "core/app/agw_sender.h"
#include "core/station/station_table.h"

#include <string>

namespace velmora {

class MessageRouter : public AgwSender {
public:
    MessageRouter(const StationTable& stations, AgwSender& radio, AgwSender& internet)
        : stations_(stations), radio_(radio), internet_(internet) {}

    // strData is a message or ack, ":ADDRESSEE:text". Sent the addressee's way, and the other way
    // only when that one refuses it; true when it went out at all.
    bool SendAGW(const std::string& strData) override;

private:
    const StationTable& stations_;
    AgwSender& radio_;
    AgwSender& internet_;
};

} // namespace velmora
