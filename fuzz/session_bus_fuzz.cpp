// Any bytes as a session bus address: the sockets taken from it are never empty, and each is a
// path or an abstract name (NUL first) that the address spells out.
#include "core/app/session_bus.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view address(reinterpret_cast<const char*>(data), size);
    for (const std::string& socket : velmora::busSockets(address)) {
        require(!socket.empty());
        const std::string_view name =
            socket.front() == '\0' ? std::string_view(socket).substr(1) : std::string_view(socket);
        require(!name.empty() && address.find(name) != std::string_view::npos);
    }
    return 0;
}
