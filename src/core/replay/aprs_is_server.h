// velmora-replay's APRS-IS server without sockets: logins answered, each client's filter
// applied, a comment every 20 s, and packets passed between clients.
#pragma once

#include "core/link/aprs_is_lines.h"
#include "core/replay/aprs_is_filter.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

using AprsIsClientId = unsigned;

inline constexpr const char* kAprsIsServerName = "VELMORA";
inline constexpr double kAprsIsCommentSeconds = 20;
// Stations whose last position f/ filters can ask for.
inline constexpr std::size_t kAprsIsKnownStations = 10000;

class AprsIsServer {
public:
    // A new client, greeted with the server's name.
    AprsIsClientId connect(double now);
    void disconnect(AprsIsClientId id);

    // Bytes a client sent. Its first line is its login, answered with logresp (verified when the
    // passcode is the callsign's); later lines are packets, taken from verified clients only,
    // marked qAC with this server's name unless they carry a q construct, and sent to every
    // other client whose filter wants them.
    void receive(AprsIsClientId id, std::string_view bytes);

    // A packet heard (a line of TNC2, bytes as they are), for every logged-in client whose
    // filter wants it.
    void hear(std::string_view line);

    // Sends the comment that shows the server alive to each client due one; the seconds until
    // the next is due, nothing without clients.
    std::optional<double> tick(double now);

    std::string takeOutput(AprsIsClientId id);
    std::size_t clientCount() const { return clients_.size(); }
    // The callsign a client logged in with, and whether verified; nothing before its login.
    std::optional<std::pair<std::string, bool>> login(AprsIsClientId id) const;

private:
    struct Client {
        AprsIsLineReader reader;
        std::string output;
        std::optional<std::string> callsign; // once logged in
        bool verified = false;
        AprsIsFilter filter;
        std::optional<GeoPoint> position; // from its own packets
        double commentDue = 0;
    };

    void logIn(Client& client, std::string_view line);
    void fromClient(AprsIsClientId id, Client& client, std::string line);
    void pass(std::string_view line, std::optional<AprsIsClientId> except);
    void remember(const PacketFacts& facts);

    std::map<AprsIsClientId, Client> clients_;
    std::map<std::string, GeoPoint, std::less<>> positions_;
    AprsIsClientId nextId_ = 1;
};

} // namespace velmora
