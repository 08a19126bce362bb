// The reception handler: every frame from the engine shown, decoded and recorded, messages to
// the own callsign acked and remote commands handed on.
#pragma once

#include "core/app/agw_sender.h"
#include "core/app/clock.h"
#include "core/app/error_log.h"
#include "core/app/settings.h"
#include "core/aprs/decoder.h"
#include "core/link/agw_frame.h"
#include "core/link/raw_pairing.h"
#include "core/messaging/message_answer_listener.h"
#include "core/messaging/message_texts.h"
#include "core/messaging/received_message_listener.h"
#include "core/route/playback_control.h"
#include "core/station/heard_through.h"
#include "core/station/message_table.h"
#include "core/station/station_table.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

// What the handler needs from the main window around it.
struct ReceptionServices {
    const Settings& settings; // ownCallsign and beaconComment are read at each use
    AgwSender& link;
    ErrorLog& errors;
    const Clock& clock;
    std::function<void(const std::string&)> showStatus; // the status line
};

// True when `call` and `ownCallsign` agree up to their first "-", blanks around ignored.
bool isOwnBaseCallsign(std::string_view call, std::string_view ownCallsign);

class ReceptionHandler;

// While it lives, remote commands act on the playback it was made for: the route window keeps
// it while it is open. Ends at destruction or end(), or when a newer one replaces it; a
// handler that goes first leaves it ended.
class PlayRemoteRegistration {
public:
    PlayRemoteRegistration() = default;
    PlayRemoteRegistration(PlayRemoteRegistration&& other) noexcept;
    PlayRemoteRegistration& operator=(PlayRemoteRegistration&& other) noexcept;
    ~PlayRemoteRegistration();

    bool active() const { return handler_ != nullptr; }
    void end();

private:
    friend class ReceptionHandler;
    void take(PlayRemoteRegistration& other) noexcept;

    ReceptionHandler* handler_ = nullptr;
};

class ReceptionHandler {
public:
    ReceptionHandler(StationTable& stations, MessageTable& messages, ReceptionServices services);
    ~ReceptionHandler();
    ReceptionHandler(const ReceptionHandler&) = delete;
    ReceptionHandler& operator=(const ReceptionHandler&) = delete;

    // Handles one whole frame. A frame that arrives while another is being handled (a send
    // that lets events run) waits until that one is finished. A frame from the internet is a
    // monitor text made from an APRS-IS line (internetMonitorFrame): its station is heard through
    // the internet, and messages to the own callsign are answered there.
    void handleFrame(const AgwFrame& frame, HeardThrough through = HeardThrough::Radio);

    // The route window opening: remote commands act on `playback` until the registration ends.
    [[nodiscard]] PlayRemoteRegistration registerPlayRemote(PlaybackControl& playback);
    bool playRemote() const { return playback_ != nullptr; }

    const MessageComposer& composer() const { return composer_; }

    // Acks and rejects addressed to the own callsign go to `listener` too (null: nowhere), and so
    // does the reply-ack that a message to the own callsign carries ("{12}AB" acks AB).
    void setAnswerListener(MessageAnswerListener* listener) { answers_ = listener; }
    // Each message and bulletin recorded, repeats not, goes to `listener` too (null: nowhere).
    void setMessageListener(ReceivedMessageListener* listener) { received_ = listener; }
    // Where acks and replies to messages heard through the internet go (null: nowhere). It may
    // refuse them (not verified, sending off): that is no failure.
    void setInternetSender(AgwSender* sender) { internet_ = sender; }

    // The status line notes when a full table made room for a new entry.
    static constexpr const char* kStationTableFull =
        "Station table full: the station heard least recently made room";
    static constexpr const char* kMessageTableFull =
        "Message table full: the oldest message made room";
    static constexpr const char* kBothTablesFull =
        "Station and message tables full: the oldest entries made room";

private:
    friend class PlayRemoteRegistration;

    void handleOne(const AgwFrame& frame, HeardThrough through);
    template <typename Step> void runStep(const std::string& data, Step&& step);
    void decode(const AgwFrame& frame);
    void recordInTables(const std::string& data);
    StationRecord* stationRecord(const StationSlot& slot, std::size_t& index);
    void recordReport(StationRecord* station);
    void recordPosition(StationRecord& station) const;
    void addToTrack(std::size_t index, const StationRecord& station, long long now);
    void storeMessage(std::string_view text, std::string_view number);
    void answerMessage(const std::string& data);
    void passOnAnswer();
    void fail(const std::string& description, const std::string& data);

    StationTable& stations_;
    MessageTable& messages_;
    ReceptionServices services_;
    MessageComposer composer_;
    std::string previousMessageNumber_;
    PlaybackControl* playback_ = nullptr; // set while a registration is active
    MessageAnswerListener* answers_ = nullptr;
    ReceivedMessageListener* received_ = nullptr;
    AgwSender* internet_ = nullptr;
    HeardThrough through_ = HeardThrough::Radio;     // of the frame being handled
    PlayRemoteRegistration* registration_ = nullptr; // the active one

    RawFramePairing rawFrames_; // "K" frames waiting for their "U" frames
    DecodedReport report_;      // reused frame after frame to keep its buffers
    std::string fullNote_;      // the table-full note of the current frame, if any
    bool handling_ = false;
    std::deque<std::pair<AgwFrame, HeardThrough>> waiting_;
};

} // namespace velmora
