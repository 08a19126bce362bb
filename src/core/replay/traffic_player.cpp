// The play's timing, and velmora-replay's options.
#include "core/replay/traffic_player.h"

#include "core/app/ascii_text.h"

#include <charconv>

namespace velmora {

// The play starts at entry 0 of pass 0.
TrafficPlayer::TrafficPlayer(std::vector<TrafficEntry> entries, double speed, bool loop)
    : entries_(std::move(entries)), speed_(speed), loop_(loop) {}

std::optional<double> TrafficPlayer::nextDue() const {
    // An empty file lands here straight away, which also keeps entries_.back() below from being
    // reached on an empty vector.
    if (index_ >= entries_.size()) {
        return std::nullopt;
    }
    // At speed 0 every packet is due at once, whatever its time.
    if (speed_ <= 0) {
        return 0.0;
    }
    // Each pass lasts the last packet's time plus one gap. With entries at 0 and 2.5 and speed 2,
    // the second packet is due at 1.25 and the first packet of the next pass at (3.5 + 0) / 2 =
    // 1.75.
    const double passLength = entries_.back().seconds + kUntimedGapSeconds;
    return (pass_ * passLength + entries_[index_].seconds) / speed_;
}

// Once every entry is played, this does nothing further.
void TrafficPlayer::advance() {
    if (index_ >= entries_.size()) {
        return;
    }
    // Finishing the last entry counts a pass. Without looping, index_ stays at the end, so
    // nextDue() returns nothing and next() must not be called.
    if (++index_ == entries_.size()) {
        ++pass_;
        if (loop_) {
            index_ = 0;
        }
    }
}

namespace {

// General format takes "0.5" or "2e3". Leading blanks, a leading '+' and trailing text are
// refused.
std::optional<double> parseSpeed(const std::string& text) {
    double value = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Written as !(value >= min) so that NaN is refused as well; an infinity fails the upper
    // bound.
    if (ec != std::errc() || end != text.data() + text.size() || !(value >= kReplayMinSpeed) ||
        value > kReplayMaxSpeed) {
        return std::nullopt;
    }
    return value;
}

// The returned options hold the error and default values for everything else.
ReplayOptions bad(std::string why) {
    ReplayOptions options;
    options.action = ReplayOptions::Action::Bad;
    options.error = std::move(why);
    return options;
}

} // namespace

// Arguments are read left to right and a later option overrides an earlier one, so "--fast --speed
// 2" plays at 2 and "--speed 2 --fast" plays at once. The first error returns immediately.
ReplayOptions parseReplayOptions(const std::vector<std::string>& args) {
    ReplayOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // Help and version return before the file check, so neither needs a file, but an error
        // earlier on the line still wins.
        if (arg == "--help" || arg == "-h") {
            options.action = ReplayOptions::Action::Help;
            return options;
        }
        if (arg == "--version") {
            options.action = ReplayOptions::Action::Version;
            return options;
        }
        if (arg == "--loop") {
            options.loop = true;
        } else if (arg == "--fast") {
            options.speed = 0;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--port" || arg == "--address" || arg == "--speed" ||
                   arg == "--aprs-is") {
            if (!hasValue) {
                return bad(arg + " needs a value");
            }
            // The next argument is taken as the value even when it starts with '-'.
            const std::string& value = args[++i];
            if (arg == "--address") {
                options.address = value;
            } else if (arg == "--port" || arg == "--aprs-is") {
                const auto port = parseWholeNumber(value, 65535);
                if (!port || *port == 0) {
                    return bad(arg + " takes a number from 1 to 65535");
                }
                (arg == "--port" ? options.port : options.aprsIsPort.emplace()) = *port;
            } else {
                const auto speed = parseSpeed(value);
                if (!speed) {
                    return bad("--speed takes a number from 0.000001 to 1000000");
                }
                options.speed = *speed;
            }
        } else if (!arg.empty() && arg.front() == '-') {
            return bad("unknown option " + arg);
        } else if (!options.file.empty()) {
            return bad("one traffic file only");
        } else {
            options.file = arg;
        }
    }
    if (options.file.empty()) {
        return bad("no traffic file given");
    }
    return options;
}

// The stated defaults and speed range repeat ReplayOptions and kReplayMinSpeed/kReplayMaxSpeed, so
// they must change together.
std::string replayUsage() {
    return "Usage: velmora-replay [OPTION]... FILE\n"
           "Plays the packets of a traffic file to AGW clients as an AGW packet engine hears\n"
           "them, and reports every frame a client sends back to it and to the others.\n"
           "\n"
           "  --port N      listen on TCP port N (default 8000)\n"
           "  --aprs-is N   be an APRS-IS server on TCP port N instead of an AGW engine\n"
           "  --address A   listen on address A (default 127.0.0.1)\n"
           "  --speed N     play N times faster than the file's times (0.000001 to 1000000)\n"
           "  --fast        play every packet as fast as the quickest client takes them\n"
           "  --loop        play the file again and again\n"
           "  --quiet       report only problems\n"
           "  --help        show this help\n"
           "  --version     show the version\n"
           "\n"
           "FILE holds one TNC2 packet a line, optionally after the time in seconds from the\n"
           "start at which it is heard: \"12.5 AB1CD-9>APRS,WIDE1-1:!5130.12N/00007.45W-\".\n"
           "The play starts when a client first turns monitoring on, and waits while none has\n"
           "it on. A client with over 8 MiB unread, or that reads none of what waits for it\n"
           "for 5 s, is dropped.\n"
           "\n"
           "As an APRS-IS server it answers a login with logresp, verified when the passcode\n"
           "is the callsign's, sends each logged-in client the packets its filter asks for\n"
           "(r/ m/ f/ b/ p/ t/, \"-\" excludes) and a comment every 20 s, and passes on the\n"
           "packets of verified clients marked qAC. The play runs while a client is logged in.\n";
}

} // namespace velmora
