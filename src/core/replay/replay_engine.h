// The AGW engine side of velmora-replay, without sockets: what each client is sent for the
// frames it sends, and for every packet heard.
#pragma once

#include "core/app/clock.h"
#include "core/link/agw_stream.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr std::size_t kReplayMaxClients = 8;
// A client frame announcing more data than this is not one an engine of this family takes: the
// client is dropped.
inline constexpr std::uint32_t kReplayMaxClientData = 2122;
// The version "R" answers with, and the one port "G" describes.
inline constexpr std::uint32_t kReplayVersionMajor = 1;
inline constexpr std::uint32_t kReplayVersionMinor = 6;
inline constexpr const char* kReplayPortInfo = "1;Port1 Velmora replay;";

using ReplayClientId = unsigned;

// The bytes of one frame as the engine writes it: the header with its 32-bit length, then data.
std::string writeEngineFrame(std::uint8_t port, char kind, std::uint8_t pid,
                             std::string_view callFrom, std::string_view callTo,
                             std::string_view data);

class ReplayEngine {
public:
    explicit ReplayEngine(const Clock& clock) : clock_(clock) {}

    // A new client, monitoring and raw frames off; nothing when 8 are connected.
    std::optional<ReplayClientId> connect();
    void disconnect(ReplayClientId id);

    // Bytes a client sent, in any cut. "R" and "G" are answered, "m" and "k" turn monitoring and
    // raw frames on or off, a "M" or "V" frame on port 0 with calls an engine sends with is
    // reported back to the sender as "T" and heard by every other client. False when the client
    // sent a frame longer than allowed and is to be dropped.
    bool receive(ReplayClientId id, std::string_view bytes);

    // A packet heard on air (TNC2 text): a "U" frame for every monitoring client, after a "K"
    // frame for those that asked for raw frames. `except` is not sent it.
    void hear(std::string_view tnc2, std::optional<ReplayClientId> except = std::nullopt);

    // The bytes waiting for a client, taken out.
    std::string takeOutput(ReplayClientId id);
    std::size_t pendingOutput(ReplayClientId id) const;
    std::size_t clientCount() const { return clients_.size(); }
    bool anyMonitoring() const;
    bool monitoring(ReplayClientId id) const;

private:
    struct Client {
        AgwStreamReader reader;
        bool monitoring = false;
        bool raw = false;
        std::string output;
    };

    void handle(ReplayClientId id, Client& client, const AgwFrame& frame);
    void transmit(ReplayClientId id, const AgwFrame& frame);
    std::optional<std::string> monitorFrame(char kind, std::string_view tnc2) const;

    const Clock& clock_;
    std::map<ReplayClientId, Client> clients_;
    ReplayClientId nextId_ = 1;
};

} // namespace velmora
