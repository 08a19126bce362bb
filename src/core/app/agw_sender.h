// How the rest of the program puts a text on the air through the AGW engine.
#pragma once

#include <string>

namespace velmora {

class AgwSender {
public:
    virtual ~AgwSender() = default;
    // Sends strData as an unproto frame from the own callsign to the unproto address's
    // destination through its digipeaters. False when the frame was not handed to the engine
    // (link not open, or a limit of the frame format broken); a refused frame is dropped, never
    // kept to be sent once the link is back.
    virtual bool SendAGW(const std::string& strData) = 0;
};

} // namespace velmora
