// The reception handler: every frame from the engine shown, decoded and recorded, messages to
// the own callsign acked and remote commands handed on.
#pragma once

#include "core/app/agw_sender.h"
#include "core/app/clock.h"
#include "core/app/error_log.h"
#include "core/app/settings.h"
#include "core/aprs/decoder.h"
#include "core/link/agw_frame.h"
#include "core/messaging/message_texts.h"
#include "core/messaging/playback_control.h"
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

class ReceptionHandler {
public:
    ReceptionHandler(StationTable& stations, MessageTable& messages, ReceptionServices services);

    // Handles one whole frame. A frame that arrives while another is being handled (a send
    // that lets events run) waits until that one is finished.
    void handleFrame(const AgwFrame& frame);

    // The route window opening (true) and closing (false); remote commands act on `playback`.
    void setPlayRemote(bool play, PlaybackControl* playback);
    bool playRemote() const { return playRemote_; }

    const std::string& getBeaconComment() const { return services_.settings.beaconComment; }
    const MessageComposer& composer() const { return composer_; }
    const std::string& previousMessageNumber() const { return previousMessageNumber_; }

    // The status line notes when a table has no room left.
    static constexpr const char* kStationTableFull =
        "Station table full: new stations are not recorded";
    static constexpr const char* kMessageTableFull =
        "Message table full: new messages are not recorded";

private:
    void handleOne(const AgwFrame& frame);
    template <typename Step> void runStep(const std::string& data, Step&& step);
    void decode(const std::string& data);
    void recordInTables(const std::string& data);
    StationRecord* stationRecord(const StationSlot& slot);
    void recordReport(StationRecord* station);
    void storeMessage(std::string_view text);
    void answerMessage(const std::string& data);
    void fail(const std::string& description, const std::string& data);

    StationTable& stations_;
    MessageTable& messages_;
    ReceptionServices services_;
    MessageComposer composer_;
    std::string previousMessageNumber_;
    bool playRemote_ = false;
    PlaybackControl* playback_ = nullptr;

    DecodedReport report_; // reused frame after frame to keep its buffers
    std::string fullNote_; // the table-full note of the current frame, if any
    bool handling_ = false;
    std::deque<AgwFrame> waiting_;
};

} // namespace velmora
