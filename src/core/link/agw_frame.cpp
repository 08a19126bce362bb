// Writing the frames the program sends to the AGW engine, byte for byte.
#include "core/link/agw_frame.h"

namespace velmora {
namespace {

void appendZeros(std::string& out, std::size_t count) {
    out.append(count, '\0');
}

// fitsFrame() must have passed first: a call over ten characters would make the padding count
// wrap.
void appendCallField(std::string& out, const std::string& call) {
    out += call;
    appendZeros(out, kAgwCallFieldSize - call.size());
}

bool fitsFrame(unsigned port, const std::string& callFrom, const std::string& callTo,
               const std::string& data) {
    return port <= kAgwMaxPort && callFrom.size() <= kAgwCallFieldSize &&
           callTo.size() <= kAgwCallFieldSize && data.size() <= kAgwMaxWrittenData;
}

} // namespace

std::optional<std::string> writeAgwFrame(unsigned port, char kind, const std::string& callFrom,
                                         const std::string& callTo, const std::string& data) {
    if (!fitsFrame(port, callFrom, callTo, data)) {
        return std::nullopt;
    }
    std::string frame;
    // Header layout: port at 0, kind at 4, pid left zero at 6, calls at 8 and 18, a four-byte
    // little-endian length at 28, and four zero bytes ending at 36.
    frame.reserve(kAgwHeaderSize + data.size());
    frame += static_cast<char>(port);
    appendZeros(frame, 3);
    frame += kind;
    appendZeros(frame, 3);
    appendCallField(frame, callFrom);
    appendCallField(frame, callTo);
    // Only the length's low byte can be non-zero, since data is at most 255 bytes; 200 bytes give
    // 0xC8 then three zeros.
    frame += static_cast<char>(data.size());
    appendZeros(frame, 3);
    appendZeros(frame, 4);
    frame += data;
    return frame;
}

} // namespace velmora
