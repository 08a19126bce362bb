// The APRS-IS login: passcode, login line, default filter and the server's answer.
#include "core/link/aprs_is_login.h"

#include "core/app/ascii_text.h"

#include <algorithm>
#include <vector>

namespace velmora {

namespace {

// Splits on spaces and tabs only, so runs of blanks give no empty words. Example: " logresp AB1CD
// verified, server T2X" gives logresp, AB1CD, "verified,", server, T2X.
std::vector<std::string_view> blankSeparatedWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) {
            break;
        }
        // find_first_of returns npos for the last word, and min clamps that to the text's end.
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

std::string_view trimLineEnd(std::string_view line) {
    // Cuts at the first CR or LF, so anything after a line end is ignored.
    const std::size_t end = line.find_first_of("\r\n");
    return end == std::string_view::npos ? line : line.substr(0, end);
}

std::string_view withoutTrailingComma(std::string_view word) {
    return word.ends_with(',') ? word.substr(0, word.size() - 1) : word;
}

} // namespace

int aprsIsPasscode(std::string_view callsign) {
    // Everything from the first '-' is cut off before trimming, so "ab1cd-9" and "AB1CD" give the
    // same passcode.
    const std::string_view base = trimBlanks(callsign.substr(0, callsign.find('-')));
    int hash = 0x73E2;
    // Characters are taken in pairs: the first of each pair is XORed into the high byte, the
    // second into the low byte. An odd last character touches only the high byte.
    for (std::size_t i = 0; i < base.size(); i += 2) {
        hash ^= static_cast<unsigned char>(upperAscii(base[i])) << 8;
        if (i + 1 < base.size()) {
            hash ^= static_cast<unsigned char>(upperAscii(base[i + 1]));
        }
    }
    // The mask keeps 15 bits, so the result is never negative.
    return hash & 0x7FFF;
}

std::string defaultAprsIsFilter(std::string_view lat, std::string_view lon) {
    const std::string radius = std::to_string(kDefaultFilterKilometres);
    // If either coordinate fails its range check, the position-free filter is used, never a filter
    // with only one coordinate.
    if (!parseDecimalDegrees(lat, 90) || !parseDecimalDegrees(lon, 180)) {
        return kFilterWithoutPosition;
    }
    // The coordinates go in as typed (trimmed), not reformatted.
    return "r/" + std::string(trimBlanks(lat)) + "/" + std::string(trimBlanks(lon)) + "/" + radius;
}

std::string aprsIsLoginLine(std::string_view callsign, std::string_view passcode,
                            std::string_view version, std::string_view filter) {
    std::string call(trimBlanks(callsign));
    makeUpperAscii(call);
    // The passcode is trimmed but otherwise sent as given.
    const std::string_view pass = trimBlanks(passcode);
    std::string line = "user " + call + " pass " +
                       std::string(pass.empty() ? kReceiveOnlyPasscode : pass) + " vers Velmora " +
                       std::string(version);
    if (!trimBlanks(filter).empty()) {
        line += " filter " + std::string(trimBlanks(filter));
    }
    return line + "\r\n";
}

std::optional<AprsIsLogresp> parseLogresp(std::string_view line) {
    if (!line.starts_with('#')) {
        return std::nullopt;
    }
    const std::vector<std::string_view> words = blankSeparatedWords(line.substr(1));
    // A logresp needs at least a callsign and a state after the word "logresp".
    if (words.size() < 3 || words[0] != "logresp") {
        return std::nullopt;
    }
    // The server writes "verified," with a comma before "server". Stripping it lets both forms
    // match.
    const std::string_view state = withoutTrailingComma(words[2]);
    if (state != "verified" && state != "unverified") {
        return std::nullopt;
    }
    AprsIsLogresp answer{std::string(words[1]), state == "verified", {}};
    // The server name is taken only when the fourth word is "server", and is otherwise left empty.
    if (words.size() >= 5 && words[3] == "server") {
        answer.server = words[4];
    }
    return answer;
}

AprsIsLoginIdentity aprsIsLoginIdentity(std::string_view loginLine) {
    const std::vector<std::string_view> words = blankSeparatedWords(trimLineEnd(loginLine));
    AprsIsLoginIdentity identity;
    // The words are read by position: "user CALL pass CODE". A line of another shape leaves the
    // callsign empty.
    if (words.size() >= 2 && words[0] == "user") {
        identity.callsign = words[1];
    }
    if (words.size() >= 4 && words[2] == "pass") {
        identity.sendingPasscode = isSendingPasscode(words[3]);
    }
    return identity;
}

AprsIsLoginOutcome judgeLogresp(const AprsIsLoginIdentity& identity, const AprsIsLogresp& answer) {
    // An empty callsign never matches, so an unreadable login line cannot verify. The comparison
    // ignores case but includes the SSID.
    if (identity.callsign.empty() || !equalsNoCase(identity.callsign, answer.callsign)) {
        return AprsIsLoginOutcome::OtherCallsign;
    }
    // Without a passcode that may send, even a "verified" answer means NoPasscode.
    if (!identity.sendingPasscode) {
        return AprsIsLoginOutcome::NoPasscode;
    }
    return answer.verified ? AprsIsLoginOutcome::Verified : AprsIsLoginOutcome::PasscodeRefused;
}

} // namespace velmora
