// The program's command line: --help, --version, --home DIR and --monitors.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct CommandLine {
    enum class Action { Run, Help, Version, Bad };
    Action action = Action::Run;
    std::optional<std::string> home; // --home DIR or --home=DIR
    bool openMonitors = false;       // --monitors
    std::string error;               // what was wrong, for Action::Bad
};

// `args` without the program name. The first --help or --version wins over what follows it.
[[nodiscard]] CommandLine parseCommandLine(const std::vector<std::string>& args);

// The --help text.
std::string usageText(const std::string& programName);

} // namespace velmora
