// Collects what the history keeps while the tables change, frame by frame, into the batch that the
// next write stores.
#pragma once

#include "core/app/clock.h"
#include "core/history/history_records.h"
#include "core/link/agw_frame.h"
#include "core/messaging/outgoing_message.h"
#include "core/station/message_table.h"
#include "core/station/station_table.h"

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velmora {

// The most of a frame's information the traffic keeps: all that an AX.25 frame can carry.
inline constexpr std::size_t kKeptInfoBytes = 256;
// And of its monitor header line (the addresses, the frame's kind and length, the time).
inline constexpr std::size_t kKeptHeaderBytes = 256;

// A frame's monitor text ("header\rinformation\r") as the traffic keeps it: the header and the
// information each cut at the lengths above, so that a flood of oversized frames cannot swell
// the history.
[[nodiscard]] std::string keptTrafficText(std::string_view monitor);

class HistoryRecorder : public StationTableListener, public MessageTableListener {
public:
    HistoryRecorder(const StationTable& stations, const Clock& clock);

    void stationHeard(std::size_t index) override;
    void trackPointAdded(std::size_t index, const TrackPoint& point) override;
    void messageStored(const MessageRecord& record) override;

    // After the reception handler has handled `frame`: what it recorded came `through`, and a
    // monitor frame heard or sent goes to the traffic.
    void frameHandled(const AgwFrame& frame, HeardThrough through);

    // The outgoing messages as they are now: those new or changed since the last look go in, and
    // the next number when it changed.
    void noteOutbox(const std::deque<OutgoingMessage>& messages, int nextNumber);

    // What was collected since the last call; the recorder starts a new batch.
    [[nodiscard]] HistoryBatch take();
    bool hasPending() const { return !batch_.empty(); }

private:
    struct SentState {
        SendState state = SendState::WaitingForLink;
        int tries = 0;
        std::string waitNote;
        bool operator==(const SentState&) const = default;
    };

    const StationTable& stations_;
    const Clock& clock_;
    HistoryBatch batch_;
    std::unordered_map<std::string, std::size_t> stationInBatch_;
    std::size_t positionsDone_ = 0; // positions before this one know how they came
    std::map<std::string, SentState> sentSeen_;
    int nextNumberSeen_ = 0;
};

} // namespace velmora
