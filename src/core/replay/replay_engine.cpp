// The AGW engine side of velmora-replay: answers, toggles, reports of sent frames and heard ones.
#include "core/replay/replay_engine.h"

#include "core/aprs/monitor_text.h"
#include "core/link/agw_frame.h"
#include "core/replay/ax25_frame.h"

#include <vector>

namespace velmora {
namespace {

constexpr std::uint8_t kOnlyPort = 0;

// Least significant byte first, so 2122 (0x084A) is written 4A 08 00 00.
void appendLittleEndian32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// Longer calls are cut to the field size; shorter ones are padded with NULs. A call that fills the
// field exactly gets no NUL.
void appendCallField(std::string& out, std::string_view call) {
    call = call.substr(0, kAgwCallFieldSize);
    out.append(call);
    out.append(kAgwCallFieldSize - call.size(), '\0');
}

// The calls and text of a "M" or "V" frame as a TNC2 packet, every "<" written "<0x3C>" so that
// the text comes out of the monitor text builder as it went in. Nothing when a call is not one
// the engine sends with or the via block is cut short.
std::optional<std::string> sentPacket(const AgwFrame& frame) {
    // Rejecting bad calls here means neither the sender's "T" report nor any other client's "U"
    // frame is made.
    if (!isTransmittableCall(frame.callFrom) || !isTransmittableCall(frame.callTo)) {
        return std::nullopt;
    }
    std::string tnc2 = frame.callFrom + ">" + frame.callTo;
    std::string_view text = frame.data;
    if (frame.kind == 'V') {
        if (text.empty()) {
            return std::nullopt;
        }
        // The first data byte counts the digipeater fields after it. With fields of F bytes, a
        // count of 2 needs 1 + 2F bytes before the text starts.
        const auto count = static_cast<unsigned char>(text.front());
        const std::size_t blockSize = 1 + count * kAgwCallFieldSize;
        if (count > kAx25MaxDigipeaters || text.size() < blockSize) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < count; ++i) {
            std::string_view field = text.substr(1 + i * kAgwCallFieldSize, kAgwCallFieldSize);
            // A field ends at its first NUL, or fills all F bytes when it has none.
            field = field.substr(0, field.find('\0'));
            if (!isTransmittableCall(field)) {
                return std::nullopt;
            }
            tnc2 += ',';
            tnc2 += field;
        }
        text.remove_prefix(blockSize);
    }
    tnc2 += ':';
    for (const char c : text) {
        if (c == '<') {
            tnc2 += "<0x3C>";
        } else {
            tnc2 += c;
        }
    }
    return tnc2;
}

} // namespace

// Layout: port, three zero bytes, kind, a zero byte, PID, a zero byte, the two call fields, the
// data length as 32 bits little-endian, four zero bytes, then the data.
std::string writeEngineFrame(std::uint8_t port, char kind, std::uint8_t pid,
                             std::string_view callFrom, std::string_view callTo,
                             std::string_view data) {
    std::string frame;
    frame.reserve(kAgwHeaderSize + data.size());
    frame.push_back(static_cast<char>(port));
    frame.append(3, '\0');
    frame.push_back(kind);
    frame.push_back('\0');
    frame.push_back(static_cast<char>(pid));
    frame.push_back('\0');
    appendCallField(frame, callFrom);
    appendCallField(frame, callTo);
    appendLittleEndian32(frame, static_cast<std::uint32_t>(data.size()));
    frame.append(4, '\0');
    frame.append(data);
    return frame;
}

std::optional<ReplayClientId> ReplayEngine::connect() {
    if (clients_.size() >= kReplayMaxClients) {
        return std::nullopt;
    }
    const ReplayClientId id = nextId_++;
    // Default-constructs the client, with monitoring and raw frames off.
    clients_[id];
    return id;
}

void ReplayEngine::disconnect(ReplayClientId id) {
    clients_.erase(id);
}

bool ReplayEngine::receive(ReplayClientId id, std::string_view bytes) {
    const auto found = clients_.find(id);
    if (found == clients_.end()) {
        return false;
    }
    found->second.reader.append(bytes);
    // Every complete frame is parsed before any is handled. A bad or oversized frame makes the
    // call return false without handling even the good frames before it.
    std::vector<AgwFrame> frames;
    while (true) {
        AgwParseResult result = found->second.reader.next();
        if (result.status == AgwParseStatus::Bad || result.dataLength > kReplayMaxClientData) {
            return false;
        }
        if (result.status == AgwParseStatus::Incomplete) {
            break;
        }
        frames.push_back(std::move(result.frame));
    }
    for (const AgwFrame& frame : frames) {
        // A frame may reach other clients; look the sender up again each time.
        const auto client = clients_.find(id);
        if (client != clients_.end()) {
            handle(id, client->second, frame);
        }
    }
    return true;
}

void ReplayEngine::handle(ReplayClientId id, Client& client, const AgwFrame& frame) {
    switch (frame.kind) {
    case 'R': {
        std::string version;
        appendLittleEndian32(version, kReplayVersionMajor);
        appendLittleEndian32(version, kReplayVersionMinor);
        // The version data is the major number then the minor number, each as 32 bits
        // little-endian.
        client.output += writeEngineFrame(frame.port, 'R', 0, "", "", version);
        break;
    }
    case 'G':
        client.output += writeEngineFrame(frame.port, 'G', 0, "", "",
                                          std::string(kReplayPortInfo) + std::string(1, '\0'));
        break;
    case 'm':
        client.monitoring = !client.monitoring;
        break;
    case 'k':
        client.raw = !client.raw;
        break;
    case 'M':
    case 'V':
        // "M" and "V" frames for any other port are ignored without an answer.
        if (frame.port == kOnlyPort) {
            transmit(id, frame);
        }
        break;
    default:
        break;
    }
}

void ReplayEngine::transmit(ReplayClientId id, const AgwFrame& frame) {
    const auto packet = sentPacket(frame);
    if (!packet) {
        return;
    }
    // When the monitor text cannot be built, the packet is neither reported to the sender nor
    // heard by others.
    const auto report = monitorFrame('T', *packet);
    if (!report) {
        return;
    }
    // The sender still exists here, since handle was reached through a lookup in receive. It gets
    // "T" only while monitoring; everyone else gets the packet through hear, which skips the
    // sender.
    if (Client& sender = clients_.at(id); sender.monitoring) {
        sender.output += *report;
    }
    hear(*packet, id);
}

void ReplayEngine::hear(std::string_view tnc2, std::optional<ReplayClientId> except) {
    const auto monitor = monitorFrame('U', tnc2);
    if (!monitor) {
        return;
    }
    // The "K" frame is built at most once per packet and shared by every raw client. If
    // ax25FromTnc2 fails, rawBuilt stays set, so raw clients get only the "U" frame.
    std::optional<std::string> raw;
    bool rawBuilt = false;
    for (auto& [id, client] : clients_) {
        if (!client.monitoring || id == except) {
            continue;
        }
        if (client.raw) {
            if (!rawBuilt) {
                if (const auto ax25 = ax25FromTnc2(tnc2)) {
                    // The "K" data is a zero byte followed by the AX.25 bytes.
                    raw = writeEngineFrame(kOnlyPort, 'K', 0, "", "", std::string(1, '\0') + *ax25);
                }
                rawBuilt = true;
            }
            if (raw) {
                client.output += *raw;
            }
        }
        client.output += *monitor;
    }
}

// The calls are taken from the TNC2 text: "N0CALL>APRS,WIDE1-1:x" gives callFrom "N0CALL" and
// callTo "APRS", the destination ending at the first ',' or ':'. The text carries a terminating
// NUL.
std::optional<std::string> ReplayEngine::monitorFrame(char kind, std::string_view tnc2) const {
    std::string text;
    if (!tnc2ToMonitorText(tnc2, formatTimeOfDay(clock_.now()), text).ok) {
        return std::nullopt;
    }
    text.push_back('\0');
    const auto arrow = tnc2.find('>');
    const std::string_view addresses = tnc2.substr(arrow + 1);
    const std::string_view destination = addresses.substr(0, addresses.find_first_of(",:"));
    return writeEngineFrame(kOnlyPort, kind, 0, tnc2.substr(0, arrow), destination, text);
}

std::string ReplayEngine::takeOutput(ReplayClientId id) {
    const auto found = clients_.find(id);
    if (found == clients_.end()) {
        return {};
    }
    std::string out;
    // The swap leaves the client's output empty, so each byte is taken once. An unknown id gives
    // an empty string.
    out.swap(found->second.output);
    return out;
}

bool ReplayEngine::anyMonitoring() const {
    for (const auto& [id, client] : clients_) {
        if (client.monitoring) {
            return true;
        }
    }
    return false;
}

bool ReplayEngine::monitoring(ReplayClientId id) const {
    const auto found = clients_.find(id);
    return found != clients_.end() && found->second.monitoring;
}

std::size_t ReplayEngine::pendingOutput(ReplayClientId id) const {
    const auto found = clients_.find(id);
    return found == clients_.end() ? 0 : found->second.output.size();
}

} // namespace velmora
