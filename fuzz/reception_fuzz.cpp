// Any bytes from the engine, frame after frame, through the reception handler.
#include "core/app/clock.h"
#include "core/app/error_log.h"
#include "core/messaging/conversations.h"
#include "core/messaging/message_outbox.h"
#include "core/station/reception_handler.h"
#include "core/station/traffic_log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace velmora;

class CountingSender : public AgwSender {
public:
    bool SendAGW(const std::string& text) override { return text.size() % 2 == 0; }
};

// A route window whose answers come from the input too.
class ByteDrivenPlayback : public PlaybackControl {
public:
    std::uint8_t flags = 0;
    bool isPlayEnabled() const override { return flags & 1; }
    bool isPauseEnabled() const override { return flags & 2; }
    bool isReverseEnabled() const override { return flags & 4; }
    void play() override { flags ^= 1; }
    void stop() override { flags |= 1; }
    void reverse() override { flags ^= 4; }
    int timerInterval() const override { return (flags & 8) ? 60000 : 0; }
    void setTimerInterval(int milliseconds) override {
        flags = static_cast<std::uint8_t>(milliseconds ? flags | 8 : flags & ~8);
    }
    int selectedLineIndex() const override { return (flags >> 4) - 1; }
    std::optional<std::string> getDestinationName(int index) const override {
        if (index < 0 || index > 3) {
            return std::nullopt;
        }
        return "WP" + std::to_string(index);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Settings settings = [] {
        Settings s;
        s.ownCallsign = "NOCALL-9";
        return s;
    }();
    CountingSender link;
    NullErrorLog errors;
    SystemClock clock;
    ByteDrivenPlayback playback;
    // The tables are kept from input to input: building 11002 empty records for every input
    // would make the run crawl, and filling them over the run reaches the full-table paths.
    static auto* stations = new StationTable();
    static auto* messages = new MessageTable();
    ReceptionHandler handler(*stations, *messages,
                             {settings, link, errors, clock, [](const std::string&) {}});
    // Input: a flags byte, then frames as kind byte + data, separated by 0xFF bytes.
    if (size == 0) {
        return 0;
    }
    playback.flags = data[0];
    const PlayRemoteRegistration playRemote = handler.registerPlayRemote(playback);
    // Acks, reply-acks and messages to the own callsign reach an outbox and the conversations.
    MessageOutbox outbox(clock, link);
    outbox.send("AB1CD-9", "Hello");
    Conversations book(clock, outbox.schedule().sends());
    handler.setAnswerListener(&outbox);
    handler.setMessageListener(&book);
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t start = 0;
    while (start < input.size()) {
        std::size_t end = input.find('\xff', start);
        if (end == std::string::npos) {
            end = input.size();
        }
        if (end > start) {
            AgwFrame frame;
            frame.kind = input[start];
            frame.data = input.substr(start + 1, end - start - 1);
            handler.handleFrame(frame);
            (void)trafficLine(frame, LocalDateTime{}); // the Traffic window's line of it
        }
        start = end + 1;
    }
    if (stations->stationCount() > kStationSlots || messages->messageCount() > kMessageSlots) {
        std::abort();
    }
    return 0;
}
