// The first start: what the program asks before it has a configuration file with a usable
// callsign, and how the answers are written.
#pragma once

#include "core/app/config_file.h"
#include "core/app/settings.h"
#include "core/app/setup_fields.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct FirstStartAnswers {
    std::string callsign;
    EngineKind engineKind = EngineKind::Agw;
    std::string engineAddress = "127.0.0.1";
    std::string enginePort = kAgwDefaultPort;
    std::string lat; // decimal degrees, or empty with lon for no position
    std::string lon;
};

// nullopt when the configuration file of `home` has a usable callsign; otherwise what the
// first-start questions propose: the file's values when there is a file, else the defaults.
[[nodiscard]] std::optional<FirstStartAnswers>
firstStartProposal(const std::filesystem::path& home);

// Why the answers cannot be taken, naming the field, as Station Setup would refuse them.
[[nodiscard]] std::optional<SetupRefusal> firstStartRefusal(const FirstStartAnswers& answers);

// The keys the answers set, for the one rewrite of the file. A position turns the position
// beacon on at kNewPositionBeaconMinutes, as typing one into Station Setup does.
[[nodiscard]] std::vector<ConfigChange> firstStartChanges(const FirstStartAnswers& answers);

} // namespace velmora
