// Speed of decodeRX, and of a whole velmora-decode line, over the real traffic corpus.
#include "core/app/error_log.h"
#include "core/aprs/decoder.h"
#include "core/aprs/line_decoder.h"
#include "core/aprs/monitor_text.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

std::string hexField(const std::string& line) {
    const std::string key = "\"tnc2_hex\": \"";
    const auto begin = line.find(key) + key.size();
    std::string bytes;
    for (std::size_t i = begin; i + 1 < line.size() && line[i] != '"'; i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::vector<std::string> corpusPackets() {
    std::ifstream in(VELMORA_TEST_DATA_DIR "/real-packets.jsonl");
    if (!in) {
        throw std::runtime_error("real-packets.jsonl not found");
    }
    std::vector<std::string> packets;
    for (std::string line; std::getline(in, line);) {
        packets.push_back(hexField(line));
    }
    return packets;
}

std::vector<std::string> corpusMonitorTexts() {
    std::vector<std::string> texts;
    for (const std::string& tnc2 : corpusPackets()) {
        std::string monitor;
        tnc2ToMonitorText(tnc2, "20:51:59", monitor);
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
            decoder.decode(line, out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_velmoraDecodeLine);

} // namespace
} // namespace velmora
