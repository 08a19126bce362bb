// The first start's proposal, its checks and the keys it writes.
#include "core/app/first_start.h"

#include "core/app/address_rules.h"
#include "core/app/ascii_text.h"

namespace velmora {

std::optional<FirstStartAnswers> firstStartProposal(const std::filesystem::path& home) {
    if (!findConfigFile(home)) {
        return FirstStartAnswers{};
    }
    Settings settings;
    const ReadConfigResult read = readConfig(home, settings);
    // A file whose callsign passes isStationCallsign needs no questions. A missing or unusable
    // callsign makes the file's present values the proposal.
    if (read.hasCallsign && isStationCallsign(settings.ownCallsign)) {
        return std::nullopt;
    }
    return FirstStartAnswers{settings.ownCallsign, settings.engineKind, settings.agwWinsockIP,
                             settings.agwPort,     settings.myLat,      settings.myLon};
}

// Station Setup's rules for the fields asked here; the others are given values it takes.
std::optional<SetupRefusal> firstStartRefusal(const FirstStartAnswers& answers) {
    // The fields not asked here get fixed values. The checks on the asked fields run first, and
    // the position is checked only if they pass.
    if (auto refused =
            setupRefusal({answers.callsign, "0", kDefaultUnprotoAddress, answers.engineAddress,
                          answers.enginePort, "1", answers.engineKind})) {
        return refused;
    }
    // Only the position is asked here, so its other inputs are fixed.
    return ownPositionRefusal({answers.lat, answers.lon, "/-", "0"});
}

std::vector<ConfigChange> firstStartChanges(const FirstStartAnswers& answers) {
    // Values are trimmed of blanks before they are written.
    std::vector<ConfigChange> changes{
        {"CALLSIGN=", std::string(trimBlanks(answers.callsign)), true},
        {kEngineKindKey, engineKindText(answers.engineKind), false},
        {"AGW_WINSOCK_IP=", std::string(trimBlanks(answers.engineAddress)), false},
        {"AGW_WINSOCK_PORT=", std::string(trimBlanks(answers.enginePort)), false},
    };
    // Without a position, no position keys are in the list.
    if (isOwnPositionSet(answers.lat, answers.lon)) {
        changes.push_back({kMyLatKey, std::string(trimBlanks(answers.lat)), false});
        changes.push_back({kMyLonKey, std::string(trimBlanks(answers.lon)), false});
        // The beacon interval is written only alongside a position.
        changes.push_back(
            {kPositionBeaconMinutesKey, std::to_string(kNewPositionBeaconMinutes), false});
    }
    return changes;
}

} // namespace velmora
