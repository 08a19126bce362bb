// How the rest of the program puts a text on the air through the AGW engine.
#pragma once

#include <string>

namespace velmora {

class AgwSender {
public:
    virtual ~AgwSender() = default;
    // Sends strData as an unproto frame from the own callsign to CQ through the configured
    // digipeaters. False when the frame was not handed to the engine (link not open, or a
    // limit of the frame format broken).
    virtual bool SendAGW(const std::string& strData) = 0;
};

} // namespace velmora
