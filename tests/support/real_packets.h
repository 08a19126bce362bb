// Reader of the real traffic corpus (tests/data/real-packets.jsonl) for tests and benchmarks.
#pragma once

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::testing {

// One corpus line: id and category, the packet bytes decoded from tnc2_hex, and the reference kind
// and coordinates read after the ref_direwolf key.
struct RealPacket {
    std::string id;
    std::string category;
    std::string tnc2; // raw bytes
    std::string refKind;
    // Absent when the field is null or missing.
    std::optional<double> refLat, refLon; // Direwolf's decode
};

namespace corpus_detail {

// The text value of "name": "..." after `from` (the corpus writes no escapes in these fields).
inline std::string textField(const std::string& line, const std::string& name,
                             std::size_t from = 0) {
    const std::string key = "\"" + name + "\": \"";
    const auto start = line.find(key, from);
    if (start == std::string::npos) {
        return {};
    }
    const auto begin = start + key.size();
    // If no closing quote follows, find returns npos and the substring runs to the end of the
    // line.
    return line.substr(begin, line.find('"', begin) - begin);
}

inline std::optional<double> numberField(const std::string& line, const std::string& name,
                                         std::size_t from) {
    const std::string key = "\"" + name + "\": ";
    const auto start = line.find(key, from);
    if (start == std::string::npos || line.compare(start + key.size(), 4, "null") == 0) {
        return std::nullopt;
    }
    // stod reads the leading number of up to 32 characters and stops at the comma or brace after
    // it; text that is not a number throws.
    return std::stod(line.substr(start + key.size(), 32));
}

inline std::string fromHex(const std::string& hex) {
    std::string bytes;
    // Two hex digits per byte; a trailing odd digit is dropped, and non-hex text makes stoi throw.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

} // namespace corpus_detail

inline std::vector<RealPacket> readRealPackets() {
    using namespace corpus_detail;
    std::ifstream in(VELMORA_TEST_DATA_DIR "/real-packets.jsonl");
    if (!in) {
        throw std::runtime_error("real-packets.jsonl not found");
    }
    std::vector<RealPacket> packets;
    std::string line;
    // Every line becomes a packet, a blank one with empty fields.
    while (std::getline(in, line)) {
        // Reference fields are searched from this key, so same-named keys earlier in the line are
        // skipped; with no such key, npos leaves kind empty and both coordinates absent.
        const auto ref = line.find("\"ref_direwolf\"");
        packets.push_back({textField(line, "id"), textField(line, "category"),
                           fromHex(textField(line, "tnc2_hex")), textField(line, "kind", ref),
                           numberField(line, "lat", ref), numberField(line, "lon", ref)});
    }
    return packets;
}

} // namespace velmora::testing
