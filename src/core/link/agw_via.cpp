// Building the via block of a "V" frame from a comma-separated digipeater list.
#include "core/link/agw_via.h"

#include "core/link/agw_frame.h"

namespace velmora {

std::optional<std::string> buildViaList(const std::string& list) {
    const std::string remaining = list + ",";
    std::string calls;
    unsigned count = 0;
    std::size_t start = 0;
    for (std::size_t comma = remaining.find(','); comma != std::string::npos;
         comma = remaining.find(',', start)) {
        const std::string call = remaining.substr(start, comma - start);
        if (call.size() > kAgwCallFieldSize || ++count > 255) {
            return std::nullopt;
        }
        calls += call;
        calls.append(kAgwCallFieldSize - call.size(), '\0');
        start = comma + 1;
    }
    return static_cast<char>(count) + calls;
}

} // namespace velmora
