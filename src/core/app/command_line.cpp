// The program's command line.
#include "core/app/command_line.h"

#include <string_view>

namespace velmora {

namespace {

constexpr std::string_view kHomeOption = "--home";

CommandLine bad(std::string error) {
    CommandLine line;
    line.action = CommandLine::Action::Bad;
    line.error = std::move(error);
    return line;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    // Arguments are handled left to right, and the first bad one returns at once. So "--bogus
    // --help" is Bad, while "--help --bogus" is Help.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (arg == "--version" || arg == "-v") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        if (arg == "--monitors") {
            // Repeating --monitors is harmless; only the flag is kept.
            line.openMonitors = true;
            continue;
        }
        if (arg == kHomeOption) {
            if (i + 1 >= args.size()) {
                return bad("option --home needs a directory");
            }
            // The two-word form consumes the following argument as the directory, even when it
            // starts with "--".
            line.home = args[++i];
        } else if (arg.starts_with("--home=")) {
            // kHomeOption.size() + 1 skips the seven characters of "--home=", so "--home=/srv/x"
            // gives "/srv/x".
            line.home = std::string(arg.substr(kHomeOption.size() + 1));
        } else {
            return bad("unknown argument '" + std::string(arg) + "'");
        }
        // Checked for both forms: "--home=" and "--home ''" both end as Bad. A later --home
        // replaces an earlier one.
        if (line.home->empty()) {
            return bad("option --home needs a directory");
        }
    }
    return line;
}

std::string usageText(const std::string& programName) {
    return "Usage: " + programName +
           " [--home DIR] [--monitors]\n"
           "APRS station program for an AGW packet engine (such as Direwolf's AGWPORT).\n"
           "\n"
           "  --home DIR   keep velmora.ini, velmora.err and the WayPoints folder in DIR\n"
           "               (default: $VELMORA_HOME, else ~/.local/share/velmora)\n"
           "  --monitors   at start, open the monitor windows whose maps are remembered\n"
           "               and tile the windows\n"
           "  --version    show the version and exit\n"
           "  --help       show this help and exit\n";
}

} // namespace velmora
