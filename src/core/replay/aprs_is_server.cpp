// The APRS-IS server's logins, filters and comments.
#include "core/replay/aprs_is_server.h"

#include "core/app/ascii_text.h"
#include "core/link/aprs_is_login.h"

#include <algorithm>
#include <utility>

namespace velmora {

namespace {

// What follows " word " in a login line: "pass 123 vers ..." after "pass".
std::string_view afterWord(std::string_view line, std::string_view word) {
    // Blanks on both sides are needed, so a word at the very end of the line is not found. From
    // "user N0CALL pass 12345 vers x 1", "pass" gives "12345 vers x 1"; "filter" takes everything
    // to the end.
    const std::string key = " " + std::string(word) + " ";
    const std::size_t at = line.find(key);
    return at == std::string_view::npos ? std::string_view{}
                                        : trimBlanks(line.substr(at + key.size()));
}

std::string_view firstWord(std::string_view text) {
    return text.substr(0, text.find(' '));
}

bool carriesQConstruct(std::string_view line) {
    const std::string_view header = line.substr(0, line.find(':'));
    // Only the header before the first ':' is searched, so ",qA" inside the information field does
    // not count.
    return header.find(",qA") != std::string_view::npos;
}

} // namespace

AprsIsClientId AprsIsServer::connect(double now) {
    // Ids only grow, so an id is not reused after a disconnect.
    const AprsIsClientId id = nextId_++;
    Client& client = clients_[id];
    client.output = "# velmora-replay APRS-IS " + std::string(kAprsIsServerName) + "\r\n";
    client.commentDue = now + kAprsIsCommentSeconds;
    return id;
}

void AprsIsServer::disconnect(AprsIsClientId id) {
    clients_.erase(id);
}

void AprsIsServer::receive(AprsIsClientId id, std::string_view bytes) {
    const auto found = clients_.find(id);
    if (found == clients_.end()) {
        return;
    }
    Client& client = found->second;
    client.reader.append(bytes);
    while (auto line = client.reader.next()) {
        // Comment lines and lines marked cut are ignored, both before and after login.
        if (line->kind == AprsIsLineKind::Comment || line->cut) {
            continue;
        }
        // Until a line logs in, each line is tried as a login; a line that is not "user ..."
        // leaves the client logged out.
        if (!client.callsign) {
            logIn(client, line->text);
        } else {
            fromClient(id, client, std::move(line->text));
        }
    }
}

void AprsIsServer::logIn(Client& client, std::string_view line) {
    const std::string_view call =
        firstWord(trimBlanks(line.substr(std::min<std::size_t>(5, line.size()))));
    if (!line.starts_with("user ") || call.empty()) {
        return;
    }
    client.callsign = std::string(call);
    const std::string_view pass = firstWord(afterWord(line, "pass"));
    client.verified =
        isSendingPasscode(pass) && std::to_string(aprsIsPasscode(call)) == trimBlanks(pass);
    client.filter = AprsIsFilter::parse(afterWord(line, "filter"));
    client.output += "# logresp " + *client.callsign +
                     (client.verified ? " verified" : " unverified") + ", server " +
                     kAprsIsServerName + "\r\n";
}

// An unverified client may not send; a verified one's packet goes on marked as from it.
void AprsIsServer::fromClient(AprsIsClientId id, Client& client, std::string line) {
    // A line from an unverified client, or one with no ':' to split header from information, is
    // dropped.
    if (!client.verified || line.find(':') == std::string::npos) {
        return;
    }
    if (!carriesQConstruct(line)) {
        // For example, "N0CALL>APRS:>hi" becomes "N0CALL>APRS,qAC,<server>:>hi", with the server
        // name taken from kAprsIsServerName.
        line.insert(line.find(':'), std::string(",qAC,") + kAprsIsServerName);
    }
    const PacketFacts facts = packetFacts(line);
    // The client's m/ centre moves only with positions sent under its own callsign.
    if (facts.position && equalsNoCase(facts.source, *client.callsign)) {
        client.position = facts.position;
    }
    remember(facts);
    // The sender is excluded, so it does not get its own packet back.
    pass(line, id);
}

void AprsIsServer::hear(std::string_view line) {
    remember(packetFacts(line));
    pass(line, std::nullopt);
}

void AprsIsServer::remember(const PacketFacts& facts) {
    if (!facts.position || facts.source.empty()) {
        return;
    }
    // At the limit, a new station takes the place of one other entry. A station already known is
    // only updated.
    if (positions_.size() >= kAprsIsKnownStations && !positions_.count(facts.source)) {
        positions_.erase(positions_.begin());
    }
    positions_[facts.source] = *facts.position;
}

// A message to a client's own callsign reaches it whatever its filter says.
void AprsIsServer::pass(std::string_view line, std::optional<AprsIsClientId> except) {
    const PacketFacts facts = packetFacts(line);
    const auto positionOf = [this](const std::string& call) -> std::optional<GeoPoint> {
        const auto found = positions_.find(call);
        return found == positions_.end() ? std::nullopt : std::optional(found->second);
    };
    for (auto& [id, client] : clients_) {
        // Comparing with an empty optional never matches, so a packet heard from the traffic file
        // reaches every logged-in client.
        if (id == except || !client.callsign) {
            continue;
        }
        const bool toClient = facts.type == 'm' && equalsNoCase(facts.addressee, *client.callsign);
        if (toClient || client.filter.wants(facts, client.position, positionOf)) {
            client.output.append(line).append("\r\n");
        }
    }
}

std::optional<double> AprsIsServer::tick(double now) {
    std::optional<double> next;
    // Each due client gets a comment and a new due time. The soonest remaining wait across all
    // clients is returned, or none when there are no clients.
    for (auto& [id, client] : clients_) {
        if (client.commentDue <= now) {
            client.output += "# velmora-replay " + std::string(kAprsIsServerName) + "\r\n";
            client.commentDue = now + kAprsIsCommentSeconds;
        }
        const double wait = client.commentDue - now;
        next = next ? std::min(*next, wait) : wait;
    }
    return next;
}

std::string AprsIsServer::takeOutput(AprsIsClientId id) {
    const auto found = clients_.find(id);
    // Empties the buffer as it returns it, so each byte is handed out once. An unknown id gives an
    // empty string.
    return found == clients_.end() ? std::string{} : std::exchange(found->second.output, {});
}

std::optional<std::pair<std::string, bool>> AprsIsServer::login(AprsIsClientId id) const {
    const auto found = clients_.find(id);
    if (found == clients_.end() || !found->second.callsign) {
        return std::nullopt;
    }
    return std::pair{*found->second.callsign, found->second.verified};
}

} // namespace velmora
