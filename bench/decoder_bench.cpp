// Speed of decodeRX, and of a whole velmora-decode line, over the real traffic corpus.
#include "core/app/error_log.h"
#include "core/aprs/decoder.h"
#include "core/aprs/line_decoder.h"
#include "core/aprs/monitor_text.h"
#include "support/real_packets.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

std::vector<std::string> corpusPackets() {
    std::vector<std::string> packets;
    for (const testing::RealPacket& packet : testing::readRealPackets()) {
        packets.push_back(packet.tnc2);
    }
    return packets;
}

std::vector<std::string> corpusMonitorTexts() {
    std::vector<std::string> texts;
    for (const std::string& tnc2 : corpusPackets()) {
        std::string monitor;
        if (!tnc2ToMonitorText(tnc2, "20:51:59", monitor).ok) {
            continue;
        }
        texts.push_back(monitor);
    }
    return texts;
}

// A TNC2 line holds no line end: CR, LF and NUL are written as <0xNN>.
std::string asInputLine(const std::string& packet) {
    std::string line;
    for (const char c : packet) {
        if (c == '\r' || c == '\n' || c == '\0') {
            static constexpr char kHex[] = "0123456789abcdef";
            line += "<0x";
            line += kHex[(c >> 4) & 0xf];
            line += kHex[c & 0xf];
            line += '>';
        } else {
            line += c;
        }
    }
    return line;
}

// One iteration decodes every corpus packet once, as the reception handler would.
void BM_decodeRX(benchmark::State& state) {
    const std::vector<std::string> texts = corpusMonitorTexts();
    NullErrorLog log;
    DecodedReport report;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            report.clear();
            benchmark::DoNotOptimize(decodeRX(text, report, log));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_decodeRX);

// TNC2 line to JSON line, the work velmora-decode does per input line.
void BM_velmoraDecodeLine(benchmark::State& state) {
    std::vector<std::string> lines;
    for (const std::string& packet : corpusPackets()) {
        lines.push_back(asInputLine(packet));
    }
    NullErrorLog log;
    LineDecoder decoder(LineDecoder::Input::Tnc2, "20:51:59", log);
    std::string out;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            out.clear();
            benchmark::DoNotOptimize(decoder.decode(line, out));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_velmoraDecodeLine);

} // namespace
} // namespace velmora
