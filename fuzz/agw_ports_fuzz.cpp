// Any bytes as the engine's port list give one printable line of bounded length.
#include "core/link/agw_ports.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text =
        velmora::agwPortsText(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::size_t bound = 40 + static_cast<std::size_t>(velmora::kAgwPortsNamed) *
                                       (velmora::kAgwPortDescriptionLimit + 8);
    if (text.empty() || text.size() > bound) {
        std::abort();
    }
    for (const char c : text) {
        if (c < ' ' || c > '~') {
            std::abort();
        }
    }
    return 0;
}
