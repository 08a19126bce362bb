// Fuzzes the replay engine with what two clients send: the first byte of the input says where
// the bytes are cut between them; every answer must read back as whole frames.
#include "core/link/agw_stream.h"
#include "core/replay/replay_engine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

class FixedClock : public velmora::Clock {
public:
    velmora::LocalDateTime now() const override { return {2026, 1, 1, 12, 0, 0}; }
};

void checkWhole(const std::string& bytes) {
    velmora::AgwStreamReader reader;
    reader.append(bytes);
    while (reader.next().status == velmora::AgwParseStatus::Complete) {
    }
    if (reader.buffered() != 0) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t cut = data[0] % (bytes.size() + 1);
    FixedClock clock;
    velmora::ReplayEngine engine(clock);
    const auto first = *engine.connect();
    const auto second = *engine.connect();
    const std::string monitorOn(velmora::kAgwHeaderSize, '\0');
    std::string toggle = monitorOn;
    toggle[4] = 'm';
    engine.receive(second, toggle);
    toggle[4] = 'k';
    engine.receive(second, toggle);
    if (engine.receive(first, bytes.substr(0, cut))) {
        engine.receive(first, bytes.substr(cut));
    }
    engine.receive(second, bytes);
    engine.hear("AB1CD-9>APRS,N0DIG-3*,WIDE2-1:!5130.12N/00007.45W-Test");
    checkWhole(engine.takeOutput(first));
    checkWhole(engine.takeOutput(second));
    return 0;
}
