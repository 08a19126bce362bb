// Speed of the reception handler over real traffic with every station slot taken.
#include "core/app/clock.h"
#include "core/app/error_log.h"
#include "core/station/reception_handler.h"
#include "support/monitor_texts.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

class DiscardingSender : public AgwSender {
public:
    bool SendAGW(const std::string&) override { return true; }
};

std::string hexField(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\": \"";
    const auto start = line.find(key);
    if (start == std::string::npos) {
        return {};
    }
    const auto begin = start + key.size();
    return line.substr(begin, line.find('"', begin) - begin);
}

std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// The monitor text an engine reports for a TNC2 packet "SRC>DEST,PATH:info".
std::string monitorText(const std::string& tnc2) {
    const auto colon = tnc2.find(':');
    const std::string address = tnc2.substr(0, colon);
    const std::string info = colon == std::string::npos ? "" : tnc2.substr(colon + 1);
    const auto gt = address.find('>');
    const auto comma = address.find(',');
    const std::string destination =
        address.substr(gt + 1, comma == std::string::npos ? comma : comma - gt - 1);
    const std::string path = comma == std::string::npos ? "" : address.substr(comma + 1);
    return velmora::testing::monitorText(info, path, destination, address.substr(0, gt)) +
           std::string(1, '\0');
}

std::vector<AgwFrame> corpusFrames() {
    std::ifstream in(VELMORA_TEST_DATA_DIR "/real-packets.jsonl");
    if (!in) {
        throw std::runtime_error("real-packets.jsonl not found");
    }
    std::vector<AgwFrame> frames;
    for (std::string line; std::getline(in, line);) {
        AgwFrame frame;
        frame.kind = 'U';
        frame.data = monitorText(fromHex(hexField(line, "tnc2_hex")));
        frames.push_back(std::move(frame));
    }
    return frames;
}

AgwFrame positionFrom(const std::string& call) {
    AgwFrame frame;
    frame.kind = 'U';
    frame.data = monitorText(call + ">APRS,WIDE1-1:!5130.12N/00007.45W-Filler");
    return frame;
}

void BM_ReceptionFullStationTable(benchmark::State& state) {
    const std::vector<AgwFrame> frames = corpusFrames();
    Settings settings;
    settings.ownCallsign = "NOCALL-9";
    DiscardingSender link;
    NullErrorLog errors;
    SystemClock clock;
    auto stations = std::make_unique<StationTable>();
    auto messages = std::make_unique<MessageTable>();
    ReceptionHandler handler(*stations, *messages,
                             {settings, link, errors, clock, [](const std::string&) {}});
    // The corpus's own stations first, so that most frames update a known slot.
    for (const auto& frame : frames) {
        handler.handleFrame(frame);
    }
    for (int i = 0; !stations->isFull(); ++i) {
        handler.handleFrame(positionFrom("FILL" + std::to_string(i)));
    }

    for (auto _ : state) {
        for (const auto& frame : frames) {
            handler.handleFrame(frame);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(frames.size()));
    state.counters["stations"] = stations->stationCount();
}
BENCHMARK(BM_ReceptionFullStationTable)->Unit(benchmark::kMillisecond);

void BM_StationSearchFullTable(benchmark::State& state) {
    StationTable table;
    for (int i = 0; !table.isFull(); ++i) {
        table.addStation("AB" + std::to_string(i) + "CD-9 ");
    }
    const std::string calls[] = {"AB1000CD-9 ", "AB17CD-9", "NEWCALL-1 ", "AB500CD-9"};
    for (auto _ : state) {
        for (const auto& call : calls) {
            benchmark::DoNotOptimize(table.findStation(call));
        }
    }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_StationSearchFullTable);

} // namespace
} // namespace velmora
