// Sending the station's messages the way their addressee was heard.
#include "core/station/message_router.h"

#include "core/app/ascii_text.h"

namespace velmora {

namespace {

enum class Way { Radio, Internet, Both };

// The addressee is the nine characters after the leading ':' with blanks trimmed: ":ABC      :hi"
// gives "ABC". Anything else gives an empty addressee.
std::string_view addresseeOf(std::string_view message) {
    return message.starts_with(':') ? trimBlanks(message.substr(1, 9)) : std::string_view{};
}

Way wayOf(const StationTable& stations, std::string_view addressee) {
    const StationSlot slot = stations.findStation(addressee);
    // No addressee, a station not in the table, or one heard with a blank path is sent both ways.
    if (addressee.empty() || !slot.found || trimBlanks(stations[slot.index].path).empty()) {
        return Way::Both;
    }
    // "TCPIP" anywhere in the path the station was heard through means the internet.
    return stations[slot.index].path.find("TCPIP") != std::string::npos ? Way::Internet
                                                                        : Way::Radio;
}

} // namespace

bool MessageRouter::SendAGW(const std::string& strData) {
    switch (wayOf(stations_, addresseeOf(strData))) {
    case Way::Radio:
        // Short-circuiting tries the other way only when the first one refuses.
        return radio_.SendAGW(strData) || internet_.SendAGW(strData);
    case Way::Internet:
        return internet_.SendAGW(strData) || radio_.SendAGW(strData);
    case Way::Both:
        break;
    }
    // The radio result is kept first, so the internet send is always tried rather than being
    // skipped by short-circuiting.
    const bool onAir = radio_.SendAGW(strData);
    return internet_.SendAGW(strData) || onAir;
}

} // namespace velmora
